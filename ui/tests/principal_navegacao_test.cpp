// SPDX-License-Identifier: MIT
// Moving through the questions and the result report, by clicks and keys on
// the real window.
#include "JanelaDeTeste.h"

using namespace teste;

namespace {

using TKind = vcl::TDialogWatcher::TRecord::TKind;

// The main button is expected to act on the exact text of its caption: "&Próximo >>" and
// "&Resultado" deal with the current answer, and anyOtherCaptionFinishes shows that even a missing
// ampersand or a trailing space makes the press close the window.
const std::string Proximo = "&Próximo >>";
const std::string Resultado = "&Resultado";
const std::string Finalizar = "&Finalizar";
const std::string Aviso = "Nenhuma alternativa foi selecionada";

// Answers questions from Atual up to the tenth (not pressing "&Resultado").
void AvancaAte(TFPrincipal& J, int Destino, bool Certas = true) {
  while (J.Atual < Destino) Responde(J, IndiceDe(J, J.Atual, Certas));
}

// What a step must leave on the window apart from the tick, which the tests check separately
// because it depends on the direction of the move.
struct Estado {
  int Atual;
  std::string Legenda;
  bool Anterior;
};

// The label needs no field in Estado since it follows from Atual: with Atual 4 and Sorteio[4]
// equal to 7 it must read "5 - Pergunta 7". A failed QCOMPARE returns from this helper only, so
// the calling test runs on, although it is still reported as failed.
void ConfereEstado(TFPrincipal& J, const Estado& E) {
  QCOMPARE(J.Atual, E.Atual);
  QCOMPARE(J.BtnProximo->Caption(), E.Legenda);
  QCOMPARE(J.BtnAnterior->Enabled(), E.Anterior);
  QCOMPARE(J.Label1->Caption(),
           std::to_string(E.Atual + 1) + " - Pergunta " + std::to_string(J.Sorteio[E.Atual]));
}

}  // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot with the same
// name plus "_data", so the two must be renamed together. Each test builds its own Cenario, and no
// answer carries over to the next.
class NavegacaoTest : public QObject {
  Q_OBJECT

 private slots:
  // Index 8 is the edge: its press leads onto the last question, where the caption changes. Index
  // 9 has no row because its press gives the report instead of moving on.
  void mainButtonWithATickMovesOn_data() {
    QTest::addColumn<int>("de");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 4;
    QTest::newRow("ninth") << 8;
  }

  void mainButtonWithATickMovesOn() {
    QFETCH(int, de);
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    AvancaAte(J, de);
    Responde(J, 2);
    QCOMPARE(J.Perguntas[de].RespostaUser, std::string("C"));
    // From 8 the expected state is {9, Resultado, true}, from 4 it is {5, Proximo, true}. Previous
    // is enabled in all rows, since de + 1 is at least 1.
    ConfereEstado(J, {de + 1, de + 1 == 9 ? Resultado : Proximo, true});
    QCOMPARE(IndiceMarcado(J), -1);
    QCOMPARE(J.RB3->Caption(), "C - Alternativa " + std::to_string(J.Sorteio[de + 1]) + "C");
    QVERIFY(C.Caixas.Dialogs().empty());
  }

  void mainButtonWithoutATickWarnsAndChangesNothing_data() {
    QTest::addColumn<int>("em");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 5;
    QTest::newRow("last") << 9;
  }

  void mainButtonWithoutATickWarnsAndChangesNothing() {
    QFETCH(int, em);
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    AvancaAte(J, em);
    // Built from the row and not read from the window, so the comparison after the click also
    // proves that AvancaAte stopped at the right question. Row 0 expects Previous disabled, row 9
    // expects "&Resultado".
    const Estado Antes{em, em == 9 ? Resultado : Proximo, em > 0};
    Clica(J.BtnProximo);
    QCOMPARE(C.Caixas.Dialogs().size(), std::size_t{1});
    QCOMPARE(C.Caixas.Dialogs()[0].Kind, TKind::Message);
    QCOMPARE(C.Caixas.Dialogs()[0].Text, Aviso);
    ConfereEstado(J, Antes);
    QCOMPARE(IndiceMarcado(J), -1);
    QCOMPARE(J.Perguntas[em].RespostaUser, std::string());
    QVERIFY(!J.Memo1->Visible());
  }

