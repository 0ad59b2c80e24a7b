// SPDX-License-Identifier: MIT
// Opening and validating Paradox tables, reading their records, and decoding their values.
#include "paradox/Reader.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "paradox/CodePage.h"
#include "File.h"
#include "paradox/Error.h"
#include "paradox/System.h"
#include "unicode/Utf8.h"

namespace paradox {

namespace {

// Turns the bytes of a Paradox table into checked metadata and typed values, either with all
// records in memory (Table) or one block at a time (RowStream). Both read the header, the fields,
// the names and the block counts in that order, since each step relies on sizes the earlier ones
// checked. Table then walks the block chain and copies the records into one array, while RowStream
// follows the chain as rows are asked for, through one window buffer. The decoders take a pointer
// to one record, so both readers share them, and blob contents are fetched only when a value is
// asked for.
constexpr std::size_t kFixedHeader = 0x58;
// Where the field array starts from version byte 5 on; the bytes between the two sizes hold, among
// others, the password mark at 0x5C and the code page at 0x6A.
constexpr std::size_t kExtendedHeader = 0x78;
// Of these six bytes the code uses the number of the next block, at 0, and the offset of the last
// record, at 4.
constexpr std::size_t kBlockHeader = 6;
// The tail of each blob field: four bytes of location, four of length, and two that are not read
// here. What precedes it in the field is the leader.
constexpr std::size_t kBlobDescriptor = 10;
// A shared blob block starts with this header and 64 entries of 5 bytes, 12 + 64 * 5 = 332 bytes
// in all.
constexpr std::size_t kSubBlockHeader = 12;
constexpr std::size_t kSubBlockEntries = 64;
constexpr std::size_t kSubBlockEntrySize = 5;
constexpr std::uint32_t kLaterLayoutMark = 0xFF00FF00u;

using Bytes = const unsigned char*;

std::uint16_t Le16(Bytes P) { return static_cast<std::uint16_t>(P[0] | (P[1] << 8)); }
// Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 would not
// fit a signed int. Reading byte by byte also works at unaligned addresses and on hosts of either
// byte order.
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

// Integers are stored high byte first with the sign bit inverted, so that their bytes sort in
// numeric order. 80 00 00 05 reads as 5 and 7F FF FF FF as -1.
std::int32_t Flipped32(Bytes P) { return static_cast<std::int32_t>(Be32(P) ^ 0x80000000u); }
std::int16_t Flipped16(Bytes P) { return static_cast<std::int16_t>(Be16(P) ^ 0x8000u); }

// Doubles are stored to sort as bytes too: a positive one has its sign bit set, a negative one has
// all its bits inverted. BF F0 followed by zeros has the top bit set, which is cleared to give 3F
// F0, or 1.0; 40 0F followed by FF bytes is inverted whole to BF F0, or -1.0.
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

// Throws the exception class E. Values holds the variable parts of the message on their own,
// beside the finished sentence in Reason; an Offset of -1 means that no byte of the file is named.
template <typename E>
[[noreturn]] void Fail(const std::string& File, Fault Kind, std::vector<std::string> Values,
                       std::string Reason, std::int64_t Offset = -1) {
  throw E(File, Kind, std::move(Values), std::move(Reason), Offset);
}

template <typename T>
std::string N(T Value) {
  return std::to_string(Value);
}

// The blob file names to try for a table, the one matching the table's
// extension case first.
std::vector<std::string> BlobCandidates(const std::string& Path) {
  const std::size_t Slash = Path.find_last_of("/\\");
  const std::size_t Dot = Path.rfind('.');
  // A dot counts only after the last separator: "dir.v1/ORDERS" has no extension, so the suffix is
  // added to the whole path.
  const bool HasExtension = Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash);
  const std::string Base = HasExtension ? Path.substr(0, Dot) : Path;
  // The first letter of the extension decides: "orders.db" tries "orders.mb" before "orders.MB".
  // Both are tried because file names may be case-sensitive.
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

// Guards the cast of a raw type byte in ReadFields. A type added here also needs its case in
// ValueIn, and in FixedSize if its size is fixed.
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
  // The top bit of the first byte is the sign, set for positive values; the 32 digits follow in 16
  // bytes, which are inverted when the value is negative.
  const bool Positive = (P[0] & 0x80) != 0;
  // One slot more than the 32 stored digits, so that a carry out of the highest digit has a place
  // to go.
  unsigned char Digits[33] = {};
  for (int I = 0; I < 32; ++I) {
    unsigned char Byte = P[1 + I / 2];
    if (!Positive) Byte = static_cast<unsigned char>(~Byte);
    Digits[1 + I] = static_cast<unsigned char>((I % 2 == 0) ? (Byte >> 4) : (Byte & 0x0F));
  }
  unsigned Carry = 0;
  // Runs from the last digit up. Nibbles 1 and 10 give 0 with a carry of 1, then 2, so the pair
  // reads as 20. A nibble of 15 with a carry of 1 makes 16, which leaves 6 and carries 1 again.
  for (int I = 32; I >= 0; --I) {
    const unsigned Sum = Digits[I] + Carry;
    Digits[I] = static_cast<unsigned char>(Sum % 10);
    Carry = Sum / 10;
  }
  // ReadFields limits Decimals to 32, so at least one slot stays before the point. With 2
  // decimals, slots 0 to 30 are the whole part and the digits 12345 come out as 123.45.
  const int Integral = 33 - Decimals;
  // Leading zeros are dropped, except that the last digit before the point stays: five hundredths
  // is written 0.05.
  int First = 0;
  while (First < Integral - 1 && Digits[First] == 0) ++First;
  std::string Text;
  bool NonZero = false;
  for (int I = First; I < 33; ++I) NonZero = NonZero || Digits[I] != 0;
  // A zero gets no minus sign, whatever its sign bit says.
  if (!Positive && NonZero) Text += '-';
  for (int I = First; I < Integral; ++I) Text += static_cast<char>('0' + Digits[I]);
  if (Decimals > 0) {
    Text += '.';
    for (int I = Integral; I < 33; ++I) Text += static_cast<char>('0' + Digits[I]);
  }
  return Text;
}

// The letter a field name's character stands for regardless of case: the
// capitals of the Latin, Greek and Cyrillic alphabets of the code pages the
// tables are written in map to their small letters.
char32_t CaselessLetter(char32_t C) {
  if (C >= U'A' && C <= U'Z') return C + 0x20;
  // U+00D7 is the multiplication sign, which sits among the capitals but has no small letter.
  if (C >= 0xC0 && C <= 0xDE && C != 0xD7) return C + 0x20;
  if (C >= 0x391 && C <= 0x3AB && C != 0x3A2) return C + 0x20;
  // The accented Greek capitals do not lie at one fixed distance from their small letters, so they
  // are mapped in groups.
  if (C == 0x386) return 0x3AC;
  if (C >= 0x388 && C <= 0x38A) return C + 0x25;
  if (C == 0x38C) return 0x3CC;
  if (C == 0x38E || C == 0x38F) return C + 0x3F;
  // The final form of sigma is made equal to the ordinary one, so a name matches whichever form it
  // is written with.
  if (C == 0x3C2) return 0x3C3;
  if (C == 0x178) return 0xFF;
  if (C >= 0x410 && C <= 0x42F) return C + 0x20;
  if (C >= 0x400 && C <= 0x40F) return C + 0x50;
  // The code points excluded here have no partner next to them: the dotted and dotless i, the
  // letters without a capital, and U+0178, which is handled above.
  if (C >= 0x100 && C <= 0x17F && C != 0x130 && C != 0x131 && C != 0x138 && C != 0x149 &&
      C != 0x178 && C != 0x17F) {
    // Latin Extended-A pairs capitals and small letters as neighbours, at
    // even code points up to U+0137 and from U+014A, at odd ones between.
    const bool odd_pairs = (C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E);
    // U+0141 is odd within an odd range, so it becomes U+0142; U+0142 itself is even there and is
    // returned unchanged. U+0100 is even outside those ranges and becomes U+0101.
    if (odd_pairs == ((C & 1) == 1)) return C + 1;
  }
  return C;
}

// True when the two names are the same regardless of case, as the engine the
// tables come from compares field names.
bool SameFieldName(std::string_view A, std::string_view B) {
  std::size_t a = 0;
  std::size_t b = 0;
  while (a < A.size() && b < B.size()) {
    const std::optional<char32_t> ca = unicode::NextCodePoint(A, a);
    const std::optional<char32_t> cb = unicode::NextCodePoint(B, b);
    if (!ca || !cb) {
      // Bytes that are no character compare as they are.
      if (ca || cb || A[a] != B[b]) return false;
      ++a;
      ++b;
      continue;
    }
    if (CaselessLetter(*ca) != CaselessLetter(*cb)) return false;
  }
  // Both names must be used up, or a name would match any longer one that begins with it.
  return a == A.size() && b == B.size();
}

// A block of the chain whose header lies past the end of the file, seen by
// both readers.
[[noreturn]] void BlockPastTheFile(const std::string& Path, std::size_t Block, std::uint64_t Start) {
  Fail<TruncatedError>(Path, Fault::BlockPastEnd, {N(Block)},
                       "block " + N(Block) + " is past the end of the file",
                       static_cast<std::int64_t>(Start));
}

}  // namespace

