// SPDX-License-Identifier: MIT
// Test-only generator of Paradox table byte images, laid out as the format describes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "paradox/Types.h"

namespace paradox::testimage {

// One field of a generated table; Name is in the table's code page.
struct ImageField {
  FieldType Type;
  int Size;
  std::string Name;
  // A Bcd cell is 17 bytes whatever Size says: one lead byte and 16 bytes of digit pairs, as Bcd()
  // builds it. Code that needs cell widths must call this; only the field array in the header
  // stores Size itself.
  int StorageSize() const { return Type == FieldType::Bcd ? 17 : Size; }
};

// Header facts of a generated table.
struct ImageLayout {
  int Version = 12;     // header byte 0x39
  int FileType = 2;     // 0 keyed, 2 unkeyed
  int BlockKiB = 2;     // 1 to 32
  int CodePage = 1252;  // stored for versions >= 5
  int KeyFields = 0;
  // A nonzero value is used as given, so it must cover everything up to the End that OffsetsOf
  // works out.
  int HeaderSize = 0;       // 0: exact for 3.0, 2048 (or the next 2048 multiple) otherwise
  // A nonzero value replaces the computed count, so that many records plus the 6-byte block head
  // must fit in BlockKiB.
  int RecordsPerBlock = 0;  // 0: as many as fit
  int FreeBlocks = 0;       // unused blocks appended after the chain, filled with stale bytes
};

// Overwrites two bytes in place and never grows S, so At + 1 must already exist. Bits above the
// low 16 are dropped.
inline void PutLe16(std::string& S, std::size_t At, unsigned V) {
  S[At] = static_cast<char>(V & 0xFF);
  S[At + 1] = static_cast<char>((V >> 8) & 0xFF);
}

inline void PutLe32(std::string& S, std::size_t At, std::uint32_t V) {
  PutLe16(S, At, V & 0xFFFF);
  PutLe16(S, At + 2, V >> 16);
}

inline std::uint16_t GetLe16(const std::string& S, std::size_t At) {
  // Going through unsigned char keeps bytes from 0x80 up from being sign-extended and setting the
  // high bits of the result.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(S[At]) |
                                    (static_cast<unsigned char>(S[At + 1]) << 8));
}

// Cell encoders: each returns the bytes a field holds in a record.
inline std::string Blank(int Size) { return std::string(static_cast<std::size_t>(Size), '\0'); }

inline std::string Alpha(std::string_view Bytes, int Size) {
  std::string Cell(static_cast<std::size_t>(Size), '\0');
  // Text longer than the field is cut, shorter text is padded with zeros, and text of exactly Size
  // bytes has no terminator.
  std::memcpy(Cell.data(), Bytes.data(), std::min<std::size_t>(Bytes.size(), Cell.size()));
  return Cell;
}

inline std::string Short(std::int16_t V) {
  // Flipping the sign bit and storing the high byte first makes byte order follow numeric order:
  // -1 gives 7F FF, 0 gives 80 00, 1 gives 80 01. Zero thus differs from a blank cell, which is
  // all zero bytes.
  const auto U = static_cast<std::uint16_t>(static_cast<std::uint16_t>(V) ^ 0x8000u);
  return {static_cast<char>(U >> 8), static_cast<char>(U & 0xFF)};
}

inline std::string Long(std::int32_t V) {
  // Same scheme as Short in four bytes: 100000 (0x000186A0) becomes 80 01 86 A0. AllTypes also
  // uses it for the AutoIncrement, Date and Time cells.
  const auto U = static_cast<std::uint32_t>(V) ^ 0x80000000u;
  return {static_cast<char>(U >> 24), static_cast<char>((U >> 16) & 0xFF),
          static_cast<char>((U >> 8) & 0xFF), static_cast<char>(U & 0xFF)};
}

// Number, Money and Timestamp cells.
inline std::string Double(double V) {
  std::uint64_t U;
  std::memcpy(&U, &V, sizeof U);
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  // Positive values get the top bit set; negative ones have all bits inverted, so that a larger
  // magnitude sorts lower. With the bytes stored high first, 3.5 gives C0 0C 00 and so on, and
  // -2.25 gives 3F FD FF and so on.
  U = (U & kTop) ? ~U : (U | kTop);
  std::string Cell(8, '\0');
  for (int I = 0; I < 8; ++I) Cell[I] = static_cast<char>((U >> (56 - 8 * I)) & 0xFF);
  return Cell;
}

