// SPDX-License-Identifier: MIT
// Start-up benchmark: the editor started as its main starts it (optionally
// on a bank folder), ended at the first paint of its window.
#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include "editor/Janela.h"

namespace {

class PrimeiraPintura : public QObject {
 public:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override {
    if (Evento->type() == QEvent::Paint && !feito_ && Objeto->isWidgetType() &&
        qobject_cast<editor::Janela*>(static_cast<QWidget*>(Objeto)->window())) {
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
