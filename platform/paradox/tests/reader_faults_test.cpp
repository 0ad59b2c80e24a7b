// SPDX-License-Identifier: MIT
// The reader against truncated, corrupt, encrypted and missing files: typed errors, never a
// crash, the same on both ways of reading a table (whole, and row by row).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define READER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define READER_SANITIZED 1
#endif
#endif

#include "paradox/Error.h"
#include "paradox/Reader.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/TableImage.h"
#include "testsupport/Throws.h"

namespace ti = paradox::testimage;
using paradox::FieldType;
using paradox::RowStream;
using paradox::Table;
using paradox::Value;

namespace {

// Every value of every row, so that a table read twice can be compared.
std::vector<Value> Scan(const Table& T) {
  // Values are gathered row by row, and Get also fetches blob contents, so comparing two scans
  // compares those as well.
  std::vector<Value> Values;
  for (std::size_t R = 0; R < T.RowCount(); ++R)
    for (int F = 0; F < static_cast<int>(T.Fields().size()); ++F) Values.push_back(T.Get(R, F));
  return Values;
}

std::vector<Value> Scan(RowStream S) {
  std::vector<Value> Values;
  while (S.Next())
    for (int F = 0; F < static_cast<int>(S.Fields().size()); ++F) Values.push_back(S.Get(F));
  return Values;
}

// One way of reading a table to its last value: every value of every row of
// the table in bytes or in a file, and the value of one cell (a stream is
// moved to the row), each throwing what that way of reading throws.
struct ReadPath {
  const char* Name;
  std::vector<Value> (*ScanBytes)(const std::string& Db, const std::optional<std::string>& Mb);
  std::vector<Value> (*ScanFile)(const std::string& Path);
  Value (*Cell)(const std::string& Db, const std::string& Mb, std::size_t Row, int Field);
};

void PrintTo(const ReadPath& P, std::ostream* Os) { *Os << P.Name; }

const ReadPath kWhole{
    "Whole",
    [](const std::string& Db, const std::optional<std::string>& Mb) {
      return Scan(Table::FromBytes("t.db", Db, Mb));
    },
    [](const std::string& Path) { return Scan(Table::Open(Path)); },
    [](const std::string& Db, const std::string& Mb, std::size_t Row, int Field) {
      return Table::FromBytes("t.db", Db, Mb).Get(Row, Field);
    }};

const ReadPath kByRow{
    "ByRow",
    [](const std::string& Db, const std::optional<std::string>& Mb) {
      return Scan(RowStream::FromBytes("t.db", Db, Mb));
    },
    [](const std::string& Path) { return Scan(RowStream::Open(Path)); },
    [](const std::string& Db, const std::string& Mb, std::size_t Row, int Field) {
      RowStream S = RowStream::FromBytes("t.db", Db, Mb);
      while (S.Next())
        if (S.Row() == Row) return S.Get(Field);
      ADD_FAILURE() << "the table has no row " << Row;
      return Value::Blank();
    }};

const std::vector<ReadPath> kPaths = {kWhole, kByRow};

// Follows the block chain as the image stores it: the first block number at 0x0E, then in each
// block the next number at +0 and the last record's offset at +4, with records from +6. A block at
// 2048 with 31 records of 32 bytes ends at 2048 + 6 + 960 + 32 = 3046.
std::size_t EndOfLastRecord(const std::string& Db) {
  const std::size_t RecordSize = ti::GetLe16(Db, 0);
  std::size_t End = 0;
  for (int Block = ti::GetLe16(Db, 0x0E); Block != 0;) {
    const std::size_t Start = ti::BlockStart(Db, Block);
    // Read as signed because a negative offset marks a block without records.
    const auto Last = static_cast<std::int16_t>(ti::GetLe16(Db, Start + 4));
    // Takes the maximum, since chain order need not be file order.
    if (Last >= 0) End = std::max(End, Start + 6 + static_cast<std::size_t>(Last) + RecordSize);
    Block = ti::GetLe16(Db, Start);
  }
  return End;
}

class TruncationTest : public ::testing::TestWithParam<std::tuple<int, ReadPath>> {};

TEST_P(TruncationTest, EveryPrefixFailsAsTruncatedOrReadsEveryRow) {
  const ReadPath& Path = std::get<1>(GetParam());
  ti::ImageLayout L;
  L.Version = std::get<0>(GetParam());
  L.BlockKiB = 1;
  L.RecordsPerBlock = 2;
  L.FreeBlocks = 1;
  const ti::TableFiles Files = ti::AllTypes(L);
  const std::vector<Value> Full = Scan(Table::FromBytes("t.db", Files.Db, Files.Mb));
  // The free block comes last, so the rows end before the file does.
  const std::size_t RowsEnd = EndOfLastRecord(Files.Db);
  ASSERT_LT(RowsEnd, Files.Db.size());
  for (std::size_t Length = 0; Length < Files.Db.size(); ++Length) {
    const std::string Prefix = Files.Db.substr(0, Length);
    if (Length < RowsEnd) {
      EXPECT_THROW(Path.ScanBytes(Prefix, Files.Mb), paradox::TruncatedError)
          << "prefix of " << Length << " bytes";
    } else {
      EXPECT_EQ(Path.ScanBytes(Prefix, Files.Mb), Full) << "prefix of " << Length << " bytes";
    }
  }
}

TEST_P(TruncationTest, EveryPrefixOfTheBlobFileFailsOnlyTheValuesItCuts) {
  ti::ImageLayout L;
  L.Version = std::get<0>(GetParam());
  const ti::TableFiles Files = ti::AllTypes(L);
  const Table Whole = Table::FromBytes("t.db", Files.Db, Files.Mb);
  std::size_t Cut = 0;
  for (std::size_t Length = 0; Length < Files.Mb.size(); Length += 7) {
    const std::string Mb = Files.Mb.substr(0, Length);
    // Every value read alone, so that one the cut blob file fails leaves the others.
    auto Check = [&](std::size_t R, int F, const std::function<Value()>& Read) {
      try {
        EXPECT_EQ(Read(), Whole.Get(R, F));
      } catch (const paradox::TruncatedError& E) {
        ++Cut;
        EXPECT_NE(std::string(E.what()).find("t.mb: "), std::string::npos) << E.what();
      }
    };
    if (std::get<1>(GetParam()).Name == kWhole.Name) {
      const Table T = Table::FromBytes("t.db", Files.Db, Mb);
      for (std::size_t R = 0; R < T.RowCount(); ++R)
        for (int F = 0; F < static_cast<int>(T.Fields().size()); ++F)
          Check(R, F, [&] { return T.Get(R, F); });
    } else {
      RowStream S = RowStream::FromBytes("t.db", Files.Db, Mb);
      std::size_t Rows = 0;
      for (; S.Next(); ++Rows)
        for (int F = 0; F < static_cast<int>(S.Fields().size()); ++F)
          Check(S.Row(), F, [&] { return S.Get(F); });
      EXPECT_EQ(Rows, Whole.RowCount());
    }
  }
  EXPECT_GT(Cut, 0u);
}

std::string PathName(const ReadPath& P) { return P.Name; }

INSTANTIATE_TEST_SUITE_P(
    Versions, TruncationTest, ::testing::Combine(::testing::Values(3, 9, 12), ::testing::ValuesIn(kPaths)),
    [](const ::testing::TestParamInfo<std::tuple<int, ReadPath>>& Info) {
      return "VersionByte" + std::to_string(std::get<0>(Info.param)) + "_" +
             PathName(std::get<1>(Info.param));
    });

// Checks that a statement throws an E with a given message; by address, for the tables of cases.
using ThrowCheck = ::testing::AssertionResult (*)(const std::function<void()>&, std::string_view,
                                                  std::string_view);
// Each instance has the same function type whatever E is, so checks for different exception types
// fit in one table column.
template <typename E>
constexpr ThrowCheck Is = &testsupport::ThrowsWithMessage<E>;

// The reader's message: the file, the reason and, when known, the offset.
std::string Message(const std::string& File, const std::string& Reason, std::int64_t Offset) {
  // Offset 0 is a real position and is printed, as in "t.db: record size is 0 (offset 0)"; a
  // negative one leaves the suffix out.
  return File + ": " + Reason + (Offset >= 0 ? " (offset " + std::to_string(Offset) + ")" : "");
}

// A patched image, the error it must give, its message after "t.db: " and its offset.
struct FaultCase {
  const char* Name;
  int Version;
  std::function<void(std::string&)> Patch;
  ThrowCheck Throws;
  std::string Reason;
  std::int64_t Offset;
};

// Test names show the case by its name, not its bytes.
void PrintTo(const FaultCase& C, std::ostream* Os) { *Os << C.Name; }

// The sizes add up to the record size of 32 that the cases quote. The first field's type and size
// sit at 0x78 and 0x79 of a version 11 header, where several patches write.
const std::vector<ti::ImageField> kFaultFields = {{FieldType::Short, 2, "Controle"},
                                                  {FieldType::Alpha, 30, "Texto"}};

// 40 rows of 32 bytes in 1 KiB blocks: block 1 holds 31 rows, block 2 holds 9,
// block 3 is free. Version 11: header of 2048 bytes, names from offset 215.
std::string BaseTable(int Version) {
  // A 1 KiB block has 1024 - 6 = 1018 bytes for records, enough for 31 of 32 bytes, so the 9
  // remaining rows go to block 2. The cases depend on this exact split.
  ti::ImageLayout L;
  L.Version = Version;
  L.BlockKiB = 1;
  L.FreeBlocks = 1;
  std::vector<std::string> Rows;
  // The first field counts from 1, so the row at index R holds R + 1.
  for (int I = 1; I <= 40; ++I)
    Rows.push_back(ti::Short(static_cast<std::int16_t>(I)) + ti::Alpha("linha", 30));
  return ti::BuildTable(kFaultFields, Rows, L);
}

// These offsets hold for the version 11 image of BaseTable. Changing its fields, block size or
// header size moves them, along with the offsets in the expected messages.
constexpr std::size_t kBlock1 = 2048, kBlock2 = 3072, kNames = 215;

// A case damages an otherwise valid image, so the order of the reader's checks decides which error
// appears. Reordering those checks can change the expected message even if the faults are still
// caught.
std::vector<FaultCase> FaultCases() {
  using C = paradox::CorruptError;
  using U = paradox::UnsupportedError;
  using T = paradox::TruncatedError;
  auto Byte = [](std::size_t At, int V) {
    // Captures by value, because the patch runs long after this call has returned and its
    // parameters are gone.
    return [=](std::string& D) { D[At] = static_cast<char>(V); };
  };
  auto Word = [](std::size_t At, unsigned V) {
    // Writes 16 bits in little-endian order, so 33 at offset 0 is stored as 21 00.
    return [=](std::string& D) { ti::PutLe16(D, At, V); };
  };
  return {
      {"VersionTooOld", 11, Byte(0x39, 2), Is<U>,
       "file version byte 2 is not one of Paradox 3.0 to 7.x (3 to 12)", 0x39},
      {"VersionTooNew", 11, Byte(0x39, 13), Is<U>,
       "file version byte 13 is not one of Paradox 3.0 to 7.x (3 to 12)", 0x39},
      {"PrimaryIndex", 11, Byte(4, 1), Is<U>,
       "file type 1 is not a data table (0 keyed or 2 unkeyed)", 4},
      {"BlockSizeZero", 11, Byte(5, 0), Is<C>, "block size of 0 KiB is out of range (1 to 32)", 5},
      {"BlockSizeTooLarge", 11, Byte(5, 33), Is<C>,
       "block size of 33 KiB is out of range (1 to 32)", 5},
      {"Encrypted4x", 11, Byte(0x5C, 0x11), Is<paradox::EncryptedError>,
       "the table is password-protected", -1},
      {"Encrypted3x", 3, Byte(0x25, 0x11), Is<paradox::EncryptedError>,
       "the table is password-protected", -1},
      {"RecordSizeZero", 11, Word(0, 0), Is<C>, "record size is 0", 0},
      {"RecordSizeNotTheSum", 11, Word(0, 33), Is<C>,
       "record size 33 is not the sum of the field sizes (32)", 0},
      {"NoFields", 11, Word(0x21, 0), Is<C>, "the table has no fields", 0x21},
      {"TooManyKeys", 11, Word(0x23, 3), Is<C>, "3 key fields exceed the 2 fields", 0x23},
      {"HeaderPastTheFile", 11, Word(2, 0xF000), Is<T>,
       "file ends before the end of its header of 61440 bytes", 5120},
      {"HeaderTooSmall", 11, Word(2, 0x80), Is<C>, "header size 128 is too small for 2 fields", 2},
      {"UnknownType", 11, Byte(0x78, 0x07), Is<U>, "field 1 has the unknown type 0x07", 0x78},
      {"ShortOfThreeBytes", 11, Byte(0x79, 3), Is<C>, "field 1 (Short) has the invalid size 3",
       0x79},
      {"BcdOf40Decimals", 11,
       [](std::string& D) {
         // The limit on the size depends on the type, so both bytes of field 1 change. The type is
         // a known one, and the error therefore points at the size byte, 0x79.
         D[0x78] = 0x17;
         D[0x79] = 40;
       },
       Is<C>, "field 1 (BCD) has the invalid size 40", 0x79},
      {"BlobWithoutDescriptor", 11,
       [](std::string& D) {
         // Size 2 keeps the sum of the field sizes at 32, so the record size check cannot catch
         // this and the check of the field itself has to.
         D[0x78] = 0x0C;
         D[0x79] = 2;
       },
       Is<C>, "field 1 (Memo) has the invalid size 2", 0x79},
      {"NamesWithoutEnd", 11,
       [](std::string& D) { std::fill(D.begin() + kNames, D.begin() + kBlock1, 'x'); }, Is<C>,
       "field names run past the end of the header", kNames},
      {"CodePage999", 11, Word(0x6A, 999), Is<U>, "code page 999 is not supported", 0x6A},
      {"OneRecordMissing", 11, Word(6, 41), Is<C>,
       "block chain holds 40 records, but the header counts 41", 6},
      {"OneRecordTooMany", 11, Word(6, 39), Is<C>,
       "block chain holds more records than the header's 39", static_cast<std::int64_t>(kBlock2)},
      {"HugeRecordCount", 11, [](std::string& D) { ti::PutLe32(D, 6, 0xFFFFFFFFu); }, Is<C>,
       "record count 4294967295 exceeds what 3 blocks can hold", 6},
      {"NoFirstBlock", 11, Word(0x0E, 0), Is<C>,
       "header counts 40 records but names no first block", 0x0E},
      {"FirstBlockPastTheTable", 11, Word(0x0E, 9), Is<C>,
       "block 9 is past the last block of the table (3)", 0x0E},
      {"ChainLoops", 11, Word(kBlock2, 1), Is<C>, "block chain loops back to block 1",
       static_cast<std::int64_t>(kBlock2)},
      {"ChainEndsElsewhere", 11, Word(kBlock2, 3), Is<C>,
       "block chain ends at block 3, not at the last block the header names (2)", 0x10},
      {"OffsetNotAMultiple", 11, Word(kBlock1 + 4, 33), Is<C>,
       "block 1: last record offset 33 is not a multiple of the record size 32",
       static_cast<std::int64_t>(kBlock1 + 4)},
      {"OffsetOutsideTheBlock", 11, Word(kBlock1 + 4, 31 * 32), Is<C>,
       "block 1: last record offset 992 lies outside the block",
       static_cast<std::int64_t>(kBlock1 + 4)},
      {"BlockPastTheFile", 11,
       [](std::string& D) {
         // Three places must agree to get this far: the number of blocks at 0x0C, the link out of
         // block 2, and the last block at 0x10. With the count left at 3, block 9 would be
         // reported as past the table instead. It would start at 2048 + 8 * 1024 = 10240, while
         // the image ends at 5120.
         ti::PutLe16(D, 0x0C, 9);
         ti::PutLe16(D, kBlock2, 9);
         ti::PutLe16(D, 0x10, 9);
       },
       Is<T>, "block 9 is past the end of the file", 2048 + 8 * 1024},
  };
}

class FaultTest : public ::testing::TestWithParam<std::tuple<FaultCase, ReadPath>> {};

TEST_P(FaultTest, GivesTheTypedErrorNamingFileCauseAndOffset) {
  const FaultCase& Case = std::get<0>(GetParam());
  const ReadPath& Path = std::get<1>(GetParam());
  std::string Db = BaseTable(Case.Version);
  ASSERT_EQ(Path.ScanBytes(Db, std::nullopt).size(), 80u);
  Case.Patch(Db);
  EXPECT_TRUE(Case.Throws([&] { Path.ScanBytes(Db, std::nullopt); },
                          Message("t.db", Case.Reason, Case.Offset), Path.Name));
}

INSTANTIATE_TEST_SUITE_P(Cases, FaultTest,
                         ::testing::Combine(::testing::ValuesIn(FaultCases()),
                                            ::testing::ValuesIn(kPaths)),
                         [](const auto& Info) {
                           return std::string(std::get<0>(Info.param).Name) + "_" +
                                  PathName(std::get<1>(Info.param));
                         });

// Pins the format that the case tables build with Message: the parts stay available separately,
// and an error created without an offset reports -1 and prints no suffix.
TEST(ReaderErrors, MessageNamesFileReasonAndOffset) {
  const paradox::CorruptError Corrupt("Kestrova1.db", "block 7 is past the end of the file", 16390);
  EXPECT_STREQ(Corrupt.what(), "Kestrova1.db: block 7 is past the end of the file (offset 16390)");
  EXPECT_EQ(Corrupt.file(), "Kestrova1.db");
  EXPECT_EQ(Corrupt.reason(), "block 7 is past the end of the file");
  EXPECT_EQ(Corrupt.offset(), 16390);
  const paradox::IoError Missing("x.db", "cannot be opened: no such file");
  EXPECT_STREQ(Missing.what(), "x.db: cannot be opened: no such file");
  EXPECT_EQ(Missing.offset(), -1);
}

// Opening succeeds without the blob file, and the failure is put off until a value has to be
// fetched from it.
TEST(ReaderBlobs, MissingBlobFileFailsOnlyTheValuesThatNeedIt) {
  const ti::TableFiles Files = ti::AllTypes();
  const Table T = Table::FromBytes("dir/t.db", Files.Db);
  EXPECT_EQ(T.BlobPath(), "");
  EXPECT_EQ(T.Get(0, 12), Value::Text("curto"));  // whole memo in the leader
  EXPECT_EQ(T.Get(0, 3), Value::Text("Olá mundo"));
  // Indexes start at 0 but messages count rows from 1, so index 0 is reported as row 1.
  EXPECT_THROW_MESSAGE(
      T.Get(0, 13), paradox::IoError,
      "dir/t.db: blob file dir/t.mb is missing; field Binario of row 1 cannot be read");
  // This memo has 26 bytes, more than the 10 its leader holds, so the blob file is needed.
  EXPECT_THROW(T.Get(1, 12), paradox::IoError);
  // A blank blob has nothing to fetch and must not raise the error.
  EXPECT_TRUE(T.Get(2, 13).IsBlank());
}

// A blob fault: the patch, the row and field read, the error, the file it names (the
// blob file, or the table for a bad record cell), its reason and its offset.
struct BlobFault {
  const char* Name;
  // Receives both files, since a fault can lie in the blob file or in the record that points to
  // it.
  std::function<void(std::string& Db, std::string& Mb)> Patch;
  std::size_t Row;
  int Field;
  ThrowCheck Throws;
  const char* File;
  std::string Reason;
  std::int64_t Offset;
};

// Test names show the case by its name, not its bytes.
void PrintTo(const BlobFault& C, std::ostream* Os) { *Os << C.Name; }

// AllTypes' blob file: header block, picture (type 2) at 4096, 5000 bytes (type 2) at 8192,
// shared block (type 3) at 16384 holding entries 0x3F and 0x3E.
std::vector<BlobFault> BlobFaults() {
  using C = paradox::CorruptError;
  using T = paradox::TruncatedError;
  // The offsets follow from the layout. A single blob has its length at +3 and its data at +9, so
  // with 100 bytes left after 8192 the error names 8201, where 91 of the 5000 data bytes remain.
  // In the shared block, entries of 5 bytes start at +12, which puts entry 63 at 12 + 315 = 327.
  return {
      {"NotASingleBlobBlock", [](std::string&, std::string& Mb) { Mb[8192] = 4; }, 0, 13, Is<C>,
       "t.mb",
       "field Binario of row 1: block of type 4 where a single-blob block (type 2) was expected",
       8192},
      {"SingleBlobLengthDiffers",
       [](std::string&, std::string& Mb) { ti::PutLe32(Mb, 8195, 4999); }, 0, 13, Is<C>, "t.mb",
       "field Binario of row 1: blob block holds 4999 bytes, the record names 5000", 8192},
      {"NotASharedBlock", [](std::string&, std::string& Mb) { Mb[16384] = 2; }, 1, 12, Is<C>,
       "t.mb",
       "field Nota of row 2: block of type 2 where a shared blob block (type 3) was expected",
       16384},
      {"SharedEntryFree", [](std::string&, std::string& Mb) { Mb[16384 + 12 + 5 * 0x3F + 1] = 0; },
       1, 12, Is<C>, "t.mb",
       "field Nota of row 2: blob entry 63 holds 0 bytes, the record names 26", 16384},
      {"SharedEntryPastTheTable",
       [](std::string& Db, std::string&) {
         // Skips the 6-byte block header, the first record of 149 bytes, the 84 bytes of fields 0
         // to 11 and the memo's 10-byte leader. That lands on the first byte of the blob
         // reference, which holds the entry number.
         const std::size_t Cell =
             ti::BlockStart(Db, 1) + 6 + 149 + 2 + 4 + 4 + 20 + 8 + 8 + 1 + 4 + 4 + 8 + 17 + 4 + 10;
         // Raises the entry from 0x3F to 0x40, one past the highest entry of a shared block.
         Db[Cell] = 0x40;
       },
       1, 12, Is<C>, "t.mb", "field Nota of row 2: blob entry 64 is out of range", 16384},
      {"BlockPastTheFile", [](std::string&, std::string& Mb) { Mb.resize(8192 + 5); }, 0, 13, Is<T>,
       "t.mb", "field Binario of row 1: blob block is past the end of the file", 8192},
      {"DataPastTheFile", [](std::string&, std::string& Mb) { Mb.resize(8192 + 100); }, 0, 13,
       Is<T>, "t.mb", "field Binario of row 1: blob data runs past the end of the file", 8201},
      {"LeaderTooShort",
       [](std::string& Db, std::string&) {
         // The same sum without the 149 bytes, for the first row: 2048 + 6 + 84 + 10 = 2148. The
         // error gives 2138, the start of the memo's cell, which lies 10 bytes earlier.
         const std::size_t Cell =
             ti::BlockStart(Db, 1) + 6 + 2 + 4 + 4 + 20 + 8 + 8 + 1 + 4 + 4 + 8 + 17 + 4 + 10;
         // The length follows four bytes into the reference. 11 is the smallest value that no
         // longer fits the leader of 10.
         ti::PutLe32(Db, Cell + 4, 11);
       },
       0, 12, Is<C>, "t.db",
       "field Nota of row 1: blob of 11 bytes is longer than its leader of 10", 2138},
  };
}

class BlobFaultTest : public ::testing::TestWithParam<std::tuple<BlobFault, ReadPath>> {};

TEST_P(BlobFaultTest, FailsTheValueWithATypedError) {
  const BlobFault& Case = std::get<0>(GetParam());
  const ReadPath& Path = std::get<1>(GetParam());
  ti::TableFiles Files = ti::AllTypes();
  Case.Patch(Files.Db, Files.Mb);
  EXPECT_TRUE(Case.Throws([&] { Path.Cell(Files.Db, Files.Mb, Case.Row, Case.Field); },
                          Message(Case.File, Case.Reason, Case.Offset), Path.Name));
  EXPECT_EQ(Path.Cell(Files.Db, Files.Mb, 3, 3), Value::Text("  espaços  "));
}

INSTANTIATE_TEST_SUITE_P(Cases, BlobFaultTest,
                         ::testing::Combine(::testing::ValuesIn(BlobFaults()),
                                            ::testing::ValuesIn(kPaths)),
                         [](const auto& Info) {
                           return std::string(std::get<0>(Info.param).Name) + "_" +
                                  PathName(std::get<1>(Info.param));
                         });

// Tables in a fresh scratch folder.
class FilesTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so tests do not see one another's files. It is
  // protected because the test bodies are derived classes.
  testsupport::ScratchFolder dir_{"reader_files"};
};

