// SPDX-License-Identifier: MIT
// The frame a window asks the X11 window manager for, in the Motif hints.
//
// Qt writes only the functions part of the hints (which window manager
// actions are allowed), so a manager that draws its buttons from the
// decorations part shows a window menu, minimise and maximise buttons on a
// window whose flags ask for the title bar alone. Here both parts are written
// from the window's flags.
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>

#include "Internal.h"

#ifdef VCL_FORMS_X11
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace vcl::internal {

#ifdef VCL_FORMS_X11
namespace {

// The property's layout and bits, as the Motif window manager defines them.
struct TMotifHints {
  std::uint32_t Flags = 0;
  std::uint32_t Functions = 0;
  std::uint32_t Decorations = 0;
  std::int32_t InputMode = 0;
  std::uint32_t Status = 0;
};
constexpr std::uint32_t kHintFunctions = 1u << 0;
constexpr std::uint32_t kHintDecorations = 1u << 1;
constexpr std::uint32_t kFunctionResize = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionMinimize = 1u << 3;
constexpr std::uint32_t kFunctionMaximize = 1u << 4;
constexpr std::uint32_t kFunctionClose = 1u << 5;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationResizeHandle = 1u << 2;
constexpr std::uint32_t kDecorationTitle = 1u << 3;
constexpr std::uint32_t kDecorationMenu = 1u << 4;
constexpr std::uint32_t kDecorationMinimize = 1u << 5;
constexpr std::uint32_t kDecorationMaximize = 1u << 6;

TMotifHints HintsOf(const QWidget* Window) {
  const Qt::WindowFlags flags = Window->windowFlags();
  TMotifHints hints;
  hints.Flags = kHintFunctions | kHintDecorations;
  hints.Functions = kFunctionMove;
  hints.Decorations = kDecorationBorder | kDecorationTitle;
  if (Window->minimumSize() != Window->maximumSize()) {
    hints.Functions |= kFunctionResize;
    hints.Decorations |= kDecorationResizeHandle;
  }
  if (flags.testFlag(Qt::WindowSystemMenuHint)) hints.Decorations |= kDecorationMenu;
  if (flags.testFlag(Qt::WindowMinimizeButtonHint)) {
    hints.Functions |= kFunctionMinimize;
    hints.Decorations |= kDecorationMinimize;
  }
  if (flags.testFlag(Qt::WindowMaximizeButtonHint)) {
    hints.Functions |= kFunctionMaximize;
    hints.Decorations |= kDecorationMaximize;
  }
  if (flags.testFlag(Qt::WindowCloseButtonHint)) hints.Functions |= kFunctionClose;
  return hints;
}

}  // namespace
#endif

void SetFrameHints(QWidget* Window) {
#ifdef VCL_FORMS_X11
  if (QGuiApplication::platformName() != "xcb") return;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  const auto window = static_cast<xcb_window_t>(Window->winId());
  static const char kName[] = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
  if (atom == nullptr) return;
  const TMotifHints hints = HintsOf(Window);
  std::uint32_t words[5];
  std::memcpy(words, &hints, sizeof words);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom->atom, atom->atom, 32, 5,
                      words);
  std::free(atom);
  xcb_flush(connection);
#else
  (void)Window;
#endif
}

}  // namespace vcl::internal
