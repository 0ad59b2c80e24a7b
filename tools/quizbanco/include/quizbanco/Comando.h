// SPDX-License-Identifier: MIT
// The quizbanco command line: conferir, exportar and importar (check, export
// and import) of question banks.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quizbanco {

// Exit statuses of the command.
enum Saida : int {
  kCorreto = 0,    // done; check: the bank is sound
  kProblemas = 1,  // check found problems; export or import refused the bank
  kIlegivel = 2,   // a file cannot be read or written, or the command line is wrong
};

// Runs the command whose arguments (without the program name) are Args,
// writing its report to Out and its errors to Err. Returns a Saida value.
// Throws nothing.
int Executar(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err);

}  // namespace quizbanco
