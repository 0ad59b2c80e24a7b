// SPDX-License-Identifier: MIT
// A question bank in two forms, question by question and table row by table
// row, and the checks that tell whether a quiz shows it correctly.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "quizbanco/Perfil.h"

namespace quizbanco {

// One question as a bank author writes it: texts in UTF-8.
struct Questao {
  int Controle = 0;
  std::string Pergunta;
  std::array<std::string, 4> Alternativas;  // A, B, C, D
  std::string RespostaCorreta;
  std::string Sugestao;
  std::optional<int> NumAlternativas = 0;  // nullopt: the table holds it blank
  std::string Sugestao1;                   // only with the second suggestion
  int Linha = 0;                           // line of the text file it came from, or 0

  bool operator==(const Questao&) const = default;
};

// One row of the question table; texts in UTF-8, blank texts empty.
struct LinhaPergunta {
  int Controle = 0;
  std::string Pergunta;
  std::string RespostaCorreta;
  std::string RespostaUser;
  std::optional<int> NumAlternativas;
  std::string Sugestao;
  std::string Sugestao1;

  bool operator==(const LinhaPergunta&) const = default;
};

// One row of the alternative table.
struct LinhaAlternativa {
  int Controle = 0;
  std::string Alternativa;
  std::string Descricao;

  bool operator==(const LinhaAlternativa&) const = default;
};

// The rows of a bank's two tables, in table order.
struct Tabelas {
  std::vector<LinhaPergunta> Perguntas;
  std::vector<LinhaAlternativa> Alternativas;

  bool operator==(const Tabelas&) const = default;
};

// One fault of a bank: where it is and what it is.
struct Problema {
  std::string Tabela;  // file name of the table (or of the text file)
  int Linha = 0;       // 1-based row (or line); 0 when the fault has no row
  std::string Coluna;  // column name, or "" when the message names it
  std::string Texto;   // Portuguese description

  // "Tabela, linha N, coluna C: Texto", leaving out the parts that are empty.
  std::string Descricao() const;
  bool operator==(const Problema&) const = default;
};

// Number of characters (code points) of a UTF-8 text. Throws nothing.
int Caracteres(const std::string& Utf8);

// Every problem that would make the quiz show the bank wrongly: question
// numbers missing, repeated or out of range, questions without exactly four
// alternatives in the order A, B, C, D, correct letters other than A to D,
// empty question or alternative texts, texts longer than the program's
// column binding, and (second suggestion) NumAlternativas 2 with an empty
// Sugestao1. Ordered by table, then row. Throws nothing.
std::vector<Problema> Verificar(const Perfil& P, const Tabelas& T);

// The table rows of the questions, in the order given: one question row each
// (RespostaUser blank) and its four alternative rows A to D. Throws nothing.
Tabelas ParaTabelas(const Perfil& P, const std::vector<Questao>& Questoes);

// The questions of a bank that Verificar finds sound, in question table
// order, each with the alternative rows of its number. Throws nothing; rows a
// sound bank cannot hold are left out.
std::vector<Questao> ParaQuestoes(const Perfil& P, const Tabelas& T);

// The problems of questions read from a text file, each placed at the line of
// its question and at the file's column name ("A" to "D" for an alternative),
// with the characters code page 1252 cannot hold. Throws nothing.
std::vector<Problema> VerificarQuestoes(const Perfil& P, const std::string& Arquivo,
                                        const std::vector<Questao>& Questoes);

}  // namespace quizbanco
