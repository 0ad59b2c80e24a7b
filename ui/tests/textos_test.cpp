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

// Texts of three lines in capitals, as a spreadsheet cell typed with line
// breaks or a converted Moodle question holds them.
std::vector<Questao> BancoComQuebrasDeLinha() {
  std::vector<Questao> Banco = BancoCompleto(perfil::MaiorQuestao);
  for (Questao& Q : Banco) {
    const std::string n = std::to_string(Q.Controle);
    Q.Pergunta = "LEIA O TRECHO " + n + ":\nO ATOR ENTRA EM CENA.\nQUAL E O TEMPO DO VERBO?";
    for (auto& [Letra, Descricao] : Q.Alternativas) {
      Descricao = "PRESENTE " + n + Letra + "\nDO INDICATIVO\nSIMPLES";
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
  QVERIFY(Metricas
              .boundingRect(QRect(0, 0, Rotulo->width(), 10000),
                            Qt::TextWordWrap | Qt::TextWrapAnywhere, Pergunta)
              .height() <= Rotulo->height());
  // Below the group box's caption, a line high at the top of its frame.
  QVERIFY2(J.Label1->Top() >= Metricas.height(), "the question covers the box's caption");
  Textos.push_back(NaJanela(J, J.Label1));

  for (int k = 0; k < 4; ++k) {
    vcl::TRadioButton* Botao = Opcao(J, k);
    const QString Legenda =
        QString::fromStdString(std::string(quiz::Letras[k]) + " - " + P.Alternativas[k].Descricao);
    QCOMPARE(NomeAcessivel(Botao->Widget()), Legenda);
    // The caption's place beside the indicator.
    QStyleOptionButton Opcoes;
    Opcoes.initFrom(Botao->Widget());
    const int Texto = Botao->Widget()
                          ->style()
                          ->subElementRect(QStyle::SE_RadioButtonContents, &Opcoes, Botao->Widget())
                          .width();
    QVERIFY(Metricas
                .boundingRect(QRect(0, 0, Texto, 10000), Qt::TextWordWrap | Qt::TextWrapAnywhere,
                              Legenda)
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

// The bounding box of the dark pixels a widget paints right of Esquerda, in
// its own coordinates (an empty rectangle when it paints none).
QRect Tinta(QWidget* W, int Esquerda = 0) {
  const QImage Imagem = W->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal Razao = Imagem.devicePixelRatio();
  QRect Caixa;
  for (int y = 0; y < Imagem.height(); ++y) {
    for (int x = static_cast<int>(Esquerda * Razao); x < Imagem.width(); ++x) {
      if (qGray(Imagem.pixel(x, y)) < 96) Caixa |= QRect(x, y, 1, 1);
    }
  }
  if (Caixa.isNull()) return Caixa;
  return QRect(
      QPoint(static_cast<int>(Caixa.left() / Razao), static_cast<int>(Caixa.top() / Razao)),
      QPoint(static_cast<int>(Caixa.right() / Razao), static_cast<int>(Caixa.bottom() / Razao)));
}

// The bands of rows with dark pixels right of Esquerda: one per line of text
// in capitals, whose lines are apart.
int FaixasDeTinta(QWidget* W, int Esquerda) {
  const QImage Imagem = W->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal Razao = Imagem.devicePixelRatio();
  int Faixas = 0;
  bool NaFaixa = false;
  for (int y = 0; y < Imagem.height(); ++y) {
    bool Escura = false;
    for (int x = static_cast<int>(Esquerda * Razao); x < Imagem.width() && !Escura; ++x) {
      Escura = qGray(Imagem.pixel(x, y)) < 96;
    }
    if (Escura && !NaFaixa) ++Faixas;
    NaFaixa = Escura;
  }
  return Faixas;
}

// Where an option button's caption starts, right of its indicator.
int InicioDaLegenda(vcl::TRadioButton* Botao) {
  QStyleOptionButton Opcoes;
  Opcoes.initFrom(Botao->Widget());
  Opcoes.rect = Botao->Widget()->rect();
  return Botao->Widget()
      ->style()
      ->subElementRect(QStyle::SE_RadioButtonContents, &Opcoes, Botao->Widget())
      .left();
}

// The rectangle assistive technology reports for a control, in the
// control's own coordinates.
QRect ExtensaoAcessivel(vcl::TControl* Controle) {
  const QRect Global = QAccessible::queryAccessibleInterface(Controle->Widget())->rect();
  return Global.translated(-Controle->Widget()->mapToGlobal(QPoint(0, 0)));
}

// A design length on this screen.
int Escala(TFPrincipal& J, int Valor) { return static_cast<int>(std::lround(Valor * J.Scale())); }

// The group box holds nothing dark around the memo once the report is shown:
// no piece of the last question peeks out (the caption's band excepted).
void ConfereNadaEmVoltaDoMemo(TFPrincipal& J) {
  QWidget* Grupo = J.GB1->Widget();
  const QImage Imagem = Grupo->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal Razao = Imagem.devicePixelRatio();
  const QRect Memo = NaJanela(J, J.Memo1).translated(-NaJanela(J, J.GB1).topLeft());
  const int Legenda = QFontMetrics(Grupo->font()).height() + 2;
  for (int y = Legenda; y < Grupo->height() - 3; ++y) {
    for (int x = 3; x < Grupo->width() - 3; ++x) {
      if (Memo.contains(x, y)) continue;
      const QRgb Ponto = Imagem.pixel(static_cast<int>(x * Razao), static_cast<int>(y * Razao));
      QVERIFY2(qGray(Ponto) >= 96, qPrintable(QString("ink at %1,%2 of the box").arg(x).arg(y)));
    }
  }
}

// The group box, the window and the buttons as they stand: the window holds
// the box, the buttons below it and inside the window, side by side.
void ConfereMoldura(TFPrincipal& J) {
  const QRect Janela = J.Widget()->rect();
  const QRect Grupo = NaJanela(J, J.GB1);
  QVERIFY(Janela.contains(Grupo));
  for (vcl::TSpeedButton* Botao : {J.BtnAnterior, J.BtnProximo}) {
    const QRect B = NaJanela(J, Botao);
    QVERIFY2(Janela.contains(B), "a button leaves the window");
    QVERIFY2(B.top() > Grupo.bottom(), "a button is not below the group box");
  }
  QCOMPARE(J.BtnAnterior->Top(), J.BtnProximo->Top());
  // The memo stays inside the box's frame.
  QVERIFY(Grupo.contains(NaJanela(J, J.Memo1)));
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

  // Every line of a text with line breaks is drawn, one below the other,
  // inside its control and apart from the others, on every question.
  void textsWithLineBreaksShowEveryLine() {
    Cenario C;
    C.Banco(BancoComQuebrasDeLinha());
    TFPrincipal& J = C.Abre();
    for (int i = 0; i < 10; ++i) {
      QCoreApplication::processEvents();
      ConfereTextosInteiros(J);
      if (QTest::currentTestFailed()) return;
      QCOMPARE(FaixasDeTinta(J.Label1->Widget(), 0), 3);
      for (int k = 0; k < 4; ++k) {
        vcl::TRadioButton* Botao = Opcao(J, k);
        QVERIFY2(FaixasDeTinta(Botao->Widget(), InicioDaLegenda(Botao)) == 3,
                 qPrintable(QString("question %1, option %2").arg(i + 1).arg(k)));
      }
      Responde(J, IndiceDe(J, i, true));
    }
    QVERIFY(J.Memo1->Visible());
  }

  // What assistive technology reports as a text's extents holds the text
  // drawn, with no more than a line's room to spare: a magnifier that
  // follows the focus shows every line.
  void accessibleExtentsHoldTheTextDrawn_data() {
    QTest::addColumn<int>("banco");
    QTest::newRow("255 characters") << 0;
    QTest::newRow("line breaks") << 1;
  }

  void accessibleExtentsHoldTheTextDrawn() {
    QFETCH(int, banco);
    Cenario C;
    C.Banco(banco == 0 ? BancoDeTextosLongos() : BancoComQuebrasDeLinha());
    TFPrincipal& J = C.Abre();
    QCoreApplication::processEvents();
    const int Linha = QFontMetrics(J.Label1->Widget()->font()).height();
    std::vector<std::pair<vcl::TControl*, int>> Controles = {{J.Label1, 0}};
    for (int k = 0; k < 4; ++k) Controles.push_back({Opcao(J, k), InicioDaLegenda(Opcao(J, k))});
    for (auto [Controle, Esquerda] : Controles) {
      const QRect Texto = Tinta(Controle->Widget(), Esquerda);
      const QRect Extensao = ExtensaoAcessivel(Controle);
      const QString Quem = QString::fromStdString(Controle->Name());
      QVERIFY2(Texto.height() > 2 * Linha, qPrintable(Quem + " is not drawn on three lines"));
      QVERIFY2(Extensao.contains(Texto),
               qPrintable(QString("%1: text drawn at %2,%3 %4x%5, reported %6,%7 %8x%9")
                              .arg(Quem)
                              .arg(Texto.x())
                              .arg(Texto.y())
                              .arg(Texto.width())
                              .arg(Texto.height())
                              .arg(Extensao.x())
                              .arg(Extensao.y())
                              .arg(Extensao.width())
                              .arg(Extensao.height())));
      QVERIFY2(Extensao.height() < Texto.height() + Linha, qPrintable(Quem + " reports too much"));
    }
  }

  // Texts that need more room than the layout has: the group box, the memo
  // and the window grow downwards once, for the tallest question, and
  // every text stands whole and apart on every question; after the report
  // nothing of the question shows around the memo.
  void textsTallerThanTheLayoutGrowTheWindowOnce_data() {
    QTest::addColumn<int>("banco");
    QTest::newRow("255 capitals") << 0;
    QTest::newRow("255 characters of words") << 1;
  }

  void textsTallerThanTheLayoutGrowTheWindowOnce() {
    QFETCH(int, banco);
    Cenario C;
    C.Banco(banco == 0 ? BancoDeMaiusculas() : BancoDeTextosLongos());
    TFPrincipal& J = C.Abre();
    QCoreApplication::processEvents();
    const int Altura = J.GB1->Height();
    const int Janela = J.Widget()->height();
    const int Botoes = J.BtnProximo->Top();
    QCOMPARE(Botoes - Altura, J.BtnProximo->DesignBounds().top() - J.GB1->DesignBounds().height());
    if (banco == 0) QVERIFY(Altura > Escala(J, 233));
    for (int i = 0; i < 10; ++i) {
      ConfereTextosInteiros(J);
      ConfereMoldura(J);
      if (QTest::currentTestFailed()) return;
      QCOMPARE(J.GB1->Height(), Altura);
      QCOMPARE(J.Widget()->height(), Janela);
      QCOMPARE(J.BtnProximo->Top(), Botoes);
      Responde(J, IndiceDe(J, i, false));
    }
    QVERIFY(J.Memo1->Visible());
    ConfereMoldura(J);
    ConfereNadaEmVoltaDoMemo(J);
    ConfereRelatorioRolavel(J);
  }

  // Texts that fit leave the layout exactly as it is.
  void textsThatFitLeaveTheLayoutAsItIs() {
    Cenario C;
    TFPrincipal& J = C.AbreBancoCompleto();
    QCoreApplication::processEvents();
    struct Esperado {
      vcl::TControl* Controle;
      int Topo, Altura;
    };
    for (const Esperado& E : {Esperado{J.GB1, 16, 233}, Esperado{J.BtnAnterior, 272, 22},
                              Esperado{J.BtnProximo, 272, 22}, Esperado{J.Memo1, 39, 201},
                              Esperado{J.RB1, 80, 17}, Esperado{J.RB4, 200, 17}}) {
      QCOMPARE(E.Controle->Top(), Escala(J, E.Topo));
      QCOMPARE(E.Controle->Height(), Escala(J, E.Altura));
    }
    QCOMPARE(J.Widget()->frameGeometry().size(), QSize(Escala(J, 641), Escala(J, 352)));
    for (int i = 0; i < 10; ++i) Responde(J, IndiceDe(J, i, true));
    ConfereNadaEmVoltaDoMemo(J);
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
    QCOMPARE(NomeAcessivel(J.Memo1->Widget()), QString::fromStdString(J.GB1->Caption()).trimmed());
    const QList<QObject*> Depois = Alcancaveis(J);
    QVERIFY(Depois.contains(J.Memo1->Widget()));
    QVERIFY(Depois.contains(J.BtnProximo->Widget()));
    for (QObject* Controle : Questao) QVERIFY(!Depois.contains(Controle));
    // Under the memo they are hidden, and the last tick stays.
    for (QObject* Controle : Questao) QVERIFY(static_cast<QWidget*>(Controle)->isHidden());
    QCOMPARE(IndiceMarcado(J), IndiceDe(J, 9, true));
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
