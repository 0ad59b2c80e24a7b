// Opening, validating and decoding Paradox tables held in memory.
#include "paradox/Reader.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "paradox/CodePage.h"
#include "paradox/Error.h"

namespace paradox {

namespace {

constexpr std::size_t kFixedHeader = 0x58;
constexpr std::size_t kExtendedHeader = 0x78;
constexpr std::size_t kBlockHeader = 6;
constexpr std::size_t kBlobDescriptor = 10;
constexpr std::size_t kSubBlockHeader = 12;
constexpr std::size_t kSubBlockEntries = 64;
constexpr std::size_t kSubBlockEntrySize = 5;

using Bytes = const unsigned char*;

std::uint16_t Le16(Bytes P) { return static_cast<std::uint16_t>(P[0] | (P[1] << 8)); }
std::uint32_t Le32(Bytes P) {
  return static_cast<std::uint32_t>(P[0]) | (static_cast<std::uint32_t>(P[1]) << 8) |
         (static_cast<std::uint32_t>(P[2]) << 16) | (static_cast<std::uint32_t>(P[3]) << 24);
}
std::uint16_t Be16(Bytes P) { return static_cast<std::uint16_t>((P[0] << 8) | P[1]); }
std::uint32_t Be32(Bytes P) {
  return (static_cast<std::uint32_t>(P[0]) << 24) | (static_cast<std::uint32_t>(P[1]) << 16) |
         (static_cast<std::uint32_t>(P[2]) << 8) | static_cast<std::uint32_t>(P[3]);
}
std::uint64_t Be64(Bytes P) { return (static_cast<std::uint64_t>(Be32(P)) << 32) | Be32(P + 4); }

std::int32_t Flipped32(Bytes P) { return static_cast<std::int32_t>(Be32(P) ^ 0x80000000u); }
std::int16_t Flipped16(Bytes P) { return static_cast<std::int16_t>(Be16(P) ^ 0x8000u); }

double FlippedDouble(Bytes P) {
  std::uint64_t Raw = Be64(P);
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  Raw = (Raw & kTop) ? (Raw & ~kTop) : ~Raw;
  double Result;
  std::memcpy(&Result, &Raw, sizeof Result);
  return Result;
}

bool AllZero(Bytes P, std::size_t Size) {
  for (std::size_t I = 0; I < Size; ++I)
    if (P[I] != 0) return false;
  return true;
}

std::string ReadWholeFile(const std::string& Path) {
  std::error_code Ec;
  if (!std::filesystem::exists(Path, Ec)) throw IoError(Path, "cannot be opened: no such file");
  if (!std::filesystem::is_regular_file(Path, Ec))
    throw IoError(Path, "cannot be opened: not a regular file");
  const auto Size = std::filesystem::file_size(Path, Ec);
  if (Ec) throw IoError(Path, "cannot be opened: " + Ec.message());
  std::ifstream In(Path, std::ios::binary);
  if (!In) throw IoError(Path, std::string("cannot be opened: ") + std::strerror(errno));
  std::string Data(static_cast<std::size_t>(Size), '\0');
  In.read(Data.data(), static_cast<std::streamsize>(Data.size()));
  if (static_cast<std::uintmax_t>(In.gcount()) != Size) throw IoError(Path, "cannot be read");
  return Data;
}

// The blob file names to try for a table, the one matching the table's
// extension case first.
std::vector<std::string> BlobCandidates(const std::string& Path) {
  const std::size_t Slash = Path.find_last_of("/\\");
  const std::size_t Dot = Path.rfind('.');
  const bool HasExtension = Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash);
  const std::string Base = HasExtension ? Path.substr(0, Dot) : Path;
  const bool Lower =
      HasExtension && Dot + 1 < Path.size() && Path[Dot + 1] >= 'a' && Path[Dot + 1] <= 'z';
  if (Lower) return {Base + ".mb", Base + ".MB"};
  return {Base + ".MB", Base + ".mb"};
}

// Bytes a field of a fixed-size type takes, or 0 for variable-size types.
int FixedSize(FieldType Type) {
  switch (Type) {
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::AutoIncrement:
    case FieldType::Time:
      return 4;
    case FieldType::Short:
      return 2;
    case FieldType::Money:
    case FieldType::Number:
    case FieldType::Timestamp:
      return 8;
    case FieldType::Logical:
      return 1;
    default:
      return 0;
  }
}

bool KnownType(std::uint8_t Code) {
  switch (static_cast<FieldType>(Code)) {
    case FieldType::Alpha:
    case FieldType::Date:
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::Money:
    case FieldType::Number:
    case FieldType::Logical:
    case FieldType::Memo:
    case FieldType::Binary:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
    case FieldType::Time:
    case FieldType::Timestamp:
    case FieldType::AutoIncrement:
    case FieldType::Bcd:
    case FieldType::Bytes:
      return true;
  }
  return false;
}

// The decimal text of a 17-byte BCD value with Decimals digits after the point.
// A nibble above 9 (seen in full-precision columns) counts at its face value,
// carried into the next digit, so every stored value has a decimal text.
std::string BcdText(Bytes P, int Decimals) {
  const bool Positive = (P[0] & 0x80) != 0;
  unsigned char Digits[33] = {};
  for (int I = 0; I < 32; ++I) {
    unsigned char Byte = P[1 + I / 2];
    if (!Positive) Byte = static_cast<unsigned char>(~Byte);
    Digits[1 + I] = static_cast<unsigned char>((I % 2 == 0) ? (Byte >> 4) : (Byte & 0x0F));
  }
  unsigned Carry = 0;
  for (int I = 32; I >= 0; --I) {
    const unsigned Sum = Digits[I] + Carry;
    Digits[I] = static_cast<unsigned char>(Sum % 10);
    Carry = Sum / 10;
  }
  const int Integral = 33 - Decimals;
  int First = 0;
  while (First < Integral - 1 && Digits[First] == 0) ++First;
  std::string Text;
  bool NonZero = false;
  for (int I = First; I < 33; ++I) NonZero = NonZero || Digits[I] != 0;
  if (!Positive && NonZero) Text += '-';
  for (int I = First; I < Integral; ++I) Text += static_cast<char>('0' + Digits[I]);
  if (Decimals > 0) {
    Text += '.';
    for (int I = Integral; I < 33; ++I) Text += static_cast<char>('0' + Digits[I]);
  }
  return Text;
}

}  // namespace

