// The program's start: hands over to the graphical entry function.
#include "Principal.h"

int main(int argc, char** argv) { return vcl::StartProgram(argc, argv, WinMain); }