// Fills in the metadata only, for Table::Open and for both ways to open a RowStream; the block
// counts and the chain are left to the caller.
Table Table::OpenHeader(const std::string& Path, const OpenOptions& Options,
                        const detail::ByteSource& Source) {
  Table Result;
  Result.path_ = Path;
  Result.file_size_ = Source.Size();
  // The fixed part of the header first, then the header it declares: no
  // byte past a size is read before the size is checked.
  std::string Fixed(static_cast<std::size_t>(std::min<std::uint64_t>(Result.file_size_,
                                                                     kExtendedHeader)),
                    '\0');
  // Cut to what was really read, so that ReadHeader judges the bytes at hand and not the size
  // noted at opening.
  Fixed.resize(Source.ReadInto(0, Fixed.data(), Fixed.size()));
  Result.ReadHeader(reinterpret_cast<Bytes>(Fixed.data()), Fixed.size());
  // The declared header size comes from 16 bits and has been checked against the file size, so
  // this allocation stays below 64 KiB.
  std::string Head(static_cast<std::size_t>(Result.header_size_), '\0');
  const std::size_t HeadRead = Source.ReadInto(0, Head.data(), Head.size());
  // ReadHeader found the header within the noted size, so a short read here means the file has
  // shrunk since.
  if (HeadRead < Head.size())
    Fail<TruncatedError>(Result.path_, Fault::HeaderPastEnd, {N(Head.size()), N(HeadRead)},
                         "file ends before the end of its header of " + N(Head.size()) +
                             " bytes",
                         static_cast<std::int64_t>(HeadRead));
  const auto* H = reinterpret_cast<Bytes>(Head.data());
  Result.ReadFields(H, Options);
  Result.ReadNames(H);
  return Result;
}

// The file is closed on return, because the records have been copied by then. A missing blob file
// is no error at this point; ReadBlob reports it when a value needs it.
Table Table::Open(const std::string& Path, const OpenOptions& Options) {
  const detail::ReadOnlyFile File(Path);
  Table Result = OpenHeader(Path, Options, File);
  Result.ReadBlockChain(File);
  Result.FindBlobFile();
  return Result;
}

Table Table::FromBytes(std::string Path, std::string Bytes, std::optional<std::string> BlobBytes,
                       const OpenOptions& Options) {
  Table Result;
  Result.path_ = std::move(Path);
  Result.file_size_ = Bytes.size();
  const auto* D = reinterpret_cast<const unsigned char*>(Bytes.data());
  Result.ReadHeader(D, Bytes.size());
  Result.ReadFields(D, Options);
  Result.ReadNames(D);
  // The source only refers to Bytes, which is enough: ReadBlockChain copies the records before the
  // string goes away.
  Result.ReadBlockChain(detail::MemorySource(Bytes));
  if (BlobBytes) {
    Result.blob_bytes_ = std::make_shared<const std::string>(std::move(*BlobBytes));
    // Serves only to name the blob file in messages, since ReadBlob prefers blob_bytes_ when they
    // are present.
    Result.blob_path_ = BlobCandidates(Result.path_).front();
  }
  return Result;
}

// Size is the number of bytes readable at D, while file_size_, which must be set already, is that
// of the whole table. The order of the checks matters: no byte is read before Size is known to
// cover it, and the version decides which layout the later offsets belong to.
void Table::ReadHeader(const unsigned char* D, std::size_t Size) {
  const std::uint64_t FileSize = file_size_;
  const auto AtEnd = static_cast<std::int64_t>(FileSize);
  if (Size < kFixedHeader)
    Fail<TruncatedError>(
        path_, Fault::FileTooShort, {N(FileSize)},
        "file of " + N(FileSize) + " bytes is too short for a Paradox table header", AtEnd);
  version_ = D[0x39];
  if (version_ < 3 || version_ > 12)
    Fail<UnsupportedError>(path_, Fault::UnknownVersion, {N(version_)},
                           "file version byte " + N(version_) +
                               " is not one of Paradox 3.0 to 7.x (3 to 12)",
                           0x39);
  file_type_ = D[4];
  if (file_type_ != 0 && file_type_ != 2)
    Fail<UnsupportedError>(
        path_, Fault::NotADataTable, {N(file_type_)},
        "file type " + N(file_type_) + " is not a data table (0 keyed or 2 unkeyed)", 4);
  const int BlockKiB = D[5];
  if (BlockKiB < 1 || BlockKiB > 32)
    Fail<CorruptError>(path_, Fault::BadBlockSize, {N(BlockKiB)},
                       "block size of " + N(BlockKiB) + " KiB is out of range (1 to 32)", 5);
  block_size_ = BlockKiB * 1024;
  const bool Extended = version_ >= 5;
  if (Extended && Size < kExtendedHeader)
    Fail<TruncatedError>(
        path_, Fault::FileTooShort, {N(FileSize)},
        "file of " + N(FileSize) + " bytes is too short for a Paradox 4.x+ table header", AtEnd);
  // Tables of 4.x and later mark the 3.x password field; a 3.x version byte
  // over that layout is a header that contradicts itself, not a password.
  if (!Extended && Le32(D + 0x25) == kLaterLayoutMark)
    Fail<UnsupportedError>(path_, Fault::VersionLayoutMismatch, {N(version_)},
                           "the version byte says Paradox 3.x (" + N(version_) +
                               "), but the header is laid out as 4.x or later",
                           0x39);
  // The place of the password mark depends on the layout. Any value but zero there refuses the
  // table before its other numbers are believed.
  if ((Extended ? Le32(D + 0x5C) : Le32(D + 0x25)) != 0)
    Fail<EncryptedError>(path_, Fault::Encrypted, {}, "the table is password-protected");

  record_size_ = Le16(D);
  header_size_ = Le16(D + 2);
  field_count_ = Le16(D + 0x21);
  key_fields_ = Le16(D + 0x23);
  if (record_size_ == 0) Fail<CorruptError>(path_, Fault::RecordSizeZero, {}, "record size is 0", 0);
  if (field_count_ == 0)
    Fail<CorruptError>(path_, Fault::NoFields, {}, "the table has no fields", 0x21);
  if (static_cast<std::size_t>(key_fields_) > field_count_)
    Fail<CorruptError>(path_, Fault::TooManyKeyFields, {N(key_fields_), N(field_count_)},
                       N(key_fields_) + " key fields exceed the " + N(field_count_) + " fields",
                       0x23);
  if (static_cast<std::uint64_t>(header_size_) > FileSize)
    Fail<TruncatedError>(
        path_, Fault::HeaderPastEnd, {N(header_size_), N(FileSize)},
        "file ends before the end of its header of " + N(header_size_) + " bytes", AtEnd);
  const std::size_t FieldArray = Extended ? kExtendedHeader : kFixedHeader;
  const std::size_t NameLength = version_ == 12 ? 261 : 79;
  // Before the names come 2 bytes for each field (type and size), 4 bytes, 4 more for each field,
  // and an area of 79 or 261 bytes. With 3 fields in version 7 that is 120 + 6 + 4 + 12 + 79 =
  // 221.
  const std::size_t NamesStart = FieldArray + field_count_ * 2 + 4 + field_count_ * 4 + NameLength;
  // ReadFields and ReadNames index the header on the strength of this check and do not repeat it.
  if (NamesStart > static_cast<std::size_t>(header_size_))
    Fail<CorruptError>(path_, Fault::HeaderTooSmall, {N(header_size_), N(field_count_)},
                       "header size " + N(header_size_) + " is too small for " +
                           N(field_count_) + " fields",
                       2);
  record_count_ = Le32(D + 6);
  blocks_in_file_ = Le16(D + 0x0C);
  first_block_ = Le16(D + 0x0E);
  last_block_ = Le16(D + 0x10);
}

