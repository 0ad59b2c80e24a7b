// SPDX-License-Identifier: MIT
// The main window as its layout builds it (geometry, captions, stacking and
// tab order, accessible names), and the entry function's outcomes.
#include <QAccessible>
#include <QAccessibleInterface>

#include "JanelaDeTeste.h"

using namespace teste;

namespace {

// Checks the window in two stages: as the layout alone builds it, and after activation has filled
// in the first question. Tests that need the raw layout write a bank and call Cria; the others
// call AbreBancoCompleto, which also shows the window and waits for FormActivate. Controls are
// looked up by component name or through the published members, and their Qt widgets are then
// asked for geometry, stacking, focus and accessible text. Each test owns its Cenario, so no
// window or bank is shared.
vcl::TControl* Controle(TFPrincipal& J, const QString& Nome) {
  return dynamic_cast<vcl::TControl*>(J.FindComponent(Nome.toStdString()));
}

QString NomeAcessivel(QWidget* Widget) {
  // A widget without an accessible interface gives an empty name, so the comparison fails instead
  // of dereferencing null.
  QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Widget);
  return Interface != nullptr ? Interface->text(QAccessible::Name) : QString();
}

}  // namespace

class JanelaTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs the function of the same name without "_data" once for each row, and QFETCH finds
  // the columns by these names. Rectangles are relative to the parent: RB1 at (32, 80) is measured
  // inside GB1, not inside the window.
  void controlsStandWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("pai");
    QTest::addColumn<QRect>("retangulo");
    QTest::addColumn<QString>("legenda");
    QTest::newRow("Panel1") << "Panel1" << "" << QRect(0, 0, 633, 318) << "";
    QTest::newRow("BtnAnterior") << "BtnAnterior" << "Panel1" << QRect(215, 272, 97, 22)
                                 << "<< Anterior ";
    QTest::newRow("BtnProximo") << "BtnProximo" << "Panel1" << QRect(327, 272, 97, 22)
                                << "Próximo >>";
    QTest::newRow("GB1") << "GB1" << "Panel1" << QRect(8, 16, 617, 233) << " Pergunta ";
    // These are the captions stored in the layout; MostraPergunta replaces them once the window is
    // activated.
    QTest::newRow("RB1") << "RB1" << "GB1" << QRect(32, 80, 577, 17) << "Linux";
    QTest::newRow("RB2") << "RB2" << "GB1" << QRect(32, 120, 577, 17) << "Planilha eletrônica";
    QTest::newRow("RB3") << "RB3" << "GB1" << QRect(32, 160, 577, 17) << "Navegador de internet";
    QTest::newRow("RB4") << "RB4" << "GB1" << QRect(32, 200, 577, 17) << "Editor de texto";
    QTest::newRow("Memo1") << "Memo1" << "Panel1" << QRect(15, 39, 601, 201) << "";
  }

  void controlsStandWhereTheLayoutPutsThem() {
    QFETCH(QString, nome);
    QFETCH(QString, pai);
    QFETCH(QRect, retangulo);
    QFETCH(QString, legenda);
    Cenario C;
    C.Banco(BancoCompleto(perfil::MaiorQuestao));
    // Created but not shown, so FormActivate has not run and the layout's own captions are still
    // there: "Próximo >>" here, "&Próximo >>" after activation. The bank is written first because
    // in some profiles creating the window already opens the question table.
    TFPrincipal& J = C.Cria();
    vcl::TControl* Alvo = Controle(J, nome);
    QVERIFY(Alvo != nullptr);
    // Panel1 has no parent name in its row, so only its caption and enabled state are checked
    // here; its geometry is compared with the client area in the next test.
    if (!pai.isEmpty()) {
      QCOMPARE(Alvo->Widget()->parentWidget(), Controle(J, pai)->Widget());
      QCOMPARE(Alvo->Widget()->geometry(), retangulo);
    }
    QCOMPARE(QString::fromStdString(Alvo->Caption()), legenda);
    QVERIFY(Alvo->Enabled());
  }

  void windowPropertiesAndTheLabelsPlace() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    QCOMPARE(J.Widget()->windowTitle(), QString(perfil::Titulo));
    QCOMPARE(J.Widget()->frameGeometry().topLeft(), QPoint(116, 140));
    QCOMPARE(J.Widget()->frameGeometry().size(), QSize(641, 352));
    // Panel1 follows the client area; the label sits at its place, one line.
    QCOMPARE(J.Panel1->Widget()->geometry(), J.Widget()->rect());
    QCOMPARE(J.Label1->Widget()->pos(), QPoint(11, 40));
    QCOMPARE(J.Label1->Widget()->parentWidget(), J.GB1->Widget());
    QCOMPARE(J.Widget()->font().family(), J.Label1->Widget()->font().family());
    const Qt::WindowFlags Flags = J.Widget()->windowFlags();
    QVERIFY(!(Flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(Flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(Flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(Flags & Qt::WindowSystemMenuHint));
  }

  void resizingTheWindowMovesNothingButThePanel() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    const QRect Grupo = J.GB1->Widget()->geometry();
    const QRect Botao = J.BtnProximo->Widget()->geometry();
    J.Widget()->resize(800, 500);
    // The panel may get its new size only when events are processed, so this comparison retries;
    // by the time it holds, the group box and button would have moved too if they followed the
    // window.
    QTRY_COMPARE(J.Panel1->Widget()->size(), QSize(800, 500));
    QCOMPARE(J.GB1->Widget()->geometry(), Grupo);
    QCOMPARE(J.BtnProximo->Widget()->geometry(), Botao);
  }

  void memoLiesAboveTheGroupBoxInsideItsFrame() {
    Cenario C;
    C.Banco(BancoCompleto(perfil::MaiorQuestao));
    TFPrincipal& J = C.Cria();
    // Qt keeps child widgets in stacking order, the last one on top, so a higher index means
    // nearer to the user.
    const QObjectList& Filhos = J.Panel1->Widget()->children();
    auto Posicao = [&](vcl::TControl* Alvo) { return Filhos.indexOf(Alvo->Widget()); };
    QVERIFY(Posicao(J.BtnAnterior) < Posicao(J.BtnProximo));
    QVERIFY(Posicao(J.BtnProximo) < Posicao(J.GB1));
    QVERIFY(Posicao(J.GB1) < Posicao(J.Memo1));
    const QRect Grupo = J.GB1->Widget()->geometry();
    const QRect Memo = J.Memo1->Widget()->geometry();
    QVERIFY(Grupo.contains(Memo));
    // From the layout's numbers: 15 - 8 = 7 across and 39 - 16 = 23 down.
    QCOMPARE(Memo.left() - Grupo.left(), 7);
    QCOMPARE(Memo.top() - Grupo.top(), 23);
  }

  void tabOrderRunsThroughTheOptionsAndSkipsTheSpeedButtons() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    QCOMPARE(J.RB1->Widget()->nextInFocusChain(), J.RB2->Widget());
    QCOMPARE(J.RB2->Widget()->nextInFocusChain(), J.RB3->Widget());
    QCOMPARE(J.RB3->Widget()->nextInFocusChain(), J.RB4->Widget());
    QCOMPARE(J.BtnAnterior->Widget()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(J.BtnProximo->Widget()->focusPolicy(), Qt::NoFocus);
    // Nothing is ticked, so this press opens the warning, which the scenario's dialog watcher
    // closes; the button must not hold the focus afterwards.
    Clica(J.BtnProximo);
    QVERIFY(QApplication::focusWidget() != J.BtnProximo->Widget());
  }

  void everyControlsTextReachesAssistiveTechnology() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    // The draw decides which question comes first, so the expected texts are made from Sorteio[0].
    // With 12 drawn, the label reads "1 - Pergunta 12" and the first option "A - Alternativa 12A".
    const std::string n = std::to_string(J.Sorteio[0]);
    QCOMPARE(NomeAcessivel(J.Label1->Widget()), QString::fromStdString("1 - Pergunta " + n));
    for (int k = 0; k < 4; ++k) {
      QCOMPARE(NomeAcessivel(Opcao(J, k)->Widget()),
               QString::fromStdString(std::string(quiz::Letras[k]) + " - Alternativa " + n +
                                      quiz::Letras[k]));
    }
    QVERIFY(NomeAcessivel(J.BtnProximo->Widget()).contains("Próximo >>"));
    QVERIFY(NomeAcessivel(J.BtnAnterior->Widget()).contains("Anterior"));
    QVERIFY(NomeAcessivel(J.GB1->Widget()).contains("Pergunta"));
    QAccessibleInterface* Janela = QAccessible::queryAccessibleInterface(J.Widget());
    QVERIFY(Janela != nullptr);
    QCOMPARE(Janela->role(), QAccessible::Window);
    QCOMPARE(Janela->text(QAccessible::Name), QString(perfil::Titulo));
    QCOMPARE(QAccessible::queryAccessibleInterface(J.Panel1->Widget())->role(), QAccessible::Pane);
  }
};

QTEST_MAIN(JanelaTest)
#include "janela_test.moc"
