// SPDX-License-Identifier: MIT
// conferir's warnings about how the window shows the texts: the room the
// layout gives them, measured with the window's font, and the characters it
// would not show as they stand.
#include <gtest/gtest.h>

#include "Rodar.h"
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

TEST(JanelaTest, ConferirWarnsButTheBankStaysSound) {
  const Perfil& p = Kestrova();
  std::vector<Questao> b = BancoCorreto(p);
  std::string palavras;
  for (int i = 0; i < 42; ++i) palavras += (i ? " " : "") + std::string(5, 'W');
  b[0].Pergunta = palavras;                      // ten words of 55 pixels a line: five lines
  b[1].Alternativas[3] = std::string(60, 'W');   // one word of 660 pixels
  b[2].Sugestao = "Rever\tcapítulo 2";           // a tab
  b[2].Sugestao1 = "Ler o re\xC2\xADsumo";       // a soft hyphen (NumAlternativas 2)
  b[3].Alternativas[0] = "linha\r\nde Windows";  // a carriage return
  Tabelas t = ParaTabelas(p, b);
  Pasta pasta;
  Gravar(pasta / p.TabelaPerguntas, CruaPerguntas(p, t));
  Gravar(pasta / p.TabelaAlternativas, CruaAlternativas(t));
  Resultado r = Rodar({"conferir", "--perfil", "kestrova", pasta.Caminho().string()});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Saida,
            "aviso: Kestrova1.db, linha 1, coluna Pergunta: na janela, o texto ocupa 5 linhas e "
            "o lugar dele tem 4: a janela cresce para mostrá-lo (MS Sans Serif 8 a 96 DPI)\n"
            "aviso: Kestrova1.db, linha 3, coluna Sugestao: o texto tem uma tabulação, que a "
            "janela não mostra como espaço alinhado\n"
            "aviso: Kestrova1.db, linha 3, coluna Sugestao1: o texto tem um hífen opcional "
            "(U+00AD), que a janela não mostra\n"
            "aviso: Kestrova2.db, linha 8, coluna Descricao: na janela, a palavra \"" +
                std::string(60, 'W') +
                "\" tem 660 pixels e a linha, 560: ela fica partida entre linhas\n"
                "aviso: Kestrova2.db, linha 13, coluna Descricao: o texto tem um retorno de "
                "carro (CR), que a janela não mostra\n"
                "Banco correto: 40 questões, 160 alternativas. 5 avisos sobre como a janela "
                "mostra os textos.\n");
}

}  // namespace
}  // namespace quizbanco::teste
