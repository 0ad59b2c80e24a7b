// SPDX-License-Identifier: MIT
// What the bank's text forms (TSV, GIFT, Aiken, Moodle XML) have in common:
// what a reader found and left out, and what a writer produced.
#pragma once

#include <string>
#include <vector>

#include "quizbanco/Banco.h"

namespace quizbanco {

// Something of a file that the bank has no place for and that was left out
// or changed (a per-answer feedback, a question name, HTML formatting), at a
// line. Um and Varios name its kind in the summary ("comentário de
// resposta", "comentários de resposta").
struct Nota {
  int Linha = 0;
  std::string Texto;
  const char* Um = "";
  const char* Varios = "";
  // The note stands for a whole question that stays out (a question of a
  // kind the bank cannot hold), not for a part of one.
  bool QuestaoInteira = false;

  bool operator==(const Nota&) const = default;
};

// What a reader made of a file: the questions it accepted, every problem that
// makes the file unusable as it stands (each at its line), and the notes.
// Beyond the first kGuardados problems, kGuardados notes and
// kQuestoesGuardadas questions only their number is kept, so that a hostile
// file cannot fill the memory.
struct LeituraTexto {
  static constexpr std::size_t kGuardados = 1000;
  static constexpr std::size_t kQuestoesGuardadas = 10000;

  std::vector<Questao> Questoes;
  std::vector<Problema> Erros;
  std::vector<Nota> Notas;
  std::size_t QuestoesAlem = 0;
  std::size_t ErrosAlem = 0;
  // Of each kind of note not kept: the first of them, and how many there are.
  std::vector<std::pair<Nota, std::size_t>> NotasAlem;

  void Aceitar(Questao Q);
  void Erro(Problema X);
  void Anotar(Nota N);
};

// What a writer made of a bank: the text, and every question that the format
// cannot hold exactly (the text is not to be used when there is one), and
// the notes of what the format has no place for.
struct EscritaTexto {
  std::string Texto;
  std::vector<Problema> Erros;
  std::vector<Nota> Notas;
};

// "Ficaram de fora: 2 comentários de resposta, 1 nome de questão." for the
// notes, counted by kind in the order of their first appearance (notes
// without a kind, which tell how the file was read, are not counted); ""
// when there are none. Throws nothing.
std::string ResumoDasNotas(const std::vector<Nota>& Notas,
                           const std::vector<std::pair<Nota, std::size_t>>& Alem = {});

}  // namespace quizbanco