// Settles the code page, prepares the decoding tables, and then reads the field array. It has to
// run before ReadNames, which decodes with code_page_ and fills in the fields made here.
void Table::ReadFields(const unsigned char* D, const OpenOptions& Options) {
  const bool Extended = version_ >= 5;
  // The override wins over the header's code page, and that over the default. The offset is kept
  // only for a page the header names, so that an error points into the file only when the number
  // came from there.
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
  if (!IsSupportedCodePage(CodePage)) throw UnsupportedCodePageError(path_, CodePage, CodePageOffset);
  code_page_ = CodePage;
  // Bytes 1 to 0x7F are decoded as a test: only when they come out unchanged, in a single-byte
  // page, may Decode and DecodeInto copy ASCII as it stands. NUL is left out of the test.
  std::string Ascii(0x7F, '\0');
  for (int Byte = 1; Byte <= 0x7F; ++Byte)
    Ascii[static_cast<std::size_t>(Byte - 1)] = static_cast<char>(Byte);
  byte_wise_ = IsSingleByteCodePage(code_page_) && DecodeToUtf8(Ascii, code_page_) == Ascii;
  // The UTF-8 of each high byte is worked out once here, so that decoding text needs a table
  // lookup and no conversion call. The table is used only when byte_wise_ is set.
  for (int Byte = 0x80; Byte <= 0xFF; ++Byte) {
    const char In = static_cast<char>(Byte);
    const std::string Utf8 = DecodeToUtf8(std::string_view(&In, 1), code_page_);
    HighByte& H = high_[Byte - 0x80];
    H.Size = static_cast<unsigned char>(std::min<std::size_t>(Utf8.size(), sizeof H.Utf8));
    std::memcpy(H.Utf8, Utf8.data(), H.Size);
  }

  const std::size_t FieldArray = Extended ? kExtendedHeader : kFixedHeader;
  fields_.resize(field_count_);
  field_offsets_.resize(field_count_);
  int Sum = 0;
  for (std::size_t I = 0; I < field_count_; ++I) {
    const std::size_t At = FieldArray + 2 * I;
    const std::uint8_t Code = D[At];
    const int Size = D[At + 1];
    const std::string Where = "field " + N(I + 1);
    if (!KnownType(Code)) {
      char Hex[8];
      std::snprintf(Hex, sizeof Hex, "0x%02X", Code);
      Fail<UnsupportedError>(path_, Fault::UnknownFieldType, {N(I + 1), Hex},
                             Where + " has the unknown type " + Hex, static_cast<std::int64_t>(At));
    }
    const auto Type = static_cast<FieldType>(Code);
    const int Fixed = FixedSize(Type);
    bool SizeOk = true;
    if (Fixed != 0) {
      SizeOk = Size == Fixed;
    } else if (Type == FieldType::Bcd) {
      // For BCD the size byte is the number of decimals, not a byte count; BcdText relies on the
      // limit of 32.
      SizeOk = Size <= 32;
    } else if (IsBlob(Type)) {
      // ReadBlob and IsBlankIn subtract the descriptor's size from the field's, which this keeps
      // from going below zero.
      SizeOk = Size >= static_cast<int>(kBlobDescriptor);
    } else {
      SizeOk = Size >= 1;
    }
    if (!SizeOk)
      Fail<CorruptError>(path_, Fault::BadFieldSize, {N(I + 1), TypeName(Type), N(Size)},
                         Where + " (" + TypeName(Type) + ") has the invalid size " + N(Size),
                         static_cast<std::int64_t>(At + 1));
    fields_[I].Type = Type;
    fields_[I].Size = Size;
    // Each field starts where the one before it ended: stored sizes of 10, 4 and 8 give the
    // offsets 0, 10 and 14 and a sum of 22.
    field_offsets_[I] = Sum;
    Sum += fields_[I].StorageSize();
  }
  // With the sum equal to the record size, each cell lies inside its record, so the accessors need
  // no bounds check of their own against the record.
  if (Sum != record_size_)
    Fail<CorruptError>(path_, Fault::RecordSizeNotTheSum, {N(record_size_), N(Sum)},
                       "record size " + N(record_size_) + " is not the sum of the field sizes (" +
                           N(Sum) + ")",
                       0);
}

// The names follow one another, each ended by a NUL, in the order of the fields.
void Table::ReadNames(const unsigned char* D) {
  const std::size_t HeaderEnd = static_cast<std::size_t>(header_size_);
  const std::size_t FieldArray = version_ >= 5 ? kExtendedHeader : kFixedHeader;
  const std::size_t NameLength = version_ == 12 ? 261 : 79;
  std::size_t At = FieldArray + field_count_ * 2 + 4 + field_count_ * 4 + NameLength;
  for (std::size_t I = 0; I < field_count_; ++I) {
    // At cannot pass HeaderEnd: ReadHeader checked where the names start, and each later start
    // follows a NUL found inside the header. When At equals HeaderEnd the search covers no bytes
    // and the missing name is reported.
    const void* Nul = std::memchr(D + At, 0, HeaderEnd - At);
    if (Nul == nullptr)
      Fail<CorruptError>(path_, Fault::NamesPastHeader, {},
                         "field names run past the end of the header",
                         static_cast<std::int64_t>(At));
    const std::size_t End = static_cast<std::size_t>(static_cast<Bytes>(Nul) - D);
    fields_[I].Name = DecodeToUtf8(
        std::string_view(reinterpret_cast<const char*>(D) + At, End - At), code_page_);
    At = End + 1;
  }
}

