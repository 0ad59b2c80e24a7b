// SPDX-License-Identifier: MIT
// Start-up benchmark: the program's own start, ended at the first paint of
// the window once question 1 is on screen.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "Principal.h"

namespace {

// Quits the event loop at the first paint of the window that shows question 1.
class PrimeiraPintura : public QObject {
 public:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override {
    if (Evento->type() == QEvent::Paint && FPrincipal != nullptr &&
        FPrincipal->Label1->Caption().rfind("1 - ", 0) == 0 && !feito_) {
      feito_ = true;
      QTimer::singleShot(0, qApp, [] { FPrincipal->Close(); });
    }
    return QObject::eventFilter(Objeto, Evento);
  }

 private:
  bool feito_ = false;
};

int WINAPI Medicao(vcl::HINSTANCE, vcl::HINSTANCE, vcl::LPSTR, int) {
  vcl::Application->Initialize();
  PrimeiraPintura Filtro;
  qApp->installEventFilter(&Filtro);
  vcl::Application->CreateForm(FPrincipal);
  vcl::Application->Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return vcl::StartProgram(argc, argv, Medicao); }
