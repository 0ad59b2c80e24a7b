// SPDX-License-Identifier: MIT
// libFuzzer entry: open a table from arbitrary bytes, scan it and decode every value, both
// whole and row by row, and check that the two ways of reading agree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "paradox/Error.h"
#include "paradox/Reader.h"
#include "reader_fuzz_input.h"

namespace {

// Where the integers and lengths read go, so that no read is left out.
volatile std::size_t Kept = 0;

// What one way of reading made of the input: the error that refused the
// table, or every value (or the error of the value) in row order.
struct Outcome {
  std::string Refused;
  std::vector<std::string> Values;
};

void Add(Outcome& Out, const paradox::Value& V) {
  std::uint64_t Real = 0;
  std::memcpy(&Real, &V.Real, sizeof Real);
  Out.Values.push_back(std::to_string(static_cast<int>(V.kind)) + ":" + std::to_string(V.Int) +
                       ":" + std::to_string(Real) + ":" + (V.Bool ? "1:" : "0:") + V.Str);
}

Outcome ReadWhole(const paradox::fuzzinput::Parts& Input) {
  Outcome Out;
  try {
    const paradox::Table T =
        paradox::Table::FromBytes("fuzz.db", Input.Db, Input.Mb, paradox::OpenOptions{});
    std::vector<std::int32_t> Column(T.RowCount());
    std::size_t Sink = 0;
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
        try {
          Add(Out, T.Get(R, F));
        } catch (const paradox::Error& E) {
          Out.Values.push_back(E.what());
        }
      }
    }
    Kept = Kept + Sink;
  } catch (const paradox::Error& E) {
    Out.Refused = E.what();
  }
  return Out;
}

Outcome ReadByRow(const paradox::fuzzinput::Parts& Input) {
  Outcome Out;
  try {
    paradox::RowStream S =
        paradox::RowStream::FromBytes("fuzz.db", Input.Db, Input.Mb, paradox::OpenOptions{});
    std::size_t Sink = 0;
    while (S.Next()) {
      for (int F = 0; F < static_cast<int>(S.Fields().size()); ++F) {
        const paradox::FieldType Type = S.Fields()[F].Type;
        if (Type == paradox::FieldType::Short || Type == paradox::FieldType::Long ||
            Type == paradox::FieldType::AutoIncrement)
          Sink += static_cast<std::size_t>(S.GetInteger(F));
        try {
          const paradox::Value V = S.Get(F);
          // Text decodes into the stream's own room what Get decodes anew.
          if (Type == paradox::FieldType::Alpha && S.Text(F) != (V.IsBlank() ? "" : V.Str)) {
            std::fprintf(stderr, "Text and Get differ in row %zu field %d\n", S.Row(), F);
            std::abort();
          }
          Add(Out, V);
        } catch (const paradox::Error& E) {
          Out.Values.push_back(E.what());
        }
      }
    }
    Kept = Kept + Sink;
  } catch (const paradox::Error& E) {
    // A stream hands out rows before it finds a fault further on; the
    // table it refuses is the one the whole read refuses.
    Out.Refused = E.what();
    Out.Values.clear();
  }
  return Out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const paradox::fuzzinput::Parts Input = paradox::fuzzinput::Split(Data, Size);
  const Outcome Whole = ReadWhole(Input);
  const Outcome ByRow = ReadByRow(Input);
  if (Whole.Refused != ByRow.Refused || Whole.Values != ByRow.Values) {
    std::fprintf(stderr, "whole and row-by-row reads differ:\n  whole: %s\n  by row: %s\n",
                 Whole.Refused.empty() ? "read" : Whole.Refused.c_str(),
                 ByRow.Refused.empty() ? "read" : ByRow.Refused.c_str());
    std::abort();
  }
  return 0;
}
