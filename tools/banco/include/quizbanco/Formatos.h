// SPDX-License-Identifier: MIT
// The bank's file formats, one row each. The command's options, its help and
// messages, the guess by extension, the reading and writing of every command,
// the fuzz target and the round-trip tests all go through this table: a new
// format is its reader and writer in a file of their own and one row here.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quizbanco/Perfil.h"
#include "quizbanco/Texto.h"

namespace quizbanco {

struct Formato {
  using Leitor = LeituraTexto (*)(const Perfil& P, const std::string& Arquivo,
                                  const std::string& Conteudo);
  using Escritor = EscritaTexto (*)(const Perfil& P, const std::vector<Questao>& Questoes);

  const char* Nome;                    // the value of --formato: "tsv"
  std::vector<const char*> Extensoes;  // lower case, with the dot: ".tsv"
  const char* Titulo;                  // as messages name it: "XML do Moodle"
  const char* Ajuda;                   // what the format is, for --help
  const char* Notas;                   // what it keeps and leaves out, for --help
  Leitor Ler;                          // the file's bytes as read
  Escritor Escrever;                   // nullptr: the format is only read
  bool GuardaTudo;                     // every column of the bank comes back from what it writes
  // Whether --codificacao may name the encoding of its text (not so for a
  // format that declares its own, as XML does).
  bool Codificavel;
};

// Every format, in the order the help lists them; the first one is taken
// for a file whose extension no format claims.
std::span<const Formato> Formatos();

// The format of that --formato name, or nullptr.
const Formato* AchaFormato(std::string_view Nome);

// The format a file's name calls for by its extension (in any case), or the
// first format when no format claims it.
const Formato& FormatoDoArquivo(const std::string& Arquivo);

// "tsv, csv, gift, aiken ou xml": the names --formato takes.
std::string NomesDosFormatos();

// The formats' part of the help: a line per format, its name, its help and
// notes wrapped to the width of the help, and the extensions it claims.
std::string AjudaDosFormatos();

}  // namespace quizbanco