// Checks the counts in the header against each other and against the file size, then sets extent_,
// the limit for later block reads. False means an empty table without a first block, for which
// extent_ is not set.
bool Table::CheckBlockCounts() {
  const std::uint64_t FileSize = file_size_;
  const std::size_t HeaderEnd = static_cast<std::size_t>(header_size_);
  const std::size_t RecordSize = static_cast<std::size_t>(record_size_);
  const std::size_t BlockSize = static_cast<std::size_t>(block_size_);
  if (kBlockHeader + RecordSize > BlockSize)
    Fail<CorruptError>(path_, Fault::RecordLargerThanBlock, {N(record_size_), N(block_size_)},
                       "record size " + N(record_size_) + " does not fit in a block of " +
                           N(block_size_) + " bytes",
                       0);
  // The check above makes this at least 1. Blocks of 4096 bytes with records of 100 hold (4096 -
  // 6) / 100 = 40.
  const std::size_t PerBlock = (BlockSize - kBlockHeader) / RecordSize;
  if (record_count_ > blocks_in_file_ * PerBlock)
    Fail<CorruptError>(path_, Fault::TooManyRecords, {N(record_count_), N(blocks_in_file_)},
                       "record count " + N(record_count_) + " exceeds what " +
                           N(blocks_in_file_) + " blocks can hold",
                       6);
  // Blocks the file really holds, a last one cut short counted whole.
  const std::uint64_t RealBlocks = (FileSize - HeaderEnd + BlockSize - 1) / BlockSize;
  // The header may declare more blocks than the file holds, so the count is measured against the
  // real size too. This ties the later allocation for the records to the data that exists.
  if (record_count_ > RealBlocks * PerBlock)
    Fail<TruncatedError>(path_, Fault::RecordsBeyondFile,
                         {N(record_count_), N(RealBlocks * PerBlock)},
                         "record count " + N(record_count_) + " needs more blocks than the " +
                             N(RealBlocks) + " the file holds",
                         6);
  // Blocks are numbered from 1, so 0 stands for no block, both here and as the link that ends the
  // chain.
  if (first_block_ == 0) {
    if (record_count_ != 0)
      Fail<CorruptError>(path_, Fault::NoFirstBlock, {N(record_count_)},
                         "header counts " + N(record_count_) + " records but names no first block",
                         0x0E);
    return false;
  }
  // The blocks the header declares, as far as the file holds them.
  extent_ = std::min<std::uint64_t>(HeaderEnd + blocks_in_file_ * std::uint64_t{BlockSize},
                                    FileSize);
  return true;
}

// Gives the file offset of a block after checking its number. LinkAt is where that number was
// read, for the message. Block must not be 0; with a header of 2048 bytes and blocks of 4096,
// block 3 starts at 2048 + 2 * 4096 = 10240.
std::uint64_t Table::CheckLink(std::size_t Block, std::size_t LinkAt,
                               std::vector<bool>& Visited) const {
  // Must come before the lookup below, because Visited has just one slot for each block up to
  // blocks_in_file_.
  if (Block > blocks_in_file_)
    Fail<CorruptError>(path_, Fault::BlockPastLast, {N(Block), N(blocks_in_file_)},
                       "block " + N(Block) + " is past the last block of the table (" +
                           N(blocks_in_file_) + ")",
                       static_cast<std::int64_t>(LinkAt));
  // Each block may be entered once, which also guarantees that the walk ends.
  if (Visited[Block])
    Fail<CorruptError>(path_, Fault::ChainLoops, {N(Block)},
                       "block chain loops back to block " + N(Block),
                       static_cast<std::int64_t>(LinkAt));
  Visited[Block] = true;
  return header_size_ + (Block - 1) * std::uint64_t(block_size_);
}

// Returns how many records the block holds. The header stores the offset of the last record from
// the first: with records of 100 bytes, an offset of 300 means 4 records.
std::size_t Table::CheckBlockHeader(std::size_t Block, std::uint64_t Start, Bytes Head,
                                    std::size_t RowsBefore) const {
  const auto LastOffset = static_cast<std::int16_t>(Le16(Head + 4));
  // A negative offset marks a block without records; it stays in the chain and its link is still
  // followed.
  if (LastOffset < 0) return 0;
  if (LastOffset % record_size_ != 0)
    Fail<CorruptError>(path_, Fault::BadLastOffset, {N(Block), N(LastOffset), N(record_size_)},
                       "block " + N(Block) + ": last record offset " + N(LastOffset) +
                           " is not a multiple of the record size " + N(record_size_),
                       static_cast<std::int64_t>(Start + 4));
  const std::size_t RecordSize = static_cast<std::size_t>(record_size_);
  const std::size_t Count = static_cast<std::size_t>(LastOffset / record_size_) + 1;
  const std::uint64_t End = Start + kBlockHeader + Count * RecordSize;
  if (kBlockHeader + Count * RecordSize > static_cast<std::size_t>(block_size_))
    Fail<CorruptError>(path_, Fault::LastOffsetOutside, {N(Block), N(LastOffset)},
                       "block " + N(Block) + ": last record offset " + N(LastOffset) +
                           " lies outside the block",
                       static_cast<std::int64_t>(Start + 4));
  if (End > extent_) BlockEndsPastTheFile(Block);
  // Keeps the running total within the header's count, which CheckBlockCounts has already limited
  // to what the file can hold.
  if (RowsBefore + Count > record_count_)
    Fail<CorruptError>(path_, Fault::ChainHoldsMore, {N(record_count_)},
                       "block chain holds more records than the header's " + N(record_count_),
                       static_cast<std::int64_t>(Start));
  return Count;
}

void Table::BlockEndsPastTheFile(std::size_t Block) const {
  Fail<TruncatedError>(path_, Fault::BlockPastEnd, {N(Block)},
                       "block " + N(Block) + " ends past the end of the file",
                       static_cast<std::int64_t>(file_size_));
}

// Runs once the chain has ended. CheckBlockHeader has already caught too many records, so the
// second check finds a chain that ended too early.
void Table::CheckChainEnd(std::size_t Last, std::size_t Rows) const {
  if (Last != last_block_)
    Fail<CorruptError>(path_, Fault::ChainEndsElsewhere, {N(Last), N(last_block_)},
                       "block chain ends at block " + N(Last) +
                           ", not at the last block the header names (" + N(last_block_) + ")",
                       0x10);
  if (Rows != record_count_)
    Fail<CorruptError>(path_, Fault::ChainRecordCount, {N(Rows), N(record_count_)},
                       "block chain holds " + N(Rows) + " records, but the header counts " +
                           N(record_count_),
                       6);
}

