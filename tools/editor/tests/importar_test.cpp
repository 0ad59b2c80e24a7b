// SPDX-License-Identifier: MIT
// Import and export on the offscreen window: a file of every format the bank
// tool reads listed in the import dialog, the questions ticked and placed by
// keys, one step of the history for the whole import, questions that cannot
// come in shown with why, files that cannot be read or written told, and
// every format written read back as the same questions.
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "JanelaDeTeste.h"
#include "editor/BancoEditado.h"
#include "editor/DialogoImportar.h"
#include "editor/Janela.h"
#include "quizbanco/Conversao.h"
#include "quizbanco/Formatos.h"
#include "testsupport/ScratchFolder.h"

namespace fs = std::filesystem;
using editor::DialogoImportar;
using editor::Janela;
using namespace editor::teste;

namespace {

QString Q(const std::string& Utf8) { return QString::fromStdString(Utf8); }

void GravarTexto(const fs::path& Arquivo, const std::string& Texto) {
  std::ofstream f(Arquivo, std::ios::binary);
  f << Texto;
}

// A GIFT file of N questions "Nova 1?" to "Nova N?", the right answer first.
std::string Novas(int N) {
  std::string s;
  for (int k = 1; k <= N; ++k) {
    const std::string n = std::to_string(k);
    s += "Nova " + n + "? {=" + n + " certa ~" + n + " b ~" + n + " c ~" + n + " d}\n\n";
  }
  return s;
}

// Runs F on the import dialog once it is shown, from the dialog's own event
// loop; F ends by closing it. A dialog still open a minute later is
// rejected, so that the test goes on (and fails on what it checks next).
void NoDialogo(std::function<void(DialogoImportar&)> F) {
  auto* t = new QTimer;
  t->setInterval(0);
  QObject::connect(t, &QTimer::timeout, [t, F] {
    auto* d = qobject_cast<DialogoImportar*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible()) return;
    t->stop();
    t->deleteLater();
    if (!QTest::qWaitForWindowActive(d, 60000)) qWarning("the dialog never became active");
    // The keys go to the dialog once its focus is there.
    if (!QTest::qWaitFor([d] { return QApplication::focusWidget() &&
                                      QApplication::focusWidget()->window() == d; },
                         60000))
      qWarning("the dialog never took the focus");
    QPointer<DialogoImportar> dialogo(d);
    F(*d);
    // A mnemonic presses its button a moment later.
    if (!QTest::qWaitFor([dialogo] { return !dialogo || !dialogo->isVisible(); }, 60000)) {
      qWarning("the dialog was left open");
      dialogo->reject();
    }
  });
  t->start();
}

QTableView* Tabela(DialogoImportar& D) {
  return Controle<QTableView>(D, QStringLiteral("Questões do arquivo"));
}

QString Resumo(DialogoImportar& D) { return Controle<QLabel>(D, QStringLiteral("Resumo"))->text(); }

QPushButton* Botao(DialogoImportar& D, const QString& Nome) {
  return Controle<QPushButton>(D, Nome);
}

// Keys to the control with the focus in the dialog.
void Tecla(DialogoImportar& D, Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  QTest::keyClick(w ? w : &D, K, M);
}

// The ticks of the list, row by row.
QList<bool> Marcas(DialogoImportar& D) {
  QList<bool> r;
  QAbstractItemModel* m = Tabela(D)->model();
  for (int i = 0; i < m->rowCount(); ++i)
    r << (m->index(i, 0).data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked);
  return r;
}

// A Kestrova bank with questions 3, 5 and 7 empty, opened in the window.
void AbrirComVazias(Janelas& W, const fs::path& Pasta) {
  std::vector<quizbanco::Questao> b = BancoCheio(Perfil("kestrova"));
  for (int n : {3, 5, 7}) {
    b[static_cast<std::size_t>(n - 1)] = quizbanco::Questao();
    b[static_cast<std::size_t>(n - 1)].Controle = n;
  }
  std::vector<quizbanco::Questao> cheias;
  for (const quizbanco::Questao& q : b)
    if (!q.Pergunta.empty()) cheias.push_back(q);
  Gravar(Perfil("kestrova"), cheias, Pasta);
  QVERIFY(W.J.AbrirPasta(Q(Pasta.string())));
}