Table Table::Open(const std::string& Path, const OpenOptions& Options) {
  Table Result;
  Result.path_ = Path;
  Result.data_ = ReadWholeFile(Path);
  Result.Parse(Options);
  const bool HasBlobs = std::any_of(Result.fields_.begin(), Result.fields_.end(),
                                    [](const Field& F) { return IsBlob(F.Type); });
  if (HasBlobs) {
    for (const std::string& Candidate : BlobCandidates(Path)) {
      try {
        Result.blob_ = ReadWholeFile(Candidate);
        Result.blobPath_ = Candidate;
        break;
      } catch (const IoError&) {
      }
    }
  }
  return Result;
}

Table Table::FromBytes(std::string Path, std::string Bytes, std::optional<std::string> BlobBytes,
                       const OpenOptions& Options) {
  Table Result;
  Result.path_ = std::move(Path);
  Result.data_ = std::move(Bytes);
  Result.Parse(Options);
  if (BlobBytes) {
    Result.blob_ = std::move(BlobBytes);
    Result.blobPath_ = BlobCandidates(Result.path_).front();
  }
  return Result;
}

void Table::Parse(const OpenOptions& Options) {
  const std::size_t FileSize = data_.size();
  const auto* D = reinterpret_cast<Bytes>(data_.data());
  if (FileSize < kFixedHeader)
    throw TruncatedError(
        path_,
        "file of " + std::to_string(FileSize) + " bytes is too short for a Paradox table header",
        static_cast<std::int64_t>(FileSize));
  version_ = D[0x39];
  if (version_ < 3 || version_ > 12)
    throw UnsupportedError(path_,
                           "file version byte " + std::to_string(version_) +
                               " is not one of Paradox 3.0 to 7.x (3 to 12)",
                           0x39);
  fileType_ = D[4];
  if (fileType_ != 0 && fileType_ != 2)
    throw UnsupportedError(
        path_,
        "file type " + std::to_string(fileType_) + " is not a data table (0 keyed or 2 unkeyed)",
        4);
  const int BlockKiB = D[5];
  if (BlockKiB < 1 || BlockKiB > 32)
    throw CorruptError(
        path_, "block size of " + std::to_string(BlockKiB) + " KiB is out of range (1 to 32)", 5);
  blockSize_ = BlockKiB * 1024;
  const bool Extended = version_ >= 5;
  if (Extended && FileSize < kExtendedHeader)
    throw TruncatedError(path_,
                         "file of " + std::to_string(FileSize) +
                             " bytes is too short for a Paradox 4.x+ table header",
                         static_cast<std::int64_t>(FileSize));
  if ((Extended ? Le32(D + 0x5C) : Le32(D + 0x25)) != 0)
    throw EncryptedError(path_, "the table is password-protected");

  recordSize_ = Le16(D);
  headerSize_ = Le16(D + 2);
  const std::size_t FieldCount = Le16(D + 0x21);
  keyFields_ = Le16(D + 0x23);
  if (recordSize_ == 0) throw CorruptError(path_, "record size is 0", 0);
  if (FieldCount == 0) throw CorruptError(path_, "the table has no fields", 0x21);
  if (static_cast<std::size_t>(keyFields_) > FieldCount)
    throw CorruptError(path_,
                       std::to_string(keyFields_) + " key fields exceed the " +
                           std::to_string(FieldCount) + " fields",
                       0x23);
  if (static_cast<std::size_t>(headerSize_) > FileSize)
    throw TruncatedError(
        path_,
        "file ends before the end of its header of " + std::to_string(headerSize_) + " bytes",
        static_cast<std::int64_t>(FileSize));
  const std::size_t HeaderEnd = static_cast<std::size_t>(headerSize_);
  const std::size_t FieldArray = Extended ? kExtendedHeader : kFixedHeader;
  const std::size_t NameLength = version_ == 12 ? 261 : 79;
  const std::size_t NamesStart = FieldArray + FieldCount * 2 + 4 + FieldCount * 4 + NameLength;
  if (NamesStart > HeaderEnd)
    throw CorruptError(path_,
                       "header size " + std::to_string(headerSize_) + " is too small for " +
                           std::to_string(FieldCount) + " fields",
                       2);

  int CodePage = Options.DefaultCodePage;
  std::int64_t CodePageOffset = -1;
  if (Extended && Le16(D + 0x6A) != 0) {
    CodePage = Le16(D + 0x6A);
    CodePageOffset = 0x6A;
  }
  if (Options.CodePageOverride) {
    CodePage = *Options.CodePageOverride;
    CodePageOffset = -1;
  }
  if (!IsSupportedCodePage(CodePage))
    throw UnsupportedError(path_, "code page " + std::to_string(CodePage) + " is not supported",
                           CodePageOffset);
  codePage_ = CodePage;
  std::string Ascii(0x7F, '\0');
  for (int Byte = 1; Byte <= 0x7F; ++Byte)
    Ascii[static_cast<std::size_t>(Byte - 1)] = static_cast<char>(Byte);
  byteWise_ = IsSingleByteCodePage(codePage_) && DecodeToUtf8(Ascii, codePage_) == Ascii;
  for (int Byte = 0x80; Byte <= 0xFF; ++Byte) {
    const char In = static_cast<char>(Byte);
    const std::string Utf8 = DecodeToUtf8(std::string_view(&In, 1), codePage_);
    HighByte& H = high_[Byte - 0x80];
    H.Size = static_cast<unsigned char>(std::min<std::size_t>(Utf8.size(), sizeof H.Utf8));
    std::memcpy(H.Utf8, Utf8.data(), H.Size);
  }

  fields_.resize(FieldCount);
  fieldOffsets_.resize(FieldCount);
  int Sum = 0;
  for (std::size_t I = 0; I < FieldCount; ++I) {
    const std::size_t At = FieldArray + 2 * I;
    const std::uint8_t Code = D[At];
    const int Size = D[At + 1];
    const std::string Where = "field " + std::to_string(I + 1);
    if (!KnownType(Code)) {
      char Hex[8];
      std::snprintf(Hex, sizeof Hex, "0x%02X", Code);
      throw UnsupportedError(path_, Where + " has the unknown type " + Hex,
                             static_cast<std::int64_t>(At));
    }
    const auto Type = static_cast<FieldType>(Code);
    const int Fixed = FixedSize(Type);
    bool SizeOk = true;
    if (Fixed != 0) {
      SizeOk = Size == Fixed;
    } else if (Type == FieldType::Bcd) {
      SizeOk = Size <= 32;
    } else if (IsBlob(Type)) {
      SizeOk = Size >= static_cast<int>(kBlobDescriptor);
    } else {
      SizeOk = Size >= 1;
    }
    if (!SizeOk)
      throw CorruptError(
          path_, Where + " (" + TypeName(Type) + ") has the invalid size " + std::to_string(Size),
          static_cast<std::int64_t>(At + 1));
    fields_[I].Type = Type;
    fields_[I].Size = Size;
    fieldOffsets_[I] = Sum;
    Sum += fields_[I].StorageSize();
  }
  if (Sum != recordSize_)
    throw CorruptError(path_,
                       "record size " + std::to_string(recordSize_) +
                           " is not the sum of the field sizes (" + std::to_string(Sum) + ")",
                       0);

  std::size_t At = NamesStart;
  for (std::size_t I = 0; I < FieldCount; ++I) {
    const void* Nul = std::memchr(D + At, 0, HeaderEnd - At);
    if (Nul == nullptr)
      throw CorruptError(path_, "field names run past the end of the header",
                         static_cast<std::int64_t>(At));
    const std::size_t End = static_cast<std::size_t>(static_cast<Bytes>(Nul) - D);
    fields_[I].Name = DecodeToUtf8(std::string_view(data_.data() + At, End - At), codePage_);
    At = End + 1;
  }

  if (kBlockHeader + static_cast<std::size_t>(recordSize_) > static_cast<std::size_t>(blockSize_))
    throw CorruptError(path_,
                       "record size " + std::to_string(recordSize_) +
                           " does not fit in a block of " + std::to_string(blockSize_) + " bytes",
                       0);

  const std::uint32_t RecordCount = Le32(D + 6);
  const std::size_t BlocksInFile = Le16(D + 0x0C);
  const std::size_t FirstBlock = Le16(D + 0x0E);
  const std::size_t LastBlock = Le16(D + 0x10);
  const std::size_t PerBlock = (blockSize_ - kBlockHeader) / recordSize_;
  if (RecordCount > BlocksInFile * PerBlock)
    throw CorruptError(path_,
                       "record count " + std::to_string(RecordCount) + " exceeds what " +
                           std::to_string(BlocksInFile) + " blocks can hold",
                       6);
  if (FirstBlock == 0) {
    if (RecordCount != 0)
      throw CorruptError(
          path_,
          "header counts " + std::to_string(RecordCount) + " records but names no first block",
          0x0E);
    return;
  }
  rows_.reserve(std::min<std::size_t>(RecordCount, (FileSize - HeaderEnd) / recordSize_ + 1));
  std::vector<bool> Visited(BlocksInFile + 1, false);
  std::size_t Block = FirstBlock;
  std::size_t LinkAt = 0x0E;
  std::size_t Previous = 0;
  while (Block != 0) {
    if (Block > BlocksInFile)
      throw CorruptError(path_,
                         "block " + std::to_string(Block) +
                             " is past the last block of the table (" +
                             std::to_string(BlocksInFile) + ")",
                         static_cast<std::int64_t>(LinkAt));
    if (Visited[Block])
      throw CorruptError(path_, "block chain loops back to block " + std::to_string(Block),
                         static_cast<std::int64_t>(LinkAt));
    Visited[Block] = true;
    const std::size_t Start = HeaderEnd + (Block - 1) * static_cast<std::size_t>(blockSize_);
    if (Start + kBlockHeader > FileSize)
      throw TruncatedError(path_, "block " + std::to_string(Block) + " is past the end of the file",
                           static_cast<std::int64_t>(Start));
    const auto LastOffset = static_cast<std::int16_t>(Le16(D + Start + 4));
    if (LastOffset >= 0) {
      if (LastOffset % recordSize_ != 0)
        throw CorruptError(path_,
                           "block " + std::to_string(Block) + ": last record offset " +
                               std::to_string(LastOffset) +
                               " is not a multiple of the record size " +
                               std::to_string(recordSize_),
                           static_cast<std::int64_t>(Start + 4));
      const std::size_t Count = static_cast<std::size_t>(LastOffset / recordSize_) + 1;
      const std::size_t End = Start + kBlockHeader + Count * recordSize_;
      if (kBlockHeader + Count * recordSize_ > static_cast<std::size_t>(blockSize_))
        throw CorruptError(path_,
                           "block " + std::to_string(Block) + ": last record offset " +
                               std::to_string(LastOffset) + " lies outside the block",
                           static_cast<std::int64_t>(Start + 4));
      if (End > FileSize)
        throw TruncatedError(path_,
                             "block " + std::to_string(Block) + " ends past the end of the file",
                             static_cast<std::int64_t>(FileSize));
      if (rows_.size() + Count > RecordCount)
        throw CorruptError(
            path_,
            "block chain holds more records than the header's " + std::to_string(RecordCount),
            static_cast<std::int64_t>(Start));
      for (std::size_t I = 0; I < Count; ++I)
        rows_.push_back(static_cast<std::uint32_t>(Start + kBlockHeader + I * recordSize_));
    }
    Previous = Block;
    LinkAt = Start;
    Block = Le16(D + Start);
  }
  if (Previous != LastBlock)
    throw CorruptError(path_,
                       "block chain ends at block " + std::to_string(Previous) +
                           ", not at the last block the header names (" +
                           std::to_string(LastBlock) + ")",
                       0x10);
  if (rows_.size() != RecordCount)
    throw CorruptError(path_,
                       "block chain holds " + std::to_string(rows_.size()) +
                           " records, but the header counts " + std::to_string(RecordCount),
                       6);
}

