// SPDX-License-Identifier: MIT
// What a press of the main button means: exact comparison of its caption,
// and the warning only under the two captions that need a ticked option.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "quiz/Navegacao.h"

namespace {

using quiz::Passo;

struct Caso {
  const char* Nome;
  std::string Legenda;
  bool Marcada;
  Passo Esperado;
};

void PrintTo(const Caso& C, std::ostream* Os) { *Os << C.Nome; }

class PassoDoBotaoPrincipal : public testing::TestWithParam<Caso> {};

TEST_P(PassoDoBotaoPrincipal, FollowsTheCaptionByteForByte) {
  const Caso& C = GetParam();
  EXPECT_EQ(quiz::PassoDoBotaoPrincipal(C.Legenda, C.Marcada), C.Esperado);
}

// The expected captions are written out here as the user sees them, so that a
// changed constant shows up as a failure.
INSTANTIATE_TEST_SUITE_P(
    Legendas, PassoDoBotaoPrincipal,
    testing::Values(Caso{"NextTicked", "&Próximo >>", true, Passo::Proximo},
                    Caso{"NextUnticked", "&Próximo >>", false, Passo::Aviso},
                    Caso{"ResultTicked", "&Resultado", true, Passo::Resultado},
                    Caso{"ResultUnticked", "&Resultado", false, Passo::Aviso},
                    Caso{"FinishTicked", "&Finalizar", true, Passo::Fim},
                    Caso{"FinishUntickedHasNoWarning", "&Finalizar", false, Passo::Fim},
                    Caso{"LayoutCaptionWithoutAmpersand", "Próximo >>", true, Passo::Fim},
                    Caso{"LayoutCaptionUntickedHasNoWarning", "Próximo >>", false, Passo::Fim},
                    Caso{"OtherCase", "&resultado", false, Passo::Fim},
                    Caso{"TrailingSpace", "&Resultado ", true, Passo::Fim},
                    Caso{"UnaccentedNext", "&Proximo >>", true, Passo::Fim},
                    Caso{"Empty", "", false, Passo::Fim}),
    [](const testing::TestParamInfo<Caso>& Info) { return std::string(Info.param.Nome); });

}  // namespace
