// SPDX-License-Identifier: MIT
// The TSV form of a bank: tab-separated values for spreadsheets.
#pragma once

#include <string>
#include <vector>

#include "quizbanco/Banco.h"
#include "quizbanco/Perfil.h"
#include "quizbanco/Texto.h"

namespace quizbanco {

// The column names of the profile's TSV header, in order.
std::vector<std::string> ColunasTsv(const Perfil& P);

// The questions as TSV, as spreadsheets write it (the "excel-tab" dialect
// of Python's csv module): the header line and one line per question, a cell
// that holds a tab, a line break, a quote or a backslash between quotes with
// its quotes doubled, "\n" line ends. Throws nothing.
std::string EscreverTsv(const Perfil& P, const std::vector<Questao>& Questoes);

// The questions of a TSV text as spreadsheets write it: quoted cells (which
// may hold tabs and line breaks, quotes doubled), "\r\n", "\n" or "\r" line
// ends, a UTF-8 byte-order mark; empty lines are skipped. A file of earlier
// versions of this tool (no quoted cell, and every backslash one of the
// escapes \t, \n, \r, \\) has its escapes read; in any other file a backslash
// is only a backslash. Each question has the
// line it starts on. A wrong header is the only error; every line with
// another number of cells, invalid UTF-8 or a number cell that is not an
// integer from -32767 to 32767 (NumAlternativas may be empty: blank) is an
// error at its line, and the other lines are still read. Throws nothing.
LeituraTexto LerTsv(const Perfil& P, const std::string& Arquivo, const std::string& Texto);

}  // namespace quizbanco
