// SPDX-License-Identifier: MIT
// Moving between the ten questions. The main button's caption is the only
// navigation state: every press reads it again (quiz::PassoDoBotaoPrincipal).
#include "quiz/Navegacao.h"
#include "Principal.h"

vcl::TRadioButton* TFPrincipal::Opcao(int Indice) const {
  vcl::TRadioButton* const Opcoes[quiz::AlternativasPorQuestao] = {RB1, RB2, RB3, RB4};
  return Opcoes[Indice];
}

void TFPrincipal::BtnProximoClick(vcl::TObject*) {
  bool Marcada = false;
  for (int k = 0; k < quiz::AlternativasPorQuestao && !Marcada; ++k) Marcada = Opcao(k)->Checked();

  switch (quiz::PassoDoBotaoPrincipal(BtnProximo->Caption(), Marcada)) {
    case quiz::Passo::Aviso:
      vcl::ShowMessage(quiz::AvisoSemAlternativa);
      break;
    case quiz::Passo::Proximo:
      // The caption turns to "&Resultado" on the last question, so this never
      // fires; it keeps Atual inside Perguntas whatever happens.
      if (Atual >= quiz::QuestoesPorRodada - 1) return;
      GravaResposta();
      for (int k = 0; k < quiz::AlternativasPorQuestao; ++k) Opcao(k)->SetChecked(false);
      ++Atual;
      MostraPergunta();
      BtnAnterior->SetEnabled(true);
      if (Atual == quiz::QuestoesPorRodada - 1) BtnProximo->SetCaption(quiz::LegendaResultado);
      break;
    case quiz::Passo::Resultado:
      MostraResultado();
      break;
    case quiz::Passo::Fim:
      Close();
      break;
  }
}

void TFPrincipal::GravaResposta() {
  for (int k = 0; k < quiz::AlternativasPorQuestao; ++k) {
    if (Opcao(k)->Checked()) {
      Perguntas[Atual].RespostaUser = quiz::Letras[k];
      return;
    }
  }
}

void TFPrincipal::BtnAnteriorClick(vcl::TObject*) {
  // The button is disabled on the first question, so this never fires.
  if (Atual <= 0) return;
  --Atual;
  for (int k = 0; k < quiz::AlternativasPorQuestao; ++k) Opcao(k)->SetChecked(false);
  for (int k = 0; k < quiz::AlternativasPorQuestao; ++k) {
    if (Perguntas[Atual].RespostaUser == quiz::Letras[k]) {
      Opcao(k)->SetChecked(true);
      break;
    }
  }
  MostraPergunta();
  if (Atual == 0) BtnAnterior->SetEnabled(false);
  if (Atual != quiz::QuestoesPorRodada - 1) BtnProximo->SetCaption(quiz::LegendaProximo);
}