int Table::FieldIndex(std::string_view Name) const {
  for (std::size_t I = 0; I < fields_.size(); ++I)
    if (fields_[I].Name == Name) return static_cast<int>(I);
  return -1;
}

const unsigned char* Table::Cell(std::size_t Row, int Field) const {
  assert(Row < rows_.size());
  assert(Field >= 0 && static_cast<std::size_t>(Field) < fields_.size());
  return reinterpret_cast<Bytes>(data_.data()) + rows_[Row] + fieldOffsets_[Field];
}

bool Table::IsBlank(std::size_t Row, int Field) const {
  const Bytes P = Cell(Row, Field);
  const paradox::Field& F = fields_[Field];
  if (IsBlob(F.Type)) return Le32(P + F.Size - kBlobDescriptor + 4) == 0;
  return AllZero(P, static_cast<std::size_t>(F.StorageSize()));
}

std::int32_t Table::GetInteger(std::size_t Row, int Field) const {
  const Bytes P = Cell(Row, Field);
  switch (fields_[Field].Type) {
    case FieldType::Short:
      return Be16(P) == 0 ? 0 : Flipped16(P);
    case FieldType::Long:
    case FieldType::AutoIncrement:
      return Be32(P) == 0 ? 0 : Flipped32(P);
    default:
      assert(!"GetInteger on a field that is not Short, Long or AutoIncrement");
      return 0;
  }
}

