// SPDX-License-Identifier: MIT
// Tables written by the writer and read back by the reader give back every
// field description and value, blanks and extremes included.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "paradox/Reader.h"
#include "paradox/Writer.h"
#include "testsupport/ScratchFolder.h"

namespace {

using paradox::Field;
using paradox::FieldType;
using paradox::Value;

// Writes a fixed set of rows to a scratch table under several format options, opens it again and
// compares the header values, the field list and every cell with what went in. Rows supplies the
// values, matched by position to the field list here, so a new field needs a value in each row.
// AsRead turns a written value into the form expected back, and the test maps stored rows to
// written ones, because a keyed table holds them in key order.
const std::vector<Field> kFields = {
    {"Id", FieldType::AutoIncrement, 4}, {"Curto", FieldType::Short, 2},
    {"Longo", FieldType::Long, 4},       {"Texto", FieldType::Alpha, 255},
    {"Letra", FieldType::Alpha, 1},      {"Valor", FieldType::Number, 8},
    {"Preço", FieldType::Money, 8},      {"Sim", FieldType::Logical, 1},
    {"Dia", FieldType::Date, 4},         {"Hora", FieldType::Time, 4},
    {"Quando", FieldType::Timestamp, 8}, {"Bruto", FieldType::Bytes, 3}};

// The Ids run 1, blank, 2147483647, 3, which is not key order, so a keyed table must rearrange the
// rows. Changing an Id or the order of the rows means changing the order list in the test too.
std::vector<std::vector<Value>> Rows() {
  const double tiny = std::numeric_limits<double>::denorm_min();
  // The explicit length 3 on the first row's bytes keeps its leading zeros; built from the literal
  // alone, the string would end at the first one and be empty.
  return {
      {Value::Integer(1), Value::Integer(-32767), Value::Integer(-2147483647),
       Value::Text(std::string(255, 'z')), Value::Text("ç"), Value::Number(-tiny),
       Value::Number(-0.01), Value::Logical(false), Value::Date(-5), Value::Time(0),
       Value::Timestamp(-86400000.0), Value::Bytes(std::string("\0\0\x01", 3))},
      {Value::Blank(), Value::Blank(), Value::Blank(), Value::Blank(), Value::Blank(),
       Value::Blank(), Value::Blank(), Value::Blank(), Value::Blank(), Value::Blank(),
       Value::Blank(), Value::Blank()},
      {Value::Integer(2147483647), Value::Integer(32767), Value::Integer(2147483647),
       Value::Text("Você acertou 10 questões!  "), Value::Text(" "),
       Value::Number(std::numeric_limits<double>::max()), Value::Number(0.0), Value::Logical(true),
       Value::Date(2147483647), Value::Time(86'399'999), Value::Timestamp(63'650'000'000'000.5),
       Value::Bytes("\xFF\xFE\xFD")},
      {Value::Integer(3), Value::Integer(0), Value::Integer(0), Value::Text("A"), Value::Text("D"),
       Value::Number(-std::numeric_limits<double>::infinity()), Value::Number(1e-300),
       Value::Logical(true), Value::Date(1), Value::Time(1), Value::Timestamp(0.0),
       Value::Bytes("a")},
  };
}

// What the reader gives for a value written: an empty text and all-zero bytes are blank,
// and bytes come back padded to the field.
Value AsRead(const Value& Written, const Field& F) {
  // A text of spaces is not empty, so the " " written to Letra is expected back as text, not as a
  // blank.
  if (Written.kind == Value::Kind::Text && Written.Str.empty()) return Value::Blank();
  if (Written.kind == Value::Kind::Bytes) {
    std::string padded = Written.Str;
    // With Size 3, "a" becomes 61 00 00; a string longer than the field would be cut to it.
    padded.resize(static_cast<std::size_t>(F.Size), '\0');
    if (padded.find_first_not_of('\0') == std::string::npos) return Value::Blank();
    return Value::Bytes(padded);
  }
  return Written;
}

// GoogleTest builds a new fixture for each parameter set, so every format writes into its own
// ScratchFolder object.
class WriterRoundTrip : public testing::TestWithParam<paradox::WriteOptions> {
 protected:
  testsupport::ScratchFolder dir_{"writer_roundtrip"};
};

TEST_P(WriterRoundTrip, ReaderGivesBackWhatWasWritten) {
  const paradox::WriteOptions& options = GetParam();
  const std::string path = dir_.PathOf("Volta.db");
  const auto rows = Rows();
  paradox::WriteTable(path, kFields, rows, options);
  const paradox::Table table = paradox::Table::Open(path);
  EXPECT_EQ(table.VersionByte(), options.Version == 7 ? 12 : 9);
  EXPECT_EQ(table.FileType(), options.Keyed ? 0 : 2);
  EXPECT_EQ(table.KeyFieldCount(), options.Keyed ? 1 : 0);
  EXPECT_EQ(table.CodePage(), options.CodePage);
  EXPECT_EQ(table.BlockSize(), options.BlockSizeKiB * 1024);
  EXPECT_EQ(table.Fields(), kFields);
  // A fatal check, since the loops below index the table by the number of rows written.
  ASSERT_EQ(table.RowCount(), rows.size());
  // Keyed on Id: the blank key sorts first, then 1, 3, 2147483647.
  const std::vector<std::size_t> order =
      options.Keyed ? std::vector<std::size_t>{1, 0, 3, 2} : std::vector<std::size_t>{0, 1, 2, 3};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t f = 0; f < kFields.size(); ++f) {
      // r is the stored position and order[r] the written one: in a keyed table, stored row 0 is
      // compared with written row 1, the blank one.
      const Value expected = AsRead(rows[order[r]][f], kFields[f]);
      EXPECT_EQ(table.Get(r, static_cast<int>(f)), expected)
          << "row " << r << " " << kFields[f].Name;
      EXPECT_EQ(table.IsBlank(r, static_cast<int>(f)), expected.IsBlank());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, WriterRoundTrip,
                         testing::Values(paradox::WriteOptions{7, 1252, false, 2},
                                         paradox::WriteOptions{7, 1252, true, 1},
                                         paradox::WriteOptions{4, 1252, true, 4},
                                         paradox::WriteOptions{4, 860, false, 32}),
                         // "Paradox7_CP1252_Keyed_1KiB": every option of the row.
                         [](const testing::TestParamInfo<paradox::WriteOptions>& Info) {
                           // GoogleTest needs names that are unique and made of letters, digits
                           // and underscores, so sets that differ in any option get different
                           // names.
                           const paradox::WriteOptions& O = Info.param;
                           return "Paradox" + std::to_string(O.Version) + "_CP" +
                                  std::to_string(O.CodePage) + (O.Keyed ? "_Keyed_" : "_Heap_") +
                                  std::to_string(O.BlockSizeKiB) + "KiB";
                         });

}  // namespace