TEST_F(FilesTest, MissingFileAndFolderAreIoErrors) {
  const std::string Missing = dir_.PathOf("nada.db");
  for (const ReadPath& Path : kPaths) {
    SCOPED_TRACE(Path.Name);
    EXPECT_THROW_MESSAGE(Path.ScanFile(Missing), paradox::IoError,
                         Missing + ": cannot be opened: no such file");
    EXPECT_THROW(Path.ScanFile(dir_.Path().string()), paradox::IoError);
  }
}

TEST_F(FilesTest, FindsTheBlobFileInEitherCaseAndCreatesNothing) {
  const ti::TableFiles Files = ti::AllTypes();
  struct Pair {
    const char* Db;
    const char* Mb;
  };
  // Each pair uses its own letter, so a blob file left by an earlier round cannot be taken for the
  // current one.
  for (const Pair P :
       {Pair{"A.DB", "A.MB"}, Pair{"b.db", "b.mb"}, Pair{"c.db", "c.MB"}, Pair{"D.DB", "D.mb"}}) {
    SCOPED_TRACE(P.Db);
    const std::string Path = dir_.Write(P.Db, Files.Db);
    dir_.Write(P.Mb, Files.Mb);
    // Taken after both files are written, so a later difference can come only from opening and
    // reading the table.
    const auto Before = dir_.Names();
    const Table T = Table::Open(Path);
    EXPECT_EQ(T.Path(), Path);
#ifdef _WIN32
    // Windows matches file names without regard to case: the first name
    // tried opens the file, whatever case it was written in.
    const std::string Found = T.BlobPath(), Written = dir_.PathOf(P.Mb);
    // The form with both end iterators also compares lengths, so a path that is merely a prefix
    // does not pass.
    EXPECT_TRUE(std::equal(Found.begin(), Found.end(), Written.begin(), Written.end(),
                           [](char A, char B) { return std::tolower(A) == std::tolower(B); }))
        << Found;
#else
    EXPECT_EQ(T.BlobPath(), dir_.PathOf(P.Mb));
#endif
    // Fetches one value from a single-blob block and, below, one from a shared block, proving that
    // the file found is really read.
    EXPECT_EQ(T.Get(0, 13), Value::Bytes(std::string(5000, 'x')));
    EXPECT_EQ(T.Get(1, 12), Value::Text("texto longo com acentuação"));
    // Checked while the table is still open, so a lock or temporary file would be noticed too.
    EXPECT_EQ(dir_.Names(), Before);
  }
}