// The question texts of the window's bank, number by number.
QStringList Textos(Janela& J) {
  QStringList r;
  for (int n = 1; n <= J.Banco()->Quantas(); ++n) r << Q(J.Banco()->Questao(n).Pergunta);
  return r;
}

// A bank of the profile that every format but Aiken keeps whole: the
// second suggestion on some questions where the profile has it.
std::vector<quizbanco::Questao> BancoParaExportar(const quizbanco::Perfil& P) {
  std::vector<quizbanco::Questao> b = BancoCheio(P);
  if (P.SegundaSugestao) {
    for (std::size_t i = 0; i < b.size(); i += 3) {
      b[i].NumAlternativas = 2;
      b[i].Sugestao1 = "Revisão " + std::to_string(i + 1);
    }
  }
  return b;
}

}  // namespace

class ImportarTest : public QObject {
  Q_OBJECT

 private slots:
  // Every format of the bank tool's table, in both directions where it
  // writes: the bank exported through the menu, then imported through the
  // dialog into a new bank, gives the same questions (those of its columns
  // that the format keeps). A format that is only read opens its sheet.
  void cadaFormatoDaTabelaEntraPeloDialogo_data() {
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("perfil");
    for (const quizbanco::Formato& F : quizbanco::Formatos()) {
      // The sheets at hand are Orlisk's.
      for (const char* p : {"kestrova", "orlisk"})
        if (F.Escrever || std::string(p) == "orlisk")
          QTest::newRow((std::string(F.Nome) + "_" + p).c_str()) << F.Nome << p;
    }
  }
  void cadaFormatoDaTabelaEntraPeloDialogo() {
    QFETCH(QString, formato);
    QFETCH(QString, perfil);
    const quizbanco::Formato& f = *quizbanco::AchaFormato(formato.toStdString());
    const quizbanco::Perfil& p = Perfil(perfil.toLatin1().constData());
    testsupport::ScratchFolder pasta("importar");
    std::vector<quizbanco::Questao> esperadas;
    fs::path arquivo;
    if (f.Escrever) {
      esperadas = BancoParaExportar(p);
      Gravar(p, esperadas, pasta.Path() / "banco");
      arquivo = pasta.Path() / (std::string("exportado") + f.Extensoes.front());
      Janelas w;
      QVERIFY(w.J.AbrirPasta(Q((pasta.Path() / "banco").string())));
      w.J.EscolherArquivo = [&](const QString&, const QString& Filtros, bool Gravar) {
        // Only the formats that write are offered.
        if (!Gravar || Filtros.contains(QStringLiteral("*.xlsx"))) return QString();
        return Q(arquivo.string());
      };
      const bool aiken = std::string(f.Nome) == "aiken";
      if (aiken) w.C.Responder(QStringLiteral("OK"));  // the suggestions it cannot keep
      QVERIFY(w.J.Exportar());
      QVERIFY(fs::exists(arquivo));
      QCOMPARE(w.C.SemResposta, 0);
      if (aiken) {
        QCOMPARE(w.C.Textos.size(), 1);
        QVERIFY2(w.C.Textos[0].contains(QStringLiteral("Ficaram de fora:")),
                 qPrintable(w.C.Textos[0]));
      }
      if (!f.GuardaTudo) {
        for (quizbanco::Questao& q : esperadas) {
          q.Sugestao.clear();
          q.Sugestao1.clear();
          q.NumAlternativas = 0;
        }
      }
    } else {
      // The sheets of the bank tool's tests: Orlisk's sample bank.
      arquivo = fs::path(QUIZBANCO_PLANILHAS_DIR) / (std::string("orlisk") + f.Extensoes.front());
      QVERIFY2(fs::exists(arquivo), "a format that is only read needs a sheet in planilhas/");
      // The sheet the spreadsheets' files were made of, read as text.
      esperadas = quizbanco::LerArquivoDeQuestoes(
                      p, (fs::path(QUIZBANCO_PLANILHAS_DIR) / "orlisk.tsv").string())
                      .Questoes;
      QCOMPARE(esperadas.size(), static_cast<std::size_t>(p.MaiorQuestao));
    }

    Janelas w;
    w.C.Responder(Q(p.Nome));
    QVERIFY(w.J.NovoBanco());
    w.J.EscolherArquivo = [&](const QString&, const QString& Filtros, bool Gravar) {
      // Every format read is offered.
      for (const quizbanco::Formato& g : quizbanco::Formatos())
        for (const char* e : g.Extensoes)
          if (!Filtros.contains(QStringLiteral("*") + QString::fromUtf8(e))) return QString();
      return Gravar ? QString() : Q(arquivo.string());
    };
    int linhas = -1;
    NoDialogo([&](DialogoImportar& D) {
      linhas = D.Linhas();
      QTest::keyClick(&D, Qt::Key_I, Qt::AltModifier);
    });
    QVERIFY(w.J.Importar());
    QCOMPARE(linhas, static_cast<int>(esperadas.size()));
    QCOMPARE(w.J.Pilha()->count(), 1);
    for (std::size_t i = 0; i < esperadas.size(); ++i) {
      quizbanco::Questao q = w.J.Banco()->Questao(static_cast<int>(i + 1));
      quizbanco::Questao e = esperadas[i];
      e.Controle = static_cast<int>(i + 1);
      e.Linha = 0;
      if (!p.SegundaSugestao) e.Sugestao1.clear();
      QVERIFY2(q == e, qPrintable(QStringLiteral("questão %1: \"%2\"").arg(i + 1).arg(Q(q.Pergunta))));
    }
  }

