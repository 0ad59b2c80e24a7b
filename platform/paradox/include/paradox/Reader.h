// SPDX-License-Identifier: MIT
// Read-only access to Paradox tables (.db files of versions 3.0 to 7.x and their .MB blobs).
#pragma once

#include <array>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paradox/Types.h"

namespace paradox {

namespace detail {
class ByteSource;
}

// How a table's texts are decoded.
struct OpenOptions {
  int DefaultCodePage = 1252;  // for 3.0/3.5 tables, which store none, and headers holding 0
  std::optional<int> CodePageOverride;  // replaces whatever the header says
};

// An open, validated Paradox table. Opening reads the header, checks every
// size it declares against the file's real size, walks the block chain
// reading only each block's header, then reads the records of the blocks the
// chain holds, and nothing else, into memory of their own; values are decoded
// from there when asked for. A file that changes or shrinks meanwhile gives
// an ordinary error. Rows are in the order of the table's block chain.
// Copyable; copies share the read-only records.
class Table {
 public:
  // Reads and validates the header and the whole block chain. Opens files
  // for reading only; the .MB beside a table with blob fields is looked up
  // here but opened only when a blob value is read. Throws IoError (missing
  // or unreadable file, not a regular file, or no memory to hold it), TruncatedError,
  // CorruptError, UnsupportedError (version, file type, field type),
  // UnsupportedCodePageError or EncryptedError (password-protected table);
  // each carries its Fault.
  static Table Open(const std::string& Path, const OpenOptions& Options = {});

  // As Open, but over bytes already in memory. Path names the table in error
  // messages only; BlobBytes is the content of the .MB, or nullopt when there
  // is none. Throws as Open, except IoError.
  static Table FromBytes(std::string Path, std::string Bytes,
                         std::optional<std::string> BlobBytes = std::nullopt,
                         const OpenOptions& Options = {});

  // The path the table was opened with.
  const std::string& Path() const { return path_; }
  // The file version byte, 3 (Paradox 3.0) to 12 (7.x).
  int VersionByte() const { return version_; }
  // 0 for a keyed table, 2 for an unkeyed one.
  int FileType() const { return file_type_; }
  // Size of a data block in bytes.
  int BlockSize() const { return block_size_; }
  // Offset of the first data block, as the header stores it.
  int HeaderSize() const { return header_size_; }
  // The code page in force for texts (after default and override).
  int CodePage() const { return code_page_; }
  // Number of primary-key fields; they are the first fields.
  int KeyFieldCount() const { return key_fields_; }
  // Bytes per record.
  int RecordSize() const { return record_size_; }
  // Number of rows; equals the header's record count.
  std::size_t RowCount() const { return row_count_; }
  // The fields in record order, names in UTF-8.
  const std::vector<Field>& Fields() const { return fields_; }
  // The path of the blob file in use, or "" when there is none.
  const std::string& BlobPath() const { return blob_path_; }

  // Index of the field with exactly this UTF-8 name, or -1 when there is none.
  int FieldIndex(std::string_view Name) const;
  // Index of the field whose name is this one regardless of case, as the
  // database engine compares field names: the exact name first, else the
  // first that differs only in the case of Latin, Greek or Cyrillic letters;
  // -1 when there is none.
  int FieldIndexIgnoringCase(std::string_view Name) const;

  // True when the value is blank: every byte zero, or a blob of length 0.
  // Precondition: Row < RowCount(), 0 <= Field < Fields().size().
  bool IsBlank(std::size_t Row, int Field) const;

  // The decoded value of any field type. Throws only for blob values that
  // cannot be read: IoError when the .MB is missing or unreadable,
  // TruncatedError or CorruptError when it does not hold the value. A blob
  // is read from the .MB by its block alone. Precondition as IsBlank.
  Value Get(std::size_t Row, int Field) const;

  // Value of a Short, Long or AutoIncrement field, 0 when blank. Throws
  // nothing. Precondition as IsBlank, and the field has one of these types
  // (a release build answers 0 for another type).
  std::int32_t GetInteger(std::size_t Row, int Field) const;

  // The values of a Short, Long or AutoIncrement field for every row, in row
  // order, into Out[0] to Out[RowCount() - 1]; 0 for blanks. Throws nothing.
  // Precondition: the field has one of these types and Out has room.
  void GetIntegers(int Field, std::int32_t* Out) const;

  // Value of an Alpha field in UTF-8, "" when blank. Throws nothing.
  // Precondition as IsBlank, and the field is Alpha (a release build answers
  // "" for another type).
  std::string GetText(std::size_t Row, int Field) const;

 private:
  Table() = default;
  // The steps of opening, in file order; each checks its own part.
  void ReadHeader(const unsigned char* Head, std::size_t Size);
  void ReadFields(const unsigned char* Head, const OpenOptions& Options);
  void ReadNames(const unsigned char* Head);
  void ReadBlockChain(const detail::ByteSource& Source);
  void FindBlobFile();

  const unsigned char* Cell(std::size_t Row, int Field) const;
  // The file offset of a row's record, for messages.
  std::uint64_t RecordOffset(std::size_t Row) const;
  std::string ReadBlob(std::size_t Row, int Field) const;
  // UTF-8 of the code-page bytes, up to the first NUL when StopAtNul.
  std::string Decode(const char* Bytes, std::size_t Size, bool StopAtNul) const;

  // UTF-8 of the bytes 0x80 to 0xFF in the table's code page.
  struct HighByte {
    char Utf8[4];
    unsigned char Size;
  };

  std::string path_;
  std::uint64_t file_size_ = 0;
  std::uint64_t extent_ = 0;  // bytes of the header and the declared blocks the file holds
  // Every record, in chain order, record_size_ bytes each.
  std::shared_ptr<const unsigned char[]> records_;
  std::size_t row_count_ = 0;
  std::shared_ptr<const std::string> blob_bytes_;  // the .MB given to FromBytes
  std::string blob_path_;
  int version_ = 0;
  int file_type_ = 0;
  int block_size_ = 0;
  int header_size_ = 0;
  int code_page_ = 0;
  int key_fields_ = 0;
  int record_size_ = 0;
  std::uint32_t record_count_ = 0;
  std::size_t blocks_in_file_ = 0;
  std::size_t first_block_ = 0;
  std::size_t last_block_ = 0;
  std::size_t field_count_ = 0;
  // The code page is single-byte and its bytes below 0x80 are ASCII: Decode copies
  // them and looks the others up in high_. Otherwise it hands the text to DecodeToUtf8.
  bool byte_wise_ = true;
  std::array<HighByte, 128> high_{};
  std::vector<Field> fields_;
  std::vector<int> field_offsets_;  // byte offset of each field inside a record
  // The blocks that hold records, in chain order: the first row of each and
  // the file offset of its first record.
  struct ChainBlock {
    std::size_t FirstRow;
    std::uint64_t RecordsAt;
  };
  std::vector<ChainBlock> chain_;
};

}  // namespace paradox
