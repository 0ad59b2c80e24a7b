// SPDX-License-Identifier: MIT
// A command of the bank tool run inside the test process.
#include "Rodar.h"

#include <sstream>

#include "quizbanco/Comando.h"

namespace quizbanco::teste {

Resultado Rodar(const std::vector<std::string>& Args) {
  std::ostringstream out, err;
  int status = Executar(Args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace quizbanco::teste