  // Ticks and placing by keys alone; each placing puts the ticked questions
  // at its numbers and leaves every other number as it was; one undo takes
  // the whole import back.
  void marcasEColocacaoPeloTeclado_data() {
    QTest::addColumn<QString>("lugar");       // "vazios", "escolhidos", "apartir"
    QTest::addColumn<QList<int>>("desmarcar");  // rows unticked by Space
    QTest::addColumn<QString>("valor");       // the list typed, or the first number
    QTest::addColumn<QList<int>>("numeros");    // where Nova 1, 2... land
    QTest::newRow("vazios") << "vazios" << QList<int>{3} << "" << QList<int>{3, 5, 7};
    QTest::newRow("escolhidos") << "escolhidos" << QList<int>{0, 3} << "10,2"
                                << QList<int>{0, 10, 2};
    QTest::newRow("apartir") << "apartir" << QList<int>{1} << "38" << QList<int>{38, 0, 39, 40};
  }
  void marcasEColocacaoPeloTeclado() {
    QFETCH(QString, lugar);
    QFETCH(QList<int>, desmarcar);
    QFETCH(QString, valor);
    QFETCH(QList<int>, numeros);
    testsupport::ScratchFolder pasta("importar");
    GravarTexto(pasta.Path() / "novas.gift", Novas(4));
    Janelas w;
    AbrirComVazias(w, pasta.Path() / "banco");
    Escolher(w.J, 0);
    const QStringList antes = Textos(w.J);
    QString resumo;
    QList<bool> marcas;
    NoDialogo([&](DialogoImportar& D) {
      QTableView* t = Tabela(D);
      QCOMPARE(QApplication::focusWidget(), t);
      for (int linha = 0; linha < 4; ++linha) {
        if (desmarcar.contains(linha)) Tecla(D, Qt::Key_Space);
        Tecla(D, Qt::Key_Down);
      }
      marcas = Marcas(D);
      if (lugar == QStringLiteral("escolhidos")) {
        QTest::keyClick(&D, Qt::Key_S, Qt::AltModifier);
        Tecla(D, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Controle<QLineEdit>(D, QStringLiteral("Números a substituir")));
        Tecla(D, Qt::Key_A, Qt::ControlModifier);
        Escrever(QApplication::focusWidget(), valor);
      } else if (lugar == QStringLiteral("apartir")) {
        QTest::keyClick(&D, Qt::Key_N, Qt::AltModifier);
        Tecla(D, Qt::Key_Tab);
        QSpinBox* s = Controle<QSpinBox>(D, QStringLiteral("Primeiro número"));
        QCOMPARE(QApplication::focusWidget(), s);
        Tecla(D, Qt::Key_A, Qt::ControlModifier);
        Escrever(QApplication::focusWidget(), valor);
        QCOMPARE(s->value(), valor.toInt());
      }
      resumo = Resumo(D);
      QTest::keyClick(&D, Qt::Key_I, Qt::AltModifier);
    });
    QVERIFY(w.J.ImportarArquivo(Q((pasta.Path() / "novas.gift").string())));
    QList<bool> esperadas;
    for (int i = 0; i < 4; ++i) esperadas << !desmarcar.contains(i);
    QCOMPARE(marcas, esperadas);

    QStringList depois = antes;
    QStringList substituidas;
    for (int i = 0; i < numeros.size(); ++i) {
      if (numeros[i] == 0) continue;
      if (!antes[numeros[i] - 1].isEmpty()) substituidas << QString::number(numeros[i]);
      depois[numeros[i] - 1] = QStringLiteral("Nova %1?").arg(i + 1);
    }
    QCOMPARE(Textos(w.J), depois);
    QVERIFY2(resumo.startsWith(QStringLiteral("Entram %1 questões").arg(4 - desmarcar.size())),
             qPrintable(resumo));
    QCOMPARE(resumo.contains(QStringLiteral("que já tê")), !substituidas.isEmpty());
    const quizbanco::Questao& nova = w.J.Banco()->Questao(numeros.back());
    QCOMPARE(Q(nova.RespostaCorreta), QStringLiteral("A"));

    // One step, whatever the number of questions.
    QCOMPARE(w.J.Pilha()->count(), 1);
    QVERIFY(w.J.isWindowModified());
    // The keys go back to the list, where they were before the dialog.
    QTRY_VERIFY_WITH_TIMEOUT(
        QApplication::focusWidget() ==
            Controle<QTableView>(w.J, QStringLiteral("Questões do banco")),
        60000);
    Teclar(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Textos(w.J), antes);
    QVERIFY(!w.J.isWindowModified());
    Teclar(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Textos(w.J), depois);
  }