std::string Table::GetText(std::size_t Row, int Field) const {
  const char* P = reinterpret_cast<const char*>(Cell(Row, Field));
  if (fields_[Field].Type != FieldType::Alpha) {
    assert(!"GetText on a field that is not Alpha");
    return {};
  }
  return Decode(P, static_cast<std::size_t>(fields_[Field].Size), true);
}

namespace {

constexpr std::uint64_t kLowBits = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

std::uint64_t Word(const char* P) {
  std::uint64_t W;
  std::memcpy(&W, P, sizeof W);
  return W;
}

bool HasZeroByte(std::uint64_t W) { return ((W - kLowBits) & ~W & kHighBits) != 0; }

}  // namespace

std::string Table::Decode(const char* Bytes, std::size_t Size, bool StopAtNul) const {
  if (!byteWise_) {
    const void* Nul = StopAtNul ? std::memchr(Bytes, 0, Size) : nullptr;
    const std::size_t Length =
        Nul ? static_cast<std::size_t>(static_cast<const char*>(Nul) - Bytes) : Size;
    return DecodeToUtf8(std::string_view(Bytes, Length), codePage_);
  }
  std::size_t Extra = 0;  // UTF-8 bytes beyond one per input byte
  std::size_t I = 0;
  for (; I + 8 <= Size; I += 8) {
    const std::uint64_t W = Word(Bytes + I);
    if (StopAtNul && HasZeroByte(W)) break;
    if ((W & kHighBits) == 0) continue;
    for (std::size_t J = I; J < I + 8; ++J) {
      const auto Byte = static_cast<unsigned char>(Bytes[J]);
      if (Byte >= 0x80) Extra += high_[Byte - 0x80].Size - 1u;
    }
  }
  for (; I < Size; ++I) {
    const auto Byte = static_cast<unsigned char>(Bytes[I]);
    if (StopAtNul && Byte == 0) break;
    if (Byte >= 0x80) Extra += high_[Byte - 0x80].Size - 1u;
  }
  const std::size_t Length = I;
  if (Extra == 0) return std::string(Bytes, Length);
  std::string Text(Length + Extra, '\0');
  char* Out = Text.data();
  for (I = 0; I < Length;) {
    if (I + 8 <= Length && (Word(Bytes + I) & kHighBits) == 0) {
      std::memcpy(Out, Bytes + I, 8);
      Out += 8;
      I += 8;
      continue;
    }
    const auto Byte = static_cast<unsigned char>(Bytes[I++]);
    if (Byte < 0x80) {
      *Out++ = static_cast<char>(Byte);
    } else {
      const HighByte& H = high_[Byte - 0x80];
      std::memcpy(Out, H.Utf8, H.Size);
      Out += H.Size;
    }
  }
  return Text;
}

