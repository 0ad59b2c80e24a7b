// SPDX-License-Identifier: MIT
// The GIFT form of a bank: Moodle's question import text format.
#pragma once

#include <string>
#include <vector>

#include "quizbanco/Banco.h"
#include "quizbanco/Perfil.h"
#include "quizbanco/Texto.h"

namespace quizbanco {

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
