// SPDX-License-Identifier: MIT
// Reading files at offsets on POSIX systems and on Windows.
#include "File.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "paradox/Error.h"
#include "paradox/System.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#endif

namespace paradox::detail {

namespace {

// Opens regular files and reads byte ranges from them at explicit offsets, with one implementation
// for Windows and one for POSIX, and serves the same reads from a string in memory. The file
// constructors refuse whatever is not a regular file and note the size once. ReadInto then loops
// until the request is filled or the source ends, so a short count means the end, which ReadAt
// turns into an error. Offsets travel with each request, so no read depends on a position left by
// another.
[[noreturn]] void OpenFailed(const std::string& Path, Fault Kind, const std::string& Why) {
  throw IoError(Path, Kind, {Why}, "cannot be opened: " + Why);
}

[[noreturn]] void ReadFailed(const std::string& Path, Fault Kind, const std::string& Why) {
  throw IoError(Path, Kind, {Why}, "cannot be read: " + Why);
}

}  // namespace

std::string ReadOnlyFile::ReadAt(std::uint64_t Offset, std::size_t Size) const {
  std::string Data(Size, '\0');
  if (ReadInto(Offset, Data.data(), Size) < Size)
    ReadFailed(path_, Fault::CannotRead, "the file ended early");
  return Data;
}

// Two copies stand in for the scattered read, the second only when the first was filled. With 10
// bytes held, Offset 6, Size 3 and BodySize 4, Dest gets 3 bytes, Body gets 1, and the result is
// 4.
std::size_t MemorySource::ReadInto(std::uint64_t Offset, void* Dest, std::size_t Size, void* Body,
                                   std::size_t BodySize) const {
  const std::uint64_t Have = bytes_.size();
  auto Copy = [&](std::uint64_t From, void* To, std::size_t Count) -> std::size_t {
    // Testing From first keeps Have - From from wrapping below zero; the Count test keeps a null
    // Body away from memcpy.
    if (From >= Have || Count == 0) return 0;
    const auto Taken = static_cast<std::size_t>(std::min<std::uint64_t>(Count, Have - From));
    std::memcpy(To, bytes_.data() + From, Taken);
    return Taken;
  };
  const std::size_t Head = Copy(Offset, Dest, Size);
  if (Head < Size) return Head;
  return Head + Copy(Offset + Size, Body, BodySize);
}

#ifdef _WIN32

namespace {

std::string SystemMessage(DWORD Code) {
  char* Text = nullptr;
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, Code, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
                 reinterpret_cast<char*>(&Text), 0, nullptr);
  std::string Result = Text != nullptr ? Text : "error " + std::to_string(Code);
  // FormatMessageA allocated the buffer itself, so it has to go back through LocalFree.
  if (Text != nullptr) LocalFree(Text);
  // The system ends its messages with a full stop and a line break, which would spoil the sentence
  // the text is put into.
  while (!Result.empty() && (Result.back() == '\n' || Result.back() == '\r' || Result.back() == '.'))
    Result.pop_back();
  return Result;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& Path) : path_(Path) {
  const std::wstring Name = FilePath(Path).wstring();
  const DWORD Attributes = GetFileAttributesW(Name.c_str());
  // CreateFileW refuses a directory with an access error, which would be reported below as a
  // missing permission, so directories are sorted out first.
  if (Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY))
    OpenFailed(Path, Fault::NotRegularFile, "not a regular file");
  HANDLE File = CreateFileW(Name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (File == INVALID_HANDLE_VALUE) {
    const DWORD Code = GetLastError();
    if (Code == ERROR_FILE_NOT_FOUND || Code == ERROR_PATH_NOT_FOUND)
      OpenFailed(Path, Fault::FileMissing, "no such file");
    if (Code == ERROR_ACCESS_DENIED) OpenFailed(Path, Fault::NoPermission, "permission denied");
    if (Code == ERROR_CANT_RESOLVE_FILENAME)
      OpenFailed(Path, Fault::LinkLoop, "too many levels of symbolic links");
    if (Code == ERROR_NOT_ENOUGH_MEMORY || Code == ERROR_OUTOFMEMORY)
      OpenFailed(Path, Fault::OutOfMemory, SystemMessage(Code));
    OpenFailed(Path, Fault::CannotOpen, SystemMessage(Code));
  }
  handle_ = File;
  LARGE_INTEGER Size;
  if (GetFileType(File) != FILE_TYPE_DISK || !GetFileSizeEx(File, &Size)) {
    // A constructor that throws gets no destructor call, so the handle must be closed here.
    CloseHandle(File);
    handle_ = nullptr;
    OpenFailed(Path, Fault::NotRegularFile, "not a regular file");
  }
  size_ = static_cast<std::uint64_t>(Size.QuadPart);
}

ReadOnlyFile::~ReadOnlyFile() {
  if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
}

std::size_t ReadOnlyFile::ReadInto(std::uint64_t Offset, void* Dest, std::size_t Size, void* Body,
                                   std::size_t BodySize) const {
  auto ReadPart = [&](std::uint64_t From, char* To, std::size_t Count) -> std::size_t {
    std::size_t Done = 0;
    while (Done < Count) {
      // The OVERLAPPED structure carries the offset in two halves: position 0x100000010 becomes
      // Offset 0x10 and OffsetHigh 1.
      OVERLAPPED At{};
      const std::uint64_t Position = From + Done;
      At.Offset = static_cast<DWORD>(Position & 0xFFFFFFFFu);
      At.OffsetHigh = static_cast<DWORD>(Position >> 32);
      // ReadFile counts in 32 bits, so a larger request goes in pieces of at most 1 GiB.
      const DWORD Chunk = static_cast<DWORD>(std::min<std::size_t>(Count - Done, 1u << 30));
      DWORD Read = 0;
      if (!ReadFile(static_cast<HANDLE>(handle_), To + Done, Chunk, &Read, &At)) {
        const DWORD Code = GetLastError();
        // With an explicit offset, reading at the end of the file is reported as an error; here it
        // only means a short read.
        if (Code == ERROR_HANDLE_EOF) break;
        ReadFailed(path_,
                   Code == ERROR_NOT_ENOUGH_MEMORY || Code == ERROR_OUTOFMEMORY
                       ? Fault::OutOfMemory
                       : Fault::CannotRead,
                   SystemMessage(Code));
      }
      if (Read == 0) break;
      Done += Read;
    }
    return Done;
  };
  const std::size_t Head = ReadPart(Offset, static_cast<char*>(Dest), Size);
  if (Head < Size || BodySize == 0) return Head;
  return Head + ReadPart(Offset + Size, static_cast<char*>(Body), BodySize);
}

#else

ReadOnlyFile::ReadOnlyFile(const std::string& Path) : path_(Path) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never
  // come; the kind of file is checked before anything is read.
  fd_ = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) {
    // Saved at once, since a later library call may overwrite errno.
    const int Code = errno;
    if (Code == ENOENT || Code == ENOTDIR) OpenFailed(Path, Fault::FileMissing, "no such file");
    if (Code == ELOOP) OpenFailed(Path, Fault::LinkLoop, std::strerror(Code));
    if (Code == EACCES || Code == EPERM) OpenFailed(Path, Fault::NoPermission, std::strerror(Code));
    if (Code == ENXIO || Code == ENODEV || Code == EISDIR)
      OpenFailed(Path, Fault::NotRegularFile, "not a regular file");
    if (Code == ENOMEM) OpenFailed(Path, Fault::OutOfMemory, std::strerror(Code));
    OpenFailed(Path, Fault::CannotOpen, std::strerror(Code));
  }
  struct stat Status {};
  // Asking the descriptor rather than the path makes sure that the file checked is the one that
  // was opened.
  if (::fstat(fd_, &Status) != 0 || !S_ISREG(Status.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    OpenFailed(Path, Fault::NotRegularFile, "not a regular file");
  }
  const int Flags = ::fcntl(fd_, F_GETFL);
  // Only the open needed O_NONBLOCK; the reads go on without it.
  if (Flags >= 0) ::fcntl(fd_, F_SETFL, Flags & ~O_NONBLOCK);
  size_ = static_cast<std::uint64_t>(Status.st_size);
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Both buffers go into one preadv while Dest is unfilled. With Size 6 and BodySize 100, a first
// read of 40 bytes leaves Done at 40, so the next asks for 66 bytes at Body + 34.
std::size_t ReadOnlyFile::ReadInto(std::uint64_t Offset, void* Dest, std::size_t Size, void* Body,
                                   std::size_t BodySize) const {
  const std::size_t Total = Size + BodySize;
  std::size_t Done = 0;
  while (Done < Total) {
    iovec Parts[2];
    int Count = 0;
    if (Done < Size) {
      Parts[Count++] = {static_cast<char*>(Dest) + Done, Size - Done};
      if (BodySize > 0) Parts[Count++] = {Body, BodySize};
    } else {
      Parts[Count++] = {static_cast<char*>(Body) + (Done - Size), Total - Done};
    }
    const ssize_t Read = ::preadv(fd_, Parts, Count, static_cast<off_t>(Offset + Done));
    if (Read < 0) {
      const int Code = errno;
      // An interrupted call transferred nothing, so the same request is repeated.
      if (Code == EINTR) continue;
      ReadFailed(path_, Code == ENOMEM ? Fault::OutOfMemory : Fault::CannotRead,
                 std::strerror(Code));
    }
    if (Read == 0) break;
    Done += static_cast<std::size_t>(Read);
  }
  return Done;
}

#endif

}  // namespace paradox::detail
