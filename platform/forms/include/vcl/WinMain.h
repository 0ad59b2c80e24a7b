// SPDX-License-Identifier: MIT
// The graphical program entry: the classic entry function's types and the
// start-up that calls it.
//
// On Windows the entry function is the program's real entry: the C runtime of
// a GUI-subsystem program calls WinMain, with the types <windows.h> gives it
// (declared here without that header and its macros). Elsewhere a main()
// calls it through StartProgram.
#pragma once

#ifdef _WIN32

#ifndef WINAPI
#define WINAPI __stdcall
#endif
struct HINSTANCE__;
extern "C" int WINAPI WinMain(HINSTANCE__* Instance, HINSTANCE__* PrevInstance, char* CmdLine,
                              int CmdShow);

namespace vcl {
using HINSTANCE = ::HINSTANCE__*;
}  // namespace vcl

#else

#ifndef WINAPI
#define WINAPI
#endif

namespace vcl {
using HINSTANCE = void*;
}  // namespace vcl

#endif

namespace vcl {

using LPSTR = char*;

// The show state handed to the entry function: a normal window. (<windows.h>
// has a macro of this name: do not include both in one file.)
constexpr int SW_SHOWNORMAL = 1;

// Keeps argc and argv for Application->Initialize, calls
// Entry(nullptr, nullptr, <arguments after the program name>, SW_SHOWNORMAL),
// destroys the forms and the Qt application that remain, and returns Entry's
// result.
int StartProgram(int argc, char** argv, int (*Entry)(HINSTANCE, HINSTANCE, LPSTR, int));

}  // namespace vcl
