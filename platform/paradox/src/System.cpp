// SPDX-License-Identifier: MIT
#include "paradox/System.h"

#ifdef _WIN32
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

namespace paradox {

std::filesystem::path FilePath(std::string_view Utf8) {
  return std::filesystem::path(std::u8string(Utf8.begin(), Utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& Path) {
  const std::u8string Text = Path.u8string();
  return std::string(Text.begin(), Text.end());
}

#ifdef _WIN32

std::vector<std::string> Utf8Arguments(int Argc, char** Argv) {
  int Count = 0;
  wchar_t** Wide = CommandLineToArgvW(GetCommandLineW(), &Count);
  if (Wide == nullptr) return std::vector<std::string>(Argv + (Argc > 0 ? 1 : 0), Argv + Argc);
  std::vector<std::string> Result;
  for (int I = 1; I < Count; ++I) Result.push_back(Utf8Of(std::filesystem::path(Wide[I])));
  LocalFree(Wide);
  return Result;
}

void UseUtf8Console() {
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
}

#else

std::vector<std::string> Utf8Arguments(int Argc, char** Argv) {
  return std::vector<std::string>(Argv + (Argc > 0 ? 1 : 0), Argv + Argc);
}

void UseUtf8Console() {}

#endif

}  // namespace paradox
