// SPDX-License-Identifier: MIT
// The entry file of every program, built once per profile: it hands over to
// the window's graphical entry function. On Windows there is nothing to do
// here: the C runtime of a GUI-subsystem program calls WinMain itself.
#include "Principal.h"

#ifndef _WIN32
int main(int argc, char** argv) { return vcl::StartProgram(argc, argv, WinMain); }
#endif
