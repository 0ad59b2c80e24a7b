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
#include <iostream>
#include <streambuf>
#endif

namespace paradox {

std::filesystem::path FilePath(std::string_view Utf8) {
  return std::filesystem::path(std::u8string(Utf8.begin(), Utf8.end()));
}

std::size_t CompleteUtf8Prefix(std::string_view Utf8) {
  // Looks back over at most the last three bytes for the lead byte of the
  // last character; cuts before it when its sequence is not complete.
  const std::size_t Size = Utf8.size();
  for (std::size_t Back = 1; Back <= 4 && Back <= Size; ++Back) {
    const unsigned char Byte = static_cast<unsigned char>(Utf8[Size - Back]);
    if ((Byte & 0xC0) == 0x80) continue;  // a continuation byte
    std::size_t Needed = 1;
    if ((Byte & 0xE0) == 0xC0) Needed = 2;
    else if ((Byte & 0xF0) == 0xE0) Needed = 3;
    else if ((Byte & 0xF8) == 0xF0) Needed = 4;
    return Back < Needed ? Size - Back : Size;
  }
  return Size;
}

std::string Utf8Of(const std::filesystem::path& Path) {
  const std::u8string Text = Path.u8string();
  return std::string(Text.begin(), Text.end());
}

#ifdef _WIN32

std::vector<std::string> Utf8Arguments(int Argc, char** Argv) {
  int Count = 0;
  wchar_t** Wide = CommandLineToArgvW(GetCommandLineW(), &Count);
  // If the split fails, the narrow arguments are used as they came, again without the program
  // name.
  if (Wide == nullptr) return std::vector<std::string>(Argv + (Argc > 0 ? 1 : 0), Argv + Argc);
  std::vector<std::string> Result;
  for (int I = 1; I < Count; ++I) Result.push_back(Utf8Of(std::filesystem::path(Wide[I])));
  // The array comes from CommandLineToArgvW and belongs to the caller.
  LocalFree(Wide);
  return Result;
}

namespace {

// A stream buffer that writes to a console by wide characters. The bytes
// written are UTF-8; a character split between two writes is held back until
// it is whole.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE Console) : console_(Console) { setp(buffer_, buffer_ + sizeof buffer_); }

 protected:
  int_type overflow(int_type C) override {
    if (!Flush()) return traits_type::eof();
    if (traits_type::eq_int_type(C, traits_type::eof())) return traits_type::not_eof(C);
    *pptr() = traits_type::to_char_type(C);
    pbump(1);
    return C;
  }

  int sync() override { return Flush() ? 0 : -1; }

 private:
  bool Flush() {
    pending_.append(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer_, buffer_ + sizeof buffer_);
    const std::size_t Whole = CompleteUtf8Prefix(pending_);
    if (Whole == 0) return true;
    const int Length = static_cast<int>(Whole);
    const int WideLength = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), Length, nullptr, 0);
    std::wstring Wide(static_cast<std::size_t>(WideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, pending_.data(), Length, Wide.data(), WideLength);
    pending_.erase(0, Whole);
    const wchar_t* Next = Wide.data();
    DWORD Left = static_cast<DWORD>(Wide.size());
    while (Left > 0) {
      DWORD Written = 0;
      if (!WriteConsoleW(console_, Next, Left, &Written, nullptr) || Written == 0) return false;
      Next += Written;
      Left -= Written;
    }
    return true;
  }

  HANDLE console_;
  char buffer_[4096];
  std::string pending_;
};

// Points Stream at the console behind Handle when it is one; otherwise puts
// the C stream File into binary mode, so that bytes pass unchanged.
void UseConsoleOrBinary(std::ostream& Stream, DWORD Handle, std::FILE* File) {
  const HANDLE Console = GetStdHandle(Handle);
  DWORD Mode = 0;
  if (Console != INVALID_HANDLE_VALUE && Console != nullptr && GetConsoleMode(Console, &Mode)) {
    // Never destroyed: the streams are flushed after every static object is gone.
    Stream.rdbuf(new ConsoleBuffer(Console));
    Stream.setf(std::ios::unitbuf);
  } else {
    _setmode(_fileno(File), _O_BINARY);
  }
}

}  // namespace

void UseUtf8Console() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  UseConsoleOrBinary(std::cout, STD_OUTPUT_HANDLE, stdout);
  UseConsoleOrBinary(std::cerr, STD_ERROR_HANDLE, stderr);
}

#else

std::vector<std::string> Utf8Arguments(int Argc, char** Argv) {
  return std::vector<std::string>(Argv + (Argc > 0 ? 1 : 0), Argv + Argc);
}

void UseUtf8Console() {}

#endif

}  // namespace paradox
