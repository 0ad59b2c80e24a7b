// SPDX-License-Identifier: MIT
// The question bank's schema: every column of the two tables as the programs
// bind them, with its type, its width and which programs declare it. The same
// for every profile; the window's layout, the bank tool and the test banks
// follow it.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace quiz {

enum class TipoColuna {
  Inteiro,  // an integer binding (TIntegerField)
  Texto,    // a text binding of at most Largura characters (TStringField)
};

// Which programs' tables declare a column.
enum class Presenca {
  Sempre,              // every program
  ComSegundaSugestao,  // only the programs whose profile has the second suggestion
};

struct Coluna {
  std::string_view Nome;
  TipoColuna Tipo;
  int Largura;  // most characters of a text; 0 for an integer
  Presenca Onde;
};

// The question table's columns, in the order the window binds them.
inline constexpr Coluna ColunasPerguntas[] = {
    {"Controle", TipoColuna::Inteiro, 0, Presenca::Sempre},
    {"Pergunta", TipoColuna::Texto, 255, Presenca::Sempre},
    {"RespostaCorreta", TipoColuna::Texto, 1, Presenca::Sempre},
    {"RespostaUser", TipoColuna::Texto, 1, Presenca::Sempre},
    {"NumAlternativas", TipoColuna::Inteiro, 0, Presenca::Sempre},
    {"Sugestao", TipoColuna::Texto, 255, Presenca::Sempre},
    {"Sugestao1", TipoColuna::Texto, 255, Presenca::ComSegundaSugestao},
};

// The alternative table's columns, in the order the window binds them.
inline constexpr Coluna ColunasAlternativas[] = {
    {"Controle", TipoColuna::Inteiro, 0, Presenca::Sempre},
    {"Alternativa", TipoColuna::Texto, 1, Presenca::Sempre},
    {"Descricao", TipoColuna::Texto, 255, Presenca::Sempre},
};

// The columns of Tabela that a program with (or without) the second
// suggestion declares, in order. Throws only std::bad_alloc.
inline std::vector<Coluna> ColunasDoPrograma(std::span<const Coluna> Tabela, bool SegundaSugestao) {
  std::vector<Coluna> Colunas;
  for (const Coluna& C : Tabela) {
    if (C.Onde == Presenca::Sempre || SegundaSugestao) Colunas.push_back(C);
  }
  return Colunas;
}

// The column of Tabela named Nome, at compile time: a name that is not one
// of its columns does not compile.
consteval Coluna ColunaDe(std::span<const Coluna> Tabela, std::string_view Nome) {
  for (const Coluna& C : Tabela) {
    if (C.Nome == Nome) return C;
  }
  throw "not a column of the table";  // never a constant expression
}

}  // namespace quiz
