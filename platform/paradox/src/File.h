// SPDX-License-Identifier: MIT
// Where a table's bytes come from: a file read at offsets (POSIX and
// Windows), or bytes already in memory. Nothing is mapped: a file that
// shrinks while it is read gives a short read, never a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace paradox::detail {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // The size in bytes when the source was opened.
  virtual std::uint64_t Size() const = 0;

  // Reads Size bytes from Offset into Dest, then BodySize more into Body (a
  // scattered read, one request where the system has one). Returns the bytes
  // read in all: less than asked only when the source ends first (it may have
  // shrunk since it was opened). Throws IoError when the system cannot read.
  virtual std::size_t ReadInto(std::uint64_t Offset, void* Dest, std::size_t Size,
                               void* Body = nullptr, std::size_t BodySize = 0) const = 0;
};

class ReadOnlyFile final : public ByteSource {
 public:
  // Opens Path for reading without waiting on it (a FIFO or a device is
  // refused, not read). Throws IoError with the fault kind that names the
  // cause (missing, not a regular file, a link loop, no permission, other).
  explicit ReadOnlyFile(const std::string& Path);
  ~ReadOnlyFile() override;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  std::uint64_t Size() const override { return size_; }
  std::size_t ReadInto(std::uint64_t Offset, void* Dest, std::size_t Size, void* Body = nullptr,
                       std::size_t BodySize = 0) const override;

  // Exactly Size bytes from Offset. Throws IoError when the system cannot
  // read them, or when the file ends before them.
  std::string ReadAt(std::uint64_t Offset, std::size_t Size) const;

 private:
  std::string path_;
  std::uint64_t size_ = 0;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// Bytes held by the caller, which outlive the source.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(const std::string& Bytes) : bytes_(Bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadInto(std::uint64_t Offset, void* Dest, std::size_t Size, void* Body = nullptr,
                       std::size_t BodySize = 0) const override;

 private:
  const std::string& bytes_;
};

}  // namespace paradox::detail