  // Questions that do not fit where they are to go: the summary says why,
  // Importar is off, and cancelling leaves the bank and its history alone.
  void colocacaoQueNaoCabeNadaMuda_data() {
    QTest::addColumn<QString>("lugar");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("resumo");
    QTest::newRow("vazios") << "vazios" << ""
                            << "Nada entra assim: 4 questões marcadas, mas o banco tem só 3 "
                               "números vazios.";
    QTest::newRow("lista") << "escolhidos" << "1-3"
                           << "Nada entra assim: 4 questões marcadas para 3 números.";
    QTest::newRow("lista_ilegivel") << "escolhidos" << "1 a 4"
                                    << "Nada entra assim: a lista \"1 a 4\" não se lê; dê números "
                                       "e intervalos separados por vírgulas, como 1-5,8.";
    QTest::newRow("apartir") << "apartir" << "39"
                             << "Nada entra assim: 4 questões marcadas, mas do número 39 ao 40 "
                                "cabem só 2.";
  }
  void colocacaoQueNaoCabeNadaMuda() {
    QFETCH(QString, lugar);
    QFETCH(QString, valor);
    QFETCH(QString, resumo);
    testsupport::ScratchFolder pasta("importar");
    GravarTexto(pasta.Path() / "novas.gift", Novas(4));
    Janelas w;
    AbrirComVazias(w, pasta.Path() / "banco");
    const QStringList antes = Textos(w.J);
    QString visto;
    bool importarLigado = true;
    NoDialogo([&](DialogoImportar& D) {
      if (lugar == QStringLiteral("escolhidos")) {
        QTest::mouseClick(Controle<QRadioButton>(D, QStringLiteral("Substituir as questões de números")),
                          Qt::LeftButton);
        QLineEdit* e = Controle<QLineEdit>(D, QStringLiteral("Números a substituir"));
        Digitar(e, valor);
      } else if (lugar == QStringLiteral("apartir")) {
        QTest::mouseClick(Controle<QRadioButton>(D, QStringLiteral("A partir do número")),
                          Qt::LeftButton);
        QSpinBox* s = Controle<QSpinBox>(D, QStringLiteral("Primeiro número"));
        s->setFocus();
        QTest::keyClick(s, Qt::Key_A, Qt::ControlModifier);
        Escrever(s, valor);
      }
      visto = Resumo(D);
      importarLigado = Botao(D, QStringLiteral("Importar"))->isEnabled();
      // Importar does nothing while it is off; Esc cancels.
      Botao(D, QStringLiteral("Importar"))->click();
      QVERIFY(D.isVisible());
      QTest::keyClick(&D, Qt::Key_Escape);
    });
    QVERIFY(!w.J.ImportarArquivo(Q((pasta.Path() / "novas.gift").string())));
    QCOMPARE(visto, resumo);
    QVERIFY(!importarLigado);
    QCOMPARE(Textos(w.J), antes);
    QCOMPARE(w.J.Pilha()->count(), 0);
  }