// Walks the chain twice: first the headers, to check the links and count the rows, then the
// records, copied in chain order so that row numbers index one contiguous array.
void Table::ReadBlockChain(const detail::ByteSource& Source) {
  if (!CheckBlockCounts()) return;
  const std::size_t RecordSize = static_cast<std::size_t>(record_size_);
  // First the chain, from each block's header alone: nothing is allocated by
  // the record count before the blocks that hold the records are known.
  struct Link {
    std::size_t Block;
    std::uint16_t Next;
    std::int16_t LastOffset;
  };
  std::vector<Link> Chain;
  std::vector<bool> Visited(blocks_in_file_ + 1, false);
  std::size_t Rows = 0;
  std::size_t Block = first_block_;
  std::size_t LinkAt = 0x0E;
  std::size_t Previous = 0;
  unsigned char Head[kBlockHeader];
  while (Block != 0) {
    const std::uint64_t Start = CheckLink(Block, LinkAt, Visited);
    if (Start + kBlockHeader > extent_ || Source.ReadInto(Start, Head, kBlockHeader) < kBlockHeader)
      BlockPastTheFile(path_, Block, Start);
    Rows += CheckBlockHeader(Block, Start, Head, Rows);
    Chain.push_back({Block, Le16(Head), static_cast<std::int16_t>(Le16(Head + 4))});
    Previous = Block;
    // The link to the next block is the first field of this one, so its offset is the block's own
    // start.
    LinkAt = static_cast<std::size_t>(Start);
    Block = Le16(Head);
  }
  CheckChainEnd(Previous, Rows);
  // Then the records, each block's straight into its place, read together
  // with the block's header again: a block that has changed since the walk
  // means the file is being rewritten, and a short read that it shrank.
  if (Rows == 0) return;
  // The memory is not cleared: the loop below either fills all of it or throws.
  std::shared_ptr<unsigned char[]> Records(new unsigned char[Rows * RecordSize]);
  std::size_t Row = 0;
  for (const Link& L : Chain) {
    if (L.LastOffset < 0) continue;
    // The count comes from the offset saved in the first pass, not from the header being read
    // again, so the read cannot outgrow the place set aside for it.
    const std::size_t Count = static_cast<std::size_t>(L.LastOffset / record_size_) + 1;
    const std::uint64_t Start = header_size_ + (L.Block - 1) * std::uint64_t(block_size_);
    const std::size_t Want = Count * RecordSize;
    if (Source.ReadInto(Start, Head, kBlockHeader, Records.get() + Row * RecordSize, Want) <
        kBlockHeader + Want)
      BlockEndsPastTheFile(L.Block);
    if (Le16(Head) != L.Next || static_cast<std::int16_t>(Le16(Head + 4)) != L.LastOffset)
      Fail<CorruptError>(path_, Fault::ChangedWhileRead, {N(L.Block)},
                         "block " + N(L.Block) + " changed while the table was read",
                         static_cast<std::int64_t>(Start));
    // Only blocks with records are listed, so the first rows rise strictly from 0, as the search
    // in RecordOffset needs.
    chain_.push_back({Row, Start + kBlockHeader});
    Row += Count;
  }
  // Published only when all blocks have been read; until then row_count_ says nothing of the new
  // records.
  records_ = std::move(Records);
  row_count_ = Rows;
}

// Leaves blob_path_ empty when no candidate exists, which ReadBlob takes for a missing file. The
// error code form of is_regular_file makes a path that cannot be examined count as absent instead
// of throwing.
void Table::FindBlobFile() {
  const bool HasBlobs = std::any_of(fields_.begin(), fields_.end(),
                                    [](const Field& F) { return IsBlob(F.Type); });
  if (!HasBlobs) return;
  for (const std::string& Candidate : BlobCandidates(path_)) {
    std::error_code Ec;
    if (std::filesystem::is_regular_file(FilePath(Candidate), Ec)) {
      blob_path_ = Candidate;
      return;
    }
  }
}

int Table::FieldIndex(std::string_view Name) const {
  for (std::size_t I = 0; I < fields_.size(); ++I)
    if (fields_[I].Name == Name) return static_cast<int>(I);
  return -1;
}

int Table::FieldIndexIgnoringCase(std::string_view Name) const {
  // An exact match goes first, so that with two names differing only in case each can still be
  // reached by its own spelling. Otherwise the first field that matches wins.
  const int exact = FieldIndex(Name);
  if (exact >= 0) return exact;
  for (std::size_t I = 0; I < fields_.size(); ++I)
    if (SameFieldName(fields_[I].Name, Name)) return static_cast<int>(I);
  return -1;
}

// Row and Field must be in range; the asserts are the only check. The pointer leads into records_
// and is valid as long as that array is.
const unsigned char* Table::Cell(std::size_t Row, int Field) const {
  assert(Row < row_count_);
  assert(Field >= 0 && static_cast<std::size_t>(Field) < fields_.size());
  return records_.get() + Row * static_cast<std::size_t>(record_size_) +
         static_cast<std::size_t>(field_offsets_[Field]);
}

// Finds the last listed block that starts at or before Row. With first rows 0, 40 and 80, row 57
// belongs to the second block, and with records of 100 bytes it lies 17 * 100 = 1700 bytes after
// that block's first record.
std::uint64_t Table::RecordOffset(std::size_t Row) const {
  const auto After = std::upper_bound(
      chain_.begin(), chain_.end(), Row,
      [](std::size_t R, const ChainBlock& B) { return R < B.FirstRow; });
  assert(After != chain_.begin());
  const ChainBlock& B = *(After - 1);
  return B.RecordsAt + (Row - B.FirstRow) * static_cast<std::uint64_t>(record_size_);
}

bool Table::IsBlank(std::size_t Row, int Field) const {
  assert(Row < row_count_);
  return IsBlankIn(records_.get() + Row * static_cast<std::size_t>(record_size_), Field);
}

bool Table::IsBlankIn(Bytes Record, int Field) const {
  assert(Field >= 0 && static_cast<std::size_t>(Field) < fields_.size());
  const Bytes P = Record + field_offsets_[Field];
  const paradox::Field& F = fields_[Field];
  // A blob is blank when its length is 0, whatever the leader and the location hold. In a field of
  // 20 bytes the length is at offset 14.
  if (IsBlob(F.Type)) return Le32(P + F.Size - kBlobDescriptor + 4) == 0;
  // A cell of zeros is distinct from a stored zero, because the inverted sign bit makes a Long of
  // 0 read 80 00 00 00.
  return AllZero(P, static_cast<std::size_t>(F.StorageSize()));
}

std::int32_t Table::GetInteger(std::size_t Row, int Field) const {
  assert(Row < row_count_);
  return IntegerIn(records_.get() + Row * static_cast<std::size_t>(record_size_), Field);
}

std::int32_t Table::IntegerIn(Bytes Record, int Field) const {
  assert(Field >= 0 && static_cast<std::size_t>(Field) < fields_.size());
  const Bytes P = Record + field_offsets_[Field];
  switch (fields_[Field].Type) {
    case FieldType::Short:
      // A blank gives 0, where flipping the sign bit would give -32768. Callers that must tell a
      // blank from a stored 0 ask IsBlank.
      return Be16(P) == 0 ? 0 : Flipped16(P);
    case FieldType::Long:
    case FieldType::AutoIncrement:
      return Be32(P) == 0 ? 0 : Flipped32(P);
    default:
      assert(!"GetInteger on a field that is not Short, Long or AutoIncrement");
      return 0;
  }
}

