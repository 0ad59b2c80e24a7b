// SPDX-License-Identifier: MIT
// Lays out a whole Paradox table in memory (header, block chain, records) and
// writes it to disk in one durable step.
#include "paradox/Writer.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <set>

#include "paradox/CodePage.h"
#include "paradox/Replace.h"
#include "paradox/System.h"

namespace paradox {
namespace {

// Turns field definitions and rows into the bytes of one table, refusing with an exception what
// the format cannot hold. A TableWriter checks the options and fields, encodes every row into a
// fixed-size record, sorts a list of row numbers when the table is keyed, and then lays header and
// data blocks into one buffer. The order matters because the steps share state: the field check
// fills the name, offset and size members that later steps read, and row encoding raises the
// auto-increment value that the header stores. WriteTable touches the disk only after the whole
// buffer is built.
constexpr int kDataBlockHeader = 6;
constexpr int kHeaderUnit = 2048;
constexpr int kMaxFieldNameLength = 25;
constexpr int kMaxFields = 255;
constexpr std::size_t kMaxBlocks = 0xFFFF;

using Bytes = std::vector<unsigned char>;

// Stores the low byte first, so 0x1234 becomes 34 12. Bits above the low 16 are dropped without an
// error, so callers must pass values that fit.
void PutU16(Bytes& Out, std::size_t At, std::uint32_t V) {
  Out[At] = static_cast<unsigned char>(V & 0xFF);
  Out[At + 1] = static_cast<unsigned char>((V >> 8) & 0xFF);
}

void PutU32(Bytes& Out, std::size_t At, std::uint32_t V) {
  PutU16(Out, At, V & 0xFFFF);
  PutU16(Out, At + 2, V >> 16);
}

// Stores the high byte first, unlike the header words, so that memcmp on two stored values orders
// them as the unsigned numbers do. SortByKey depends on this.
void PutBigEndian(unsigned char* Out, std::uint64_t V, int Size) {
  for (int i = Size - 1; i >= 0; --i) {
    Out[i] = static_cast<unsigned char>(V & 0xFF);
    V >>= 8;
  }
}

// Sort-order code and name stored for each code page, as real files pair them.
struct SortOrder {
  unsigned char Code;
  const char* Name;
};

SortOrder SortOrderFor(int CodePage) {
  switch (CodePage) {
    case 850:
      return {0x54, "intl850"};
    case 865:
      return {0xE6, "nordan40"};
    case 866:
      return {0xC0, "cyrr"};
    case 936:
      return {0x03, "china"};
    case 1252:
      return {0x62, "ANSIINTL"};
    default:
      return {0x00, "ascii"};
  }
}

std::string RowText(std::size_t Row) { return "row " + std::to_string(Row + 1); }

std::string FieldText(const Field& F) { return "field \"" + F.Name + "\""; }

std::string KindName(Value::Kind Kind) {
  switch (Kind) {
    case Value::Kind::Blank:
      return "a blank";
    case Value::Kind::Integer:
      return "an integer";
    case Value::Kind::Number:
      return "a number";
    case Value::Kind::Logical:
      return "a logical value";
    case Value::Kind::Text:
      return "a text";
    case Value::Kind::Bytes:
      return "raw bytes";
    case Value::Kind::Date:
      return "a date";
    case Value::Kind::Time:
      return "a time";
    case Value::Kind::Timestamp:
      return "a timestamp";
    case Value::Kind::Bcd:
      return "a BCD value";
  }
  return "an unknown value";
}

// The value kind a field type holds and the record size it must have (0: 1..255).
struct TypeRule {
  Value::Kind Kind;
  int Size;
};

// An empty result means the type cannot be written. CheckFields turns it into an UnsupportedError,
// which is why EncodeRow may read the rule without testing it.
std::optional<TypeRule> RuleFor(FieldType Type) {
  switch (Type) {
    case FieldType::Alpha:
      return TypeRule{Value::Kind::Text, 0};
    case FieldType::Short:
      return TypeRule{Value::Kind::Integer, 2};
    case FieldType::Long:
      return TypeRule{Value::Kind::Integer, 4};
    case FieldType::AutoIncrement:
      return TypeRule{Value::Kind::Integer, 4};
    case FieldType::Number:
      return TypeRule{Value::Kind::Number, 8};
    case FieldType::Money:
      return TypeRule{Value::Kind::Number, 8};
    case FieldType::Logical:
      return TypeRule{Value::Kind::Logical, 1};
    case FieldType::Date:
      return TypeRule{Value::Kind::Date, 4};
    case FieldType::Time:
      return TypeRule{Value::Kind::Time, 4};
    case FieldType::Timestamp:
      return TypeRule{Value::Kind::Timestamp, 8};
    case FieldType::Bytes:
      return TypeRule{Value::Kind::Bytes, 0};
    default:
      return std::nullopt;
  }
}

// One object serves one Build call: CheckFields appends to the members and adds to the record size
// without clearing them first.
class TableWriter {
 public:
  TableWriter(const std::string& Path, const std::vector<Field>& Fields,
              const WriteOptions& Options)
      : path_(Path), fields_(Fields), options_(Options) {}

