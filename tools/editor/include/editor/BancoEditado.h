// SPDX-License-Identifier: MIT
// The bank a teacher is editing: every question number the program draws,
// filled or empty, read from and written to the program's two tables with
// the bank model (tools/banco), and checked by the same rules as quizbanco conferir.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "quizbanco/Banco.h"
#include "quizbanco/Perfil.h"

namespace editor {

// A bank that cannot be opened or saved; what() is Portuguese and names the
// file or the folder.
class ErroBanco : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a question stands before the checks.
enum class Estado { Completa, Aviso, Problema, Vazia };

// The Portuguese word for a state, as the list shows it.
const char* NomeDoEstado(Estado E);

// The field of a question a note is about: "Pergunta", "A" to "D",
// "RespostaCorreta", "Sugestao", "Sugestao1", "NumAlternativas".
struct Nota {
  std::string Campo;
  std::string Texto;
  bool Problema = false;  // false: a warning (the bank works)
};

// What the checks say of one question.
struct Conferencia {
  Estado Situacao = Estado::Vazia;
  std::vector<Nota> Notas;
};

// True when the profile's question or alternative table is in Pasta.
bool TemTabelas(const quizbanco::Perfil& P, const std::string& Pasta);

// The folder's profile: the one whose question or alternative table is in it,
// or null when it holds tables of none or of more than one.
const quizbanco::Perfil* PerfilDaPasta(const std::string& Pasta);

class BancoEditado {
 public:
  // A new empty bank of the profile, to be saved in Pasta (none yet when
  // empty).
  explicit BancoEditado(const quizbanco::Perfil& P, std::string Pasta = "");

  // Reads the profile's tables in Pasta after finishing or undoing an
  // interrupted replacement there. Throws ErroBanco with the reader's
  // Portuguese message when a table is missing, damaged or refused by the
  // program. Rows the editor cannot place (numbers out of range, a number
  // repeated, a fifth alternative) are counted in Descartadas.
  static BancoEditado Abrir(const quizbanco::Perfil& P, const std::string& Pasta);

  const quizbanco::Perfil& Perfil() const { return *perfil_; }
  const std::string& Pasta() const { return pasta_; }
  int Descartadas() const { return descartadas_; }
  // The Paradox version the tables are written in: 4 or 7, that of the
  // question table opened (7 for a new bank).
  int Versao() const { return versao_; }

  int Quantas() const { return static_cast<int>(questoes_.size()); }
  // Question Numero, 1 to Quantas().
  const quizbanco::Questao& Questao(int Numero) const { return questoes_.at(Numero - 1); }
  quizbanco::Questao& Questao(int Numero) { return questoes_.at(Numero - 1); }

  // True when every text of the question is empty and no letter is set.
  bool Vazia(int Numero) const;
  std::vector<int> NumerosVazios() const;

  // The checks of conferir for every number, index Numero - 1: the problems
  // that make the program show a question wrongly, the characters code page
  // 1252 cannot hold, and the window's warnings (lines that do not fit,
  // characters it would not show, scripts without a font).
  std::vector<Conferencia> Conferir() const;

  // Writes the filled questions into Pasta as the program's two tables, both
  // or neither (the bank tool's replacement). The tables there before are
  // first copied into the subfolder "anterior". A folder that does not exist
  // is created only when Criar is true. Throws ErroBanco naming the folder
  // and the cause; nothing in Pasta changes then.
  void Salvar(const std::string& Pasta, bool Criar);

 private:
  const quizbanco::Perfil* perfil_;
  std::string pasta_;
  std::vector<quizbanco::Questao> questoes_;
  int descartadas_ = 0;
  int versao_ = 7;
};

// "3, 7 e 12 a 15": numbers in rising order, runs said as ranges.
std::string ListaDeNumeros(const std::vector<int>& Numeros);

}  // namespace editor
