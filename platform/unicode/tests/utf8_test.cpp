// SPDX-License-Identifier: MIT
// UTF-8 decoding, checking, encoding and counting over a table of
// well-formed and ill-formed sequences.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "unicode/Utf8.h"

namespace {

// One row of the table. Bytes holds exactly one sequence, or an ill-formed run in which no
// multi-byte sequence is complete, because the test compares the counts and lengths with the whole
// of Bytes.
struct Sequence {
  const char* Name;
  // A std::string rather than a C string, so that the zero byte of the "Nul" row is kept and its
  // size is 1.
  std::string Bytes;
  std::optional<char32_t> Code;  // nullopt: not well-formed
};

class Utf8Sequence : public testing::TestWithParam<Sequence> {};

// Code alone decides which branch a row takes: a value demands a full round trip from bytes to
// code point and back, nullopt demands that each function reports failure in its own way.
TEST_P(Utf8Sequence, DecodesChecksAndEncodesBack) {
  const Sequence& s = GetParam();
  std::size_t pos = 0;
  const std::optional<char32_t> code = unicode::NextCodePoint(s.Bytes, pos);
  EXPECT_EQ(code, s.Code);
  EXPECT_EQ(unicode::IsValidUtf8(s.Bytes), s.Code.has_value());
  if (s.Code) {
    EXPECT_EQ(pos, s.Bytes.size());
    EXPECT_EQ(unicode::SequenceLength(s.Bytes, 0), s.Bytes.size());
    std::string encoded;
    unicode::AppendUtf8(encoded, *s.Code);
    EXPECT_EQ(encoded, s.Bytes);
    EXPECT_EQ(unicode::CodePointCount(s.Bytes), 1u);
  } else {
    // A failed decode must not move the position, even when it had already accepted some
    // continuation bytes, as in F0 90 80.
    EXPECT_EQ(pos, 0u);
    EXPECT_EQ(unicode::SequenceLength(s.Bytes, 0), 0u);
    // Every byte of an ill-formed run counts as one character.
    EXPECT_EQ(unicode::CodePointCount(s.Bytes), s.Bytes.size());
  }
}

// The rows sit on both sides of each limit. C1 BF would decode to 0x7F, just under the two-byte
// minimum 0x80; ED A0 80 to 0xD800, the first surrogate; F4 90 80 80 to 0x110000, one past the
// end. F8 fits none of the lead patterns. The row names become test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Sequence,
    testing::Values(Sequence{"Nul", std::string(1, '\0'), U'\0'},
                    Sequence{"Ascii", "A", U'A'},
                    Sequence{"LastOfOneByte", "\x7F", U'\x7F'},
                    Sequence{"FirstOfTwoBytes", "\xC2\x80", U'\x80'},
                    Sequence{"CCedilla", "\xC3\xA7", U'ç'},
                    Sequence{"LastOfTwoBytes", "\xDF\xBF", U'\x7FF'},
                    Sequence{"FirstOfThreeBytes", "\xE0\xA0\x80", U'\x800'},
                    Sequence{"Euro", "\xE2\x82\xAC", U'€'},
                    Sequence{"BeforeSurrogates", "\xED\x9F\xBF", U'\xD7FF'},
                    Sequence{"AfterSurrogates", "\xEE\x80\x80", U'\xE000'},
                    Sequence{"Replacement", "\xEF\xBF\xBD", U'\xFFFD'},
                    Sequence{"FirstOfFourBytes", "\xF0\x90\x80\x80", U'\x10000'},
                    Sequence{"LastCodePoint", "\xF4\x8F\xBF\xBF", U'\x10FFFF'},
                    Sequence{"LoneContinuation", "\x80", std::nullopt},
                    Sequence{"OverlongNul", "\xC0\x80", std::nullopt},
                    Sequence{"OverlongTwoBytes", "\xC1\xBF", std::nullopt},
                    Sequence{"OverlongThreeBytes", "\xE0\x9F\xBF", std::nullopt},
                    Sequence{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", std::nullopt},
                    Sequence{"FirstSurrogate", "\xED\xA0\x80", std::nullopt},
                    Sequence{"LastSurrogate", "\xED\xBF\xBF", std::nullopt},
                    Sequence{"AboveLastCodePoint", "\xF4\x90\x80\x80", std::nullopt},
                    Sequence{"FiveByteLead", "\xF8\x88\x80\x80\x80", std::nullopt},
                    Sequence{"ByteFF", "\xFF", std::nullopt},
                    Sequence{"CutAfterLead", "\xC3", std::nullopt},
                    Sequence{"CutInThree", "\xE2\x82", std::nullopt},
                    Sequence{"CutInFour", "\xF0\x90\x80", std::nullopt},
                    Sequence{"AsciiForContinuation", "\xC3\x41", std::nullopt}),
    [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.Name); });

TEST(Utf8Text, ChecksAndCountsAWholeTextAtAnyPosition) {
  // 24 bytes for 18 characters: the "á" takes two bytes, the euro sign three and the last symbol
  // before "!" four.
  const std::string text = "Questionário: \xE2\x82\xAC \xF0\x9F\x99\x82!";
  EXPECT_TRUE(unicode::IsValidUtf8(text));
  EXPECT_TRUE(unicode::IsValidUtf8(""));
  EXPECT_EQ(unicode::CodePointCount(text), 18u);
  std::size_t pos = 8;  // the "á"
  EXPECT_EQ(unicode::NextCodePoint(text, pos), U'á');
  EXPECT_EQ(pos, 10u);
  // One sequence cut in the middle of good text spoils the whole text.
  EXPECT_FALSE(unicode::IsValidUtf8(text.substr(0, 9) + text.substr(10)));
  // Dropping byte 9 leaves the lead C3 before "r". The lone lead still counts as one character, so
  // the total stays 18.
  EXPECT_EQ(unicode::CodePointCount(text.substr(0, 9) + text.substr(10)), 18u);
  // Cuts "!" and the final byte of the four-byte sequence, so the text ends in F0 9F 99.
  EXPECT_FALSE(unicode::IsValidUtf8(text.substr(0, text.size() - 2)));
}

}  // namespace
