// SPDX-License-Identifier: MIT
// The Aiken form of a bank: a question per line, its alternatives "A) ..."
// to "D) ...", and "ANSWER: X", as Moodle and many other tools write it.
#pragma once

#include <string>
#include <vector>

#include "quizbanco/Banco.h"
#include "quizbanco/Perfil.h"
#include "quizbanco/Texto.h"

namespace quizbanco {

// The questions in Aiken form, in order, a blank line between them. Aiken
// has no place for the question's number (questions are numbered in file
// order), the suggestions or NumAlternativas: each left out is a note,
// at the question's number. A text Aiken cannot hold on one line as it
// stands (a line break, surrounding spaces, a question that reads as an
// alternative or an answer line) is an error. Throws nothing.
EscritaTexto EscreverAiken(const Perfil& P, const std::vector<Questao>& Questoes);

// The questions of an Aiken text as Moodle reads it: the question's text
// (only the last line before the alternatives; each earlier one is a note),
// then the alternatives "A) ", "A)" or "A. " to "D) ", then "ANSWER: X"
// (whatever follows the letter, as in "ANSWER: B (Lisboa)", is not read);
// lines shorter than two characters are skipped. The questions taken are
// numbered in file order. A question with other alternatives than A to D in
// order is left out with a note; one whose answer line names none of its
// alternatives, or that has none, is an error at its line; the others are
// still read. Throws nothing.
LeituraTexto LerAiken(const Perfil& P, const std::string& Arquivo, const std::string& Texto);

}  // namespace quizbanco
