// SPDX-License-Identifier: MIT
// The spreadsheets' own files, read without saving them as text: Excel's
// .xlsx (Office Open XML) and LibreOffice's .ods (OpenDocument), both zip
// archives of XML.
#pragma once

#include <string>

#include "quizbanco/Perfil.h"
#include "quizbanco/Texto.h"

namespace quizbanco {

// The questions of the first sheet of an .xlsx file's bytes, its rows read
// as LerLinhasDaPlanilha reads them: shared and inline strings, numbers as
// the file stores them, empty cells, line breaks inside cells. A file that
// is no such archive, or lacks the parts a workbook has, is one error.
// Throws nothing.
LeituraTexto LerXlsx(const Perfil& P, const std::string& Arquivo, const std::string& Bytes);

// The same for the first table of an .ods file's bytes: each paragraph of a
// cell one line of its text, repeated rows and cells as many times as they
// repeat (empty ones at the end left out).
LeituraTexto LerOds(const Perfil& P, const std::string& Arquivo, const std::string& Bytes);

}  // namespace quizbanco
