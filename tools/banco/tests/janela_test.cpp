// SPDX-License-Identifier: MIT
// How the window shows the texts: the room the layout gives them, measured
// with the window's font, and the lines a text takes there.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "quizbanco/Janela.h"

namespace quizbanco::teste {
namespace {

// The places follow the window's layout, where texts grow about their
// middle: Label1 is 604 pixels wide, its middle 31.5 pixels below the
// caption's line and 33.5 above RB1 (room for 4 lines of 13); the option
// buttons are 577 wide and 40 apart (3 lines), the last one's middle 22.5
// pixels above the frame's bottom (3 lines).
TEST(JanelaTest, PlacesComeFromTheLayout) {
  EXPECT_EQ(LugarDaPergunta().Largura, 604);
  EXPECT_EQ(LugarDaPergunta().Linhas, 4);
  EXPECT_EQ(LugarDaAlternativa().Largura, 560);
  EXPECT_EQ(LugarDaAlternativa().Linhas, 3);
}

// The bitmap face's widths, not those of an outline font of the same size.
TEST(JanelaTest, MeasuresWithTheBitmapFace) {
  EXPECT_EQ(LarguraNaJanela("iiii"), 8);
  EXPECT_EQ(LarguraNaJanela("WWWW"), 44);
  EXPECT_EQ(LarguraNaJanela("Linux"), 25);
  EXPECT_EQ(LarguraNaJanela("\xE7\xE3o"), 18);  // "ção" in Windows-1252
}

struct CasoLinhas {
  const char* Nome;
  std::string Texto;
  int Largura;
  int Linhas;
  std::string Largo;
};

void PrintTo(const CasoLinhas& C, std::ostream* Os) { *Os << C.Nome; }

class LinhasTest : public ::testing::TestWithParam<CasoLinhas> {};

TEST_P(LinhasTest, WrapsAtSpaces) {
  std::string largo;
  EXPECT_EQ(LinhasNaJanela(GetParam().Texto, GetParam().Largura, &largo), GetParam().Linhas);
  EXPECT_EQ(largo, GetParam().Largo);
}

// "WW" is 22 pixels and a space 3.
INSTANTIATE_TEST_SUITE_P(
    Casos, LinhasTest,
    ::testing::Values(CasoLinhas{"Empty", "", 100, 1, ""},
                      CasoLinhas{"ExactlyFull", "WW WW", 47, 1, ""},
                      CasoLinhas{"OnePixelShort", "WW WW", 46, 2, ""},
                      CasoLinhas{"SpacesDoNotCount", "WW    WW  ", 47, 1, ""},
                      CasoLinhas{"LineBreaks", "WW\nWW\n\nWW", 100, 4, ""},
                      CasoLinhas{"WordWiderThanTheLine", "a WWWWW b", 50, 3, "WWWWW"},
                      // 110 pixels broken at 50: 44, 44 and 22, as the window does.
                      CasoLinhas{"LongWordBrokenAcrossLines", "WWWWWWWWWW", 50, 3, "WWWWWWWWWW"},
                      CasoLinhas{"LongWordAfterABreak", "a\nWWWWWWWWWW", 50, 4, "WWWWWWWWWW"}),
    [](const ::testing::TestParamInfo<CasoLinhas>& I) { return std::string(I.param.Nome); });

}  // namespace
}  // namespace quizbanco::teste
