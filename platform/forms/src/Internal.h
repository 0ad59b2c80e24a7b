// SPDX-License-Identifier: MIT
// What the layer's units share among themselves and no program uses.
#pragma once

#include <string>

#include "vcl/Testing.h"

namespace vcl::internal {

// Keeps the program's arguments for the Qt application Initialize creates.
void SetArguments(int argc, char** argv);

// Shows a modal box of the kind with the text and an OK button, titled with
// the program's name, and returns when it is closed (at once under a
// TDialogWatcher).
void ShowBox(TDialogWatcher::TRecord::TKind Kind, const std::string& Text);

}  // namespace vcl::internal