// Out needs room for one number per row. The type is settled once, before the loops, and blanks
// become 0 as in IntegerIn.
void Table::GetIntegers(int Field, std::int32_t* Out) const {
  assert(Field >= 0 && static_cast<std::size_t>(Field) < fields_.size());
  const std::size_t Stride = static_cast<std::size_t>(record_size_);
  const std::size_t Rows = row_count_;
  // Without rows there is no record array to point into.
  const Bytes Column = Rows == 0 ? nullptr : Cell(0, Field);
  switch (fields_[Field].Type) {
    case FieldType::Short:
      for (std::size_t R = 0; R < Rows; ++R) {
        const Bytes P = Column + R * Stride;
        Out[R] = Be16(P) == 0 ? 0 : Flipped16(P);
      }
      break;
    case FieldType::Long:
    case FieldType::AutoIncrement:
      for (std::size_t R = 0; R < Rows; ++R) {
        const Bytes P = Column + R * Stride;
        Out[R] = Be32(P) == 0 ? 0 : Flipped32(P);
      }
      break;
    default:
      assert(!"GetIntegers on a field that is not Short, Long or AutoIncrement");
      std::fill(Out, Out + Rows, 0);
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

// Copied through memcpy because P may lie at any alignment.
std::uint64_t Word(const char* P) {
  std::uint64_t W;
  std::memcpy(&W, P, sizeof W);
  return W;
}

// Subtracting 1 turns a zero byte into 0xFF and so sets its high bit, while ~W discards the bytes
// whose high bit was set before. A byte of 0x81 becomes 0x80, but ~0x81 has no high bit, so it is
// not counted.
bool HasZeroByte(std::uint64_t W) { return ((W - kLowBits) & ~W & kHighBits) != 0; }

}  // namespace

// Measures first and writes second, so that the string is allocated once at its exact length.
// StopAtNul suits the fixed-width Alpha cells, whose text ends at the first NUL; a memo has a
// length of its own and is decoded whole.
std::string Table::Decode(const char* Bytes, std::size_t Size, bool StopAtNul) const {
  if (!byte_wise_) {
    const void* Nul = StopAtNul ? std::memchr(Bytes, 0, Size) : nullptr;
    const std::size_t Length =
        Nul ? static_cast<std::size_t>(static_cast<const char*>(Nul) - Bytes) : Size;
    return DecodeToUtf8(std::string_view(Bytes, Length), code_page_);
  }
  std::size_t Extra = 0;  // UTF-8 bytes beyond one per input byte
  std::size_t I = 0;
  for (; I + 8 <= Size; I += 8) {
    const std::uint64_t W = Word(Bytes + I);
    // Leaves the word that contains the NUL to the loop below, which finds its exact place byte by
    // byte.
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
  // Four bytes with one high byte that takes two in UTF-8 give an Extra of 1 and a text of 5
  // bytes.
  std::string Text(Length + Extra, '\0');
  char* Out = Text.data();
  for (I = 0; I < Length;) {
    // Copies eight plain bytes at a time; when a high byte is among them, one byte is converted
    // and the test is made again from the next.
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

// Writes without measuring first and returns the length written. It needs byte_wise_, and room at
// Out for kDecodeRoom bytes per input byte plus kDecodeSlack. The wide copies may also read up to
// 16 bytes past the end of the input, which is why the stream's window has the same slack.
std::size_t Table::DecodeInto(const char* Bytes, std::size_t Size, char* Out) const {
  char* const Begin = Out;
  std::size_t I = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: the masks of their NULs and high bytes say how
  // far the text goes and where a byte needs the code page's table. Each
  // run of plain bytes is copied as a whole chunk and counted for its length.
  for (; I + 16 <= Size; I += 16) {
    const char* Chunk = Bytes + I;
    const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Chunk));
    const auto Zero =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(V, _mm_setzero_si128())));
    // The test for zero is needed because __builtin_ctz is undefined for 0.
    const unsigned Length = Zero != 0 ? static_cast<unsigned>(__builtin_ctz(Zero)) : 16u;
    // Drops the high bytes after the NUL. With "ab", one high byte, "cd" and a NUL, Length is 5
    // and the mask 0x1F keeps bit 2 alone.
    unsigned High = static_cast<unsigned>(_mm_movemask_epi8(V)) & ((1u << Length) - 1u);
    unsigned From = 0;
    while (High != 0) {
      const auto At = static_cast<unsigned>(__builtin_ctz(High));
      // Copies 16 bytes whatever the run's length, as a fixed size is cheap, and then advances
      // only by the run. The surplus is overwritten by the next write or ends up in the slack.
      std::memcpy(Out, Chunk + From, 16);
      Out += At - From;
      const HighByte& H = high_[static_cast<unsigned char>(Chunk[At]) - 0x80];
      std::memcpy(Out, H.Utf8, sizeof H.Utf8);
      Out += H.Size;
      From = At + 1;
      // Clears the lowest set bit, moving on to the next high byte.
      High &= High - 1;
    }
    std::memcpy(Out, Chunk + From, 16);
    // Adds the plain bytes after the last high one. In the example above From is 3, so 2 more are
    // counted, and with a high byte that takes 2 the total is 6.
    Out += Length - From;
    if (Zero != 0) return static_cast<std::size_t>(Out - Begin);
  }
#endif
  // Handles the last bytes that do not fill a chunk, or the whole text where SSE2 is not
  // available.
  for (; I < Size; ++I) {
    const auto Byte = static_cast<unsigned char>(Bytes[I]);
    if (Byte == 0) break;
    if (Byte < 0x80) {
      *Out++ = static_cast<char>(Byte);
    } else {
      const HighByte& H = high_[Byte - 0x80];
      std::memcpy(Out, H.Utf8, sizeof H.Utf8);
      Out += H.Size;
    }
  }
  return static_cast<std::size_t>(Out - Begin);
}

