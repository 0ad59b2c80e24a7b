// SPDX-License-Identifier: MIT
// The editor's preview against the program's own window: a bank opened in
// the editor, a question chosen in its list by a click and edited by keys,
// and the preview's images compared pixel for pixel with the window this
// test builds with the program's window library over a bank that holds the
// same question, at this screen's scale (the test runs again at 150 % and
// 200 %). Built once per profile.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "tests/JanelaDeTeste.h"
#include "editor/Janela.h"
#include "editor/Previa.h"
#include "quizbanco/Perfil.h"
#include "testsupport/ScratchFolder.h"

using editor::Janela;
using editor::Previa;
using teste::Questao;

namespace {

// The number of the question the tests choose: even, so that it has the
// second suggestion where the profile has one.
constexpr int kNumero = 6;

// A text of exactly Tamanho characters of Portuguese words.
std::string Longo(const std::string& Inicio, int Tamanho) {
  const QString Palavras = QString::fromUtf8(
      " indique a função do sistema operacional na gerência de memória, de processos e de "
      "arquivos, com exemplos de periféricos");
  QString Texto = QString::fromStdString(Inicio);
  while (Texto.size() < Tamanho) Texto += Palavras;
  return Texto.left(Tamanho).toStdString();
}

// The kinds of question the rows show.
std::vector<Questao> BancoDoCaso(const QString& Caso) {
  std::vector<Questao> Banco = teste::BancoCompleto(perfil::MaiorQuestao);
  Questao& Q = Banco[kNumero - 1];
  if (Caso == "textos longos") {
    Q.Pergunta = Longo("Pergunta:", 255);
    Q.Sugestao = Longo("Sugestão:", 255);
    Q.Sugestao1 = Longo("Outra sugestão:", 255);
    for (auto& [Letra, Texto] : Q.Alternativas) Texto = Longo("Alternativa " + Letra + ":", 255);
  } else if (Caso == "e comercial") {
    Q = teste::BancoComEComercial(perfil::MaiorQuestao)[kNumero - 1];
  } else if (Caso == "quebras de linha") {
    Q.Pergunta = "LEIA O TRECHO:\nO ATOR ENTRA EM CENA.\nQUAL É O TEMPO DO VERBO?";
    for (auto& [Letra, Texto] : Q.Alternativas) Texto = "PRESENTE " + Letra + "\nDO INDICATIVO";
  } else if (Caso == "acentos e símbolos") {
    Q.Pergunta = "Qual é a função de «Ctrl» + ç? (ação, coração, órgão — 50 % · 3² ± 1 €)";
    Q.Alternativas[0].second = "Nenhuma; só “aspas” e ‘apóstrofos’";
  }
  return Banco;
}

// The bank of the program's window: the question at every number.
std::vector<Questao> Copias(const Questao& Q) {
  std::vector<Questao> Banco;
  for (int n = 1; n <= perfil::MaiorQuestao; ++n) {
    Questao C = Q;
    C.Controle = n;
    Banco.push_back(C);
  }
  return Banco;
}

template <typename T>
T* Controle(QWidget& J, const QString& Nome) {
  for (T* w : J.findChildren<T*>()) {
    if (w->accessibleName() == Nome) return w;
  }
  return nullptr;
}

// The images the program's window draws over Banco: the question as the
// window opens, the report after ten right answers, after the third and the
// sixth wrong. Answered by clicks, as a student does.
struct Desenhos {
  QImage Vistas[3];
};

Desenhos DoPrograma(const std::vector<Questao>& Banco) {
  Desenhos D;
  for (int v = 0; v < 3; ++v) {
    teste::Cenario C;
    C.Banco(Banco);
    TFPrincipal& J = C.Abre();
    if (!C.Ativada) qWarning("the program's window was never activated");
    if (v > 0) {
      for (int i = 0; i < quiz::QuestoesPorRodada; ++i) {
        int k = J.Perguntas[i].RespostaCorreta[0] - 'A';
        if (v == 2 && (i == 2 || i == 5)) k = (k + 1) % quiz::AlternativasPorQuestao;
        teste::Responde(J, k);
      }
      if (J.BtnProximo->Caption() != quiz::LegendaFinalizar) qWarning("no report was shown");
    }
    QCoreApplication::processEvents();
    D.Vistas[v] = J.Widget()->grab().toImage();
  }
  return D;
}

QImage Rgb(const QImage& I) { return I.convertToFormat(QImage::Format_RGB32); }

// The editor over a bank in a scratch folder, with its preview programs
// from the build.
struct Editor {
  testsupport::ScratchFolder Ajustes{"ajustes"};
  QSettings S{QString::fromStdString(Ajustes.PathOf("editor.ini")), QSettings::IniFormat};
  testsupport::ScratchFolder Pasta{"banco"};
  Janela J{&S};

