// SPDX-License-Identifier: MIT
// A bank's two Paradox tables on disk: reading them as the programs do, and
// writing new ones safely.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "paradox/Replace.h"
#include "paradox/Types.h"
#include "quiz/Esquema.h"
#include "quizbanco/Banco.h"
#include "quizbanco/Perfil.h"

namespace quizbanco {

// A table that cannot be read at all (missing, unreadable, not a Paradox
// table), or a table or folder that cannot be written. what() is Portuguese
// and names the file.
class ErroArquivo : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A table that import would overwrite without --substituir.
class ErroJaExiste : public ErroArquivo {
 public:
  using ErroArquivo::ErroArquivo;
};

// Another program (the editor, another quizbanco) is changing the bank's
// tables in that folder and did not finish within the wait.
class ErroBancoEmUso : public ErroArquivo {
 public:
  using ErroArquivo::ErroArquivo;
};

// What LerTabelas found: the rows, and the refusals of the program's table
// component (a missing column or one of the wrong type), one per table that
// it refused. A refused table contributes no rows.
struct Leitura {
  Tabelas Linhas;
  std::vector<Problema> Recusas;
  // Warnings that do not stop the program (a code page that does not read
  // the texts as Portuguese: AvisosDePaginaDeCodigo).
  std::vector<Problema> Avisos;
  // The question table's file version byte (paradox::Table::VersionByte).
  int VersaoPerguntas = 0;
};

// Reads the question table and the alternative table at these paths. Each is
// read once and checked as the program opens it, through TTable with the
// bindings of the program's window; a refusal there becomes a Problema with
// the program's message. Throws ErroArquivo when a file cannot be read as a Paradox table.
Leitura LerTabelas(const Perfil& P, const std::string& ArquivoPerguntas,
                   const std::string& ArquivoAlternativas);

// How GravarTabelas writes.
struct OpcoesGravacao {
  int Versao = 7;           // Paradox 4 or 7
  bool Substituir = false;  // replace existing tables
  // Renames a file, setting the error code on failure; empty: the file
  // system's rename. Tests put one here that fails at a chosen step.
  std::function<void(const std::filesystem::path&, const std::filesystem::path&, std::error_code&)>
      Renomear;
  // Called after each step of the replacement (paradox::ReplaceHooks::AfterStep).
  std::function<void(int)> AposPasso;
};

// Writes the profile's two tables into Pasta (created when missing): question
// table unkeyed in the order of T, code page 1252, every column of the
// program's bindings; alternative table likewise. The pair is replaced whole
// or not at all, synced to disk, by paradox::ReplaceTables: a kill or a power
// cut at any point leaves the old pair, the new pair, or a replacement that
// the next RecuperarTroca finishes. Throws ErroJaExiste when a table exists
// and !Substituir, ErroArquivo when writing fails (in Portuguese, naming the
// folder and the cause), and paradox::Error for a value the table cannot hold.
void GravarTabelas(const Perfil& P, const Tabelas& T, const std::string& Pasta,
                   const OpcoesGravacao& Opcoes);

// Finishes or undoes a replacement of tables interrupted in the folders of
// these table paths (paradox::RecoverReplacement), and removes what an
// interrupted write left. Every command runs it first. Returns one sentence
// per folder where it did something; throws ErroArquivo when it cannot, and
// ErroBancoEmUso when another program is changing the bank meanwhile.
std::vector<std::string> RecuperarTroca(const std::vector<std::string>& Tabelas);

// Takes the writers' lock of the bank folder Pasta (paradox::FolderLock),
// waiting a few seconds for another writer to finish, and holds it until the
// returned object goes: a command that reads the bank and writes it again
// holds it throughout, so that no other writer changes the bank between.
// Nothing (no lock) when the folder does not exist yet or no lock file can
// be made in it; the writing itself then says why. Throws ErroBancoEmUso
// when another program keeps it.
std::optional<paradox::FolderLock> TravarPasta(const std::string& Pasta);

// Why a file could not be written, in Portuguese ("o disco está cheio").
std::string MotivoDaGravacao(const paradox::WriteError& E);

// The Paradox field that the bank's writers store a schema column in: a
// short integer for an integer, an Alpha field of its width for a text.
paradox::Field CampoParadox(const quiz::Coluna& C);

// The two paths of the profile's tables inside Pasta.
std::string CaminhoPerguntas(const Perfil& P, const std::string& Pasta);
std::string CaminhoAlternativas(const Perfil& P, const std::string& Pasta);

}  // namespace quizbanco
