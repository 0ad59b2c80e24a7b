// SPDX-License-Identifier: MIT
// The reader against real Paradox tables from the folder named by PARADOX_SAMPLES_DIR.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "paradox/Error.h"
#include "paradox/Reader.h"
#include "reader_dates.h"
#include "testsupport/Throws.h"

namespace fs = std::filesystem;
using paradox::FieldType;
using paradox::OpenOptions;
using paradox::Table;
using paradox::Value;

namespace {

// Checks the reader against a folder of real tables, so the counts, code pages and cell values
// expected below are facts about those particular samples. The fixture reads the folder's path
// before each test and skips the test when there is none. A test then either looks up a sample by
// its file name or walks the whole tree. One sweep opens each table found and compares the
// random-access Table with the forward-only RowStream, cell by cell; the other tests pin down
// known properties of single samples.
class SamplesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* Dir = std::getenv("PARADOX_SAMPLES_DIR");
    // An empty variable counts as unset. A skip inside SetUp also keeps the test body from
    // running, so the bodies can rely on root_ being set.
    if (Dir == nullptr || *Dir == '\0') GTEST_SKIP() << "PARADOX_SAMPLES_DIR is not set";
    root_ = Dir;
  }

  // The one sample file with this name, anywhere under the folder.
  std::string Find(const std::string& Name) const {
    // The search is recursive and stops at the first match. The comparison is case-sensitive, so a
    // name has to be spelled as on disk: "FILMS.DB" does not find "films.db".
    for (const auto& Entry : fs::recursive_directory_iterator(root_))
      if (Entry.path().filename() == Name) return Entry.path().string();
    ADD_FAILURE() << Name << " is not among the samples";
    // Fatal assertions need a function that returns void, so a missing sample is recorded as a
    // plain failure and the bare name goes back to the caller.
    return Name;
  }

  std::vector<std::string> AllTables() const {
    std::vector<std::string> Tables;
    for (const auto& Entry : fs::recursive_directory_iterator(root_)) {
      const std::string Ext = Entry.path().extension().string();
      // Just these two spellings of the extension are taken, and a folder that happens to end in
      // .db is left out.
      if (Entry.is_regular_file() && (Ext == ".db" || Ext == ".DB"))
        Tables.push_back(Entry.path().string());
    }
    return Tables;
  }

  fs::path root_;
};

// Takes the record count straight from the header bytes, so that RowCount() is compared with a
// source that does not pass through the reader. Bytes 6 to 9 are little-endian: 0x10 0x01 0x00
// 0x00 gives 16 + 256 = 272. The top byte is made unsigned before the shift, because 0x80 or more
// shifted by 24 does not fit an int. A file shorter than ten bytes leaves zeros in the rest of the
// array.
std::uint32_t HeaderRecordCount(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  unsigned char B[10] = {};
  In.read(reinterpret_cast<char*>(B), sizeof B);
  return B[6] | (B[7] << 8) | (B[8] << 16) | (static_cast<std::uint32_t>(B[9]) << 24);
}

TEST_F(SamplesTest, EveryTableOpensAndEveryValueDecodes) {
  const std::vector<std::string> Tables = AllTables();
  // Without this floor, a wrong or empty folder would pass with no table checked.
  ASSERT_GE(Tables.size(), 20u);
  for (const std::string& Path : Tables) {
    SCOPED_TRACE(Path);
    const std::string Name = fs::path(Path).filename().string();
    if (Name == "encrypted.db") {
      EXPECT_THROW(Table::Open(Path), paradox::EncryptedError);
      continue;
    }
    const Table T = Table::Open(Path);
    EXPECT_EQ(T.RowCount(), HeaderRecordCount(Path));
    for (std::size_t R = 0; R < T.RowCount(); ++R)
      for (int F = 0; F < static_cast<int>(T.Fields().size()); ++F) {
        const Value V = T.Get(R, F);
        // Blankness can be asked of the decoded value or of the cell, and both answers must agree.
        // An exception from Get would fail the test as well.
        EXPECT_EQ(V.IsBlank(), T.IsBlank(R, F)) << "row " << R << " field " << F;
      }
    // Row by row, the same rows in the same order with the same values.
    paradox::RowStream S = paradox::RowStream::Open(Path);
    EXPECT_EQ(S.BlobPath(), T.BlobPath());
    std::size_t Rows = 0;
    // The loop compares only rows the stream yields, so Rows is counted for the check at the end;
    // otherwise a stream that stopped early would pass.
    for (; S.Next(); ++Rows) {
      // Fatal, because the row number is used to index T just below.
      ASSERT_LT(S.Row(), T.RowCount());
      for (int F = 0; F < static_cast<int>(S.Fields().size()); ++F) {
        EXPECT_EQ(S.Get(F), T.Get(S.Row(), F)) << "row " << S.Row() << " field " << F;
        if (S.Fields()[F].Type == FieldType::Alpha) {
          EXPECT_EQ(S.Text(F), T.GetText(S.Row(), F)) << "row " << S.Row() << " field " << F;
        }
      }
    }
    EXPECT_EQ(Rows, T.RowCount());
  }
}

