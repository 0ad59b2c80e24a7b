// SPDX-License-Identifier: MIT
// The result report's content, computed from the ten quiz records.
#pragma once

#include <string>
#include <vector>

#include "quiz/Registros.h"

namespace quiz {

// The group box's caption while the report is shown.
inline constexpr const char* LegendaDoResultado = " Resultado obtido na resolução do questionário";

// The free entry of the report's working lists: one space, never printed.
inline constexpr const char* MarcaLivre = " ";

// How many records hold an answer equal to their correct letter.
int ContaAcertos(const pergunta (&Perguntas)[QuestoesPorRodada]);

// The lines the report appends to the memo, in order: the question count,
// the right answers, an empty line, the congratulation or "Você deve:", and
// the distinct suggestions of the wrong answers, numbered from 1.
std::vector<std::string> LinhasDoRelatorio(const pergunta (&Perguntas)[QuestoesPorRodada]);

}  // namespace quiz