  void previousIsDisabledOnTheFirstQuestion() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    // Nothing is stored for question 1 at this point, so a press that wrongly showed the question
    // again would lose this tick. Its survival shows that the disabled button did nothing.
    Marca(J.RB2);
    Clica(J.BtnAnterior);
    ConfereEstado(J, {0, Proximo, false});
    QVERIFY(Marcada(J, 1));
  }

  void previousTicksExactlyTheStoredLetter_data() {
    QTest::addColumn<int>("letra");
    for (int k = 0; k < 4; ++k) QTest::newRow(quiz::Letras[k]) << k;
  }

  void previousTicksExactlyTheStoredLetter() {
    QFETCH(int, letra);
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    // The answers A, letra and D leave the window on index 3. Going back once must then tick D,
    // and going back twice must tick letra, so a letter stored under a neighbouring question would
    // show.
    Responde(J, 0);
    Responde(J, letra);
    Responde(J, 3);
    Marca(J.RB1);  // a tick on the question being left is dropped
    Clica(J.BtnAnterior);
    ConfereEstado(J, {2, Proximo, true});
    QCOMPARE(IndiceMarcado(J), 3);
    Clica(J.BtnAnterior);
    ConfereEstado(J, {1, Proximo, true});
    QCOMPARE(IndiceMarcado(J), letra);
    // Only the main button stores an answer: the tick made on RB1 before going back never reached
    // the record of the fourth question.
    QCOMPARE(J.Perguntas[3].RespostaUser, std::string());
  }

  void backToTheFirstQuestionDisablesPrevious() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    Responde(J, 1);
    Clica(J.BtnAnterior);
    ConfereEstado(J, {0, Proximo, false});
    QCOMPARE(IndiceMarcado(J), 1);
  }

  // The two directions differ: Previous ticks the stored letter, while Next shows the question
  // without a tick even when an answer is stored for it.
  void questionReachedAgainShowsNoTickAndWarns() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    Responde(J, 0);
    Responde(J, 1);
    Clica(J.BtnAnterior);
    QCOMPARE(IndiceMarcado(J), 1);
    Clica(J.BtnProximo);  // the stored answer of question 2 is stored again
    ConfereEstado(J, {2, Proximo, true});
    QCOMPARE(IndiceMarcado(J), -1);
    // Two steps back from index 2 reach index 0, where the stored A is ticked again. That tick is
    // what lets the following Next pass without a new choice.
    Clica(J.BtnAnterior);
    Clica(J.BtnAnterior);
    Clica(J.BtnProximo);  // on question 2, reached again by Next: no tick
    ConfereEstado(J, {1, Proximo, true});
    QCOMPARE(IndiceMarcado(J), -1);
    // Emptied so that the count below covers the next press alone.
    C.Caixas.Clear();
    Clica(J.BtnProximo);
    QCOMPARE(C.Caixas.Dialogs().size(), std::size_t{1});
    QCOMPARE(C.Caixas.Dialogs()[0].Text, Aviso);
    // The refused press leaves the earlier answer as it was; an untick on the screen does not
    // erase the stored "B".
    QCOMPARE(J.Perguntas[1].RespostaUser, std::string("B"));
  }

  void backFromTheTenthQuestionDropsItsTick() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    AvancaAte(J, 9);
    ConfereEstado(J, {9, Resultado, true});
    Marca(J.RB3);
    Clica(J.BtnAnterior);
    ConfereEstado(J, {8, Proximo, true});
    // The tick on RB3 was made but never confirmed by a press of the main button, so the tenth
    // record must still be empty.
    QCOMPARE(J.Perguntas[9].RespostaUser, std::string());
    Clica(J.BtnProximo);  // question 9's stored answer is ticked again
    ConfereEstado(J, {9, Resultado, true});
    QCOMPARE(IndiceMarcado(J), -1);
  }

  // The rows cover the real finishing caption and near misses of the other two. "Próximo >>"
  // without the ampersand is the text the window has before its set-up.
  void anyOtherCaptionFinishes_data() {
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<bool>("marcada");
    QTest::newRow("finish, ticked") << QString::fromStdString(Finalizar) << true;
    QTest::newRow("finish, nothing ticked") << QString::fromStdString(Finalizar) << false;
    QTest::newRow("layout caption") << QString("Próximo >>") << false;
    QTest::newRow("lower case") << QString("&próximo >>") << false;
    QTest::newRow("trailing space") << QString("&Resultado ") << false;
    QTest::newRow("empty") << QString() << false;
  }

  void anyOtherCaptionFinishes() {
    QFETCH(QString, legenda);
    QFETCH(bool, marcada);
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    if (marcada) Marca(J.RB1);
    J.BtnProximo->SetCaption(legenda.toStdString());
    Clica(J.BtnProximo);
    QVERIFY(!J.Visible());
    QVERIFY(C.Caixas.Dialogs().empty());
    // Matters for the ticked row: finishing closes the window without storing the tick. In the
    // unticked rows the empty dialog list shows that the tick is not asked for either.
    QCOMPARE(J.Perguntas[0].RespostaUser, std::string());
  }

  void tenRightIsTheCongratulation() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    AvancaAte(J, 9);
    // AvancaAte has answered indices 0 to 8 and stopped. This press happens under "&Resultado", so
    // it gives the report and leaves Atual at 9.
    Responde(J, IndiceDe(J, 9, true));
    // The first empty line is the one the memo holds before any report; the report is added after
    // it. With ten right the congratulation stands where the list of suggestions would be.
    QCOMPARE(LinhasDoMemo(J), (std::vector<std::string>{
                                  "", "Perguntas = 10", "Acertos = 10", "",
                                  "Parabéns, você acertou todas as questões"}));
    QVERIFY(J.Memo1->Visible());
    QVERIFY(!J.BtnAnterior->Enabled());
    QCOMPARE(J.BtnProximo->Caption(), Finalizar);
    QCOMPARE(J.GB1->Caption(), std::string(" Resultado obtido na resolução do questionário"));
    QCOMPARE(J.Atual, 9);
    QVERIFY(Marcada(J, IndiceDe(J, 9, true)));  // the tenth tick stays behind the memo
  }

  void tenthAnswerIsCountedByTheResultPress_data() {
    QTest::addColumn<bool>("certa");
    QTest::newRow("right") << true;
    QTest::newRow("wrong") << false;
  }

  void tenthAnswerIsCountedByTheResultPress() {
    QFETCH(bool, certa);
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    AvancaAte(J, 9);
    Responde(J, IndiceDe(J, 9, certa));
    QCOMPARE(J.Perguntas[9].RespostaUser, certa ? CorretaDe(J.Sorteio[9]) : ErradaDe(J.Sorteio[9]));
    QCOMPARE(LinhasDoMemo(J).at(2), certa ? std::string("Acertos = 10") : "Acertos = 9");
  }

  void workedExampleOnTheWindow() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    // A filler for the questions answered right: should one of them be listed by mistake, this
    // text would appear in the report.
    for (pergunta& P : J.Perguntas) P.Sugestao = "nunca listada";
    J.Perguntas[1].Sugestao = "S";
    J.Perguntas[4].Sugestao = "T";
    J.Perguntas[8].Sugestao = "U";
