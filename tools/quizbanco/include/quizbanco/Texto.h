// What the bank's text forms (TSV, GIFT) have in common: the error of a
// text that does not follow its format.
#pragma once

#include <stdexcept>
#include <string>

namespace quizbanco {

// A text file that does not follow its format. what() is Portuguese and
// reads "ARQUIVO, linha N: motivo".
class ErroFormato : public std::runtime_error {
 public:
  ErroFormato(const std::string& Arquivo, int Linha, const std::string& Motivo);
  int Linha() const { return linha_; }

 private:
  int linha_;
};

}  // namespace quizbanco
