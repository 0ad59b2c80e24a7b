// SPDX-License-Identifier: MIT
// A question file on disk, in one of the bank's formats: read whole and
// handed to its format's reader, or written by its format's writer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quizbanco/Banco.h"
#include "quizbanco/Formatos.h"
#include "quizbanco/Perfil.h"
#include "quizbanco/Planilha.h"
#include "quizbanco/Texto.h"

namespace quizbanco {

// The whole file in Conteudo, or the sentence that says why it cannot be
// read, naming the file: it is missing, a folder, a FIFO (refused without
// waiting for a writer), a link loop, not readable, or far larger than any
// bank. Throws nothing but std::bad_alloc.
std::optional<std::string> LerEntrada(const std::string& Arquivo, std::string& Conteudo);

// The questions of the file as the reader of F (the format its extension
// calls for when null) finds them, its text read in the encoding C (the
// format's own guess when none). Throws ErroArquivo with LerEntrada's
// sentence when the file cannot be read.
LeituraTexto LerArquivoDeQuestoes(const Perfil& P, const std::string& Arquivo,
                                  const Formato* F = nullptr,
                                  std::optional<Codificacao> C = std::nullopt);

// Writes Texto into Arquivo, beside it first and synced, then moved over
// it, so that a failed write leaves an existing file whole. Throws
// ErroArquivo ("Arquivo: não foi possível gravar o arquivo: o disco está
// cheio.") when the file cannot be written.
void GravarArquivoDeTexto(const std::string& Arquivo, const std::string& Texto);

// Writes the questions into Arquivo in the format F (which writes) as
// GravarArquivoDeTexto does. When the writer finds texts the format cannot
// hold exactly (the result's Erros), nothing is written. Throws ErroArquivo
// when the file cannot be written.
EscritaTexto GravarArquivoDeQuestoes(const Perfil& P, const Formato& F,
                                     const std::vector<Questao>& Questoes,
                                     const std::string& Arquivo);

}  // namespace quizbanco
