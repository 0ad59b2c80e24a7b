// SPDX-License-Identifier: MIT
// A file opened for reading: its size, reads at an offset, and a read-only
// mapping of its first bytes. POSIX and Windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace paradox::detail {

class ReadOnlyFile {
 public:
  // Opens Path for reading. Throws IoError with the fault kind that names
  // the cause (missing, a folder, a link loop, no permission, other).
  explicit ReadOnlyFile(const std::string& Path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // The file's size in bytes when it was opened.
  std::uint64_t Size() const { return size_; }

  // Exactly Size bytes from Offset. Precondition: Offset + Size <= Size().
  // Throws IoError when the system cannot read them.
  std::string ReadAt(std::uint64_t Offset, std::size_t Size) const;

  // The first Size bytes, mapped read-only; the mapping lives as long as the
  // returned pointer (and any copy of it), independently of this object.
  // Precondition: 0 < Size <= Size(). Throws IoError when the system cannot
  // map them.
  std::shared_ptr<const unsigned char> Map(std::size_t Size) const;

 private:
  std::string path_;
  std::uint64_t size_ = 0;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

}  // namespace paradox::detail
