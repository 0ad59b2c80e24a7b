// SPDX-License-Identifier: MIT
// The quiz records: one question of a run and one of its alternatives.
#pragma once

#include <string>

#include "PerfilCompilado.h"

// One alternative of a question, in memory.
struct Alternativa {
  int Controle = 0;
  std::string Letra;
  std::string Descricao;
};

// One question of the quiz run. Slot k of Alternativas is shown and answered
// under the letter of the same position, "A" to "D".
struct pergunta {
  int Controle = 0;
  std::string Pergunta;
  std::string RespostaCorreta;
  std::string RespostaUser;  // empty until answered, then "A" to "D"
  std::string Sugestao;
#if QUIZ_SEGUNDA_SUGESTAO
  std::string Sugestao1;  // meaningful only when NumAlternativas is 2
  int NumAlternativas = 0;
#endif
  Alternativa Alternativas[4];
};

namespace quiz {

inline constexpr int QuestoesPorRodada = 10;
inline constexpr int AlternativasPorQuestao = 4;

// The letters that go with option buttons RB1 to RB4 and slots 0 to 3.
inline constexpr const char* Letras[AlternativasPorQuestao] = {"A", "B", "C", "D"};

}  // namespace quiz
