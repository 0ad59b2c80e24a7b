// SPDX-License-Identifier: MIT
// The window as it is created and as the set-up leaves it: start values,
// the draw, loading the records from the tables, and failures to open them.
#include <filesystem>
#include <fstream>
#include <set>

#include "JanelaDeTeste.h"
#include "vcl/DBTables.h"

using namespace teste;

namespace {

// Every record of the run, shown in turn with MostraPergunta, must read as
// the bank's question of its drawn number.
void ConfereRegistros(TFPrincipal& J) {
  // Compares the loaded records themselves. For a drawn number 7 the texts must be "Pergunta 7",
  // "Sugestão 7" and "Alternativa 7A" to "Alternativa 7D", so a record paired with the wrong rows
  // fails at once.
  for (int i = 0; i < 10; ++i) {
    const int n = J.Sorteio[i];
    const pergunta& P = J.Perguntas[i];
    QCOMPARE(P.Controle, n);
    QCOMPARE(P.Pergunta, "Pergunta " + std::to_string(n));
    QCOMPARE(P.RespostaCorreta, CorretaDe(n));
    // The question table has a RespostaUser column too, yet a fresh run must start without an
    // answer.
    QCOMPARE(P.RespostaUser, std::string());
    QCOMPARE(P.Sugestao, "Sugestão " + std::to_string(n));
    for (int k = 0; k < 4; ++k) {
      QCOMPARE(P.Alternativas[k].Controle, n);
      QCOMPARE(P.Alternativas[k].Letra, std::string(quiz::Letras[k]));
      QCOMPARE(P.Alternativas[k].Descricao,
               "Alternativa " + std::to_string(n) + quiz::Letras[k]);
    }
  }
}

}  // namespace

// Each test works on a Cenario of its own. Cria gives the window before its set-up and Abre gives
// it afterwards; a test picks the one whose state it needs.
class PreparacaoTest : public QObject {
  Q_OBJECT

 private slots:
  void startValuesBeforeTheSetUp() {
    Cenario C;
    C.Banco(BancoCompleto(perfil::MaiorQuestao));
    TFPrincipal& J = C.Cria();
    QCOMPARE(J.Atual, 0);
    for (int i = 0; i < 10; ++i) {
      // Zero cannot be mistaken for a drawn question, because the drawn numbers start at 1.
      QCOMPARE(J.Sorteio[i], 0);
      const pergunta& P = J.Perguntas[i];
      QCOMPARE(P.Controle, 0);
      QVERIFY(P.Pergunta.empty() && P.RespostaCorreta.empty() && P.RespostaUser.empty() &&
              P.Sugestao.empty());
#if QUIZ_SEGUNDA_SUGESTAO
      QCOMPARE(P.NumAlternativas, 0);
      QVERIFY(P.Sugestao1.empty());
#endif
      for (const Alternativa& A : P.Alternativas) {
        QCOMPARE(A.Controle, 0);
        QVERIFY(A.Letra.empty() && A.Descricao.empty());
      }
    }
    // These are the layout's captions. The ampersands, and with them the keyboard shortcuts, come
    // only with the set-up, as stateAfterTheSetUp checks.
    QCOMPARE(J.BtnProximo->Caption(), std::string("Próximo >>"));
    QCOMPARE(J.BtnAnterior->Caption(), std::string("<< Anterior "));
    QCOMPARE(J.GB1->Caption(), std::string(" Pergunta "));
    QCOMPARE(J.Caption(), std::string(perfil::Titulo));
    // The profile decides whether the question table is already open with the window. The
    // alternative table is closed at this point under either setting.
    QCOMPARE(J.QuestionTable->Active(), perfil::PerguntasAbremComAJanela);
    QVERIFY(!J.AlternativeTable->Active());
    QVERIFY(C.Caixas.Dialogs().empty());
  }

