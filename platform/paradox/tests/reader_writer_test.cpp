// SPDX-License-Identifier: MIT
// The reader over tables made by the writer: every layout the writer offers reads back value for
// value.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "paradox/CodePage.h"
#include "paradox/Error.h"
#include "paradox/Reader.h"
#include "paradox/Writer.h"
#include "testsupport/ScratchFolder.h"

using paradox::Field;
using paradox::FieldType;
using paradox::Table;
using paradox::Value;

namespace {

// Writes tables with the writer, reads them back and compares the two. kFields and Rows describe
// one fixed table, which is written in each combination of version, key and block size, and then
// cut short at each possible length to see when the reader accepts it. The code page tests instead
// collect the characters a page defines, pack them into rows and expect the same text and field
// names back. Rows lists its values by position in kFields, so the two must change together.
const std::vector<Field> kFields = {
    {"Controle", FieldType::Short, 2}, {"Pergunta", FieldType::Alpha, 255},
    {"Total", FieldType::Long, 4},     {"Numero", FieldType::AutoIncrement, 4},
    {"Nota", FieldType::Number, 8},    {"Preço", FieldType::Money, 8},
    {"Certo", FieldType::Logical, 1},  {"Dia", FieldType::Date, 4},
    {"Hora", FieldType::Time, 4},      {"Momento", FieldType::Timestamp, 8},
    {"Octetos", FieldType::Bytes, 3},
};

std::vector<std::vector<Value>> Rows(int Count) {
  std::vector<std::vector<Value>> Rows;
  for (int I = 0; I < Count; ++I) {
    // Rows 3, 10, 17 and so on are blank but for their number. Field 0 stays filled because it is
    // the key in the keyed layouts, where Paradox keys are the leading fields, and so has to
    // differ from row to row.
    if (I % 7 == 3) {
      Rows.push_back(std::vector<Value>(kFields.size(), Value::Blank()));
      Rows.back()[0] = Value::Integer(I);
      continue;
    }
    // The values mix signs and zeros, so that a zero has to come back as a zero and not as a
    // blank: row 1 holds -1000 in Total, row 2 holds 0. The byte string is given its length of 3,
    // since a plain literal would end at the embedded NUL and keep only "a".
    Rows.push_back({Value::Integer(I), Value::Text("Questão nº " + std::to_string(I) + " – ação"),
                    Value::Integer(I % 2 ? -I * 1000 : 0), Value::Integer(I + 1),
                    Value::Number(I * 0.5 - 3), Value::Number(I % 3 ? 0.0 : -12.75),
                    Value::Logical(I % 2 == 0), Value::Date(738000 + I), Value::Time(I * 1001),
                    Value::Timestamp(738000.0 * 86400000 + I),
                    Value::Bytes(std::string("a\0c", 3))});
  }
  return Rows;
}

using Layout = std::tuple<int, bool, int>;  // version, keyed, block KiB

class WriterLayoutTest : public ::testing::TestWithParam<Layout> {
 protected:
  testsupport::ScratchFolder dir_{"reader_writer"};
  // Must stay below dir_: members are initialised in the order they are declared, and the path is
  // built from the folder.
  const std::string path_ = dir_.PathOf("t.db");
};

TEST_P(WriterLayoutTest, ReadsBackEveryValueInOrder) {
  paradox::WriteOptions Options;
  // The order here has to match the order of the parts of Layout.
  std::tie(Options.Version, Options.Keyed, Options.BlockSizeKiB) = GetParam();
  // The fields add up to 301 bytes a record. With 6 bytes ahead of the records in each block, 1
  // KiB has room for three, so 60 rows spread over many blocks, while 32 KiB has room for 108 and
  // holds them all in one.
  const auto Written = Rows(60);
  paradox::WriteTable(path_, kFields, Written, Options);
  const Table T = Table::Open(path_);
  EXPECT_EQ(T.VersionByte(), Options.Version == 4 ? 9 : 12);
  EXPECT_EQ(T.FileType(), Options.Keyed ? 0 : 2);
  EXPECT_EQ(T.BlockSize(), Options.BlockSizeKiB * 1024);
  EXPECT_EQ(T.KeyFieldCount(), Options.Keyed ? 1 : 0);
  ASSERT_EQ(T.Fields(), kFields);
  // Fatal, so that the loops below cannot ask for rows the table does not have.
  ASSERT_EQ(T.RowCount(), Written.size());
  for (std::size_t R = 0; R < Written.size(); ++R)
    for (std::size_t F = 0; F < kFields.size(); ++F)
      EXPECT_EQ(T.Get(R, static_cast<int>(F)), Written[R][F]) << "row " << R << " field " << F;
  EXPECT_EQ(T.GetText(1, 1), "Questão nº 1 – ação");
}

// A fixture type of its own lets the test be instantiated with fewer layouts, as it parses the
// file again for each byte of its length.
class WriterTruncationTest : public WriterLayoutTest {};

TEST_P(WriterTruncationTest, EveryPrefixIsTruncatedOrWhole) {
  paradox::WriteOptions Options;
  std::tie(Options.Version, Options.Keyed, Options.BlockSizeKiB) = GetParam();
  paradox::WriteTable(path_, kFields, Rows(9), Options);
  std::ifstream In(path_, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  const Table Whole = Table::FromBytes("w.db", Bytes);
  // Short prefixes fail as truncated; from the end of the last record on, all read whole.
  std::size_t FirstWhole = 0;
  // The full length is left out, because Whole already covers it. FirstWhole stays 0 until a
  // prefix is accepted.
  for (std::size_t Length = 0; Length < Bytes.size(); ++Length) {
    try {
      const Table T = Table::FromBytes("w.db", Bytes.substr(0, Length));
      if (FirstWhole == 0) FirstWhole = Length;
      ASSERT_EQ(T.RowCount(), Whole.RowCount()) << Length;
      for (std::size_t R = 0; R < T.RowCount(); ++R)
        for (int F = 0; F < static_cast<int>(kFields.size()); ++F)
          ASSERT_EQ(T.Get(R, F), Whole.Get(R, F)) << Length;
    } catch (const paradox::TruncatedError& E) {
      // Once one prefix reads, longer ones must read too, so a truncation error after that point
      // is a failure. Other exception types are not caught and fail the test.
      ASSERT_EQ(FirstWhole, 0u) << "prefix of " << Length
                                << " fails after a shorter one read: " << E.what();
    }
  }
  const std::size_t RecordSize = static_cast<std::size_t>(Whole.RecordSize());
  EXPECT_GT(FirstWhole, static_cast<std::size_t>(Whole.HeaderSize()) + 6 + RecordSize);
  // The first accepted prefix must end exactly at the end of a record. With 1 KiB blocks filled
  // three records at a time, nine rows end 6 + 3 * 301 = 909 bytes into the third block, and 909 %
  // 301 leaves the 6 bytes ahead of the records.
  EXPECT_EQ((FirstWhole - Whole.HeaderSize()) % Whole.BlockSize() % RecordSize, 6u % RecordSize);
}

// "Paradox7_Keyed_16KiB": the version, heap or keyed, the block size.
std::string LayoutName(const ::testing::TestParamInfo<std::tuple<int, bool, int>>& Info) {
  // Test names may hold only letters, digits and underscores and must differ within a suite, so
  // all three parts go into the name.
  const auto& [Version, Keyed, BlockSizeKiB] = Info.param;
  return "Paradox" + std::to_string(Version) + (Keyed ? "_Keyed_" : "_Heap_") +
         std::to_string(BlockSizeKiB) + "KiB";
}

// Two versions, with and without a key, in six block sizes: 24 layouts.
INSTANTIATE_TEST_SUITE_P(Layouts, WriterLayoutTest,
                         ::testing::Combine(::testing::Values(4, 7), ::testing::Bool(),
                                            ::testing::Values(1, 2, 4, 8, 16, 32)),
                         LayoutName);
INSTANTIATE_TEST_SUITE_P(Layouts, WriterTruncationTest,
                         ::testing::Combine(::testing::Values(4, 7), ::testing::Bool(),
                                            ::testing::Values(1, 2, 4)),
                         LayoutName);

// The last four are double-byte pages and take the path through lead and trail bytes below; the
// others are single-byte.
constexpr int kCodePages[] = {437,  737,  775,  850,  852,  855, 857,  860,  861,  862,
                              863,  864,  865,  866,  869,  874, 1250, 1251, 1252, 1253,
                              1254, 1255, 1256, 1257, 1258, 932, 936,  949,  950};

// Every character CodePage defines, in UTF-8: each byte from 0x01 up, and after
// each byte that is no character alone (a lead byte) each pair it starts, that
// decodes to one character other than U+FFFD.
std::set<std::string> DefinedCharacters(int CodePage) {
  const std::string kReplacement = "\xEF\xBF\xBD";
  auto OneCharacter = [&](const std::string& Utf8) {
    std::size_t Count = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which is the number of
    // characters: C3 A9 counts as one. An empty result counts as zero and is refused.
    for (char C : Utf8) Count += (static_cast<unsigned char>(C) & 0xC0) != 0x80;
    return Count == 1 && Utf8 != kReplacement;
  };
  std::set<std::string> Characters;
  for (int First = 1; First < 256; ++First) {
    const std::string Byte(1, static_cast<char>(First));
    const std::string Alone = paradox::DecodeToUtf8(Byte, CodePage);
    if (OneCharacter(Alone)) {
      Characters.insert(Alone);
      continue;
    }
    // In a single-byte page an undefined byte starts no pair, so it is simply passed over.
    if (paradox::IsSingleByteCodePage(CodePage)) continue;
    // The trail bytes of these double-byte pages do not begin below 0x40.
    for (int Trail = 0x40; Trail < 256; ++Trail) {
      const std::string Pair = paradox::DecodeToUtf8(Byte + static_cast<char>(Trail), CodePage);
      // Several codes may decode to the same character; the set keeps it once.
      if (OneCharacter(Pair)) Characters.insert(Pair);
    }
  }
  return Characters;
}

class CodePageRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(CodePageRoundTrip, EveryDefinedCharacterReadsBackAsWritten) {
  const int CodePage = GetParam();
  const std::set<std::string> Characters = DefinedCharacters(CodePage);
  // Guards against an almost empty set, which would make the round trip pass without testing much.
  // Of the 255 bytes tried, a single-byte page may leave up to 31 undefined.
  ASSERT_GE(Characters.size(), paradox::IsSingleByteCodePage(CodePage) ? 224u : 7000u);
  // Rows of at most 255 bytes in the code page, holding every character once.
  std::vector<std::vector<Value>> Rows;
  std::string Text;
  std::size_t Bytes = 0;
  std::string NonAscii;
  for (const std::string& Character : Characters) {
    const std::optional<std::string> Encoded = paradox::EncodeFromUtf8(Character, CodePage);
    ASSERT_TRUE(Encoded.has_value()) << "a character of " << CodePage << " does not encode";
    // The limit counts bytes in the code page, not in UTF-8, because that is what the field's 255
    // bytes hold. The row is closed before the character that would overflow it.
    if (Bytes + Encoded->size() > 255) {
      Rows.push_back({Value::Integer(static_cast<std::int64_t>(Rows.size())), Value::Text(Text)});
      Text.clear();
      Bytes = 0;
    }
    Text += Character;
    Bytes += Encoded->size();
    // The size is tested before appending, so the string may pass 12 bytes by part of a
    // character's length but never ends inside one.
    if (static_cast<unsigned char>(Character[0]) >= 0x80 && NonAscii.size() < 12)
      NonAscii += Character;
  }
  // The loop stores a row only when the next character does not fit, so the last one is still
  // pending here.
  Rows.push_back({Value::Integer(static_cast<std::int64_t>(Rows.size())), Value::Text(Text)});
  // A field name in the code page too, at most 25 bytes in it.
  std::string Name = "T";
  for (std::size_t At = 0; At < NonAscii.size();) {
    std::size_t Next = At + 1;
    // Steps over continuation bytes, so the name grows by whole characters.
    while (Next < NonAscii.size() && (static_cast<unsigned char>(NonAscii[Next]) & 0xC0) == 0x80)
      ++Next;
    const std::string Longer = Name + NonAscii.substr(At, Next - At);
    // The name stops before it would pass nine bytes in the code page, "T" included: room for up
    // to four two-byte characters.
    if (paradox::EncodeFromUtf8(Longer, CodePage)->size() > 9) break;
    Name = Longer;
    At = Next;
  }
  const std::vector<Field> Fields = {{"Ordem", FieldType::Short, 2}, {Name, FieldType::Alpha, 255}};
  const testsupport::ScratchFolder Dir("reader_writer_cp");
  const std::string Path = Dir.PathOf("t.db");
  paradox::WriteOptions Options;
  Options.CodePage = CodePage;
  paradox::WriteTable(Path, Fields, Rows, Options);
  const Table T = Table::Open(Path);
  EXPECT_EQ(T.CodePage(), CodePage);
  EXPECT_EQ(T.Fields(), Fields);
  ASSERT_EQ(T.RowCount(), Rows.size());
  for (std::size_t R = 0; R < Rows.size(); ++R) {
    EXPECT_EQ(T.Get(R, 0), Rows[R][0]);
    EXPECT_EQ(T.Get(R, 1), Rows[R][1]) << "row " << R;
    // GetText has to agree with the text inside the value that Get returns.
    EXPECT_EQ(T.GetText(R, 1), Rows[R][1].Str) << "row " << R;
  }
}

INSTANTIATE_TEST_SUITE_P(AllCodePages, CodePageRoundTrip, ::testing::ValuesIn(kCodePages),
                         [](const auto& Info) { return "CP" + std::to_string(Info.param); });

}  // namespace
