// SPDX-License-Identifier: MIT
// The window with any text the bank's columns hold: "&" shown as it stands
// with the keys still working, texts of 255 characters wrapped inside the
// window and read whole by assistive technology, reports longer than the
// memo scrollable, what assistive technology reaches after the report, and
// the pixels of the window at 96 DPI as they have always been.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextCursor>

#include "JanelaDeTeste.h"

using namespace teste;

namespace {

QString NomeAcessivel(QWidget* Widget) {
  return QAccessible::queryAccessibleInterface(Widget)->text(QAccessible::Name);
}

// Every widget assistive technology reaches from the window, depth first.
QList<QObject*> Alcancaveis(TFPrincipal& J) {
  QList<QObject*> Vistos;
  std::function<void(QAccessibleInterface*)> Percorre = [&](QAccessibleInterface* No) {
    for (int i = 0; i < No->childCount(); ++i) {
      QAccessibleInterface* Filho = No->child(i);
      Vistos << Filho->object();
      Percorre(Filho);
    }
  };
  Percorre(QAccessible::queryAccessibleInterface(J.Widget()));
  return Vistos;
}

// A text of exactly Tamanho characters made of Portuguese words, starting
// with Inicio (so that texts of different rows differ).
std::string TextoLongo(const std::string& Inicio, int Tamanho) {
  const QString Palavras = QString::fromUtf8(
      " qual das alternativas descreve a função do sistema operacional no "
      "gerenciamento de memória, de processos, de arquivos e de periféricos?");
  QString Texto = QString::fromStdString(Inicio);
  while (Texto.size() < Tamanho) Texto += Palavras;
  return Texto.left(Tamanho).toStdString();
}

// Every question, alternative and suggestion 255 characters long.
std::vector<Questao> BancoDeTextosLongos() {
  std::vector<Questao> Banco = BancoCompleto(perfil::MaiorQuestao);
  for (Questao& Q : Banco) {
    const std::string n = std::to_string(Q.Controle);
    Q.Pergunta = TextoLongo("Pergunta " + n + ":", 255);
    Q.Sugestao = TextoLongo("Sugestão " + n + ":", 255);
    Q.Sugestao1 = TextoLongo("Outra sugestão " + n + ":", 255);
    for (auto& [Letra, Descricao] : Q.Alternativas) {
      Descricao = TextoLongo("Alternativa " + n + Letra + ":", 255);
    }
  }
  return Banco;
}

// Suggestions of every wrong answer, all different, two per question where
// the profile has the second: the longest report.
std::vector<Questao> BancoDoMaiorRelatorio() {
  std::vector<Questao> Banco = BancoCompleto(perfil::MaiorQuestao);
  for (Questao& Q : Banco) {
    Q.NumAlternativas = 2;
    Q.Sugestao1 = "Outra sugestão " + std::to_string(Q.Controle);
  }
  return Banco;
}

// The rectangle of a control in the window's coordinates.
QRect NaJanela(TFPrincipal& J, vcl::TControl* Controle) {
  QWidget* W = Controle->Widget();
  return QRect(W->mapTo(J.Widget(), QPoint(0, 0)), W->size());
}

// Checks that the label's and the options' texts are whole, inside the group
// box, apart from each other, and read whole by assistive technology.
void ConfereTextosInteiros(TFPrincipal& J) {
  const pergunta& P = J.Perguntas[J.Atual];
  const QRect Grupo = NaJanela(J, J.GB1).adjusted(2, 2, -2, -2);
  QVERIFY(J.Widget()->rect().contains(Grupo));
  std::vector<QRect> Textos;

  QWidget* Rotulo = J.Label1->Widget();
  const QString Pergunta = QString::fromStdString(std::to_string(J.Atual + 1) + " - " + P.Pergunta);
  QCOMPARE(NomeAcessivel(Rotulo), Pergunta);
  const QFontMetrics Metricas(Rotulo->font());
  QVERIFY(Metricas.boundingRect(QRect(0, 0, Rotulo->width(), 10000),
                                Qt::TextWordWrap | Qt::TextWrapAnywhere, Pergunta)
              .height() <= Rotulo->height());
  Textos.push_back(NaJanela(J, J.Label1));

  for (int k = 0; k < 4; ++k) {
    vcl::TRadioButton* Botao = Opcao(J, k);
    const QString Legenda = QString::fromStdString(std::string(quiz::Letras[k]) + " - " +
                                                   P.Alternativas[k].Descricao);
    QCOMPARE(NomeAcessivel(Botao->Widget()), Legenda);
    // The caption's place beside the indicator.
    QStyleOptionButton Opcoes;
    Opcoes.initFrom(Botao->Widget());
    const int Texto = Botao->Widget()
                          ->style()
                          ->subElementRect(QStyle::SE_RadioButtonContents, &Opcoes, Botao->Widget())
                          .width();
    QVERIFY(Metricas.boundingRect(QRect(0, 0, Texto, 10000),
                                  Qt::TextWordWrap | Qt::TextWrapAnywhere, Legenda)
                .height() <= Botao->Height());
    Textos.push_back(NaJanela(J, Botao));
  }
  for (std::size_t i = 0; i < Textos.size(); ++i) {
    QVERIFY2(Grupo.contains(Textos[i]), qPrintable(QString("control %1 leaves the box").arg(i)));
    for (std::size_t j = i + 1; j < Textos.size(); ++j) {
      QVERIFY2(!Textos[i].intersects(Textos[j]),
               qPrintable(QString("controls %1 and %2 overlap").arg(i).arg(j)));
    }
  }
}

// Every line of the memo can be brought into view in it.
void ConfereRelatorioRolavel(TFPrincipal& J) {
  auto* Memo = static_cast<QPlainTextEdit*>(J.Memo1->Widget());
  for (QTextBlock Bloco = Memo->document()->begin(); Bloco.isValid(); Bloco = Bloco.next()) {
    QTextCursor Cursor(Bloco);
    Cursor.movePosition(QTextCursor::EndOfBlock);
    Memo->setTextCursor(Cursor);
    Memo->ensureCursorVisible();
    QVERIFY2(Memo->viewport()->rect().contains(Memo->cursorRect()),
             qPrintable("line out of view: " + Bloco.text()));
  }
}

// True on a screen of 96 DPI at a device pixel ratio of 1 with the classic
// bitmap face installed: the window's design screen.
bool EmNoventaESeisDpi() {
  return vcl::ScreenPixelsPerInch() == 96 && qApp->devicePixelRatio() == 1 &&
         QFile::exists("/usr/share/wine/fonts/ms_sans_serif.ttf");
}

// The memo shows its Linhas lines whole, unscrolled, each 13 pixels high.
void ConfereLinhasInteirasSemRolar(TFPrincipal& J, int Linhas) {
  auto* Memo = static_cast<QPlainTextEdit*>(J.Memo1->Widget());
  QCOMPARE(Memo->verticalScrollBar()->value(), 0);
  QTextCursor Inicio(Memo->document());
  Memo->setTextCursor(Inicio);
  int Vistas = 0;
  for (QTextBlock Bloco = Memo->document()->begin(); Bloco.isValid(); Bloco = Bloco.next()) {
    QTextCursor Cursor(Bloco);
    const QRect Linha = Memo->cursorRect(Cursor);
    QVERIFY2(Memo->viewport()->rect().contains(Linha), qPrintable("line cut: " + Bloco.text()));
    QCOMPARE(Linha.top(), Vistas * 13);
    ++Vistas;
  }
  QCOMPARE(Vistas, Linhas);
  QCOMPARE(Memo->verticalScrollBar()->value(), 0);
}

}  // namespace

