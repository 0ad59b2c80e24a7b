// SPDX-License-Identifier: MIT
// Start-up benchmark baseline for the editor: a bare Qt main window of the
// editor's size, ended at its first paint. With --menus it has the editor's
// two menu titles and a status bar, so that it draws text (a window without
// any never loads a font).
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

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
  QApplication app(argc, argv);
  PrimeiraPintura filtro;
  app.installEventFilter(&filtro);
  QMainWindow janela;
  janela.setWindowTitle(QStringLiteral("Editor de questões"));
  janela.setCentralWidget(new QWidget(&janela));
  if (QApplication::arguments().contains(QStringLiteral("--menus"))) {
    janela.menuBar()->addMenu(QStringLiteral("&Arquivo"));
    janela.menuBar()->addMenu(QStringLiteral("&Editar"));
    janela.statusBar();
  }
  janela.resize(1000, 640);
  janela.show();
  return QApplication::exec();
}