  void stateAfterTheSetUp() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    QVERIFY(C.Ativada);
    QCOMPARE(J.BtnProximo->Caption(), std::string("&Próximo >>"));
    QCOMPARE(J.BtnAnterior->Caption(), std::string("<< &Anterior"));
    QVERIFY(!J.BtnAnterior->Enabled());
    QVERIFY(J.BtnProximo->Enabled());
    QVERIFY(!J.Memo1->Visible());
    QCOMPARE(J.Atual, 0);
    ConfereRegistros(J);
    // The draw decides which question comes first, so the expected texts are built from its
    // number: with 12 drawn, RB1 must read "A - Alternativa 12A".
    const std::string n = std::to_string(J.Sorteio[0]);
    QCOMPARE(J.Label1->Caption(), "1 - Pergunta " + n);
    QCOMPARE(J.RB1->Caption(), "A - Alternativa " + n + "A");
    QCOMPARE(J.RB2->Caption(), "B - Alternativa " + n + "B");
    QCOMPARE(J.RB3->Caption(), "C - Alternativa " + n + "C");
    QCOMPARE(J.RB4->Caption(), "D - Alternativa " + n + "D");
    QCOMPARE(IndiceMarcado(J), -1);
    QCOMPARE(LinhasDoMemo(J), std::vector<std::string>{""});
    QVERIFY(J.QuestionTable->Active() && J.AlternativeTable->Active());
    QVERIFY(C.Caixas.Dialogs().empty());
  }

  void drawIsTenDistinctNumbersInRange_data() {
    QTest::addColumn<qint64>("segundo");
    // The clock's second decides the draw, so the rows try small and large values. 2'147'483'647
    // is the highest signed 32-bit number and 4'102'444'800 lies above it, which would expose a
    // narrowing that breaks the range.
    for (qint64 s : {0LL, 1LL, 59LL, 86399LL, 1'000'000'000LL, 1'700'000'000LL, 2'147'483'647LL,
                     4'102'444'800LL}) {
      QTest::newRow(std::to_string(s).c_str()) << s;
    }
  }

  void drawIsTenDistinctNumbersInRange() {
    QFETCH(qint64, segundo);
    Cenario C(static_cast<std::time_t>(segundo));
    TFPrincipal& J = C.AbreBancoCompleto();
    // A set drops repeats, so ten elements mean ten distinct numbers. It is also sorted, so its
    // first and last elements are enough to check the range.
    std::set<int> Numeros(std::begin(J.Sorteio), std::end(J.Sorteio));
    QCOMPARE(Numeros.size(), std::size_t{10});
    QVERIFY(*Numeros.begin() >= 1);
    QVERIFY(*Numeros.rbegin() <= perfil::MaiorQuestao);
  }

  void sameSecondGivesTheSameDraw() {
    std::vector<int> Primeira, Segunda, Outra;
    // The same second is used twice and the following one once. Each turn has its own scenario,
    // bank and window, so equal draws can only come from the equal clock value.
    for (auto [Segundo, Destino] : {std::pair{std::time_t{1'234'567}, &Primeira},
                                    std::pair{std::time_t{1'234'567}, &Segunda},
                                    std::pair{std::time_t{1'234'568}, &Outra}}) {
      Cenario C(Segundo);
      C.Banco(BancoCompleto(perfil::MaiorQuestao));
      TFPrincipal& J = C.Abre();
      Destino->assign(std::begin(J.Sorteio), std::end(J.Sorteio));
    }
    QCOMPARE(Primeira, Segunda);
    // The vectors keep the order of the draw, so the same ten questions in another order would
    // also count as a different draw.
    QVERIFY(Primeira != Outra);
  }

  void drawReachesEveryNumberAndNoOther() {
    // Over many seconds every question from 1 to the highest is drawn, and
    // nothing outside that range ever is.
    Cenario C;
    C.Banco(BancoCompleto(perfil::MaiorQuestao));
    std::set<int> Vistos;
    TFPrincipal& J = C.Cria();
    for (std::time_t Segundo = 0; Segundo < 60; ++Segundo) {
      // The lambda holds a copy of Segundo, so the clock stands still at this turn's value while
      // the set-up runs.
      vcl::rtl::SetClock([Segundo] { return Segundo; });
      // The set-up is called directly, sixty times on one window that is never shown. It must
      // therefore be repeatable, with tables already open and records already filled by the turn
      // before.
      J.FormActivate(nullptr);
      Vistos.insert(std::begin(J.Sorteio), std::end(J.Sorteio));
    }
    // Sixty turns of ten numbers give 600 draws to cover the range. Together with the lowest and
    // highest values below, the size proves that no number is left out.
    QCOMPARE(static_cast<int>(Vistos.size()), perfil::MaiorQuestao);
    QCOMPARE(*Vistos.begin(), 1);
    QCOMPARE(*Vistos.rbegin(), perfil::MaiorQuestao);
  }

  void firstOfTwoRowsWithTheSameNumberIsLoaded() {
    Cenario C;
    std::vector<Questao> Banco;
    // Q is a copy, so it can be changed after the true row has been stored. The bank then holds
    // each number twice, the true row before the repeated one.
    for (Questao Q : BancoCompleto(perfil::MaiorQuestao)) {
      Banco.push_back(Q);
      Q.Pergunta = "Repetida";
      Q.Sugestao = "Nunca lida";
      Q.RespostaCorreta = "X";
      // The repeat brings no alternative rows, so the four slots are filled from the first entry
      // alone and only the question row is in doubt.
      Q.Alternativas.clear();
      Banco.push_back(Q);
    }
    C.Banco(Banco);
    ConfereRegistros(C.Abre());
  }

  void drawnNumberWithoutAQuestionRowKeepsItsEmptyRecord() {
    // Every number has its alternative rows; odd numbers have no question row.
    Cenario C;
    const std::vector<Questao> Banco = BancoCompleto(perfil::MaiorQuestao);
    // The whole bank is written first to get the alternative rows of all the numbers; the question
    // table is then replaced by one with the even numbers only.
    C.Banco(Banco);
    std::vector<Questao> SoPares;
    for (const Questao& Q : Banco) {
      if (Q.Controle % 2 == 0) SoPares.push_back(Q);
    }
    GravaBancoSoPerguntas(C, SoPares);
    TFPrincipal& J = C.Abre();
    int Vazios = 0;
    // The window's own Atual serves as the counter, because MostraPergunta shows the question at
    // that position.
    for (J.Atual = 0; J.Atual < 10; ++J.Atual) {
      const int n = J.Sorteio[J.Atual];
      const pergunta& P = J.Perguntas[J.Atual];
      J.MostraPergunta();
      const std::string Posicao = std::to_string(J.Atual + 1);
      if (n % 2 == 1) {
        ++Vazios;
        QCOMPARE(P.Controle, 0);
        QVERIFY(P.Sugestao.empty());
        QCOMPARE(J.Label1->Caption(), Posicao + " - ");
        // The alternative rows of this number exist, but without a question row they are not
        // loaded, so the option shows its letter and nothing after it.
        QCOMPARE(J.RB1->Caption(), std::string("A - "));
        QCOMPARE(J.RB4->Caption(), std::string("D - "));
      } else {
        QCOMPARE(J.Label1->Caption(), Posicao + " - Pergunta " + std::to_string(n));
      }
    }
    // Guards against an empty proof: had the draw held even numbers only, the branch for missing
    // rows would never have run.
    QVERIFY(Vazios > 0);
    QVERIFY(C.Caixas.Dialogs().empty());
  }

  void alternativeRowsFillTheSlotsInTableOrder_data() {
    QTest::addColumn<QString>("letras");
    QTest::addColumn<QString>("mostradas");
    // A dash marks a slot that must stay empty. "BACD" shows that rows are not sorted by letter,
    // and "ABCDE" that a fifth row is left out.
    QTest::newRow("three rows") << "ABC"
                                << "ABC-";
    QTest::newRow("B A C D") << "BACD"
                             << "BACD";
    QTest::newRow("five rows") << "ABCDE"
                               << "ABCD";
    QTest::newRow("none") << ""
                          << "----";
    QTest::newRow("lower-case letters") << "abcd"
                                        << "abcd";
  }

  void alternativeRowsFillTheSlotsInTableOrder() {
    QFETCH(QString, letras);
    QFETCH(QString, mostradas);
    Cenario C;
    std::vector<Questao> Banco = BancoCompleto(perfil::MaiorQuestao);
    // All the questions get the same rows, so the expected result does not depend on which ones
    // are drawn.
    for (Questao& Q : Banco) {
      Q.Alternativas.clear();
      for (QChar L : letras) {
        const std::string Letra(1, L.toLatin1());
        Q.Alternativas.emplace_back(Letra, "Linha " + Letra);
      }
    }
    C.Banco(Banco);
    TFPrincipal& J = C.Abre();
    for (int i = 0; i < 10; ++i) {
      for (int k = 0; k < 4; ++k) {
        const Alternativa& A = J.Perguntas[i].Alternativas[k];
        const char Esperada = mostradas.at(k).toLatin1();
        if (Esperada == '-') {
          QVERIFY(A.Letra.empty() && A.Descricao.empty());
          QCOMPARE(A.Controle, 0);
        } else {
          QCOMPARE(A.Letra, std::string(1, Esperada));
          QCOMPARE(A.Descricao, "Linha " + std::string(1, Esperada));
        }
      }
    }
    const char Primeira = mostradas.at(0).toLatin1();
    // The letter in the caption belongs to the button's position, not to the row: with "BACD" the
    // first option reads "A - Linha B".
    QCOMPARE(J.RB1->Caption(),
             Primeira == '-' ? std::string("A - ") : "A - Linha " + std::string(1, Primeira));
  }

  void alternativeRowsOfOtherQuestionsArePassedOver() {
    Cenario C;
    std::vector<Questao> Banco = BancoCompleto(perfil::MaiorQuestao);
    // Alternative rows of numbers no question has, between the real ones.
    Questao Estranha;
    // One above the highest number, so the draw can never ask for it and its rows must never
    // appear.
    Estranha.Controle = perfil::MaiorQuestao + 1;
    Estranha.Pergunta.clear();
    Estranha.Alternativas = {{"A", "Intrusa"}, {"B", "Intrusa"}};
    // Placed after the first three questions, so that the search for a later number has to get
    // past these rows instead of stopping at them.
    Banco.insert(Banco.begin() + 3, Estranha);
    C.Banco(Banco);
    ConfereRegistros(C.Abre());
  }

#if QUIZ_SEGUNDA_SUGESTAO
  void secondSuggestionIsLoadedOnlyWithNumAlternativasTwo() {
    Cenario C;
    std::vector<Questao> Banco = BancoCompleto(perfil::MaiorQuestao);
    for (Questao& Q : Banco) {
      // Number 8 gives 8 % 6 = 2 and must load "Segunda 8"; number 9 gives 3 and must leave
      // Sugestao1 empty.
      Q.NumAlternativas = Q.Controle % 6;  // 0 to 5
      // Filled in for all the rows, so an empty Sugestao1 in a record shows that the text was held
      // back and not that the bank lacked it.
      Q.Sugestao1 = "Segunda " + std::to_string(Q.Controle);
    }
    C.Banco(Banco);
    TFPrincipal& J = C.Abre();
    for (const pergunta& P : J.Perguntas) {
      QCOMPARE(P.NumAlternativas, P.Controle % 6);
      QCOMPARE(P.Sugestao1,
               P.NumAlternativas == 2 ? "Segunda " + std::to_string(P.Controle) : std::string());
    }
  }
#endif

  void tenthQuestionIsNumberedTen() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    // Set by hand to reach the last record without answering nine questions. Index 9 is also the
    // only one whose shown number has two digits.
    J.Atual = 9;
    J.MostraPergunta();
    QCOMPARE(J.Label1->Caption(), "10 - Pergunta " + std::to_string(J.Sorteio[9]));
    QCOMPARE(IndiceMarcado(J), -1);
  }

  void missingTableFailsAtTheSetUpOrAtCreation_data() {
    QTest::addColumn<bool>("semPerguntas");
    QTest::addColumn<bool>("semAlternativas");
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("question table") << true << false << QString(perfil::TabelaPerguntas);
    QTest::newRow("alternative table") << false << true << QString(perfil::TabelaAlternativas);
  }

  void missingTableFailsAtTheSetUpOrAtCreation() {
    QFETCH(bool, semPerguntas);
    QFETCH(bool, semAlternativas);
    QFETCH(QString, arquivo);
    Cenario C;
    C.Banco(BancoCompleto(perfil::MaiorQuestao));
    // The bare file name is looked up in the current directory, so the bank must already have been
    // written there.
    if (semPerguntas) std::filesystem::remove(perfil::TabelaPerguntas);
    if (semAlternativas) std::filesystem::remove(perfil::TabelaAlternativas);

    // The same missing file fails at two different moments. When the profile opens the question
    // table with the window, the constructor throws and there is no window left to check;
    // otherwise the error comes from the set-up and is shown in a box.
    if (perfil::PerguntasAbremComAJanela && semPerguntas) {
      // The question table opens with the window: creating it fails.
      QVERIFY_THROWS_EXCEPTION(vcl::Exception, C.Cria());
      QVERIFY(C.Caixas.Dialogs().empty());
      return;
    }
    TFPrincipal& J = C.Cria();
    J.Show();
    // Runs the event loop until the set-up has failed and its box has been recorded; checking
    // straight after Show could come too early.
    QVERIFY(QTest::qWaitFor([&] { return !C.Caixas.Dialogs().empty(); }));
    QCOMPARE(C.Caixas.Dialogs().size(), std::size_t{1});
    QCOMPARE(C.Caixas.Dialogs()[0].Kind, vcl::TDialogWatcher::TRecord::TKind::Error);
    QVERIFY2(QString::fromStdString(C.Caixas.Dialogs()[0].Text).contains(arquivo),
             C.Caixas.Dialogs()[0].Text.c_str());
    // The first steps took effect; the question area keeps the layout's texts.
    QCOMPARE(J.BtnProximo->Caption(), std::string("&Próximo >>"));
    QCOMPARE(J.BtnAnterior->Caption(), std::string("<< &Anterior"));
    QVERIFY(!J.BtnAnterior->Enabled());
    QVERIFY(!J.Memo1->Visible());
    // The sample texts of the layout are still there, which shows that the failure came before any
    // question was displayed.
    QCOMPARE(J.Label1->Caption(), std::string("Qual destes programas é um sistema operacional?"));
    QCOMPARE(J.RB1->Caption(), std::string("Linux"));
    QCOMPARE(J.RB4->Caption(), std::string("Editor de texto"));
    QVERIFY(J.Visible());
    // The draw comes before the tables are opened: the numbers are already valid while all ten
    // records are still empty.
    for (int i = 0; i < 10; ++i) {
      QVERIFY(J.Sorteio[i] >= 1);
      QCOMPARE(J.Perguntas[i].Controle, 0);
    }
  }

  void questionTableMissingADeclaredColumnIsRefused_data() {
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("coluna");
    // The number is matched against the flags in the test below, so a new row needs a flag of its
    // own there. The column name is what the error message must contain.
    QTest::newRow("no NumAlternativas") << 0 << "NumAlternativas";
    QTest::newRow("no RespostaUser") << 1 << "RespostaUser";
    QTest::newRow("Controle of another type") << 2 << "Controle";
#if QUIZ_SEGUNDA_SUGESTAO
    QTest::newRow("no Sugestao1") << 3 << "Sugestao1";
#endif
  }

  void questionTableMissingADeclaredColumnIsRefused() {
    QFETCH(int, caso);
    QFETCH(QString, coluna);
    Cenario C;
    DesviosDoEsquema Colunas;
    Colunas.SemNumAlternativas = caso == 0;
    Colunas.SemRespostaUser = caso == 1;
    // Here the column exists but holds text, so checking the names alone would not refuse the
    // table.
    Colunas.ControleComoTexto = caso == 2;
    Colunas.SemSugestao1 = caso == 3;
    C.Banco(BancoCompleto(perfil::MaiorQuestao), Colunas);
    std::string Mensagem;
    // With the table opened by the set-up, the message is read from the error box. With the table
    // opened by the constructor, it is read from the exception. Both ways end in the same check of
    // the text.
    if (!perfil::PerguntasAbremComAJanela) {
      TFPrincipal& J = C.Cria();
      J.Show();
      QVERIFY(QTest::qWaitFor([&] { return !C.Caixas.Dialogs().empty(); }));
      Mensagem = C.Caixas.Dialogs()[0].Text;
      QCOMPARE(J.Perguntas[0].Controle, 0);
    } else {
      try {
        C.Cria();
        // Reached only when the constructor did not throw; without this line a table that was
        // accepted would be noticed only through an empty message.
        QFAIL("the window was created");
      } catch (const vcl::Exception& Erro) {
        Mensagem = Erro.Message();
      }
    }
    const QString Texto = QString::fromStdString(Mensagem);
    // Both names are required, so that whoever reads the message knows which file and which column
    // to look at.
    QVERIFY2(Texto.contains(coluna) && Texto.contains(perfil::TabelaPerguntas), Mensagem.c_str());
  }

  void theSetUpChangesNoBankFile() {
    Cenario C;
    C.Banco(BancoCompleto(perfil::MaiorQuestao));
    // The reading falls between writing the bank and opening the window, so only the program's own
    // changes could make the two differ.
    const auto Antes = C.Pasta.Conteudo();
    C.Abre();
    C.Janela.reset();
    QCOMPARE(C.Pasta.Conteudo(), Antes);
  }

  // A replacement of the bank killed halfway (by the bank tool, say) leaves
  // its marker, the new tables beside their names and the old ones moved
  // aside: the program started then shows the new bank, whole, without an
  // error. The killed writer's lock file, free, tells that nobody is at work
  // there: the tables are read without waiting. Without it (a writer that
  // keeps no lock) each table waits a moment for the writer first.
  void aReplacementLeftHalfwayShowsTheNewBank_data() {
    QTest::addColumn<bool>("PrimeiraNoLugar");
    QTest::addColumn<bool>("TravaLivre");
    QTest::newRow("both new tables beside their names") << false << true;
    QTest::newRow("the first new table in place") << true << true;
    QTest::newRow("no lock file, both new tables beside their names") << false << false;
    QTest::newRow("no lock file, the first new table in place") << true << false;
  }

  void aReplacementLeftHalfwayShowsTheNewBank() {
    QFETCH(bool, PrimeiraNoLugar);
    QFETCH(bool, TravaLivre);
    namespace fs = std::filesystem;
    Cenario C;
    std::vector<Questao> Novo = BancoCompleto(perfil::MaiorQuestao);
    for (Questao& Q : Novo) {
      // Both tables get texts that differ from the old bank's, so a mixture of an old and a new
      // table would show in the captions.
      Q.Pergunta = "Nova " + std::to_string(Q.Controle);
      for (auto& A : Q.Alternativas) A.second = "Nova " + A.second;
    }
    const std::string Tabelas[] = {perfil::TabelaPerguntas, perfil::TabelaAlternativas};
    C.Banco(Novo);
    // The new bank is written under the real names and moved aside, which leaves the names free
    // for the old bank written next. After the second loop neither table stands under its own
    // name.
    for (const std::string& T : Tabelas) fs::rename(T, "." + T + ".novo");
    C.Banco(BancoCompleto(perfil::MaiorQuestao));
    for (const std::string& T : Tabelas) fs::rename(T, "." + T + ".antigo");
    // The state one step later: the question table has been replaced and the alternative table has
    // not.
    if (PrimeiraNoLugar) fs::rename("." + Tabelas[0] + ".novo", Tabelas[0]);
    // The marker names both tables, in the order of the replacement, and closes with "fim". The
    // stream is a temporary and is closed at the end of the statement, so the file is complete
    // before the window is created.
    std::ofstream(".troca-em-andamento", std::ios::binary)
        << "troca de tabelas\n" << Tabelas[0] << "\n" << Tabelas[1] << "\nfim\n";
    // Creates an empty file and closes it at once, so the lock file exists without anyone holding
    // it.
    if (TravaLivre) std::ofstream(".trava", std::ios::binary);

    // Only the difference from this starting value is checked, so waits counted earlier do not
    // matter.
    const int Esperas = vcl::internal::ReplacementWaits();
    TFPrincipal& J = C.Cria();
    J.Show();
    // The changed caption of the Previous button is taken as the sign that the set-up has run. The
    // limit is a generous 60 seconds because the rows without a lock file include waits for the
    // writer.
    QVERIFY(QTest::qWaitFor(
        [&] { return J.BtnAnterior->Caption() == quiz::LegendaAnterior; }, 60'000));
    const std::string Caixa = C.Caixas.Dialogs().empty() ? "" : C.Caixas.Dialogs()[0].Text;
    QVERIFY2(C.Caixas.Dialogs().empty(), Caixa.c_str());
    const std::string n = std::to_string(J.Sorteio[0]);
    // With 7 drawn first, the label must read "1 - Nova 7" and the first option "A - Nova
    // Alternativa 7A". The label proves the new question table and the options prove the new
    // alternative table.
    QCOMPARE(J.Label1->Caption(), "1 - Nova " + n);
    QCOMPARE(J.RB1->Caption(), "A - Nova Alternativa " + n + "A");
    QCOMPARE(J.RB4->Caption(), "D - Nova Alternativa " + n + "D");
    // Without the lock file there is one wait for each of the two tables, hence 2; with a free
    // lock file there is none.
    QCOMPARE(vcl::internal::ReplacementWaits() - Esperas, TravaLivre ? 0 : 2);
  }

 private:
  static void GravaBancoSoPerguntas(Cenario& C, const std::vector<Questao>& Questoes) {
    // Writes the question table alone, next to an alternative table already
    // written for every number.
    const std::string Temporaria = "alternativas-descartadas.db";
    // GravaBanco takes a name for both tables, so the alternatives go to a throwaway file, removed
    // at the end. The table already in the folder keeps its rows for all the numbers.
    DesviosDoEsquema Colunas;
#if !QUIZ_SEGUNDA_SUGESTAO
    // In a build without the second suggestion the question table is written without that column.
    Colunas.SemSugestao1 = true;
#endif
    GravaBanco(C.Pasta.Caminho(), perfil::TabelaPerguntas, Temporaria, Questoes, Colunas);
    std::filesystem::remove(C.Pasta.Caminho() / Temporaria);
  }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code generated by moc has to be
// included here, after the class.
QTEST_MAIN(PreparacaoTest)
#include "principal_preparacao_test.moc"
