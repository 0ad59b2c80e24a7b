// SPDX-License-Identifier: MIT
// The result press: the tenth answer, the report in the memo, and the
// caption that makes the next press finish.
#include "Principal.h"
#include "quiz/Navegacao.h"
#include "quiz/Relatorio.h"

void TFPrincipal::MostraResultado() {
  GravaResposta();
  GB1->SetCaption(quiz::LegendaDoResultado);
  for (const std::string& Linha : quiz::LinhasDoRelatorio(Perguntas)) Memo1->Lines().Add(Linha);
  Memo1->SetVisible(true);
  BtnAnterior->SetEnabled(false);
  BtnProximo->SetCaption(quiz::LegendaFinalizar);
}
