// SPDX-License-Identifier: MIT
// The spreadsheet forms of a bank: one sheet of cells, a header row naming
// the columns and one row per question, written as text in one of two
// dialects, tab-separated (TSV) or comma-separated (CSV, with ";" or ",").
#pragma once

#include <string>
#include <vector>

#include "quizbanco/Banco.h"
#include "quizbanco/Perfil.h"
#include "quizbanco/Texto.h"

namespace quizbanco {

// How a spreadsheet's text separates and quotes its cells.
struct Dialeto {
  char Separador = '\t';  // between the cells of a row
  // Whether a file without quoted cells may hold the backslash escapes (\t,
  // \n, \r, \\) that earlier versions of this tool wrote in TSV; the writer
  // then also quotes every cell with a backslash, so that none is read as one.
  bool Escapes = true;
  const char* Nome = "TSV";  // as messages name the dialect
};

// Tab-separated, as spreadsheets save "text (tab-separated)".
inline constexpr Dialeto kTsv{'\t', true, "TSV"};
// Semicolon-separated, as spreadsheets in Portuguese locales save CSV.
inline constexpr Dialeto kCsv{';', false, "CSV"};

// The column names of the profile's header row, in order.
std::vector<std::string> ColunasTsv(const Perfil& P);

// The questions as spreadsheets write them in the dialect: the header row and
// one row per question, a cell that holds the separator, a line break or a
// quote (and in TSV a backslash) between quotes with its quotes doubled,
// "\n" line ends. Throws nothing.
std::string EscreverPlanilha(const Perfil& P, const Dialeto& D,
                             const std::vector<Questao>& Questoes);

// The questions of a spreadsheet's text: quoted cells (which may hold
// separators and line breaks, quotes doubled), "\r\n", "\n" or "\r" line
// ends, a UTF-8 byte-order mark; empty lines are skipped. With D.Escapes, a
// file of earlier versions of this tool (no quoted cell, and every backslash
// one of the escapes \t, \n, \r, \\) has its escapes read; in any other file
// a backslash is only a backslash. Each question has the line it starts on.
// A wrong header is the only error; every row with another number of cells,
// invalid UTF-8 or a number cell that is not an integer from -32767 to 32767
// (NumAlternativas may be empty: blank) is an error at its line, and the
// other rows are still read. Throws nothing.
LeituraTexto LerPlanilha(const Perfil& P, const Dialeto& D, const std::string& Arquivo,
                         const std::string& Texto);

// The TSV and CSV dialects, as the format table names their readers and
// writers. Throw nothing.
inline std::string EscreverTsv(const Perfil& P, const std::vector<Questao>& Questoes) {
  return EscreverPlanilha(P, kTsv, Questoes);
}
inline LeituraTexto LerTsv(const Perfil& P, const std::string& Arquivo, const std::string& Texto) {
  return LerPlanilha(P, kTsv, Arquivo, Texto);
}
inline LeituraTexto LerCsv(const Perfil& P, const std::string& Arquivo, const std::string& Texto) {
  return LerPlanilha(P, kCsv, Arquivo, Texto);
}

}  // namespace quizbanco
