// SPDX-License-Identifier: MIT
// The build profiles of the programs as the bank tool sees them.
#pragma once

#include <span>
#include <string_view>

namespace quizbanco {

// What the tool needs of a program's build profile. The values come from the
// same profile files the programs are built from.
struct Perfil {
  const char* Chave;               // the profile's folder name, "kestrova"
  const char* Nome;                // "Kestrova"
  int MaiorQuestao;                // questions are numbered 1 to this
  const char* TabelaPerguntas;     // "Kestrova1.db"
  const char* TabelaAlternativas;  // "Kestrova2.db"
  bool SegundaSugestao;            // the question table has Sugestao1
  int CapacidadeRelatorio;         // entries of each of the report's lists
};

// Every profile of the table linked in, in its order: the shipped programs'
// (banco_perfis, generated from profiles/*/Ajustes.cmake) in the tool,
// the tests' own table in its tests. Throws nothing.
std::span<const Perfil> Perfis();

// The profile of that key, or null. Throws nothing.
const Perfil* AchaPerfil(std::string_view Chave);

}  // namespace quizbanco
