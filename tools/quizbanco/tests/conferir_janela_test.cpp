// SPDX-License-Identifier: MIT
// conferir's warnings about how the window shows the texts, as the command
// prints them: the room the layout gives them, measured with the window's
// font, and the characters it would not show as they stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Rodar.h"

namespace quizbanco::teste {
namespace {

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
