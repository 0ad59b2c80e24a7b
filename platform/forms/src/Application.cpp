// SPDX-License-Identifier: MIT
// The application object: the Qt application with its exception backstop,
// the main window, the event loop and the error box.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Internal.h"
#include "Look.h"
#include "vcl/Forms.h"

namespace vcl {
namespace {

int g_argc = 1;
char g_program_name[] = "questionario";
char* g_default_argv[] = {g_program_name, nullptr};
char** g_argv = g_default_argv;

// The Qt application: an exception that escapes an event's dispatch is shown
// in the error box, and the loop goes on.
class TQtApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    bool result = false;
    GuardedCall([&] { result = QApplication::notify(receiver, event); });
    return result;
  }
};

const QCoreApplication* g_cleanup_registered_for = nullptr;

const char* const kIconResource = ":/MAINICON";

// While the Qt application starts: Qt's messages wait here, and a fatal one
// (no platform plugin could start: there is no display) ends the program
// with one line of ours instead of Qt's abort.
QtMessageHandler g_previous_handler = nullptr;
struct TStartMessage {
  QtMsgType Type;
  std::string Category;
  QString Text;
};
std::vector<TStartMessage>* g_start_messages = nullptr;

std::string ProgramName() {
  const std::string path = g_argv[0] != nullptr ? g_argv[0] : "";
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void StartMessageHandler(QtMsgType Type, const QMessageLogContext& Context,
                         const QString& Message) {
  if (Type != QtFatalMsg) {
    g_start_messages->push_back(
        {Type, Context.category != nullptr ? Context.category : "", Message});
    return;
  }
#ifdef _WIN32
  // No display to name: Qt's own handler tells it in a message box, which a
  // GUI-subsystem program without a console needs.
  g_previous_handler(Type, Context, Message);
  return;
#endif
  const std::string program = ProgramName();
  const char* display = std::getenv("DISPLAY");
  const std::string where = display != nullptr && *display != '\0'
                                ? std::string("a tela ") + display + " não pôde ser aberta"
                                : std::string("não há tela (DISPLAY não está definido)");
  const std::string line = program + ": é preciso uma sessão gráfica para abrir a janela, e " +
                           where + ". Para experimentar sem tela: xvfb-run -a " +
                           (g_argv[0] != nullptr ? g_argv[0] : program) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

// What Qt is given of the command line: the program's name alone. The
// programs take no arguments, and Qt's own (-reverse, -platform,
// -qwindowgeometry and the like) would change the window from outside.
int g_qt_argc = 1;
char* g_qt_argv[] = {nullptr, nullptr};

void CreateQtApplication() {
  std::vector<TStartMessage> messages;
  g_start_messages = &messages;
  g_previous_handler = qInstallMessageHandler(StartMessageHandler);
  g_qt_argc = 1;
  g_qt_argv[0] = g_argv[0] != nullptr ? g_argv[0] : g_program_name;
  new TQtApplication(g_qt_argc, g_qt_argv);
  qInstallMessageHandler(g_previous_handler);
  g_start_messages = nullptr;
  for (const TStartMessage& message : messages) {
    g_previous_handler(message.Type,
                       QMessageLogContext(nullptr, 0, nullptr, message.Category.c_str()),
                       message.Text);
  }
}

}  // namespace

TApplication* Application = new TApplication(nullptr);

namespace internal {

void SetArguments(int argc, char** argv) {
  if (argc > 0 && argv != nullptr) {
    g_argc = argc;
    g_argv = argv;
  }
}

}  // namespace internal

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  if (QCoreApplication::instance() == nullptr) {
#ifdef _WIN32
    // Entered at WinMain, not through StartProgram: the C runtime holds the
    // arguments, and the forms and the Qt application go when the program
    // ends, as StartProgram would do.
    if (g_argv == g_default_argv && __argc > 0 && __argv != nullptr) {
      g_argc = __argc;
      g_argv = __argv;
      std::atexit([] { Application->Shutdown(); });
    }
#endif
    CreateQtApplication();
    owns_qt_application_ = true;
  }
  QApplication::setQuitOnLastWindowClosed(false);
  look::ApplyClassicLook();
  // The program's icon resource, as the classic platform names it, is the
  // icon of its windows too.
  if (QFile::exists(kIconResource)) QApplication::setWindowIcon(QIcon(kIconResource));
  EnsureInitialized();
}

void TApplication::EnsureInitialized() {
  if (QCoreApplication::instance() == nullptr) Initialize();
  if (g_cleanup_registered_for != QCoreApplication::instance()) {
    g_cleanup_registered_for = QCoreApplication::instance();
    // Runs first thing in the Qt application's destructor, while widgets can
    // still be destroyed.
    qAddPostRoutine(&TApplication::DestroyFormsAtQtExit);
  }
}

void TApplication::DestroyFormsAtQtExit() {
  Application->DestroyComponents();
  Application->main_form_ = nullptr;
  g_cleanup_registered_for = nullptr;
}

void TApplication::FormCreated(TForm* Form) {
  if (main_form_ == nullptr) main_form_ = Form;
}

void TApplication::FormDestroyed(TForm* Form) {
  if (main_form_ == Form) main_form_ = nullptr;
}

void TApplication::Run() {
  EnsureInitialized();
  if (main_form_ == nullptr) return;
  main_form_->Show();
  running_ = true;
  QApplication::exec();
  running_ = false;
}

void TApplication::Terminate() {
  if (running_) QCoreApplication::exit(0);
}

void TApplication::ShowException(const std::exception* E) {
  internal::ShowBox(TDialogWatcher::TRecord::TKind::Error, E != nullptr ? E->what() : "");
}

std::string TApplication::Title() const {
  if (!title_.empty()) return title_;
  if (QCoreApplication::instance() == nullptr) return {};
  return QGuiApplication::applicationDisplayName().toStdString();
}

void TApplication::SetTitle(std::string Value) { title_ = std::move(Value); }

void TApplication::Shutdown() {
  DestroyComponents();
  main_form_ = nullptr;
  if (owns_qt_application_) {
    delete QCoreApplication::instance();
    owns_qt_application_ = false;
  }
}

}  // namespace vcl
