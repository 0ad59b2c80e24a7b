// SPDX-License-Identifier: MIT
// UTF-8 decoding, checking and encoding.
#include "unicode/Utf8.h"

#include <cassert>

namespace unicode {

// Decodes, checks, counts and encodes UTF-8. The length, validity and counting functions take
// ASCII bytes directly and leave the rest to NextCodePoint, which moves Pos only on success, so a
// caller that gets nullopt must stop or step on itself. Encoding shares nothing with it and relies
// on the caller for a valid code.
std::optional<char32_t> NextCodePoint(std::string_view Text, std::size_t& Pos) {
  assert(Pos < Text.size());
  const auto lead = static_cast<unsigned char>(Text[Pos]);
  if (lead < 0x80) {
    ++Pos;
    return lead;
  }
  std::size_t length;
  char32_t code;
  char32_t smallest;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  // Keeps the loop's reads inside Text; the subtraction cannot wrap because Pos is below the size.
  if (Text.size() - Pos < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(Text[Pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // For E2 82 AC, code goes 0x2, 0x82, 0x20AC.
    code = (code << 6) | (next & 0x3F);
  }
  // C0 80 decodes to 0, below 0x80, and is refused as overlong.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  Pos += length;
  return code;
}

std::size_t SequenceLength(std::string_view Text, std::size_t Pos) {
  if (static_cast<unsigned char>(Text[Pos]) < 0x80) return 1;
  // A copy, so the decoder's advance gives the length.
  std::size_t end = Pos;
  return NextCodePoint(Text, end) ? end - Pos : 0;
}

bool IsValidUtf8(std::string_view Text) {
  std::size_t pos = 0;
  while (pos < Text.size()) {
    if (static_cast<unsigned char>(Text[pos]) < 0x80) {
      ++pos;
    } else if (!NextCodePoint(Text, pos)) {
      return false;
    }
  }
  return true;
}

void AppendUtf8(std::string& Out, char32_t Code) {
  assert(Code <= 0x10FFFF && !(Code >= 0xD800 && Code <= 0xDFFF));
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else if (Code < 0x800) {
    Out += static_cast<char>(0xC0 | (Code >> 6));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    Out += static_cast<char>(0xE0 | (Code >> 12));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Code >> 18));
    Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

std::size_t CodePointCount(std::string_view Text) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < Text.size()) {
    if (static_cast<unsigned char>(Text[pos]) < 0x80) {
      ++pos;
    } else if (!NextCodePoint(Text, pos)) {
      // Stepping one byte guarantees progress: E2 82 followed by "a" counts as 3.
      ++pos;
    }
    ++count;
  }
  return count;
}

}  // namespace unicode
