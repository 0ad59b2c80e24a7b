// SPDX-License-Identifier: MIT
// Modal message boxes.
#pragma once

#include <string>

namespace vcl {

// Shows a modal box with the one text and an OK button, titled with the
// program's name, and returns when the user closes it. While it is open the
// program's windows take no input.
void ShowMessage(const std::string& Text);

}  // namespace vcl