TEST_F(FilesTest, ATableWithoutBlobFieldsIgnoresTheBlobFile) {
  const std::string Path = dir_.Write("q.db", BaseTable(11));
  dir_.Write("q.mb", "not a blob file");
  const Table T = Table::Open(Path);
  EXPECT_EQ(T.BlobPath(), "");
  EXPECT_EQ(T.RowCount(), 40u);
  EXPECT_EQ(T.GetInteger(39, 0), 40);
}

#ifndef _WIN32

// A name that is not a regular file is refused at once: nothing waits on a
// FIFO without a writer, nothing reads a device. The alarm ends the test
// process if an open waits after all.
TEST_F(FilesTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  struct Case {
    const char* Name;
    std::function<std::string(const testsupport::ScratchFolder&)> Make;  // "" to skip
  };
  const Case Cases[] = {
      {"fifo",
       [](const testsupport::ScratchFolder& Dir) {
         const std::string Path = Dir.PathOf("canal.db");
         return ::mkfifo(Path.c_str(), 0600) == 0 ? Path : std::string();
       }},
      {"device", [](const testsupport::ScratchFolder&) {
         return ::access("/dev/null", R_OK) == 0 ? std::string("/dev/null") : std::string();
       }},
      {"folder",
       [](const testsupport::ScratchFolder& Dir) {
         const std::string Path = Dir.PathOf("pasta.db");
         return ::mkdir(Path.c_str(), 0700) == 0 ? Path : std::string();
       }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Path = C.Make(dir_);
    if (Path.empty()) {
      std::cout << "skipped " << C.Name << ": it cannot be made here\n";
      continue;
    }
    for (const ReadPath& Read : kPaths) {
      SCOPED_TRACE(Read.Name);
      ::alarm(60);
      try {
        Read.ScanFile(Path);
        ADD_FAILURE() << Path << " was opened";
      } catch (const paradox::IoError& E) {
        EXPECT_EQ(E.fault(), paradox::Fault::NotRegularFile);
        EXPECT_EQ(std::string(E.what()), Path + ": cannot be opened: not a regular file");
      }
      ::alarm(0);
    }
  }
}

// Writes Bytes over Path in place, as a copy onto an existing file does:
// the file is emptied first and then grows chunk by chunk.
void RewriteInPlace(const std::string& Path, const std::string& Bytes) {
  const int Fd = ::open(Path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (Fd < 0) return;
  constexpr std::size_t kChunk = 4096;
  for (std::size_t At = 0; At < Bytes.size(); At += kChunk) {
    const std::size_t Size = std::min(kChunk, Bytes.size() - At);
    if (::write(Fd, Bytes.data() + At, Size) != static_cast<ssize_t>(Size)) break;
  }
  ::close(Fd);
}

// A table rewritten in place, long and short by turns, while it is read
// again and again: each read gives a whole table or is refused with the
// reader's error; none ends the process (a mapping of a file that shrinks
// would) or fails another way.
class RewriteTest : public ::testing::TestWithParam<ReadPath> {
 protected:
  testsupport::ScratchFolder dir_{"reader_rewrite"};
};

TEST_P(RewriteTest, TableRewrittenInPlaceWhileReadIsReadOrRefusedNeverCrashes) {
  const ReadPath& Read = GetParam();
  ti::ImageLayout L;
  L.Version = 12;
  L.BlockKiB = 4;
  std::vector<std::string> Long, Short;
  for (int I = 1; I <= 3000; ++I)
    Long.push_back(ti::Short(static_cast<std::int16_t>(I)) + ti::Alpha("pergunta longa", 30));
  for (int I = 1; I <= 3; ++I)
    Short.push_back(ti::Short(static_cast<std::int16_t>(I)) + ti::Alpha("curta", 30));
  const std::string LongTable = ti::BuildTable(kFaultFields, Long, L);
  const std::string ShortTable = ti::BuildTable(kFaultFields, Short, L);
  const std::string Path = dir_.Write("troca.db", LongTable);

  std::atomic<bool> Stop{false};
  std::thread Writer([&] {
    while (!Stop.load()) {
      RewriteInPlace(Path, LongTable);
      RewriteInPlace(Path, ShortTable);
    }
  });
  constexpr int kOpens = 400;
  int Whole = 0, Refused = 0;
  for (int I = 0; I < kOpens; ++I) {
    try {
      // Every value is decoded, as the pages of a mapping would have been touched.
      const std::size_t Values = Read.ScanFile(Path).size();
      // The header and the chain are checked against each other, so a table
      // read to its end is one of the two, whatever moment it was read at.
      EXPECT_TRUE(Values == 2 * Long.size() || Values == 2 * Short.size()) << Values;
      ++Whole;
    } catch (const paradox::Error&) {
      ++Refused;
    }
  }
  Stop = true;
  Writer.join();
  EXPECT_EQ(Whole + Refused, kOpens);
  // Once the writing has stopped the file is the short table, read whole.
  const std::vector<Value> Last = Read.ScanFile(Path);
  ASSERT_EQ(Last.size(), 6u);
  EXPECT_EQ(Last[5], Value::Text("curta"));
}

INSTANTIATE_TEST_SUITE_P(Paths, RewriteTest, ::testing::ValuesIn(kPaths),
                         [](const auto& Info) { return PathName(Info.param); });

// A file cut short while a stream is in it: the rows of the blocks already
// read are handed out as they were, and the first block the file no longer
// holds whole is a TruncatedError that names it. 10,000 rows of 32 bytes, 31
// to a 1 KiB block: more blocks than one read of the stream takes, which is
// 256 of them, so the cut is met at block 257 (at offset 264192).
TEST_F(FilesTest, FileCutShortWhileStreamedEndsInTruncatedError) {
  ti::ImageLayout L;
  L.Version = 11;
  L.BlockKiB = 1;
  std::vector<std::string> Rows;
  for (int I = 1; I <= 10000; ++I)
    Rows.push_back(ti::Short(static_cast<std::int16_t>(I)) +
                   ti::Alpha("linha " + std::to_string(I), 30));
  const std::string Image = ti::BuildTable(kFaultFields, Rows, L);
  const std::string Size = std::to_string(Image.size());
  struct Cut {
    const char* Name;
    std::size_t Length;
    std::string Reason;
  };
  const Cut Cuts[] = {
      {"before the block", 264192, "block 257 is past the end of the file (offset 264192)"},
      {"inside its header", 264192 + 3, "block 257 is past the end of the file (offset 264192)"},
      {"inside its records", 264192 + 100,
       "block 257 ends past the end of the file (offset " + Size + ")"},
  };
  for (const Cut& C : Cuts) {
    SCOPED_TRACE(C.Name);
    const std::string Path = dir_.Write("corte.db", Image);
    RowStream S = RowStream::Open(Path);
    ASSERT_TRUE(S.Next());
    std::filesystem::resize_file(Path, C.Length);
    std::size_t Read = 1;
    std::string What;
    try {
      while (S.Next()) {
        ++Read;
        ASSERT_EQ(S.GetInteger(0), static_cast<std::int32_t>(Read));
        ASSERT_EQ(S.Text(1), "linha " + std::to_string(Read));
      }
    } catch (const paradox::TruncatedError& E) {
      What = E.what();
    }
    EXPECT_EQ(Read, 256u * 31u);
    EXPECT_EQ(What, Path + ": " + C.Reason);
    EXPECT_THROW(Table::Open(Path), paradox::TruncatedError);
  }
}

// The address space this process uses now, in bytes; 0 where it cannot be told.
std::uint64_t AddressSpaceInUse() {
  std::FILE* F = std::fopen("/proc/self/statm", "r");
  if (F == nullptr) return 0;
  unsigned long Pages = 0;
  const int Read = std::fscanf(F, "%lu", &Pages);
  std::fclose(F);
  return Read == 1 ? std::uint64_t{Pages} * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE))
                   : 0;
}

