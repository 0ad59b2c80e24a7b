// SPDX-License-Identifier: MIT
// UTF-8: decoding one code point, checking whole texts, encoding, counting.
// "Well-formed" is as Unicode defines it: no overlong forms, no surrogates
// (U+D800 to U+DFFF), nothing above U+10FFFF, no sequence cut short.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace unicode {

// The code point whose well-formed sequence starts at Text[Pos], with Pos
// moved past it; nullopt, Pos unchanged, when the bytes there are not one.
// Precondition: Pos < Text.size().
std::optional<char32_t> NextCodePoint(std::string_view Text, std::size_t& Pos);

// The length (1 to 4) of the well-formed sequence at Text[Pos], or 0 when
// the bytes there are not one. Precondition: Pos < Text.size().
std::size_t SequenceLength(std::string_view Text, std::size_t Pos);

// True when the whole of Text is well-formed UTF-8 (the empty text is).
bool IsValidUtf8(std::string_view Text);

// Appends the UTF-8 of Code to Out. Precondition: Code is a Unicode scalar
// value (at most U+10FFFF and not a surrogate).
void AppendUtf8(std::string& Out, char32_t Code);

// The number of characters in Text: well-formed sequences, each byte that
// starts none counting as one.
std::size_t CodePointCount(std::string_view Text);

}  // namespace unicode
