// SPDX-License-Identifier: MIT
// The window under a real X server with a window manager, where the frame
// has margins: the outer size, the frame's position, activation once after
// switching windows, the frame's Motif hints, and the focus after a box
// (this one also without a window manager). Run by frame_test.sh under Xvfb.
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "TestForm.h"
#include "vcl/Dialogs.h"

namespace {

// The window's _MOTIF_WM_HINTS as the window manager reads them: flags,
// functions, decorations, input mode, status; empty when unset.
std::vector<std::uint32_t> MotifHints(const QWidget* Window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return {};
  xcb_connection_t* connection = x11->connection();
  static const char kName[] = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
  if (atom == nullptr) return {};
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(Window->winId()), atom->atom,
                       XCB_GET_PROPERTY_TYPE_ANY, 0, 5),
      nullptr);
  std::free(atom);
  std::vector<std::uint32_t> hints;
  if (reply != nullptr && reply->format == 32) {
    const auto* words = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    hints.assign(words, words + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return hints;
}

// The Motif bits: hints' parts, functions, decorations.
constexpr std::uint32_t kFunctionsPart = 1, kDecorationsPart = 2;
constexpr std::uint32_t kFunctionMinimize = 8, kFunctionMaximize = 16, kFunctionClose = 32;
constexpr std::uint32_t kDecorationAll = 1, kDecorationTitle = 8, kDecorationMenu = 16,
                        kDecorationMinimize = 32, kDecorationMaximize = 64;

}  // namespace

class TFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != "xcb") QSKIP("needs an X server");
    vcl::Application->Initialize();
  }

  void outerSizeIncludesTheFrame() {
    teste::TFTeste form(nullptr);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.Widget(), 60000));
    QWindow* window = form.Widget()->windowHandle();
    QTRY_VERIFY_WITH_TIMEOUT(!window->frameMargins().isNull(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(form.Widget()->frameGeometry(), QRect(116, 140, 641, 352), 60000);
    const QMargins margins = window->frameMargins();
    QCOMPARE(form.Widget()->size(),
             QSize(641 - margins.left() - margins.right(), 352 - margins.top() - margins.bottom()));
    QCOMPARE(form.Panel1->Widget()->size(), form.Widget()->size());
  }

  void onActivateOnceAcrossWindowSwitches() {
    teste::TFTeste form(nullptr);
    form.Show();
    QVERIFY(QTest::qWaitForWindowActive(form.Widget(), 60000));
    QTRY_COMPARE_WITH_TIMEOUT(form.Ativacoes, 1, 60000);
    QWidget other;
    other.setWindowTitle("outra");
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other, 60000));
    form.Widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.Widget(), 60000));
    QCoreApplication::processEvents();
    QCOMPARE(form.Ativacoes, 1);
  }

  // The window asks for a title bar and nothing in it: both parts of the
  // hints are set, and neither names a menu, a minimise, maximise or close
  // button. (openbox 3.6 draws its buttons whatever the decorations say.)
  void windowAsksForTheTitleBarAlone() {
    teste::TFTeste form(nullptr);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.Widget(), 60000));
    const std::vector<std::uint32_t> hints = MotifHints(form.Widget());
    QCOMPARE(hints.size(), std::size_t{5});
    QCOMPARE(hints[0], kFunctionsPart | kDecorationsPart);
    QCOMPARE(hints[1] & (kFunctionMinimize | kFunctionMaximize | kFunctionClose), 0u);
    QVERIFY(hints[2] & kDecorationTitle);
    QCOMPARE(hints[2] & (kDecorationAll | kDecorationMenu | kDecorationMinimize |
                         kDecorationMaximize),
             0u);
  }

  // The box: a title bar with the close button only.
  void boxAsksForTheCloseButtonAlone() {
    teste::TFTeste form(nullptr);
    form.Show();
    QVERIFY(QTest::qWaitForWindowActive(form.Widget(), 60000));
    std::vector<std::uint32_t> hints;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      poll.stop();
      hints = MotifHints(box);
      box->button(QMessageBox::Ok)->click();
    });
    poll.start(20);
    vcl::ShowMessage("Aviso");
    QCOMPARE(hints.size(), std::size_t{5});
    QCOMPARE(hints[0], kFunctionsPart | kDecorationsPart);
    QCOMPARE(hints[1] & (kFunctionMinimize | kFunctionMaximize | kFunctionClose), kFunctionClose);
    QVERIFY(hints[2] & kDecorationTitle);
    QCOMPARE(hints[2] & (kDecorationAll | kDecorationMinimize | kDecorationMaximize), 0u);
  }

  // After a box the window is active again with the focus where it was, so
  // the keys reach it: where no window manager hands the focus back, the box
  // does. frame_test.sh runs this one before the window manager starts too.
  void focusComesBackAfterABox() {
    teste::TFTeste form(nullptr);
    form.Show();
    QVERIFY(QTest::qWaitForWindowActive(form.Widget(), 60000));
    form.RB2->Widget()->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form.RB2->Widget(), 60000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      poll.stop();
      box->button(QMessageBox::Ok)->click();
    });
    form.AoProximo = [&] {
      poll.start(20);
      vcl::ShowMessage("Aviso");
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(form.CliquesProximo, 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), form.Widget(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form.RB2->Widget(), 60000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(form.CliquesProximo, 2, 60000);
  }
};

QTEST_MAIN(TFrameTest)
#include "frame_test.moc"
