// SPDX-License-Identifier: MIT
// What the library and its tools take from the operating system: file names
// and program arguments as UTF-8 text, the same on every system.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace paradox {

// The file system path named by UTF-8 text, the one way every file and folder
// name of the library, the tools and the programs reaches the system. On
// Windows a path made straight from a std::string is read in the ANSI code
// page, which cannot name "C:\Questionários" everywhere and turns a new
// "Conceição" folder into "ConceiÃ§Ã£o"; this one is UTF-16 there, so that
// every open, create, rename and remove goes by wide-character name.
std::filesystem::path FilePath(std::string_view Utf8);

// A path as UTF-8 text, the inverse of FilePath.
std::string Utf8Of(const std::filesystem::path& Path);

// The program's arguments after its name, as UTF-8. On Windows they are read
// from the wide-character command line, since argv is in the ANSI code page.
std::vector<std::string> Utf8Arguments(int Argc, char** Argv);

// Makes std::cout and std::cerr show UTF-8 text whole. On Windows a stream
// that is a console gets whole characters through WriteConsoleW, whatever the
// console's code page; one that is a file or a pipe is switched to binary
// mode and gets the UTF-8 bytes unchanged (no "\r" before each "\n").
// Does nothing elsewhere.
void UseUtf8Console();

// The length of the longest prefix of Utf8 that does not end inside a
// character: everything but an incomplete sequence at the very end, which a
// console writer keeps until the rest of it arrives.
std::size_t CompleteUtf8Prefix(std::string_view Utf8);

}  // namespace paradox
