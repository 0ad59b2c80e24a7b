// SPDX-License-Identifier: MIT
// quizbanco: the bank authors' tool (conferir, exportar, importar).
#include <iostream>
#include <string>
#include <vector>

#include "paradox/System.h"
#include "quizbanco/Comando.h"

int main(int argc, char** argv) {
  paradox::UseUtf8Console();
  return quizbanco::Executar(paradox::Utf8Arguments(argc, argv), std::cout, std::cerr);
}
