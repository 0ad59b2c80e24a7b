// SPDX-License-Identifier: MIT
// The graphical entry function: start-up guard, window creation, event loop.
#include <exception>

#include "PastaDoBanco.h"
#include "Principal.h"

int WINAPI WinMain(vcl::HINSTANCE, vcl::HINSTANCE, vcl::LPSTR, int) {
  // The boxes are titled with the project's name, as the classic platform
  // titles them by default (the program's file is its name in small letters).
  vcl::Application->SetTitle(perfil::Nome);
  principal::EntrarNaPastaDoBancoInstalado();
  try {
    vcl::Application->Initialize();
    vcl::Application->CreateForm(FPrincipal);
    vcl::Application->Run();
  } catch (const std::exception& exception) {
    // Every platform error derives from vcl::Exception; anything else that
    // reaches here (memory exhausted) is reported the same way.
    vcl::Application->ShowException(&exception);
    // A start that failed is not reported as success.
    return 1;
  } catch (...) {
    const vcl::Exception unknown("O programa encontrou um erro inesperado e vai fechar.");
    vcl::Application->ShowException(&unknown);
    return 1;
  }
  return 0;
}
