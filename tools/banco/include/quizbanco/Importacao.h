// SPDX-License-Identifier: MIT
// From the questions a reader found in a file to the questions that go into
// a bank: which of them (--escolher), at which numbers (--numeros), the
// current bank's questions in the numbers left free (--completar), the rule
// of the bank's size said in one sentence, and the listing of what was found.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quizbanco/Banco.h"
#include "quizbanco/Perfil.h"
#include "quizbanco/Texto.h"

namespace quizbanco {

// The numbers of a list such as "1-30,45,50-58", in its order, or nullopt
// when it is not such a list (numbers from 1 to 99999, ranges rising).
// Throws nothing.
std::optional<std::vector<int>> LerListaDeNumeros(std::string_view Lista);

// What the teacher asked of an import.
struct Escolha {
  std::optional<std::vector<int>> Escolher;  // positions among the usable questions, from 1
  std::optional<std::vector<int>> Numeros;   // the bank numbers they take, in order
  bool Completar = false;                    // the numbers left free keep the current bank's
};

// What goes into the bank, and why not when it cannot.
struct Importacao {
  std::vector<Questao> Questoes;                        // by question number; empty when refused
  std::vector<Problema> Problemas;                      // the size rule first, then by line
  std::vector<Nota> Notas;                              // by line
  std::size_t ProblemasAlem = 0;                        // found beyond those kept in Problemas
  std::vector<std::pair<Nota, std::size_t>> NotasAlem;  // as in LeituraTexto

  // Every problem found, those kept and those only counted.
  std::size_t TotalDeProblemas() const { return Problemas.size() + ProblemasAlem; }
};

// The questions of Lidas as a bank of the profile: those Escolha picks, at
// the numbers it gives, with the questions of Atual (the current bank, for
// --completar) in the numbers none of them takes, then checked as the
// programs need them. A bank of the wrong size, or with numbers the program
// never draws, is one problem at the top that says the rule and names the
// option that helps. Throws nothing.
Importacao PrepararImportacao(const Perfil& P, const std::string& Arquivo, LeituraTexto Lidas,
                              const Escolha& E, const std::vector<Questao>* Atual);

// The problems one per line, at most a few of each kind, each kind cut short
// with a line that counts the rest; Alem more were only counted. Throws
// nothing but the stream's errors.
void ListarProblemas(const std::vector<Problema>& Problemas, std::ostream& Out,
                     std::size_t Alem = 0);

// The notes "Arquivo, linha N: ..." one per line, at most a few of each kind
// (the summary line counts them all), then the summary. Throws nothing but
// the stream's errors.
void ListarNotas(const std::string& Arquivo, const std::vector<Nota>& Notas, std::ostream& Out,
                 const std::vector<std::pair<Nota, std::size_t>>& Alem = {});

// The usable questions of a file, numbered as --escolher takes them, each
// with its line and the start of its text. Throws nothing but the stream's
// errors.
void ListarUsaveis(const std::vector<Questao>& Questoes, std::ostream& Out);

// Where the questions brought into a bank one by one (as the editor does)
// go.
enum class Destino {
  Vazios,      // the bank's empty numbers, lowest first
  Escolhidos,  // the numbers given, in their order, whatever they hold now
  APartirDe,   // Primeiro and the numbers after it, whatever they hold now
};

struct Colocacao {
  Destino Onde = Destino::Vazios;
  std::vector<int> Numeros;  // for Escolhidos
  int Primeiro = 1;          // for APartirDe
};

// The bank numbers that Quantas questions take under C, in a bank of the
// profile whose empty numbers are Vazios (rising); or, in Erro, the sentence
// that says why they do not fit (Numeros is empty then). Throws nothing.
struct Numeracao {
  std::vector<int> Numeros;
  std::string Erro;
};
Numeracao NumerosDaColocacao(const Perfil& P, const Colocacao& C, const std::vector<int>& Vazios,
                             std::size_t Quantas);

// One question of a file as an import sees it, before any is chosen.
struct QuestaoDoArquivo {
  int Linha = 0;            // where it starts in the file (0: the file does not say)
  std::size_t Posicao = 0;  // among the questions the reader took, from 1 as --escolher
                            // counts; 0 when the reader left it out
  std::string Inicio;       // the start of its text, on one line
  std::string Entra;        // what of it comes in, in words; "" when nothing does
  std::vector<std::string> DeFora;   // what of it stays out, one sentence each
  std::vector<std::string> Motivos;  // why it cannot come in; empty when it can

  bool PodeEntrar() const { return Posicao > 0 && Motivos.empty(); }
};

// Every question of a file, in the file's order, and what the file holds
// beyond them.
struct VistaDoArquivo {
  std::vector<QuestaoDoArquivo> Questoes;
  std::vector<std::string> Notas;      // categories, how it was read: "linha N: ..."
  std::vector<std::string> Problemas;  // faults of the whole file, which no question explains
};

// What a reader found in a file, question by question: each question the
// reader took, with the notes of its line (what of it stays out) and the
// reader's errors and the programs' checks of it (why it cannot come in;
// the numbering and the size of the bank apart, which placing settles);
// each question the reader refused or left out, with why. Throws nothing
// but std::bad_alloc.
VistaDoArquivo VerQuestoesDoArquivo(const Perfil& P, const std::string& Arquivo,
                                    const LeituraTexto& Lidas);

// The questions at the positions Escolhidas of Lidas.Questoes (from 1, as
// --escolher counts), put at the bank numbers Numeros in their order and
// checked one by one as the programs need them; the bank left incomplete is
// no problem here. Questoes by number, with no file line; empty, with the
// Problemas, when any of them cannot come in. Throws nothing but
// std::bad_alloc.
Importacao ColocarQuestoes(const Perfil& P, const std::string& Arquivo, const LeituraTexto& Lidas,
                           const std::vector<int>& Escolhidas, const std::vector<int>& Numeros);

}  // namespace quizbanco