// False is 0x80 rather than 0, which keeps it apart from a blank cell.
inline std::string Logical(bool V) { return {static_cast<char>(V ? 0x81 : 0x80)}; }

// A BCD cell from its 32 digits (most significant first) and sign.
inline std::string Bcd(std::string_view Digits32, int Decimals, bool Negative) {
  std::string Cell(17, '\0');
  // The top bit is set for non-negative values and the low six bits hold Decimals, which must stay
  // below 64: two decimals give 0xC2, or 0x42 when negative.
  Cell[0] = static_cast<char>((Negative ? 0x00 : 0x80) | 0x40 | Decimals);
  for (int I = 0; I < 16; ++I) {
    unsigned Byte =
        static_cast<unsigned>(((Digits32[2 * I] - '0') << 4) | (Digits32[2 * I + 1] - '0'));
    // Negative numbers store each digit pair inverted: digits ending in 0123 end in the bytes FE
    // DC instead of 01 23.
    if (Negative) Byte = ~Byte & 0xFF;
    Cell[1 + I] = static_cast<char>(Byte);
  }
  return Cell;
}

// A blob cell: the leader bytes, then offset, length and modification number.
inline std::string BlobCell(int Size, std::string_view Leader, std::uint32_t Offset,
                            std::uint32_t Length) {
  std::string Cell(static_cast<std::size_t>(Size), '\0');
  // The last 10 bytes of the cell are the descriptor, so Size must be at least 10 and the leader
  // gets what is left. A 20-byte cell has 10 leader bytes, then the offset at 10, the length at 14
  // and the modification number at 18; a 10-byte cell has no leader.
  std::memcpy(Cell.data(), Leader.data(),
              std::min<std::size_t>(Leader.size(), static_cast<std::size_t>(Size - 10)));
  PutLe32(Cell, static_cast<std::size_t>(Size - 10), Offset);
  PutLe32(Cell, static_cast<std::size_t>(Size - 6), Length);
  PutLe16(Cell, static_cast<std::size_t>(Size - 2), 1);
  return Cell;
}

// Where the header of a generated table puts things.
struct ImageOffsets {
  std::size_t FieldArray = 0;
  std::size_t Names = 0;
  std::size_t HeaderSize = 0;
};

inline ImageOffsets OffsetsOf(const std::vector<ImageField>& Fields, const ImageLayout& L) {
  ImageOffsets O;
  O.FieldArray = L.Version >= 5 ? 0x78 : 0x58;
  // Each field takes 6 bytes in the array, followed by 4 more and the area that holds the table
  // name. AllTypes with its 17 fields in version 12 gives 120 + 102 + 4 + 261 = 487. BuildTable
  // repeats the first part of this sum to place the table name, so change both together.
  O.Names = O.FieldArray + Fields.size() * 6 + 4 + (L.Version == 12 ? 261 : 79);
  std::size_t End = O.Names;
  for (const ImageField& F : Fields) End += F.Name.size() + 1;
  // Room for a two-byte number per field and for "ascii" with its terminating zero.
  if (L.Version >= 5) End += Fields.size() * 2 + 6;
  if (L.HeaderSize != 0) {
    O.HeaderSize = static_cast<std::size_t>(L.HeaderSize);
  } else if (L.Version == 3) {
    O.HeaderSize = End;
  } else {
    // Rounds up to a multiple of 2048: an End of 633 gives 2048, and 2049 gives 4096.
    O.HeaderSize = (End + 2047) / 2048 * 2048;
  }
  return O;
}

