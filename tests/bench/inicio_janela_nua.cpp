// SPDX-License-Identifier: MIT
// Start-up benchmark baseline: a bare Qt Widgets window of the same size
// with a label and four option buttons, ended at its first paint.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

namespace {

class PrimeiraPintura : public QObject {
 public:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override {
    if (Evento->type() == QEvent::Paint && !feito_) {
      feito_ = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(Objeto, Evento);
  }

 private:
  bool feito_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication Aplicacao(argc, argv);
  PrimeiraPintura Filtro;
  Aplicacao.installEventFilter(&Filtro);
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
