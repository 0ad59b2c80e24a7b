// SPDX-License-Identifier: MIT
// The Moodle XML form of a bank: the format of Moodle's question bank export.
#pragma once

#include <string>
#include <vector>

#include "quizbanco/Banco.h"
#include "quizbanco/Perfil.h"
#include "quizbanco/Texto.h"

namespace quizbanco {

// The questions as Moodle XML "multichoice" questions that Moodle imports:
// named "Q<Controle>", single answer, fractions 100 and 0, answers in the
// order A to D (not shuffled), every text in CDATA in the format
// "plain_text" (the bank's texts are plain text: Moodle then shows "<" and
// "&" as typed), the suggestion as general feedback and, with a second
// suggestion, Sugestao1 as the feedback for any incorrect response.
// NumAlternativas, when that does not tell it (0 without a second
// suggestion, 2 with one), goes into a comment "<!-- NumAlternativas=n -->"
// in the question, which Moodle ignores. The text is read back with
// LerMoodleXml; each text that would not come back exactly (surrounding
// spaces, carriage returns, characters XML cannot hold) is an error. Throws
// nothing.
EscritaTexto EscreverMoodleXml(const Perfil& P, const std::vector<Questao>& Questoes);

// The questions of a Moodle XML text, parsed with libxml2: each
// "multichoice" question with four answers, one at fraction 100 and the
// others at 0, its texts made plain text by their format (html, markdown,
// moodle_auto_format and plain_text); the general feedback as the
// suggestion and (second suggestion) the feedback for any incorrect
// response as Sugestao1 with NumAlternativas 2, unless a comment the writer
// puts says otherwise. A name "Q<n>" gives the question's number, else it
// follows the previous one. Every other question type or shape is skipped
// and noted at its line, as are categories, other names, per-answer
// feedback and formatting. A text that is not well-formed XML is an error.
// Throws nothing.
LeituraTexto LerMoodleXml(const Perfil& P, const std::string& Arquivo, const std::string& Texto);

}  // namespace quizbanco