#if QUIZ_SEGUNDA_SUGESTAO
    // Index 4 gets a second suggestion equal to the one of index 1. The expected list still has S
    // once, so a repeated suggestion must not get a number of its own.
    for (pergunta& P : J.Perguntas) P.NumAlternativas = 0;
    J.Perguntas[4].NumAlternativas = 2;
    J.Perguntas[4].Sugestao1 = "S";
#endif
    // Indices 1, 4 and 8 are answered wrong, which gives 10 - 3 = 7 right and the suggestions S, T
    // and U in the order of the questions.
    for (int i = 0; i < 10; ++i) Responde(J, IndiceDe(J, i, i != 1 && i != 4 && i != 8));
    QCOMPARE(LinhasDoMemo(J),
             (std::vector<std::string>{"", "Perguntas = 10", "Acertos = 7", "", "Você deve:",
                                       "1) S", "2) T", "3) U"}));
  }

  void resultWithoutATickWarnsAndGivesNoReport() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    AvancaAte(J, 9);
    Clica(J.BtnProximo);
    QCOMPARE(C.Caixas.Dialogs().size(), std::size_t{1});
    QCOMPARE(C.Caixas.Dialogs()[0].Text, Aviso);
    // A single empty line is the memo without a report.
    QCOMPARE(LinhasDoMemo(J), std::vector<std::string>{""});
    QCOMPARE(J.BtnProximo->Caption(), Resultado);
  }

  void finishAfterTheReportClosesWithATickAndNoWarning() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    AvancaAte(J, 9, false);
    Responde(J, 0);
    QVERIFY(J.Visible());
    Clica(J.BtnAnterior);  // disabled: nothing happens
    QCOMPARE(J.Atual, 9);
    // The tenth tick is still there, and the next press must ignore it, because the caption is now
    // "&Finalizar".
    QVERIFY(IndiceMarcado(J) >= 0);
    Clica(J.BtnProximo);
    QVERIFY(!J.Visible());
    QVERIFY(C.Caixas.Dialogs().empty());
  }

  void keyboardAloneRunsTheQuiz() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    QWidget* Janela = J.Widget();
    Janela->activateWindow();
    // Key presses and shortcuts depend on the window being active, so the test must not go on
    // before that.
    QVERIFY(QTest::qWaitForWindowActive(Janela));
    for (int i = 0; i < 10; ++i) {
      // Tab order within the group box starts at RB1; arrows move and tick.
      Opcao(J, 0)->Widget()->setFocus();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
      QVERIFY(Marcada(J, 0));
      // The letter after the ampersand in the caption is the shortcut: P while it reads "&Próximo
      // >>", R on the tenth question, where it reads "&Resultado".
      const Qt::Key Tecla = i < 9 ? Qt::Key_P : Qt::Key_R;
      QTest::keyClick(Janela, Tecla, Qt::AltModifier);
      if (i < 9) {
        QTRY_COMPARE(J.Atual, i + 1);
      } else {
        QTRY_COMPARE(J.BtnProximo->Caption(), Finalizar);
      }
    }
    // Alt+A does nothing once the report is shown; Alt+F finishes.
    QTest::keyClick(Janela, Qt::Key_A, Qt::AltModifier);
    QTest::qWait(0);
    QCOMPARE(J.Atual, 9);
    QTest::keyClick(Janela, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(!J.Visible());
    QVERIFY(C.Caixas.Dialogs().empty());
  }

  void altAMovesBackWhileEnabled() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    QWidget* Janela = J.Widget();
    Janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Janela));
    QTest::keyClick(Janela, Qt::Key_A, Qt::AltModifier);
    // No change is expected here, so a QTRY comparison would pass at once. The wait gives a wrong
    // step back the time to show.
    QTest::qWait(200);
    QCOMPARE(J.Atual, 0);
    Responde(J, 3);
    QTest::keyClick(Janela, Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(J.Atual, 0);
    QCOMPARE(IndiceMarcado(J), 3);
  }

  void theRunChangesNoBankFile() {
    Cenario C;
    C.Banco(BancoCompleto(perfil::MaiorQuestao));
    // Taken after the bank is written and before the window exists, so whatever the program does
    // to the folder falls between the two readings.
    const auto Antes = C.Pasta.Conteudo();
    TFPrincipal& J = C.Abre();
    AvancaAte(J, 9, false);
    Responde(J, 1);
    Clica(J.BtnProximo);
    // Destroying the window first brings anything written while it closes into the comparison.
    C.Janela.reset();
    QCOMPARE(C.Pasta.Conteudo(), Antes);
  }
};

QTEST_MAIN(NavegacaoTest)
#include "principal_navegacao_test.moc"