class TextosTest : public QObject {
  Q_OBJECT

 private slots:
  // Shown as they stand, and Alt+P, Alt+A, Alt+R and Alt+F work on.
  void ampersandsInBankTextsAreShownAndTheKeysWork() {
    Cenario C;
    C.Banco(BancoComEComercial(perfil::MaiorQuestao));
    TFPrincipal& J = C.Abre();
    QWidget* Janela = J.Widget();
    Janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Janela));
    for (int i = 0; i < 10; ++i) {
      const std::string n = std::to_string(J.Sorteio[i]);
      QCOMPARE(J.Label1->Caption(), std::to_string(i + 1) + " - P&D " + n + ": && ou & ?");
      QCOMPARE(NomeAcessivel(J.Label1->Widget()), QString::fromStdString(J.Label1->Caption()));
      QCOMPARE(NomeAcessivel(J.RB1->Widget()), QString::fromStdString("A - &Processo " + n));
      QCOMPARE(NomeAcessivel(J.RB4->Widget()), QString::fromStdString("D - &Finalizar " + n));
      Marca(Opcao(J, 1));
      if (i == 1) {
        QTest::keyClick(Janela, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(J.Atual, 0);
        QTest::keyClick(Janela, Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(J.Atual, 1);
        Marca(Opcao(J, 1));
      }
      QTest::keyClick(Janela, i < 9 ? Qt::Key_P : Qt::Key_R, Qt::AltModifier);
      if (i < 9) {
        QTRY_COMPARE(J.Atual, i + 1);
        // The keys ticked nothing: the next question starts unticked.
        QCOMPARE(IndiceMarcado(J), -1);
      } else {
        QTRY_COMPARE(J.BtnProximo->Caption(), std::string(quiz::LegendaFinalizar));
      }
    }
    QTest::keyClick(Janela, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(!J.Visible());
    QVERIFY(C.Caixas.Dialogs().empty());
  }

  void textsOf255CharactersAreWholeInsideTheWindow() {
    Cenario C;
    C.Banco(BancoDeTextosLongos());
    TFPrincipal& J = C.Abre();
    for (int i = 0; i < 10; ++i) {
      ConfereTextosInteiros(J);
      if (QTest::currentTestFailed()) return;
      Responde(J, IndiceDe(J, i, false));
    }
    QVERIFY(J.Memo1->Visible());
    // Every suggestion is in the memo whole, and every line can be seen.
    const std::vector<std::string> Linhas = LinhasDoMemo(J);
    for (int i = 0; i < 10; ++i) {
      const pergunta& P = J.Perguntas[i];
      QVERIFY(std::any_of(Linhas.begin(), Linhas.end(), [&](const std::string& Linha) {
        return Linha.size() > P.Sugestao.size() &&
               Linha.compare(Linha.size() - P.Sugestao.size(), P.Sugestao.size(), P.Sugestao) == 0;
      }));
    }
    ConfereRelatorioRolavel(J);
  }

  void aReportHasAScrollBarOnlyWhenItOverflows_data() {
    QTest::addColumn<bool>("certas");
    QTest::addColumn<int>("linhas");
    // The memo's empty line, four fixed lines, and a numbered line per
    // suggestion.
    QTest::newRow("all wrong") << false << 5 + (QUIZ_SEGUNDA_SUGESTAO ? 20 : 10);
    QTest::newRow("all right") << true << 5;
  }

  // Orlisk's longest report, 15 lines of 13 pixels, fits the memo whole at
  // 96 DPI; Kestrova's, 25 lines, scrolls. Every line can always be seen.
  void aReportHasAScrollBarOnlyWhenItOverflows() {
    QFETCH(bool, certas);
    QFETCH(int, linhas);
    Cenario C;
    C.Banco(BancoDoMaiorRelatorio());
    TFPrincipal& J = C.Abre();
    for (int i = 0; i < 10; ++i) Responde(J, IndiceDe(J, i, certas));
    QCOMPARE(static_cast<int>(LinhasDoMemo(J).size()), linhas);
    auto* Memo = static_cast<QPlainTextEdit*>(J.Memo1->Widget());
    QCoreApplication::processEvents();
    QVERIFY(!Memo->horizontalScrollBar()->isVisible());
    if (certas) QVERIFY(!Memo->verticalScrollBar()->isVisible());
    if (!certas && QUIZ_SEGUNDA_SUGESTAO) QTRY_VERIFY(Memo->verticalScrollBar()->isVisible());
    if (EmNoventaESeisDpi() && linhas * 13 <= 195) {
      QVERIFY(!Memo->verticalScrollBar()->isVisible());
      ConfereLinhasInteirasSemRolar(J, linhas);
    }
    ConfereRelatorioRolavel(J);
  }

  // After the report, assistive technology reaches the memo, named by the
  // group box's caption, and no question or option behind it.
  void afterTheReportOnlyTheMemoIsReached() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    QList<QObject*> Questao = {J.Label1->Widget(), J.RB1->Widget(), J.RB2->Widget(),
                               J.RB3->Widget(), J.RB4->Widget()};
    for (QObject* Controle : Questao) QVERIFY(Alcancaveis(J).contains(Controle));
    for (int i = 0; i < 10; ++i) Responde(J, IndiceDe(J, i, true));
    QCOMPARE(J.BtnProximo->Caption(), std::string(quiz::LegendaFinalizar));
    QCOMPARE(NomeAcessivel(J.Memo1->Widget()),
             QString::fromStdString(J.GB1->Caption()).trimmed());
    const QList<QObject*> Depois = Alcancaveis(J);
    QVERIFY(Depois.contains(J.Memo1->Widget()));
    QVERIFY(Depois.contains(J.BtnProximo->Widget()));
    for (QObject* Controle : Questao) QVERIFY(!Depois.contains(Controle));
    // On screen they are still there, under the memo.
    for (QObject* Controle : Questao) QVERIFY(static_cast<QWidget*>(Controle)->isVisible());
  }

  // At 96 DPI and a device pixel ratio of 1 the window looks exactly as it
  // always has: its images match those kept in referencias/. With
  // QUIZ_GRAVA_REFERENCIAS set to a folder, the images are written there
  // instead.
  void atNinetySixDpiThePixelsAreUnchanged() {
    const QString Grava = qEnvironmentVariable("QUIZ_GRAVA_REFERENCIAS");
    if (vcl::ScreenPixelsPerInch() != 96 || qApp->devicePixelRatio() != 1) {
      QSKIP("the images are of a 96-DPI screen");
    }
    if (!QFile::exists("/usr/share/wine/fonts/ms_sans_serif.ttf")) {
      QSKIP("the classic font of fonts-wine is not installed");
    }
    vcl::Application->Initialize();
    Cenario C;
    C.Banco(BancoCompleto(perfil::MaiorQuestao));
    TFPrincipal& J = C.Abre();
    auto Confere = [&](const QString& Estado) {
      QCoreApplication::processEvents();
      const QImage Imagem = J.Widget()->grab().toImage();
      const QString Nome = QString("%1-%2.png").arg(perfil::Nome, Estado).toLower();
      if (!Grava.isEmpty()) {
        QDir().mkpath(Grava);
        QVERIFY(Imagem.save(Grava + "/" + Nome));
        return;
      }
      const QImage Referencia(QStringLiteral(QUIZ_REFERENCIAS) + "/" + Nome);
      QVERIFY2(!Referencia.isNull(), qPrintable("no reference image " + Nome));
      QCOMPARE(Imagem.convertToFormat(QImage::Format_RGB32),
               Referencia.convertToFormat(QImage::Format_RGB32));
    };
    Confere("pergunta1");
    Marca(Opcao(J, 1));
    Confere("pergunta1-marcada");
    for (int i = 0; i < 9; ++i) Responde(J, IndiceDe(J, i, i != 2 && i != 5));
    Confere("pergunta10");
    Marca(Opcao(J, IndiceDe(J, 9, true)));
    Clica(J.BtnProximo);
    Confere("relatorio");
  }
};

QTEST_MAIN(TextosTest)
#include "textos_test.moc"
