// SPDX-License-Identifier: MIT
// The parts of a quiz run's set-up that need no window: the draw of ten
// different question numbers and the texts that show a question.
#pragma once

#include <string>

#include "quiz/Registros.h"

namespace quiz {

// True when N equals any of the ten entries of Sorteio, drawn or not yet
// drawn (entries not yet drawn hold 0, which no draw gives). Throws nothing.
bool JaSorteado(const int (&Sorteio)[QuestoesPorRodada], int N);

// Seeds the run-time library's generator with the clock's seconds, sets every
// entry of Sorteio to 0 and fills it with ten different numbers from 1 to
// MaiorQuestao (at least 10), in the order drawn: each draw is the
// generator's next value modulo MaiorQuestao, plus 1; a number drawn already
// is dropped and drawn again.
void Sorteia(int (&Sorteio)[QuestoesPorRodada], int MaiorQuestao);

// The question label of position Atual (0 to 9): Atual + 1 in decimal, " - "
// and the question text.
std::string TextoDaPergunta(int Atual, const pergunta& Registro);

// The caption of option button k (0 to 3): its letter, " - " and the text of
// alternative slot k.
std::string TextoDaAlternativa(const pergunta& Registro, int k);

}  // namespace quiz
