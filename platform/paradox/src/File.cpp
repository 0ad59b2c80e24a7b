// SPDX-License-Identifier: MIT
// Reading and mapping files on POSIX systems and on Windows.
#include "File.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "paradox/Error.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace paradox::detail {

namespace {

// Never returns, so the constructors can call it after plain ifs. They call it before they have
// finished, when the destructor will not run, so an open handle must be closed first.
[[noreturn]] void OpenFailed(const std::string& Path, Fault Kind, const std::string& Why) {
  throw IoError(Path, Kind, {Why}, "cannot be opened: " + Why);
}

}  // namespace

#ifdef _WIN32

namespace {

// Converts in two calls: the first measures the result, the second fills it. Empty text returns
// early because the API treats a length of zero as an error.
std::wstring Wide(const std::string& Utf8) {
  if (Utf8.empty()) return {};
  const int Length = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()),
                                         nullptr, 0);
  std::wstring Result(static_cast<std::size_t>(Length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), Result.data(),
                      Length);
  return Result;
}

// The system allocates the text and stores its address in Text, hence the cast and the LocalFree.
// If there is no message, Text stays null and the number is used instead.
std::string SystemMessage(DWORD Code) {
  char* Text = nullptr;
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, Code, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
                 reinterpret_cast<char*>(&Text), 0, nullptr);
  std::string Result = Text != nullptr ? Text : "error " + std::to_string(Code);
  if (Text != nullptr) LocalFree(Text);
  // System messages end in a full stop and a line break, which would spoil the one-line error
  // text.
  while (!Result.empty() && (Result.back() == '\n' || Result.back() == '\r' || Result.back() == '.'))
    Result.pop_back();
  return Result;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& Path) : path_(Path) {
  const std::wstring Name = Wide(Path);
  // Folders are tested first because CreateFileW refuses them with "access denied", which would be
  // reported as a permission problem.
  const DWORD Attributes = GetFileAttributesW(Name.c_str());
  if (Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY))
    OpenFailed(Path, Fault::NotRegularFile, "not a regular file");
  HANDLE File = CreateFileW(Name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (File == INVALID_HANDLE_VALUE) {
    // Taken at once, before another system call can replace it.
    const DWORD Code = GetLastError();
    if (Code == ERROR_FILE_NOT_FOUND || Code == ERROR_PATH_NOT_FOUND)
      OpenFailed(Path, Fault::FileMissing, "no such file");
    if (Code == ERROR_ACCESS_DENIED) OpenFailed(Path, Fault::NoPermission, "permission denied");
    if (Code == ERROR_CANT_RESOLVE_FILENAME)
      OpenFailed(Path, Fault::LinkLoop, "too many levels of symbolic links");
    OpenFailed(Path, Fault::CannotOpen, SystemMessage(Code));
  }
  handle_ = File;
  LARGE_INTEGER Size;
  // Devices and pipes can be opened too, but have no fixed size to read against.
  if (GetFileType(File) != FILE_TYPE_DISK || !GetFileSizeEx(File, &Size)) {
    CloseHandle(File);
    handle_ = nullptr;
    OpenFailed(Path, Fault::NotRegularFile, "not a regular file");
  }
  size_ = static_cast<std::uint64_t>(Size.QuadPart);
}

ReadOnlyFile::~ReadOnlyFile() {
  if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
}

std::string ReadOnlyFile::ReadAt(std::uint64_t Offset, std::size_t Size) const {
  std::string Data(Size, '\0');
  std::size_t Done = 0;
  while (Done < Size) {
    // The position travels with each request as two 32-bit halves: 0x100000005 becomes Offset 5
    // and OffsetHigh 1.
    OVERLAPPED At{};
    const std::uint64_t Position = Offset + Done;
    At.Offset = static_cast<DWORD>(Position & 0xFFFFFFFFu);
    At.OffsetHigh = static_cast<DWORD>(Position >> 32);
    // ReadFile takes a 32-bit count, so larger requests go in pieces of at most 1 GiB.
    const DWORD Chunk = static_cast<DWORD>(std::min<std::size_t>(Size - Done, 1u << 30));
    DWORD Read = 0;
    // Reading nothing counts as failure; otherwise the loop would never end.
    if (!ReadFile(static_cast<HANDLE>(handle_), Data.data() + Done, Chunk, &Read, &At) ||
        Read == 0) {
      const std::string Why = SystemMessage(GetLastError());
      throw IoError(path_, Fault::CannotRead, {Why}, "cannot be read: " + Why);
    }
    Done += Read;
  }
  return Data;
}

