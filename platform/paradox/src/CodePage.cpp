// SPDX-License-Identifier: MIT
// Conversions between the DOS and Windows code pages and UTF-8: the single-byte
// pages through tables generated at build time, the double-byte ones through the
// system's converter.
#include "paradox/CodePage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "unicode/Utf8.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace paradox {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

struct SingleByteCodePage {
  int Number;
  std::array<char16_t, 256> Chars;
};

#include "CodePageTables.inc"

const SingleByteCodePage* SingleByteTable(int CodePage) {
  for (const SingleByteCodePage& Page : kSingleByteCodePages) {
    if (Page.Number == CodePage) return &Page;
  }
  return nullptr;
}

using unicode::AppendUtf8;
using unicode::NextCodePoint;

// --- Single-byte code pages -------------------------------------------------

std::string DecodeSingleByte(std::string_view Bytes, const SingleByteCodePage& Page) {
  std::string out;
  out.reserve(Bytes.size());
  for (char c : Bytes) {
    const char16_t code = Page.Chars[static_cast<unsigned char>(c)];
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else {
      AppendUtf8(out, code);
    }
  }
  return out;
}

// The byte of each character a single-byte page holds: a direct table for
// the code points below 256 (every page's ASCII and most of its letters),
// a map for the others. Where a page holds a character twice, its first byte.
struct ReverseMap {
  std::array<std::int16_t, 256> Low;  // -1: not in the page
  std::unordered_map<char32_t, unsigned char> High;
};

// Made once, for every page, at the first use of any.
const ReverseMap& ReverseFor(const SingleByteCodePage& Page) {
  static const std::vector<ReverseMap> maps = [] {
    std::vector<ReverseMap> all;
    for (const SingleByteCodePage& P : kSingleByteCodePages) {
      ReverseMap& m = all.emplace_back();
      m.Low.fill(-1);
      for (int byte = 0; byte < 256; ++byte) {
        const char16_t code = P.Chars[byte];
        if (code == kReplacement) continue;
        if (code < 256) {
          if (m.Low[code] < 0) m.Low[code] = static_cast<std::int16_t>(byte);
        } else {
          m.High.emplace(code, static_cast<unsigned char>(byte));
        }
      }
    }
    return all;
  }();
  return maps[static_cast<std::size_t>(&Page - kSingleByteCodePages)];
}

// Calls Byte with the page's byte of each character of Utf8 in turn; false,
// at the first one, when Utf8 is not valid UTF-8 or the page lacks a character.
template <typename F>
bool EachSingleByte(std::string_view Utf8, const SingleByteCodePage& Page, F Byte) {
  const ReverseMap& reverse = ReverseFor(Page);
  std::size_t pos = 0;
  while (pos < Utf8.size()) {
    const auto lead = static_cast<unsigned char>(Utf8[pos]);
    char32_t code = lead;
    if (lead < 0x80) {
      ++pos;
    } else {
      const std::optional<char32_t> next = NextCodePoint(Utf8, pos);
      if (!next) return false;
      code = *next;
    }
    if (code < 256) {
      if (reverse.Low[code] < 0) return false;
      Byte(static_cast<char>(reverse.Low[code]));
    } else {
      const auto found = reverse.High.find(code);
      if (found == reverse.High.end()) return false;
      Byte(static_cast<char>(found->second));
    }
  }
  return true;
}

std::optional<std::string> EncodeSingleByte(std::string_view Utf8, const SingleByteCodePage& Page) {
  std::string out;
  out.reserve(Utf8.size());
  if (!EachSingleByte(Utf8, Page, [&out](char B) { out.push_back(B); })) return std::nullopt;
  return out;
}

// --- Double-byte code pages -------------------------------------------------

constexpr std::array<int, 4> kDoubleByteCodePages = {932, 936, 949, 950};

int DoubleByteIndex(int CodePage) {
  for (std::size_t i = 0; i < kDoubleByteCodePages.size(); ++i) {
    if (kDoubleByteCodePages[i] == CodePage) return static_cast<int>(i);
  }
  return -1;
}

bool IsLeadByte(int CodePage, unsigned char Byte) {
  if (CodePage == 932) return (Byte >= 0x81 && Byte <= 0x9F) || (Byte >= 0xE0 && Byte <= 0xFC);
  return Byte >= 0x81 && Byte <= 0xFE;
}