// The whole .db file for Fields and Records (each record the concatenated cells).
inline std::string BuildTable(const std::vector<ImageField>& Fields,
                              const std::vector<std::string>& Records, const ImageLayout& L = {}) {
  const ImageOffsets O = OffsetsOf(Fields, L);
  std::size_t RecordSize = 0;
  for (const ImageField& F : Fields) RecordSize += static_cast<std::size_t>(F.StorageSize());
  for (const std::string& Record : Records)
    if (Record.size() != RecordSize) throw std::invalid_argument("record of the wrong size");
  const std::size_t BlockSize = static_cast<std::size_t>(L.BlockKiB) * 1024;
  // Every block starts with a 6-byte head of three words. The 149-byte records of AllTypes fit 13
  // to a 2 KiB block: 2042 / 149, rounded down. Fields must not be empty, or this divides by zero.
  std::size_t PerBlock = (BlockSize - 6) / RecordSize;
  if (L.RecordsPerBlock > 0) PerBlock = static_cast<std::size_t>(L.RecordsPerBlock);
  // Rounded up, so 20 records at 13 per block use 2 blocks, and no records use none.
  const std::size_t Used = (Records.size() + PerBlock - 1) / PerBlock;
  const std::size_t Total = Used + static_cast<std::size_t>(L.FreeBlocks);

  // Starting from zeros matters: name terminators, padding and header bytes not set below rely on
  // it.
  std::string S(O.HeaderSize + Total * BlockSize, '\0');
  PutLe16(S, 0x00, static_cast<unsigned>(RecordSize));
  PutLe16(S, 0x02, static_cast<unsigned>(O.HeaderSize));
  S[0x04] = static_cast<char>(L.FileType);
  S[0x05] = static_cast<char>(L.BlockKiB);
  PutLe32(S, 0x06, static_cast<std::uint32_t>(Records.size()));
  PutLe16(S, 0x0A, static_cast<unsigned>(Used));
  PutLe16(S, 0x0C, static_cast<unsigned>(Total));
  // Block numbers count from 1, so 0 says that the chain is empty.
  PutLe16(S, 0x0E, Used ? 1 : 0);
  PutLe16(S, 0x10, static_cast<unsigned>(Used));
  PutLe16(S, 0x21, static_cast<unsigned>(Fields.size()));
  PutLe16(S, 0x23, static_cast<unsigned>(L.KeyFields));
  if (L.Version >= 5) PutLe32(S, 0x25, 0xFF00FF00u);
  S[0x39] = static_cast<char>(L.Version);
  PutLe16(S, 0x3E, 0x0F1F);
  // The free blocks follow the used ones directly, so the first of them is number Used + 1.
  // Without any, the word stays 0.
  if (L.FreeBlocks > 0) PutLe16(S, 0x4D, static_cast<unsigned>(Used + 1));
  if (L.Version >= 5) {
    PutLe16(S, 0x58, 0x0100u + static_cast<unsigned>(L.Version));
    PutLe16(S, 0x5A, 0x0100u + static_cast<unsigned>(L.Version));
    PutLe16(S, 0x64, static_cast<unsigned>(Fields.size() + 1));
    PutLe16(S, 0x6A, static_cast<unsigned>(L.CodePage));
  }
  for (std::size_t I = 0; I < Fields.size(); ++I) {
    S[O.FieldArray + 2 * I] = static_cast<char>(Fields[I].Type);
    // The declared Size goes in, not StorageSize(), and only its low byte is kept. The other 4
    // bytes per field stay zero.
    S[O.FieldArray + 2 * I + 1] = static_cast<char>(Fields[I].Size);
  }
  std::size_t At = O.FieldArray + Fields.size() * 6 + 4;
  std::memcpy(&S[At], "TABELA.DB", 9);
  At = O.Names;
  for (const ImageField& F : Fields) {
    std::memcpy(&S[At], F.Name.data(), F.Name.size());
    At += F.Name.size() + 1;
  }
  if (L.Version >= 5) {
    for (std::size_t I = 0; I < Fields.size(); ++I, At += 2)
      PutLe16(S, At, static_cast<unsigned>(I + 1));
    std::memcpy(&S[At], "ascii", 5);
  }
  for (std::size_t B = 0; B < Total; ++B) {
    const std::size_t Start = O.HeaderSize + B * BlockSize;
    if (B >= Used) {
      // B counts from 0 but block numbers from 1, so the next block is B + 2, and 0 ends the list.
      // With one used and two free blocks, the free ones hold 3 and 0.
      PutLe16(S, Start, B + 1 < Total ? static_cast<unsigned>(B + 2) : 0);
      // The same formula as for used blocks, (Count - 1) * RecordSize, with a Count of 0: a record
      // size of 149 gives 0xFF6B, that is -149 in 16 bits.
      PutLe16(S, Start + 4, static_cast<unsigned>(-static_cast<int>(RecordSize)) & 0xFFFF);
      for (std::size_t I = Start + 6; I + RecordSize <= Start + BlockSize; I += RecordSize)
        std::memset(&S[I], 0x5A, RecordSize);  // stale bytes of deleted rows
      continue;
    }
    const std::size_t First = B * PerBlock;
    const std::size_t Count = std::min(PerBlock, Records.size() - First);
    PutLe16(S, Start, B + 1 < Used ? static_cast<unsigned>(B + 2) : 0);
    // The number of the previous block, which equals the zero-based B; the first block gets 0.
    PutLe16(S, Start + 2, static_cast<unsigned>(B));
    // Offset of the last record from the first one: four records of 149 bytes give 447. Count is
    // at least 1 here, because Used is rounded up from the record count.
    PutLe16(S, Start + 4, static_cast<unsigned>((Count - 1) * RecordSize));
    for (std::size_t I = 0; I < Count; ++I)
      std::memcpy(&S[Start + 6 + I * RecordSize], Records[First + I].data(), RecordSize);
  }
  return S;
}

