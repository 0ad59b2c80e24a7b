// SPDX-License-Identifier: MIT
// Code page tables checked byte by byte against the C library's iconv, the
// double-byte code pages over every byte pair, and the UTF-8 conversions in
// both directions.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
#include <vector>

#include "paradox/CodePage.h"

namespace {

// Holds the decoder and encoder to an outside reference and to fixed samples. Two parameterised
// suites open an iconv converter per code page, pass the same bytes to it and to DecodeToUtf8, and
// feed the decoded characters back to EncodeFromUtf8. Literal tables then cover what must decode
// to U+FFFD and what encoding must refuse, with CanEncodeFromUtf8 expected to agree with the
// encoder. The two lists here drive the single-byte suite and some plain tests, while the
// double-byte suite takes its code pages from its own table, so a new double-byte code page has to
// be entered in both.
constexpr int kSingleByte[] = {437,  737,  775,  850,  852,  855,  857, 860,  861,
                               862,  863,  864,  865,  866,  869,  874, 1250, 1251,
                               1252, 1253, 1254, 1255, 1256, 1257, 1258};
constexpr int kDoubleByte[] = {932, 936, 949, 950};

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Built with an explicit length of 1, so the byte 0 gives a one-byte string and not an empty one.
std::string Byte(int Value) { return std::string(1, static_cast<char>(Value)); }

std::string Hex(std::string_view Bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : Bytes) {
    // Without the cast a byte such as 0xE1 could be negative and index before the digits; as 225
    // it gives E and 1.
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// The bytes converted by iconv to UTF-8; nullopt when iconv refuses them.
std::optional<std::string> IconvDecode(iconv_t Converter, const std::string& Bytes) {
  // Room for any result of the one or two bytes the tests pass. A full buffer would make iconv
  // return -1 and look like a refusal.
  char out[16] = {};
  char* in_ptr = const_cast<char*>(Bytes.data());
  char* out_ptr = out;
  std::size_t in_left = Bytes.size();
  std::size_t out_left = sizeof out;
  // Returns the converter to its initial state, since one converter serves a whole test and an
  // earlier input may have left it midway.
  iconv(Converter, nullptr, nullptr, nullptr, nullptr);
  // An incomplete sequence also returns -1, so a lead byte alone yields nullopt; the double-byte
  // test finds its lead bytes that way.
  if (iconv(Converter, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  // 1255 and 1258 hold back a letter in case a combining mark follows.
  iconv(Converter, nullptr, nullptr, &out_ptr, &out_left);
  return std::string(out, out_ptr);
}

// Number of code points in well-formed UTF-8.
std::size_t CodePoints(const std::string& Utf8) {
  std::size_t count = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted: 中 is E4 B8 AD, and only E4 adds
  // 1.
  for (char c : Utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

std::string Name(const testing::TestParamInfo<int>& Info) {
  return "CP" + std::to_string(Info.param);
}

class SingleByteCodePage : public testing::TestWithParam<int> {};

// iconv decides which bytes are defined. A byte it refuses must decode to U+FFFD, and U+FFFD in
// turn must not encode, so an undefined byte cannot come back as some other byte.
TEST_P(SingleByteCodePage, EveryByteDecodesAsIconvDoesAndDefinedOnesEncodeBack) {
  const int code_page = GetParam();
  ASSERT_TRUE(paradox::IsSupportedCodePage(code_page));
  ASSERT_TRUE(paradox::IsSingleByteCodePage(code_page));
  const std::string name = "CP" + std::to_string(code_page);
  iconv_t converter = iconv_open("UTF-8", name.c_str());
  // iconv_open reports failure as -1 cast to iconv_t, not as null. The test stops here, because
  // the calls below need a valid converter.
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << "iconv lacks " << name;
  int defined = 0;
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(name + " byte " + Hex(Byte(byte)));
    const std::string decoded = paradox::DecodeToUtf8(Byte(byte), code_page);
    const std::optional<std::string> expected = IconvDecode(converter, Byte(byte));
    if (!expected) {
      EXPECT_EQ(decoded, kReplacement);
      EXPECT_EQ(paradox::EncodeFromUtf8(decoded, code_page), std::nullopt);
      EXPECT_FALSE(paradox::CanEncodeFromUtf8(decoded, code_page));
      continue;
    }
    ++defined;
    EXPECT_EQ(decoded, *expected);
    // Demands the very same byte, which holds only if no two bytes of a single-byte code page
    // decode to one character.
    EXPECT_EQ(paradox::EncodeFromUtf8(decoded, code_page), Byte(byte));
    EXPECT_TRUE(paradox::CanEncodeFromUtf8(decoded, code_page));
  }
  iconv_close(converter);
  // The fewest defined bytes among these code pages: 874 leaves 31 undefined.
  EXPECT_GE(defined, 225);
}

INSTANTIATE_TEST_SUITE_P(AllCodePages, SingleByteCodePage, testing::ValuesIn(kSingleByte), Name);

// What the double-byte test expects of a code page.
struct DoubleByteFacts {
  int code_page;
  int fewest_defined;  // characters of one or two bytes
  std::string sample_bytes;
  std::string sample_utf8;
};

void PrintTo(const DoubleByteFacts& F, std::ostream* Os) { *Os << F.code_page; }

class DoubleByteCodePage : public testing::TestWithParam<DoubleByteFacts> {};

// Each byte and each pair a lead byte can start decodes as iconv does, or to
// U+FFFD where iconv refuses it (followed by the trail byte when the lead does
// not take it); every character decoded encodes to bytes that decode to it again.
TEST_P(DoubleByteCodePage, EveryPairDecodesAsIconvDoesAndCharactersRoundTrip) {
  const DoubleByteFacts& facts = GetParam();
  const int code_page = facts.code_page;
  ASSERT_TRUE(paradox::IsSupportedCodePage(code_page));
  ASSERT_FALSE(paradox::IsSingleByteCodePage(code_page));
  const std::string name = "CP" + std::to_string(code_page);
  iconv_t converter = iconv_open("UTF-8", name.c_str());
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << "iconv lacks " << name;
  // Every byte, then every pair after a byte that iconv refuses alone: a lead byte.
  std::vector<std::string> inputs;
  for (int first = 0; first < 256; ++first) inputs.push_back(Byte(first));
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    // A byte that iconv decodes alone is a character and starts no pair, such as 0xB1 in code page
    // 932, which is ｱ.
    if (IconvDecode(converter, Byte(lead))) continue;
    for (int trail = 0x40; trail <= 0xFE; ++trail) inputs.push_back(Byte(lead) + Byte(trail));
  }
  int defined = 0;
  // Counts characters that encode back to the bytes they came from. At least 95 in 100 must: 6650
  // when 7000 are defined.
  int exact = 0;
  int failures = 0;
  for (const std::string& bytes : inputs) {
    // Ends the run after 21 failures, which keeps a wrong table from printing thousands of lines.
    // The counts are then partial, so the checks after the loop may fail too.
    if (failures > 20) break;
    const std::string decoded = paradox::DecodeToUtf8(bytes, code_page);
    const std::optional<std::string> expected = IconvDecode(converter, bytes);
    // A pair that iconv reads as several characters is outside this test and matches neither
    // branch.
    if (expected && CodePoints(*expected) == 1) {
      ++defined;
      if (decoded != *expected) {
        ++failures;
        ADD_FAILURE() << name << " " << Hex(bytes) << " decodes to " << Hex(decoded)
                      << ", iconv says " << Hex(*expected);
        continue;
      }
      const std::optional<std::string> encoded = paradox::EncodeFromUtf8(decoded, code_page);
      // Compares the decoded text and not the bytes, because a character present at two places
      // encodes to just one of them.
      if (!encoded || paradox::DecodeToUtf8(*encoded, code_page) != decoded) {
        ++failures;
        ADD_FAILURE() << name << " " << Hex(bytes) << " does not encode back";
        continue;
      }
      exact += *encoded == bytes;
    } else if (bytes.size() == 1 || !expected) {
      // Refused whole: the lead byte alone, or the pair, is unreadable.
      const bool ok = decoded == kReplacement ||
                      decoded == kReplacement + paradox::DecodeToUtf8(bytes.substr(1), code_page);
      // The second form covers a trail byte left for the next character: C9 41 in code page 949
      // gives U+FFFD and then A. For a single byte substr(1) is empty, and both forms are the
      // same.
      if (!ok) {
        ++failures;
        ADD_FAILURE() << name << " " << Hex(bytes) << " decodes to " << Hex(decoded)
                      << " instead of U+FFFD";
      }
    }
  }
  iconv_close(converter);
  EXPECT_GE(defined, facts.fewest_defined) << name;
  // Only the duplicates (the same character at two places) encode elsewhere.
  EXPECT_GE(exact, defined * 95 / 100) << name;
  EXPECT_EQ(paradox::DecodeToUtf8(facts.sample_bytes, code_page), facts.sample_utf8);
  EXPECT_EQ(paradox::EncodeFromUtf8(facts.sample_utf8, code_page), facts.sample_bytes);
}

// The space before Ab in the sample bytes is needed: a hex escape takes every hex digit that
// follows, so \xEA directly before Ab would swallow both letters. The samples for 932 and 936 also
// hold a single byte above 0x7F.
INSTANTIATE_TEST_SUITE_P(
    AllCodePages, DoubleByteCodePage,
    testing::Values(DoubleByteFacts{932, 7000, "\x93\xFA\x96\x7B\x8C\xEA Ab\xB1", "日本語 Abｱ"},
                    DoubleByteFacts{936, 21000, "\xD6\xD0\xCE\xC4 Ab\x80", "中文 Ab€"},
                    DoubleByteFacts{949, 17000, "\xC7\xD1\xB1\xB9\xBE\xEE Ab", "한국어 Ab"},
                    DoubleByteFacts{950, 13000, "\xA4\xA4\xA4\xE5 Ab", "中文 Ab"}),
    [](const auto& Info) { return "CP" + std::to_string(Info.param.code_page); });

struct Undefined {
  const char* label;
  int code_page;
  std::string bytes;
  std::string utf8;
};

void PrintTo(const Undefined& C, std::ostream* Os) { *Os << C.label; }

class UndefinedBytes : public testing::TestWithParam<Undefined> {};

TEST_P(UndefinedBytes, DecodeToTheReplacementCharacter) {
  EXPECT_EQ(paradox::DecodeToUtf8(GetParam().bytes, GetParam().code_page), GetParam().utf8);
}

// Windows-1252's five holes once decoded to the C1 control of the same value.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndefinedBytes,
    testing::Values(Undefined{"Windows1252Holes", 1252, "a\x81\x8D\x8F\x90\x9Dz",
                              "a" + kReplacement + kReplacement + kReplacement + kReplacement +
                                  kReplacement + "z"},
                    Undefined{"Windows1250Hole", 1250, "\x81", kReplacement},
                    Undefined{"Windows1251Hole", 1251, "\x98", kReplacement},
                    Undefined{"ThaiHoles", 874, "\xDB\xFC", kReplacement + kReplacement},
                    Undefined{"GreekDosHole", 869, "\x80", kReplacement},
                    Undefined{"LoneLeadAtTheEnd", 936, "ab\x81", "ab" + kReplacement},
                    Undefined{"LeadBeforeASpace", 936, "\x81 b", kReplacement + " b"},
                    Undefined{"ByteFF", 936, "\xFF", kReplacement},
                    Undefined{"UnassignedPairTakesItsTrail", 936, "\xA2\xA0\xD6\xD0",
                              kReplacement + "中"},
                    Undefined{"UnassignedLeadLeavesAnAsciiTrail", 949, "\xC9\x41\xC7\xD1",
                              kReplacement + "A한"},
                    Undefined{"UnassignedShiftJisRow", 932, "\x85\xA0\x85\x40x",
                              kReplacement + kReplacement + "@x"},
                    Undefined{"UnassignedBig5Pair", 950, "\xFE\xFE\xA4\xA4", kReplacement + "中"}),
    [](const auto& Info) { return std::string(Info.param.label); });

TEST(CodePage, SupportedSetIsExactlyTheListedCodePages) {
  for (int code_page : kSingleByte) EXPECT_TRUE(paradox::IsSupportedCodePage(code_page));
  for (int code_page : kDoubleByte) EXPECT_TRUE(paradox::IsSupportedCodePage(code_page));
  // Includes near misses such as 438 and 1259, each one past a listed code page, and -1252, a
  // listed one with its sign changed.
  for (int code_page : {0, 1, 437 + 1, 720, 858, 1200, 1259, 65001, -1252, 20936}) {
    EXPECT_FALSE(paradox::IsSupportedCodePage(code_page)) << code_page;
    EXPECT_FALSE(paradox::IsSingleByteCodePage(code_page)) << code_page;
  }
}

TEST(CodePage, PortugueseTextRoundTripsThroughWindows1252) {
  const std::string text = "Questionário: Você deve — revisar ações €5 «já»";
  const std::optional<std::string> bytes = paradox::EncodeFromUtf8(text, 1252);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_TRUE(paradox::CanEncodeFromUtf8(text, 1252));
  // The text has 47 characters and each takes one byte, although á takes two bytes and — three in
  // UTF-8.
  EXPECT_EQ(bytes->size(), 47u);
  EXPECT_EQ(static_cast<unsigned char>((*bytes)[8]), 0xE1);  // á
  EXPECT_EQ(paradox::DecodeToUtf8(*bytes, 1252), text);
}

TEST(CodePage, ArabicDosPercentSignIsNotAscii) {
  // Code page 864 puts the Arabic percent sign at 0x25: the only byte below 0x80
  // in these code pages that is not its ASCII character.
  EXPECT_EQ(paradox::DecodeToUtf8("5%", 864), "5\xD9\xAA");
  EXPECT_EQ(paradox::EncodeFromUtf8("5\xD9\xAA", 864), "5%");
  // An encoder that let ASCII through unchecked would fail here: this code page has no place for
  // the ASCII percent sign.
  EXPECT_EQ(paradox::EncodeFromUtf8("5%", 864), std::nullopt);
  EXPECT_TRUE(paradox::CanEncodeFromUtf8("5\xD9\xAA", 864));
  EXPECT_FALSE(paradox::CanEncodeFromUtf8("5%", 864));
}

// The text is either well-formed with a character the code page lacks, malformed UTF-8, or plain
// ASCII paired with an unsupported code page.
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
  EXPECT_FALSE(paradox::CanEncodeFromUtf8(GetParam().utf8, GetParam().code_page));
}

// Several sequences would look valid to a lenient decoder: C0 AF spells a slash in two bytes, ED
// A0 80 is the surrogate U+D800, and F4 90 80 80 is U+110000, one past the last code point. C2 81
// is well-formed, but 0x81 is a hole in Windows-1252.
INSTANTIATE_TEST_SUITE_P(Cases, CodePageRefuses,
                         testing::Values(Unencodable{"EuroIn437", "\xE2\x82\xAC", 437},
                                         Unencodable{"CyrillicIn1252", "\xD0\x96", 1252},
                                         Unencodable{"LatinAccentIn866", "\xC3\xA1", 866},
                                         Unencodable{"EmojiIn1252", "\xF0\x9F\x98\x80", 1252},
                                         Unencodable{"C1ControlIn1252", "\xC2\x81", 1252},
                                         Unencodable{"ReplacementIn1252", kReplacement, 1252},
                                         Unencodable{"LoneContinuation", "a\x80z", 1252},
                                         Unencodable{"TruncatedSequence", "ab\xC3", 1252},
                                         Unencodable{"OverlongSlash", "\xC0\xAF", 1252},
                                         Unencodable{"Surrogate", "\xED\xA0\x80", 1252},
                                         Unencodable{"BeyondUnicode", "\xF4\x90\x80\x80", 1252},
                                         Unencodable{"Latin1ByteNotUtf8", "a\xE1", 1252},
                                         Unencodable{"HangulIn936", "\xED\x95\x9C", 936},
                                         Unencodable{"EmojiIn950", "\xF0\x9F\x98\x80", 950},
                                         Unencodable{"ReplacementIn932", kReplacement, 932},
                                         Unencodable{"OverlongIn949", "\xC0\xAF", 949},
                                         Unencodable{"SurrogateIn936", "\xED\xA0\x80", 936},
                                         Unencodable{"TruncatedIn932", "\xE6\x97", 932},
                                         Unencodable{"UnsupportedCodePage", "abc", 999}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CodePage, AsciiAndEmptyPassUnchanged) {
  // Has control characters at its end but no percent sign, which code page 864 would change.
  const std::string ascii = "Controle 123 ~!@#\x01\x7F";
  std::vector<int> all(std::begin(kSingleByte), std::end(kSingleByte));
  all.insert(all.end(), std::begin(kDoubleByte), std::end(kDoubleByte));
  for (int code_page : all) {
    SCOPED_TRACE(code_page);
    EXPECT_EQ(paradox::DecodeToUtf8(ascii, code_page), ascii);
    EXPECT_EQ(paradox::EncodeFromUtf8(ascii, code_page), ascii);
    EXPECT_EQ(paradox::DecodeToUtf8("", code_page), std::string());
    // Success with an empty string, which differs from the nullopt of a refusal.
    EXPECT_EQ(paradox::EncodeFromUtf8("", code_page), std::string());
    EXPECT_TRUE(paradox::CanEncodeFromUtf8(ascii, code_page));
    EXPECT_TRUE(paradox::CanEncodeFromUtf8("", code_page));
  }
}

}  // namespace
