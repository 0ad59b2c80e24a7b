// SPDX-License-Identifier: MIT
// Start-up benchmark baseline: a bare Qt Widgets window of the same size
// with a label and four option buttons, ended at its first paint.
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include "testsupport/PrimeiraPintura.h"

int main(int argc, char** argv) {
  QApplication Aplicacao(argc, argv);
  testsupport::PrimeiraPintura Filtro;
  QWidget Janela;
  Janela.setWindowTitle("Questionário");
  Janela.move(116, 140);
  Janela.resize(633, 318);
  auto* Rotulo = new QLabel("1 - Pergunta", &Janela);
  Rotulo->move(19, 56);
  for (int k = 0; k < 4; ++k) {
    auto* Opcao = new QRadioButton(QString("%1 - Alternativa").arg(QChar('A' + k)), &Janela);
    Opcao->setGeometry(40, 96 + 40 * k, 577, 17);
  }
  Janela.show();
  return Aplicacao.exec();
}
