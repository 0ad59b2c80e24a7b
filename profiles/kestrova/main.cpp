// The Kestrova program: hands over to the window's graphical entry function.
#include "Principal.h"

int main(int argc, char** argv) { return vcl::StartProgram(argc, argv, WinMain); }
