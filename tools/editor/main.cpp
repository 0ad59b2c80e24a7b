// SPDX-License-Identifier: MIT
// Editor de questões: the teachers' editor of the programs' question banks.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <exception>

#include "editor/Janela.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Editor de questões"));
  // The desktop entry the installation gives the editor, and its icon,
  // built in, for the title bar and the task bar.
  QGuiApplication::setDesktopFileName(QStringLiteral("quizeditor"));
  QIcon icone;
  for (int lado : {16, 24, 32, 48, 64}) icone.addFile(QStringLiteral(":/icone/%1.png").arg(lado));
  QApplication::setWindowIcon(icone);
  // Qt's own dialogs (the folder chooser) in Portuguese where the
  // translation is installed.
  QTranslator qt;
  if (qt.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
              QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt);
  try {
    editor::Janela janela;
    janela.show();
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) janela.AbrirPasta(args.at(1));
    return QApplication::exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Editor de questões: erro inesperado: %s\n", e.what());
    return 1;
  }
}
