// SPDX-License-Identifier: MIT
// Exceptions of the Paradox library. They are thrown only for bad or
// unsupported files and for values a table cannot hold; a caller's misuse
// (an index out of range) is an assertion.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace paradox {

// What went wrong, for callers that explain a fault in their own words. The
// values an error carries (Error::values()) are listed for each kind, as
// decimal text unless said otherwise.
enum class Fault {
  Other,  // no values; the writer's faults and anything not listed below

  // Opening the file (IoError).
  FileMissing,     // the file does not exist
  NotRegularFile,  // a folder or a device
  LinkLoop,        // symbolic links that lead back to themselves
  NoPermission,    // the file may not be read
  CannotOpen,      // the system's reason, in English
  CannotRead,      // the system's reason, in English
  OutOfMemory,     // none

  // The header (TruncatedError, CorruptError, UnsupportedError, EncryptedError).
  FileTooShort,            // file size
  UnknownVersion,          // version byte
  VersionLayoutMismatch,   // version byte
  NotADataTable,           // file type
  BadBlockSize,            // block size in KiB
  Encrypted,               // none
  RecordSizeZero,          // none
  NoFields,                // none
  TooManyKeyFields,        // key fields, fields
  HeaderPastEnd,           // header size, file size
  HeaderTooSmall,          // header size, fields
  UnsupportedCodePage,     // code page (UnsupportedCodePageError)
  UnknownFieldType,        // field number, type code as "0xNN"
  BadFieldSize,            // field number, type name, size
  RecordSizeNotTheSum,     // record size, sum of the field sizes
  NamesPastHeader,         // none
  RecordLargerThanBlock,   // record size, block size
  TooManyRecords,          // records, blocks
  RecordsBeyondFile,       // records, records the file's blocks can hold
  NoFirstBlock,            // records

  // The block chain (CorruptError, TruncatedError).
  BlockPastLast,         // block, blocks
  ChainLoops,            // block
  BlockPastEnd,          // block
  BadLastOffset,         // block, offset, record size
  LastOffsetOutside,     // block, offset
  ChainHoldsMore,        // records
  ChainEndsElsewhere,    // block where it ends, last block the header names
  ChainRecordCount,      // records found, records the header counts
  ChangedWhileRead,      // block whose header changed between two reads

  // Blob values (IoError, TruncatedError, CorruptError); the first two
  // values are the field name and the row number.
  BlobFileMissing,      // field, row, blob file name
  BlobLongerThanLeader, // field, row, length, leader size
  BlobPastEnd,          // field, row
  BlobWrongBlockType,   // field, row, type found, type expected
  BlobLengthMismatch,   // field, row, length stored, length the record names
  BlobEntryOutOfRange,  // field, row, entry
};

// Root of every error of the library. what() is a full sentence in English
// naming the file, the fault and, where it applies, the byte offset.
class Error : public std::runtime_error {
 public:
  Error(std::string File, std::string Reason, std::int64_t Offset = -1);
  Error(std::string File, Fault Kind, std::vector<std::string> Values, std::string Reason,
        std::int64_t Offset = -1);

  const std::string& file() const { return file_; }
  // The fault in English, without the file name and offset.
  const std::string& reason() const { return reason_; }
  // Byte offset in the file where the fault was found, or -1.
  std::int64_t offset() const { return offset_; }
  Fault fault() const { return fault_; }
  // The fault's values, as its kind lists them.
  const std::vector<std::string>& values() const { return values_; }

 private:
  std::string file_;
  std::string reason_;
  std::int64_t offset_;
  Fault fault_ = Fault::Other;
  std::vector<std::string> values_;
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

// The table's texts are in a code page the library does not convert.
class UnsupportedCodePageError : public UnsupportedError {
 public:
  UnsupportedCodePageError(std::string File, int CodePage, std::int64_t Offset);
  int codePage() const { return code_page_; }

 private:
  int code_page_;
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