TEST_F(SamplesTest, EncryptedTableIsRefusedWithItsName) {
  const std::string Path = Find("encrypted.db");
  EXPECT_THROW_MESSAGE(Table::Open(Path), paradox::EncryptedError,
                       Path + ": the table is password-protected");
}

TEST_F(SamplesTest, DatesDecodeToTheirDays) {
  const Table T = Table::Open(Find("date4.db"));
  ASSERT_EQ(T.Fields()[0].Type, FieldType::Date);
  // The last two dates are 1 February and 2 January, so a decoder that swapped day and month would
  // exchange them. Comparing whole vectors checks the number and the order of the rows too.
  std::vector<Value> Expected = {Value::Date(testdates::Days(2018, 1, 1)),
                                 Value::Date(testdates::Days(2018, 2, 1)),
                                 Value::Date(testdates::Days(2018, 1, 2))};
  std::vector<Value> Got;
  for (std::size_t R = 0; R < T.RowCount(); ++R) Got.push_back(T.Get(R, 0));
  EXPECT_EQ(Got, Expected);
  const Table Old = Table::Open(Find("date35.db"));
  EXPECT_EQ(Old.VersionByte(), 4);
  EXPECT_EQ(Old.CodePage(), 1252);
  EXPECT_EQ(Old.RowCount(), 3u);
}

TEST_F(SamplesTest, BcdKeepsSignAndDecimals) {
  const Table T = Table::Open(Find("bcd.db"));
  ASSERT_EQ(T.Fields()[0].Type, FieldType::Bcd);
  EXPECT_EQ(T.Fields()[0].Size, 2);
  // Rows 0 and 1 hold the same amounts with opposite signs, so a lost sign shows in the second
  // row.
  EXPECT_EQ(T.Get(0, 0), Value::Bcd("1.23"));
  EXPECT_EQ(T.Get(1, 0), Value::Bcd("-1.23"));
  EXPECT_EQ(T.Get(0, 1), Value::Bcd("1"));
  EXPECT_EQ(T.Get(1, 1), Value::Bcd("-1"));
  EXPECT_TRUE(T.Get(2, 1).IsBlank());
}

TEST_F(SamplesTest, FreeBlocksYieldNoGhostRows) {
  const Table T = Table::Open(Find("FILMS.DB"));
  EXPECT_EQ(T.VersionByte(), 3);
  EXPECT_EQ(T.HeaderSize(), 305);
  EXPECT_EQ(T.BlockSize(), 1024);
  // Records picked up from free blocks would push the count above 36.
  EXPECT_EQ(T.RowCount(), 36u);
}

TEST_F(SamplesTest, RowsFollowTheBlockChainNotTheFileOrder) {
  // The chain runs 1,2,3,4,34,5,...: row 19 lives in block 34, rows 20 and 21 in block 5.
  const Table T = Table::Open(Find("PCL.DB"));
  ASSERT_EQ(T.RowCount(), 161u);
  const int Last = static_cast<int>(T.Fields().size()) - 1;
  ASSERT_EQ(T.Fields()[Last].Type, FieldType::Short);
  // Rows 19 and 20 both hold 3, so the numbers alone cannot tell them apart; the text checked last
  // pins the record expected at row 19.
  EXPECT_EQ(T.GetInteger(19, Last), 3);
  EXPECT_EQ(T.GetInteger(20, Last), 3);
  EXPECT_EQ(T.GetInteger(21, Last), 6);
  EXPECT_EQ(T.GetText(19, 0), "Font Management");
}

TEST_F(SamplesTest, AlphaKeepsTrailingSpaces) {
  const Table T = Table::Open(Find("AREACODE.DB"));
  EXPECT_EQ(T.FileType(), 2);
  EXPECT_EQ(T.HeaderSize(), 234);
  EXPECT_EQ(T.RowCount(), 239u);
  // The padding belongs to the stored value: a reader that trimmed it would return "Egypt" and
  // fail here.
  EXPECT_EQ(T.GetText(0, 2), "Egypt               ");
  EXPECT_EQ(T.GetText(0, 1), "20");
  EXPECT_EQ(T.Get(1, 1), Value::Text("212"));
}

TEST_F(SamplesTest, DoubleByteCodePage936DecodesAndMayBeOverridden) {
  const std::string Path = Find("GENERAL.DB");
  const Table T = Table::Open(Path);
  EXPECT_EQ(T.CodePage(), 936);
  ASSERT_EQ(T.RowCount(), 3u);
  std::vector<std::string> Names;
  for (const auto& F : T.Fields()) Names.push_back(F.Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"ID", "NAME", "MONEYS"}));
  std::vector<std::string> Texts;
  for (std::size_t R = 0; R < T.RowCount(); ++R) Texts.push_back(T.GetText(R, 1));
  EXPECT_EQ(Texts, (std::vector<std::string>{"Mari", "Katty", "Elizabet"}));
  EXPECT_EQ(T.GetInteger(2, 0), 333333333);
  OpenOptions Options;
  // The names in this table are plain ASCII, which code pages 936 and 1251 encode alike, so the
  // text stays the same while the reported code page changes.
  Options.CodePageOverride = 1251;
  const Table Over = Table::Open(Path, Options);
  EXPECT_EQ(Over.CodePage(), 1251);
  EXPECT_EQ(Over.GetText(1, 1), "Katty");
}

