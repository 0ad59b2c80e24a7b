// SPDX-License-Identifier: MIT
// The main window: its controls, table components and column bindings as
// the layout creates them, the quiz handlers, and the state of a quiz run.
#pragma once

#include "PerfilCompilado.h"
#include "quiz/Registros.h"
#include "vcl/Buttons.h"
#include "vcl/DBTables.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WinMain.h"

class TFPrincipal : public vcl::TForm {
 public:  // published: bound by name to the layout's components and events
  vcl::TPanel* Panel1 = nullptr;
  vcl::TGroupBox* GB1 = nullptr;
  vcl::TRadioButton* RB1 = nullptr;
  vcl::TRadioButton* RB2 = nullptr;
  vcl::TRadioButton* RB3 = nullptr;
  vcl::TRadioButton* RB4 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TSpeedButton* BtnAnterior = nullptr;
  vcl::TSpeedButton* BtnProximo = nullptr;
  vcl::TTable* AlternativeTable = nullptr;
  vcl::TTable* QuestionTable = nullptr;
  vcl::TIntegerField* QuestionTableControle = nullptr;
  vcl::TStringField* QuestionTablePergunta = nullptr;
  vcl::TStringField* QuestionTableRespostaCorreta = nullptr;
  vcl::TStringField* QuestionTableRespostaUser = nullptr;
  vcl::TIntegerField* QuestionTableNumAlternativas = nullptr;
  vcl::TStringField* QuestionTableSugestao = nullptr;
  vcl::TIntegerField* AlternativeTableControle = nullptr;
  vcl::TStringField* AlternativeTableAlternativa = nullptr;
  vcl::TStringField* AlternativeTableDescricao = nullptr;
  vcl::TMemo* Memo1 = nullptr;
#if QUIZ_SEGUNDA_SUGESTAO
  vcl::TStringField* QuestionTableSugestao1 = nullptr;
#endif

  void BtnProximoClick(vcl::TObject* Sender);
  void FormActivate(vcl::TObject* Sender);
  void BtnAnteriorClick(vcl::TObject* Sender);

 public:
  // Builds the window from its layout (this opens the question table where
  // the profile has it active in the layout; a failure throws), then holds
  // ten empty quiz records.
  explicit TFPrincipal(vcl::TComponent* Owner);
  ~TFPrincipal() override;

  // The state of a quiz run.
  int Sorteio[quiz::QuestoesPorRodada] = {};
  pergunta Perguntas[quiz::QuestoesPorRodada];
  int Atual = 0;

  // True when N is one of the ten entries of Sorteio.
  bool JaSorteado(int N) const;
  // Shows Perguntas[Atual] in the label and the four option buttons.
  void MostraPergunta();
  // Stores the letter of the first ticked option button in
  // Perguntas[Atual].RespostaUser; leaves it when none is ticked.
  void GravaResposta();
  // Stores the tenth answer, scores the run and shows the report.
  void MostraResultado();

 private:
  // The option buttons RB1 to RB4, in letter order.
  vcl::TRadioButton* Opcao(int Indice) const;
  void CarregaPergunta(int Indice);
  void AcomodaPerguntas();
};

extern TFPrincipal* FPrincipal;

// The program's graphical entry function.
int WINAPI WinMain(vcl::HINSTANCE Instance, vcl::HINSTANCE PrevInstance, vcl::LPSTR CmdLine,
                   int CmdShow);
