// SPDX-License-Identifier: MIT
// Field types, field descriptions and decoded values of Paradox tables.
#pragma once

#include <cstdint>
#include <string>

namespace paradox {

// Field type codes as the header's field array stores them.
enum class FieldType : std::uint8_t {
  Alpha = 0x01,
  Date = 0x02,
  Short = 0x03,
  Long = 0x04,
  Money = 0x05,
  Number = 0x06,
  Logical = 0x09,
  Memo = 0x0C,
  Binary = 0x0D,
  FormattedMemo = 0x0E,
  Ole = 0x0F,
  Graphic = 0x10,
  Time = 0x14,
  Timestamp = 0x15,
  AutoIncrement = 0x16,
  Bcd = 0x17,
  Bytes = 0x18,
};

// The type's usual name in Paradox ("Alpha", "Short", ...); "type 0xNN" for an
// unknown code.
std::string TypeName(FieldType Type);

// True for the blob types, whose values live in the record's leader or the .MB.
bool IsBlob(FieldType Type);

// One field of a table. For Bcd, Size holds the number of decimals and the
// field takes 17 bytes in a record; for every other type Size is the number
// of bytes in the record (for Alpha the most characters a value holds).
struct Field {
  std::string Name;  // UTF-8
  FieldType Type = FieldType::Alpha;
  int Size = 0;

  // Bytes the field takes in a record.
  int StorageSize() const { return Type == FieldType::Bcd ? 17 : Size; }
  bool operator==(const Field&) const = default;
};

// A decoded field value. Blank (every byte of the field zero, or a blob of
// length 0) is its own kind, never confused with a zero.
struct Value {
  enum class Kind {
    Blank,
    Integer,    // Short, Long, AutoIncrement: Int
    Number,     // Number, Money: Real
    Logical,    // Logical: Bool
    Text,       // Alpha, Memo, FormattedMemo: Str in UTF-8
    Bytes,      // Bytes, Binary, Ole, Graphic: Str holds the raw bytes
    Date,       // Date: Int days, 1 = 0001-01-01 (proleptic Gregorian)
    Time,       // Time: Int milliseconds since midnight
    Timestamp,  // Timestamp: Real milliseconds, Real / 86400000 counts days as Date does
    Bcd,        // Bcd: Str holds the decimal text, e.g. "-1.23"
  };

  Kind kind = Kind::Blank;
  std::int64_t Int = 0;
  double Real = 0;
  bool Bool = false;
  std::string Str;

  static Value Blank() { return {}; }
  static Value Integer(std::int64_t v) { return Value{Kind::Integer, v, 0, false, {}}; }
  static Value Number(double v) { return Value{Kind::Number, 0, v, false, {}}; }
  static Value Logical(bool v) { return Value{Kind::Logical, 0, 0, v, {}}; }
  static Value Text(std::string v) { return Value{Kind::Text, 0, 0, false, std::move(v)}; }
  static Value Bytes(std::string v) { return Value{Kind::Bytes, 0, 0, false, std::move(v)}; }
  static Value Date(std::int64_t days) { return Value{Kind::Date, days, 0, false, {}}; }
  static Value Time(std::int64_t ms) { return Value{Kind::Time, ms, 0, false, {}}; }
  static Value Timestamp(double ms) { return Value{Kind::Timestamp, 0, ms, false, {}}; }
  static Value Bcd(std::string v) { return Value{Kind::Bcd, 0, 0, false, std::move(v)}; }

  bool IsBlank() const { return kind == Kind::Blank; }
  bool operator==(const Value&) const = default;
};

}  // namespace paradox
