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
  // The question under the report: nothing of it may show around the memo.
  // The ticks stay as they are. Hidden first, so that the focus of a ticked
  // option does not pass into the memo as it appears.
  Label1->SetVisible(false);
  for (int k = 0; k < quiz::AlternativasPorQuestao; ++k) Opcao(k)->SetVisible(false);
  Memo1->SetVisible(true);
  BtnAnterior->SetEnabled(false);
  BtnProximo->SetCaption(quiz::LegendaFinalizar);
}