  explicit Editor(const std::vector<Questao>& Banco, const QString& Programas = PREVIA_PASTA) {
    J.PreviaDaQuestao()->DefinirPasta(Programas);
    teste::DesviosDoEsquema Colunas;
    Colunas.SemSugestao1 = !QUIZ_SEGUNDA_SUGESTAO;
    teste::GravaBanco(Pasta.Path(), perfil::TabelaPerguntas, perfil::TabelaAlternativas, Banco,
                      Colunas);
    J.show();
    J.activateWindow();
    // Polls until the platform says so (the keys go to the active window).
    if (!QTest::qWaitForWindowActive(&J, 60000)) qWarning("the editor never became active");
  }

  bool Abre() { return J.AbrirPasta(QString::fromStdString(Pasta.Path().string())); }

  // A click on the question's row in the list.
  void Escolhe(int Numero) {
    QTableView* Lista = Controle<QTableView>(J, QStringLiteral("Questões do banco"));
    const QRect Linha = Lista->visualRect(Lista->model()->index(Numero - 1, 0));
    QTest::mouseClick(Lista->viewport(), Qt::LeftButton, Qt::NoModifier, Linha.center());
  }

  Previa& P() { return *J.PreviaDaQuestao(); }
};

// Waits until the preview has drawn what it was last asked to.
bool Desenhada(Previa& P) {
  return QTest::qWaitFor([&] { return P.Pronta(); }, 60000);
}

// Waits until the preview has drawn anew since Sinais began to count, and
// has nothing more to draw (however quickly or slowly the drawing went).
bool DesenhadaDeNovo(Previa& P, const QSignalSpy& Sinais) {
  return QTest::qWaitFor([&] { return Sinais.count() > 0 && P.Pronta(); }, 60000);
}

}  // namespace

class PreviaTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The program's look, as its entry function sets it, for the windows
    // built here.
    vcl::Application->Initialize();
  }

  void thePreviewIsTheProgramsWindow_data() {
    QTest::addColumn<QString>("caso");
    for (const char* Caso :
         {"amostra", "textos longos", "e comercial", "quebras de linha", "acentos e símbolos"})
      QTest::newRow(Caso) << QString::fromUtf8(Caso);
  }

  // The question chosen in the list, and both reports, as the program draws
  // them at this desktop's scale; at 100 % too when this screen is at 100 %
  // (at another scale the 100 % image is the one of the run at 100 %).
  void thePreviewIsTheProgramsWindow() {
    QFETCH(QString, caso);
    const std::vector<Questao> Banco = BancoDoCaso(caso);
    Editor E(Banco);
    QVERIFY(E.Abre());
    QVERIFY(Desenhada(E.P()));
    E.Escolhe(kNumero);
    QCOMPARE(E.J.Atual(), kNumero);
    QVERIFY(Desenhada(E.P()));
    QVERIFY2(E.P().Falha().isEmpty(), qPrintable(E.P().Falha()));

    const Desenhos Programa = DoPrograma(Copias(Banco[kNumero - 1]));
    const qreal Escala = Programa.Vistas[0].devicePixelRatio();
    QCOMPARE(E.P().EscalaDaTela(), Escala);
    for (int v = 0; v < 3; ++v) {
      const auto Vista = static_cast<Previa::Vista>(v);
      const QImage Tela = E.P().Imagem(Vista, true);
      const QImage Cem = E.P().Imagem(Vista, false);
      QVERIFY2(!Tela.isNull() && !Cem.isNull(), qPrintable(QString("view %1 not drawn").arg(v)));
      QCOMPARE(Tela.size(), Programa.Vistas[v].size());
      QVERIFY2(Rgb(Tela) == Rgb(Programa.Vistas[v]),
               qPrintable(QString("view %1 differs from the program's window").arg(v)));
      QCOMPARE(Cem.devicePixelRatio(), 1.0);
      if (Escala == 1) QVERIFY(Rgb(Cem) == Rgb(Programa.Vistas[v]));
    }
    // The one the window shows, one image pixel on one screen pixel.
    QLabel* Imagem = Controle<QLabel>(E.J, QStringLiteral("A janela do programa como o aluno a verá"));
    QVERIFY(Imagem != nullptr);
    QCOMPARE(Imagem->pixmap().size(), E.P().Imagem(Previa::Vista::Pergunta, false).size());
  }

  // Typing in the question changes the preview once the typing pauses, and
  // an undo brings the question back.
  void thePreviewFollowsTheEdits() {
    const std::vector<Questao> Banco = BancoDoCaso("amostra");
    Editor E(Banco);
    QVERIFY(E.Abre());
    E.Escolhe(kNumero);
    QVERIFY(Desenhada(E.P()));
    const QImage Antes = E.P().Imagem(Previa::Vista::Pergunta, true);

    const int Historia = E.J.Pilha()->index();
    QPlainTextEdit* Pergunta = Controle<QPlainTextEdit>(E.J, QStringLiteral("Pergunta"));
    QVERIFY(Pergunta != nullptr);
    Pergunta->setFocus(Qt::MouseFocusReason);
    QSignalSpy Sinais(&E.P(), &Previa::Desenhada);
    QTest::keyClick(Pergunta, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(Pergunta, QStringLiteral(" (versao revista)"));
    QVERIFY(DesenhadaDeNovo(E.P(), Sinais));
    QImage Depois[3];
    for (int v = 0; v < 3; ++v) Depois[v] = E.P().Imagem(static_cast<Previa::Vista>(v), true);
    QVERIFY(Rgb(Depois[0]) != Rgb(Antes));

    // Undone by the window's shortcut, from the next field.
    Controle<QComboBox>(E.J, QStringLiteral("Resposta certa"))->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 100 && E.J.Pilha()->index() > Historia; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    }
    QCOMPARE(E.J.Pilha()->index(), Historia);
    QVERIFY(Desenhada(E.P()));
    QVERIFY(Rgb(E.P().Imagem(Previa::Vista::Pergunta, true)) == Rgb(Antes));

    Questao Editada = Banco[kNumero - 1];
    Editada.Pergunta += " (versao revista)";
    const Desenhos Programa = DoPrograma(Copias(Editada));
    for (int v = 0; v < 3; ++v) {
      QVERIFY2(Rgb(Depois[v]) == Rgb(Programa.Vistas[v]),
               qPrintable(QString("view %1 differs from the program's window").arg(v)));
    }
  }

  // A closed preview starts no drawing while the question is edited; shown
  // again (F6), it draws the question as it now is.
  void aClosedPreviewDrawsWhenShownAgain() {
    Editor E(BancoDoCaso("amostra"));
    QVERIFY(E.Abre());
    E.Escolhe(kNumero);
    QVERIFY(Desenhada(E.P()));
    const QImage Antes = E.P().Imagem(Previa::Vista::Pergunta, true);
    QVERIFY(!Antes.isNull());

    QTest::keyClick(&E.J, Qt::Key_F6);
    QVERIFY(QTest::qWaitFor([&] { return !E.P().isVisible(); }, 60000));
    QPlainTextEdit* Pergunta = Controle<QPlainTextEdit>(E.J, QStringLiteral("Pergunta"));
    QVERIFY(Pergunta != nullptr);
    Pergunta->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Pergunta, Qt::Key_End, Qt::ControlModifier);
    QSignalSpy Sinais(&E.P(), &Previa::Desenhada);
    QTest::keyClicks(Pergunta, QStringLiteral(" (fechada)"));
    QVERIFY(E.P().Pronta());
    QCOMPARE(Sinais.count(), 0);
    QVERIFY(Rgb(E.P().Imagem(Previa::Vista::Pergunta, true)) == Rgb(Antes));

    QTest::keyClick(&E.J, Qt::Key_F6);
    QVERIFY(DesenhadaDeNovo(E.P(), Sinais));
    Questao Editada = BancoDoCaso("amostra")[kNumero - 1];
    Editada.Pergunta += " (fechada)";
    QVERIFY(Rgb(E.P().Imagem(Previa::Vista::Pergunta, true)) ==
            Rgb(DoPrograma(Copias(Editada)).Vistas[0]));
  }

  // The view and the scale are chosen by keys; the shown image follows.
  void theViewAndTheScaleAreChosenByKeys() {
    Editor E(BancoDoCaso("amostra"));
    QVERIFY(E.Abre());
    QVERIFY(Desenhada(E.P()));
    QComboBox* Vista = Controle<QComboBox>(E.J, QStringLiteral("Prévia: o que mostrar"));
    QComboBox* Escala = Controle<QComboBox>(E.J, QStringLiteral("Prévia: escala"));
    QLabel* Imagem = Controle<QLabel>(E.J, QStringLiteral("A janela do programa como o aluno a verá"));
    QVERIFY(Vista && Escala && Imagem);
    const int Percentual = qRound(E.P().EscalaDaTela() * 100);
    QCOMPARE(Escala->itemText(1), QString("Da área de trabalho (%1 %)").arg(Percentual));

    struct Passo {
      QComboBox* Caixa;
      Previa::Vista V;
      bool Tela;
    };
    const Passo Passos[] = {{Vista, Previa::Vista::RelatorioCertas, false},
                            {Vista, Previa::Vista::RelatorioErradas, false},
                            {Escala, Previa::Vista::RelatorioErradas, true}};
    for (const Passo& P : Passos) {
      P.Caixa->setFocus(Qt::TabFocusReason);
      QTest::keyClick(P.Caixa, Qt::Key_Down);
      const QImage Esperada = E.P().Imagem(P.V, P.Tela);
      QVERIFY(!Esperada.isNull());
      QVERIFY(Rgb(Imagem->pixmap().toImage()) == Rgb(Esperada));
      // One image pixel on one screen pixel.
      QCOMPARE(Imagem->pixmap().devicePixelRatio(), E.J.devicePixelRatioF());
    }
    // The two reports differ: the count of right answers.
    QVERIFY(Rgb(E.P().Imagem(Previa::Vista::RelatorioCertas, false)) !=
            Rgb(E.P().Imagem(Previa::Vista::RelatorioErradas, false)));
  }

  // Without its drawing program beside the editor, the preview says so in
  // words, and the editor works on.
  void aMissingDrawingProgramIsTold() {
    testsupport::ScratchFolder Vazia("sem-previa");
    Editor E(BancoDoCaso("amostra"), QString::fromStdString(Vazia.Path().string()));
    QVERIFY(E.Abre());
    QVERIFY(Desenhada(E.P()));
    const QString Esperada = QString("A prévia precisa do programa %1-previa, que não está "
                                     "instalado junto do editor.")
                                 .arg(QString::fromUtf8(QUIZ_CHAVE));
    QCOMPARE(E.P().Falha(), Esperada);
    QVERIFY(E.P().Imagem(Previa::Vista::Pergunta, false).isNull());
    bool Mostrada = false;
    for (QLabel* L : E.P().findChildren<QLabel*>()) Mostrada = Mostrada || L->text() == Esperada;
    QVERIFY(Mostrada);
    E.Escolhe(3);
    QCOMPARE(E.J.Atual(), 3);
  }
};

QTEST_MAIN(PreviaTest)
#include "previa_test.moc"
