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

class RowStream;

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
  friend class RowStream;
  Table() = default;
  // The steps of opening, in file order; each checks its own part.
  void ReadHeader(const unsigned char* Head, std::size_t Size);
  void ReadFields(const unsigned char* Head, const OpenOptions& Options);
  void ReadNames(const unsigned char* Head);
  // The header's own checks on the blocks; false when the table names no
  // first block (and so holds no rows).
  bool CheckBlockCounts();
  void ReadBlockChain(const detail::ByteSource& Source);
  void FindBlobFile();
  // Opens the file and reads everything up to the first data block.
  static Table OpenHeader(const std::string& Path, const OpenOptions& Options,
                          const detail::ByteSource& Source);

  // The checks of one step along the block chain, shared by Table and
  // RowStream so that both refuse a file for the same reasons: the block a
  // link names (LinkAt is the link's offset), then the header of that block
  // (RowsBefore rows come before it; returns the rows it holds), then the
  // end of the chain.
  std::uint64_t CheckLink(std::size_t Block, std::size_t LinkAt, std::vector<bool>& Visited) const;
  std::size_t CheckBlockHeader(std::size_t Block, std::uint64_t Start, const unsigned char* Head,
                               std::size_t RowsBefore) const;
  void CheckChainEnd(std::size_t Last, std::size_t Rows) const;
  [[noreturn]] void BlockEndsPastTheFile(std::size_t Block) const;

  const unsigned char* Cell(std::size_t Row, int Field) const;
  // The file offset of a row's record, for messages.
  std::uint64_t RecordOffset(std::size_t Row) const;
  // The value of a field in a record at file offset RecordAt (for messages).
  bool IsBlankIn(const unsigned char* Record, int Field) const;
  std::int32_t IntegerIn(const unsigned char* Record, int Field) const;
  Value ValueIn(const unsigned char* Record, std::size_t Row, std::uint64_t RecordAt,
                int Field) const;
  std::string ReadBlob(const unsigned char* Record, std::size_t Row, std::uint64_t RecordAt,
                       int Field) const;
  // UTF-8 of the code-page bytes, up to the first NUL when StopAtNul.
  std::string Decode(const char* Bytes, std::size_t Size, bool StopAtNul) const;
  // The same, up to the first NUL, into Out, which has room for 4 bytes per
  // input byte and 16 more; returns the bytes written. Only for a byte-wise
  // code page.
  std::size_t DecodeInto(const char* Bytes, std::size_t Size, char* Out) const;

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

// A table read once from its first row to its last, in the order of its
// block chain, through one buffer of a few blocks that is used again and
// again: the way to go through every row of a table of any size without
// holding its records. Opening reads and checks the header as Table::Open
// does; each Next() checks the block it comes to as Table::Open checks it
// (the same errors, with the same messages) and reads it from the file
// then, so a file that is short, or shrinks while it is read, gives a
// TruncatedError, never a fault. Unlike Table, an error of the chain can
// come from Next(), after rows have been handed out: a chain that holds
// fewer records than the header counts, or ends elsewhere, is found at its
// end. Values are decoded from the buffer when asked for and refer to the
// current row; use Table where values must stay readable later.
// Movable, not copyable.
class RowStream {
 public:
  // Opens the table and checks its header; throws as Table::Open.
  static RowStream Open(const std::string& Path, const OpenOptions& Options = {});
  // As Open, over bytes held in memory; throws as Table::FromBytes.
  static RowStream FromBytes(std::string Path, std::string Bytes,
                             std::optional<std::string> BlobBytes = std::nullopt,
                             const OpenOptions& Options = {});
  RowStream(RowStream&&) noexcept;
  RowStream& operator=(RowStream&&) noexcept;
  ~RowStream();

  // Moves to the next row (the first, at the first call). Returns false
  // after the last row; throws TruncatedError or CorruptError when the
  // block holding the next row, or the chain's end, is not as the header
  // declares, and IoError when the system cannot read. After an error or
  // false, Next() must not be called again.
  bool Next();

  // 0-based number of the current row. Precondition: Next() returned true.
  std::size_t Row() const { return row_; }

  // The current row's values, as Table's of the same names. Precondition:
  // Next() returned true, 0 <= Field < Fields().size(), the field's type as
  // Table's requires.
  bool IsBlank(int Field) const;
  std::int32_t GetInteger(int Field) const;
  Value Get(int Field) const;
  // An Alpha value in UTF-8, "" when blank; valid until Next() is called or
  // the stream is destroyed. Throws nothing.
  std::string_view Text(int Field);

  // The header, as Table's accessors of the same names. RowCount() is the
  // header's record count, which the chain is checked against by its end.
  const std::string& Path() const { return table_.Path(); }
  int VersionByte() const { return table_.VersionByte(); }
  int FileType() const { return table_.FileType(); }
  int BlockSize() const { return table_.BlockSize(); }
  int HeaderSize() const { return table_.HeaderSize(); }
  int CodePage() const { return table_.CodePage(); }
  int KeyFieldCount() const { return table_.KeyFieldCount(); }
  int RecordSize() const { return table_.RecordSize(); }
  std::size_t RowCount() const { return table_.record_count_; }
  const std::vector<Field>& Fields() const { return table_.Fields(); }
  const std::string& BlobPath() const { return table_.BlobPath(); }
  int FieldIndex(std::string_view Name) const { return table_.FieldIndex(Name); }
  int FieldIndexIgnoringCase(std::string_view Name) const {
    return table_.FieldIndexIgnoringCase(Name);
  }

 private:
  RowStream() = default;
  // After the header: the header's checks on the blocks, the buffer, the
  // room for texts.
  void Start();
  // Reads the block the chain comes to and checks it; false at the chain's end.
  bool NextBlock();

  Table table_;  // the header alone: no records
  std::unique_ptr<const std::string> bytes_;  // the table's bytes, for FromBytes
  std::unique_ptr<const detail::ByteSource> source_;
  std::unique_ptr<unsigned char[]> window_;  // consecutive blocks, as read from the file
  std::size_t window_size_ = 0;
  std::uint64_t window_start_ = 0;  // file offset of window_[0]
  std::size_t window_valid_ = 0;    // bytes the last read filled
  std::vector<bool> visited_;
  std::size_t block_ = 0;       // the next block to read, 0 at the chain's end
  std::size_t link_at_ = 0;     // offset of the link that named it
  std::size_t previous_ = 0;    // the last block read
  std::size_t rows_read_ = 0;   // rows of the blocks read so far
  std::size_t block_rows_ = 0;  // rows of the current block
  std::size_t in_block_ = 0;    // the current row's place in its block
  std::uint64_t records_at_ = 0;  // file offset of the current block's first record
  std::size_t row_ = 0;
  const unsigned char* record_ = nullptr;
  bool started_ = false;
  std::vector<std::string> texts_;  // per field: room for a decoded text
};

}  // namespace paradox