// Bytes to step over at Bytes[Pos] when the converter refuses the character
// there: a lead byte takes a non-ASCII trail byte with it, but never an ASCII
// byte, which starts a character of its own (as the WHATWG decoders do).
std::size_t SkipLength(int CodePage, std::string_view Bytes, std::size_t Pos) {
  if (!IsLeadByte(CodePage, static_cast<unsigned char>(Bytes[Pos])) || Pos + 1 >= Bytes.size())
    return 1;
  const auto trail = static_cast<unsigned char>(Bytes[Pos + 1]);
  return trail >= 0x80 && trail != 0xFF ? 2 : 1;
}

#ifdef _WIN32

std::string Utf16ToUtf8(const std::wstring& Wide) {
  std::string out;
  out.reserve(Wide.size() * 3);
  for (std::size_t i = 0; i < Wide.size(); ++i) {
    char32_t code = static_cast<char16_t>(Wide[i]);
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < Wide.size() &&
        static_cast<char16_t>(Wide[i + 1]) >= 0xDC00 &&
        static_cast<char16_t>(Wide[i + 1]) <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char16_t>(Wide[++i]) - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = kReplacement;
    }
    AppendUtf8(out, code);
  }
  return out;
}

// Precondition: Utf8 is well-formed.
std::wstring Utf8ToUtf16(std::string_view Utf8) {
  std::wstring out;
  out.reserve(Utf8.size());
  std::size_t pos = 0;
  while (pos < Utf8.size()) {
    const char32_t code = *NextCodePoint(Utf8, pos);
    if (code < 0x10000) {
      out.push_back(static_cast<wchar_t>(code));
    } else {
      out.push_back(static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    }
  }
  return out;
}

bool SystemHasCodePage(int CodePage) { return IsValidCodePage(static_cast<UINT>(CodePage)) != 0; }

// Appends the UTF-8 of Bytes to Out; false, leaving Out as it was, when the
// code page refuses any of them.
bool AppendDecoded(std::string_view Bytes, int CodePage, std::string& Out) {
  if (Bytes.empty()) return true;
  const auto page = static_cast<UINT>(CodePage);
  const int size = static_cast<int>(Bytes.size());
  const int length =
      MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, Bytes.data(), size, nullptr, 0);
  if (length <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, Bytes.data(), size, wide.data(), length) !=
      length)
    return false;
  Out += Utf16ToUtf8(wide);
  return true;
}

std::optional<std::string> ConvertFromUtf8(std::string_view Utf8, int CodePage) {
  if (Utf8.empty()) return std::string();
  const std::wstring wide = Utf8ToUtf16(Utf8);
  const auto page = static_cast<UINT>(CodePage);
  const int size = static_cast<int>(wide.size());
  BOOL defaulted = FALSE;
  const int length = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                         nullptr, &defaulted);
  if (length <= 0 || defaulted) return std::nullopt;
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), length, nullptr,
                      &defaulted);
  if (defaulted) return std::nullopt;
  return out;
}

#else

// An iconv descriptor; iconv_t is not safe to share between threads, so each
// thread keeps its own (see ConverterFor).
class Iconv {
 public:
  Iconv(const char* To, const char* From) : cd_(iconv_open(To, From)) {}
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  ~Iconv() {
    if (IsOpen()) iconv_close(cd_);
  }
  bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return cd_; }

 private:
  iconv_t cd_;
};

std::string IconvName(int CodePage) { return "CP" + std::to_string(CodePage); }

// This thread's converter from or to CodePage; null when iconv lacks the code page.
// Precondition: CodePage is one of kDoubleByteCodePages.
iconv_t ConverterFor(int CodePage, bool ToUtf8) {
  thread_local std::array<std::unique_ptr<Iconv>, 2 * kDoubleByteCodePages.size()> converters;
  std::unique_ptr<Iconv>& slot =
      converters[static_cast<std::size_t>(2 * DoubleByteIndex(CodePage) + (ToUtf8 ? 1 : 0))];
  if (!slot) {
    const std::string name = IconvName(CodePage);
    slot = ToUtf8 ? std::make_unique<Iconv>("UTF-8", name.c_str())
                  : std::make_unique<Iconv>(name.c_str(), "UTF-8");
  }
  return slot->IsOpen() ? slot->Get() : nullptr;
}

bool SystemHasCodePage(int CodePage) {
  return ConverterFor(CodePage, true) != nullptr && ConverterFor(CodePage, false) != nullptr;
}