  // A question that cannot come in is listed unticked, its tick out of reach
  // of clicks, Space and "Marcar todas", with the reader's or the checks'
  // words for why; what a question that comes in leaves out is said too.
  void questaoQueNaoEntraFicaDesmarcadaComOMotivo() {
    testsupport::ScratchFolder pasta("importar");
    GravarTexto(pasta.Path() / "misto.gift",
                "$CATEGORY: Geral\n\n"
                "Capital da França? {=Paris#certo ~Roma ~Lima ~Oslo}\n\n"
                "O céu é azul? {T}\n\n"
                "Um visto ✓? {=a ~b ~c ~d}\n");
    Janelas w;
    AbrirComVazias(w, pasta.Path() / "banco");
    QStringList entra, fora, notas, detalhes;
    QList<bool> antes, depoisDoEspaco, depoisDeTodas;
    QList<bool> ligadas;
    NoDialogo([&](DialogoImportar& D) {
      QTableView* t = Tabela(D);
      QAbstractItemModel* m = t->model();
      for (int i = 0; i < m->rowCount(); ++i) {
        entra << m->index(i, 3).data().toString();
        fora << m->index(i, 4).data().toString();
        ligadas << m->index(i, 0).flags().testFlag(Qt::ItemIsEnabled);
      }
      notas << Controle<QLabel>(D, QStringLiteral("Notas do arquivo"))->text();
      antes = Marcas(D);
      // Space on each row in turn: rows that can come in are unticked. The
      // line under the list says the current row whole.
      QLabel* d = Controle<QLabel>(D, QStringLiteral("Detalhes da questão"));
      for (int i = 0; i < m->rowCount(); ++i) {
        detalhes << d->text();
        Tecla(D, Qt::Key_Space);
        Tecla(D, Qt::Key_Down);
      }
      // A click on a tick that is out of reach changes nothing.
      const QRect r = t->visualRect(m->index(1, 0));
      QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
      depoisDoEspaco = Marcas(D);
      // Alt+M presses "Marcar todas" a moment later.
      QTest::keyClick(&D, Qt::Key_M, Qt::AltModifier);
      QTRY_VERIFY_WITH_TIMEOUT(Marcas(D).value(0), 60000);
      depoisDeTodas = Marcas(D);
      QTest::keyClick(&D, Qt::Key_Escape);
    });
    QVERIFY(!w.J.ImportarArquivo(Q((pasta.Path() / "misto.gift").string())));
    QCOMPARE(entra, (QStringList{QStringLiteral("pergunta, 4 alternativas e certa A"),
                                 QStringLiteral("nada"), QStringLiteral("nada")}));
    QCOMPARE(fora[0], QStringLiteral("o comentário da resposta A (\"certo\") ficou de fora"));
    QCOMPARE(fora[1], QStringLiteral("a questão inteira: a questão de verdadeiro ou falso ficou de "
                                     "fora: o banco só guarda questões de múltipla escolha com 4 "
                                     "alternativas e uma certa"));
    QCOMPARE(fora[2], QStringLiteral("a questão inteira: coluna Pergunta: o caractere \"✓\" não "
                                     "existe na página de código 1252 (Windows ocidental)"));
    QCOMPARE(detalhes,
             (QStringList{QStringLiteral("Questão 1 do arquivo (linha 3): Capital da França?\n"
                                         "Entra: pergunta, 4 alternativas e certa A.\n"
                                         "Fica de fora: o comentário da resposta A (\"certo\") "
                                         "ficou de fora."),
                          QStringLiteral("Questão 2 do arquivo (linha 5)\nNão entra: a questão de "
                                         "verdadeiro ou falso ficou de fora: o banco só guarda "
                                         "questões de múltipla escolha com 4 alternativas e uma "
                                         "certa."),
                          QStringLiteral("Questão 3 do arquivo (linha 7): Um visto ✓?\nNão entra: "
                                         "coluna Pergunta: o caractere \"✓\" não existe na "
                                         "página de código 1252 (Windows ocidental).")}));
    QCOMPARE(ligadas, (QList<bool>{true, false, false}));
    QCOMPARE(notas, QStringList{QStringLiteral("Fora das questões: linha 1: a categoria \"Geral\" "
                                               "ficou de fora")});
    QCOMPARE(antes, (QList<bool>{true, false, false}));
    QCOMPARE(depoisDoEspaco, (QList<bool>{false, false, false}));
    QCOMPARE(depoisDeTodas, (QList<bool>{true, false, false}));
  }

