// SPDX-License-Identifier: MIT
// The editor's window read at this screen's scale (the test runs at 100 %,
// 150 % and 200 %): every text of a label, a button, a box and a menu
// whole inside its control, and every control inside the control that
// holds it.
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QtTest>

#include "JanelaDeTeste.h"

using namespace editor::teste;

namespace {

QString SemMnemonico(QString Texto) {
  Texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  Texto.remove(QLatin1Char('&'));
  Texto.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return Texto;
}

// The room a text needs in a control's font, on one line or wrapped to Largura.
QSize Precisa(const QWidget* W, const QString& Texto, int Largura = 0) {
  const QFontMetrics M(W->font());
  if (Largura > 0) {
    return M.boundingRect(QRect(0, 0, Largura, 100000), Qt::TextWordWrap, Texto).size();
  }
  return M.boundingRect(QRect(0, 0, 100000, 100000), 0, Texto).size();
}

// Why a control's text does not fit it, or empty when it fits.
QString Cortado(QWidget* W) {
  const QString Nome = QStringLiteral("%1 \"%2\"").arg(W->metaObject()->className(),
                                                         W->accessibleName());
  if (auto* L = qobject_cast<QLabel*>(W)) {
    if (L->text().isEmpty() || L->textFormat() == Qt::RichText) return {};
    const QString Texto = L->buddy() ? SemMnemonico(L->text()) : L->text();
    const QRect Lugar = L->contentsRect();
    const QSize P = Precisa(L, Texto, L->wordWrap() ? Lugar.width() : 0);
    if (P.width() > Lugar.width() || P.height() > Lugar.height()) {
      return QStringLiteral("%1: text %2x%3 in %4x%5")
          .arg(Nome)
          .arg(P.width())
          .arg(P.height())
          .arg(Lugar.width())
          .arg(Lugar.height());
    }
    return {};
  }
  if (auto* B = qobject_cast<QAbstractButton*>(W)) {
    if (B->text().isEmpty()) return {};
    // The style's own measure of the whole caption with its indicator.
    if (B->sizeHint().width() > B->width() || B->minimumSizeHint().height() > B->height()) {
      return QStringLiteral("%1: needs %2x%3, has %4x%5")
          .arg(Nome)
          .arg(B->sizeHint().width())
          .arg(B->minimumSizeHint().height())
          .arg(B->width())
          .arg(B->height());
    }
    return {};
  }
  if (auto* C = qobject_cast<QComboBox*>(W)) {
    QStyleOptionComboBox O;
    O.initFrom(C);
    O.editable = C->isEditable();
    const QRect Campo =
        C->style()->subControlRect(QStyle::CC_ComboBox, &O, QStyle::SC_ComboBoxEditField, C);
    for (int i = 0; i < C->count(); ++i) {
      const QSize P = Precisa(C, C->itemText(i));
      if (P.width() > Campo.width() || P.height() > Campo.height()) {
        return QStringLiteral("%1: item \"%2\" %3 wide in %4")
            .arg(Nome, C->itemText(i))
            .arg(P.width())
            .arg(Campo.width());
      }
    }
    return {};
  }
  return {};
}

}  // namespace

class LegibilidadeTest : public QObject {
  Q_OBJECT

 private slots:
  void everyTextIsWhole_data() {
    QTest::addColumn<QString>("chave");
    QTest::addColumn<bool>("notas");
    QTest::newRow("Kestrova") << "kestrova" << false;
    QTest::newRow("Orlisk") << "orlisk" << false;
    QTest::newRow("Kestrova with notes") << "kestrova" << true;
  }

  void everyTextIsWhole() {
    QFETCH(QString, chave);
    QFETCH(bool, notas);
    const quizbanco::Perfil& p = Perfil(qPrintable(chave));
    testsupport::ScratchFolder pasta("editor");
    std::vector<quizbanco::Questao> banco = BancoCheio(p);
    if (notas) {
      // A problem and a warning under the question, a second suggestion.
      banco[0].Pergunta = std::string(255, 'W');
      banco[0].Alternativas[1].clear();
      banco[0].NumAlternativas = 2;
      banco[0].Sugestao1 = "Capítulo 1, outra vez";
    }
    Gravar(p, banco, pasta.Path());
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));
    QCoreApplication::processEvents();

    int vistos = 0;
    QStringList faltas;
    for (QWidget* c : w.J.findChildren<QWidget*>()) {
      if (!c->isVisibleTo(&w.J) || c->isWindow()) continue;
      ++vistos;
      const QString corte = Cortado(c);
      if (!corte.isEmpty()) faltas << corte;
      // Inside the control that holds it, but what a scrolled area scrolls.
      QWidget* pai = c->parentWidget();
      if (pai == nullptr || qobject_cast<QAbstractScrollArea*>(pai->parentWidget())) continue;
      if (!pai->rect().contains(c->geometry()) && !c->geometry().isEmpty()) {
        faltas << QStringLiteral("%1 \"%2\" leaves its parent")
                      .arg(c->metaObject()->className(), c->accessibleName());
      }
    }
    QVERIFY(vistos > 20);
    // The menu bar's titles.
    for (QAction* m : w.J.menuBar()->actions()) {
      const QRect r = w.J.menuBar()->actionGeometry(m);
      const QSize precisa = Precisa(w.J.menuBar(), SemMnemonico(m->text()));
      if (precisa.width() > r.width()) faltas << QStringLiteral("menu %1 cut").arg(m->text());
    }
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral("; "))));
  }
};

QTEST_MAIN(LegibilidadeTest)
#include "legibilidade_test.moc"