  Bytes Build(const std::vector<std::vector<Value>>& Rows) {
    CheckOptions();
    CheckFields();
    std::vector<Bytes> records;
    records.reserve(Rows.size());
    for (std::size_t row = 0; row < Rows.size(); ++row)
      records.push_back(EncodeRow(Rows[row], row));
    // Sorting moves row numbers and leaves the records in place, so an error found in the sort can
    // still name the caller's rows. With keys 3, 1, 2 the order becomes 1, 2, 0.
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (options_.Keyed) SortByKey(records, order);
    return Lay(records, order);
  }

 private:
  void Fail(const std::string& Reason) const { throw Error(path_, Reason); }

  std::string Encode(const std::string& Utf8, const std::string& Where) const {
    std::optional<std::string> bytes = EncodeFromUtf8(Utf8, options_.CodePage);
    if (!bytes) {
      throw EncodingError(path_, Where + ": the text \"" + Utf8 +
                                     "\" is not UTF-8 that code page " +
                                     std::to_string(options_.CodePage) + " can hold");
    }
    // Zero bytes pad short text in a record and end each field name in the header, so a NUL inside
    // the text could not be told from its end.
    if (bytes->find('\0') != std::string::npos) Fail(Where + ": the text holds a NUL character");
    return *bytes;
  }

  void CheckOptions() const {
    if (options_.Version != 4 && options_.Version != 7) {
      throw UnsupportedError(path_, "cannot write format version " +
                                        std::to_string(options_.Version) + " (only 4 and 7)");
    }
    if (!IsSupportedCodePage(options_.CodePage)) {
      throw UnsupportedError(path_, "cannot write code page " + std::to_string(options_.CodePage));
    }
    if (options_.BlockSizeKiB < 1 || options_.BlockSizeKiB > 32) {
      throw UnsupportedError(
          path_, "block size of " + std::to_string(options_.BlockSizeKiB) + " KiB is not in 1..32");
    }
  }

  void CheckFields() {
    if (fields_.empty()) Fail("a table needs at least one field");
    if (fields_.size() > kMaxFields) Fail("a table holds at most 255 fields");
    std::set<std::string> seen;
    for (const Field& field : fields_) {
      const std::string where = FieldText(field);
      if (field.Name.empty()) Fail("a field has an empty name");
      std::string name = Encode(field.Name, where + " name");
      if (name.size() > kMaxFieldNameLength)
        Fail(where + ": the name is longer than 25 characters");
      // Folded from the UTF-8, whose bytes a-z are letters in every code page (in a
      // double-byte code page they may also be the second byte of a character).
      std::string folded = field.Name;
      std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      });
      if (!seen.insert(folded).second) Fail(where + ": two fields have this name");
      encoded_names_.push_back(std::move(name));

      const std::optional<TypeRule> rule = RuleFor(field.Type);
      if (!rule) {
        throw UnsupportedError(path_,
                               where + ": cannot write fields of type " + TypeName(field.Type));
      }
      // A rule size of 0 stands for a length chosen by the caller, which must fit the single size
      // byte in the header; the other types take exactly one size.
      if (rule->Size == 0 ? (field.Size < 1 || field.Size > 255) : field.Size != rule->Size) {
        Fail(where + ": a " + TypeName(field.Type) + " field cannot have size " +
             std::to_string(field.Size) +
             (rule->Size == 0 ? " (1..255)" : " (it takes " + std::to_string(rule->Size) + ")"));
      }
      // The offset is taken before the size is added: sizes 4, 20 and 8 give offsets 0, 4 and 24
      // and a record of 32 bytes.
      offsets_.push_back(record_size_);
      record_size_ += field.Size;
    }
    block_size_ = options_.BlockSizeKiB * 1024;
    // At least one record must fit beside the block header, or Lay would get zero records per
    // block and divide by it. A 2 KiB block leaves 2048 - 6 = 2042 bytes.
    if (record_size_ > block_size_ - kDataBlockHeader) {
      Fail("a record of " + std::to_string(record_size_) + " bytes does not fit in a " +
           std::to_string(options_.BlockSizeKiB) + " KiB block");
    }
  }

