// SPDX-License-Identifier: MIT
// libFuzzer entry: open a table from arbitrary bytes, scan it and decode every value.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "paradox/Error.h"
#include "paradox/Reader.h"
#include "reader_fuzz_input.h"

// Splits the input into table and blob bytes, opens them in memory and reads integer columns
// whole, then each cell through the accessors its type allows. Input that the library refuses with
// paradox::Error ends the run normally; any other exception escapes to libFuzzer, which reports it
// as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const paradox::fuzzinput::Parts Input = paradox::fuzzinput::Split(Data, Size);
  try {
    const paradox::Table T =
        paradox::Table::FromBytes("fuzz.db", Input.Db, Input.Mb, paradox::OpenOptions{});
    std::size_t Sink = 0;
    // GetIntegers writes one value for each row, so the buffer needs RowCount() elements.
    std::vector<std::int32_t> Column(T.RowCount());
    for (int F = 0; F < static_cast<int>(T.Fields().size()); ++F) {
      const paradox::FieldType Type = T.Fields()[F].Type;
      if (Type == paradox::FieldType::Short || Type == paradox::FieldType::Long ||
          Type == paradox::FieldType::AutoIncrement) {
        T.GetIntegers(F, Column.data());
        for (std::int32_t V : Column) Sink += static_cast<std::size_t>(V);
      }
    }
    for (std::size_t R = 0; R < T.RowCount(); ++R) {
      for (int F = 0; F < static_cast<int>(T.Fields().size()); ++F) {
        const paradox::FieldType Type = T.Fields()[F].Type;
        if (Type == paradox::FieldType::Alpha) Sink += T.GetText(R, F).size();
        if (Type == paradox::FieldType::Short || Type == paradox::FieldType::Long ||
            Type == paradox::FieldType::AutoIncrement)
          Sink += static_cast<std::size_t>(T.GetInteger(R, F));
        // Get throws when a blob value cannot be read; catching that here lets the remaining cells
        // still be decoded.
        try {
          Sink += T.Get(R, F).Str.size();
        } catch (const paradox::Error&) {
        }
      }
    }
    if (Sink == 1) return 0;
  } catch (const paradox::Error&) {
  }
  return 0;
}
