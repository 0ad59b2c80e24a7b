// The application object: the Qt application with its exception backstop,
// the main window, the event loop and the error box.
#include <QApplication>
#include <QCoreApplication>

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
    new TQtApplication(g_argc, g_argv);
    owns_qt_application_ = true;
  }
  QApplication::setQuitOnLastWindowClosed(false);
  look::ApplyClassicLook();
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
  if (QCoreApplication::instance() == nullptr) return {};
  return QGuiApplication::applicationDisplayName().toStdString();
}

void TApplication::Shutdown() {
  DestroyComponents();
  main_form_ = nullptr;
  if (owns_qt_application_) {
    delete QCoreApplication::instance();
    owns_qt_application_ = false;
  }
}

}  // namespace vcl
