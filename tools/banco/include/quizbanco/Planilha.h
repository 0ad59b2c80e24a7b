// SPDX-License-Identifier: MIT
// The spreadsheet forms of a bank: one sheet of cells, a header row naming
// the columns and one row per question, written as text in one of two
// dialects, tab-separated (TSV) or comma-separated (CSV, with ";" or ",").
#pragma once

#include <optional>
#include <string>
#include <string_view>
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

// How the bytes of a text file are read as characters.
enum class Codificacao {
  Automatica,   // UTF-16 by its byte-order mark, else UTF-8, else Windows-1252
  Utf8,         // UTF-8, with or without a byte-order mark
  Utf16,        // UTF-16, little-endian unless a byte-order mark says otherwise
  Windows1252,  // Windows' code page for Western European languages
};

// The encoding that a --codificacao value names ("utf-8", "utf-16",
// "windows-1252", and the usual other spellings, in any case), or nullopt.
std::optional<Codificacao> AchaCodificacao(std::string_view Nome);

// The names --codificacao takes, for messages: "utf-8, utf-16 ou windows-1252".
std::string NomesDasCodificacoes();

// The text of a file in the encoding named, as UTF-8 with a UTF-8 byte-order
// mark in front, so that a reader knows it is UTF-8 and guesses nothing; a
// UTF-16 text's unpaired halves become U+FFFD. Utf8 leaves the bytes as they
// are (the reader reports what is not UTF-8). Precondition: C is not
// Automatica. Throws nothing.
std::string ParaUtf8(std::string_view Bytes, Codificacao C);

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
// ends. The encoding is told as spreadsheets save it: UTF-16 by its
// byte-order mark, UTF-8 by its mark or by being valid, and a text that is
// not UTF-8 and holds no UTF-8 sequence at all is Windows-1252 (a note says
// so); a text mixing UTF-8 with other bytes has each row that is not UTF-8
// refused. Empty lines are skipped; rows whose cells are all empty (a sheet's
// trailing rows of separators) are skipped with a note. With D.Escapes, a
// file of earlier versions of this tool (no quoted cell, and every backslash
// one of the escapes \t, \n, \r, \\) has its escapes read; in any other file
// a backslash is only a backslash. Each question has the line it starts on.
// A wrong header is the only error; every row with another number of cells,
// invalid UTF-8 or a number cell that is not an integer from -32767 to 32767
// (NumAlternativas may be empty: blank) is an error at its line, and the
// other rows are still read. Throws nothing.
LeituraTexto LerPlanilha(const Perfil& P, const Dialeto& D, const std::string& Arquivo,
                         const std::string& Texto);

// One row of a sheet stored as cells (a spreadsheet's own file): its number
// and its cells from the first column, text as the sheet shows it.
struct LinhaDaPlanilha {
  int Linha = 0;
  std::vector<std::string> Celulas;
};

// The questions of a sheet's rows, read as LerPlanilha reads a text's: the
// first row that is not empty is the header; a row shorter than the header
// has empty cells at the end. Throws nothing.
LeituraTexto LerLinhasDaPlanilha(const Perfil& P, const std::string& Arquivo,
                                 std::vector<LinhaDaPlanilha> Linhas);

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
