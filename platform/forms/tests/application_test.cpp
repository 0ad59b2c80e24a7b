// SPDX-License-Identifier: MIT
// The application object as a program uses it: StartProgram, Initialize
// creating the Qt application with the classic look, the event loop's
// backstop for exceptions, and Close ending Run.
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QStyle>
#include <QTimer>
#include <QtTest>
#include <string>
#include <vector>

#include "TestForm.h"
#include "vcl/Testing.h"
#include "vcl/WinMain.h"

using TKind = vcl::TDialogWatcher::TRecord::TKind;

class TApplicationTest : public QObject {
  Q_OBJECT

 public:
  std::string CommandLine, ExpectedCommandLine;

 private slots:
  void initializeCreatedTheQtApplication() {
    QVERIFY(QCoreApplication::instance() != nullptr);
    QCOMPARE(QApplication::style()->name(), QString("windows"));
    const QPalette palette = QApplication::palette();
    QCOMPARE(palette.color(QPalette::Window), QColor(0xD4, 0xD0, 0xC8));
    QCOMPARE(palette.color(QPalette::Button), QColor(0xD4, 0xD0, 0xC8));
    QCOMPARE(palette.color(QPalette::Highlight), QColor(0x0A, 0x24, 0x6A));
    QCOMPARE(QApplication::font().pixelSize(), 11);
    if (QFile::exists("/usr/share/wine/fonts/ms_sans_serif.ttf")) {
      QCOMPARE(QFontInfo(QApplication::font()).family(), QString("MS Sans Serif"));
    }
    QCOMPARE(CommandLine, ExpectedCommandLine);
  }

  // The program was started with Qt's own options: none of them reaches Qt.
  void qtOptionsOnTheCommandLineChangeNothing() {
    QCOMPARE(QCoreApplication::arguments().size(), qsizetype{1});
    QCOMPARE(QGuiApplication::platformName(), QString(qgetenv("QT_QPA_PLATFORM")));
    QVERIFY(!QGuiApplication::isRightToLeft());
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    teste::TFTeste* form = nullptr;
    vcl::Application->CreateForm(form);
    form->Show();
    QWidget* window = form->Widget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QString("Questão de teste"));
    QCOMPARE(window->frameGeometry(), QRect(116, 140, 641, 352));
    QVERIFY(!window->isRightToLeft());
    QCOMPARE(QApplication::style()->name(), QString("windows"));
    delete form;
  }

  void loopShowsEscapedExceptionsAndGoesOn() {
    vcl::TDialogWatcher watcher;
    int after = 0;
    QTimer::singleShot(0, [] { throw vcl::Exception("Falha fora de um evento do layout"); });
    QTimer::singleShot(0, [&] { ++after; });
    QTRY_COMPARE(after, 1);
    QCOMPARE(watcher.Dialogs().size(), std::size_t{1});
    QCOMPARE(watcher.Dialogs()[0].Kind, TKind::Error);
    QCOMPARE(watcher.Dialogs()[0].Text, std::string("Falha fora de um evento do layout"));
  }

  void closeOfTheMainWindowEndsRun() {
    teste::TFTeste* form = nullptr;
    vcl::Application->CreateForm(form);
    QCOMPARE(vcl::Application->MainForm(), form);
    vcl::TDialogWatcher watcher;
    form->AoProximo = [form] {
      vcl::ShowMessage("Fim");
      form->Close();
    };
    QTimer::singleShot(0, form->Widget(), [form] { form->BtnProximo->Click(); });
    vcl::Application->Run();
    QVERIFY(!vcl::Application->Running());
    QVERIFY(!form->Visible());
    QCOMPARE(form->Ativacoes, 1);
    QCOMPARE(watcher.Dialogs().size(), std::size_t{1});
    // The form stays until the program ends; StartProgram destroys it.
  }
};

namespace {

int argc_ = 0;
char** argv_ = nullptr;

std::string& ExpectedCommandLine() {
  static std::string line;
  return line;
}

}  // namespace

// At namespace scope, as a program's entry function is (on Windows it has C
// linkage, and the one of <windows.h>).
int WINAPI WinMain(vcl::HINSTANCE Instance, vcl::HINSTANCE Previous, vcl::LPSTR CmdLine,
                   int CmdShow) {
  if (Instance != nullptr || Previous != nullptr || CmdShow != vcl::SW_SHOWNORMAL) return 2;
  vcl::Application->Initialize();
  TApplicationTest test;
  test.CommandLine = CmdLine;
  test.ExpectedCommandLine = ExpectedCommandLine();
  return QTest::qExec(&test, argc_, argv_);
}

int main(int argc, char** argv) {
  argc_ = argc;
  argv_ = argv;
  // The program's own command line holds Qt's options, each of which would
  // change the window or stop the start if Qt read it; the test functions
  // take the real one.
  std::vector<char*> program = {argv[0]};
  static char options[][24] = {"-reverse",      "-qwindowtitle",       "Outro",
                               "-platform",     "nenhuma",             "-qwindowgeometry",
                               "300x200+0+0",   "-platformpluginpath", "nenhures",
                               "-style",        "fusion"};
  for (char* option : options) program.push_back(option);
  program.push_back(nullptr);
  for (std::size_t i = 1; i + 1 < program.size(); ++i) {
    ExpectedCommandLine() += (i > 1 ? " " : "") + std::string(program[i]);
  }
  const int result =
      vcl::StartProgram(static_cast<int>(program.size()) - 1, program.data(), WinMain);
  // The forms and the Qt application are gone once StartProgram returns.
  if (QCoreApplication::instance() != nullptr || vcl::Application->ComponentCount() != 0) return 3;
  return result;
}

#include "application_test.moc"
