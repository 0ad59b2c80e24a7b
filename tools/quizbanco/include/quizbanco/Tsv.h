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

}  // namespace quizbanco
