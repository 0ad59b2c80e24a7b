// The reader over tables made by the writer: every layout the writer offers reads back value for
// value.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "paradox/Error.h"
#include "paradox/Reader.h"
#include "paradox/Writer.h"
#include "testsupport/ScratchFolder.h"

using paradox::Field;
using paradox::FieldType;
using paradox::Table;
using paradox::Value;

namespace {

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
    if (I % 7 == 3) {
      Rows.push_back(std::vector<Value>(kFields.size(), Value::Blank()));
      Rows.back()[0] = Value::Integer(I);
      continue;
    }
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
  const std::string path_ = dir_.PathOf("t.db");
};

TEST_P(WriterLayoutTest, ReadsBackEveryValueInOrder) {
  paradox::WriteOptions Options;
  std::tie(Options.Version, Options.Keyed, Options.BlockSizeKiB) = GetParam();
  const auto Written = Rows(60);
  paradox::WriteTable(path_, kFields, Written, Options);
  const Table T = Table::Open(path_);
  EXPECT_EQ(T.VersionByte(), Options.Version == 4 ? 9 : 12);
  EXPECT_EQ(T.FileType(), Options.Keyed ? 0 : 2);
  EXPECT_EQ(T.BlockSize(), Options.BlockSizeKiB * 1024);
  EXPECT_EQ(T.KeyFieldCount(), Options.Keyed ? 1 : 0);
  ASSERT_EQ(T.Fields(), kFields);
  ASSERT_EQ(T.RowCount(), Written.size());
  for (std::size_t R = 0; R < Written.size(); ++R)
    for (std::size_t F = 0; F < kFields.size(); ++F)
      EXPECT_EQ(T.Get(R, static_cast<int>(F)), Written[R][F]) << "row " << R << " field " << F;
  EXPECT_EQ(T.GetText(1, 1), "Questão nº 1 – ação");
}

class WriterTruncationTest : public WriterLayoutTest {};

TEST_P(WriterTruncationTest, EveryPrefixIsTruncatedOrWhole) {
  paradox::WriteOptions Options;
  std::tie(Options.Version, Options.Keyed, Options.BlockSizeKiB) = GetParam();
  paradox::WriteTable(path_, kFields, Rows(9), Options);
  std::ifstream In(path_, std::ios::binary);
  const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  const Table Whole = Table::FromBytes("w.db", Bytes);
  // Short prefixes fail as truncated; from the end of the last record on, all read whole.
  std::size_t FirstWhole = 0;
  for (std::size_t Length = 0; Length < Bytes.size(); ++Length) {
    try {
      const Table T = Table::FromBytes("w.db", Bytes.substr(0, Length));
      if (FirstWhole == 0) FirstWhole = Length;
      ASSERT_EQ(T.RowCount(), Whole.RowCount()) << Length;
      for (std::size_t R = 0; R < T.RowCount(); ++R)
        for (int F = 0; F < static_cast<int>(kFields.size()); ++F)
          ASSERT_EQ(T.Get(R, F), Whole.Get(R, F)) << Length;
    } catch (const paradox::TruncatedError& E) {
      ASSERT_EQ(FirstWhole, 0u) << "prefix of " << Length
                                << " fails after a shorter one read: " << E.what();
    }
  }
  const std::size_t RecordSize = static_cast<std::size_t>(Whole.RecordSize());
  EXPECT_GT(FirstWhole, static_cast<std::size_t>(Whole.HeaderSize()) + 6 + RecordSize);
  EXPECT_EQ((FirstWhole - Whole.HeaderSize()) % Whole.BlockSize() % RecordSize, 6u % RecordSize);
}

INSTANTIATE_TEST_SUITE_P(Layouts, WriterLayoutTest,
                         ::testing::Combine(::testing::Values(4, 7), ::testing::Bool(),
                                            ::testing::Values(1, 2, 4, 8, 16, 32)));
INSTANTIATE_TEST_SUITE_P(Layouts, WriterTruncationTest,
                         ::testing::Combine(::testing::Values(4, 7), ::testing::Bool(),
                                            ::testing::Values(1, 2, 4)));

TEST(ReaderOverWriter, DecodesTheWritersCodePages) {
  const testsupport::ScratchFolder Dir("reader_writer_cp");
  const std::string Path = Dir.PathOf("t.db");
  for (int CodePage : {437, 850, 852, 860, 863, 865, 866, 1250, 1251, 1252}) {
    SCOPED_TRACE(CodePage);
    const std::string Text = CodePage == 866 || CodePage == 1251 ? "Вопрос" : "Café é";
    paradox::WriteOptions Options;
    Options.CodePage = CodePage;
    paradox::WriteTable(Path, {{Text, FieldType::Alpha, 20}}, {{Value::Text(Text)}}, Options);
    const Table T = Table::Open(Path);
    EXPECT_EQ(T.CodePage(), CodePage);
    EXPECT_EQ(T.Fields()[0].Name, Text);
    EXPECT_EQ(T.GetText(0, 0), Text);
  }
}

}  // namespace
