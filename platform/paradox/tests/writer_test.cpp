// SPDX-License-Identifier: MIT
// The table writer checked at the byte level: header layout, block chain,
// value encodings, key order and the refusals, each on files it generates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "paradox/CodePage.h"
#include "paradox/Writer.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/Throws.h"

namespace {

namespace fs = std::filesystem;
using paradox::Field;
using paradox::FieldType;
using paradox::Value;
using paradox::WriteOptions;
using Bytes = std::vector<unsigned char>;
using Rows = std::vector<std::vector<Value>>;

class WriterTest : public testing::Test {
 protected:
  std::string PathOf(const std::string& Name) const { return dir_.PathOf(Name); }

  // Writes the table, then returns the whole file as raw bytes, so the tests check it without
  // going through the reader. Calls that share a Name within one test replace the file each time.
  Bytes WriteAndLoad(const std::vector<Field>& Fields, const Rows& Data,
                     const WriteOptions& Options = {}, const std::string& Name = "T.db") {
    paradox::WriteTable(PathOf(Name), Fields, Data, Options);
    // Binary mode keeps the bytes as stored, with no line-end translation on platforms that do it.
    std::ifstream in(PathOf(Name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  testsupport::ScratchFolder dir_{"writer_test"};
};

// The readers use at(), so an offset past the end of a short file throws and fails the test
// instead of reading stray memory.
unsigned U8(const Bytes& B, std::size_t At) { return B.at(At); }
// Header and block numbers are little-endian: the bytes 0C 01 give 0x010C. Field values inside
// records are big-endian and are compared byte by byte instead.
unsigned U16(const Bytes& B, std::size_t At) { return B.at(At) | (B.at(At + 1) << 8); }
// Joins two 16-bit halves, low half first, so the bytes 00 FF 00 FF give 0xFF00FF00.
std::uint32_t U32(const Bytes& B, std::size_t At) {
  return U16(B, At) | (static_cast<std::uint32_t>(U16(B, At + 2)) << 16);
}
// Reads up to the zero byte and moves At past it, so repeated calls walk through names stored back
// to back. A caller that still needs the start must pass a copy.
std::string CString(const Bytes& B, std::size_t& At) {
  std::string s;
  while (B.at(At) != 0) s.push_back(static_cast<char>(B[At++]));
  ++At;
  return s;
}
// At + Size must lie within B: plain iterators are used here, without the range check of at().
Bytes Slice(const Bytes& B, std::size_t At, std::size_t Size) {
  return Bytes(B.begin() + static_cast<std::ptrdiff_t>(At),
               B.begin() + static_cast<std::ptrdiff_t>(At + Size));
}

// The sizes add up to a record of 275 bytes, the figure that the layout test's block arithmetic
// rests on.
const std::vector<Field> kQuestionFields = {{"Controle", FieldType::Short, 2},
                                            {"Pergunta", FieldType::Alpha, 255},
                                            {"RespostaCorreta", FieldType::Alpha, 1},
                                            {"NumAlternativas", FieldType::Long, 4},
                                            {"Nota", FieldType::Number, 8},
                                            {"Ativa", FieldType::Logical, 1},
                                            {"Criada", FieldType::Date, 4}};

// Controle counts up from 1, so key order equals the given order and the same row checks fit keyed
// and unkeyed tables. The letters cycle, with row 1 getting B and row 4 getting A.
Rows QuestionRows(int Count) {
  Rows rows;
  for (int i = 1; i <= Count; ++i) {
    rows.push_back({Value::Integer(i), Value::Text("Pergunta " + std::to_string(i)),
                    Value::Text("ABCD"[i % 4] + std::string()), Value::Integer(i % 3),
                    Value::Number(i / 4.0), Value::Logical(i % 2 == 0), Value::Date(730000 + i)});
  }
  return rows;
}

struct Layout {
  const char* label;
  WriteOptions options;
  int rows;
  // The code expected in the header byte at 0x29, paired with sort_name, the text expected after
  // the field numbers. Both depend on the code page of the case.
  unsigned sort_code;
  const char* sort_name;
};

// Test names show the case by its name, not its bytes.
void PrintTo(const Layout& C, std::ostream* Os) { *Os << C.label; }

class WriterLayout : public WriterTest, public testing::WithParamInterface<Layout> {};

// Works out the expected layout from the options, checks the fixed header fields, walks the
// variable part with a moving offset, and at last follows each block with its links, records and
// zero tail.
TEST_P(WriterLayout, HeaderAndBlockChainFollowTheFormat) {
  const Layout& p = GetParam();
  const Bytes file = WriteAndLoad(kQuestionFields, QuestionRows(p.rows), p.options, "Banco1.db");
  const bool v7 = p.options.Version == 7;
  const unsigned record_size = 2 + 255 + 1 + 4 + 8 + 1 + 4;
  const unsigned block_size = p.options.BlockSizeKiB * 1024u;
  // Six bytes of each block are its own header. A 2 KiB block therefore holds 2042 / 275 = 7
  // records, a 1 KiB block 3 and a 32 KiB block 119.
  const unsigned per_block = (block_size - 6) / record_size;
  // Rounds up: 40 rows at 7 per block take 6 blocks, 7 rows take exactly 1, and no rows take none.
  const unsigned blocks = (p.rows + per_block - 1) / per_block;
  // Taken from the file because the header grows with the fields; all block positions below start
  // from it.
  const unsigned header_size = U16(file, 0x02);

  EXPECT_EQ(U16(file, 0x00), record_size);
  EXPECT_EQ(header_size % 2048, 0u);
  EXPECT_EQ(U8(file, 0x04), p.options.Keyed ? 0u : 2u);
  EXPECT_EQ(U8(file, 0x05), static_cast<unsigned>(p.options.BlockSizeKiB));
  EXPECT_EQ(U32(file, 0x06), static_cast<unsigned>(p.rows));
  EXPECT_EQ(U16(file, 0x0A), blocks);
  EXPECT_EQ(U16(file, 0x0C), blocks);
  // Blocks are numbered from 1, so 0 can stand for no first block in an empty table.
  EXPECT_EQ(U16(file, 0x0E), blocks > 0 ? 1u : 0u);
  EXPECT_EQ(U16(file, 0x10), blocks);
  EXPECT_EQ(U16(file, 0x21), kQuestionFields.size());
  EXPECT_EQ(U16(file, 0x23), p.options.Keyed ? 1u : 0u);
  EXPECT_EQ(U32(file, 0x25), 0xFF00FF00u);
  EXPECT_EQ(U8(file, 0x29), p.sort_code);
  EXPECT_EQ(U8(file, 0x39), v7 ? 12u : 9u);
  EXPECT_EQ(U16(file, 0x3E), 0x0F1Fu);
  EXPECT_EQ(U16(file, 0x4D), 0u);
  EXPECT_EQ(U16(file, 0x58), v7 ? 0x010Cu : 0x0109u);
  EXPECT_EQ(U16(file, 0x5A), v7 ? 0x010Cu : 0x0109u);
  EXPECT_EQ(U32(file, 0x5C), 0u);
  EXPECT_EQ(U16(file, 0x64), kQuestionFields.size() + 1);
  EXPECT_EQ(U16(file, 0x6A), static_cast<unsigned>(p.options.CodePage));
  // Blocks are written at full size even when partly filled, and an empty table consists of its
  // header alone.
  EXPECT_EQ(file.size(), header_size + blocks * block_size);

  // From here on positions depend on the number of fields, so at moves along with what has been
  // read. It starts with two bytes per field, type and then size.
  std::size_t at = 0x78;
  for (const Field& field : kQuestionFields) {
    EXPECT_EQ(U8(file, at), static_cast<unsigned>(field.Type)) << field.Name;
    EXPECT_EQ(U8(file, at + 1), static_cast<unsigned>(field.Size)) << field.Name;
    at += 2;
  }
  // Steps over 4 bytes and a further 4 per field, 32 in all for these seven fields, without
  // checking them.
  at += 4 + 4 * kQuestionFields.size();
  // The table name is read through a copy, because its slot has a fixed width whatever the length
  // of the name; at then advances by the whole slot, 261 or 79 bytes.
  std::size_t name_at = at;
  EXPECT_EQ(CString(file, name_at), "Banco1.db");
  at += v7 ? 261 : 79;
  // The names have no fixed width. Each ends in a zero byte, and CString leaves at on the start of
  // the next.
  for (const Field& field : kQuestionFields) EXPECT_EQ(CString(file, at), field.Name);
  for (unsigned id = 1; id <= kQuestionFields.size(); ++id, at += 2) EXPECT_EQ(U16(file, at), id);
  EXPECT_EQ(CString(file, at), p.sort_name);
  EXPECT_LE(at, header_size);
  // What is left of the header must be zero. The hard stop prevents one stray region from
  // reporting hundreds of failures.
  for (std::size_t i = at; i < header_size; ++i) ASSERT_EQ(file[i], 0) << "padding at " << i;

  unsigned seen_rows = 0;
  for (unsigned b = 1; b <= blocks; ++b) {
    const std::size_t block = header_size + (b - 1) * block_size;
    // The last block takes what remains: with 40 rows at 7 per block, the sixth gets 5.
    const unsigned in_block = std::min(per_block, p.rows - seen_rows);
    // The first two words link the chain: next block, then previous block. Zero ends it in both
    // directions, so a single block has 0 in both.
    EXPECT_EQ(U16(file, block), b < blocks ? b + 1 : 0u) << "block " << b;
    EXPECT_EQ(U16(file, block + 2), b - 1) << "block " << b;
    // The third word is the offset of the last record from the first, not a count: 7 records give
    // 6 * 275 = 1650, and the 5 in a last block give 1100.
    EXPECT_EQ(U16(file, block + 4), (in_block - 1) * record_size) << "block " << b;
    for (unsigned r = 0; r < in_block; ++r) {
      const std::size_t record = block + 6 + r * record_size;
      // Controle is stored as 0x80 and then the row number, as long as that fits one byte: row 200
      // is 80 C8. A case with more than 255 rows would break both checks below.
      const unsigned controle = seen_rows + r + 1;
      ASSERT_EQ(U8(file, record), 0x80u);
      ASSERT_EQ(U8(file, record + 1), controle) << "rows are stored in the given order";
    }
    // A full 2 KiB block still has 2048 - 6 - 7 * 275 = 117 bytes left over, and these must be
    // zero too.
    for (std::size_t i = block + 6 + in_block * record_size; i < block + block_size; ++i) {
      ASSERT_EQ(file[i], 0) << "block " << b << " tail";
    }
    seen_rows += in_block;
  }
  EXPECT_EQ(seen_rows, static_cast<unsigned>(p.rows));
}

// The cases aim at the edges of the arithmetic: 100 rows in 1 KiB blocks make a chain of 34, seven
// rows fill a 2 KiB block with no empty block after it, and the keyed empty table has no block at
// all.
INSTANTIATE_TEST_SUITE_P(
    Formats, WriterLayout,
    testing::Values(Layout{"V7Unkeyed2K", {7, 1252, false, 2}, 40, 0x62, "ANSIINTL"},
                    Layout{"V7Keyed4K", {7, 1252, true, 4}, 40, 0x62, "ANSIINTL"},
                    Layout{"V4Unkeyed1KManyBlocks", {4, 850, false, 1}, 100, 0x54, "intl850"},
                    Layout{"V4Keyed2K", {4, 437, true, 2}, 7, 0x00, "ascii"},
                    Layout{"V7Cyrillic32K", {7, 866, false, 32}, 200, 0xC0, "cyrr"},
                    Layout{"V7Empty", {7, 1252, true, 2}, 0, 0x62, "ANSIINTL"},
                    Layout{"V4ExactlyOneFullBlock", {4, 1252, false, 2}, 7, 0x62, "ANSIINTL"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(WriterTest, HeaderGrowsPastOneUnitForManyLongNames) {
  std::vector<Field> fields;
  for (int i = 0; i < 120; ++i) {
    // Counting from 1000 keeps each name at 18 characters, 19 bytes with its zero, and within the
    // 25 that the writer allows.
    fields.push_back({"Coluna_numero_" + std::to_string(1000 + i), FieldType::Logical, 1});
  }
  // The parts add up to 120 + 240 + 4 + 480 + 261 + 2280 + 240 + 9 = 3634 bytes, which rounds up
  // to two units of 2048.
  const Bytes file = WriteAndLoad(fields, {});
  // 0x78 + 240 + 4 + 480 + 261 + 120 * 20 names + 240 ids + "ANSIINTL" passes 2048.
  EXPECT_EQ(U16(file, 0x02), 4096u);
  EXPECT_EQ(file.size(), 4096u);
}

// One field, one value and the bytes expected in the file. The bytes must cover the whole field,
// padding included, because their count is also compared with the record size.
struct Encoding {
  const char* label;
  Field field;
  Value value;
  Bytes bytes;
};

// Test names show the case by its name, not its bytes.
void PrintTo(const Encoding& C, std::ostream* Os) { *Os << C.label; }

class WriterEncoding : public WriterTest, public testing::WithParamInterface<Encoding> {};

TEST_P(WriterEncoding, ValueIsStoredInThePortableFormat) {
  const Encoding& p = GetParam();
  // With a single field and a single row, the value starts right after the header and the six
  // bytes that open the first block.
  const Bytes file = WriteAndLoad({p.field}, {{p.value}});
  EXPECT_EQ(Slice(file, U16(file, 0x02) + 6, p.bytes.size()), p.bytes);
  EXPECT_EQ(U16(file, 0x00), p.bytes.size());
}

const Field kShort{"S", FieldType::Short, 2};
const Field kLong{"I", FieldType::Long, 4};
const Field kNumber{"N", FieldType::Number, 8};

// Integers are big-endian with the top bit flipped: 1 becomes 80 01 and -1, FFFF, becomes 7F FF.
// Doubles of zero and above flip the sign bit, 3FF0 to BFF0; negative ones invert every bit, BFF0
// to 400F. Stored bytes thus sort as the values do, and all zeros is left to mean blank, which is
// why a false Logical is 80. Dates and times follow the Long form, timestamps and Money the Number
// form. Texts and bytes are copied as they are and padded with zeros.
INSTANTIATE_TEST_SUITE_P(
    Values, WriterEncoding,
    testing::Values(
        Encoding{"ShortZero", kShort, Value::Integer(0), {0x80, 0x00}},
        Encoding{"ShortOne", kShort, Value::Integer(1), {0x80, 0x01}},
        Encoding{"ShortMinusOne", kShort, Value::Integer(-1), {0x7F, 0xFF}},
        Encoding{"ShortMax", kShort, Value::Integer(32767), {0xFF, 0xFF}},
        Encoding{"ShortMin", kShort, Value::Integer(-32767), {0x00, 0x01}},
        Encoding{"ShortBlank", kShort, Value::Blank(), {0x00, 0x00}},
        Encoding{"LongBig", kLong, Value::Integer(0x01020304), {0x81, 0x02, 0x03, 0x04}},
        Encoding{"LongNegative", kLong, Value::Integer(-2), {0x7F, 0xFF, 0xFF, 0xFE}},
        Encoding{"LongBlank", kLong, Value::Blank(), {0, 0, 0, 0}},
        Encoding{"AutoInc", {"A", FieldType::AutoIncrement, 4}, Value::Integer(7), {0x80, 0, 0, 7}},
        Encoding{"NumberZero", kNumber, Value::Number(0.0), {0x80, 0, 0, 0, 0, 0, 0, 0}},
        Encoding{"NumberOne", kNumber, Value::Number(1.0), {0xBF, 0xF0, 0, 0, 0, 0, 0, 0}},
        Encoding{"NumberMinusOne",
                 kNumber,
                 Value::Number(-1.0),
                 {0x40, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        Encoding{"NumberBlank", kNumber, Value::Blank(), {0, 0, 0, 0, 0, 0, 0, 0}},
        Encoding{"Money",
                 {"M", FieldType::Money, 8},
                 Value::Number(2.5),
                 {0xC0, 0x04, 0, 0, 0, 0, 0, 0}},
        Encoding{"LogicalTrue", {"L", FieldType::Logical, 1}, Value::Logical(true), {0x81}},
        Encoding{"LogicalFalse", {"L", FieldType::Logical, 1}, Value::Logical(false), {0x80}},
        Encoding{"Date",
                 {"D", FieldType::Date, 4},
                 Value::Date(736695),  // 2018-01-01
                 {0x80, 0x0B, 0x3D, 0xB7}},
        Encoding{"Time", {"T", FieldType::Time, 4}, Value::Time(1000), {0x80, 0, 0x03, 0xE8}},
        Encoding{"Timestamp",
                 {"W", FieldType::Timestamp, 8},
                 Value::Timestamp(86400000.0),
                 {0xC1, 0x94, 0x99, 0x70, 0, 0, 0, 0}},
        Encoding{"AlphaPadded",
                 {"A", FieldType::Alpha, 5},
                 Value::Text("ação"),
                 {'a', 0xE7, 0xE3, 'o', 0}},
        Encoding{
            "AlphaTrailingSpaceKept", {"A", FieldType::Alpha, 3}, Value::Text("A "), {'A', ' ', 0}},
        Encoding{"AlphaEmptyIsBlank", {"A", FieldType::Alpha, 2}, Value::Text(""), {0, 0}},
        Encoding{"AlphaFull", {"A", FieldType::Alpha, 1}, Value::Text("€"), {0x80}},
        Encoding{"BytesRaw",
                 {"Y", FieldType::Bytes, 3},
                 Value::Bytes(std::string("\x01\xFF", 2)),
                 {0x01, 0xFF, 0x00}}),
    [](const auto& info) { return std::string(info.param.label); });

// Writes the same text and field name in three code pages and compares the stored bytes with
// EncodeFromUtf8, so text values and header names are both shown to be converted.
TEST_F(WriterTest, TextsAndNamesAreEncodedToTheTablesCodePage) {
  const std::vector<Field> fields = {{"Descrição", FieldType::Alpha, 10}};
  for (int code_page : {1252, 850, 860}) {
    WriteOptions options;
    options.CodePage = code_page;
    const Bytes file = WriteAndLoad(fields, {{Value::Text("Ações")}}, options);
    const std::string expected = *paradox::EncodeFromUtf8("Ações", code_page);
    const Bytes stored = Slice(file, U16(file, 0x02) + 6, expected.size());
    EXPECT_EQ(std::string(stored.begin(), stored.end()), expected) << code_page;
    const std::string name = *paradox::EncodeFromUtf8("Descrição", code_page);
    // The field name's position for one field: 2 bytes of type and size, the 4 + 4 stepped over,
    // and the 261-byte table name slot, which holds for format version 7.
    const std::size_t name_at = 0x78 + 2 + 4 + 4 + 261;
    std::size_t at = name_at;
    EXPECT_EQ(CString(file, at), name) << code_page;
  }
  // Guards the test itself: if both code pages gave the same bytes, the loop could not tell
  // whether the option was obeyed. In 1252 ç is E7, in 850 it is 87.
  EXPECT_NE(*paradox::EncodeFromUtf8("Ações", 1252), *paradox::EncodeFromUtf8("Ações", 850));
}

// Ten records of 8 bytes fit one 1 KiB block, so record i lies at first + i * 8 with no block
// header in between.
TEST_F(WriterTest, KeyedTableStoresRowsInKeyOrder) {
  const std::vector<Field> fields = {{"Controle", FieldType::Long, 4},
                                     {"Nome", FieldType::Alpha, 4}};
  // Out of order and of both signs, so a sort that ignored the sign or compared bytes in the wrong
  // order would show.
  const std::vector<int> keys = {5, -3, 40, 0, 12, -70000, 7, 1, 39, 2};
  Rows rows;
  // The text is derived from the key, so it can be worked out again after sorting. The remainder
  // keeps the sign: -3 gives "-3", 40 gives "0".
  for (int key : keys) rows.push_back({Value::Integer(key), Value::Text(std::to_string(key % 10))});
  WriteOptions options;
  options.Keyed = true;
  options.BlockSizeKiB = 1;
  const Bytes file = WriteAndLoad(fields, rows, options);
  std::vector<int> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t first = U16(file, 0x02) + 6;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const Bytes record = Slice(file, first + i * 8, 8);
    // Undoes the stored form: big-endian bytes are joined, then the flipped top bit is restored.
    // For -3 the file holds 7F FF FF FD.
    const std::uint32_t raw = (record[0] << 24 | record[1] << 16 | record[2] << 8 | record[3]);
    EXPECT_EQ(static_cast<std::int32_t>(raw ^ 0x80000000u), sorted[i]) << i;
    // Only the first character is compared, which is the minus sign for -3.
    EXPECT_EQ(std::string(record.begin() + 4, record.begin() + 5),
              std::to_string(sorted[i] % 10).substr(0, 1))
        << "the row moves whole";
  }
}

// Letters sort by their byte values and not by alphabet: B is 42, b is 62 and á in code page 1252
// is E1, so á comes after b. The zero padding puts B before Ba, and a blank, being all zeros,
// before everything.
TEST_F(WriterTest, KeyedAlphaTableSortsByCodePageBytesAndBlankFirst) {
  const std::vector<Field> fields = {{"Letra", FieldType::Alpha, 2}};
  WriteOptions options;
  options.Keyed = true;
  const Bytes file = WriteAndLoad(fields,
                                  {{Value::Text("b")},
                                   {Value::Text("B")},
                                   {Value::Blank()},
                                   {Value::Text("Ba")},
                                   {Value::Text("á")}},
                                  options);
  const std::size_t first = U16(file, 0x02) + 6;
  const Bytes expected = {0, 0, 'B', 0, 'B', 'a', 'b', 0, 0xE1, 0};
  EXPECT_EQ(Slice(file, first, expected.size()), expected);
}

// The highest value is neither first nor last and a blank follows it, so the counter at 0x49 has
// to be a true maximum over the rows that have a value.
TEST_F(WriterTest, AutoIncrementCounterHoldsTheHighestValue) {
  const Bytes file = WriteAndLoad(
      {{"Id", FieldType::AutoIncrement, 4}},
      {{Value::Integer(3)}, {Value::Integer(17)}, {Value::Blank()}, {Value::Integer(9)}});
  EXPECT_EQ(U32(file, 0x49), 17u);
}

// Version 7 has 261 bytes for the name and keeps all 250 characters. Version 4 has 79, which
// leaves 78 characters and the closing zero.
TEST_F(WriterTest, TableNameIsTheFileNameCutToItsSlot) {
  const std::string long_name = std::string(300, 'x') + ".db";
  // Cut to 250 because common file systems refuse file names of more than 255 bytes.
  const Bytes v7 = WriteAndLoad({kShort}, {}, {}, long_name.substr(0, 250));
  std::size_t at = 0x78 + 2 + 4 + 4;
  EXPECT_EQ(CString(v7, at), long_name.substr(0, 250));
  WriteOptions v4;
  v4.Version = 4;
  const Bytes old = WriteAndLoad({kShort}, {}, v4, long_name.substr(0, 250));
  // Set again because the earlier CString call moved it past the first name. The slot starts at
  // the same place in both versions; only its width differs.
  at = 0x78 + 2 + 4 + 4;
  EXPECT_EQ(CString(old, at), std::string(78, 'x'));
}

// One input that the writer must turn down, with the exact reason and the kind of exception
// expected.
struct Refusal {
  const char* label;
  std::vector<Field> fields;
  Rows rows;
  WriteOptions options;
  std::string message;  // the exception's reason()
  // Placed last and defaulted, so a case that expects the plain error can leave it out.
  enum Kind { General, Encoding, Unsupported } kind = General;
};

// Test names show the case by its name, not its bytes.
void PrintTo(const Refusal& C, std::ostream* Os) { *Os << C.label; }

class WriterRefuses : public WriterTest, public testing::WithParamInterface<Refusal> {};

// The scratch folder starts empty, so any file found after the throw must come from the failed
// write.
TEST_P(WriterRefuses, ThrowsTheRightErrorAndLeavesNoFile) {
  const Refusal& p = GetParam();
  const std::string path = PathOf("Ruim.db");
  // A general refusal is a paradox::Error itself, none of its kinds.
  const auto Throws =
      p.kind == Refusal::Encoding      ? &testsupport::ThrowsWithMessage<paradox::EncodingError>
      : p.kind == Refusal::Unsupported ? &testsupport::ThrowsWithMessage<paradox::UnsupportedError>
                                       : &testsupport::ThrowsExactlyWithMessage<paradox::Error>;
  // The exception text is the path, a colon and the reason, so the cases spell out only the
  // reason.
  EXPECT_TRUE(Throws([&] { paradox::WriteTable(path, p.fields, p.rows, p.options); },
                     path + ": " + p.message, "paradox::WriteTable"));
  EXPECT_FALSE(fs::exists(path));
  // Checks the whole folder and not just the path, which also catches a leftover under another
  // name.
  EXPECT_TRUE(fs::is_empty(dir_.Path())) << "no temporary file is left behind";
}

// A small valid table shared by the cases whose fault lies in the rows or options; its
// one-character Letra makes an overlong text easy to give.
const std::vector<Field> kTwo = {{"Controle", FieldType::Short, 2}, {"Letra", FieldType::Alpha, 1}};
// Changes Keyed alone and leaves the other options at their defaults.
WriteOptions Keyed() {
  WriteOptions o;
  o.Keyed = true;
  return o;
}

// Messages are compared word for word, so a change of wording in the writer must be made here as
// well. Several cases sit one step past a limit: -32768, whose stored form would be the blank 00
// 00; 2147483648 for a Long; 0 for an AutoIncrement; a name of 26 characters. Four fields of 255
// bytes make 1020, just over the 1018 that a 1 KiB block has after its six-byte header. Rows are
// numbered from 1 as the caller gave them, even when a duplicate key is found in a keyed table.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriterRefuses,
    testing::Values(
        Refusal{"TextForInteger",
                kTwo,
                {{Value::Text("1"), Value::Text("A")}},
                {},
                "row 1, field \"Controle\": a text cannot be stored in a Short field"},
        Refusal{"IntegerForText",
                kTwo,
                {{Value::Integer(1), Value::Text("A")}, {Value::Integer(2), Value::Integer(5)}},
                {},
                "row 2, field \"Letra\": an integer cannot be stored in a Alpha field"},
        Refusal{"TextTooLong",
                kTwo,
                {{Value::Integer(1), Value::Text("AB")}},
                {},
                "row 1, field \"Letra\": the text \"AB\" has 2 characters, more than the "
                "field's 1"},
        Refusal{"Unencodable",
                kTwo,
                {{Value::Integer(1), Value::Text("Ж")}},
                {},
                "row 1, field \"Letra\": the text \"Ж\" is not UTF-8 that code page 1252 can "
                "hold",
                Refusal::Encoding},
        Refusal{"UnencodableName",
                {{"Ж", FieldType::Short, 2}},
                {},
                {},
                "field \"Ж\" name: the text \"Ж\" is not UTF-8 that code page 1252 can hold",
                Refusal::Encoding},
        Refusal{"NulInText",
                kTwo,
                {{Value::Integer(1), Value::Text(std::string(1, '\0'))}},
                {},
                "row 1, field \"Letra\": the text holds a NUL character"},
        Refusal{"ShortOutOfRange",
                kTwo,
                {{Value::Integer(-32768), Value::Blank()}},
                {},
                "row 1, field \"Controle\": the value -32768 is outside -32767..32767"},
        Refusal{"LongOutOfRange",
                {{"I", FieldType::Long, 4}},
                {{Value::Integer(1LL << 31)}},
                {},
                "row 1, field \"I\": the value 2147483648 is outside -2147483647..2147483647"},
        Refusal{"AutoIncNotPositive",
                {{"I", FieldType::AutoIncrement, 4}},
                {{Value::Integer(0)}},
                {},
                "row 1, field \"I\": the value 0 is outside 1..2147483647"},
        Refusal{"NaN",
                {{"N", FieldType::Number, 8}},
                {{Value::Number(std::nan(""))}},
                {},
                "row 1, field \"N\": NaN cannot be stored"},
        Refusal{"RowTooShort", kTwo, {{Value::Integer(1)}}, {}, "row 1 has 1 values for 2 fields"},
        Refusal{"DuplicateKeys",
                kTwo,
                {{Value::Integer(4), Value::Text("A")},
                 {Value::Integer(1), Value::Text("B")},
                 {Value::Integer(4), Value::Text("C")}},
                Keyed(),
                "row 1 and row 3 have the same key in field \"Controle\""},
        Refusal{"DuplicateBlankKeys",
                kTwo,
                {{Value::Blank(), Value::Text("A")}, {Value::Blank(), Value::Text("B")}},
                Keyed(),
                "row 1 and row 2 have the same key in field \"Controle\""},
        Refusal{"MemoField",
                {{"M", FieldType::Memo, 11}},
                {},
                {},
                "field \"M\": cannot write fields of type Memo",
                Refusal::Unsupported},
        Refusal{"BcdField",
                {{"B", FieldType::Bcd, 2}},
                {},
                {},
                "field \"B\": cannot write fields of type BCD",
                Refusal::Unsupported},
        Refusal{"WrongShortSize",
                {{"S", FieldType::Short, 4}},
                {},
                {},
                "field \"S\": a Short field cannot have size 4 (it takes 2)"},
        Refusal{"AlphaTooWide",
                {{"A", FieldType::Alpha, 256}},
                {},
                {},
                "field \"A\": a Alpha field cannot have size 256 (1..255)"},
        Refusal{"DuplicateFieldNames",
                {{"Nome", FieldType::Short, 2}, {"NOME", FieldType::Short, 2}},
                {},
                {},
                "field \"NOME\": two fields have this name"},
        Refusal{"EmptyFieldName", {{"", FieldType::Short, 2}}, {}, {}, "a field has an empty name"},
        Refusal{"LongFieldName",
                {{std::string(26, 'n'), FieldType::Short, 2}},
                {},
                {},
                "field \"" + std::string(26, 'n') + "\": the name is longer than 25 characters"},
        Refusal{"NoFields", {}, {}, {}, "a table needs at least one field"},
        Refusal{"Version5",
                kTwo,
                {},
                {5, 1252, false, 2},
                "cannot write format version 5 (only 4 and 7)",
                Refusal::Unsupported},
        Refusal{"CodePage999",
                kTwo,
                {},
                {7, 999, false, 2},
                "cannot write code page 999",
                Refusal::Unsupported},
        Refusal{"BlockSize64",
                kTwo,
                {},
                {7, 1252, false, 64},
                "block size of 64 KiB is not in 1..32",
                Refusal::Unsupported},
        Refusal{"RecordBiggerThanBlock",
                {{"A", FieldType::Alpha, 255},
                 {"B", FieldType::Alpha, 255},
                 {"C", FieldType::Alpha, 255},
                 {"D", FieldType::Alpha, 255}},
                {},
                {7, 1252, false, 1},
                "a record of 1020 bytes does not fit in a 1 KiB block"}),
    [](const auto& info) { return std::string(info.param.label); });

// A refused write to an existing path must leave that table as it was. The first table is valid;
// the second holds Ж, which code page 1252 lacks.
TEST_F(WriterTest, FailedWriteKeepsTheOldTable) {
  const std::string path = PathOf("Kestrova1.db");
  paradox::WriteTable(path, kTwo, {{Value::Integer(1), Value::Text("A")}});
  const auto before = fs::file_size(path);
  std::ifstream in(path, std::ios::binary);
  // Read before the failing call, since this copy is the only record of the old content.
  const Bytes old(std::istreambuf_iterator<char>(in), {});
  EXPECT_THROW(paradox::WriteTable(path, kTwo, {{Value::Integer(1), Value::Text("Ж")}}),
               paradox::EncodingError);
  // A new stream is opened by path, so it sees whatever file is there after the failed write; the
  // first stream has already been read to its end.
  std::ifstream again(path, std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(again), {}), old);
  EXPECT_EQ(fs::file_size(path), before);
}

// The fields are valid and there are no rows, so the missing folder is all that can go wrong. The
// end of the message is the system's own error text.
TEST_F(WriterTest, UnwritableDirectoryIsAnIoError) {
  const std::string path = PathOf("sem_pasta/T.db");
  EXPECT_THROW_MESSAGE(paradox::WriteTable(path, kTwo, {}), paradox::IoError,
                       path + ": cannot create the file: No such file or directory");
}

}  // namespace