// Fetches a blob from one of three places: the leader in the record itself, a block that holds
// this blob alone, or an entry of a shared block. Row and RecordAt serve only the messages. The
// length in the record must agree with the one stored beside the data.
std::string Table::ReadBlob(Bytes Record, std::size_t Row, std::uint64_t RecordAt,
                            int Field) const {
  const Bytes P = Record + field_offsets_[Field];
  const paradox::Field& F = fields_[Field];
  const std::size_t Leader = static_cast<std::size_t>(F.Size) - kBlobDescriptor;
  const std::uint32_t Where = Le32(P + Leader);
  const std::uint32_t Length = Le32(P + Leader + 4);
  const std::string What = "field " + F.Name + " of row " + N(Row + 1);
  const std::string RowText = N(Row + 1);
  const auto CellOffset =
      static_cast<std::int64_t>(RecordAt + static_cast<std::uint64_t>(field_offsets_[Field]));
  if (Where == 0) {
    // A longer length would read on into the descriptor and the fields after it.
    if (Length > Leader)
      Fail<CorruptError>(path_, Fault::BlobLongerThanLeader, {F.Name, RowText, N(Length), N(Leader)},
                         What + ": blob of " + N(Length) + " bytes is longer than its leader of " +
                             N(Leader),
                         CellOffset);
    return std::string(reinterpret_cast<const char*>(P), Length);
  }
  if (!blob_bytes_ && blob_path_.empty()) {
    const std::string Missing = BlobCandidates(path_).front();
    Fail<IoError>(path_, Fault::BlobFileMissing, {F.Name, RowText, Missing},
                  "blob file " + Missing + " is missing; " + What + " cannot be read");
  }
  // The .MB is opened for this value alone and read by block.
  std::optional<detail::ReadOnlyFile> File;
  std::uint64_t MbSize = 0;
  if (blob_bytes_) {
    MbSize = blob_bytes_->size();
  } else {
    File.emplace(blob_path_);
    MbSize = File->Size();
  }
  auto Read = [&](std::uint64_t Offset, std::size_t Size) {
    // substr would shorten a read past the end without a word, so each use is preceded by a check
    // against MbSize.
    if (blob_bytes_) return blob_bytes_->substr(static_cast<std::size_t>(Offset), Size);
    return File->ReadAt(Offset, Size);
  };
  // The low byte of the location is the entry and the rest is the block's offset: 0x00012305 is
  // entry 5 of the block at 0x12300, and 0x000123FF a block there that holds one blob.
  const std::size_t Index = Where & 0xFF;
  const std::uint64_t Block = Where & ~std::uint32_t{0xFF};
  const auto BlockOffset = static_cast<std::int64_t>(Block);
  auto PastEnd = [&] {
    Fail<TruncatedError>(blob_path_, Fault::BlobPastEnd, {F.Name, RowText},
                         What + ": blob block is past the end of the file", BlockOffset);
  };
  std::uint64_t DataAt = 0;
  if (Index == 0xFF) {
    if (Block + 9 > MbSize) PastEnd();
    const std::string Head = Read(Block, 9);
    const auto* M = reinterpret_cast<Bytes>(Head.data());
    if (M[0] != 2)
      Fail<CorruptError>(blob_path_, Fault::BlobWrongBlockType, {F.Name, RowText, N(M[0]), "2"},
                         What + ": block of type " + N(M[0]) +
                             " where a single-blob block (type 2) was expected",
                         BlockOffset);
    const std::uint32_t Stored = Le32(M + 3);
    const std::uint64_t Capacity = std::uint64_t{Le16(M + 1)} * 4096;
    // The capacity counts the 9 bytes of the block's header too, so a block of two 4096-byte units
    // holds at most 8183 bytes of data.
    if (9 + std::uint64_t{Stored} > Capacity)
      Fail<CorruptError>(blob_path_, Fault::BlobLengthMismatch,
                         {F.Name, RowText, N(Stored), N(Length)},
                         What + ": blob block of " + N(Capacity) + " bytes cannot hold " +
                             N(Stored) + " bytes",
                         BlockOffset);
    if (Stored != Length)
      Fail<CorruptError>(blob_path_, Fault::BlobLengthMismatch,
                         {F.Name, RowText, N(Stored), N(Length)},
                         What + ": blob block holds " + N(Stored) + " bytes, the record names " +
                             N(Length),
                         BlockOffset);
    DataAt = Block + 9;
  } else {
    constexpr std::size_t kHeadSize = kSubBlockHeader + kSubBlockEntries * kSubBlockEntrySize;
    if (Block + kHeadSize > MbSize) PastEnd();
    const std::string Head = Read(Block, kHeadSize);
    const auto* M = reinterpret_cast<Bytes>(Head.data());
    if (M[0] != 3)
      Fail<CorruptError>(blob_path_, Fault::BlobWrongBlockType, {F.Name, RowText, N(M[0]), "3"},
                         What + ": block of type " + N(M[0]) +
                             " where a shared blob block (type 3) was expected",
                         BlockOffset);
    // Values from 64 to 254 name no entry, and this stops them before the entry's address is
    // formed; 255 was dealt with above.
    if (Index >= kSubBlockEntries)
      Fail<CorruptError>(blob_path_, Fault::BlobEntryOutOfRange, {F.Name, RowText, N(Index)},
                         What + ": blob entry " + N(Index) + " is out of range", BlockOffset);
    const Bytes Entry = M + kSubBlockHeader + Index * kSubBlockEntrySize;
    const std::size_t Units = Entry[1];
    // The second byte counts units of 16 bytes and the last byte says how much of the final unit
    // is used: 3 units with 5 give 2 * 16 + 5 = 37. Zero units are kept out of the subtraction,
    // which would wrap.
    const std::size_t Stored = Units == 0 ? 0 : (Units - 1) * 16 + Entry[4];
    if (Units == 0 || Stored != Length)
      Fail<CorruptError>(blob_path_, Fault::BlobLengthMismatch,
                         {F.Name, RowText, N(Stored), N(Length)},
                         What + ": blob entry " + N(Index) + " holds " + N(Stored) +
                             " bytes, the record names " + N(Length),
                         BlockOffset);
    DataAt = Block + static_cast<std::size_t>(Entry[0]) * 16;
  }
  // Done before the read so that a false length is refused before memory is set aside for it; the
  // sum is made in 64 bits and cannot wrap.
  if (DataAt + Length > MbSize)
    Fail<TruncatedError>(blob_path_, Fault::BlobPastEnd, {F.Name, RowText},
                         What + ": blob data runs past the end of the file",
                         static_cast<std::int64_t>(DataAt));
  return Read(DataAt, Length);
}

Value Table::Get(std::size_t Row, int Field) const {
  assert(Row < row_count_);
  // The record's offset names a blob's cell in messages; nothing else needs it.
  const std::uint64_t RecordAt = IsBlob(fields_[Field].Type) ? RecordOffset(Row) : 0;
  return ValueIn(records_.get() + Row * static_cast<std::size_t>(record_size_), Row, RecordAt,
                 Field);
}

// Decodes one cell for both readers. Record need only stay valid during the call, since Row and
// RecordAt serve only to word a blob's errors.
Value Table::ValueIn(Bytes Record, std::size_t Row, std::uint64_t RecordAt, int Field) const {
  // Blanks must go first: eight zero bytes passed to FlippedDouble would come out as a NaN.
  if (IsBlankIn(Record, Field)) return Value::Blank();
  const Bytes P = Record + field_offsets_[Field];
  const paradox::Field& F = fields_[Field];
  switch (F.Type) {
    case FieldType::Alpha:
      return Value::Text(Decode(reinterpret_cast<const char*>(P), static_cast<std::size_t>(F.Size),
                                true));
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoIncrement:
      return Value::Integer(IntegerIn(Record, Field));
    case FieldType::Money:
    case FieldType::Number:
      return Value::Number(FlippedDouble(P));
    case FieldType::Logical:
      // The top bit is left out of the value, so 0x80 is a stored false and 0x81 a true, while a
      // plain 0 was taken as blank above.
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
      const std::string Bytes = ReadBlob(Record, Row, RecordAt, Field);
      // The length is known, so a NUL inside a memo does not end it.
      return Value::Text(Decode(Bytes.data(), Bytes.size(), false));
    }
    case FieldType::Binary:
    case FieldType::Ole:
    case FieldType::Graphic:
      return Value::Bytes(ReadBlob(Record, Row, RecordAt, Field));
  }
  // KnownType admits only the types handled above, so a field accepted by ReadFields does not get
  // here.
  return Value::Blank();
}

// RowStream

namespace {

// Bytes of consecutive blocks read at once: a few large reads cost less than
// many small ones, and the buffer stays in the processor's cache.
constexpr std::size_t kWindowBytes = 256 * 1024;

// Room DecodeInto needs: 4 bytes per input byte, and 16 more for its last chunk.
constexpr std::size_t kDecodeRoom = 4;
constexpr std::size_t kDecodeSlack = 16;

}  // namespace

RowStream::RowStream(RowStream&&) noexcept = default;
RowStream& RowStream::operator=(RowStream&&) noexcept = default;
RowStream::~RowStream() = default;

