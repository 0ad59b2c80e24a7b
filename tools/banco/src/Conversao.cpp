// SPDX-License-Identifier: MIT
// Reading and writing a question file in its format.
#include "quizbanco/Conversao.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "paradox/Error.h"
#include "paradox/Replace.h"
#include "paradox/System.h"
#include "quizbanco/Arquivos.h"
#include "vcl/DBTables.h"

namespace quizbanco {
namespace {

namespace fs = std::filesystem;

// More than any bank's text: a file beyond it is not read.
constexpr std::size_t kMaiorEntrada = std::size_t{64} << 20;

// Why the input file cannot be read, in the words of the tables' messages,
// before it is opened: it is missing, a folder, a FIFO (whose opening would
// wait for a writer), a link loop or not readable. A device is read up to the
// size limit.
std::optional<std::string> CausaDeNaoLer(const std::string& Arquivo) {
  std::error_code erro;
  const fs::file_status estado = fs::status(paradox::FilePath(Arquivo), erro);
  paradox::Fault causa = paradox::Fault::Other;
  if (erro == std::errc::too_many_symbolic_link_levels) {
    causa = paradox::Fault::LinkLoop;
  } else if (erro == std::errc::permission_denied) {
    causa = paradox::Fault::NoPermission;
  } else if (!fs::exists(estado)) {
    causa = paradox::Fault::FileMissing;
  } else if (fs::is_directory(estado) || fs::is_fifo(estado) || fs::is_socket(estado)) {
    causa = paradox::Fault::NotRegularFile;
  } else {
    std::ifstream f(paradox::FilePath(Arquivo), std::ios::binary);
    if (!f && errno == EACCES) causa = paradox::Fault::NoPermission;
  }
  if (causa == paradox::Fault::Other) return std::nullopt;
  return vcl::FileErrorCause(paradox::IoError(Arquivo, causa, {}, "cannot be read"));
}

}  // namespace

std::optional<std::string> LerEntrada(const std::string& Arquivo, std::string& Conteudo) {
  if (auto causa = CausaDeNaoLer(Arquivo))
    return Arquivo + ": não foi possível ler o arquivo: " + *causa + ".";
  std::ifstream f(paradox::FilePath(Arquivo), std::ios::binary);
  if (!f) return Arquivo + ": não foi possível ler o arquivo.";
  Conteudo.clear();
  // Nothing near the limit is a bank: reading stops there, so that a device
  // or a huge file never fills the memory.
  char bloco[1 << 16];
  while (f.read(bloco, sizeof bloco) || f.gcount() > 0) {
    Conteudo.append(bloco, static_cast<std::size_t>(f.gcount()));
    if (Conteudo.size() > kMaiorEntrada) {
      Conteudo.clear();
      return Arquivo + ": o arquivo passa de " + std::to_string(kMaiorEntrada >> 20) +
             " MB, e nenhum banco de questões chega perto disso (um banco inteiro cabe em "
             "menos de 1 MB); confira se é o arquivo certo.";
    }
  }
  if (f.bad()) return Arquivo + ": não foi possível ler o arquivo.";
  return std::nullopt;
}

LeituraTexto LerArquivoDeQuestoes(const Perfil& P, const std::string& Arquivo, const Formato* F,
                                  std::optional<Codificacao> C) {
  std::string conteudo;
  if (auto erro = LerEntrada(Arquivo, conteudo)) throw ErroArquivo(*erro);
  const Formato& f = F ? *F : FormatoDoArquivo(Arquivo);
  if (!C) return f.Ler(P, Arquivo, conteudo);
  return f.Ler(P, Arquivo, ParaUtf8(conteudo, *C));
}

void GravarArquivoDeTexto(const std::string& Arquivo, const std::string& Texto) {
  // An existing file keeps its permissions, and a symbolic link leads the
  // text to the file it names. (From UTF-8 text: on Windows a std::string
  // is read in the ANSI code page.)
  try {
    paradox::WriteFileDurably(paradox::FilePath(Arquivo), Texto);
  } catch (const paradox::WriteError& e) {
    throw ErroArquivo(Arquivo + ": não foi possível gravar o arquivo: " + MotivoDaGravacao(e) +
                      ".");
  }
}

EscritaTexto GravarArquivoDeQuestoes(const Perfil& P, const Formato& F,
                                     const std::vector<Questao>& Questoes,
                                     const std::string& Arquivo) {
  EscritaTexto escrita = F.Escrever(P, Questoes);
  if (escrita.Erros.empty()) GravarArquivoDeTexto(Arquivo, escrita.Texto);
  return escrita;
}

}  // namespace quizbanco
