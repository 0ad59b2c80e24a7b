// SPDX-License-Identifier: MIT
// The main window's construction from its layout and its destruction.
#include "Principal.h"

// Builds the main window from its layout and binds the layout's names to the class. The
// constructor registers the database classes, then reads the layout, which creates the components,
// sets the member pointers and connects the handlers; the quiz itself starts later, when
// FormActivate runs. The global pointer starts as null and is handed to CreateForm by the entry
// function, so code that may run before a window exists has to test it.
TFPrincipal* FPrincipal = nullptr;

TFPrincipal::TFPrincipal(vcl::TComponent* Owner) : vcl::TForm(Owner) {
  // The layout contains table and field components, so their classes are registered before it is
  // read.
  vcl::RegisterDBClasses();
  // Each string has to match a name in the layout, and each pointer the member that receives it.
  // The other methods use these members without a null test, so a control added to the class needs
  // an entry here too. The conditional entry follows the same switch as its member in the header.
  InitInheritedComponent(":/layouts/Principal.dfm",
                         {
                             vcl::Publish("Panel1", &TFPrincipal::Panel1),
                             vcl::Publish("GB1", &TFPrincipal::GB1),
                             vcl::Publish("RB1", &TFPrincipal::RB1),
                             vcl::Publish("RB2", &TFPrincipal::RB2),
                             vcl::Publish("RB3", &TFPrincipal::RB3),
                             vcl::Publish("RB4", &TFPrincipal::RB4),
                             vcl::Publish("Label1", &TFPrincipal::Label1),
                             vcl::Publish("BtnAnterior", &TFPrincipal::BtnAnterior),
                             vcl::Publish("BtnProximo", &TFPrincipal::BtnProximo),
                             vcl::Publish("AlternativeTable", &TFPrincipal::AlternativeTable),
                             vcl::Publish("QuestionTable", &TFPrincipal::QuestionTable),
                             vcl::Publish("QuestionTableControle", &TFPrincipal::QuestionTableControle),
                             vcl::Publish("QuestionTablePergunta", &TFPrincipal::QuestionTablePergunta),
                             vcl::Publish("QuestionTableRespostaCorreta",
                                          &TFPrincipal::QuestionTableRespostaCorreta),
                             vcl::Publish("QuestionTableRespostaUser",
                                          &TFPrincipal::QuestionTableRespostaUser),
                             vcl::Publish("QuestionTableNumAlternativas",
                                          &TFPrincipal::QuestionTableNumAlternativas),
                             vcl::Publish("QuestionTableSugestao", &TFPrincipal::QuestionTableSugestao),
                             vcl::Publish("AlternativeTableControle",
                                          &TFPrincipal::AlternativeTableControle),
                             vcl::Publish("AlternativeTableAlternativa",
                                          &TFPrincipal::AlternativeTableAlternativa),
                             vcl::Publish("AlternativeTableDescricao",
                                          &TFPrincipal::AlternativeTableDescricao),
                             vcl::Publish("Memo1", &TFPrincipal::Memo1),
#if QUIZ_SEGUNDA_SUGESTAO
                             vcl::Publish("QuestionTableSugestao1",
                                          &TFPrincipal::QuestionTableSugestao1),
#endif
                             vcl::Publish("BtnProximoClick", &TFPrincipal::BtnProximoClick),
                             vcl::Publish("FormActivate", &TFPrincipal::FormActivate),
                             vcl::Publish("BtnAnteriorClick", &TFPrincipal::BtnAnteriorClick),
                         });
}

// The control members are raw pointers, so nothing is deleted through them here.
TFPrincipal::~TFPrincipal() = default;