std::shared_ptr<const unsigned char> ReadOnlyFile::Map(std::size_t Size) const {
  HANDLE Mapping =
      CreateFileMappingW(static_cast<HANDLE>(handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
  void* View = Mapping != nullptr ? MapViewOfFile(Mapping, FILE_MAP_READ, 0, 0, Size) : nullptr;
  if (View == nullptr) {
    // The message is fetched before CloseHandle, which may change the last error.
    const std::string Why = SystemMessage(GetLastError());
    if (Mapping != nullptr) CloseHandle(Mapping);
    throw IoError(path_, Fault::CannotRead, {Why}, "cannot be mapped: " + Why);
  }
  CloseHandle(Mapping);  // the view keeps the mapping alive
  return std::shared_ptr<const unsigned char>(static_cast<const unsigned char*>(View),
                                              [](const unsigned char* P) { UnmapViewOfFile(P); });
}

#else

ReadOnlyFile::ReadOnlyFile(const std::string& Path) : path_(Path) {
  // A folder can be opened read-only here, so it is fstat below that turns it away.
  fd_ = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    const int Code = errno;
    if (Code == ENOENT || Code == ENOTDIR) OpenFailed(Path, Fault::FileMissing, "no such file");
    if (Code == ELOOP) OpenFailed(Path, Fault::LinkLoop, std::strerror(Code));
    if (Code == EACCES || Code == EPERM) OpenFailed(Path, Fault::NoPermission, std::strerror(Code));
    OpenFailed(Path, Fault::CannotOpen, std::strerror(Code));
  }
  struct stat Status {};
  // Asks about the open descriptor, not the path, so the answer concerns the very file that will
  // be read.
  if (::fstat(fd_, &Status) != 0 || !S_ISREG(Status.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    OpenFailed(Path, Fault::NotRegularFile, "not a regular file");
  }
  size_ = static_cast<std::uint64_t>(Status.st_size);
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string ReadOnlyFile::ReadAt(std::uint64_t Offset, std::size_t Size) const {
  std::string Data(Size, '\0');
  std::size_t Done = 0;
  while (Done < Size) {
    // pread leaves the descriptor's own position alone and may return fewer bytes than asked, so
    // the loop goes on from Done.
    const ssize_t Read =
        ::pread(fd_, Data.data() + Done, Size - Done, static_cast<off_t>(Offset + Done));
    // A signal interrupted the call before any data arrived; the same range is tried again.
    if (Read < 0 && errno == EINTR) continue;
    // Zero means end of file and sets no errno, so it needs its own wording.
    if (Read <= 0) {
      const std::string Why = Read == 0 ? "the file ended early" : std::strerror(errno);
      throw IoError(path_, Fault::CannotRead, {Why}, "cannot be read: " + Why);
    }
    Done += static_cast<std::size_t>(Read);
  }
  return Data;
}

std::shared_ptr<const unsigned char> ReadOnlyFile::Map(std::size_t Size) const {
  // The mapping stays valid after the descriptor is closed, so the result may outlive this object.
  void* View = ::mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, fd_, 0);
  if (View == MAP_FAILED) {
    const int Code = errno;
    const std::string Why = std::strerror(Code);
    throw IoError(path_, Code == ENOMEM ? Fault::OutOfMemory : Fault::CannotRead, {Why},
                  "cannot be mapped: " + Why);
  }
  // munmap needs the length again, so the deleter carries Size with it.
  return std::shared_ptr<const unsigned char>(
      static_cast<const unsigned char*>(View),
      [Size](const unsigned char* P) { ::munmap(const_cast<unsigned char*>(P), Size); });
}

#endif

}  // namespace paradox::detail
