// SPDX-License-Identifier: MIT
// The quiz set-up: start state, the draw of ten questions, loading them from
// the two tables, and showing a question.
#include "quiz/Preparacao.h"
#include "Principal.h"
#include "quiz/Navegacao.h"

void TFPrincipal::FormActivate(vcl::TObject*) {
  BtnProximo->SetCaption(quiz::LegendaProximo);
  BtnAnterior->SetCaption(quiz::LegendaAnterior);
  Memo1->SetVisible(false);
  Atual = 0;
  BtnAnterior->SetEnabled(false);

  quiz::Sorteia(Sorteio, perfil::MaiorQuestao);

  QuestionTable->SetActive(true);
  AlternativeTable->SetActive(true);
  for (int i = 0; i < quiz::QuestoesPorRodada; ++i) CarregaPergunta(i);

  MostraPergunta();
}

void TFPrincipal::CarregaPergunta(int Indice) {
  const int Numero = Sorteio[Indice];
  QuestionTable->First();
  while (!QuestionTable->Eof() && QuestionTableControle->AsInteger() != Numero) {
    QuestionTable->Next();
  }
  // A number without a question row leaves its record as it was.
  if (QuestionTable->Eof()) return;

  pergunta& Registro = Perguntas[Indice];
  Registro.Controle = QuestionTableControle->AsInteger();
  Registro.Pergunta = QuestionTablePergunta->AsString();
  Registro.RespostaCorreta = QuestionTableRespostaCorreta->AsString();
  Registro.RespostaUser = "";
  Registro.Sugestao = QuestionTableSugestao->AsString();
#if QUIZ_SEGUNDA_SUGESTAO
  Registro.NumAlternativas = QuestionTableNumAlternativas->AsInteger();
  if (Registro.NumAlternativas == 2) Registro.Sugestao1 = QuestionTableSugestao1->AsString();
#endif

  // Matching rows fill the slots in table order, whatever letters they hold;
  // a fifth or later matching row has no slot and is passed over.
  int k = 0;
  for (AlternativeTable->First(); !AlternativeTable->Eof(); AlternativeTable->Next()) {
    if (AlternativeTableControle->AsInteger() != Numero) continue;
    if (k < quiz::AlternativasPorQuestao) {
      Alternativa& Slot = Registro.Alternativas[k];
      Slot.Controle = AlternativeTableControle->AsInteger();
      Slot.Letra = AlternativeTableAlternativa->AsString();
      Slot.Descricao = AlternativeTableDescricao->AsString();
    }
    ++k;
  }
}

bool TFPrincipal::JaSorteado(int N) const { return quiz::JaSorteado(Sorteio, N); }

void TFPrincipal::MostraPergunta() {
  const pergunta& Registro = Perguntas[Atual];
  Label1->SetCaption(quiz::TextoDaPergunta(Atual, Registro));
  for (int k = 0; k < quiz::AlternativasPorQuestao; ++k) {
    Opcao(k)->SetCaption(quiz::TextoDaAlternativa(Registro, k));
  }
}
