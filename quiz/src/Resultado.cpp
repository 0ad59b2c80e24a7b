// The result press: the tenth answer, the report in the memo, and the
// caption that makes the next press finish.
#include "Principal.h"
#include "quiz/Relatorio.h"

void TFPrincipal::MostraResultado() {
  GravaResposta();
  GB1->SetCaption(" Resultado obtido na resolução do questionário");
  for (const std::string& Linha : quiz::LinhasDoRelatorio(Perguntas)) Memo1->Lines().Add(Linha);
  Memo1->SetVisible(true);
  BtnAnterior->SetEnabled(false);
  BtnProximo->SetCaption("&Finalizar");
}
