// The bank's text forms: tab-separated values for spreadsheets, and Moodle's
// GIFT format.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "quizbanco/Banco.h"
#include "quizbanco/Perfil.h"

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

// The column names of the profile's TSV header, in order.
std::vector<std::string> ColunasTsv(const Perfil& P);

// The questions as TSV: the header line and one line per question, cells
// escaped (\t, \n, \r, \\), "\n" line ends. Throws nothing.
std::string EscreverTsv(const Perfil& P, const std::vector<Questao>& Questoes);

// The questions of a TSV text (a UTF-8 byte-order mark and "\r\n" line ends
// are accepted; empty lines are skipped), each with its line number. Arquivo
// names the text in errors. Throws ErroFormato for a wrong header, a line
// with another number of cells, a bad escape, invalid UTF-8, or a number
// cell that is not an integer from -32767 to 32767 (NumAlternativas may be
// empty: blank).
std::vector<Questao> LerTsv(const Perfil& P, const std::string& Arquivo, const std::string& Texto);

// The questions as GIFT multiple-choice questions named "Q<Controle>", the
// right answer marked "=", the suggestion as general feedback ("####"), and
// NumAlternativas and Sugestao1, which GIFT has no place for, in comment lines
// just before the question ("// NumAlternativas=2", "// Sugestao1=...") when
// they are not 0 and empty. Throws nothing.
std::string EscreverGift(const Perfil& P, const std::vector<Questao>& Questoes);

// The questions of a GIFT text. Each must be a multiple-choice question with
// exactly four answers, one of them right; its number comes from a name
// "Q<n>", else it follows the previous question's. Comment lines of the form
// EscreverGift writes are read back; other comments, $CATEGORY lines and a
// leading [plain]/[moodle]/[html]/[markdown] marker are ignored, as are
// per-answer feedback texts. Surrounding spaces of texts are trimmed.
// Throws ErroFormato (with the line where the question starts) otherwise.
std::vector<Questao> LerGift(const Perfil& P, const std::string& Arquivo, const std::string& Texto);

}  // namespace quizbanco