// A stream holds a few blocks, never the table: 295 MB of records (9000
// full blocks of 32 KiB) are read to the last row with 64 MiB of address
// space left, too little to read them whole.
TEST_F(FilesTest, StreamReadsATableLargerThanTheMemoryLeft) {
#ifdef READER_SANITIZED
  GTEST_SKIP() << "the sanitizers need far more address space than the limit leaves";
#endif
  const std::string Path = dir_.PathOf("grande.db");
  ti::WriteSparseChainTable(Path, 9000);
  const std::uint64_t Used = AddressSpaceInUse();
  if (Used == 0) GTEST_SKIP() << "the address space in use cannot be told here";
  rlimit Before{};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &Before), 0);
  rlimit Lower = Before;
  Lower.rlim_cur = Used + (rlim_t{64} << 20);
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &Lower), 0);
  std::size_t Rows = 0, Blank = 0;
  bool Whole = true;
  try {
    RowStream S = RowStream::Open(Path);
    for (; S.Next(); ++Rows) Blank += S.IsBlank(0) && S.Text(1).empty() ? 1 : 0;
  } catch (const std::exception& E) {
    Whole = false;
    ADD_FAILURE() << E.what() << " after " << Rows << " rows";
  }
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &Before), 0);
  EXPECT_TRUE(Whole);
  EXPECT_EQ(Rows, 9000u * 162u);
  EXPECT_EQ(Blank, Rows);
}

#endif

}  // namespace