  // A file whose name says nothing of its format (Moodle saves GIFT and
  // Aiken as .txt) is read as a sheet at first; choosing its format by keys
  // reads it again, and its questions come in.
  void formatoEscolhidoLeDeNovo() {
    testsupport::ScratchFolder pasta("importar");
    GravarTexto(pasta.Path() / "moodle.txt", Novas(3));
    Janelas w;
    AbrirComVazias(w, pasta.Path() / "banco");
    QString antes, depois, formato;
    int podiamAntes = -1;
    NoDialogo([&](DialogoImportar& D) {
      antes = Controle<QLabel>(D, QStringLiteral("Arquivo"))->text();
      podiamAntes = Marcas(D).count(true);
      QTest::keyClick(&D, Qt::Key_F, Qt::AltModifier);
      QComboBox* c = Controle<QComboBox>(D, QStringLiteral("Formato"));
      QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(c), 60000);
      Escrever(c, QStringLiteral("G"));
      formato = c->currentText();
      depois = Controle<QLabel>(D, QStringLiteral("Arquivo"))->text();
      QTest::keyClick(&D, Qt::Key_I, Qt::AltModifier);
    });
    QVERIFY(w.J.ImportarArquivo(Q((pasta.Path() / "moodle.txt").string())));
    const QString nome = QDir::toNativeSeparators(Q((pasta.Path() / "moodle.txt").string()));
    QVERIFY2(antes.startsWith(nome + QStringLiteral(" (TSV): ")), qPrintable(antes));
    QCOMPARE(podiamAntes, 0);
    QCOMPARE(formato, QStringLiteral("GIFT"));
    QCOMPARE(depois, nome + QStringLiteral(" (GIFT): 3 questões, 3 podem entrar no banco do "
                                           "Kestrova."));
    QCOMPARE(Textos(w.J)[2], QStringLiteral("Nova 1?"));
    QCOMPARE(Textos(w.J)[4], QStringLiteral("Nova 2?"));
    QCOMPARE(Textos(w.J)[6], QStringLiteral("Nova 3?"));
  }

  // A file that cannot be read: the library's words, naming the file and the
  // cause, and nothing changes.
  void arquivoQueNaoSeLeNadaMuda_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("causa");
    QTest::newRow("faltando") << "falta.gift" << "o arquivo não existe";
    QTest::newRow("pasta") << "pasta.xml"
                           << "o nome é de uma pasta ou de um dispositivo, não de um arquivo";
  }
  void arquivoQueNaoSeLeNadaMuda() {
    QFETCH(QString, nome);
    QFETCH(QString, causa);
    testsupport::ScratchFolder pasta("importar");
    fs::create_directory(pasta.Path() / "pasta.xml");
    Janelas w;
    AbrirComVazias(w, pasta.Path() / "banco");
    const QStringList antes = Textos(w.J);
    const QString arquivo =
        QDir::toNativeSeparators(Q((pasta.Path() / nome.toStdString()).string()));
    w.J.EscolherArquivo = [&](const QString&, const QString&, bool) { return arquivo; };
    w.C.Responder(QStringLiteral("OK"));
    QVERIFY(!w.J.Importar());
    QCOMPARE(w.C.Textos, QStringList{QStringLiteral("Não foi possível importar as questões.\n%1: "
                                                    "não foi possível ler o arquivo: %2.")
                                         .arg(arquivo, causa)});
    QCOMPARE(Textos(w.J), antes);
    QCOMPARE(w.J.Pilha()->count(), 0);
    QVERIFY(!w.J.isWindowModified());
  }

  // Before a bank is open there is nothing to put questions in or to take
  // them from: the window says so and asks for no file.
  void semBancoNaoPedeArquivo() {
    Janelas w;
    int pedidos = 0;
    w.J.EscolherArquivo = [&](const QString&, const QString&, bool) {
      ++pedidos;
      return QString();
    };
    w.C.Responder(QStringLiteral("OK"));
    w.C.Responder(QStringLiteral("OK"));
    QVERIFY(!w.J.Importar());
    QVERIFY(!w.J.Exportar());
    QCOMPARE(pedidos, 0);
    QCOMPARE(w.C.Textos,
             (QStringList{QStringLiteral("Abra ou crie um banco antes de importar questões."),
                          QStringLiteral("Abra ou crie um banco antes de exportar questões.")}));
  }

  // An export that cannot be written is told in the library's words, and
  // leaves nothing behind; a format that is only read is refused by name.
  void exportacaoQueFalhaEDita_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("texto");  // %1: the file
    QTest::newRow("pasta_faltando")
        << "falta/banco.gift"
        << "Nada foi exportado.\n%1: não foi possível gravar o arquivo: a pasta não existe.";
    QTest::newRow("so_lido") << "banco.xlsx"
                             << "%1: o formato planilha do Excel só é lido; exporte num destes: "
                                "TSV, CSV, GIFT, Aiken, XML do Moodle.";
  }
  void exportacaoQueFalhaEDita() {
    QFETCH(QString, nome);
    QFETCH(QString, texto);
    testsupport::ScratchFolder pasta("importar");
    Janelas w;
    AbrirComVazias(w, pasta.Path() / "banco");
    const QString arquivo =
        QDir::toNativeSeparators(Q((pasta.Path() / nome.toStdString()).string()));
    w.C.Responder(QStringLiteral("OK"));
    QVERIFY(!w.J.ExportarArquivo(arquivo));
    QCOMPARE(w.C.Textos, QStringList{texto.arg(arquivo)});
    QVERIFY(!fs::exists(pasta.Path() / nome.toStdString()));
    QVERIFY(!fs::exists(pasta.Path() / "falta"));
  }

  // A name typed without the extension of a format that writes takes the
  // one of the filter chosen in the file dialog.
  void nomeSemExtensaoTomaADoFiltro_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("nome");
    QTest::newRow("sem_extensao") << "/p/banco" << "GIFT (*.gift)" << "/p/banco.gift";
    QTest::newRow("ponto_no_nome") << "/p/banco.2024" << "XML do Moodle (*.xml)"
                                   << "/p/banco.2024.xml";
    QTest::newRow("ja_tem") << "/p/banco.csv" << "GIFT (*.gift)" << "/p/banco.csv";
    QTest::newRow("maiusculas") << "/p/BANCO.TSV" << "GIFT (*.gift)" << "/p/BANCO.TSV";
    QTest::newRow("so_lido") << "/p/banco.xlsx" << "TSV (*.tsv)" << "/p/banco.xlsx.tsv";
    QTest::newRow("todos_os_formatos") << "/p/banco" << "Arquivos de questões (*.tsv *.csv)"
                                       << "/p/banco.tsv";
    QTest::newRow("sem_filtro") << "/p/banco" << "" << "/p/banco";
  }
  void nomeSemExtensaoTomaADoFiltro() {
    QFETCH(QString, arquivo);
    QFETCH(QString, filtro);
    QFETCH(QString, nome);
    QCOMPARE(editor::ComExtensaoDoFiltro(arquivo, filtro), nome);
  }

  // The menu's entries, with their mnemonics and shortcuts; every control of
  // the dialog has an accessible name, and the labels lead to their fields.
  void menuEControlesComNomes() {
    Janelas w;
    QMenu* arquivo = nullptr;
    for (QAction* a : w.J.menuBar()->actions())
      if (a->text() == QStringLiteral("&Arquivo")) arquivo = a->menu();
    QVERIFY(arquivo);
    QStringList textos;
    for (QAction* a : arquivo->actions()) textos << a->text();
    QVERIFY2(textos.contains(QStringLiteral("&Importar…")), qPrintable(textos.join(", ")));
    QVERIFY2(textos.contains(QStringLiteral("&Exportar…")), qPrintable(textos.join(", ")));

    testsupport::ScratchFolder pasta("importar");
    GravarTexto(pasta.Path() / "novas.gift", Novas(2));
    AbrirComVazias(w, pasta.Path() / "banco");
    w.J.EscolherArquivo = [&](const QString&, const QString&, bool) {
      return Q((pasta.Path() / "novas.gift").string());
    };
    QStringList semNome;
    int vistos = 0;
    QString celula;
    NoDialogo([&](DialogoImportar& D) {
      // A screen reader reads the rows' texts from the list.
      QAccessibleInterface* t = QAccessible::queryAccessibleInterface(Tabela(D));
      if (QAccessibleTableInterface* tabela = t ? t->tableInterface() : nullptr) {
        if (QAccessibleInterface* c = tabela->cellAt(1, 2)) celula = c->text(QAccessible::Name);
      }
      for (QWidget* c : D.findChildren<QWidget*>()) {
        if (!c->isVisible() || c->focusPolicy() == Qt::NoFocus) continue;
        // A spin box's own line is named by the spin box.
        if (qobject_cast<QAbstractSpinBox*>(c->parentWidget())) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        if (!a || a->text(QAccessible::Name).isEmpty()) semNome << c->metaObject()->className();
        ++vistos;
      }
      for (QLabel* l : D.findChildren<QLabel*>())
        if (l->text().contains(QLatin1Char('&')) && !l->buddy()) semNome << l->text();
      QTest::keyClick(&D, Qt::Key_Escape);
    });
    // Ctrl+I from the window opens the dialog.
    Teclar(Qt::Key_I, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 60000);
    QVERIFY2(semNome.isEmpty(), qPrintable(semNome.join(", ")));
    // The format, the list, two buttons of marks, three placings, a list, a
    // number and the two buttons of the dialog.
    QCOMPARE(vistos, 11);
    QCOMPARE(celula, QStringLiteral("Nova 2?"));
  }
};

QTEST_MAIN(ImportarTest)
#include "importar_test.moc"
