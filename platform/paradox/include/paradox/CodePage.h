// Conversions between DOS/Windows code pages and UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace paradox {

// True for the code pages the library converts: 437, 850, 852, 860, 863, 865,
// 866, 1250, 1251 and 1252.
bool IsSupportedCodePage(int CodePage);

// The bytes of a text in CodePage as UTF-8. Every byte has a mapping (bytes a
// Windows code page leaves undefined map to the C1 control of the same value).
// Precondition: IsSupportedCodePage(CodePage).
std::string DecodeToUtf8(std::string_view Bytes, int CodePage);

// The UTF-8 text in CodePage, or nullopt when the text is not valid UTF-8 or
// holds a character the code page cannot hold. Precondition as above.
std::optional<std::string> EncodeFromUtf8(std::string_view Utf8, int CodePage);

}  // namespace paradox
