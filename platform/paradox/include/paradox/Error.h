// Exceptions of the Paradox library. They are thrown only for bad or
// unsupported files and for values a table cannot hold; a caller's misuse
// (an index out of range) is an assertion.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace paradox {

// Root of every error of the library. what() is a full sentence in English
// naming the file, the fault and, where it applies, the byte offset.
class Error : public std::runtime_error {
 public:
  Error(std::string File, std::string Reason, std::int64_t Offset = -1);

  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }
  // Byte offset in the file where the fault was found, or -1.
  std::int64_t offset() const { return offset_; }

 private:
  std::string file_;
  std::string reason_;
  std::int64_t offset_;
};

// The file cannot be opened or read at all (missing, unreadable).
class IoError : public Error {
 public:
  using Error::Error;
};

// The file ends before data it refers to.
class TruncatedError : public Error {
 public:
  using Error::Error;
};

// Header or block contents are inconsistent or out of range.
class CorruptError : public Error {
 public:
  using Error::Error;
};

// A valid file of a kind this library does not read (version, file type,
// field type, code page).
class UnsupportedError : public Error {
 public:
  using Error::Error;
};

// The table is password-protected.
class EncryptedError : public Error {
 public:
  using Error::Error;
};

// A text that the table's code page cannot hold, or bytes that are not UTF-8.
class EncodingError : public Error {
 public:
  using Error::Error;
};

}  // namespace paradox
