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
// they are not 0 and empty. Everything Moodle would read otherwise is
// escaped: the special characters, line breaks as "\n", a wrong answer that
// looks like a weight ("%50% dos casos") behind an explicit "%0%", a text
// that looks like a format marker or holds HTML behind "[plain]". The text is
// read back with LerGift; each question that would not come back exactly
// (surrounding spaces, carriage returns) is an error. Throws nothing.
EscritaTexto EscreverGift(const Perfil& P, const std::vector<Questao>& Questoes);

// The questions of a GIFT text, read as Moodle reads them: questions split by
// blank lines, "//" comment lines ignored (except the two EscreverGift
// writes, which apply to the next question), $CATEGORY lines left out, a
// name "::Q<n>::" giving the question's number (other names are left out,
// and a question without a number follows the previous one), the text's
// format marker ([moodle], [plain], [html], [markdown]) on the question, each
// answer and each feedback, HTML and Markdown made plain text. Only
// multiple-choice questions with four answers and one right one are taken:
// "=" or a weight "%100%" marks the right one, "~" or "%0%" the wrong ones,
// other weights are refused. Text after the answers (Moodle's missing-word
// form) puts "_____" in their place. Per-answer feedback is left out.
// Every refused question is an error at its line; the others are still
// read. Throws nothing.
LeituraTexto LerGift(const Perfil& P, const std::string& Arquivo, const std::string& Texto);

}  // namespace quizbanco
