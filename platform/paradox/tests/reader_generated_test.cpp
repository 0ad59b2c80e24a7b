// SPDX-License-Identifier: MIT
// The reader against generated table images: every shape, every type, blanks, chain order, code
// pages; read whole and row by row.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "paradox/Error.h"
#include "paradox/Reader.h"
#include "testsupport/TableImage.h"
#include "testsupport/Throws.h"

namespace ti = paradox::testimage;
using paradox::FieldType;
using paradox::OpenOptions;
using paradox::RowStream;
using paradox::Table;
using paradox::Value;

namespace {

// The length 8 is needed because the literal holds NUL bytes: built from the pointer alone, the
// string would stop after its first byte. With "BM1234" the value is 14 bytes.
const std::string kPicture = std::string("\x01\x00\x00\x01\x06\x00\x00\x00", 8) + "BM1234";
// Day 739000 in milliseconds plus a time of day, 40271500 ms or 11:11:11.5, the same numbers as
// the Date and Time cells of the first row. The sum is below 2^53, so a double holds it exactly
// and the values can be compared with ==.
const double kStamp = 739000.0 * 86400000.0 + 40271500.0;

// The values AllTypes stores, row by row, in field order.
std::vector<std::vector<Value>> AllTypesValues() {
  // Each row has 17 values in the order of ti::AllTypesFields, so a field added there needs a
  // value here in every row. Row 0 is ordinary data, row 1 sets stored zeros beside blanks, row 2
  // is all blank, and row 3 has negatives and limits such as 86399999, the last millisecond of a
  // day. "\0\0\0\x01" needs its length of 4, or it would be an empty string.
  return {
      {Value::Integer(1), Value::Integer(100000), Value::Integer(1), Value::Text("Olá mundo"),
       Value::Number(3.5), Value::Number(-2.25), Value::Logical(true), Value::Date(739000),
       Value::Time(40271500), Value::Timestamp(kStamp), Value::Bcd("12.34"),
       Value::Bytes(std::string("\x01\x02\x03\x04", 4)), Value::Text("curto"),
       Value::Bytes(std::string(5000, 'x')), Value::Text("\x07rico"), Value::Blank(),
       Value::Bytes(kPicture)},
      {Value::Integer(0), Value::Integer(0), Value::Integer(2), Value::Blank(), Value::Number(0.0),
       Value::Number(0.0), Value::Logical(false), Value::Date(1), Value::Time(0),
       Value::Timestamp(0.0), Value::Bcd("0.00"), Value::Blank(),
       Value::Text("texto longo com acentuação"), Value::Blank(), Value::Text(std::string(32, 'r')),
       Value::Blank(), Value::Blank()},
      std::vector<Value>(17, Value::Blank()),
      {Value::Integer(-1), Value::Integer(-100000), Value::Integer(3), Value::Text("  espaços  "),
       Value::Number(-1e300), Value::Number(0.01), Value::Logical(false), Value::Date(-5),
       Value::Time(86399999), Value::Timestamp(-86400000.0), Value::Bcd("-1.23"),
       Value::Bytes(std::string("\0\0\0\x01", 4)), Value::Blank(), Value::Blank(), Value::Blank(),
       Value::Bytes(kPicture), Value::Blank()},
  };
}

void ExpectAllTypesRows(const Table& T) {
  const auto Expected = AllTypesValues();
  // The counts are asserted, not just expected, because the loops below index by them. A failed
  // ASSERT leaves only this function; the calling test goes on.
  ASSERT_EQ(T.RowCount(), Expected.size());
  const auto Fields = ti::AllTypesFields();
  ASSERT_EQ(T.Fields().size(), Fields.size());
  for (std::size_t F = 0; F < Fields.size(); ++F) {
    EXPECT_EQ(T.Fields()[F].Name, Fields[F].Name);
    EXPECT_EQ(T.Fields()[F].Type, Fields[F].Type);
    EXPECT_EQ(T.Fields()[F].Size, Fields[F].Size);
  }
  for (std::size_t R = 0; R < Expected.size(); ++R)
    for (std::size_t F = 0; F < Fields.size(); ++F) {
      const Value Got = T.Get(R, static_cast<int>(F));
      EXPECT_EQ(Got, Expected[R][F]) << "row " << R << " field " << Fields[F].Name;
      // Blankness is checked apart from the value, so IsBlank has to agree with what Get returns
      // for the same cell.
      EXPECT_EQ(T.IsBlank(R, static_cast<int>(F)), Expected[R][F].IsBlank())
          << "row " << R << " field " << Fields[F].Name;
    }
}

// The same rows through a stream, with the texts also as Text gives them.
void ExpectAllTypesRows(RowStream S) {
  const auto Expected = AllTypesValues();
  const auto Fields = ti::AllTypesFields();
  ASSERT_EQ(S.Fields().size(), Fields.size());
  EXPECT_EQ(S.RowCount(), Expected.size());
  std::size_t R = 0;
  // Next has to succeed before a row can be read, the first one included. R counts the rows
  // independently, so S.Row() is checked against it and not trusted.
  for (; S.Next(); ++R) {
    // A stream that gives too many rows stops here, before Expected[R] would be read past its end.
    // One that ends early is caught by the count after the loop.
    ASSERT_LT(R, Expected.size());
    EXPECT_EQ(S.Row(), R);
    for (std::size_t F = 0; F < Fields.size(); ++F) {
      const int Field = static_cast<int>(F);
      EXPECT_EQ(S.Get(Field), Expected[R][F]) << "row " << R << " field " << Fields[F].Name;
      EXPECT_EQ(S.IsBlank(Field), Expected[R][F].IsBlank())
          << "row " << R << " field " << Fields[F].Name;
      if (Fields[F].Type == FieldType::Alpha) {
        EXPECT_EQ(S.Text(Field), Expected[R][F].Str) << "row " << R << " field " << Fields[F].Name;
      }
    }
  }
  EXPECT_EQ(R, Expected.size());
}

using Shape = std::tuple<int, int, int>;  // version byte, file type, block KiB

class ShapeTest : public ::testing::TestWithParam<Shape> {
 protected:
  // Turns the test parameter into an image layout. File type 0 gets one key field and the other
  // type used here, 2, gets none, so KeyFieldCount is tested with both answers.
  ti::ImageLayout Layout() const {
    ti::ImageLayout L;
    std::tie(L.Version, L.FileType, L.BlockKiB) = GetParam();
    L.KeyFields = L.FileType == 0 ? 1 : 0;
    return L;
  }
};

TEST_P(ShapeTest, ReadsHeaderFactsAndEveryValue) {
  const ti::ImageLayout L = Layout();
  const ti::TableFiles Files = ti::AllTypes(L);
  const Table T = Table::FromBytes("tabela.db", Files.Db, Files.Mb);
  EXPECT_EQ(T.VersionByte(), L.Version);
  EXPECT_EQ(T.FileType(), L.FileType);
  EXPECT_EQ(T.BlockSize(), L.BlockKiB * 1024);
  EXPECT_EQ(T.KeyFieldCount(), L.KeyFields);
  EXPECT_EQ(T.CodePage(), 1252);
  // The expected header size comes from the image builder's own offsets for the same fields and
  // layout, so it follows the shape and is not a fixed number.
  EXPECT_EQ(static_cast<std::size_t>(T.HeaderSize()), ti::OffsetsOf(Files.Fields, L).HeaderSize);
  if (L.Version == 3) {
    EXPECT_LT(T.HeaderSize(), 2048);
  }
  ExpectAllTypesRows(T);
  // This stream serves only for the header facts, compared with the layout or with the whole
  // table. The rows are read from a second stream over the same bytes, handed over by value and
  // run to its end.
  const RowStream S = RowStream::FromBytes("tabela.db", Files.Db, Files.Mb);
  EXPECT_EQ(S.VersionByte(), L.Version);
  EXPECT_EQ(S.FileType(), L.FileType);
  EXPECT_EQ(S.BlockSize(), L.BlockKiB * 1024);
  EXPECT_EQ(S.KeyFieldCount(), L.KeyFields);
  EXPECT_EQ(S.HeaderSize(), T.HeaderSize());
  EXPECT_EQ(S.RecordSize(), T.RecordSize());
  EXPECT_EQ(S.CodePage(), 1252);
  EXPECT_EQ(S.BlobPath(), T.BlobPath());
  EXPECT_EQ(S.FieldIndex("Nota"), T.FieldIndex("Nota"));
  ExpectAllTypesRows(RowStream::FromBytes("tabela.db", Files.Db, Files.Mb));
}

TEST_P(ShapeTest, FollowsAChainOfManyBlocksPastFreeOnes) {
  ti::ImageLayout L = Layout();
  // One record per block spreads the four rows over four blocks, so even the largest block size
  // has links to follow. The two free blocks must add no rows: the expected values are the same as
  // in the test above.
  L.RecordsPerBlock = 1;
  L.FreeBlocks = 2;
  const ti::TableFiles Files = ti::AllTypes(L);
  ExpectAllTypesRows(Table::FromBytes("tabela.db", Files.Db, Files.Mb));
  ExpectAllTypesRows(RowStream::FromBytes("tabela.db", Files.Db, Files.Mb));
}

// "Version12_Type2_16KiB": the version byte, the file type, the block size.
std::string ShapeName(const ::testing::TestParamInfo<std::tuple<int, int, int>>& Info) {
  // The name must be unique for each shape and hold only letters, digits and underscores, as
  // GoogleTest requires of parameter names.
  const auto& [Version, FileType, BlockKiB] = Info.param;
  return "Version" + std::to_string(Version) + "_Type" + std::to_string(FileType) + "_" +
         std::to_string(BlockKiB) + "KiB";
}

// 7 versions, 2 file types and 6 block sizes make 84 shapes, and each runs both ShapeTest tests.
INSTANTIATE_TEST_SUITE_P(AllVersions, ShapeTest,
                         ::testing::Combine(::testing::Values(3, 4, 5, 9, 10, 11, 12),
                                            ::testing::Values(0, 2),
                                            ::testing::Values(1, 2, 4, 8, 16, 32)),
                         ShapeName);

TEST(ReaderValues, BlankIsNotZero) {
  const ti::TableFiles Files = ti::AllTypes();
  const Table T = Table::FromBytes("tabela.db", Files.Db, Files.Mb);
  // Fields 0 and 1 are integers, stored as zero in row 1 and blank in row 2. GetInteger returns 0
  // for both, so only IsBlank tells them apart; in the same way GetText gives "" for a blank text.
  for (int F : {0, 1}) {
    EXPECT_FALSE(T.IsBlank(1, F));
    EXPECT_TRUE(T.IsBlank(2, F));
    EXPECT_EQ(T.GetInteger(1, F), 0);
    EXPECT_EQ(T.GetInteger(2, F), 0);
  }
  EXPECT_EQ(T.GetText(2, 3), "");
  EXPECT_EQ(T.GetText(0, 3), "Olá mundo");
}

// One BCD cell: its 32 digits (":" stands for the nibble 10), decimals, sign and text.
struct BcdCase {
  const char* Name;
  // Written most significant digit first, with the decimal point left out: the last Decimals
  // digits are the fraction. ":" follows "9" in ASCII, so it is the character for '0' + 10.
  std::string Digits;
  int Decimals;
  bool Negative;
  std::string Text;
};

class BcdTest : public ::testing::TestWithParam<BcdCase> {};

TEST_P(BcdTest, DecodesToDecimalText) {
  const BcdCase& Case = GetParam();
  // For a Bcd field the size slot carries the number of decimals, not a width in bytes. The stored
  // width is 17 whatever that number is, which StorageSize has to report.
  const std::string Db = ti::BuildTable({{FieldType::Bcd, Case.Decimals, "Valor"}},
                                        {ti::Bcd(Case.Digits, Case.Decimals, Case.Negative)});
  const Table T = Table::FromBytes("t.db", Db);
  EXPECT_EQ(T.Fields()[0].StorageSize(), 17);
  EXPECT_EQ(T.Get(0, 0), Value::Bcd(Case.Text));
}

// A nibble of ten counts as ten units of its place and carries: digits 9, 10, 5 with one decimal
// give 9*10 + 10 = 100, then .5, so "100.5". Negative zero loses its sign, and a value that is all
// decimals still gets a "0" before the point.
INSTANTIATE_TEST_SUITE_P(
    Cases, BcdTest,
    ::testing::Values(BcdCase{"Whole", "00000000000000000000000000000042", 0, false, "42"},
                      BcdCase{"NegativeWhole", "00000000000000000000000000000042", 0, true, "-42"},
                      BcdCase{"NegativeZero", "00000000000000000000000000000000", 0, true, "0"},
                      BcdCase{"AllDecimals", "50000000000000000000000000000000", 32, false,
                              "0.50000000000000000000000000000000"},
                      BcdCase{"NegativeAllDecimals", "50000000000000000000000000000000", 32, true,
                              "-0.50000000000000000000000000000000"},
                      BcdCase{"AllNines", "99999999999999999999999999999999", 4, false,
                              "9999999999999999999999999999.9999"},
                      BcdCase{"NibbleTen", "0000000000000000000000000000000:", 0, false, "10"},
                      BcdCase{"NibbleTenCarries", "000000000000000000000000000009:5", 1, false,
                              "100.5"}),
    [](const ::testing::TestParamInfo<BcdCase>& Info) { return std::string(Info.param.Name); });

TEST(ReaderValues, FieldIndexMatchesExactNames) {
  // The second name is stored as code page 1252 bytes but looked up in UTF-8. The match is exact
  // in case and trailing spaces, and a miss gives -1. No rows are needed, as the fields come from
  // the header.
  std::vector<ti::ImageField> Fields = {{FieldType::Short, 2, "Controle"},
                                        {FieldType::Alpha, 10, "Situa\xE7\xE3o"}};
  const Table T = Table::FromBytes("t.db", ti::BuildTable(Fields, {}));
  EXPECT_EQ(T.FieldIndex("Controle"), 0);
  EXPECT_EQ(T.FieldIndex("Situação"), 1);
  EXPECT_EQ(T.FieldIndex("situação"), -1);
  EXPECT_EQ(T.FieldIndex("Controle "), -1);
  EXPECT_EQ(T.FieldIndex(""), -1);
}

std::vector<std::string> NumberedRows(int Count) {
  std::vector<std::string> Rows;
  // Numbers start at 1 so that with one record per block, row N lies in block N and its Controle
  // value names its block. The cast to 16 bits limits Count to 32767.
  for (int I = 1; I <= Count; ++I)
    Rows.push_back(ti::Short(static_cast<std::int16_t>(I)) + ti::Alpha("linha", 30));
  return Rows;
}

// The order and the width 30 must match the records NumberedRows builds, as those are raw bytes
// with no field marks.
const std::vector<ti::ImageField> kTwoFields = {{FieldType::Short, 2, "Controle"},
                                                {FieldType::Alpha, 30, "Texto"}};

TEST(ReaderChain, RowsComeInChainOrderAndFreeBlocksAreSkipped) {
  ti::ImageLayout L;
  L.BlockKiB = 1;
  L.RecordsPerBlock = 1;
  L.FreeBlocks = 1;
  std::string Db = ti::BuildTable(kTwoFields, NumberedRows(3), L);
  // Chain 1 -> 3 -> 2; block 4 is free and full of stale bytes.
  ti::PutLe16(Db, ti::BlockStart(Db, 1), 3);
  ti::PutLe16(Db, ti::BlockStart(Db, 3), 2);
  // The first two bytes of a block hold the number of the next one, low byte first, and 0 ends the
  // chain. The rows are therefore expected as 1, 3, 2, not in the order the blocks lie in the
  // file.
  ti::PutLe16(Db, ti::BlockStart(Db, 2), 0);
  ti::PutLe16(Db, 0x10, 2);
  const Table T = Table::FromBytes("t.db", Db);
  ASSERT_EQ(T.RowCount(), 3u);
  EXPECT_EQ(T.GetInteger(0, 0), 1);
  EXPECT_EQ(T.GetInteger(1, 0), 3);
  EXPECT_EQ(T.GetInteger(2, 0), 2);
}

TEST(ReaderCodePages, OldTablesUseTheDefaultOrTheCallersCodePage) {
  ti::ImageLayout L;
  L.Version = 3;
  L.BlockKiB = 1;
  std::vector<std::string> Rows = {ti::Short(1) + ti::Alpha("Ol\xE1", 30)};
  const std::string Db = ti::BuildTable(
      {{FieldType::Short, 2, "N\xFAmero"}, {FieldType::Alpha, 30, "Texto"}}, Rows, L);
  // The same bytes are opened twice. 0xE1 is "á" in code page 1252, used when the caller names
  // none, and "ß" in 850, so the text shows which page was applied.
  const Table Default = Table::FromBytes("t.db", Db);
  EXPECT_EQ(Default.CodePage(), 1252);
  EXPECT_EQ(Default.GetText(0, 1), "Olá");
  EXPECT_EQ(Default.Fields()[0].Name, "Número");
  OpenOptions Options;
  Options.DefaultCodePage = 850;
  const Table Dos = Table::FromBytes("t.db", Db, std::nullopt, Options);
  EXPECT_EQ(Dos.CodePage(), 850);
  EXPECT_EQ(Dos.GetText(0, 1), "Olß");
  EXPECT_EQ(Dos.Get(0, 1), Value::Text("Olß"));
}

TEST(ReaderCodePages, AHeaderWithoutCodePageUsesTheDefault) {
  ti::ImageLayout L;
  L.Version = 11;
  // Code page 0 in the header counts as none given, so a version 11 table also falls back to 1252
  // or to the caller's DefaultCodePage.
  L.CodePage = 0;
  const std::string Db = ti::BuildTable({{FieldType::Alpha, 4, "T"}}, {ti::Alpha("\xE1", 4)}, L);
  EXPECT_EQ(Table::FromBytes("t.db", Db).GetText(0, 0), "á");
  OpenOptions Options;
  Options.DefaultCodePage = 850;
  const Table Dos = Table::FromBytes("t.db", Db, std::nullopt, Options);
  EXPECT_EQ(Dos.CodePage(), 850);
  EXPECT_EQ(Dos.GetText(0, 0), "ß");
}

struct StoredText {
  const char* label;
  int code_page;
  std::string bytes;
  std::string utf8;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StoredText. Without it, a case would be printed as a dump of the object's bytes.
void PrintTo(const StoredText& C, std::ostream* Os) { *Os << C.label; }

class ReaderStoredText : public testing::TestWithParam<StoredText> {};

// The reader's own byte-by-byte path and the one through the converter.
TEST_P(ReaderStoredText, DecodesFromTheHeadersCodePage) {
  ti::ImageLayout L;
  L.Version = 11;
  L.CodePage = GetParam().code_page;
  // The bytes of each case must fit in 24; the longest now has 19. The one-byte second field is
  // stored empty, to check that a blank reads as "" through Text and that decoding the first field
  // does not spill into it.
  const std::string Db = ti::BuildTable({{FieldType::Alpha, 24, "T"}, {FieldType::Alpha, 1, "U"}},
                                        {ti::Alpha(GetParam().bytes, 24) + ti::Alpha("", 1)}, L);
  const Table T = Table::FromBytes("t.db", Db);
  EXPECT_EQ(T.CodePage(), GetParam().code_page);
  EXPECT_EQ(T.GetText(0, 0), GetParam().utf8);
  EXPECT_EQ(T.Get(0, 0), Value::Text(GetParam().utf8));
  EXPECT_TRUE(T.IsBlank(0, 1));
  RowStream S = RowStream::FromBytes("t.db", Db);
  ASSERT_TRUE(S.Next());
  EXPECT_EQ(S.Text(0), GetParam().utf8);
  EXPECT_EQ(S.Text(1), "");
  EXPECT_FALSE(S.Next());
}

// A byte or pair with no character becomes one U+FFFD. In ChineseHoles, 0x81 before a space is
// replaced and the space kept, A2 A0 gives a single mark, and the last 0x81 has no second byte.
// ArabicDosPercent shows that bytes below 0x80 are not always ASCII. In these literals a hex
// escape swallows any hex digits after it, so a letter from a to f must not follow directly.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderStoredText,
    testing::Values(StoredText{"Windows1252Holes", 1252, "Avalia\xE7\xE3o \x81\x8D\x8F\x90\x9D fim",
                               "Avaliação \uFFFD\uFFFD\uFFFD\uFFFD\uFFFD fim"},
                    StoredText{"ThaiHole", 874, "\xA1\xDB\xA1", "\u0E01\uFFFD\u0E01"},
                    StoredText{"ArabicDosPercent", 864, "50%", "50\u066A"},
                    StoredText{"Chinese", 936, "\xD6\xD0\xCE\xC4\xCE\xCA\xCC\xE2 ok",
                               "中文问题 ok"},
                    StoredText{"ChineseHoles", 936, "\x81 \xA2\xA0\xD6\xD0\xFF\x81",
                               "\uFFFD \uFFFD中\uFFFD\uFFFD"},
                    StoredText{"Japanese", 932, "\x93\xFA\x96\x7B\x8C\xEA\xB1", "日本語ｱ"},
                    StoredText{"Korean", 949, "\xC7\xD1\xB1\xB9\xBE\xEE", "한국어"},
                    StoredText{"TraditionalChinese", 950, "\xA4\xA4\xA4\xE5", "中文"}),
    [](const auto& Info) { return std::string(Info.param.label); });

// Texts of every length up to their field's, of every byte, ending at a NUL
// anywhere or filling the field, in fields as wide as the decoder's chunks and
// either side of them: a stream's Text and Get decode each as a whole table's
// GetText does, in every kind of code page.
class StreamTextTest : public testing::TestWithParam<int> {};

TEST_P(StreamTextTest, DecodesEveryTextAsTheWholeTable) {
  ti::ImageLayout L;
  L.Version = 12;
  L.CodePage = GetParam();
  L.BlockKiB = 4;
  const int kSizes[] = {1, 7, 8, 15, 16, 17, 31, 32, 33, 100, 255};
  std::vector<ti::ImageField> Fields;
  for (int Size : kSizes)
    Fields.push_back({FieldType::Alpha, Size, "T" + std::to_string(Size)});
  // A fixed seed gives the same texts in every run, so a failure can be repeated. The arithmetic
  // wraps at 32 bits, and the shift drops the low bits, which vary least in this kind of
  // generator.
  std::uint32_t Seed = 12345;
  auto Random = [&Seed] {
    Seed = Seed * 1103515245u + 12345u;
    return Seed >> 16;
  };
  std::vector<std::string> Records;
  // 300 rows are enough for the widest field, 255, to take every length from 0 to 255. A field of
  // 7 runs through lengths 0 to 7 in rows 0 to 7 and is empty again in row 8.
  for (int Row = 0; Row < 300; ++Row) {
    std::string Record;
    for (int Size : kSizes) {
      // Row by row the text grows by one, then starts again; a third of the
      // rows are mostly plain letters, as Portuguese texts are.
      const int Length = Row % (Size + 1);
      std::string Text;
      for (int I = 0; I < Length; ++I) {
        // Random bytes run from 1 to 255, never 0, as a NUL would end the text before its intended
        // length. In every third row about seven bytes in eight are letters from a to z.
        const unsigned Byte = Row % 3 == 0 && Random() % 8 != 0 ? 'a' + Random() % 26
                                                                 : 1 + Random() % 255;
        Text += static_cast<char>(Byte);
      }
      Record += ti::Alpha(Text, Size);
    }
    Records.push_back(Record);
  }
  const std::string Db = ti::BuildTable(Fields, Records, L);
  const Table T = Table::FromBytes("t.db", Db);
  RowStream S = RowStream::FromBytes("t.db", Db);
  std::size_t Rows = 0;
  for (; S.Next(); ++Rows)
    for (int F = 0; F < static_cast<int>(Fields.size()); ++F) {
      // The whole table is the reference here, so this proves only that the two readers agree; the
      // right texts are fixed by ReaderStoredText. ASSERT stops at the first difference instead of
      // reporting thousands.
      ASSERT_EQ(S.Text(F), T.GetText(S.Row(), F)) << "row " << S.Row() << " field " << F;
      ASSERT_EQ(S.Get(F), T.Get(S.Row(), F)) << "row " << S.Row() << " field " << F;
    }
  EXPECT_EQ(Rows, Records.size());
}

// 932 and 936 have two-byte characters, so random bytes there also give broken pairs and lead
// bytes cut off at the end of a field.
INSTANTIATE_TEST_SUITE_P(CodePages, StreamTextTest,
                         testing::Values(437, 850, 866, 874, 1250, 1251, 1252, 1255, 932, 936),
                         [](const auto& Info) { return "CodePage" + std::to_string(Info.param); });

TEST(ReaderCodePages, HeaderCodePageDecodesNamesAndMayBeOverridden) {
  ti::ImageLayout L;
  L.Version = 9;
  L.CodePage = 866;
  const std::string Name = "\x8D\xA0\xA7\xA2\xA0\xAD\xA8\xA5";  // "Название" in cp866
  const std::string Db = ti::BuildTable({{FieldType::Alpha, 10, Name}}, {ti::Alpha(Name, 10)}, L);
  const Table T = Table::FromBytes("t.db", Db);
  EXPECT_EQ(T.CodePage(), 866);
  EXPECT_EQ(T.Fields()[0].Name, "Название");
  EXPECT_EQ(T.GetText(0, 0), "Название");
  EXPECT_EQ(T.FieldIndex("Название"), 0);
  OpenOptions Options;
  // Unlike DefaultCodePage, which fills in where the header gives none, the override wins over the
  // header's 866. It applies to field names too, so the same bytes no longer read as the Russian
  // word.
  Options.CodePageOverride = 1251;
  const Table Over = Table::FromBytes("t.db", Db, std::nullopt, Options);
  EXPECT_EQ(Over.CodePage(), 1251);
  EXPECT_NE(Over.Fields()[0].Name, "Название");
  // An unknown code page fails when the table is opened, not at the first text read, and the
  // message starts with the name passed to FromBytes.
  Options.CodePageOverride = 999;
  EXPECT_THROW_MESSAGE(Table::FromBytes("t.db", Db, std::nullopt, Options),
                       paradox::UnsupportedError, "t.db: code page 999 is not supported");
}

}  // namespace