  void CheckRange(std::int64_t V, std::int64_t Low, std::int64_t High,
                  const std::string& Where) const {
    if (V < Low || V > High) {
      Fail(Where + ": the value " + std::to_string(V) + " is outside " + std::to_string(Low) +
           ".." + std::to_string(High));
    }
  }

  // Writes one non-blank value into its zero-filled slot at Out. Numeric types are stored so that
  // byte order equals value order, and no accepted number comes out as all zeros, since that is
  // how a blank is stored.
  void EncodeValue(const Field& F, const Value& V, unsigned char* Out, const std::string& Where) {
    switch (F.Type) {
      case FieldType::Alpha: {
        const std::string bytes = Encode(V.Str, Where);
        // The limit counts encoded bytes, so a double-byte character takes two. Shorter text
        // leaves the rest of the slot zero.
        if (bytes.size() > static_cast<std::size_t>(F.Size)) {
          Fail(Where + ": the text \"" + V.Str + "\" has " + std::to_string(bytes.size()) +
               " characters, more than the field's " + std::to_string(F.Size));
        }
        std::memcpy(Out, bytes.data(), bytes.size());
        break;
      }
      case FieldType::Bytes:
        if (V.Str.size() > static_cast<std::size_t>(F.Size)) {
          Fail(Where + ": " + std::to_string(V.Str.size()) + " bytes do not fit in " +
               std::to_string(F.Size));
        }
        std::memcpy(Out, V.Str.data(), V.Str.size());
        break;
      case FieldType::Short:
        // Flipping the top bit puts negative values before positive ones: -1 becomes 7F FF, 0
        // becomes 80 00 and 1 becomes 80 01. -32768 would become 00 00, the stored blank, so the
        // range stops one short of it.
        CheckRange(V.Int, -32767, 32767, Where);
        PutBigEndian(Out, (static_cast<std::uint16_t>(V.Int) ^ 0x8000u), 2);
        break;
      case FieldType::AutoIncrement:
        CheckRange(V.Int, 1, INT32_MAX, Where);
        auto_increment_ = std::max<std::int64_t>(auto_increment_, V.Int);
        PutBigEndian(Out, static_cast<std::uint32_t>(V.Int) ^ 0x80000000u, 4);
        break;
      case FieldType::Time:
        CheckRange(V.Int, 0, 86'399'999, Where);
        PutBigEndian(Out, static_cast<std::uint32_t>(V.Int) ^ 0x80000000u, 4);
        break;
      case FieldType::Long:
      case FieldType::Date:
        // INT32_MIN is left out because the flipped bit would turn it into four zero bytes, a
        // blank.
        CheckRange(V.Int, -INT32_MAX, INT32_MAX, Where);
        PutBigEndian(Out, static_cast<std::uint32_t>(V.Int) ^ 0x80000000u, 4);
        break;
      case FieldType::Number:
      case FieldType::Money:
      case FieldType::Timestamp: {
        // A NaN has no place in the order, and one with all bits set would invert to all zeros, a
        // blank.
        if (std::isnan(V.Real)) Fail(Where + ": NaN cannot be stored");
        std::uint64_t bits = std::bit_cast<std::uint64_t>(V.Real);
        // Negative numbers have all bits inverted, so that a larger magnitude sorts lower; the
        // others only get the top bit set. 1.0 goes from 3FF0... to BFF0..., and -1.0 from BFF0...
        // to 400F..., which sorts below it.
        bits = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
        PutBigEndian(Out, bits, 8);
        break;
      }
      // False is stored as 0x80 and not 0, which keeps it apart from a blank.
      case FieldType::Logical:
        *Out = V.Bool ? 0x81 : 0x80;
        break;
      default:
        break;
    }
  }

