// SPDX-License-Identifier: MIT
// The quiz set-up: start state, the draw of ten questions, loading them from
// the two tables, and showing a question.
#include "Principal.h"
#include "quiz/Navegacao.h"
#include "quiz/Preparacao.h"

#include <algorithm>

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
  AcomodaPerguntas();

  MostraPergunta();
}

// Makes room for the tallest of the ten questions drawn. The layout stays as
// it is when every question fits it: the label below the group box's caption,
// each option above the next and the last one inside the frame. Otherwise the
// label and the options are stacked with the room each needs, and the group
// box, the memo and the window grow downwards by what that adds, the buttons
// moving with them. Done once, before the first question is shown.
void TFPrincipal::AcomodaPerguntas() {
  const int N = quiz::AlternativasPorQuestao;
  const QRect Rotulo = Label1->DesignBounds();
  const QRect Grupo = GB1->DesignBounds();
  QRect Lugares[quiz::AlternativasPorQuestao];
  for (int k = 0; k < N; ++k) Lugares[k] = Opcao(k)->DesignBounds();
  // Below the caption, a line high at the top of the frame.
  const int Topo = Rotulo.height() + 2;
  const int Fundo = Grupo.height() - 2;

  bool Cabe = true;
  int AlturaDoRotulo = 0;
  int AlturaDaOpcao = Lugares[0].height();
  for (int i = 0; i < quiz::QuestoesPorRodada; ++i) {
    Label1->SetCaption(quiz::TextoDaPergunta(i, Perguntas[i]));
    AlturaDoRotulo = std::max(AlturaDoRotulo, Label1->Height());
    int Acima = Label1->Top() + Label1->Height();
    if (Label1->Top() < Topo) Cabe = false;
    for (int k = 0; k < N; ++k) {
      Opcao(k)->SetCaption(quiz::TextoDaAlternativa(Perguntas[i], k));
      AlturaDaOpcao = std::max(AlturaDaOpcao, Opcao(k)->Height());
      if (Opcao(k)->Top() < Acima) Cabe = false;
      Acima = Opcao(k)->Top() + Opcao(k)->Height();
    }
    if (Acima > Fundo) Cabe = false;
  }
  if (Cabe) return;

  // A gap of half a line between the label and the options and between two
  // options; the layout's own spacing where it is wider.
  const int Folga = Rotulo.height() / 2;
  const int CentroDoRotulo = Rotulo.top() + Rotulo.height() / 2;
  const int TopoDoRotulo = std::max(Topo, CentroDoRotulo - AlturaDoRotulo / 2);
  const int Passo = std::max(Lugares[1].top() - Lugares[0].top(), AlturaDaOpcao + Folga);
  const int Primeira = std::max(Lugares[0].top() + (Lugares[0].height() - AlturaDaOpcao) / 2,
                                TopoDoRotulo + AlturaDoRotulo + Folga);
  const int Margem = Grupo.height() - Lugares[N - 1].bottom() - 1;
  const int Ultima = Primeira + (N - 1) * Passo;
  const int Altura = std::max(Grupo.height(), Ultima + AlturaDaOpcao + Margem);
  const int Acrescimo = Altura - Grupo.height();

  SetClientHeight(ClientHeight() + Acrescimo);
  GB1->SetBounds(Grupo.left(), Grupo.top(), Grupo.width(), Altura);
  Label1->SetBounds(Rotulo.left(), TopoDoRotulo, Rotulo.width(), AlturaDoRotulo);
  for (int k = 0; k < N; ++k) {
    Opcao(k)->SetBounds(Lugares[k].left(), Primeira + k * Passo, Lugares[k].width(), AlturaDaOpcao);
  }
  const QRect Memo = Memo1->DesignBounds();
  Memo1->SetBounds(Memo.left(), Memo.top(), Memo.width(), Memo.height() + Acrescimo);
  for (vcl::TControl* Botao :
       {static_cast<vcl::TControl*>(BtnAnterior), static_cast<vcl::TControl*>(BtnProximo)}) {
    const QRect B = Botao->DesignBounds();
    Botao->SetBounds(B.left(), B.top() + Acrescimo, B.width(), B.height());
  }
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
