// SPDX-License-Identifier: MIT
// The editor's window from the keyboard and for a screen reader: every
// Alt+letter leads to one place, the fields say their notes, and typing
// into a question found by a search stays in that question.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QUndoStack>
#include <QtTest>
#include <fstream>

#include "JanelaDeTeste.h"
#include "editor/DialogoImportar.h"
#include "editor/Janela.h"
#include "testsupport/ScratchFolder.h"

using namespace editor::teste;

namespace {

// The letter after the single "&" of a text, in upper case; none without.
QChar Letra(const QString& Texto) {
  for (int i = 0; i + 1 < Texto.size(); ++i) {
    if (Texto[i] != QLatin1Char('&')) continue;
    if (Texto[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return Texto[i + 1].toUpper();
  }
  return {};
}

QString Descricao(QWidget* W) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W);
  return a ? a->text(QAccessible::Description) : QString();
}

Qt::Key Tecla(QChar Letra) { return static_cast<Qt::Key>(Qt::Key_A + (Letra.unicode() - u'A')); }

}  // namespace

class TecladoTest : public QObject {
  Q_OBJECT

 private slots:
  // Each Alt+letter of the window (menus, field labels, check boxes) is
  // given once, and pressing it opens its menu or puts the keys in its
  // field.
  void cadaLetraLevaAUmSoLugar_data() {
    CadaPrograma();
  }
  void cadaLetraLevaAUmSoLugar() {
    QFETCH(QString, chave);
    const quizbanco::Perfil& p = Perfil(qPrintable(chave));
    testsupport::ScratchFolder pasta("editor");
    Gravar(p, BancoCheio(p), pasta.Path());
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));

    QMap<QChar, QStringList> donos;
    QList<QPair<QChar, QMenu*>> menus;
    for (QAction* a : w.J.menuBar()->actions()) {
      if (!a->isVisible() || !a->menu()) continue;
      donos[Letra(a->text())] << a->text();
      menus.append({Letra(a->text()), a->menu()});
    }
    // The check box first: it opens the field of the second suggestion.
    QList<QPair<QChar, QWidget*>> campos;
    for (QAbstractButton* b : w.J.findChildren<QAbstractButton*>()) {
      if (!b->isVisibleTo(&w.J) || Letra(b->text()).isNull()) continue;
      donos[Letra(b->text())] << b->text();
      campos.append({Letra(b->text()), b});
    }
    for (QLabel* l : w.J.findChildren<QLabel*>()) {
      if (!l->isVisibleTo(&w.J) || !l->buddy() || Letra(l->text()).isNull()) continue;
      donos[Letra(l->text())] << l->text();
      campos.append({Letra(l->text()), l->buddy()});
    }
    QStringList repetidas;
    for (auto i = donos.cbegin(); i != donos.cend(); ++i) {
      if (i.value().size() > 1) repetidas << i.key() + QStringLiteral(": ") + i.value().join(", ");
    }
    QVERIFY2(repetidas.isEmpty(), qPrintable(repetidas.join("; ")));
    QVERIFY(menus.size() >= 2);
    QVERIFY(campos.size() >= (p.SegundaSugestao ? 11 : 9));

    for (const auto& [letra, campo] : campos) {
      Teclar(Tecla(letra), Qt::AltModifier);
      QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), campo, 60000);
      // A check box's letter ticks it too (a moment later, as a click).
      if (auto* b = qobject_cast<QCheckBox*>(campo))
        QTRY_VERIFY_WITH_TIMEOUT(b->isChecked(), 60000);
    }
    for (const auto& [letra, menu] : menus) {
      Teclar(Tecla(letra), Qt::AltModifier);
      QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), menu, 60000);
      QTest::keyClick(menu, Qt::Key_Escape);
      QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 60000);
      // Escape leaves the menu bar with the keys; a second one gives them
      // back to the field.
      Teclar(Qt::Key_Escape);
    }
  }

  // A screen reader says a field with its note (characters counted,
  // warnings), and the title above the fields with the question's number
  // and state.
  void osCamposDizemSuasNotas_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("nota");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("diz");
    QTest::newRow("contagem") << "Pergunta" << "Nota: Pergunta" << QStringLiteral("Qual é?")
                              << QStringLiteral("7 de 255 caracteres");
    QTest::newRow("caractere que a tabela não guarda")
        << "Alternativa C" << "Nota: Alternativa C" << QStringLiteral("Ω é ômega")
        << QStringLiteral("Problema: o caractere \"Ω\"");
    QTest::newRow("longo demais") << "Sugestão de estudo" << "Nota: Sugestão de estudo"
                                  << QString(256, QLatin1Char('x'))
                                  << QStringLiteral("256 de 255 caracteres");
  }
  void osCamposDizemSuasNotas() {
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
    QLabel* titulo = Controle<QLabel>(w.J, QStringLiteral("Questão"));
    QCOMPARE(Descricao(titulo), QStringLiteral("Questão 5 de 40 (completa)"));

    QWidget* c = nullptr;
    for (QWidget* x : w.J.findChildren<QWidget*>()) {
      if (x->accessibleName() == campo) c = x;
    }
    QVERIFY(c);
    Digitar(c, texto);
    QLabel* n = Controle<QLabel>(w.J, nota);
    QVERIFY2(n->text().contains(diz), qPrintable(n->text()));
    // The note as the eye reads it, without the breaks it is given to wrap.
    const QString lida = QString(n->text()).remove(QChar(0x200B));
    QCOMPARE(Descricao(c), lida);
    QCOMPARE(Descricao(n), lida);
    // The title says the state the edit left the question in.
    QCOMPARE(Descricao(titulo), titulo->text());
  }

  // Ctrl+Z and Ctrl+Y pressed in a field undo and redo through the window's
  // one history, not the field's own.
  void desfazerERefazerDeDentroDoCampo_data() {
    QTest::addColumn<QString>("campo");
    QTest::newRow("Pergunta") << "Pergunta";
    QTest::newRow("Alternativa D") << "Alternativa D";
    QTest::newRow("Sugestão de estudo") << "Sugestão de estudo";
    QTest::newRow("Segunda sugestão") << "Segunda sugestão";
  }
  void desfazerERefazerDeDentroDoCampo() {
    QFETCH(QString, campo);
    const quizbanco::Perfil& p = Perfil("kestrova");
    testsupport::ScratchFolder pasta("editor");
    std::vector<quizbanco::Questao> q = BancoCheio(p);
    q[1].NumAlternativas = 2;
    q[1].Sugestao1 = "Capítulo extra";
    Gravar(p, q, pasta.Path());
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));
    Escolher(w.J, 1);
    QWidget* c = Controle<QWidget>(w.J, campo);
    QVERIFY(c && c->isEnabled());
    auto texto = [c] {
      if (auto* t = qobject_cast<QPlainTextEdit*>(c)) return t->toPlainText();
      return qobject_cast<QLineEdit*>(c)->text();
    };
    const QString antes = texto();
    Digitar(c, QStringLiteral("Novo texto"));
    QCOMPARE(QApplication::focusWidget(), c);
    QCOMPARE(w.J.Pilha()->index(), 1);
    Teclar(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(texto(), antes);
    QCOMPARE(w.J.Pilha()->index(), 0);
    QVERIFY(!w.J.isWindowModified());
    Teclar(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(texto(), QStringLiteral("Novo texto"));
    Teclar(Qt::Key_Z, Qt::ControlModifier);
    Teclar(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(texto(), QStringLiteral("Novo texto"));
    QCOMPARE(w.J.Pilha()->index(), 1);
  }

  // The import dialog's lines (the file, the current question, the
  // summary) are read by a screen reader as their labels' descriptions, and
  // follow what the dialog shows.
  void oDialogoDeImportarDizOQueMostra() {
    const quizbanco::Perfil& p = Perfil("orlisk");
    testsupport::ScratchFolder pasta("editor");
    Gravar(p, BancoCheio(p), pasta.Path());
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));
    {
      std::ofstream f(pasta.PathOf("duas.gift"), std::ios::binary);
      f << "Qual é a cor do céu? {=azul ~verde ~roxo ~cinza}\n\n"
           "Quanto é 2 + 2? {=4 ~3 ~5 ~6}\n";
    }
    editor::DialogoImportar d(*w.J.Banco(), QString::fromStdString(pasta.PathOf("duas.gift")));
    d.show();
    QLabel* detalhes = Controle<QLabel>(d, QStringLiteral("Detalhes da questão"));
    QLabel* resumo = Controle<QLabel>(d, QStringLiteral("Resumo"));
    QLabel* arquivo = Controle<QLabel>(d, QStringLiteral("Arquivo"));
    QVERIFY(detalhes && resumo && arquivo);
    for (QLabel* l : {arquivo, detalhes, resumo}) {
      QVERIFY2(!l->text().isEmpty(), qPrintable(l->accessibleName()));
      QCOMPARE(Descricao(l), l->text());
    }
    QVERIFY(detalhes->text().contains(QStringLiteral("Qual é a cor do céu?")));
    // The bank is full: filling its empty numbers brings nothing in.
    QVERIFY2(resumo->text().startsWith(QStringLiteral("Nada entra assim")),
             qPrintable(resumo->text()));
    // From number 19 on: the summary says where they go, and so does its
    // description.
    QTest::mouseClick(Controle<QRadioButton>(d, QStringLiteral("A partir do número")),
                      Qt::LeftButton);
    QSpinBox* primeiro = Controle<QSpinBox>(d, QStringLiteral("Primeiro número"));
    primeiro->setFocus();
    primeiro->setValue(19);
    QVERIFY2(resumo->text().startsWith(QStringLiteral("Entram 2 questões, nos números 19 e 20")),
             qPrintable(resumo->text()));
    QCOMPARE(Descricao(resumo), resumo->text());
  }

  // Searching lists some questions; the teacher goes to one and rewrites
  // its text so that it no longer matches: every letter goes into that
  // question, which stays listed and shown until the search is changed.
  void editarSobUmaProcuraFicaNaQuestao() {
    const quizbanco::Perfil& p = Perfil("kestrova");
    testsupport::ScratchFolder pasta("editor");
    Gravar(p, BancoCheio(p), pasta.Path());
    Janelas w;
    QVERIFY(w.Abrir(pasta.Path()));
    Teclar(Qt::Key_F, Qt::ControlModifier);
    Escrever(QApplication::focusWidget(), QStringLiteral("pergunta 1"));
    QCOMPARE(Linhas(w.J), 11);  // 1 and 10 to 19
    QCOMPARE(Celula(w.J, 3, 0), QStringLiteral("12"));
    Escolher(w.J, 3);
    QCOMPARE(w.J.Atual(), 12);

    auto* pergunta = Controle<QPlainTextEdit>(w.J, QStringLiteral("Pergunta"));
    Digitar(pergunta, QStringLiteral("Outra questão"));
    QCOMPARE(pergunta->toPlainText(), QStringLiteral("Outra questão"));
    QCOMPARE(w.J.Atual(), 12);
    QCOMPARE(w.J.Banco()->Questao(12).Pergunta, std::string("Outra questão"));
    QCOMPARE(w.J.Banco()->Questao(13).Pergunta, std::string("Pergunta 13"));
    QCOMPARE(Linhas(w.J), 11);
    QCOMPARE(Celula(w.J, 3, 1), QStringLiteral("Outra questão"));
    // The whole rewrite is undone; the question is still the one shown.
    Teclar(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.J.Banco()->Questao(12).Pergunta, std::string("Pergunta 12"));
    QCOMPARE(w.J.Atual(), 12);

    // A new search lists only what matches.
    Teclar(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Teclar(Qt::Key_F, Qt::ControlModifier);
    Teclar(Qt::Key_End);
    Escrever(QApplication::focusWidget(), QStringLiteral("9"));
    QCOMPARE(Linhas(w.J), 1);
    QCOMPARE(Celula(w.J, 0, 0), QStringLiteral("19"));
  }
};

QTEST_MAIN(TecladoTest)
#include "teclado_test.moc"
