// SPDX-License-Identifier: MIT
// The message box and the error box, and the watcher that closes them in tests.
#include "vcl/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "Internal.h"
#include "vcl/Forms.h"
#include "vcl/Testing.h"

namespace vcl {
namespace {

// Shows text in a modal box and, while a watcher is current, has the box record itself and press
// its own OK, so nothing waits for a user. Watchers form a stack through g_watcher and previous_,
// so they must be destroyed in reverse order of creation. The screen density that the forms and
// fonts scale by also comes from here, with a positive override put before what Qt reports.
TDialogWatcher* g_watcher = nullptr;
int g_screen_ppi_override = 0;

}  // namespace

namespace internal {

void ShowBox(TDialogWatcher::TRecord::TKind Kind, const std::string& Text) {
  if (QCoreApplication::instance() == nullptr) Application->Initialize();
  const std::string title = Application->Title();
  const bool error = Kind == TDialogWatcher::TRecord::TKind::Error;
  // The owner: the active window, else the main window while it is shown
  // (with no window manager nothing may be active), with the control that
  // has its focus.
  QPointer<QWidget> owner = QApplication::activeWindow();
  if (owner == nullptr && Application->MainForm() != nullptr &&
      Application->MainForm()->Visible()) {
    owner = Application->MainForm()->Widget();
  }
  QPointer<QWidget> focused = owner != nullptr ? owner->focusWidget() : nullptr;
  {
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromStdString(title), QString::fromStdString(Text),
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    SetFrameHints(&box);
    if (TDialogWatcher* watcher = g_watcher) {
      // Fires inside the box's own modal loop, once it is open.
      QTimer::singleShot(0, &box, [&box, watcher, Kind, Text, title] {
        watcher->Record({Kind, Text, title});
        box.button(QMessageBox::Ok)->click();
      });
    }
    box.exec();
  }
  // The focus goes back where it was: where no window manager hands it on,
  // the keys would reach no window after the box.
  if (owner == nullptr || !owner->isVisible()) return;
  owner->activateWindow();
  if (focused != nullptr && focused->window() == owner && focused->isVisible() &&
      focused->isEnabled()) {
    focused->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace internal

void ShowMessage(const std::string& Text) {
  internal::ShowBox(TDialogWatcher::TRecord::TKind::Message, Text);
}

TDialogWatcher::TDialogWatcher() : previous_(g_watcher) { g_watcher = this; }

TDialogWatcher::~TDialogWatcher() { g_watcher = previous_; }

TDialogWatcher* TDialogWatcher::Current() { return g_watcher; }

void SetScreenPixelsPerInchForTesting(int PixelsPerInch) { g_screen_ppi_override = PixelsPerInch; }

int ScreenPixelsPerInch() {
  // Zero or less means no override, so passing 0 restores the real screen's value.
  if (g_screen_ppi_override > 0) return g_screen_ppi_override;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      return qRound(screen->logicalDotsPerInch());
    }
  }
  return 96;
}

}  // namespace vcl
