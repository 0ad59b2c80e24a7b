// SPDX-License-Identifier: MIT
// Start-up benchmark baseline for the editor: a bare Qt main window of the
// editor's size, ended at its first paint. With --menus it has the editor's
// two menu titles and a status bar, so that it draws text (a window without
// any never loads a font).
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

#include "testsupport/PrimeiraPintura.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  testsupport::PrimeiraPintura filtro;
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
