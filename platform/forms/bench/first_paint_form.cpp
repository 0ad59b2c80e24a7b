// SPDX-License-Identifier: MIT
// Start-up cost of a form built by the layer: starts like the quiz program,
// and ends the event loop at the window's first paint.
#include <QEvent>
#include <QObject>

#include "vcl/Buttons.h"
#include "vcl/DBTables.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WinMain.h"

namespace {

// Builds one form from a layout resource and stops at its first paint. CreateForm runs the
// constructor, which reads the layout and fills the published pointers; WinMain then puts an event
// filter on the form's widget and starts the loop. The filter sees the paint and terminates the
// application, so Run returns and the program ends.
class TFMedida : public vcl::TForm {
 public:  // published
  vcl::TPanel* Panel1 = nullptr;
  vcl::TGroupBox* GB1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TRadioButton* RB1 = nullptr;
  vcl::TSpeedButton* BtnProximo = nullptr;
  vcl::TMemo* Memo1 = nullptr;
  vcl::TTable* Tabela = nullptr;
  void FormActivate(vcl::TObject*) { BtnProximo->SetCaption("&Próximo >>"); }
  // Empty, but published: a handler name in the layout that does not resolve makes reading it
  // fail.
  void BtnClick(vcl::TObject*) {}

  explicit TFMedida(vcl::TComponent* Owner) : vcl::TForm(Owner) {
    // Must come before the layout is read, since the form publishes a TTable and the form classes'
    // own registration leaves table components out.
    vcl::RegisterDBClasses();
    InitInheritedComponent(":/layouts/Medida.dfm",
                           {
                               vcl::Publish("Panel1", &TFMedida::Panel1),
                               vcl::Publish("GB1", &TFMedida::GB1),
                               vcl::Publish("Label1", &TFMedida::Label1),
                               vcl::Publish("RB1", &TFMedida::RB1),
                               vcl::Publish("BtnProximo", &TFMedida::BtnProximo),
                               vcl::Publish("Memo1", &TFMedida::Memo1),
                               vcl::Publish("Tabela", &TFMedida::Tabela),
                               vcl::Publish("FormActivate", &TFMedida::FormActivate),
                               vcl::Publish("BtnClick", &TFMedida::BtnClick),
                           });
  }
};

// Null until CreateForm returns; the filter dereferences it, so it is installed only afterwards.
TFMedida* FMedida = nullptr;

// Ends the loop once the window has painted.
class TFirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched == FMedida->Widget()) {
      vcl::Application->Terminate();
    }
    // Returning false lets the paint go on to the widget; Terminate takes effect only after the
    // current event.
    return false;
  }
};

}  // namespace

int WINAPI WinMain(vcl::HINSTANCE, vcl::HINSTANCE, vcl::LPSTR, int) {
  try {
    vcl::Application->Initialize();
    vcl::Application->CreateForm(FMedida);
    TFirstPaint first_paint;
    // The widget is still hidden here and Run shows it, so the first paint cannot be missed.
    FMedida->Widget()->installEventFilter(&first_paint);
    vcl::Application->Run();
  } catch (const std::exception& error) {
    // Waits for the user to close the box, then the exit code 1 marks the run as failed.
    vcl::Application->ShowException(&error);
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) { return vcl::StartProgram(argc, argv, WinMain); }