TEST_F(SamplesTest, CyrillicFieldNamesAreDecoded) {
  const Table T = Table::Open(Find("of_cp866.db"));
  EXPECT_EQ(T.CodePage(), 866);
  EXPECT_EQ(T.RowCount(), 2197u);
  bool AnyCyrillic = false;
  for (const auto& F : T.Fields()) {
    // Cyrillic letters U+0410..U+044F are D0 xx / D1 xx in UTF-8.
    AnyCyrillic = AnyCyrillic || F.Name.find('\xD0') != std::string::npos ||
                  F.Name.find('\xD1') != std::string::npos;
    // The decoded name must lead back to its own column. The pointer difference is the column's
    // position, which needs Fields() to return the same container on each call.
    EXPECT_EQ(T.FieldIndex(F.Name), &F - &T.Fields()[0]);
  }
  EXPECT_TRUE(AnyCyrillic);
}

TEST_F(SamplesTest, DateTimeAndTimestampColumnsAgree) {
  const Table T = Table::Open(Find("testtab.DB"));
  // -1 means no such column, and the assertions after the loop stop the test before it could be
  // used as an index. Among several columns of one type the last one wins.
  int D = -1, Tm = -1, Ts = -1;
  for (int F = 0; F < static_cast<int>(T.Fields().size()); ++F) {
    const FieldType Type = T.Fields()[F].Type;
    if (Type == FieldType::Date) D = F;
    if (Type == FieldType::Time) Tm = F;
    if (Type == FieldType::Timestamp) Ts = F;
  }
  ASSERT_GE(D, 0);
  ASSERT_GE(Tm, 0);
  ASSERT_GE(Ts, 0);
  const std::int64_t Day = testdates::Days(2011, 11, 11);
  // 11:11:11 is 671 minutes and 11 seconds, or 40271 seconds, hence 40271000 milliseconds.
  const std::int64_t Ms = ((11 * 60 + 11) * 60 + 11) * 1000;
  bool Found = false;
  for (std::size_t R = 0; R < T.RowCount(); ++R) {
    if (T.Get(R, D) != Value::Date(Day)) continue;
    Found = true;
    EXPECT_EQ(T.Get(R, Tm), Value::Time(Ms));
    // A timestamp is the day number times the 86400000 milliseconds of a day, plus the time of
    // day. Day is 64 bits wide, so the product does not overflow an int.
    EXPECT_EQ(T.Get(R, Ts), Value::Timestamp(static_cast<double>(Day * 86400000 + Ms)));
  }
  EXPECT_TRUE(Found);
}

TEST_F(SamplesTest, GraphicBlobsHoldBitmapsAfterTheirPrefix) {
  const Table T = Table::Open(Find("biolife.db"));
  int G = -1, M = -1;
  for (int F = 0; F < static_cast<int>(T.Fields().size()); ++F) {
    if (T.Fields()[F].Type == FieldType::Graphic) G = F;
    if (T.Fields()[F].Type == FieldType::Memo) M = F;
  }
  ASSERT_GE(G, 0);
  ASSERT_GE(M, 0);
  EXPECT_EQ(T.RowCount(), 28u);
  int Bitmaps = 0, Memos = 0;
  for (std::size_t R = 0; R < T.RowCount(); ++R) {
    const Value V = T.Get(R, G);
    if (!V.IsBlank()) {
      ASSERT_EQ(V.kind, Value::Kind::Bytes);
      // Makes sure the two bytes read at offset 8 exist. "BM" is the signature that opens a
      // Windows bitmap, here after an eight-byte prefix.
      ASSERT_GT(V.Str.size(), 10u);
      EXPECT_EQ(V.Str.substr(8, 2), "BM") << "row " << R;
      ++Bitmaps;
    }
    const Value Memo = T.Get(R, M);
    if (!Memo.IsBlank() && Memo.Str.size() > 50) ++Memos;
  }
  // Blank cells are allowed above, so without these lower bounds a reader that returned blanks
  // throughout would pass.
  EXPECT_GT(Bitmaps, 20);
  EXPECT_GT(Memos, 10);
}

TEST_F(SamplesTest, MemoTextComesFromTheBlobFile) {
  const Table T = Table::Open(Find("memo.db"));
  EXPECT_FALSE(T.BlobPath().empty());
  const Value V = T.Get(0, 1);
  ASSERT_EQ(V.kind, Value::Kind::Text);
  EXPECT_FALSE(V.Str.empty());
}

TEST_F(SamplesTest, EmptyTablesHaveNoRows) {
  for (const char* Name : {"empty.db", "fk1.db"}) {
    const Table T = Table::Open(Find(Name));
    EXPECT_EQ(T.RowCount(), 0u) << Name;
    // A table without rows still has to describe its columns.
    EXPECT_FALSE(T.Fields().empty()) << Name;
  }
}

}  // namespace
