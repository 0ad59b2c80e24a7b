// SPDX-License-Identifier: MIT
// Cross-check with an independent implementation, Debian's pxlib: it reads the
// tables our writer makes, and our reader reads the tables it writes, with
// equal values. pxlib is given and asked for raw code-page bytes only (its own
// conversions overflow buffers), and no blank integers (it reads them back as
// -2147483648).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "paradox/CodePage.h"
#include "paradox/Reader.h"
#include "paradox/Writer.h"
#include "testsupport/Pxlib.h"
#include "testsupport/ScratchFolder.h"

namespace {

using paradox::Field;
using paradox::FieldType;
using paradox::Value;
using Rows = std::vector<std::vector<Value>>;

// Column order is a contract here: MakeRows fills its rows in this order, FieldsFor renames
// positions 1, 3 and 5, and both tests pick columns by number. A field moved or inserted needs all
// of those changed with it.
const std::vector<Field> kLatinFields = {
    {"Controle", FieldType::Short, 2}, {"Descrição", FieldType::Alpha, 12},
    {"Grande", FieldType::Long, 4},    {"Número", FieldType::AutoIncrement, 4},
    {"Nota", FieldType::Number, 8},    {"Preço", FieldType::Money, 8},
    {"Ativa", FieldType::Logical, 1},  {"Dia", FieldType::Date, 4},
    {"Hora", FieldType::Time, 4},      {"Momento", FieldType::Timestamp, 8},
    {"Bruto", FieldType::Bytes, 5}};

// The fields of the cross-check, named in letters the code page holds.
std::vector<Field> FieldsFor(int CodePage) {
  // Only the three names with accented letters are replaced for 866, which has no ç, ã or ú; the
  // others are plain ASCII.
  std::vector<Field> fields = kLatinFields;
  if (CodePage == 866) {
    fields[1].Name = "Описание";
    fields[3].Name = "Номер";
    fields[5].Name = "Цена";
  }
  return fields;
}

// Texts each code page can hold, with letters beyond ASCII.
std::vector<std::string> TextsFor(int CodePage) {
  // Each text takes at most 12 bytes in its own code page, the size of field 1, so the writer
  // accepts it. The default list serves 1252: €, Œ and ‰ are missing from 850.
  switch (CodePage) {
    case 866:
      return {"Жук", "дом и сад", "Ёлка", "№ 5", "abc"};
    case 850:
      return {"ação", "Você ½", "ÿ Ø þ", "A", "Questão"};
    default:
      return {"ação", "Você", "€ 5,00", "«já»", "Œuvre ‰", "A"};
  }
}

// Builds one value per entry of kLatinFields. The generator is seeded by the caller, so a failing
// row comes back on the next run.
Rows MakeRows(int Count, int CodePage, unsigned Seed) {
  std::mt19937 random(Seed);
  auto pick = [&](int Low, int High) {
    return std::uniform_int_distribution<int>(Low, High)(random);
  };
  const std::vector<std::string> texts = TextsFor(CodePage);
  Rows rows;
  std::vector<int> keys(Count);
  // Steps of 3 starting at -Count give distinct keys on both sides of zero: 150 rows run from -150
  // to 297. They must stay within 32767, the most a Short holds.
  for (int i = 0; i < Count; ++i) keys[i] = i * 3 - Count;
  // Shuffled so that a keyed table has to be sorted by the writer and can't pass by keeping the
  // given order.
  std::shuffle(keys.begin(), keys.end(), random);
  for (int i = 0; i < Count; ++i) {
    std::string bytes;
    // pxlib takes a Bytes value that starts with 0 for blank.
    for (int b = 0; b < 5; ++b) bytes.push_back(static_cast<char>(pick(b == 0 ? 1 : 0, 255)));
    // Blanks fall on strides of 7, 5 and 9 rows, so they meet in varying combinations, and only in
    // the text, Number and Logical columns. The integers start at -2147483647 because the pattern
    // one lower is the stored form of a blank. Time ends at 86'399'999, the last millisecond of a
    // day, and a timestamp is days times 86400000 plus such a time.
    rows.push_back({Value::Integer(keys[i]),
                    i % 7 == 3 ? Value::Blank() : Value::Text(texts[i % texts.size()]),
                    Value::Integer(pick(-2147483647, 2147483647)), Value::Integer(i + 1),
                    i % 5 == 2 ? Value::Blank() : Value::Number(pick(-100000, 100000) / 8.0),
                    Value::Number(pick(0, 999999) / 100.0),
                    i % 9 == 4 ? Value::Blank() : Value::Logical(pick(0, 1) == 1),
                    Value::Date(pick(1, 800000)), Value::Time(pick(0, 86'399'999)),
                    Value::Timestamp(pick(1, 800000) * 86400000.0 + pick(0, 86'399'999)),
                    Value::Bytes(bytes)});
  }
  return rows;
}

// GoogleTest makes a new fixture object for each test, so each case works in a dir_ of its own.
// The parameterized classes below add only their parameter to it.
class PxlibTest : public testing::Test {
 protected:
  std::string PathOf(const std::string& Name) const { return dir_.PathOf(Name); }
  testsupport::ScratchFolder dir_{"writer_pxlib_test"};
};

struct Case {
  // Serves as file name and as test name suffix, so it must be unique and made of letters and
  // digits.
  const char* label;
  paradox::WriteOptions options;
  int rows;
};

// Test names show the case by its name, not its bytes.
void PrintTo(const Case& C, std::ostream* Os) { *Os << C.label; }

class PxlibReadsOurTables : public PxlibTest, public testing::WithParamInterface<Case> {};

// Writes with our writer, then compares pxlib's view in two steps: the header and field list
// first, then each record, whose values are fetched by column offset.
TEST_P(PxlibReadsOurTables, WithEqualHeaderAndValues) {
  const Case& p = GetParam();
  const int cp = p.options.CodePage;
  const std::vector<Field> schema = FieldsFor(cp);
  const std::string path = PathOf(std::string(p.label) + ".db");
  Rows rows = MakeRows(p.rows, cp, 1234);
  paradox::WriteTable(path, schema, rows, p.options);
  // A keyed table is stored in key order, while pxlib fetches by position, so the expected rows
  // are put in the same order. The keys are distinct, so no ties arise.
  if (p.options.Keyed) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a[0].Int < b[0].Int; });
  }

  testsupport::PxDocument px;
  ASSERT_NO_THROW(px.OpenForReading(path));
  const pxhead_t* head = px.get()->px_head;
  EXPECT_EQ(head->px_numrecords, p.rows);
  EXPECT_EQ(head->px_numfields, static_cast<int>(schema.size()));
  EXPECT_EQ(head->px_fileversion, p.options.Version * 10);
  EXPECT_EQ(head->px_filetype, p.options.Keyed ? pxfFileTypIndexDB : pxfFileTypNonIndexDB);
  EXPECT_EQ(head->px_primarykeyfields, p.options.Keyed ? 1 : 0);
  EXPECT_EQ(head->px_doscodepage, cp);
  EXPECT_EQ(head->px_maxtablesize, p.options.BlockSizeKiB);
  int record_size = 0;
  std::vector<int> offsets;
  for (std::size_t i = 0; i < schema.size(); ++i) {
    const pxfield_t* field = PX_get_field(px.get(), static_cast<int>(i));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::string(field->px_fname), *paradox::EncodeFromUtf8(schema[i].Name, cp));
    EXPECT_EQ(field->px_ftype, static_cast<char>(schema[i].Type));
    EXPECT_EQ(field->px_flen, schema[i].Size);
    // A column starts where the sizes before it end: 0, 2, 14, 18, 22 and so on, up to a record of
    // 60 bytes. Values are read at these offsets, hence the hard stop if pxlib counts another
    // record size.
    offsets.push_back(record_size);
    record_size += field->px_flen;
  }
  ASSERT_EQ(PX_get_recordsize(px.get()), record_size);

  std::vector<char> record(static_cast<std::size_t>(record_size));
  // With no rows the loop is skipped and the case checks the header alone.
  for (int r = 0; r < p.rows; ++r) {
    ASSERT_NE(PX_get_record(px.get(), r, record.data()), nullptr) << "row " << r;
    const std::vector<Value>& row = rows[static_cast<std::size_t>(r)];
    auto at = [&](int f) { return record.data() + offsets[static_cast<std::size_t>(f)]; };
    SCOPED_TRACE("row " + std::to_string(r));

    short s = 0;
    ASSERT_EQ(PX_get_data_short(px.get(), at(0), 2, &s), 1);
    EXPECT_EQ(s, row[0].Int);
    char* text = nullptr;
    const int alpha = PX_get_data_alpha(px.get(), at(1), 12, &text);
    if (row[1].IsBlank()) {
      EXPECT_EQ(alpha, 0);
    } else {
      ASSERT_EQ(alpha, 1);
      EXPECT_EQ(std::string(text), *paradox::EncodeFromUtf8(row[1].Str, cp));
    }
    // The text was allocated by pxlib, so it goes back through the document's own free function.
    if (text != nullptr) px.get()->free(px.get(), text);
    // Long, AutoIncrement, Date and Time are all 4-byte integers in the record. MakeRows leaves
    // none of them blank, so a result of 1 is required.
    for (int f : {2, 3, 7, 8}) {
      long l = 0;
      ASSERT_EQ(PX_get_data_long(px.get(), at(f), 4, &l), 1) << schema[f].Name;
      EXPECT_EQ(l, row[static_cast<std::size_t>(f)].Int) << schema[f].Name;
    }
    for (int f : {4, 5, 9}) {
      double d = 0;
      const int got = PX_get_data_double(px.get(), at(f), 8, &d);
      if (row[static_cast<std::size_t>(f)].IsBlank()) {
        EXPECT_EQ(got, 0) << schema[f].Name;
      } else {
        ASSERT_EQ(got, 1) << schema[f].Name;
        // Exact comparison is right even for amounts such as 0.07: the same double is stored and
        // fetched, with no arithmetic between.
        EXPECT_EQ(d, row[static_cast<std::size_t>(f)].Real) << schema[f].Name;
      }
    }
    char logical = 0;
    const int got = PX_get_data_byte(px.get(), at(6), 1, &logical);
    if (row[6].IsBlank()) {
      EXPECT_EQ(got, 0);
    } else {
      ASSERT_EQ(got, 1);
      EXPECT_EQ(logical != 0, row[6].Bool);
    }
    char* bytes = nullptr;
    ASSERT_EQ(PX_get_data_bytes(px.get(), at(10), 5, &bytes), 1);
    // The length is given because bytes after the first may be zero and would end a C string
    // early.
    EXPECT_EQ(std::string(bytes, 5), row[10].Str);
    px.get()->free(px.get(), bytes);
  }
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(px.Errors().empty()) << px.Errors().front();
}

