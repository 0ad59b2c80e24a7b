// SPDX-License-Identifier: MIT
// The editor's window on the offscreen platform: banks of both programs
// opened, made, checked, searched, edited, undone and saved, and the saves
// that fail made real.
#ifndef _WIN32
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/mount.h>
#endif

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "editor/Janela.h"
#include "paradox/FolderLock.h"
#include "paradox/Reader.h"
#include "quizbanco/Arquivos.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/SmallDisk.h"
#include "JanelaDeTeste.h"

namespace fs = std::filesystem;
using editor::Janela;
using namespace editor::teste;

// Drives a Janela as a user would, by key presses and typed text, and reads the outcome back from
// the question list, the controls, the boxes recorded in w.C and the table files on disk. Most
// tests write a bank made by BancoCheio into a scratch folder with Gravar, open it in a window,
// act and compare. QtTest runs each private slot as a test, and a slot ending in _data supplies
// the rows for the slot it is named after. An answer to a box has to be queued with Responder
// before the action that raises the box.
class JanelaTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows come from CadaPrograma and carry the chave that the test fetches, so the same checks
  // run against each profile.
  void abreAPastaDeCadaPrograma_data() {
    CadaPrograma();
  }
  void abreAPastaDeCadaPrograma() {
    QFETCH(QString, chave);
    const quizbanco::Perfil& p = Perfil(qPrintable(chave));
    testsupport::ScratchFolder pasta("editor");
    std::vector<quizbanco::Questao> q = BancoCheio(p);
    // Index 6 is question 7. Its line break is there for the list: the cell below must show "Qual
    // é a capital" alone, without the second line.
    q[6].Pergunta = "Qual é a capital\nde Portugal?";
    Gravar(p, q, pasta.Path());
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));
    QCOMPARE(w.C.Textos, QStringList());
    QCOMPARE(Linhas(w.J), p.MaiorQuestao);
    QCOMPARE(Celula(w.J, 0, 0), QStringLiteral("1"));
    QCOMPARE(Celula(w.J, 6, 1), QStringLiteral("Qual é a capital"));
    QCOMPARE(Celula(w.J, 6, 2), QString::fromStdString(q[6].RespostaCorreta));
    QCOMPARE(Celula(w.J, p.MaiorQuestao - 1, 3), QStringLiteral("Completa"));
    QVERIFY(w.J.windowTitle().startsWith(QString::fromUtf8(p.Nome)));
    // The second suggestion is offered only where the program has it.
    QCOMPARE(Controle<QLineEdit>(w.J, QStringLiteral("Segunda sugestão"))->isVisible(),
             p.SegundaSugestao);
    QCOMPARE(Controle<QPlainTextEdit>(w.J, QStringLiteral("Pergunta"))->toPlainText(),
             QStringLiteral("Pergunta 1"));
  }

  // A screen reader names every control the keyboard reaches, and every
  // menu command with its shortcut.
  void todoControleTemNomeAcessivel_data() {
    CadaPrograma();
  }
  void todoControleTemNomeAcessivel() {
    QFETCH(QString, chave);
    const quizbanco::Perfil& p = Perfil(qPrintable(chave));
    testsupport::ScratchFolder pasta("editor");
    Gravar(p, BancoCheio(p), pasta.Path());
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));
    int vistos = 0;
    for (QWidget* c : w.J.findChildren<QWidget*>()) {
      // Keeps what the Tab key or a click can reach. isVisibleTo asks about visibility relative to
      // the window, and a disabled control is left out, which is why the field for the second
      // suggestion does not count while its box is unchecked.
      if (c->focusPolicy() == Qt::NoFocus || !c->isVisibleTo(&w.J) || !c->isEnabled()) continue;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
      QVERIFY(a);
      QVERIFY2(!a->text(QAccessible::Name).isEmpty(), c->metaObject()->className());
      ++vistos;
    }
    // Segunda sugestão waits for its box; the preview adds its view, its
    // scale, its image and the line under it.
    QCOMPARE(vistos, (p.SegundaSugestao ? 11 : 10) + 4);
    QStringList atalhos;
    for (QAction* m : w.J.menuBar()->actions()) {
      for (QAction* a : m->menu()->actions()) {
        if (!a->shortcut().isEmpty()) atalhos << a->shortcut().toString(QKeySequence::PortableText);
      }
    }
    // The shortcuts are gathered menu by menu, so this pins their order as well as the keys.
    // PortableText keeps the spelling the same on each platform and in each language.
    QCOMPARE(atalhos, QStringList({"Ctrl+N", "Ctrl+O", "Ctrl+I", "Ctrl+E", "Ctrl+S", "Ctrl+Shift+S",
                                   "Ctrl+Q", "Ctrl+Z", "Ctrl+Y", "Ctrl+F", "F6", "F5"}));
  }

  // With no tables in the folder nothing tells which program the bank is for, so the window has to
  // ask. The chosen program fixes the size, 20 empty questions for Orlisk, and the folder stays
  // empty because opening writes nothing.
  void pastaSemTabelasPerguntaOPrograma() {
    testsupport::ScratchFolder pasta("editor");
    Janelas w;
    w.C.Responder(QStringLiteral("Orlisk"));
    QVERIFY(w.Abrir(pasta.Path()));
    QCOMPARE(w.C.Textos.size(), 1);
    QVERIFY(w.C.Textos[0].contains(QStringLiteral("Para qual programa")));
    QCOMPARE(w.C.Botoes[0], QStringList({"Kestrova", "Orlisk", "Cancelar"}));
    QCOMPARE(Linhas(w.J), 20);
    for (int i = 0; i < 20; ++i) QCOMPARE(Celula(w.J, i, 3), QStringLiteral("Vazia"));
    QVERIFY(pasta.Names().empty());
  }

  void tabelaDanificadaMostraAMensagemENadaMuda_data() {
    QTest::addColumn<int>("qual");
    QTest::addColumn<int>("corte");  // bytes kept; -1: replaced by text
    QTest::newRow("perguntas que não são tabela") << 0 << -1;
    QTest::newRow("alternativas cortadas") << 1 << 3000;
    QTest::newRow("perguntas só com o começo do cabeçalho") << 0 << 40;
  }
  // Opens a good bank first and a damaged one second, so that the refused opening has something to
  // leave untouched. Both the damaged folder and the bank on screen must come out as they were.
  void tabelaDanificadaMostraAMensagemENadaMuda() {
    QFETCH(int, qual);
    QFETCH(int, corte);
    const quizbanco::Perfil& p = Perfil("kestrova");
    testsupport::ScratchFolder boa("editor"), ruim("editor");
    Gravar(p, BancoCheio(p), boa.Path());
    Gravar(p, BancoCheio(p), ruim.Path());
    const fs::path alvo = qual == 0 ? quizbanco::CaminhoPerguntas(p, ruim.Path().string())
                                    : quizbanco::CaminhoAlternativas(p, ruim.Path().string());
    const std::string antes = Bytes(alvo);
    {
      // The inner block closes the stream, and so flushes it, before the file is read again below.
      // Binary mode keeps the cut exact: with corte 40 the file holds the first 40 bytes of the
      // table and nothing else.
      std::ofstream f(alvo, std::ios::binary | std::ios::trunc);
      f << (corte < 0 ? std::string("isto não é uma tabela")
                      : antes.substr(0, static_cast<std::size_t>(corte)));
    }
    std::string esperado;
    // The expected wording is taken from the reader itself, so the test checks that the window
    // passes the reader's message on and does not depend on its exact text.
    try {
      quizbanco::LerTabelas(p, quizbanco::CaminhoPerguntas(p, ruim.Path().string()),
                            quizbanco::CaminhoAlternativas(p, ruim.Path().string()));
    } catch (const std::exception& e) {
      esperado = e.what();
    }
    // Guards the test's own setup. If the damage did not make the reader throw, esperado would be
    // empty, and a search for an empty text succeeds in any message.
    QVERIFY(!esperado.empty());
    const std::vector<std::string> nomes = ruim.Names();
    const std::string danificada = Bytes(alvo);

    Janelas w;
    QVERIFY(w.Abrir(boa.Path()));
    QVERIFY(!w.Abrir(ruim.Path()));
    QCOMPARE(w.C.Textos.size(), 1);
    QVERIFY2(w.C.Textos[0].contains(QString::fromStdString(esperado)), qPrintable(w.C.Textos[0]));
    QCOMPARE(ruim.Names(), nomes);
    QCOMPARE(Bytes(alvo), danificada);
    // The bank that was open stays.
    QCOMPARE(w.J.Banco()->Pasta(), boa.Path().string());
    QCOMPARE(Celula(w.J, 0, 1), QStringLiteral("Pergunta 1"));
  }

  // A replacement stopped halfway (a kill, a power cut) is settled before
  // the bank is read: from the step that commits the new pair on, the editor
  // shows the new bank, before it the old one, and no leftover stays.
  void trocaInterrompidaEResolvidaAoAbrir_data() {
    QTest::addColumn<int>("passo");
    QTest::addColumn<QString>("mostra");
    QTest::newRow("antes de confirmar") << 2 << "velha";
    QTest::newRow("confirmada") << 3 << "nova";
    QTest::newRow("no meio das trocas") << 4 << "nova";
  }
  void trocaInterrompidaEResolvidaAoAbrir() {
    QFETCH(int, passo);
    QFETCH(QString, mostra);
    // A type of its own, so that the check for the exception accepts only the planned stop and not
    // a real failure of the write.
    struct Parar {};
    const quizbanco::Perfil& p = Perfil("orlisk");
    testsupport::ScratchFolder pasta("editor");
    std::vector<quizbanco::Questao> velho = BancoCheio(p), novo = BancoCheio(p);
    velho[0].Pergunta = "velha";
    novo[0].Pergunta = "nova";
    Gravar(p, velho, pasta.Path());
    quizbanco::OpcoesGravacao o;
    o.Substituir = true;
    // Throws out of the write at the step named by the row. With passo 3 the calls for earlier
    // steps return normally and the call for step 3 ends the write there, leaving the folder as a
    // kill would.
    o.AposPasso = [&](int Passo) {
      if (Passo == passo) throw Parar{};
    };
    QVERIFY_THROWS_EXCEPTION(Parar, quizbanco::GravarTabelas(p, quizbanco::ParaTabelas(p, novo),
                                                             pasta.Path().string(), o));
    const std::vector<std::string> antes = pasta.Names();
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));
    QCOMPARE(Celula(w.J, 0, 1), mostra);
    // Proves that the stop had left the folder in a halfway state. Without this the next check
    // could pass on a folder that never needed settling.
    QVERIFY(pasta.Names() != antes);
    QCOMPARE(pasta.Names(), std::vector<std::string>({p.TabelaPerguntas, p.TabelaAlternativas}));
  }

  // Puts one fault in each of three neighbouring questions and leaves the ones around them whole,
  // so a state that slipped to the wrong row would show.
  void cadaQuestaoTemOEstadoDasConferencias() {
    const quizbanco::Perfil& p = Perfil("orlisk");
    testsupport::ScratchFolder pasta("editor");
    std::vector<quizbanco::Questao> q = BancoCheio(p);
    q[1].Alternativas[1].clear();  // 2: an empty alternative
    q[2].Pergunta =
        "Linha\nLinha\nLinha\nLinha\nLinha\nLinha\nLinha\nLinha\nLinha\nLinha\n"
        "Linha\nLinha\nLinha\nLinha\nLinha\nLinha";  // 3: too tall
    q.erase(q.begin() + 3);                          // 4: missing
    Gravar(p, q, pasta.Path());
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));
    QCOMPARE(Celula(w.J, 0, 3), QStringLiteral("Completa"));
    QCOMPARE(Celula(w.J, 1, 3), QStringLiteral("Problema"));
    QCOMPARE(Celula(w.J, 2, 3), QStringLiteral("Aviso"));
    // The missing question keeps its row. Row 3 is still question 4, and row 4 is still question 5
    // and complete, so rows follow question numbers and not positions in the table.
    QCOMPARE(Celula(w.J, 3, 3), QStringLiteral("Vazia"));
    QCOMPARE(Celula(w.J, 4, 3), QStringLiteral("Completa"));
    // Escolher takes a row counted from 0, while Atual gives the question number counted from 1:
    // row 1 is question 2.
    Escolher(w.J, 1);
    QCOMPARE(w.J.Atual(), 2);
    const QString nota = Controle<QLabel>(w.J, QStringLiteral("Nota: Alternativa B"))->text();
    QVERIFY2(nota.contains(QStringLiteral("Problema: ")), qPrintable(nota));
    Escolher(w.J, 2);
    const QString aviso = Controle<QLabel>(w.J, QStringLiteral("Nota: Pergunta"))->text();
    QVERIFY2(aviso.contains(QStringLiteral("Aviso: ")), qPrintable(aviso));
  }

  // Search and filter are tried on texts from different fields: a suggestion for question 12, an
  // alternative for question 33, and a removed question 21 for the empty state.
  void procuraEmTodosOsTextosEFiltraPorEstado() {
    const quizbanco::Perfil& p = Perfil("kestrova");
    testsupport::ScratchFolder pasta("editor");
    std::vector<quizbanco::Questao> q = BancoCheio(p);
    q[11].Sugestao = "Ver o APÊNDICE sobre frações";
    q.erase(q.begin() + 20);
    Gravar(p, q, pasta.Path());
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));
    Escolher(w.J, 0);
    Teclar(Qt::Key_F, Qt::ControlModifier);
    QLineEdit* procura = Controle<QLineEdit>(w.J, QStringLiteral("Procurar"));
    QCOMPARE(QApplication::focusWidget(), procura);
    // The bank has the word in capitals and the search is typed in small letters, so the match has
    // to ignore case for the accented letter too.
    Escrever(procura, QStringLiteral("apêndice"));
    QCOMPARE(Linhas(w.J), 1);
    QCOMPARE(Celula(w.J, 0, 0), QStringLiteral("12"));
    // Selects the earlier search so that the typed text replaces it instead of being added to its
    // end.
    Teclar(Qt::Key_A, Qt::ControlModifier);
    Escrever(procura, QStringLiteral("alternativa 33.c"));
    QCOMPARE(Linhas(w.J), 1);
    QCOMPARE(Celula(w.J, 0, 0), QStringLiteral("33"));
    Teclar(Qt::Key_A, Qt::ControlModifier);
    Teclar(Qt::Key_Delete);
    // With the search cleared all 40 rows are back, counting question 21, which has no record in
    // the tables.
    QCOMPARE(Linhas(w.J), 40);
    QComboBox* mostrar = Controle<QComboBox>(w.J, QStringLiteral("Mostrar"));
    mostrar->setFocus();
    Teclar(Qt::Key_End);  // the last state: empty
    QCOMPARE(Linhas(w.J), 1);
    QCOMPARE(Celula(w.J, 0, 0), QStringLiteral("21"));
  }

  // Makes three edits of different kinds on question 3 (typed text, a chosen answer, a checked
  // box), then walks back through them one by one. After each step the list, the controls and the
  // bank have to agree.
  void cadaEdicaoSeDesfazESeRefaz() {
    const quizbanco::Perfil& p = Perfil("kestrova");
    testsupport::ScratchFolder pasta("editor");
    Gravar(p, BancoCheio(p), pasta.Path());
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));
    Escolher(w.J, 2);
    QPlainTextEdit* pergunta = Controle<QPlainTextEdit>(w.J, QStringLiteral("Pergunta"));
    Digitar(pergunta, QStringLiteral("Quanto é 2 + 2?"));
    QCOMPARE(Celula(w.J, 2, 1), QStringLiteral("Quanto é 2 + 2?"));
    QVERIFY(w.J.isWindowModified());
    QComboBox* resposta = Controle<QComboBox>(w.J, QStringLiteral("Resposta certa"));
    resposta->setFocus();
    Teclar(Qt::Key_Home);  // "(nenhuma)"
    QCOMPARE(Celula(w.J, 2, 2), QString());
    QCOMPARE(Celula(w.J, 2, 3), QStringLiteral("Problema"));
    QCheckBox* segunda = Controle<QCheckBox>(w.J, QStringLiteral("Tem segunda sugestão"));
    segunda->setFocus();
    Teclar(Qt::Key_Space);
    // The box is kept in NumAlternativas: checking it stores 2, and the undo below brings back 0.
    QCOMPARE(w.J.Banco()->Questao(3).NumAlternativas, std::optional<int>(2));
    QVERIFY(Controle<QLineEdit>(w.J, QStringLiteral("Segunda sugestão"))->isEnabled());
    QCOMPARE(w.J.Pilha()->count(), 3);  // the typing is one step

    // Undo goes in reverse order: first the box, then the answer, then the typing.
    Teclar(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.J.Banco()->Questao(3).NumAlternativas, std::optional<int>(0));
    QVERIFY(!segunda->isChecked());
    Teclar(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Celula(w.J, 2, 2), QString::fromStdString(BancoCheio(p)[2].RespostaCorreta));
    QCOMPARE(resposta->currentText(), Celula(w.J, 2, 2));
    Teclar(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pergunta->toPlainText(), QStringLiteral("Pergunta 3"));
    QCOMPARE(Celula(w.J, 2, 1), QStringLiteral("Pergunta 3"));
    // The third undo returns to the bank as it was opened, so the mark of unsaved changes must go
    // out as well.
    QVERIFY(!w.J.isWindowModified());

    Teclar(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(pergunta->toPlainText(), QStringLiteral("Quanto é 2 + 2?"));
    // Ctrl+Shift+Z has to redo just as Ctrl+Y does. This second redo clears the answer again,
    // which leaves it as the edit that the undo further down takes back.
    Teclar(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Celula(w.J, 2, 2), QString());
    // An undo of an edit of another question shows that question again.
    Escolher(w.J, 9);
    QCOMPARE(w.J.Atual(), 10);
    Teclar(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.J.Atual(), 3);
    QCOMPARE(resposta->currentText(), Celula(w.J, 2, 2));
  }

  void notasAoVivo_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("nota");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("diz");
    QTest::newRow("caractere fora da página de código")
        << "Alternativa A"
        << "Nota: Alternativa A" << QStringLiteral("Ω é ômega")
        << QStringLiteral("página de código 1252");
    QTest::newRow("texto longo demais")
        << "Sugestão de estudo"
        << "Nota: Sugestão de estudo" << QString(256, QLatin1Char('x'))
        << QStringLiteral("256 de 255 caracteres");
    // "Ação" has 4 characters but takes 6 bytes in UTF-8, so this row fails if the note counts
    // bytes.
    QTest::newRow("contagem") << "Pergunta"
                              << "Nota: Pergunta" << QStringLiteral("Ação")
                              << QStringLiteral("4 de 255 caracteres");
    // Fourteen one-letter lines make 27 characters with their line breaks, far below 255, so the
    // warning can only come from the height.
    QTest::newRow("pergunta alta demais")
        << "Pergunta"
        << "Nota: Pergunta" << QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn")
        << QStringLiteral("Aviso: ");
  }
  void notasAoVivo() {
    QFETCH(QString, campo);
    QFETCH(QString, nota);
    QFETCH(QString, texto);
    QFETCH(QString, diz);
    const quizbanco::Perfil& p = Perfil("kestrova");
    testsupport::ScratchFolder pasta("editor");
    Gravar(p, BancoCheio(p), pasta.Path());
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));
    Escolher(w.J, 4);
    QWidget* c = Controle<QWidget>(w.J, campo);
    QVERIFY(c);
    // The note must not say it already. Otherwise the check after the typing would pass without
    // the typing having changed anything.
    QVERIFY(!Controle<QLabel>(w.J, nota)->text().contains(diz));
    Digitar(c, texto);
    const QString escrita = Controle<QLabel>(w.J, nota)->text();
    QVERIFY2(escrita.contains(diz), qPrintable(escrita));
  }

  void salvarGravaAsDuasTabelasEGuardaAsAnteriores_data() {
    QTest::addColumn<int>("versao");
    QTest::newRow("Paradox 4") << 4;
    QTest::newRow("Paradox 7") << 7;
  }
  // Changes one alternative, saves, and reads the tables back with the library instead of trusting
  // the window. The whole content is compared, so a save that altered any other question would
  // fail too.
  void salvarGravaAsDuasTabelasEGuardaAsAnteriores() {
    QFETCH(int, versao);
    const quizbanco::Perfil& p = Perfil("orlisk");
    testsupport::ScratchFolder pasta("editor");
    Gravar(p, BancoCheio(p), pasta.Path(), versao);
    const std::string perguntas = quizbanco::CaminhoPerguntas(p, pasta.Path().string());
    const std::string alternativas = quizbanco::CaminhoAlternativas(p, pasta.Path().string());
    const std::string antes[2] = {Bytes(perguntas), Bytes(alternativas)};
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));
    Escolher(w.J, 4);
    Digitar(Controle<QWidget>(w.J, QStringLiteral("Alternativa D")),
            QStringLiteral("Nenhuma das anteriores"));
    Teclar(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.C.Textos, QStringList());
    QVERIFY(!w.J.isWindowModified());
    quizbanco::Leitura l = quizbanco::LerTabelas(p, perguntas, alternativas);
    QVERIFY(l.Recusas.empty());
    QVERIFY(quizbanco::Verificar(p, l.Linhas).empty());
    std::vector<quizbanco::Questao> esperado = BancoCheio(p);
    esperado[4].Alternativas[3] = "Nenhuma das anteriores";
    QCOMPARE(l.Linhas, quizbanco::ParaTabelas(p, esperado));
    // Written again in the version the tables were in.
    for (const std::string& t : {perguntas, alternativas})
      QCOMPARE(paradox::Table::Open(t).VersionByte() < 10, versao == 4);
    const fs::path anterior = pasta.Path() / "anterior";
    // The pair from before the save must be in "anterior" byte for byte, not merely with equal
    // content.
    QCOMPARE(Bytes(anterior / fs::path(perguntas).filename()), antes[0]);
    QCOMPARE(Bytes(anterior / fs::path(alternativas).filename()), antes[1]);
  }

  void pastasRecentesFicamNoMenuDaMaisNovaParaAMaisVelha() {
    const quizbanco::Perfil& k = Perfil("kestrova");
    const quizbanco::Perfil& o = Perfil("orlisk");
    testsupport::ScratchFolder primeira("editor"), segunda("editor");
    Gravar(k, BancoCheio(k), primeira.Path());
    Gravar(o, BancoCheio(o), segunda.Path());
    // The settings outlive both windows made below. The first window is destroyed at the end of
    // its block, so the second can know the folders only through them.
    Ajustes a;
    const QString p1 = QString::fromStdString(primeira.Path().string());
    const QString p2 = QString::fromStdString(segunda.Path().string());
    auto Menu = [](Janela& J) {
      QStringList l;
      for (QMenu* m : J.menuBar()->findChildren<QMenu*>()) {
        if (m->title() != QStringLiteral("Abrir &recente")) continue;
        for (QAction* x : m->actions()) l << x->text();
      }
      return l;
    };
    {
      Janela j(&a.S);
      QCOMPARE(Menu(j), QStringList());
      QVERIFY(j.AbrirPasta(p1));
      QVERIFY(j.AbrirPasta(p2));
      QVERIFY(j.AbrirPasta(p1));
      // Three openings give two entries: opening p1 again moves it to the top instead of listing
      // it twice.
      QCOMPARE(Menu(j), QStringList({"&1 " + p1, "&2 " + p2}));
    }
    Janela j(&a.S);  // a later start knows them
    QCOMPARE(Menu(j), QStringList({"&1 " + p1, "&2 " + p2}));
    for (QMenu* m : j.menuBar()->findChildren<QMenu*>()) {
      // Entry 1 is the older folder, p2. Triggering it must open the Orlisk bank and bring p2 to
      // the top.
      if (m->title() == QStringLiteral("Abrir &recente")) m->actions().at(1)->trigger();
    }
    QVERIFY(j.Banco());
    QCOMPARE(std::string(j.Banco()->Perfil().Chave), std::string("orlisk"));
    QCOMPARE(Menu(j), QStringList({"&1 " + p2, "&2 " + p1}));
  }

  void bancoIncompletoSoESalvoDepoisDeConfirmar() {
    testsupport::ScratchFolder pasta("editor");
    // The folder does not exist yet, which lets the test see that a cancelled save does not even
    // create it.
    const fs::path destino = pasta.Path() / "novo banco";
    Janelas w;
    w.J.EscolherPasta = [&](const QString&) { return QString::fromStdString(destino.string()); };
    w.C.Responder(QStringLiteral("Kestrova"));
    QTest::keyClick(&w.J, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(Linhas(w.J), 40);
    Escolher(w.J, 0);
    Digitar(Controle<QWidget>(w.J, QStringLiteral("Pergunta")), QStringLiteral("Uma só"));
    Escolher(w.J, 2);
    Digitar(Controle<QWidget>(w.J, QStringLiteral("Pergunta")), QStringLiteral("Outra"));
    w.C.Responder(QStringLiteral("Cancelar"));
    Teclar(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.C.Textos.size(), 2);
    // Only questions 1 and 3 were given a text, so the empty ones are 2 alone and the run from 4
    // to 40. The box must join the run into a range. This is the second box, after the one that
    // asked for the program.
    QVERIFY2(w.C.Textos[1].contains(QStringLiteral("As questões 2 e 4 a 40 estão vazias")),
             qPrintable(w.C.Textos[1]));
    QVERIFY(!fs::exists(destino));
    QVERIFY(w.J.isWindowModified());
    w.C.Responder(QStringLiteral("Salvar assim mesmo"));
    Teclar(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.C.SemResposta, 0);
    QVERIFY(!w.J.isWindowModified());
    const quizbanco::Perfil& p = Perfil("kestrova");
    quizbanco::Leitura l =
        quizbanco::LerTabelas(p, quizbanco::CaminhoPerguntas(p, destino.string()),
                              quizbanco::CaminhoAlternativas(p, destino.string()));
    QCOMPARE(l.Linhas.Perguntas.size(), std::size_t{2});
    // Only questions with content are written, and each keeps its number: the second record is
    // question 3, not 2.
    QCOMPARE(l.Linhas.Perguntas[1].Controle, 3);
    QCOMPARE(l.Linhas.Perguntas[1].Pergunta, std::string("Outra"));
  }

  void fecharComAlteracoesPergunta() {
    const quizbanco::Perfil& p = Perfil("orlisk");
    testsupport::ScratchFolder pasta("editor");
    Gravar(p, BancoCheio(p), pasta.Path());
    const std::string antes = Bytes(quizbanco::CaminhoPerguntas(p, pasta.Path().string()));
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));
    QVERIFY(w.J.close());  // nothing changed: no question
    QCOMPARE(w.C.Textos.size(), 0);
    // The close above was accepted and hid the window, so it is shown again before the test types
    // into it.
    w.J.show();
    Escolher(w.J, 0);
    Digitar(Controle<QWidget>(w.J, QStringLiteral("Sugestão de estudo")), QStringLiteral("Ler"));
    w.C.Responder(QStringLiteral("Cancelar"));
    QVERIFY(!w.J.close());
    QVERIFY(w.J.isVisible());
    w.C.Responder(QStringLiteral("Descartar as alterações"));
    QVERIFY(w.J.close());
    // Two boxes in all, one for each close with changes. Cancelling keeps the window open, and
    // discarding closes it with the table on disk unchanged.
    QCOMPARE(w.C.Textos.size(), 2);
    QCOMPARE(Bytes(quizbanco::CaminhoPerguntas(p, pasta.Path().string())), antes);
  }

  void falhaAoSalvarGuardaTudoEOfereceSalvarComo_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("diz");
    QTest::newRow("pasta somente para leitura") << "leitura" << QStringLiteral("permissão");
    QTest::newRow("disco somente para leitura") << "disco" << QStringLiteral("só permite leitura");
    QTest::newRow("disco cheio") << "cheio" << QStringLiteral("cheio");
    QTest::newRow("pasta que sumiu") << "sumiu" << QStringLiteral("não existe mais");
    QTest::newRow("outro programa gravando")
        << "travada" << QStringLiteral("Outro programa está alterando o banco");
  }
  // Each row makes the save fail for a real cause, set up after the bank is open and edited so
  // that the save is what meets it. The box must name the cause and the folder, the edit must stay
  // on screen, and the same box must offer a way to save elsewhere.
  void falhaAoSalvarGuardaTudoEOfereceSalvarComo() {
    QFETCH(QString, caso);
    QFETCH(QString, diz);
    const quizbanco::Perfil& p = Perfil("kestrova");
    testsupport::ScratchFolder raiz("editor"), outra("editor");
    // The bank sits one level down, so that the "sumiu" row can rename its folder away while the
    // scratch folder itself remains.
    const fs::path pasta = raiz.Path() / "banco";
    fs::create_directory(pasta);
    std::unique_ptr<testsupport::SmallDisk> disco;
#ifndef __linux__
    if (caso == "disco") QSKIP("a disk is made read-only by a Linux remount");
#endif
    if (caso == "cheio" || caso == "disco") {
      // Mounted before the bank is written, because a mount made later would hide the tables
      // already in the folder.
      disco = std::make_unique<testsupport::SmallDisk>(pasta, 512);
      if (!disco->Mounted()) QSKIP("this system does not let a test mount a small disk");
    }
#ifdef _WIN32
    if (caso == "leitura") QSKIP("a folder's write permission is not a POSIX mode here");
#else
    if (caso == "leitura" && geteuid() == 0) QSKIP("a read-only folder does not stop root");
#endif
    Gravar(p, BancoCheio(p), pasta);
    const std::string perguntas = quizbanco::CaminhoPerguntas(p, pasta.string());
    const std::string alternativas = quizbanco::CaminhoAlternativas(p, pasta.string());
    const std::string antes[2] = {Bytes(perguntas), Bytes(alternativas)};

    Janelas w;
    QVERIFY(w.Abrir(pasta));
    Escolher(w.J, 5);
    Digitar(Controle<QWidget>(w.J, QStringLiteral("Pergunta")), QStringLiteral("Editada"));
    if (caso == "cheio") disco->Fill();
#ifdef __linux__
    // Read-only for root too; made writable again before the disk goes.
    auto Remontar = [&](unsigned long Modo) {
      // MS_RDONLY as Modo makes the mounted disk read-only, and 0 makes it writable again.
      return ::mount(nullptr, pasta.c_str(), nullptr, MS_REMOUNT | Modo, nullptr) == 0;
    };
    if (caso == "disco") QVERIFY2(Remontar(MS_RDONLY), "the small disk cannot be made read-only");
    // Writable again when the test ends, however it ends.
    AoSair volta{[&] {
      if (caso == "disco") Remontar(0);
    }};
#endif
    if (caso == "leitura") fs::permissions(pasta, fs::perms::owner_write, fs::perm_options::remove);
    AoSair permissao{[&] {
      // The overload with an error code does not throw, which matters in code that runs during
      // cleanup.
      std::error_code ec;
      if (caso == "leitura")
        fs::permissions(pasta, fs::perms::owner_write, fs::perm_options::add, ec);
    }};
    if (caso == "sumiu") fs::rename(pasta, raiz.Path() / "levada");
    // Another writer (a thread of its own, as another program would) holds
    // the folder's lock until the test ends.
    std::promise<void> segura, solta;
    std::thread outro;
    if (caso == "travada") {
      outro = std::thread([&] {
        paradox::FolderLock trava(pasta, std::chrono::seconds(60));
        segura.set_value();
        solta.get_future().wait();
      });
      segura.get_future().wait();
    }
    AoSair soltar{[&] {
      // In the other rows no thread was started and there is nothing to release. In "travada" the
      // thread must be joined on every way out, because destroying a std::thread that is still
      // joinable ends the program.
      if (!outro.joinable()) return;
      solta.set_value();
      outro.join();
    }};

    w.C.Responder(QStringLiteral("Fechar"));
    Teclar(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.C.Textos.size(), 1);
    QVERIFY2(w.C.Textos[0].contains(diz), qPrintable(w.C.Textos[0]));
    QVERIFY2(w.C.Textos[0].contains(QString::fromStdString(pasta.string())),
             qPrintable(w.C.Textos[0]));
    QVERIFY(w.C.Botoes[0].contains(QStringLiteral("Salvar como…")));
    if (caso == "sumiu") {
      // The failed save must not bring the vanished folder back.
      QVERIFY(!fs::exists(pasta));
    } else {
      QCOMPARE(Bytes(perguntas), antes[0]);
      QCOMPARE(Bytes(alternativas), antes[1]);
    }
    QVERIFY(w.J.isWindowModified());
    QCOMPARE(Controle<QPlainTextEdit>(w.J, QStringLiteral("Pergunta"))->toPlainText(),
             QStringLiteral("Editada"));

    // "Salvar como" from the same box puts the bank elsewhere.
    w.J.EscolherPasta = [&](const QString&) {
      return QString::fromStdString(outra.Path().string());
    };
    // The cause of the failure is still in place, so this save fails as well and raises the second
    // box, now answered with another folder.
    w.C.Responder(QStringLiteral("Salvar como…"));
    Teclar(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.C.Textos.size(), 2);
    QVERIFY(!w.J.isWindowModified());
    quizbanco::Leitura l =
        quizbanco::LerTabelas(p, quizbanco::CaminhoPerguntas(p, outra.Path().string()),
                              quizbanco::CaminhoAlternativas(p, outra.Path().string()));
    QCOMPARE(l.Linhas.Perguntas.at(5).Pergunta, std::string("Editada"));
    // The window goes on with the bank in its new folder, not with the one that could not be
    // written.
    QCOMPARE(w.J.Banco()->Pasta(), outra.Path().string());
  }
};

// Supplies main with the application object that widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(JanelaTest)
#include "janela_test.moc"
