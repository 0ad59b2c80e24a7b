// SPDX-License-Identifier: MIT
// Test helpers: a scratch folder, a sound bank to break, and the bank's
// tables written field by field with the Paradox writer.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "paradox/Types.h"
#include "quizbanco/Banco.h"
#include "quizbanco/Perfil.h"
#include "testsupport/ScratchFolder.h"

namespace quizbanco::teste {

// A fresh scratch folder, removed with everything in it when the object
// goes; Pasta / "nome" is the path of an entry in it.
class Pasta : public testsupport::ScratchFolder {
 public:
  Pasta() : ScratchFolder("quizbanco") {}
  const std::filesystem::path& Caminho() const { return Path(); }
  std::string operator/(std::string_view Nome) const { return PathOf(Nome); }
};

const Perfil& Kestrova();
const Perfil& Orlisk();

// A sound bank of the profile: question q has the text "Pergunta q", the
// alternatives "q A" to "q D", the correct letter A, B, C, D in turn and the
// suggestion "Sugestão q"; in Kestrova every third question has
// NumAlternativas 2 and a second suggestion.
std::vector<Questao> BancoCorreto(const Perfil& P);

// A table as the writer takes it.
struct TabelaCrua {
  std::vector<paradox::Field> Campos;
  std::vector<std::vector<paradox::Value>> Linhas;
};

// The profile's two tables for these rows, with the program's columns.
TabelaCrua CruaPerguntas(const Perfil& P, const Tabelas& T);
TabelaCrua CruaAlternativas(const Tabelas& T);

// Writes the table as a Paradox 7.x table, code page 1252.
void Gravar(const std::string& Caminho, const TabelaCrua& T, int Versao = 7);

// Every field and every value of the table at that path.
TabelaCrua Ler(const std::string& Caminho);

// The first question of BancoCorreto(Kestrova()) with another text.
Questao Uma(std::string Pergunta);

// A text that a reader refuses, and the message of its refusal.
struct CasoErro {
  const char* Nome;
  std::string Texto;
  std::string Mensagem;
};
void PrintTo(const CasoErro& C, std::ostream* Os);

// The problems as the command lists them: each description on a line of its own.
std::string Descricoes(const std::vector<Problema>& Problemas);

std::string LerArquivo(const std::string& Caminho);
void GravarArquivo(const std::string& Caminho, const std::string& Texto);

}  // namespace quizbanco::teste
