// SPDX-License-Identifier: MIT
// The draw of a quiz run (ten different numbers from 1 to the profile's
// highest, the same draw within one clock second) and the texts that show a
// question.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <vector>

#include "quiz/Preparacao.h"
#include "vcl/Rtl.h"

namespace {

class Relogio {
 public:
  explicit Relogio(std::time_t Segundo) {
    vcl::rtl::SetClock([Segundo] { return Segundo; });
  }
  ~Relogio() { vcl::rtl::SetClock(nullptr); }
};

std::vector<int> Sorteio(std::time_t Segundo, int MaiorQuestao) {
  Relogio R(Segundo);
  int Numeros[quiz::QuestoesPorRodada];
  std::fill(std::begin(Numeros), std::end(Numeros), -1);
  quiz::Sorteia(Numeros, MaiorQuestao);
  return {std::begin(Numeros), std::end(Numeros)};
}

TEST(Sorteio, TenDifferentNumbersFromOneToTheHighest) {
  // The profile's bound, and the smallest a draw of ten can have, where the
  // draw must use every number.
  for (const int Maior : {perfil::MaiorQuestao, quiz::QuestoesPorRodada}) {
    std::set<int> Vistos;
    for (std::time_t Segundo = 1'700'000'000; Segundo < 1'700'000'200; ++Segundo) {
      const std::vector<int> Numeros = Sorteio(Segundo, Maior);
      const std::set<int> Distintos(Numeros.begin(), Numeros.end());
      ASSERT_EQ(Distintos.size(), 10u) << "second " << Segundo;
      ASSERT_GE(*Distintos.begin(), 1);
      ASSERT_LE(*Distintos.rbegin(), Maior);
      Vistos.insert(Numeros.begin(), Numeros.end());
    }
    // Over many draws every number comes up, the highest included.
    EXPECT_EQ(static_cast<int>(Vistos.size()), Maior);
  }
}

TEST(Sorteio, TheSameClockSecondGivesTheSameDrawInTheSameOrder) {
  EXPECT_EQ(Sorteio(1'700'000'000, perfil::MaiorQuestao),
            Sorteio(1'700'000'000, perfil::MaiorQuestao));
  EXPECT_NE(Sorteio(1'700'000'000, perfil::MaiorQuestao),
            Sorteio(1'700'000'001, perfil::MaiorQuestao));
}

TEST(JaSorteado, ComparesAllTenEntriesDrawnOrNot) {
  int Numeros[quiz::QuestoesPorRodada] = {7, 3, 0, 0, 0, 0, 0, 0, 0, 12};
  EXPECT_TRUE(quiz::JaSorteado(Numeros, 7));
  EXPECT_TRUE(quiz::JaSorteado(Numeros, 12));
  EXPECT_TRUE(quiz::JaSorteado(Numeros, 0));
  EXPECT_FALSE(quiz::JaSorteado(Numeros, 4));
}

TEST(TextoDaPergunta, PositionNumberDashAndTexts) {
  pergunta Registro;
  Registro.Pergunta = "Quanto é 2 + 2?";
  Registro.Alternativas[0].Descricao = "4";
  Registro.Alternativas[3].Descricao = "Nenhuma";
  EXPECT_EQ(quiz::TextoDaPergunta(0, Registro), "1 - Quanto é 2 + 2?");
  EXPECT_EQ(quiz::TextoDaPergunta(9, Registro), "10 - Quanto é 2 + 2?");
  EXPECT_EQ(quiz::TextoDaAlternativa(Registro, 0), "A - 4");
  EXPECT_EQ(quiz::TextoDaAlternativa(Registro, 1), "B - ");
  EXPECT_EQ(quiz::TextoDaAlternativa(Registro, 3), "D - Nenhuma");
  EXPECT_EQ(quiz::TextoDaPergunta(4, pergunta{}), "5 - ");
}

}  // namespace
