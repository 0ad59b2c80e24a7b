// SPDX-License-Identifier: MIT
// Conversions between DOS/Windows code pages and UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace paradox {

// True for the code pages the library converts: the single-byte 437, 737, 775,
// 850, 852, 855, 857, 860 to 866, 869, 874 and 1250 to 1258, and the
// double-byte 932, 936, 949 and 950 where the system's converter has them.
bool IsSupportedCodePage(int CodePage);

// True for the single-byte code pages above: one byte is one character.
bool IsSingleByteCodePage(int CodePage);

// The bytes of a text in CodePage as UTF-8. Every input decodes: a byte (or, in
// a double-byte code page, a byte pair) that the code page leaves undefined or
// that ends cut short becomes U+FFFD. Precondition: IsSupportedCodePage(CodePage).
std::string DecodeToUtf8(std::string_view Bytes, int CodePage);

// The UTF-8 text in CodePage, or nullopt when the text is not valid UTF-8 or
// holds a character the code page cannot hold (U+FFFD among them), or when the
// code page is not supported. What it returns decodes back to Utf8 exactly.
std::optional<std::string> EncodeFromUtf8(std::string_view Utf8, int CodePage);

// Whether EncodeFromUtf8 would give a text, found without making it.
bool CanEncodeFromUtf8(std::string_view Utf8, int CodePage);

}  // namespace paradox
