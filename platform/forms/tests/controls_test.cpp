// SPDX-License-Identifier: MIT
// The controls on a real window: option groups, speed buttons and their
// Alt+letter keys, focus, the memo's lines, labels, visible and enabled.
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include "TestForm.h"

using teste::TFTeste;

// Every test here works on real Qt widgets: init builds and shows a form before each one, and
// cleanup destroys it afterwards, so no ticks, captions or click counts carry over. The tests act
// through synthesized mouse and key events or through the controls' own setters, then read back
// the control's properties, the form's click counters or the Qt widget underneath. Where the
// standard layout does not fit, a test builds a second, local form from altered layout text. Keys
// and clicks may take effect later than the call that sends them, so many results are polled with
// the QTRY macros.
class TControlsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and each data row, so Initialize runs many times
  // in one process and has to bear being repeated.
  void init() {
    vcl::Application->Initialize();
    form_ = std::make_unique<TFTeste>(nullptr);
    form_->Show();
    // Focus and Alt+letter keys work only in the active window, so being merely visible is not
    // enough. If this check fails, Qt Test skips the test function.
    QVERIFY(QTest::qWaitForWindowActive(form_->Widget()));
  }
  // Runs after a failed test too, so the old form is gone before the next init builds another.
  void cleanup() { form_.reset(); }

  void optionButtonsOfOneParentFormAGroup() {
    TFTeste& form = *form_;
    QTest::mouseClick(form.RB1->Widget(), Qt::LeftButton);
    QVERIFY(form.RB1->Checked());
    // Ticking from code has to untick the others just as a click does.
    form.RB3->SetChecked(true);
    QVERIFY(!form.RB1->Checked());
    QVERIFY(form.RB3->Checked());
    QTest::mouseClick(form.RB2->Widget(), Qt::LeftButton);
    QVERIFY(form.RB2->Checked());
    QVERIFY(!form.RB3->Checked());

    // Unticking really unticks, and the group stays exclusive afterwards.
    for (vcl::TRadioButton* button : {form.RB1, form.RB2, form.RB3}) button->SetChecked(false);
    // A plain QRadioButton in an exclusive group refuses to untick its ticked button.
    // SetChecked(false) has to get past that, or RB2 would still be ticked here.
    QVERIFY(!form.RB1->Checked() && !form.RB2->Checked() && !form.RB3->Checked());
    form.RB1->SetChecked(true);
    form.RB2->SetChecked(true);
    QVERIFY(!form.RB1->Checked());
    // The exclusive setting must be back on after the unticking, or later clicks could leave two
    // options ticked.
    QVERIFY(static_cast<QRadioButton*>(form.RB2->Widget())->autoExclusive());
  }

  // Options are numbered from 1. The last row starts at option 3 and goes down, which wraps to
  // option 1.
  void arrowKeysTickTheOptionTheyReach_data() {
    QTest::addColumn<int>("start");       // the option that has the focus, none ticked
    QTest::addColumn<QString>("keys");    // U, D, L, R: the arrow keys
    QTest::addColumn<int>("ticked");      // the option ticked and focused after them
    QTest::newRow("down from the first") << 1 << "D" << 2;
    QTest::newRow("right from the first") << 1 << "R" << 2;
    QTest::newRow("down twice") << 1 << "DD" << 3;
    QTest::newRow("up from the last") << 3 << "U" << 2;
    QTest::newRow("left from the second") << 2 << "L" << 1;
    QTest::newRow("down then up") << 1 << "DU" << 1;
    QTest::newRow("down past the last wraps") << 3 << "D" << 1;
  }

  // Moving with the arrow keys ticks the option reached, even when none was
  // ticked before; its click event runs, as a click's would.
  void arrowKeysTickTheOptionTheyReach() {
    QFETCH(int, start);
    QFETCH(QString, keys);
    QFETCH(int, ticked);
    TFTeste& form = *form_;
    vcl::TRadioButton* options[] = {form.RB1, form.RB2, form.RB3};
    // With nothing ticked at the start, a tick found later can come only from the keys.
    for (vcl::TRadioButton* option : options) option->SetChecked(false);
    int clicks = 0;
    for (vcl::TRadioButton* option : options) {
      // Qt emits clicked for a user's action but not for setChecked, so an option that was merely
      // ticked by code would leave the count short.
      QObject::connect(static_cast<QRadioButton*>(option->Widget()), &QRadioButton::clicked,
                       [&clicks] { ++clicks; });
    }
    options[start - 1]->Widget()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), options[start - 1]->Widget());
    for (QChar key : keys) {
      const Qt::Key arrow = key == 'U'   ? Qt::Key_Up
                            : key == 'D' ? Qt::Key_Down
                            : key == 'L' ? Qt::Key_Left
                                         : Qt::Key_Right;
      // Each key goes to whichever option has the focus by now. With "DD" from option 1, the first
      // key moves to option 2 and the second is sent there, reaching option 3.
      QTest::keyClick(QApplication::focusWidget(), arrow);
    }
    QCOMPARE(QApplication::focusWidget(), options[ticked - 1]->Widget());
    for (int i = 0; i < 3; ++i) QCOMPARE(options[i]->Checked(), i == ticked - 1);
    // One click per key: "DU" ends on the option it began with, yet must count 2.
    QCOMPARE(clicks, static_cast<int>(keys.size()));
  }

  void optionButtonsOfAnotherParentAreNotInTheGroup() {
    // The new option goes in front of Memo1, which lies directly in Panel1. It is thus a sibling
    // of the group box GB1 and not one of its options.
    const std::string layout =
        teste::LayoutWith("    object Memo1: TMemo",
                          "    object RBFora: TRadioButton\n      Caption = 'Fora'\n    end\n"
                          "    object Memo1: TMemo");
    TFTeste form(nullptr, layout);
    // The form class has no member for RBFora, so it has to be looked up by name.
    auto* outside = dynamic_cast<vcl::TRadioButton*>(form.FindComponent("RBFora"));
    QVERIFY(outside != nullptr);
    form.RB1->SetChecked(true);
    outside->SetChecked(true);
    QVERIFY(form.RB1->Checked());
    QVERIFY(outside->Checked());
  }

  // The letter after the & in the caption is the key. A new caption must bring its own letter into
  // use and drop the old one.
  void altLetterFollowsTheCaption() {
    TFTeste& form = *form_;
    QTest::keyClick(form.Widget(), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(form.CliquesProximo, 1);

    form.BtnProximo->SetCaption("&Resultado");
    QCOMPARE(form.BtnProximo->Caption(), std::string("&Resultado"));
    QTest::keyClick(form.Widget(), Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(form.Widget(), Qt::Key_R, Qt::AltModifier);
    QTRY_COMPARE(form.CliquesProximo, 2);
    // Alt+P was pressed first; had it still worked it would have come first.
    QTest::keyClick(form.Widget(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(form.CliquesAnterior, 1);
    // Read again after Alt+A has been handled: a late click from the dead Alt+P would make this 3.
    QCOMPARE(form.CliquesProximo, 2);
  }

  void disabledButtonIgnoresClicksAndKeys() {
    TFTeste& form = *form_;
    form.BtnAnterior->SetEnabled(false);
    QVERIFY(!form.BtnAnterior->Enabled());
    QTest::mouseClick(form.BtnAnterior->Widget(), Qt::LeftButton);
    // Click called from code is refused too, not just the user's input.
    form.BtnAnterior->Click();
    QTest::keyClick(form.Widget(), Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(form.Widget(), Qt::Key_P, Qt::AltModifier);
    // Alt+P is sent after the disabled button's key, so once it has been counted the earlier Alt+A
    // has had its turn, and the zero below means something.
    QTRY_COMPARE(form.CliquesProximo, 1);
    QCOMPARE(form.CliquesAnterior, 0);

    form.BtnAnterior->SetEnabled(true);
    QTest::keyClick(form.Widget(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(form.CliquesAnterior, 1);
  }

  void speedButtonsNeverTakeTheFocus() {
    TFTeste& form = *form_;
    form.RB1->Widget()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form.RB1->Widget());
    QTest::mouseClick(form.BtnProximo->Widget(), Qt::LeftButton);
    QTest::keyClick(form.Widget(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(form.CliquesAnterior, 1);
    QCOMPARE(form.CliquesProximo, 1);
    QCOMPARE(QApplication::focusWidget(), form.RB1->Widget());
    // Six presses are more than the three option buttons, which gives the focus room to go round
    // the chain and land on a button or label if one accepted it.
    for (int i = 0; i < 6; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QVERIFY(QApplication::focusWidget() != form.BtnProximo->Widget());
      QVERIFY(QApplication::focusWidget() != form.BtnAnterior->Widget());
      QVERIFY(QApplication::focusWidget() != form.Label1->Widget());
    }
  }

  // The layout gives the memo one empty string, which counts as a line. Added lines therefore
  // start at index 1, and the text begins with a line break.
  void memoKeepsItsFirstEmptyLine() {
    vcl::TStrings& lines = form_->Memo1->Lines();
    QCOMPARE(lines.Count(), 1);
    QCOMPARE(lines[0], std::string());
    lines.Add("Você acertou 7 questões");
    lines.Add("Você deve:");
    QCOMPARE(lines.Count(), 3);
    QCOMPARE(lines.Strings(0), std::string());
    QCOMPARE(lines.Strings(1), std::string("Você acertou 7 questões"));
    QCOMPARE(lines[2], std::string("Você deve:"));
    auto* edit = static_cast<QPlainTextEdit*>(form_->Memo1->Widget());
    QCOMPARE(edit->toPlainText(), QString("\nVocê acertou 7 questões\nVocê deve:"));
    // Valid indexes run from 0 to Count() - 1. With three lines, 3 is the first one refused.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, lines.Strings(3));
    QVERIFY(!edit->isReadOnly());
  }

  // A QPlainTextEdit holds one empty block even with no text, so the memo must tell "no lines"
  // (Count 0) from "one empty line" (Count 1). The first Add has to fill that block, not append
  // after it.
  void memoWithoutLinesStartsEmpty() {
    TFTeste form(nullptr, teste::LayoutWith("Lines.Strings = (\n        '')", "WordWrap = True"));
    vcl::TStrings& lines = form.Memo1->Lines();
    QCOMPARE(lines.Count(), 0);
    lines.Add("primeira");
    QCOMPARE(lines.Count(), 1);
    QCOMPARE(lines[0], std::string("primeira"));
  }

  void memoWrapsAtItsWidthWithoutScrollBars() {
    TFTeste& form = *form_;
    // The layout hides the memo; it is shown here so that its text is laid out at its real width.
    form.Memo1->SetVisible(true);
    QVERIFY(form.Memo1->Visible());
    QVERIFY(form.Memo1->Widget()->isVisible());
    std::string longLine;
    for (int i = 0; i < 40; ++i) longLine += "sugestão ";
    form.Memo1->Lines().Add(longLine);
    auto* edit = static_cast<QPlainTextEdit*>(form.Memo1->Widget());
    QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Block 0 is the layout's empty line, so block 1 is the long one. Its 360 characters must
    // break into several rows on screen.
    QTRY_VERIFY(edit->document()->findBlockByNumber(1).layout()->lineCount() > 1);
    // Wrapping does not add lines: the wrapped text still counts as one, plus the empty first
    // line.
    QCOMPARE(form.Memo1->Lines().Count(), 2);
  }

  void labelSizesItselfToItsCaption() {
    TFTeste& form = *form_;
    QWidget* label = form.Label1->Widget();
    const QFontMetrics metrics(label->font());
    QCOMPARE(label->width(), metrics.horizontalAdvance("Qual destes é um sistema operacional?"));
    QCOMPARE(label->height(), metrics.height());
    QCOMPARE(label->pos(), QPoint(11, 40));
    std::string wide = "1 - ";
    for (int i = 0; i < 30; ++i) wide += "muito longa ";
    form.Label1->SetCaption(wide);
    // The width is compared right after SetCaption, with no events processed between, so the label
    // must resize within the call.
    QCOMPARE(label->width(), metrics.horizontalAdvance(QString::fromStdString(wide)));
    // Wider than its group box: what lies past the box's edge is not drawn.
    QVERIFY(label->x() + label->width() > form.GB1->Width());
    // The visible region is in the label's own coordinates, so the box's right edge is moved left
    // by the label's x. With a box 617 wide and x at 11, the limit is 606 and the last column
    // drawn is at most 605.
    QVERIFY(label->visibleRegion().boundingRect().right() < form.GB1->Width() - label->x());
  }

  void visibleAndEnabledFromTheLayout() {
    TFTeste& form = *form_;
    QVERIFY(!form.Memo1->Visible());
    QVERIFY(!form.Memo1->Widget()->isVisible());
    QVERIFY(form.GB1->Visible());
    QVERIFY(form.GB1->Widget()->isVisible());
    // The caption 'Navegador' belongs to RB3, so the added line disables that option alone.
    const std::string layout = teste::LayoutWith("Caption = 'Navegador'",
                                                 "Caption = 'Navegador'\n        Enabled = False");
    TFTeste other(nullptr, layout);
    QVERIFY(!other.RB3->Enabled());
    QVERIFY(!other.RB3->Widget()->isEnabled());
    other.RB3->SetEnabled(true);
    QVERIFY(other.RB3->Widget()->isEnabled());
  }

 private:
  // Set by init and emptied by cleanup, so it is valid throughout each test function.
  std::unique_ptr<TFTeste> form_;
};

// QTEST_MAIN creates the QApplication before any test runs, so Initialize finds one already there.
QTEST_MAIN(TControlsTest)
#include "controls_test.moc"
