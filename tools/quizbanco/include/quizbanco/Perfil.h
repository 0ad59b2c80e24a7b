// SPDX-License-Identifier: MIT
// The build profiles of the two programs as the bank tool sees them.
#pragma once

#include <span>
#include <string_view>

namespace quizbanco {

// What the tool needs of a program's build profile. The values come from the
// same profile files the programs are built from.
struct Perfil {
  const char* Chave;               // "kestrova", "orlisk"
  const char* Nome;                // "Kestrova"
  int MaiorQuestao;                // questions are numbered 1 to this
  const char* TabelaPerguntas;     // "Kestrova1.db"
  const char* TabelaAlternativas;  // "Kestrova2.db"
  bool SegundaSugestao;            // the question table has Sugestao1
  int CapacidadeRelatorio;
};

// Every profile, in the build's order. Throws nothing.
std::span<const Perfil> Perfis();

// The profile of that key, or null. Throws nothing.
const Perfil* AchaPerfil(std::string_view Chave);

}  // namespace quizbanco
