// SPDX-License-Identifier: MIT
// Layout of a fuzz input: u32 little-endian length of the .db part, the .db bytes, then the .MB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace paradox::fuzzinput {

struct Parts {
  std::string Db;
  std::optional<std::string> Mb;  // nullopt when nothing follows the .db bytes
};

// Splits an input; a length past the end takes the rest as the .db.
inline Parts Split(const std::uint8_t* Data, std::size_t Size) {
  Parts P;
  if (Size < 4) return P;
  std::size_t DbLength =
      Data[0] | (Data[1] << 8) | (Data[2] << 16) | (static_cast<std::size_t>(Data[3]) << 24);
  if (DbLength > Size - 4) DbLength = Size - 4;
  P.Db.assign(reinterpret_cast<const char*>(Data) + 4, DbLength);
  if (4 + DbLength < Size)
    P.Mb.emplace(reinterpret_cast<const char*>(Data) + 4 + DbLength, Size - 4 - DbLength);
  return P;
}

// The input that Split turns back into Db and Mb.
inline std::string Join(const std::string& Db, const std::string& Mb) {
  std::string Input(4, '\0');
  for (int I = 0; I < 4; ++I) Input[I] = static_cast<char>((Db.size() >> (8 * I)) & 0xFF);
  return Input + Db + Mb;
}

}  // namespace paradox::fuzzinput
