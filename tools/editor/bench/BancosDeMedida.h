// SPDX-License-Identifier: MIT
// The inputs the editor's benchmarks measure: a bank of the program with the
// most questions at every field's limit, and a long GIFT file, both made the
// same way at every run.
#pragma once

#include <string>

#include "quizbanco/Perfil.h"

namespace editor::medida {

// The profile whose bank has the most questions.
const quizbanco::Perfil& MaiorPerfil();

// Writes into Pasta the two tables of P with every number filled and every
// text at 255 characters, accented, in the Paradox version Versao.
void GravarBancoNoLimite(const quizbanco::Perfil& P, const std::string& Pasta, int Versao = 7);

// Copies the two tables of P from the folder De into Para.
void CopiarBanco(const quizbanco::Perfil& P, const std::string& De, const std::string& Para);

// A GIFT text of Quantas multiple-choice questions: named ones, unnamed ones
// that follow, general feedback, the two comment lines the bank keeps,
// per-answer feedback (left out on import), accents and escapes.
std::string TextoGift(int Quantas);

}  // namespace editor::medida