// Start of block N (from 1) of a generated table.
inline std::size_t BlockStart(const std::string& Image, int N) {
  const std::size_t BlockSize =
      static_cast<std::size_t>(static_cast<unsigned char>(Image[5])) * 1024;
  // Both sizes are read back from the image, so no layout is needed. With a 2048-byte header and 2
  // KiB blocks, block 3 starts at 6144.
  return GetLe16(Image, 2) + static_cast<std::size_t>(N - 1) * BlockSize;
}

// A new blob (.MB) file: its 4 KiB header block alone.
inline std::string NewBlobFile() {
  std::string Mb(4096, '\0');
  PutLe16(Mb, 1, 1);
  return Mb;
}

// Appends a single-blob block (type 2) holding Data; returns the offset word
// a record's descriptor names it by.
inline std::uint32_t AddSingleBlob(std::string& Mb, std::string_view Data) {
  const std::size_t Start = Mb.size();
  // Whole 4 KiB units for the 9-byte head and the data: 5000 bytes need 2.
  const std::size_t Units = (9 + Data.size() + 4095) / 4096;
  Mb.resize(Start + Units * 4096, '\0');
  Mb[Start] = 2;
  PutLe16(Mb, Start + 1, static_cast<unsigned>(Units));
  PutLe32(Mb, Start + 3, static_cast<std::uint32_t>(Data.size()));
  PutLe16(Mb, Start + 7, 1);
  std::memcpy(&Mb[Start + 9], Data.data(), Data.size());
  // Start is a multiple of 4096 as long as Mb is built by these functions, so its low byte is
  // free. 0xFF there marks a single blob; shared blobs put their entry index, at most 0x3F, in its
  // place. A block at 0x1000 gives 0x10FF.
  return static_cast<std::uint32_t>(Start) | 0xFF;
}

