// SPDX-License-Identifier: MIT
// What a press of the main button means, from its caption alone.
#include "quiz/Navegacao.h"

namespace quiz {

Passo PassoDoBotaoPrincipal(const std::string& Legenda, bool Marcada) {
  const bool Proximo = Legenda == LegendaProximo;
  const bool Resultado = Legenda == LegendaResultado;
  // After the report a press finishes whether an option is ticked or not.
  if (!Marcada && (Proximo || Resultado)) return Passo::Aviso;
  if (Proximo) return Passo::Proximo;
  if (Resultado) return Passo::Resultado;
  return Passo::Fim;
}

}  // namespace quiz