std::string Table::ReadBlob(std::size_t Row, int Field) const {
  const Bytes P = Cell(Row, Field);
  const paradox::Field& F = fields_[Field];
  const std::size_t Leader = static_cast<std::size_t>(F.Size) - kBlobDescriptor;
  const std::uint32_t Where = Le32(P + Leader);
  const std::uint32_t Length = Le32(P + Leader + 4);
  const std::string What = "field " + F.Name + " of row " + std::to_string(Row + 1);
  const auto CellOffset = static_cast<std::int64_t>(P - reinterpret_cast<Bytes>(data_.data()));
  if (Where == 0) {
    if (Length > Leader)
      throw CorruptError(path_,
                         What + ": blob of " + std::to_string(Length) +
                             " bytes is longer than its leader of " + std::to_string(Leader),
                         CellOffset);
    return std::string(reinterpret_cast<const char*>(P), Length);
  }
  if (!blob_)
    throw IoError(path_, "blob file " + BlobCandidates(path_).front() + " is missing; " + What +
                             " cannot be read");
  const std::string& Mb = *blob_;
  const auto* M = reinterpret_cast<Bytes>(Mb.data());
  const std::size_t Index = Where & 0xFF;
  const std::size_t Block = Where & ~std::uint32_t{0xFF};
  const auto BlockOffset = static_cast<std::int64_t>(Block);
  std::size_t DataAt = 0;
  if (Index == 0xFF) {
    if (Block + 9 > Mb.size())
      throw TruncatedError(blobPath_, What + ": blob block is past the end of the file",
                           BlockOffset);
    if (M[Block] != 2)
      throw CorruptError(blobPath_,
                         What + ": block of type " + std::to_string(M[Block]) +
                             " where a single-blob block (type 2) was expected",
                         BlockOffset);
    const std::uint32_t Stored = Le32(M + Block + 3);
    if (Stored != Length)
      throw CorruptError(blobPath_,
                         What + ": blob block holds " + std::to_string(Stored) +
                             " bytes, the record names " + std::to_string(Length),
                         BlockOffset);
    DataAt = Block + 9;
  } else {
    if (Block + kSubBlockHeader + kSubBlockEntries * kSubBlockEntrySize > Mb.size())
      throw TruncatedError(blobPath_, What + ": blob block is past the end of the file",
                           BlockOffset);
    if (M[Block] != 3)
      throw CorruptError(blobPath_,
                         What + ": block of type " + std::to_string(M[Block]) +
                             " where a shared blob block (type 3) was expected",
                         BlockOffset);
    if (Index >= kSubBlockEntries)
      throw CorruptError(blobPath_,
                         What + ": blob entry " + std::to_string(Index) + " is out of range",
                         BlockOffset);
    const Bytes Entry = M + Block + kSubBlockHeader + Index * kSubBlockEntrySize;
    const std::size_t Units = Entry[1];
    const std::size_t Stored = Units == 0 ? 0 : (Units - 1) * 16 + Entry[4];
    if (Units == 0 || Stored != Length)
      throw CorruptError(blobPath_,
                         What + ": blob entry " + std::to_string(Index) + " holds " +
                             std::to_string(Stored) + " bytes, the record names " +
                             std::to_string(Length),
                         BlockOffset);
    DataAt = Block + static_cast<std::size_t>(Entry[0]) * 16;
  }
  if (DataAt + Length > Mb.size())
    throw TruncatedError(blobPath_, What + ": blob data runs past the end of the file",
                         static_cast<std::int64_t>(DataAt));
  return Mb.substr(DataAt, Length);
}

