// SPDX-License-Identifier: MIT
// Forms built from a layout: binding by name and its errors, activation,
// guarded handlers, closing, window geometry, fonts, scaling, accessibility.
#include <QAccessible>
#include <QFile>
#include <QFontInfo>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "TestForm.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/Throws.h"
#include "vcl/Testing.h"

using teste::TFTeste;
using TKind = vcl::TDialogWatcher::TRecord::TKind;

namespace {

// Most tests build their own form from the layout text, act on it, and compare the form's members
// with the Qt widgets beneath them. The error cases swap one piece of that text and expect an
// exact message; the line number in it is counted here, from 1, by the line breaks before the
// needle, so it follows changes to the layout. Message boxes are recorded by a TDialogWatcher that
// a test creates before the box can appear. Forms are mostly local and die with their test, while
// those made through CreateForm are deleted by hand.
int LineOf(const std::string& text, const std::string& needle) {
  const std::size_t at = text.find(needle);
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible != nullptr ? accessible->text(QAccessible::Name) : QString("<none>");
}

}  // namespace

// No form is shared between the tests. What they do share is process-wide, such as the main form
// and the screen resolution, so a test that changes one of these has to put it back.
class TFormsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each data row as well, so Initialize is called many times on the same application.
  void init() { vcl::Application->Initialize(); }

  void bindsComponentsAndHandlersByName() {
    TFTeste form(nullptr);
    QCOMPARE(form.ClassName(), std::string("TFTeste"));
    QCOMPARE(form.Name(), std::string("FTeste"));
    QCOMPARE(form.Widget()->objectName(), QString("FTeste"));
    // Held as TComponent because the list mixes controls with the table and its field, which have
    // no widget.
    const std::pair<vcl::TComponent*, const char*> members[] = {
        {form.Panel1, "Panel1"},
        {form.GB1, "GB1"},
        {form.Label1, "Label1"},
        {form.RB1, "RB1"},
        {form.RB2, "RB2"},
        {form.RB3, "RB3"},
        {form.BtnAnterior, "BtnAnterior"},
        {form.BtnProximo, "BtnProximo"},
        {form.Memo1, "Memo1"},
        {form.Tabela, "Tabela"},
        {form.TabelaControle, "TabelaControle"}};
    for (const auto& [component, name] : members) {
      QVERIFY2(component != nullptr, name);
      QCOMPARE(component->Name(), std::string(name));
      // The form owns each component however deep it is nested. The parent is a separate matter:
      // Label1 is owned by the form but sits in GB1.
      QCOMPARE(component->Owner(), &form);
      // The cast gives null for Tabela and TabelaControle, which skips the widget check for them.
      if (auto* control = dynamic_cast<vcl::TControl*>(component)) {
        QCOMPARE(control->Widget()->objectName(), QString(name));
      }
    }
    // Created in layout order, which is also the stacking order.
    QStringList order;
    // The list of children may hold objects that are not widgets, so those are filtered out. Only
    // direct children count: the options inside GB1 do not appear, while the hidden Memo1 does.
    for (QObject* child : form.Panel1->Widget()->children()) {
      if (child->isWidgetType()) order << child->objectName();
    }
    QCOMPARE(order, QStringList({"BtnAnterior", "BtnProximo", "GB1", "Memo1"}));
    QCOMPARE(form.Label1->Parent(), form.GB1);
    QCOMPARE(form.GB1->Widget()->parentWidget(), form.Panel1->Widget());
    // The field is nested inside the table in the layout, and that nesting is what ties the two
    // together.
    QCOMPARE(form.TabelaControle->DataSet(), form.Tabela);
    QCOMPARE(form.Tabela->TableName(), std::string("Teste1.db"));

    // Handlers go to the published method, with the component as sender.
    QTest::mouseClick(form.BtnProximo->Widget(), Qt::LeftButton);
    QTest::mouseClick(form.BtnAnterior->Widget(), Qt::LeftButton);
    QCOMPARE(form.CliquesProximo, 1);
    QCOMPARE(form.CliquesAnterior, 1);
    // The sender expected is that of the first click, although BtnAnterior was clicked after it.
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(form.UltimoRemetente, static_cast<vcl::TObject*>(form.BtnProximo));
  }

  // Each row replaces one piece of the layout and gives the whole message expected. Most messages
  // carry the line of the fault; the two about published members name just the file.
  void namesThatDoNotResolve_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    const std::string text = teste::kLayout;
    // The line is looked up in the unaltered text. That works because each replacement stays on
    // one line and so moves nothing below it.
    auto at = [&](const char* needle) {
      return QString("teste.dfm, linha %1: ").arg(LineOf(text, needle));
    };
    QTest::newRow("handler") << "OnClick = BtnAnteriorClick"
                             << "OnClick = BtnVoltarClick"
                             << at("OnClick = BtnAnteriorClick") +
                                    "o método publicado BtnVoltarClick não existe (evento "
                                    "OnClick de BtnAnterior)";
    // Renaming the component leaves the member Memo1 with nothing to bind to. The fault is an
    // absence, so there is no line to report.
    QTest::newRow("member without component")
        << "object Memo1: TMemo"
        << "object Memo2: TMemo"
        << "teste.dfm: o membro publicado Memo1 não tem componente com esse nome no layout";
    // The name matches but the class does not. Binding has to check the type before it fills the
    // member, or a TLabel pointer would refer to a panel.
    QTest::newRow("member of another class")
        << "object Label1: TLabel"
        << "object Label1: TPanel"
        << "teste.dfm: o componente Label1 é TPanel, que não serve ao membro publicado Label1 "
           "(vcl::TLabel)";
    QTest::newRow("unknown class")
        << "object RB3: TRadioButton"
        << "object RB3: TBotao" << at("object RB3: TRadioButton") + "Classe desconhecida: TBotao";
    // The second use of the name is the one reported, hence the line of RB3 and not that of RB2.
    QTest::newRow("same name twice")
        << "object RB3: TRadioButton"
        << "object RB2: TRadioButton"
        << at("object RB3: TRadioButton") + "o nome RB2 já existe neste layout";
    QTest::newRow("unknown property")
        << "Caption = 'Navegador'"
        << "Cor = clRed"
        << at("Caption = 'Navegador'") +
               "A classe TRadioButton não tem a propriedade Cor (componente RB3)";
    // BtnProximoClick exists, so the handler's name is not what is refused. An unknown event has
    // its own wording, unlike the unknown property in the row above.
    QTest::newRow("event the class lacks")
        << "Caption = 'Navegador'"
        << "OnClick = BtnProximoClick"
        << at("Caption = 'Navegador'") +
               "A classe TRadioButton não tem o evento OnClick (componente RB3)";
    QTest::newRow("value of another kind")
        << "Left = 116"
        << "Left = 'x'"
        << at("Left = 116") +
               "Valor inválido para a propriedade Left: esperava-se um número inteiro";
    // A table can hold its fields but not a control, which would have no widget to sit in.
    QTest::newRow("control inside a table")
        << "object TabelaControle: TIntegerField"
        << "object TabelaControle: TLabel"
        << at("object TabelaControle: TIntegerField") +
               "TLabel TabelaControle não pode ficar dentro de TTable Tabela";
    // This one fails while the text is being parsed, before any component is matched, yet it must
    // come out as the same exception type with the same prefix.
    QTest::newRow("parse error") << "Height = 352"
                                 << "Height 352"
                                 << at("Height = 352") +
                                        "esperava-se '=' depois de Height, encontrou-se o "
                                        "número 352";
  }

  void namesThatDoNotResolve() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    const std::string layout = teste::LayoutWith(from.toStdString(), to.toStdString());
    // The form is built inside the lambda, so the constructor itself has to throw. The result also
    // carries the reason for a mismatch, which QVERIFY2 prints.
    const ::testing::AssertionResult refused = testsupport::ThrowsWithMessage<vcl::EReadError>(
        [&] { TFTeste form(nullptr, layout); }, message.toStdString(), "TFTeste(layout)");
    QVERIFY2(refused, refused.message());
  }

  // An error while the form is being built must reach the code that creates it. It is not turned
  // into an error box as one from an event handler is.
  void exceptionFromLoadedLeavesCreation() {
    const testsupport::ScratchCurrentFolder folder("forms_test");
    // Opening the table during creation is what fails here; the message has to name the file it
    // wanted.
    const std::string layout = teste::LayoutWith("Active = False", "Active = True");
    bool thrown = false;
    try {
      TFTeste form(nullptr, layout);
    } catch (const vcl::EDatabaseError& error) {
      // Without this flag the test would pass when nothing is thrown. An exception of another type
      // is not caught here and fails the test.
      thrown = true;
      QVERIFY2(std::string(error.what()).find("Teste1.db") != std::string::npos, error.what());
    }
    QVERIFY(thrown);
  }

  void onActivateOnceWhenFirstShown() {
    TFTeste form(nullptr);
    // Creating the form and processing events must not activate it; that waits for the first Show.
    QCoreApplication::processEvents();
    QCOMPARE(form.Ativacoes, 0);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.Widget()));
    QTRY_COMPARE(form.Ativacoes, 1);

    // A box takes the activation away from the form and returns it on closing. Both kinds, message
    // and error, are tried, since neither may count as a new first activation.
    vcl::TDialogWatcher watcher;
    form.AoProximo = [] { vcl::ShowMessage("Nenhuma alternativa foi selecionada"); };
    QTest::mouseClick(form.BtnProximo->Widget(), Qt::LeftButton);
    form.AoProximo = [] { throw vcl::Exception("Falhou"); };
    QTest::mouseClick(form.BtnProximo->Widget(), Qt::LeftButton);
    QCOMPARE(watcher.Dialogs().size(), std::size_t{2});

    // Further ways to lose and regain activation: hiding, minimising, and another window coming to
    // the front.
    form.Hide();
    form.Show();
    form.Widget()->showMinimized();
    form.Widget()->showNormal();
    QWidget other;
    other.show();
    other.activateWindow();
    form.Widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.Widget()));
    // Lets any activation still queued arrive before the count is read.
    QCoreApplication::processEvents();
    QCOMPARE(form.Ativacoes, 1);
  }

  // In the first row the text is thrown and expected back; in the second it is only what the box
  // should say.
  void handlerExceptionShowsErrorBoxAndGoesOn_data() {
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("text");
    QTest::newRow("platform exception") << true << "Tabela Kestrova1.db não encontrada";
    QTest::newRow("anything else") << false << "Erro desconhecido";
  }

  void handlerExceptionShowsErrorBoxAndGoesOn() {
    QFETCH(bool, standard);
    QFETCH(QString, text);
    TFTeste form(nullptr);
    form.Show();
    vcl::TDialogWatcher watcher;
    form.AoProximo = [&] {
      if (standard) throw vcl::EReadError(text.toStdString());
      // An int has no message to show, so the guard needs a catch for any type and a fixed text.
      throw 42;
    };
    QTest::mouseClick(form.BtnProximo->Widget(), Qt::LeftButton);
    QCOMPARE(watcher.Dialogs().size(), std::size_t{1});
    QCOMPARE(watcher.Dialogs()[0].Kind, TKind::Error);
    QCOMPARE(QString::fromStdString(watcher.Dialogs()[0].Text), text);
    QCOMPARE(watcher.Dialogs()[0].Title, vcl::Application->Title());
    // The click is counted before AoProximo runs and the completion after it, so 1 and 0 show that
    // the handler was cut off in the middle.
    QCOMPARE(form.CliquesProximo, 1);
    QCOMPARE(form.ProximoConcluidos, 0);  // the rest of the handler was skipped

    // The same form must go on working after the error: the next click runs to its end and adds no
    // box.
    form.AoProximo = nullptr;
    QTest::mouseClick(form.BtnProximo->Widget(), Qt::LeftButton);
    QCOMPARE(form.ProximoConcluidos, 1);
    QCOMPARE(watcher.Dialogs().size(), std::size_t{1});
  }

  void boxGivesTheFocusBackToItsWindow_data() {
    QTest::addColumn<bool>("error");
    QTest::newRow("message") << false;
    QTest::newRow("error") << true;
  }

  // Where nothing hands the focus on after a box (no window manager, the
  // offscreen platform), the box gives it back to the control that had it:
  // the keys work again at once.
  void boxGivesTheFocusBackToItsWindow() {
    QFETCH(bool, error);
    TFTeste form(nullptr);
    form.Show();
    QVERIFY(QTest::qWaitForWindowActive(form.Widget()));
    // The focus is put on a chosen option, so finding it there again later is no accident of where
    // the focus starts.
    form.RB2->Widget()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form.RB2->Widget());
    vcl::TDialogWatcher watcher;
    form.AoProximo = [&] {
      if (error) throw vcl::Exception("Falha");
      vcl::ShowMessage("Aviso");
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    // The box may come after the key call returns, so it is polled for. The limit is a minute, but
    // a passing run goes on as soon as the value is right.
    QTRY_COMPARE_WITH_TIMEOUT(watcher.Dialogs().size(), std::size_t{1}, 60000);
    QCOMPARE(watcher.Dialogs()[0].Kind, error ? TKind::Error : TKind::Message);
    // The window has to be active again before one of its controls can hold the focus, so this is
    // waited for first.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), form.Widget(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form.RB2->Widget(), 60000);
    // The second press goes through the current focus widget, as a user's would, with no click or
    // setFocus to help it. A second box shows that the keys work.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.Dialogs().size(), std::size_t{2}, 60000);
    QCOMPARE(form.CliquesProximo, 2);
  }

  // Watchers nest: the newest one records the boxes, and when it goes out of scope the one before
  // it takes over. The outer watcher is therefore empty after the first box and holds one after
  // the second.
  void messageBoxTextAndKind() {
    vcl::TDialogWatcher outer;
    {
      vcl::TDialogWatcher watcher;
      // Markup and & must arrive as plain text, since what a program shows may contain either.
      vcl::ShowMessage("<b>1 - Texto & mais</b>");
      QCOMPARE(watcher.Dialogs().size(), std::size_t{1});
      QCOMPARE(watcher.Dialogs()[0].Kind, TKind::Message);
      QCOMPARE(watcher.Dialogs()[0].Text, std::string("<b>1 - Texto & mais</b>"));
    }
    QVERIFY(outer.Dialogs().empty());
    vcl::ShowMessage("segunda");
    QCOMPARE(outer.Dialogs().size(), std::size_t{1});
    // No box may be left open, or it would block input to the forms of later tests.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  void closeEndsRun() {
    TFTeste* form = nullptr;
    // CreateForm stores the new form through the pointer passed to it. The first form made this
    // way becomes the main form, and a second one does not replace it.
    vcl::Application->CreateForm(form);
    QVERIFY(form != nullptr);
    QCOMPARE(vcl::Application->MainForm(), form);
    TFTeste* second = nullptr;
    vcl::Application->CreateForm(second);
    QCOMPARE(vcl::Application->MainForm(), form);
    delete second;

    form->AoProximo = [form] { form->Close(); };
    // Queued before Run, so it fires once the loop is going. The form's widget is its context: if
    // that were destroyed first, the call would be dropped.
    QTimer::singleShot(0, form->Widget(),
                       [form] { QTest::mouseClick(form->BtnProximo->Widget(), Qt::LeftButton); });
    // If Close failed to end the loop, Run would not return and the test would hang. After 20
    // seconds the timer ends the loop itself and marks the failure.
    bool stuck = false;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
      stuck = true;
      QCoreApplication::exit(1);
    });
    safety.start(20000);
    vcl::Application->Run();
    QVERIFY(!stuck);
    QVERIFY(!form->Visible());
    // The test does not call Show, so this activation comes from Run showing the main form.
    QCOMPARE(form->Ativacoes, 1);
    QCOMPARE(form->ProximoConcluidos, 1);  // the handler ran to its end
    delete form;
    // Deleting the main form must clear the application's pointer to it. Otherwise later tests
    // would meet a dangling pointer, and their own first form would not become the main one.
    QCOMPARE(vcl::Application->MainForm(), static_cast<vcl::TForm*>(nullptr));
  }

  // With no loop to end, Close still has to hide the form before it returns.
  void closeWithoutLoopHides() {
    TFTeste form(nullptr);
    form.Show();
    QVERIFY(form.Visible());
    form.Close();
    QVERIFY(!form.Visible());
  }

  void windowPositionSizeCaptionAndTitleBar() {
    TFTeste form(nullptr);
    QWidget* window = form.Widget();
    QCOMPARE(form.Caption(), std::string("Questão de teste"));
    QCOMPARE(window->windowTitle(), QString("Questão de teste"));
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The layout's position and size are those of the whole window, so they are compared with the
    // frame, title bar included, and not with the client area.
    QCOMPARE(window->frameGeometry().topLeft(), QPoint(116, 140));
    QCOMPARE(window->frameGeometry().size(), QSize(641, 352));
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    // A title bar with none of its buttons. CustomizeWindowHint is what makes Qt leave out the
    // usual ones.
    for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                  Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint}) {
      QVERIFY(!flags.testFlag(button));
    }
    QCOMPARE(window->palette().color(QPalette::Window), QColor(0xD4, 0xD0, 0xC8));

    // The panel follows the client area; every other control stays.
    QCOMPARE(form.Panel1->Widget()->geometry(), window->rect());
    // resize sets the client area, so the panel must become exactly 700 by 400.
    window->resize(700, 400);
    QCOMPARE(form.Panel1->Widget()->geometry(), QRect(0, 0, 700, 400));
    QCOMPARE(form.GB1->Widget()->geometry(), QRect(8, 16, 617, 233));
    QCOMPARE(form.BtnProximo->Widget()->geometry(), QRect(327, 272, 97, 22));
  }

  // One row for each control, so a failure names the one with the wrong font.
  void everyControlUsesTheFormFont_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"Panel1", "GB1", "Label1", "RB1", "BtnAnterior", "BtnProximo", "Memo1"}) {
      QTest::newRow(name) << name;
    }
  }

  void everyControlUsesTheFormFont() {
    QFETCH(QString, name);
    TFTeste form(nullptr);
    auto* control = dynamic_cast<vcl::TControl*>(form.FindComponent(name.toStdString()));
    QVERIFY(control != nullptr);
    const QFont font = control->Widget()->font();
    QCOMPARE(font.pixelSize(), 11);
    QCOMPARE(font, form.Widget()->font());
    // QFontInfo tells which font was really matched, not the one asked for, so the family can be
    // checked only where the font file is installed.
    if (QFile::exists("/usr/share/wine/fonts/ms_sans_serif.ttf")) {
      QCOMPARE(QFontInfo(font).family(), QString("MS Sans Serif"));
    }
  }

  void scalesToTheScreenResolution() {
    // 120 pixels per inch against a design at 96 gives the scale 120 / 96 = 1.25.
    vcl::SetScreenPixelsPerInchForTesting(120);
    TFTeste form(nullptr);
    // Zero ends the override. It is reset before the first check, since a failing QCOMPARE returns
    // at once and would leave later tests scaled.
    vcl::SetScreenPixelsPerInchForTesting(0);
    QCOMPARE(form.Scale(), 1.25);
    // From 8, 16, 617, 233 at scale 1: 8 and 16 become 10 and 20, 617 becomes 771.25 and 233
    // becomes 291.25, both rounded down.
    QCOMPARE(form.GB1->Widget()->geometry(), QRect(10, 20, 771, 291));
    QCOMPARE(form.RB1->Widget()->geometry(), QRect(40, 100, 721, 21));
    QCOMPARE(form.Widget()->size(), QSize(801, 440));
    // 11 times 1.25 is 13.75, which rounds to 14; cutting off the fraction would give 13.
    QCOMPARE(form.Widget()->font().pixelSize(), 14);
    QCOMPARE(form.Widget()->pos(), QPoint(116, 140));  // the position is not scaled
  }

  void tabOrderFollowsTheLayout() {
    TFTeste form(nullptr);
    QList<QWidget*> chain;
    QWidget* widget = form.RB2->Widget();
    const QList<QWidget*> ours = {form.RB1->Widget(), form.RB2->Widget(), form.RB3->Widget(),
                                  form.Memo1->Widget()};
    // Qt's focus chain is a ring through all the window's widgets, so those not in the list are
    // stepped over. The limit of 20 steps stops the walk if one of the four is missing.
    for (int i = 0; i < 20 && chain.size() < 4; ++i) {
      if (ours.contains(widget)) chain << widget;
      widget = widget->nextInFocusChain();
    }
    QCOMPARE(chain, QList<QWidget*>({form.RB2->Widget(), form.RB3->Widget(), form.RB1->Widget(),
                                     form.Memo1->Widget()}));
    // Speed buttons and labels stand in the ring too, but this policy keeps Tab and clicks from
    // giving them the focus.
    QCOMPARE(form.BtnProximo->Widget()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form.Label1->Widget()->focusPolicy(), Qt::NoFocus);
  }

  void accessibleNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessible");
    QTest::newRow("form") << "FTeste"
                          << "Questão de teste";
    QTest::newRow("speed button") << "BtnProximo"
                                  << "Próximo >>";
    QTest::newRow("other speed button") << "BtnAnterior"
                                        << "<< Anterior";
    // The spaces round the caption are part of the name and are kept.
    QTest::newRow("group box") << "GB1"
                               << " Pergunta ";
    QTest::newRow("label") << "Label1"
                           << "Qual destes é um sistema operacional?";
    QTest::newRow("option button") << "RB1"
                                   << "Linux";
  }

  void accessibleNames() {
    QFETCH(QString, name);
    QFETCH(QString, accessible);
    TFTeste form(nullptr);
    form.Show();
    // findChild searches below the form's widget and would not find that widget itself, so the
    // form's row is handled apart.
    QWidget* widget = name == "FTeste" ? form.Widget() : form.Widget()->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(AccessibleName(widget), accessible);
  }

  // A name must be worked out from the present caption. A single & marks the key and is dropped,
  // while && stands for one real &.
  void accessibleNamesFollowTheCaption() {
    TFTeste form(nullptr);
    form.Show();
    form.BtnProximo->SetCaption("&Resultado");
    form.Label1->SetCaption("2 - Perguntas && respostas");
    form.GB1->SetCaption(" Resultado obtido");
    QCOMPARE(AccessibleName(form.BtnProximo->Widget()), QString("Resultado"));
    QCOMPARE(AccessibleName(form.Label1->Widget()), QString("2 - Perguntas & respostas"));
    QCOMPARE(AccessibleName(form.GB1->Widget()), QString(" Resultado obtido"));
    form.Memo1->Lines().Add("Você acertou 10 questões");
    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(form.Memo1->Widget());
    QVERIFY(memo != nullptr);
    // A memo gives its text as the value, not the name. The leading line break is the empty line
    // from the layout.
    QCOMPARE(memo->text(QAccessible::Value), QString("\nVocê acertou 10 questões"));
  }
};

// Supplies main with a QApplication made before the first init, which runs all the tests in one
// process.
QTEST_MAIN(TFormsTest)
#include "forms_test.moc"
