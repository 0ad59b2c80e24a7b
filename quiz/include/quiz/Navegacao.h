// SPDX-License-Identifier: MIT
// The texts of moving through a quiz run, and what a press of the main
// button means. The main button's caption is the only navigation state: every
// press reads it again and compares it exactly, byte for byte.
#pragma once

#include <string>

namespace quiz {

// Captions of the main button: questions 1 to 9, question 10, the report.
inline constexpr const char* LegendaProximo = "&Próximo >>";
inline constexpr const char* LegendaResultado = "&Resultado";
inline constexpr const char* LegendaFinalizar = "&Finalizar";
// Caption of the Previous button once the set-up has run.
inline constexpr const char* LegendaAnterior = "<< &Anterior";

// The warning of a press with no option button ticked.
inline constexpr const char* AvisoSemAlternativa = "Nenhuma alternativa foi selecionada";

// What a press of the main button does.
enum class Passo {
  Aviso,      // nothing ticked under "&Próximo >>" or "&Resultado": warn, change nothing
  Proximo,    // store the answer and show the next question
  Resultado,  // store the tenth answer and show the report
  Fim,        // any other caption: close the window
};

// The step of a press while the main button reads Legenda and an option
// button is ticked (Marcada) or not. Throws nothing.
Passo PassoDoBotaoPrincipal(const std::string& Legenda, bool Marcada);

}  // namespace quiz