// At 60 bytes a record, each case with rows needs more than one block: 90 rows at 16 per 1 KiB
// block take 6, and 500 at 272 per 16 KiB block take 2. That makes pxlib follow the block chain.
INSTANTIATE_TEST_SUITE_P(Formats, PxlibReadsOurTables,
                         testing::Values(Case{"V7Cp1252Unkeyed", {7, 1252, false, 2}, 150},
                                         Case{"V7Cp1252Keyed4K", {7, 1252, true, 4}, 300},
                                         Case{"V4Cp850Unkeyed1K", {4, 850, false, 1}, 90},
                                         Case{"V4Cp866Keyed", {4, 866, true, 2}, 60},
                                         Case{"V7Cp1252Empty", {7, 1252, false, 2}, 0},
                                         Case{"V7Cp1252Keyed16K", {7, 1252, true, 16}, 500}),
                         [](const auto& info) { return std::string(info.param.label); });

// pxlib writes a table of the types both sides share; our reader reads it back.
class OurReaderReadsPxlibTables : public PxlibTest, public testing::WithParamInterface<int> {};

TEST_P(OurReaderReadsPxlibTables, WithEqualValues) {
  const int cp = GetParam();
  const std::vector<Field> schema = FieldsFor(cp);
  const std::string path = PathOf("pxlib_" + std::to_string(cp) + ".db");
  const int count = 250;
  const Rows rows = MakeRows(count, cp, 99);
  const std::vector<int> used = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10};  // no AutoIncrement
  {
    // The inner scope destroys the pxlib document before our reader opens the same path.
    std::vector<Field> fields;
    for (int f : used) fields.push_back(schema[static_cast<std::size_t>(f)]);
    testsupport::PxDocument px;
    px.Create(path, fields, cp);
    for (const std::vector<Value>& row : rows) {
      std::vector<Value> values;
      for (int f : used) values.push_back(row[static_cast<std::size_t>(f)]);
      px.AppendRow(values);
    }
    px.Finish();
  }

  const paradox::Table table = paradox::Table::Open(path);
  EXPECT_EQ(table.CodePage(), cp);
  ASSERT_EQ(table.RowCount(), static_cast<std::size_t>(count));
  ASSERT_EQ(table.Fields().size(), used.size());
  for (std::size_t i = 0; i < used.size(); ++i) {
    // Here i is the column in the file and used[i] the column in the schema; past the left-out
    // field they differ, as file column 3 is schema column 4.
    EXPECT_EQ(table.Fields()[i], schema[static_cast<std::size_t>(used[i])]);
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t i = 0; i < used.size(); ++i) {
      Value expected = rows[r][static_cast<std::size_t>(used[i])];
      if (expected.kind == Value::Kind::Text && expected.Str.empty()) expected = Value::Blank();
      EXPECT_EQ(table.Get(r, static_cast<int>(i)), expected)
          << "row " << r << ", field " << schema[static_cast<std::size_t>(used[i])].Name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, OurReaderReadsPxlibTables, testing::Values(1252, 850, 866),
                         [](const auto& info) { return "CP" + std::to_string(info.param); });

}  // namespace
