// SPDX-License-Identifier: MIT
// A form's key event: OnKeyDown bound from the layout, the codes and shift
// states it gets, KeyPreview before the focused control, a key taken by the
// handler, and the layout's binding errors.
#include <QApplication>
#include <QPlainTextEdit>
#include <QtTest>
#include <set>
#include <vector>

#include "testsupport/Throws.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Testing.h"

Q_DECLARE_METATYPE(vcl::TShiftState)

namespace {

const char* const kLayout = R"(object FTeclas: TFTeclas
  Left = 40
  Top = 40
  Width = 320
  Height = 200
  Caption = 'Teclas'
  KeyPreview = True
  OnKeyDown = FormKeyDown
  object RB1: TRadioButton
    Left = 16
    Top = 16
    Width = 200
    Height = 17
    Caption = 'Um'
    TabOrder = 0
  end
  object Memo1: TMemo
    Left = 16
    Top = 48
    Width = 280
    Height = 100
    TabOrder = 1
  end
end
)";

std::string LayoutWith(const std::string& from, const std::string& to) {
  std::string text = kLayout;
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("not in the layout: " + from);
  return text.replace(at, from.size(), to);
}

// A window that records every OnKeyDown and takes the keys in Tomadas.
class TFTeclas : public vcl::TForm {
 public:  // published
  vcl::TRadioButton* RB1 = nullptr;
  vcl::TMemo* Memo1 = nullptr;

  struct TTecla {
    vcl::TObject* Sender;
    vcl::Word Key;
    vcl::TShiftState Shift;
  };

  void FormKeyDown(vcl::TObject* Sender, vcl::Word& Key, vcl::TShiftState Shift) {
    Teclas.push_back({Sender, Key, Shift});
    if (Falha) throw vcl::Exception("Falha na tecla");
    if (Tomadas.count(Key) != 0) Key = 0;
  }
  void FormActivate(vcl::TObject*) {}

  explicit TFTeclas(const std::string& Layout = kLayout) : vcl::TForm(nullptr) {
    InitInheritedComponent(vcl::TLayoutText{Layout, "teclas.dfm"},
                           {
                               vcl::Publish("RB1", &TFTeclas::RB1),
                               vcl::Publish("Memo1", &TFTeclas::Memo1),
                               vcl::Publish("FormKeyDown", &TFTeclas::FormKeyDown),
                               vcl::Publish("FormActivate", &TFTeclas::FormActivate),
                           });
  }

  std::vector<TTecla> Teclas;
  std::set<vcl::Word> Tomadas;
  bool Falha = false;
};

// Shows the form and gives the focus to Widget (the window itself when null).
bool ShowWithFocusOn(TFTeclas& form, QWidget* widget) {
  form.Show();
  if (!QTest::qWaitForWindowActive(form.Widget(), 60000)) return false;
  QWidget* target = widget != nullptr ? widget : form.Widget();
  target->setFocus();
  return QTest::qWaitFor([&] { return QApplication::focusWidget() == target; }, 60000);
}

QPlainTextEdit* MemoEdit(TFTeclas& form) {
  return static_cast<QPlainTextEdit*>(form.Memo1->Widget());
}

using S = vcl::TShiftStateItem;

}  // namespace

class TKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { vcl::Application->Initialize(); }

  void theFormGetsTheKeyBeforeTheFocusedControl_data() {
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::addColumn<vcl::TShiftState>("shift");
    QTest::addColumn<QList<int>>("modifierKeys");  // pressed before, in this order
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << int(vcl::VK_ESCAPE)
                         << vcl::TShiftState{} << QList<int>{};
    QTest::newRow("Shift+A") << int(Qt::Key_A) << int(Qt::ShiftModifier) << int('A')
                             << vcl::TShiftState{S::ssShift} << QList<int>{vcl::VK_SHIFT};
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier)
                                << int(vcl::VK_RETURN) << vcl::TShiftState{S::ssCtrl}
                                << QList<int>{vcl::VK_CONTROL};
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << int(vcl::VK_DOWN)
                              << vcl::TShiftState{S::ssAlt} << QList<int>{vcl::VK_MENU};
    QTest::newRow("Ctrl+Shift+7") << int(Qt::Key_7) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << int('7') << vcl::TShiftState{S::ssCtrl, S::ssShift}
                                  << (QList<int>{vcl::VK_SHIFT, vcl::VK_CONTROL});
    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << 0x79 << vcl::TShiftState{}
                         << QList<int>{};
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << int(vcl::VK_DELETE)
                            << vcl::TShiftState{} << QList<int>{};
  }

  void theFormGetsTheKeyBeforeTheFocusedControl() {
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(int, key);
    QFETCH(vcl::TShiftState, shift);
    QFETCH(QList<int>, modifierKeys);
    TFTeclas form;
    QVERIFY(form.KeyPreview());
    QVERIFY(ShowWithFocusOn(form, form.RB1->Widget()));
    QTest::keyClick(form.RB1->Widget(), static_cast<Qt::Key>(qtKey),
                    Qt::KeyboardModifiers(modifiers));
    // Each key once, although the radio button hands the keys it does not
    // use on to the window; the modifier keys are keys of their own.
    QList<int> keys;
    for (const auto& tecla : form.Teclas) {
      QCOMPARE(tecla.Sender, static_cast<vcl::TObject*>(&form));
      keys << tecla.Key;
    }
    QCOMPARE(keys, modifierKeys + QList<int>{key});
    QVERIFY(form.Teclas.back().Shift == shift);
  }

  // A handler that sets Key to 0 keeps the key from the control; the other
  // keys reach it as before.
  void aKeyTheHandlerTakesDoesNotReachTheControl() {
    TFTeclas form;
    form.Tomadas = {'X'};
    QVERIFY(ShowWithFocusOn(form, MemoEdit(form)));
    QTest::keyClicks(MemoEdit(form), "axb");
    QCOMPARE(MemoEdit(form)->toPlainText(), QString("ab"));
    QCOMPARE(form.Teclas.size(), std::size_t{3});
    QCOMPARE(int(form.Teclas[1].Key), int('X'));
  }

  // Without KeyPreview the form gets the keys pressed while none of its
  // controls has the focus, and not those that a control passes on.
  void withoutKeyPreviewOnlyTheWindowsOwnKeys_data() {
    QTest::addColumn<bool>("fromLayout");
    QTest::newRow("KeyPreview False in the layout") << true;
    QTest::newRow("KeyPreview switched off") << false;
  }

  void withoutKeyPreviewOnlyTheWindowsOwnKeys() {
    QFETCH(bool, fromLayout);
    TFTeclas form(fromLayout ? LayoutWith("KeyPreview = True", "KeyPreview = False") : kLayout);
    if (!fromLayout) form.SetKeyPreview(false);
    QVERIFY(!form.KeyPreview());
    QVERIFY(ShowWithFocusOn(form, form.RB1->Widget()));
    QTest::keyClick(form.RB1->Widget(), Qt::Key_Escape);
    QTest::keyClick(form.RB1->Widget(), Qt::Key_Space);
    QCOMPARE(form.Teclas.size(), std::size_t{0});
    QVERIFY(form.RB1->Widget()->property("checked").toBool());

    form.Widget()->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form.Widget(), 60000);
    QTest::keyClick(form.Widget(), Qt::Key_Escape);
    QCOMPARE(form.Teclas.size(), std::size_t{1});
    QCOMPARE(int(form.Teclas[0].Key), int(vcl::VK_ESCAPE));
  }

  // Keys without a virtual-key code raise nothing.
  void aKeyWithoutACodeRaisesNothing() {
    TFTeclas form;
    QVERIFY(ShowWithFocusOn(form, MemoEdit(form)));
    QTest::keyClick(MemoEdit(form), Qt::Key_Eacute);
    QTest::keyClick(MemoEdit(form), Qt::Key_Escape);
    QCOMPARE(form.Teclas.size(), std::size_t{1});
    QCOMPARE(int(form.Teclas[0].Key), int(vcl::VK_ESCAPE));
  }

  // What the handler throws is shown in the error box and the next key is
  // raised again.
  void aHandlerThatThrowsShowsTheErrorAndGoesOn() {
    TFTeclas form;
    QVERIFY(ShowWithFocusOn(form, form.RB1->Widget()));
    vcl::TDialogWatcher watcher;
    form.Falha = true;
    QTest::keyClick(form.RB1->Widget(), Qt::Key_Escape);
    // Once, although the focus is not back yet when the key goes on to the
    // window after the box.
    QTRY_VERIFY_WITH_TIMEOUT(!watcher.Dialogs().empty(), 60000);
    QCOMPARE(watcher.Dialogs().size(), std::size_t{1});
    QCOMPARE(watcher.Dialogs()[0].Text, std::string("Falha na tecla"));
    form.Falha = false;
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form.RB1->Widget(), 60000);
    QTest::keyClick(form.RB1->Widget(), Qt::Key_Escape);
    QCOMPARE(form.Teclas.size(), std::size_t{2});
  }

  void bindingErrorsNameTheLineAndTheCause_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain method on OnKeyDown")
        << "OnKeyDown = FormKeyDown"
        << "OnKeyDown = FormActivate"
        << "teclas.dfm, linha 8: O evento OnKeyDown de TFTeclas pede um método de tecla "
           "(Sender, Key, Shift) (componente FTeclas)";
    QTest::newRow("key method on OnActivate")
        << "OnKeyDown = FormKeyDown"
        << "OnActivate = FormKeyDown"
        << "teclas.dfm, linha 8: A classe TFTeclas não tem o evento de tecla OnActivate "
           "(componente FTeclas)";
    QTest::newRow("key method on a control")
        << "Caption = 'Um'"
        << "OnKeyDown = FormKeyDown"
        << "teclas.dfm, linha 14: A classe TRadioButton não tem o evento de tecla OnKeyDown "
           "(componente RB1)";
    QTest::newRow("unknown key event")
        << "OnKeyDown = FormKeyDown"
        << "OnKeyUp = FormKeyDown"
        << "teclas.dfm, linha 8: A classe TFTeclas não tem o evento de tecla OnKeyUp "
           "(componente FTeclas)";
  }

  void bindingErrorsNameTheLineAndTheCause() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    const std::string layout = LayoutWith(from.toStdString(), to.toStdString());
    const auto result = testsupport::ThrowsWithMessage<vcl::EReadError>(
        [&] { TFTeclas form(layout); }, message.toStdString());
    QVERIFY2(result, result.message());
  }
};

QTEST_MAIN(TKeysTest)
#include "keys_test.moc"
