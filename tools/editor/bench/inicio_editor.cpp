// SPDX-License-Identifier: MIT
// Start-up benchmark: the editor started as its main starts it (optionally
// on a bank folder), ended at the first paint of its window.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

#include "editor/Janela.h"
#include "testsupport/PrimeiraPintura.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The first paint of any widget of the editor's window.
  testsupport::PrimeiraPintura filtro([](QObject* Objeto) {
    return Objeto->isWidgetType() &&
           qobject_cast<editor::Janela*>(static_cast<QWidget*>(Objeto)->window()) != nullptr;
  });
  QApplication::setApplicationName(QStringLiteral("Editor de questões"));
  QTranslator qt;
  if (qt.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
              QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt);
  editor::Janela janela;
  janela.show();
  const QStringList args = QApplication::arguments();
  if (args.size() > 1 && !janela.AbrirPasta(args.at(1))) return 1;
  return QApplication::exec();
}