// Appends a shared block (type 3) holding up to 64 small blobs, entries handed
// out from 0x3F downward; returns their offset words. The blobs must fit in
// the 4 KiB block after its 0x150-byte head.
inline std::vector<std::uint32_t> AddSharedBlobs(std::string& Mb,
                                                 const std::vector<std::string>& Blobs) {
  const std::size_t Start = Mb.size();
  Mb.resize(Start + 4096, '\0');
  Mb[Start] = 3;
  PutLe16(Mb, Start + 1, 1);
  std::vector<std::uint32_t> Words;
  std::size_t At = 0x150;
  for (std::size_t I = 0; I < Blobs.size(); ++I) {
    const std::size_t Index = 0x3F - I;
    // Entries are 5 bytes each after a 12-byte head, so the last one, 0x3F, ends just before the
    // data area at 0x150.
    const std::size_t Entry = Start + 12 + 5 * Index;
    const std::size_t Length = Blobs[I].size();
    // Position and length are stored in 16-byte units, so data at 0x150 is stored as 0x15.
    Mb[Entry] = static_cast<char>(At / 16);
    Mb[Entry + 1] = static_cast<char>((Length + 15) / 16);
    PutLe16(Mb, Entry + 2, 1);
    // Bytes used in the last unit, 16 when it is full. A 26-byte blob has 2 units and 10 here; a
    // 32-byte blob has 2 units and 16.
    Mb[Entry + 4] = static_cast<char>(Length % 16 == 0 ? 16 : Length % 16);
    std::memcpy(&Mb[Start + At], Blobs[I].data(), Length);
    Words.push_back(static_cast<std::uint32_t>(Start | Index));
    At += (Length + 15) / 16 * 16;
  }
  return Words;
}

// A table with one field of every type and its blob file.
struct TableFiles {
  std::vector<ImageField> Fields;
  std::string Db;
  std::string Mb;
};

// Field names of AllTypes, in record order.
inline std::vector<ImageField> AllTypesFields() {
  // The rows in AllTypes concatenate their cells in this order. BuildTable checks only the total
  // record length, so swapping two fields of equal width would go unnoticed there.
  return {{FieldType::Short, 2, "Curto"},         {FieldType::Long, 4, "Longo"},
          {FieldType::AutoIncrement, 4, "Auto"},  {FieldType::Alpha, 20, "Nome"},
          {FieldType::Number, 8, "Numero"},       {FieldType::Money, 8, "Valor"},
          {FieldType::Logical, 1, "Feito"},       {FieldType::Date, 4, "Dia"},
          {FieldType::Time, 4, "Hora"},           {FieldType::Timestamp, 8, "Momento"},
          {FieldType::Bcd, 2, "Decimal"},         {FieldType::Bytes, 4, "Octetos"},
          {FieldType::Memo, 20, "Nota"},          {FieldType::Binary, 10, "Binario"},
          {FieldType::FormattedMemo, 15, "Rico"}, {FieldType::Ole, 10, "Objeto"},
          {FieldType::Graphic, 10, "Imagem"}};
}

