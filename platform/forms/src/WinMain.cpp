// SPDX-License-Identifier: MIT
// The program start: keeps the arguments, calls the entry function, and
// tears the forms and the Qt application down before the program ends.
#include "vcl/WinMain.h"

#include <string>

#include "Internal.h"
#include "vcl/Forms.h"

namespace vcl {

int StartProgram(int argc, char** argv, int (*Entry)(HINSTANCE, HINSTANCE, LPSTR, int)) {
  internal::SetArguments(argc, argv);
  static std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  const int result = Entry(nullptr, nullptr, command_line.data(), SW_SHOWNORMAL);
  Application->Shutdown();
  return result;
}

}  // namespace vcl
