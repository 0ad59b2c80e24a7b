// SPDX-License-Identifier: MIT
// Question banks for tests: rows built in code, written as Paradox tables
// with our writer into a temporary folder that becomes the current directory.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/ScratchFolder.h"

namespace teste {

// One question row and its alternative rows, in table order.
struct Questao {
  int Controle = 0;
  std::string Pergunta;
  std::string RespostaCorreta;
  std::string Sugestao;
  int NumAlternativas = 0;
  std::string Sugestao1;
  // Letter and text of each alternative row, in table order.
  std::vector<std::pair<std::string, std::string>> Alternativas;
};

// A complete bank: question n has the text "Pergunta n", the alternatives
// "Alternativa nX" under the letters A to D in order, the correct letter given
// by CorretaDe(n), the suggestion "Sugestão n" and, when n is even, a second
// suggestion "Outra sugestão n" with NumAlternativas 2 (otherwise 0).
std::vector<Questao> BancoCompleto(int MaiorQuestao);

// BancoCompleto with "&" before the letters of every key of the window:
// question n reads "P&D n: && ou & ?", its alternatives "&Processo n",
// "&Anterior n", "&Resultado n" and "&Finalizar n".
std::vector<Questao> BancoComEComercial(int MaiorQuestao);

// The correct letter of question n in BancoCompleto: "A" to "D" in turn.
std::string CorretaDe(int Numero);

// The letter after the correct one (a wrong answer to question n).
std::string ErradaDe(int Numero);

// How a test bank departs from the bank's schema (quiz/Esquema.h): columns
// of the question table to leave out or to write with another type.
struct DesviosDoEsquema {
  bool SemNumAlternativas = false;
  bool SemRespostaUser = false;
  bool SemSugestao1 = false;
  bool ControleComoTexto = false;  // Controle as an Alpha column
};

// Writes the question table and the alternative table of the bank, with the
// schema's columns for a program with the second suggestion, less the
// departures asked for.
void GravaBanco(const std::filesystem::path& Pasta, const std::string& TabelaPerguntas,
                const std::string& TabelaAlternativas, const std::vector<Questao>& Banco,
                const DesviosDoEsquema& Colunas = {});

// A fresh temporary folder that is the current directory while it lives;
// the previous directory is restored and the folder removed at the end.
class PastaTemporaria : public testsupport::ScratchCurrentFolder {
 public:
  PastaTemporaria() : ScratchCurrentFolder("questionario-teste") {}

  const std::filesystem::path& Caminho() const { return Path(); }

  // Every file of the folder with its bytes, to show that nothing changed.
  std::vector<std::pair<std::string, std::string>> Conteudo() const;
};

}  // namespace teste
