// SPDX-License-Identifier: MIT
// The bank tool's tests: the bank model's test helpers, and a command run
// inside the test process with its exit status and output.
#pragma once

#include <string>
#include <vector>

#include "Auxiliares.h"

namespace quizbanco::teste {

// The command's exit status and output.
struct Resultado {
  int Status;
  std::string Saida;
  std::string Erros;
};
Resultado Rodar(const std::vector<std::string>& Args);

}  // namespace quizbanco::teste
