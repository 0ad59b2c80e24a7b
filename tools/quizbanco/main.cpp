// quizbanco: the bank authors' tool (conferir, exportar, importar).
#include <iostream>
#include <string>
#include <vector>

#include "quizbanco/Comando.h"

int main(int argc, char** argv) {
  return quizbanco::Executar(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
