// SPDX-License-Identifier: MIT
// The draw of a quiz run and the texts of a question on screen.
#include "quiz/Preparacao.h"

#include "vcl/Rtl.h"
#include "vcl/SysUtils.h"

namespace quiz {

bool JaSorteado(const int (&Sorteio)[QuestoesPorRodada], int N) {
  for (const int Numero : Sorteio) {
    if (Numero == N) return true;
  }
  return false;
}

void Sorteia(int (&Sorteio)[QuestoesPorRodada], int MaiorQuestao) {
  vcl::rtl::srand(static_cast<unsigned>(vcl::rtl::time(nullptr)));
  // Must precede the draw: JaSorteado looks at all ten entries, so leftover values would pass for
  // drawn numbers.
  for (int& Numero : Sorteio) Numero = 0;
  int Sorteados = 0;
  while (Sorteados < QuestoesPorRodada) {
    // With MaiorQuestao 10, remainders 0 to 9 become 1 to 10, which keeps 0 free as the undrawn
    // mark.
    const int Numero = static_cast<int>(vcl::rtl::_lrand() % MaiorQuestao) + 1;
    if (!JaSorteado(Sorteio, Numero)) Sorteio[Sorteados++] = Numero;
  }
}

std::string TextoDaPergunta(int Atual, const pergunta& Registro) {
  return vcl::IntToStr(Atual + 1) + " - " + Registro.Pergunta;
}

// k is not checked; it indexes two arrays of four.
std::string TextoDaAlternativa(const pergunta& Registro, int k) {
  return std::string(Letras[k]) + " - " + Registro.Alternativas[k].Descricao;
}

}  // namespace quiz
