// SPDX-License-Identifier: MIT
// The window under a real X server with a window manager, where the frame
// has margins: the outer size, the frame's position, and activation once
// after switching windows. Run by frame_test.sh under Xvfb.
#include <QWindow>
#include <QtTest>

#include "TestForm.h"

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
    QVERIFY(QTest::qWaitForWindowExposed(form.Widget()));
    QWindow* window = form.Widget()->windowHandle();
    QTRY_VERIFY(!window->frameMargins().isNull());
    QTRY_COMPARE(form.Widget()->frameGeometry(), QRect(116, 140, 641, 352));
    const QMargins margins = window->frameMargins();
    QCOMPARE(form.Widget()->size(),
             QSize(641 - margins.left() - margins.right(), 352 - margins.top() - margins.bottom()));
    QCOMPARE(form.Panel1->Widget()->size(), form.Widget()->size());
  }

  void onActivateOnceAcrossWindowSwitches() {
    teste::TFTeste form(nullptr);
    form.Show();
    QVERIFY(QTest::qWaitForWindowActive(form.Widget()));
    QTRY_COMPARE(form.Ativacoes, 1);
    QWidget other;
    other.setWindowTitle("outra");
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form.Widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.Widget()));
    QCoreApplication::processEvents();
    QCOMPARE(form.Ativacoes, 1);
  }
};

QTEST_MAIN(TFrameTest)
#include "frame_test.moc"
