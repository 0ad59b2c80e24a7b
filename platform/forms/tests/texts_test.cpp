// SPDX-License-Identifier: MIT
// Texts that come from data on the controls: captions shown as they stand
// (ShowAccelChar off), long captions wrapped inside their parent (WordWrap),
// the memo's scroll bar only when its lines do not fit, and what assistive
// technology reaches (AccessibleName, controls covered by others).
#include <QAccessible>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include "TestForm.h"

using teste::TFTeste;

namespace {

// The test layout with the properties a window shows data texts with.
std::string DataTextLayout() {
  std::string layout = teste::kLayout;
  const std::pair<const char*, const char*> changes[] = {
      {"        Width = 371\n",
       "        Width = 604\n        WordWrap = True\n        Layout = tlCenter\n"
       "        ShowAccelChar = False\n"},
      {"        Caption = 'Linux'\n",
       "        Caption = 'Linux'\n        ShowAccelChar = False\n        WordWrap = True\n"},
      {"      Visible = False\n",
       "      Visible = False\n      ScrollBars = ssAutoVertical\n"
       "      AccessibleName = 'Relat'#243'rio'\n"},
  };
  for (const auto& [from, to] : changes) {
    const std::size_t at = layout.find(from);
    if (at == std::string::npos) throw std::logic_error(std::string("not in the layout: ") + from);
    layout.replace(at, std::string(from).size(), to);
  }
  return layout;
}

// Words of a bank text, repeated up to Length characters.
std::string LongText(std::size_t Length) {
  const std::string words =
      "Qual das alternativas descreve a função do sistema operacional no "
      "gerenciamento de memória, de processos e de arquivos? ";
  std::string text;
  while (text.size() < Length) text += words;
  return text.substr(0, Length);
}

// The rows of an image that hold ink, top to bottom.
std::vector<int> InkRows(const QImage& image) {
  std::vector<int> rows;
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  for (int y = 0; y < gray.height(); ++y) {
    for (int x = 0; x < gray.width(); ++x) {
      if (gray.pixelColor(x, y).value() < 100) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

QString AccessibleName(QWidget* Widget) {
  return QAccessible::queryAccessibleInterface(Widget)->text(QAccessible::Name);
}

// The widgets assistive technology reaches below Widget, depth first.
QList<QObject*> Reachable(QWidget* Widget) {
  QList<QObject*> found;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* child = node->child(i);
      found << child->object();
      walk(child);
    }
  };
  walk(QAccessible::queryAccessibleInterface(Widget));
  return found;
}

}  // namespace

class TTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    vcl::Application->Initialize();
    form_ = std::make_unique<TFTeste>(nullptr, DataTextLayout());
    form_->Show();
    QVERIFY(QTest::qWaitForWindowActive(form_->Widget()));
  }
  void cleanup() { form_.reset(); }

  // "&" in a caption shown as it stands: drawn as a doubled "&" is drawn
  // where it marks no key, read whole by assistive technology, and Alt with
  // the letter after it still presses the buttons that own that letter.
  void literalCaptionsShowTheAmpersandAndLeaveTheKeysAlone() {
    TFTeste& form = *form_;
    form.RB1->SetCaption("A - &Processo & &Anterior");
    form.RB3->SetCaption("A - &&Processo && &&Anterior");
    form.Label1->SetCaption("1 - P&D && R&&D");
    QCOMPARE(AccessibleName(form.RB1->Widget()), QString("A - &Processo & &Anterior"));
    QCOMPARE(AccessibleName(form.Label1->Widget()), QString("1 - P&D && R&&D"));
    QCOMPARE(form.RB1->Widget()->grab().toImage(), form.RB3->Widget()->grab().toImage());

    QTest::keyClick(form.Widget(), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(form.CliquesProximo, 1);
    QTest::keyClick(form.Widget(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(form.CliquesAnterior, 1);
    QVERIFY(!form.RB1->Checked());
  }

  void longLabelCaptionsWrapAboutTheirPlace_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("lines");
    QTest::newRow("fits") << "1 - Qual destes é um sistema operacional?" << 1;
    QTest::newRow("two lines") << QString::fromStdString("1 - " + LongText(130)) << 2;
    QTest::newRow("255 characters") << QString::fromStdString("10 - " + LongText(255)) << 3;
    // The line breaks after "1 - ", then inside the word.
    QTest::newRow("one long word") << "1 - " + QString(150, 'W') << 4;
    // Each line break starts a line, however short the lines.
    QTest::newRow("line breaks") << "1 - Leia o trecho:\nO ator entra.\nQual é o tempo?" << 3;
  }

  void longLabelCaptionsWrapAboutTheirPlace() {
    QFETCH(QString, caption);
    QFETCH(int, lines);
    TFTeste& form = *form_;
    form.Label1->SetCaption(caption.toStdString());
    QWidget* label = form.Label1->Widget();
    const QFontMetrics metrics(label->font());
    QCOMPARE(AccessibleName(label), caption);
    QCOMPARE(label->height(), lines * metrics.height());
    if (lines == 1) {
      // As without WordWrap: sized to the caption at the layout's place.
      QCOMPARE(label->geometry(),
               QRect(11, 40, metrics.horizontalAdvance(caption), metrics.height()));
    } else {
      QCOMPARE(label->geometry().left(), 11);
      QCOMPARE(label->width(), 604);
      // The lines stand about the centre of the one-line place.
      QVERIFY(std::abs(label->geometry().center().y() - 46) <= 1);
      const std::vector<int> ink = InkRows(label->grab().toImage());
      QVERIFY(!ink.empty());
      QVERIFY(ink.back() - ink.front() >= (lines - 1) * metrics.height());
    }
    QVERIFY(QRect(QPoint(), form.GB1->Widget()->size()).contains(label->geometry()));
    // Every character fits: the lines a word-wrapping layout of the caption
    // needs at the label's width are all within its height.
    const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 10000),
                                              Qt::TextWordWrap | Qt::TextWrapAnywhere, caption);
    QVERIFY(needed.height() <= label->height());
  }

  void longOptionCaptionsWrapBesideTheIndicator_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("fits") << "A - Linux" << false;
    QTest::newRow("255 characters") << QString::fromStdString("A - " + LongText(255)) << true;
    QTest::newRow("line breaks") << "A - Presente\ndo indicativo\nsimples" << true;
  }

  void longOptionCaptionsWrapBesideTheIndicator() {
    QFETCH(QString, caption);
    QFETCH(bool, wraps);
    TFTeste& form = *form_;
    form.RB1->SetCaption(caption.toStdString());
    QWidget* button = form.RB1->Widget();
    QCOMPARE(AccessibleName(button), caption);
    if (!wraps) {
      QCOMPARE(button->geometry(), QRect(32, 80, 577, 17));
      return;
    }
    const QFontMetrics metrics(button->font());
    QVERIFY(button->height() >= 3 * metrics.height());
    QVERIFY(std::abs(button->geometry().center().y() - 88) <= 1);
    QVERIFY(QRect(QPoint(), form.GB1->Widget()->size()).contains(button->geometry()));
    const std::vector<int> ink = InkRows(button->grab().toImage());
    QVERIFY(ink.back() - ink.front() >= 2 * metrics.height());
    // A click on the last line ticks it, as a click anywhere on it does.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                      QPoint(button->width() / 2, button->height() - 3));
    QVERIFY(form.RB1->Checked());
  }

  void rightToLeftTextsStandRightWithTheirNumberOnTheRight_data() {
    QTest::addColumn<bool>("option");  // the option button, else the label
    QTest::addColumn<QString>("text");  // %1 stands for the number
    QTest::addColumn<bool>("rightToLeft");
    const QString hebrew = "מהי מערכת הפעלה";
    QString long_hebrew;
    while (long_hebrew.size() < 200) long_hebrew += hebrew + " ";
    for (bool option : {false, true}) {
      const char* control = option ? "option" : "label";
      QTest::addRow("%s hebrew", control) << option << "%1 - " + hebrew << true;
      QTest::addRow("%s arabic", control) << option << QString("%1 - ما هو نظام التشغيل") << true;
      QTest::addRow("%s hebrew wrapped", control) << option << "%1 - " + long_hebrew << true;
      QTest::addRow("%s portuguese", control) << option << QString("%1 - Qual destes?") << false;
      QTest::addRow("%s hebrew after latin", control)
          << option << "%1 - Linux: " + hebrew << false;
    }
  }

  // A text in Hebrew or Arabic stands against the right edge and its number
  // comes first for its reader, on the right: the columns where "1" and "2"
  // are drawn lie in the right half of the control (the left half for a
  // text written left to right).
  void rightToLeftTextsStandRightWithTheirNumberOnTheRight() {
    QFETCH(bool, option);
    QFETCH(QString, text);
    QFETCH(bool, rightToLeft);
    TFTeste& form = *form_;
    vcl::TControl* control = option ? static_cast<vcl::TControl*>(form.RB1) : form.Label1;
    QImage drawn[2];
    for (int n : {1, 2}) {
      control->SetCaption(text.arg(n).toStdString());
      drawn[n - 1] = control->Widget()->grab().toImage();
    }
    QCOMPARE(drawn[0].size(), drawn[1].size());
    int first = drawn[0].width();
    int last = -1;
    for (int y = 0; y < drawn[0].height(); ++y) {
      for (int x = 0; x < drawn[0].width(); ++x) {
        if (drawn[0].pixel(x, y) != drawn[1].pixel(x, y)) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    }
    QVERIFY2(last >= 0, "the number is not drawn");
    const int half = drawn[0].width() / 2;
    if (rightToLeft) {
      QVERIFY2(first > half, qPrintable(QString("number at %1..%2").arg(first).arg(last)));
    } else {
      QVERIFY2(last < half, qPrintable(QString("number at %1..%2").arg(first).arg(last)));
    }
    QCOMPARE(control->Widget()->layoutDirection(),
             rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  }

  // SetBounds gives a self-sizing control a new place: the label wraps at
  // the new width and stands about the new middle from then on.
  void setBoundsReplacesTheLayoutsPlace() {
    TFTeste& form = *form_;
    form.Label1->SetBounds(11, 100, 300, 60);
    QCOMPARE(form.Label1->DesignBounds(), QRect(11, 100, 300, 60));
    form.Label1->SetCaption("1 - " + LongText(100));
    QWidget* label = form.Label1->Widget();
    const QFontMetrics metrics(label->font());
    QCOMPARE(label->width(), 300);
    QVERIFY(label->height() >= 2 * metrics.height());
    QVERIFY(std::abs(label->geometry().center().y() - 130) <= 1);
  }

  void thaiMarksAboveAndBelowAreDrawnWhole_data() {
    QTest::addColumn<bool>("option");  // the option button, else the label
    QTest::addColumn<QString>("text");
    for (bool option : {false, true}) {
      const char* control = option ? "option" : "label";
      QTest::addRow("%s tone over vowel", control) << option << QString("1 - นี้");
      QTest::addRow("%s vowels below", control) << option << QString("2 - ปู่ ฤดู");
      QTest::addRow("%s mixed with latin", control) << option << QString("3 - Linux ที่นี่ ญี่ปุ่น");
    }
  }

  // Thai marks stacked above and below their letters stand inside the
  // control: its ink is as tall as the same text drawn with room to spare.
  void thaiMarksAboveAndBelowAreDrawnWhole() {
    QFETCH(bool, option);
    QFETCH(QString, text);
    TFTeste& form = *form_;
    vcl::TControl* control = option ? static_cast<vcl::TControl*>(form.RB1) : form.Label1;
    control->SetCaption(text.toStdString());
    const std::vector<int> drawn = InkRows(control->Widget()->grab().toImage());
    QImage free(800, 120, QImage::Format_RGB32);
    free.fill(Qt::white);
    {
      QPainter painter(&free);
      painter.setFont(control->Widget()->font());
      painter.setPen(Qt::black);
      painter.drawText(30, 60, text);
    }
    const std::vector<int> whole = InkRows(free);
    QVERIFY(!whole.empty());
    QVERIFY(!drawn.empty());
    const int drawn_height = drawn.back() - drawn.front() + 1;
    const int whole_height = whole.back() - whole.front() + 1;
    QVERIFY2(drawn_height >= whole_height,
             qPrintable(QString("ink %1 px tall, %2 px unclipped").arg(drawn_height).arg(whole_height)));
  }

  void memoShowsItsScrollBarOnlyWhenTheLinesDoNotFit() {
    TFTeste& form = *form_;
    auto* edit = static_cast<QPlainTextEdit*>(form.Memo1->Widget());
    form.Memo1->SetVisible(true);
    for (int i = 1; i <= 5; ++i) form.Memo1->Lines().Add("linha " + std::to_string(i));
    QTRY_VERIFY(!edit->verticalScrollBar()->isVisible());
    for (int i = 6; i <= 30; ++i) form.Memo1->Lines().Add("linha " + std::to_string(i));
    QTRY_VERIFY(edit->verticalScrollBar()->isVisible());
    QVERIFY(!edit->horizontalScrollBar()->isVisible());
    // Scrolled to the end, the last line is in view.
    edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
    const QTextBlock last = edit->document()->lastBlock();
    QCOMPARE(last.text(), QString("linha 30"));
    QTextCursor end(last);
    end.movePosition(QTextCursor::EndOfBlock);
    QVERIFY(edit->viewport()->rect().contains(edit->cursorRect(end)));
    form.Memo1->Lines().Clear();
    QTRY_VERIFY(!edit->verticalScrollBar()->isVisible());
  }

  void memoIsNamedByTheLayoutAndCoveredControlsAreOutOfReach() {
    TFTeste& form = *form_;
    QCOMPARE(AccessibleName(form.Memo1->Widget()), QString("Relatório"));
    const QList<QObject*> questions = {form.Label1->Widget(), form.RB1->Widget(),
                                       form.RB2->Widget(), form.RB3->Widget()};
    auto reachable = [&] { return Reachable(form.Widget()); };
    for (QObject* control : questions) QVERIFY(reachable().contains(control));

    // Shown over the group box, the memo covers its controls (all of RB1 but
    // a column of one pixel): they are no longer reached; the group box and
    // the memo are.
    form.Memo1->SetVisible(true);
    for (QObject* control : questions) QVERIFY(!reachable().contains(control));
    QVERIFY(reachable().contains(form.GB1->Widget()));
    QVERIFY(reachable().contains(form.Memo1->Widget()));
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(form.GB1->Widget());
    QCOMPARE(group->childCount(), 0);
    QCOMPARE(group->indexOfChild(QAccessible::queryAccessibleInterface(form.RB1->Widget())), -1);

    // A memo over part of the group only hides what it covers.
    form.Memo1->SetBounds(15, 39, 601, 110);
    form.Memo1->SetVisible(true);
    QVERIFY(!reachable().contains(form.RB1->Widget()));
    QVERIFY(reachable().contains(form.RB3->Widget()));

    form.Memo1->SetVisible(false);
    for (QObject* control : questions) QVERIFY(reachable().contains(control));
  }

 private:
  std::unique_ptr<TFTeste> form_;
};

QTEST_MAIN(TTextsTest)
#include "texts_test.moc"
