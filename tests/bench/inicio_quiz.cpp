// SPDX-License-Identifier: MIT
// Start-up benchmark: the program's own start, ended at the first paint of
// the window once question 1 is on screen.
#include <QApplication>

#include "Principal.h"
#include "testsupport/PrimeiraPintura.h"

namespace {

int WINAPI Medicao(vcl::HINSTANCE, vcl::HINSTANCE, vcl::LPSTR, int) {
  vcl::Application->Initialize();
  // The first paint once the window shows question 1 ends the program as
  // closing its window does.
  testsupport::PrimeiraPintura Filtro(
      [](QObject*) {
        return FPrincipal != nullptr && FPrincipal->Label1->Caption().rfind("1 - ", 0) == 0;
      },
      [] { FPrincipal->Close(); });
  vcl::Application->CreateForm(FPrincipal);
  vcl::Application->Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return vcl::StartProgram(argc, argv, Medicao); }