RowStream RowStream::Open(const std::string& Path, const OpenOptions& Options) {
  RowStream Result;
  auto File = std::make_unique<const detail::ReadOnlyFile>(Path);
  Result.table_ = Table::OpenHeader(Path, Options, *File);
  // The stream keeps the file open for as long as it lives, because its blocks are read on demand.
  Result.source_ = std::move(File);
  Result.Start();
  Result.table_.FindBlobFile();
  return Result;
}

RowStream RowStream::FromBytes(std::string Path, std::string Bytes,
                               std::optional<std::string> BlobBytes, const OpenOptions& Options) {
  RowStream Result;
  // The source refers to this string, so it lives on the heap: moving the stream moves the pointer
  // and leaves the string where it is.
  Result.bytes_ = std::make_unique<const std::string>(std::move(Bytes));
  Result.source_ = std::make_unique<const detail::MemorySource>(*Result.bytes_);
  Result.table_ = Table::OpenHeader(Path, Options, *Result.source_);
  Result.Start();
  if (BlobBytes) {
    Result.table_.blob_bytes_ = std::make_shared<const std::string>(std::move(*BlobBytes));
    Result.table_.blob_path_ = BlobCandidates(Result.table_.path_).front();
  }
  return Result;
}

// Sets up the walk and the buffers without reading a block. A block_ of 0 means there is nothing
// to walk, and then no buffer is made.
void RowStream::Start() {
  Table& T = table_;
  block_ = T.CheckBlockCounts() ? T.first_block_ : 0;
  if (block_ == 0) return;
  link_at_ = 0x0E;
  visited_.assign(T.blocks_in_file_ + 1, false);
  // Never more than the blocks the file can hold, however many the header
  // declares.
  const std::uint64_t Blocks = (T.extent_ - T.header_size_ + T.block_size_ - 1) / T.block_size_;
  // Whole blocks only: 64 of 4 KiB or 8 of 32 KiB.
  const std::size_t PerWindow =
      std::max<std::size_t>(1, kWindowBytes / static_cast<std::size_t>(T.block_size_));
  window_size_ = static_cast<std::size_t>(std::min<std::uint64_t>(PerWindow, Blocks)) *
                 static_cast<std::size_t>(T.block_size_);
  // DecodeInto may read a little past the last field of the last record.
  window_ = std::make_unique<unsigned char[]>(window_size_ + kDecodeSlack);
  texts_.resize(T.fields_.size());
  // Room for the longest possible text is made once per Alpha field, so that Text can decode
  // without growing it: a field of 20 bytes gets 4 * 20 + 16 = 96. Other code pages go through
  // Decode, which returns a string of its own.
  if (T.byte_wise_)
    for (std::size_t F = 0; F < T.fields_.size(); ++F)
      if (T.fields_[F].Type == FieldType::Alpha)
        texts_[F].resize(kDecodeRoom * static_cast<std::size_t>(T.fields_[F].Size) + kDecodeSlack);
}

// Moves to the next block that holds records. It applies the same checks as ReadBlockChain, but
// only as each block is reached, so a damaged chain can throw after earlier rows have been handed
// out.
bool RowStream::NextBlock() {
  const Table& T = table_;
  while (block_ != 0) {
    const std::size_t Block = block_;
    const std::uint64_t Start = T.CheckLink(Block, link_at_, visited_);
    if (Start + kBlockHeader > T.extent_) BlockPastTheFile(T.path_, Block, Start);
    // The block from the window when the last read holds all of it, else a
    // read of the blocks from this one on, as far as the declared ones go.
    const std::uint64_t BlockEnd =
        std::min<std::uint64_t>(Start + static_cast<std::uint64_t>(T.block_size_), T.extent_);
    // Links may lead backwards as well as forwards, so both ends of the window are tested.
    if (Start < window_start_ || BlockEnd > window_start_ + window_valid_) {
      window_start_ = Start;
      // Cleared before the read, so that if it throws, the old bytes are not taken for those at
      // the new start.
      window_valid_ = 0;
      const auto Want =
          static_cast<std::size_t>(std::min<std::uint64_t>(window_size_, T.extent_ - Start));
      window_valid_ = source_->ReadInto(Start, window_.get(), Want);
    }
    const std::uint64_t Have = window_start_ + window_valid_ - Start;
    if (Have < kBlockHeader) BlockPastTheFile(T.path_, Block, Start);
    const Bytes Head = window_.get() + (Start - window_start_);
    const std::size_t Count = T.CheckBlockHeader(Block, Start, Head, rows_read_);
    // The file may have shrunk since it was opened, so the records are checked against the bytes
    // really read and not only against extent_.
    if (Have < kBlockHeader + Count * static_cast<std::size_t>(T.record_size_))
      T.BlockEndsPastTheFile(Block);
    previous_ = Block;
    link_at_ = static_cast<std::size_t>(Start);
    // The link is taken before the test for an empty block, so that such a block is passed over
    // and the chain goes on.
    block_ = Le16(Head);
    if (Count == 0) continue;
    rows_read_ += Count;
    block_rows_ = Count;
    in_block_ = 0;
    records_at_ = Start + kBlockHeader;
    // Points into the window, which the next refill overwrites; what is needed of a row must be
    // read or copied before then.
    record_ = Head + kBlockHeader;
    return true;
  }
  T.CheckChainEnd(previous_, rows_read_);
  return false;
}

// Steps one record within the block, and asks NextBlock for another once the block is used up. The
// accessors below are valid only after it has returned true.
bool RowStream::Next() {
  if (started_ && in_block_ + 1 < block_rows_) {
    ++in_block_;
    ++row_;
    record_ += table_.record_size_;
    return true;
  }
  if (!started_) {
    started_ = true;
    // A table without a first block holds no rows; its header said so.
    if (table_.first_block_ == 0) return false;
    if (!NextBlock()) return false;
    row_ = 0;
    return true;
  }
  if (!NextBlock()) return false;
  // Row numbers run on across blocks, as they do in Table.
  ++row_;
  return true;
}

bool RowStream::IsBlank(int Field) const { return table_.IsBlankIn(record_, Field); }

std::int32_t RowStream::GetInteger(int Field) const {
  return table_.IntegerIn(record_, Field);
}

Value RowStream::Get(int Field) const {
  // The record's offset follows directly from the current block, so no search like RecordOffset's
  // is needed.
  return table_.ValueIn(record_, row_, records_at_ + in_block_ * std::uint64_t(table_.record_size_),
                        Field);
}

// The view points into a buffer kept for this field: it holds until Text is called again for the
// same field, while the views of other fields are not disturbed.
std::string_view RowStream::Text(int Field) {
  const Table& T = table_;
  assert(Field >= 0 && static_cast<std::size_t>(Field) < T.fields_.size());
  const paradox::Field& F = T.fields_[Field];
  if (F.Type != FieldType::Alpha) {
    assert(!"Text on a field that is not Alpha");
    return {};
  }
  const char* P = reinterpret_cast<const char*>(record_ + T.field_offsets_[Field]);
  const auto Size = static_cast<std::size_t>(F.Size);
  std::string& Room = texts_[static_cast<std::size_t>(Field)];
  if (!T.byte_wise_) {
    Room = T.Decode(P, Size, true);
    return Room;
  }
  return std::string_view(Room.data(), T.DecodeInto(P, Size, Room.data()));
}

}  // namespace paradox