Value Table::Get(std::size_t Row, int Field) const {
  if (IsBlank(Row, Field)) return Value::Blank();
  const Bytes P = Cell(Row, Field);
  const paradox::Field& F = fields_[Field];
  switch (F.Type) {
    case FieldType::Alpha:
      return Value::Text(GetText(Row, Field));
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoIncrement:
      return Value::Integer(GetInteger(Row, Field));
    case FieldType::Money:
    case FieldType::Number:
      return Value::Number(FlippedDouble(P));
    case FieldType::Logical:
      return Value::Logical((P[0] & 0x7F) != 0);
    case FieldType::Date:
      return Value::Date(Flipped32(P));
    case FieldType::Time:
      return Value::Time(Flipped32(P));
    case FieldType::Timestamp:
      return Value::Timestamp(FlippedDouble(P));
    case FieldType::Bcd:
      return Value::Bcd(BcdText(P, F.Size));
    case FieldType::Bytes:
      return Value::Bytes(std::string(reinterpret_cast<const char*>(P), F.Size));
    case FieldType::Memo:
    case FieldType::FormattedMemo: {
      const std::string Bytes = ReadBlob(Row, Field);
      return Value::Text(Decode(Bytes.data(), Bytes.size(), false));
    }
    case FieldType::Binary:
    case FieldType::Ole:
    case FieldType::Graphic:
      return Value::Bytes(ReadBlob(Row, Field));
  }
  return Value::Blank();
}

}  // namespace paradox
