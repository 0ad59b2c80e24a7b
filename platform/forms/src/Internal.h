// SPDX-License-Identifier: MIT
// What the layer's units share among themselves and no program uses.
#pragma once

#include <string>

#include "vcl/Testing.h"

class QWidget;

namespace vcl::internal {

// Keeps the program's arguments for the Qt application Initialize creates.
void SetArguments(int argc, char** argv);

// Shows a modal box of the kind with the text and an OK button, titled with
// the program's name, and returns when it is closed (at once under a
// TDialogWatcher), the window it was shown over active again and the focus
// back on the control that had it. Every box of the layer goes through here.
void ShowBox(TDialogWatcher::TRecord::TKind Kind, const std::string& Text);

// Tells the window manager the frame the window's flags ask for, the buttons
// of its title bar as well as the actions allowed (on X11, both parts of the
// Motif hints; elsewhere the flags are enough). Call before each show.
void SetFrameHints(QWidget* Window);

}  // namespace vcl::internal