// Four rows: set values, zero values, blanks, negative values. Texts are cp1252.
inline TableFiles AllTypes(const ImageLayout& Layout = {}) {
  TableFiles T;
  T.Fields = AllTypesFields();
  // The blobs come before the rows, because the blob cells need the offset words that the Add
  // functions return.
  T.Mb = NewBlobFile();
  const std::string Picture = std::string("\x01\x00\x00\x01\x06\x00\x00\x00", 8) + "BM1234";
  const std::uint32_t PictureAt = AddSingleBlob(T.Mb, Picture);
  const std::string Big(5000, 'x');
  const std::uint32_t BigAt = AddSingleBlob(T.Mb, Big);
  const std::vector<std::uint32_t> Shared =
      AddSharedBlobs(T.Mb, {"texto longo com acentua\xE7\xE3o", std::string(32, 'r')});
  // This local hides the function Long, which is why the rows below call testimage::Long. It must
  // equal the first shared blob, since its length goes into the cell.
  const std::string Long = "texto longo com acentua\xE7\xE3o";
  // Holds 32 bytes, a whole number of 16-byte units, which exercises the full last unit in
  // AddSharedBlobs.
  const std::string Sixteen(32, 'r');
  // Days times the milliseconds of a day, plus 40271500 ms (11:11:11.5): the same day and time as
  // the Date and Time cells of the first row.
  const double Stamp = (739000.0 * 86400000.0) + 40271500.0;
  std::vector<std::string> Rows;
  // The memo cells here keep their text entirely in the leader, with offset 0, while the binary
  // and graphic cells point into the blob file.
  Rows.push_back(Short(1) + testimage::Long(100000) + testimage::Long(1) +
                 Alpha("Ol\xE1 mundo", 20) + Double(3.5) + Double(-2.25) + Logical(true) +
                 testimage::Long(739000) + testimage::Long(40271500) + Double(Stamp) +
                 Bcd("00000000000000000000000000001234", 2, false) +
                 std::string("\x01\x02\x03\x04", 4) + BlobCell(20, "curto", 0, 5) +
                 BlobCell(10, "", BigAt, static_cast<std::uint32_t>(Big.size())) +
                 BlobCell(15, "\x07rico", 0, 5) + Blank(10) +
                 BlobCell(10, "", PictureAt, static_cast<std::uint32_t>(Picture.size())));
  // Zeros encoded as values, unlike the all-zero cells of the blank row that follows. The memo
  // leader repeats the first 10 bytes of its shared blob.
  Rows.push_back(
      Short(0) + testimage::Long(0) + testimage::Long(2) + Blank(20) + Double(0.0) + Double(0.0) +
      Logical(false) + testimage::Long(1) + testimage::Long(0) + Double(0.0) +
      Bcd("00000000000000000000000000000000", 2, false) + Blank(4) +
      BlobCell(20, Long.substr(0, 10), Shared[0], static_cast<std::uint32_t>(Long.size())) +
      Blank(10) + BlobCell(15, "", Shared[1], static_cast<std::uint32_t>(Sixteen.size())) +
      Blank(10) + Blank(10));
  std::size_t RecordSize = 0;
  for (const ImageField& F : T.Fields) RecordSize += static_cast<std::size_t>(F.StorageSize());
  Rows.push_back(Blank(static_cast<int>(RecordSize)));
  // The Ole cell names the same blob as the Graphic cell of the first row.
  Rows.push_back(Short(-1) + testimage::Long(-100000) + testimage::Long(3) +
                 Alpha("  espa\xE7os  ", 20) + Double(-1e300) + Double(0.01) + Logical(false) +
                 testimage::Long(-5) + testimage::Long(86399999) + Double(-86400000.0) +
                 Bcd("00000000000000000000000000000123", 2, true) + std::string("\0\0\0\x01", 4) +
                 Blank(20) + Blank(10) + Blank(15) +
                 BlobCell(10, "", PictureAt, static_cast<std::uint32_t>(Picture.size())) +
                 Blank(10));
  T.Db = BuildTable(T.Fields, Rows, Layout);
  return T;
}

// Writes at Path a sound table of Blocks full 32 KiB blocks of blank records
// (Controle Short, Texto Alpha 200), chained in file order, as a sparse file:
// only the header and each block's header are written, so that a table
// holding hundreds of megabytes of records costs neither time nor disk.
inline void WriteSparseChainTable(const std::filesystem::path& Path, unsigned Blocks) {
  ImageLayout L;
  L.Version = 12;
  L.BlockKiB = 32;
  const std::vector<ImageField> Fields = {{FieldType::Short, 2, "Controle"},
                                          {FieldType::Alpha, 200, "Texto"}};
  std::string Head = BuildTable(Fields, {Blank(202)}, L);
  const std::size_t HeaderSize = GetLe16(Head, 2);
  constexpr std::size_t kBlock = 32768, kRecord = 202, kPerBlock = (kBlock - 6) / kRecord;
  Head.resize(HeaderSize);
  PutLe32(Head, 6, static_cast<std::uint32_t>(Blocks * kPerBlock));
  PutLe16(Head, 0x0C, Blocks);
  PutLe16(Head, 0x0E, 1);
  PutLe16(Head, 0x10, Blocks);
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out << Head;
  for (unsigned B = 1; B <= Blocks; ++B) {
    std::string Header(6, '\0');
    PutLe16(Header, 0, B == Blocks ? 0 : B + 1);
    PutLe16(Header, 2, B - 1);
    PutLe16(Header, 4, static_cast<unsigned>((kPerBlock - 1) * kRecord));
    Out.seekp(static_cast<std::streamoff>(HeaderSize + (B - 1) * kBlock));
    Out << Header;
  }
  // The last block's records run to its end, past the last byte written.
  Out.seekp(static_cast<std::streamoff>(HeaderSize + Blocks * kBlock - 1));
  Out.put('\0');
}

}  // namespace paradox::testimage