  Bytes EncodeRow(const std::vector<Value>& Row, std::size_t Index) {
    if (Row.size() != fields_.size()) {
      Fail(RowText(Index) + " has " + std::to_string(Row.size()) + " values for " +
           std::to_string(fields_.size()) + " fields");
    }
    Bytes record(static_cast<std::size_t>(record_size_), 0);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const Field& field = fields_[i];
      const Value& value = Row[i];
      // A blank is accepted in a field of any type and stays as the zeros the record was created
      // with.
      if (value.IsBlank()) continue;
      const std::string where = RowText(Index) + ", " + FieldText(field);
      if (value.kind != RuleFor(field.Type)->Kind) {
        Fail(where + ": " + KindName(value.kind) + " cannot be stored in a " +
             TypeName(field.Type) + " field");
      }
      EncodeValue(field, value, record.data() + offsets_[i], where);
    }
    return record;
  }

  void SortByKey(const std::vector<Bytes>& Records, std::vector<std::size_t>& Order) const {
    // The key is the first field alone. It lies at offset 0, so comparing the first bytes of two
    // records compares their keys, and a blank sorts before any key with a non-zero byte.
    const auto key_size = static_cast<std::size_t>(fields_[0].Size);
    auto less = [&](std::size_t a, std::size_t b) {
      return std::memcmp(Records[a].data(), Records[b].data(), key_size) < 0;
    };
    std::stable_sort(Order.begin(), Order.end(), less);
    for (std::size_t i = 1; i < Order.size(); ++i) {
      // After the sort an earlier entry cannot be greater, so not less means equal. Two blank keys
      // count as duplicates as well.
      if (!less(Order[i - 1], Order[i])) {
        const auto [first, second] = std::minmax(Order[i - 1], Order[i]);
        Fail(RowText(first) + " and " + RowText(second) + " have the same key in " +
             FieldText(fields_[0]));
      }
    }
  }

  // Builds the variable part first, because its length decides the header size, and then fills the
  // fixed positions before it. Row and block counts stay zero here; Lay sets them.
  Bytes Header() const {
    const bool v7 = options_.Version == 7;
    const std::size_t n = fields_.size();
    const SortOrder sort = SortOrderFor(options_.CodePage);

    Bytes variable;
    auto append = [&](const void* Data, std::size_t Size) {
      const auto* p = static_cast<const unsigned char*>(Data);
      variable.insert(variable.end(), p, p + Size);
    };
    for (const Field& field : fields_) {
      variable.push_back(static_cast<unsigned char>(field.Type));
      variable.push_back(static_cast<unsigned char>(field.Size));
    }
    variable.resize(variable.size() + 4 + 4 * n, 0);  // pointers Paradox keeps in memory
    Bytes name(v7 ? 261 : 79, 0);
    const std::string table_name = TableName(name.size() - 1);
    std::memcpy(name.data(), table_name.data(), table_name.size());
    append(name.data(), name.size());
    for (const std::string& field_name : encoded_names_)
      append(field_name.c_str(), field_name.size() + 1);
    for (std::size_t i = 1; i <= n; ++i) {
      variable.push_back(static_cast<unsigned char>(i & 0xFF));
      variable.push_back(static_cast<unsigned char>(i >> 8));
    }
    append(sort.Name, std::strlen(sort.Name) + 1);

    constexpr std::size_t kFieldArray = 0x78;
    const std::size_t used = kFieldArray + variable.size();
    // Rounds up to a multiple of 2048. Version 4 with fields ID and Name in code page 1252 has 116
    // variable bytes, so 120 + 116 = 236 gives 2048.
    const std::size_t header_size = (used + kHeaderUnit - 1) / kHeaderUnit * kHeaderUnit;
    Bytes header(header_size, 0);
    std::memcpy(header.data() + kFieldArray, variable.data(), variable.size());

    const unsigned version_byte = v7 ? 12 : 9;
    PutU16(header, 0x00, static_cast<std::uint32_t>(record_size_));
    PutU16(header, 0x02, static_cast<std::uint32_t>(header_size));
    header[0x04] = options_.Keyed ? 0 : 2;
    header[0x05] = static_cast<unsigned char>(options_.BlockSizeKiB);
    header[0x21] = static_cast<unsigned char>(n);
    PutU16(header, 0x23, options_.Keyed ? 1 : 0);
    PutU32(header, 0x25, 0xFF00FF00u);
    header[0x29] = sort.Code;
    header[0x39] = static_cast<unsigned char>(version_byte);
    PutU16(header, 0x3E, 0x0F1F);
    // Holds the highest auto-increment value only because Build encodes the rows before the header
    // is made; it is 0 when none was stored.
    PutU32(header, 0x49, static_cast<std::uint32_t>(auto_increment_));
    PutU16(header, 0x58, 0x0100 + version_byte);
    PutU16(header, 0x5A, 0x0100 + version_byte);
    PutU16(header, 0x64, static_cast<std::uint32_t>(n + 1));
    PutU16(header, 0x68, static_cast<std::uint32_t>(n));
    PutU16(header, 0x6A, static_cast<std::uint32_t>(options_.CodePage));
    return header;
  }

  // The file's name as the table was created under, in the code page, at most Limit bytes.
  std::string TableName(std::size_t Limit) const {
    const std::string base = Utf8Of(FilePath(path_).filename());
    std::string name = EncodeFromUtf8(base, options_.CodePage).value_or(std::string());
    // A name the code page cannot hold falls back to its ASCII characters. The result may be
    // empty, which leaves the name area all zeros.
    if (name.empty()) {
      for (char c : base) {
        if (static_cast<unsigned char>(c) < 0x80 && c != '\0') name.push_back(c);
      }
    }
    name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
    if (name.size() > Limit) {
      name.resize(Limit);
      // Never end on the first byte of a double-byte character.
      while (!name.empty() &&
             EncodeFromUtf8(DecodeToUtf8(name, options_.CodePage), options_.CodePage) != name)
        name.pop_back();
    }
    return name;
  }

  Bytes Lay(const std::vector<Bytes>& Records, const std::vector<std::size_t>& Order) const {
    // Records never cross a block boundary, and the unused end of a block stays zero. Records of
    // 100 bytes in 2 KiB blocks go 20 to a block, so 45 rows take 3 blocks.
    const auto per_block =
        static_cast<std::size_t>((block_size_ - kDataBlockHeader) / record_size_);
    const std::size_t blocks = (Records.size() + per_block - 1) / per_block;
    if (blocks > kMaxBlocks) {
      Fail(std::to_string(Records.size()) + " rows need " + std::to_string(blocks) +
           " blocks, more than a table holds (65535); use larger blocks");
    }
    Bytes file = Header();
    const std::size_t header_size = file.size();
    file.resize(header_size + blocks * static_cast<std::size_t>(block_size_), 0);
    for (std::size_t b = 0; b < blocks; ++b) {
      const std::size_t first = b * per_block;
      // At least 1 in every pass, since no rows means no blocks, so count - 1 below cannot wrap.
      const std::size_t count = std::min(per_block, Records.size() - first);
      const std::size_t at = header_size + b * static_cast<std::size_t>(block_size_);
      // Blocks are numbered from 1 and linked both ways: of three blocks the middle one stores 3
      // as next and 1 as previous, and 0 marks either end of the chain.
      PutU16(file, at, b + 1 < blocks ? static_cast<std::uint32_t>(b + 2) : 0);
      PutU16(file, at + 2, static_cast<std::uint32_t>(b));
      // This is the offset of the last record and not a count: 5 records of 100 bytes give 400,
      // and 0 means a single record.
      PutU16(file, at + 4, static_cast<std::uint32_t>((count - 1) * record_size_));
      for (std::size_t r = 0; r < count; ++r) {
        const Bytes& record = Records[Order[first + r]];
        std::memcpy(file.data() + at + kDataBlockHeader + r * record_size_, record.data(),
                    record.size());
      }
    }
    // Completes the positions that Header left at zero. The row count fits 32 bits, because 65535
    // blocks of at most 32762 one-byte records stay below 2^31.
    PutU32(file, 0x06, static_cast<std::uint32_t>(Records.size()));
    PutU16(file, 0x0A, static_cast<std::uint32_t>(blocks));
    PutU16(file, 0x0C, static_cast<std::uint32_t>(blocks));
    PutU16(file, 0x0E, blocks > 0 ? 1 : 0);
    PutU16(file, 0x10, static_cast<std::uint32_t>(blocks));
    return file;
  }

  const std::string& path_;
  const std::vector<Field>& fields_;
  const WriteOptions& options_;
  std::vector<std::string> encoded_names_;
  std::vector<int> offsets_;
  int record_size_ = 0;
  int block_size_ = 0;
  std::int64_t auto_increment_ = 0;
};

}  // namespace

std::string BuildTable(const std::string& Path, const std::vector<Field>& Fields,
                       const std::vector<std::vector<Value>>& Rows, const WriteOptions& Options) {
  const Bytes bytes = TableWriter(Path, Fields, Options).Build(Rows);
  return std::string(bytes.begin(), bytes.end());
}

void WriteTable(const std::string& Path, const std::vector<Field>& Fields,
                const std::vector<std::vector<Value>>& Rows, const WriteOptions& Options) {
  // BuildTable finishes, or throws, before WriteFileDurably is entered, so rejected input leaves
  // an existing file as it was.
  WriteFileDurably(FilePath(Path), BuildTable(Path, Fields, Rows, Options));
}

}  // namespace paradox