// Appends In converted by Cd to Out; false, leaving Out as it was, when the
// converter refuses any of it (an undefined or cut-short character).
bool AppendConverted(iconv_t Cd, std::string_view In, std::string& Out) {
  const std::size_t start = Out.size();
  // A character of n bytes needs at most 3n bytes of UTF-8 or 2n of a code page;
  // E2BIG grows the room all the same.
  Out.resize(start + In.size() * 3 + 8);
  char* in = const_cast<char*>(In.data());
  std::size_t in_left = In.size();
  std::size_t done = start;
  iconv(Cd, nullptr, nullptr, nullptr, nullptr);
  for (;;) {
    char* out_ptr = Out.data() + done;
    std::size_t out_left = Out.size() - done;
    std::size_t result = iconv(Cd, &in, &in_left, &out_ptr, &out_left);
    if (result != static_cast<std::size_t>(-1))
      result = iconv(Cd, nullptr, nullptr, &out_ptr, &out_left);
    done = static_cast<std::size_t>(out_ptr - Out.data());
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno != E2BIG) {
      Out.resize(start);
      return false;
    }
    Out.resize(Out.size() * 2);
  }
  Out.resize(done);
  return true;
}

bool AppendDecoded(std::string_view Bytes, int CodePage, std::string& Out) {
  return AppendConverted(ConverterFor(CodePage, true), Bytes, Out);
}

std::optional<std::string> ConvertFromUtf8(std::string_view Utf8, int CodePage) {
  std::string out;
  if (!AppendConverted(ConverterFor(CodePage, false), Utf8, out)) return std::nullopt;
  return out;
}

#endif

std::string DecodeDoubleByte(std::string_view Bytes, int CodePage) {
  std::string out;
  out.reserve(Bytes.size() * 2);
  if (AppendDecoded(Bytes, CodePage, out)) return out;
  // Some character is refused: go one character at a time to replace only it.
  // (Where a converter stops after a refused character varies, even inside
  // glibc, so the steps are taken here.)
  for (std::size_t pos = 0; pos < Bytes.size();) {
    const bool pair =
        IsLeadByte(CodePage, static_cast<unsigned char>(Bytes[pos])) && pos + 1 < Bytes.size();
    const std::size_t unit = pair ? 2 : 1;
    if (AppendDecoded(Bytes.substr(pos, unit), CodePage, out)) {
      pos += unit;
    } else {
      out += kReplacementUtf8;
      pos += SkipLength(CodePage, Bytes, pos);
    }
  }
  return out;
}

std::optional<std::string> EncodeDoubleByte(std::string_view Utf8, int CodePage) {
  if (!unicode::IsValidUtf8(Utf8)) return std::nullopt;
  std::optional<std::string> bytes = ConvertFromUtf8(Utf8, CodePage);
  // A converter may stand one character for another it lacks (a best fit): keep
  // only what reads back as it was written.
  if (!bytes || DecodeDoubleByte(*bytes, CodePage) != Utf8) return std::nullopt;
  return bytes;
}

}  // namespace

bool IsSupportedCodePage(int CodePage) {
  if (SingleByteTable(CodePage) != nullptr) return true;
  static const std::array<bool, kDoubleByteCodePages.size()> system_has = [] {
    std::array<bool, kDoubleByteCodePages.size()> has{};
    for (std::size_t i = 0; i < has.size(); ++i)
      has[i] = SystemHasCodePage(kDoubleByteCodePages[i]);
    return has;
  }();
  const int index = DoubleByteIndex(CodePage);
  return index >= 0 && system_has[static_cast<std::size_t>(index)];
}

bool IsSingleByteCodePage(int CodePage) { return SingleByteTable(CodePage) != nullptr; }

std::string DecodeToUtf8(std::string_view Bytes, int CodePage) {
  if (const SingleByteCodePage* page = SingleByteTable(CodePage)) {
    return DecodeSingleByte(Bytes, *page);
  }
  if (IsSupportedCodePage(CodePage)) return DecodeDoubleByte(Bytes, CodePage);
  // Outside the precondition: keep the ASCII and mark the rest unreadable.
  std::string out;
  for (char c : Bytes) {
    if (static_cast<unsigned char>(c) < 0x80) {
      out.push_back(c);
    } else {
      AppendUtf8(out, kReplacement);
    }
  }
  return out;
}

std::optional<std::string> EncodeFromUtf8(std::string_view Utf8, int CodePage) {
  if (const SingleByteCodePage* page = SingleByteTable(CodePage)) {
    return EncodeSingleByte(Utf8, *page);
  }
  if (IsSupportedCodePage(CodePage)) return EncodeDoubleByte(Utf8, CodePage);
  return std::nullopt;
}

bool CanEncodeFromUtf8(std::string_view Utf8, int CodePage) {
  if (const SingleByteCodePage* page = SingleByteTable(CodePage)) {
    return EachSingleByte(Utf8, *page, [](char) {});
  }
  return EncodeFromUtf8(Utf8, CodePage).has_value();
}

}  // namespace paradox
