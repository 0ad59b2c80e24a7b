// The graphical program entry: the classic entry function's types and the
// start-up that calls it.
#pragma once

#ifndef WINAPI
#define WINAPI
#endif

namespace vcl {

using HINSTANCE = void*;
using LPSTR = char*;

// The show state handed to the entry function: a normal window.
constexpr int SW_SHOWNORMAL = 1;

// Keeps argc and argv for Application->Initialize, calls
// Entry(nullptr, nullptr, <arguments after the program name>, SW_SHOWNORMAL),
// destroys the forms and the Qt application that remain, and returns Entry's
// result.
int StartProgram(int argc, char** argv, int (*Entry)(HINSTANCE, HINSTANCE, LPSTR, int));

}  // namespace vcl
