// Code page tables checked byte by byte against the C library's iconv, and the
// UTF-8 conversions in both directions.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "paradox/CodePage.h"

namespace {

constexpr int kCodePages[] = {437, 850, 852, 860, 863, 865, 866, 1250, 1251, 1252};

// The byte converted by iconv to UTF-8; nullopt when iconv refuses the byte.
std::optional<std::string> IconvByte(iconv_t Converter, unsigned char Byte) {
  char in[1] = {static_cast<char>(Byte)};
  char out[8] = {};
  char* in_ptr = in;
  char* out_ptr = out;
  std::size_t in_left = 1;
  std::size_t out_left = sizeof out;
  iconv(Converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(Converter, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  return std::string(out, out_ptr);
}

std::string C1Control(unsigned char Byte) {
  return std::string{static_cast<char>(0xC2), static_cast<char>(Byte)};
}

class CodePageTable : public testing::TestWithParam<int> {};

TEST_P(CodePageTable, EveryByteDecodesAsIconvDoesAndEncodesBack) {
  const int code_page = GetParam();
  ASSERT_TRUE(paradox::IsSupportedCodePage(code_page));
  const std::string name = "CP" + std::to_string(code_page);
  iconv_t converter = iconv_open("UTF-8", name.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv lacks " << name;
  int checked = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    const std::string decoded =
        paradox::DecodeToUtf8(std::string(1, static_cast<char>(b)), code_page);
    const std::optional<std::string> expected = IconvByte(converter, b);
    if (expected) {
      EXPECT_EQ(decoded, *expected) << name << " byte 0x" << std::hex << byte;
      ++checked;
    } else {
      // Only Windows code pages leave bytes undefined; they stand for the C1 control.
      EXPECT_GE(code_page, 1250) << name << " byte 0x" << std::hex << byte;
      EXPECT_EQ(decoded, C1Control(b)) << name << " byte 0x" << std::hex << byte;
    }
    const std::optional<std::string> encoded = paradox::EncodeFromUtf8(decoded, code_page);
    ASSERT_TRUE(encoded.has_value()) << name << " byte 0x" << std::hex << byte;
    EXPECT_EQ(*encoded, std::string(1, static_cast<char>(b)))
        << name << " byte 0x" << std::hex << byte;
  }
  iconv_close(converter);
  EXPECT_GE(checked, 251);
}

INSTANTIATE_TEST_SUITE_P(AllCodePages, CodePageTable, testing::ValuesIn(kCodePages),
                         [](const auto& info) { return "CP" + std::to_string(info.param); });

TEST(CodePage, SupportedSetIsExactlyTheTenTables) {
  for (int code_page : kCodePages) EXPECT_TRUE(paradox::IsSupportedCodePage(code_page));
  for (int code_page : {0, 1, 437 + 1, 936, 1253, 65001, -1252}) {
    EXPECT_FALSE(paradox::IsSupportedCodePage(code_page)) << code_page;
  }
}

TEST(CodePage, Windows1252UndefinedBytesAreC1Controls) {
  for (unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(paradox::DecodeToUtf8(std::string(1, static_cast<char>(byte)), 1252),
              C1Control(byte));
  }
}

TEST(CodePage, PortugueseTextRoundTripsThroughWindows1252) {
  const std::string text = "Questionário: Você deve — revisar ações €5 «já»";
  const std::optional<std::string> bytes = paradox::EncodeFromUtf8(text, 1252);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 47u);
  EXPECT_EQ(static_cast<unsigned char>((*bytes)[8]), 0xE1);  // á
  EXPECT_EQ(paradox::DecodeToUtf8(*bytes, 1252), text);
}

struct Unencodable {
  const char* label;
  std::string utf8;
  int code_page;
};

// Test names show the case by its name, not its bytes.
void PrintTo(const Unencodable& C, std::ostream* Os) { *Os << C.label; }

class CodePageRefuses : public testing::TestWithParam<Unencodable> {};

TEST_P(CodePageRefuses, ReturnsNullopt) {
  EXPECT_EQ(paradox::EncodeFromUtf8(GetParam().utf8, GetParam().code_page), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, CodePageRefuses,
                         testing::Values(Unencodable{"EuroIn437", "\xE2\x82\xAC", 437},
                                         Unencodable{"CyrillicIn1252", "\xD0\x96", 1252},
                                         Unencodable{"LatinAccentIn866", "\xC3\xA1", 866},
                                         Unencodable{"EmojiIn1252", "\xF0\x9F\x98\x80", 1252},
                                         Unencodable{"LoneContinuation", "a\x80z", 1252},
                                         Unencodable{"TruncatedSequence", "ab\xC3", 1252},
                                         Unencodable{"OverlongSlash", "\xC0\xAF", 1252},
                                         Unencodable{"Surrogate", "\xED\xA0\x80", 1252},
                                         Unencodable{"BeyondUnicode", "\xF4\x90\x80\x80", 1252},
                                         Unencodable{"Latin1ByteNotUtf8", "a\xE1", 1252},
                                         Unencodable{"UnsupportedCodePage", "abc", 936}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CodePage, AsciiAndEmptyPassUnchanged) {
  const std::string ascii = "Controle 123 ~!@#\x01\x7F";
  for (int code_page : kCodePages) {
    EXPECT_EQ(paradox::DecodeToUtf8(ascii, code_page), ascii);
    EXPECT_EQ(paradox::EncodeFromUtf8(ascii, code_page), ascii);
    EXPECT_EQ(paradox::EncodeFromUtf8("", code_page), std::string());
  }
}

}  // namespace
