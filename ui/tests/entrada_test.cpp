// SPDX-License-Identifier: MIT
// The entry function: a failed start shows one error box and no window and
// ends with status 1; a failure inside the event loop is reported and the
// program goes on, ending with status 0.
#include <QTimer>

#include "JanelaDeTeste.h"

using namespace teste;

class EntradaTest : public QObject {
  Q_OBJECT

 private slots:
  // An empty folder: the question table is missing.
  void missingBank() {
    if (perfil::PerguntasAbremComAJanela) {
      failedStartShowsOneErrorBoxAndEndsWithStatusOne();
    } else {
      setUpFailureIsReportedAndTheProgramGoesOnToStatusZero();
    }
  }

 private:
  // The question table opens at the set-up: the error comes from the event
  // loop, after the window is shown.
  void setUpFailureIsReportedAndTheProgramGoesOnToStatusZero() {
    PastaTemporaria Pasta;
    vcl::TDialogWatcher Caixas;
    // Once the error box has come and gone, the window is still there: close
    // it as the finish step would.
    QTimer Vigia;
    bool Visivel = false;
    connect(&Vigia, &QTimer::timeout, [&] {
      if (!Caixas.Dialogs().empty() && FPrincipal != nullptr) {
        Visivel = FPrincipal->Visible();
        FPrincipal->Close();
      }
    });
    Vigia.start(10);
    std::string Comando;
    QCOMPARE(WinMain(nullptr, nullptr, Comando.data(), 1), 0);
    QCOMPARE(Caixas.Dialogs().size(), std::size_t{1});
    QCOMPARE(Caixas.Dialogs()[0].Kind, vcl::TDialogWatcher::TRecord::TKind::Error);
    // The project's name, capital first, not the file name of the program.
    QCOMPARE(Caixas.Dialogs()[0].Title, std::string(perfil::Nome));
    QVERIFY2(QString::fromStdString(Caixas.Dialogs()[0].Text).contains(perfil::TabelaPerguntas),
             Caixas.Dialogs()[0].Text.c_str());
    QVERIFY(Visivel);
    QCOMPARE(FPrincipal->BtnProximo->Caption(), std::string("&Próximo >>"));
  }

  // The question table opens with the window: the start fails before any
  // window is shown.
  void failedStartShowsOneErrorBoxAndEndsWithStatusOne() {
    PastaTemporaria Pasta;
    vcl::TDialogWatcher Caixas;
    std::string Comando;
    QCOMPARE(WinMain(nullptr, nullptr, Comando.data(), 1), 1);
    QCOMPARE(Caixas.Dialogs().size(), std::size_t{1});
    QCOMPARE(Caixas.Dialogs()[0].Kind, vcl::TDialogWatcher::TRecord::TKind::Error);
    // The project's name, capital first, not the file name of the program.
    QCOMPARE(Caixas.Dialogs()[0].Title, std::string(perfil::Nome));
    QVERIFY2(QString::fromStdString(Caixas.Dialogs()[0].Text).contains(perfil::TabelaPerguntas),
             Caixas.Dialogs()[0].Text.c_str());
    QVERIFY(FPrincipal == nullptr);
    for (QWidget* Janela : QApplication::topLevelWidgets()) QVERIFY(!Janela->isVisible());
  }
};

QTEST_MAIN(EntradaTest)
#include "entrada_test.moc"
