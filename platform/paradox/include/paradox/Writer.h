// SPDX-License-Identifier: MIT
// Creating Paradox tables (4.x and 7.x formats) from field lists and rows.
#pragma once

#include <string>
#include <vector>

#include "paradox/Error.h"
#include "paradox/Types.h"

namespace paradox {

// How WriteTable lays out a table.
struct WriteOptions {
  int Version = 7;       // 4 (writes version byte 9) or 7 (byte 12)
  int CodePage = 1252;   // stored at 0x6A; texts and field names are encoded to it
  bool Keyed = false;    // key on the first field; rows are stored in key order
  int BlockSizeKiB = 2;  // 1..32
};

// Writes Path (a .db file) whole and synced to disk, replacing any file of
// that name (through a symbolic link, keeping the old file's permissions; see
// WriteFileDurably); nothing is written when the call throws. Field types written: Alpha, Short, Long,
// AutoIncrement, Number, Money, Logical, Date, Time, Timestamp and Bytes, each
// with its record size in Field::Size (Alpha 1..255; Short 2; Long,
// AutoIncrement, Date, Time 4; Number, Money, Timestamp 8; Logical 1; Bytes
// 1..255). A row holds one Value per field, of the field's kind or Blank;
// Blank writes all-zero bytes. Throws EncodingError naming the text, field and
// row when a text or a field name cannot be held by the code page;
// UnsupportedError for a field type, version, block size or code page it does
// not write; Error for a value of the wrong kind or out of range, a text
// longer than its Alpha field, duplicate keys, a bad field list, or a table
// too large for the format; WriteError (an IoError) when the file cannot be
// written.
void WriteTable(const std::string& Path, const std::vector<Field>& Fields,
                const std::vector<std::vector<Value>>& Rows, const WriteOptions& Options = {});

// The bytes WriteTable would write to Path, which names the table in the
// header and in the messages; the caller stores them (for one, with
// ReplaceTables).
std::string BuildTable(const std::string& Path, const std::vector<Field>& Fields,
                       const std::vector<std::vector<Value>>& Rows,
                       const WriteOptions& Options = {});

}  // namespace paradox
