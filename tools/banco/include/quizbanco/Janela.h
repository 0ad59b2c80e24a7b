// SPDX-License-Identifier: MIT
// How the quiz window shows a bank's texts: the room its layout gives each
// text at 96 DPI, measured with the metrics of the window's font (MS Sans
// Serif 8 points, the 13-pixel bitmap face), and the characters it would not
// show as they stand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quizbanco/Banco.h"
#include "quizbanco/Perfil.h"

namespace quizbanco {

// Where the window shows a kind of text: the width its lines wrap at and how
// many lines fit its place before the window has to grow for them, in
// pixels and lines.
struct Lugar {
  int Largura = 0;
  int Linhas = 0;
};

// The places of the question (Label1) and of an alternative (the option
// buttons' captions, beside their indicator; the last button has the least
// room), read from the window's layout. Throws nothing.
Lugar LugarDaPergunta();
Lugar LugarDaAlternativa();

// The width in pixels of one line of Windows-1252 text in the window's font.
int LarguraNaJanela(std::string_view Texto1252);

// The lines a UTF-8 text takes when wrapped at Largura pixels as the window
// wraps it: line breaks are kept, lines are broken at spaces, and a word
// wider than the line starts a line of its own and is broken where each
// line ends. Largo, when given, receives the first such word.
int LinhasNaJanela(const std::string& Utf8, int Largura, std::string* Largo = nullptr);

// Warnings (not problems: the bank works) about the texts of a bank: a
// question or alternative that, after its number or letter, takes more
// lines than its place holds, or has a word wider than the place, and any text (suggestions too) with a
// character the window would not show as it stands (a tab, a carriage
// return or another control character, a soft hyphen, a character the font
// has no glyph for). Each at its table, row and column. Throws nothing.
std::vector<Problema> AvisosDaJanela(const Perfil& P, const Tabelas& T);

}  // namespace quizbanco
