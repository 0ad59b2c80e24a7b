// SPDX-License-Identifier: MIT
// Reading a bank's tables through the program's table component, and writing
// them with the Paradox writer.
#include "quizbanco/Arquivos.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "paradox/Error.h"
#include "paradox/Reader.h"
#include "paradox/Replace.h"
#include "paradox/System.h"
#include "paradox/Writer.h"
#include "quizbanco/PaginaDeCodigo.h"
#include "vcl/DBTables.h"

namespace quizbanco {
namespace {

namespace fs = std::filesystem;

using Ligacoes = std::vector<quiz::Coluna>;

// The bindings of the program's window, in its layout's order.
Ligacoes LigacoesPerguntas(const Perfil& P) {
  // The profile's SegundaSugestao goes along here, the same flag under which LerTabelas looks for
  // Sugestao1.
  return quiz::ColunasDoPrograma(quiz::ColunasPerguntas, P.SegundaSugestao);
}

// The flag is false because this table has no second suggestion. A column name beyond the three
// that ValorDaAlternativa knows would make GravarTabelas throw.
Ligacoes LigacoesAlternativas() {
  return quiz::ColunasDoPrograma(quiz::ColunasAlternativas, false);
}

// Opens Tabela, read from Caminho, through TTable as the window declares it;
// the refusal's message, or "" when it opens.
std::string RecusaDoPrograma(const paradox::Table& Tabela, const std::string& Caminho,
                             const Ligacoes& Colunas) {
  // The table is the owner of the fields created with new below, so they are freed with it and
  // need no delete here.
  vcl::TTable tabela(nullptr);
  tabela.SetTableName(Caminho);
  // The fields are bound before Open, so that the opening is judged against the columns the window
  // expects and not just against the file.
  for (const quiz::Coluna& L : Colunas) {
    vcl::TField* campo;
    if (L.Tipo == quiz::TipoColuna::Inteiro) {
      campo = new vcl::TIntegerField(&tabela);
    } else {
      auto* texto = new vcl::TStringField(&tabela);
      vcl::TPropertyValue tamanho;
      tamanho.Integer = L.Largura;
      texto->ReadProperty("Size", tamanho);
      campo = texto;
    }
    campo->SetFieldName(std::string(L.Nome));
    campo->SetDataSet(&tabela);
  }
  // Only a database refusal becomes the returned message; another kind of exception passes through
  // to the caller.
  try {
    tabela.Open(Tabela);
  } catch (const vcl::EDatabaseError& e) {
    return e.Message();
  }
  return "";
}

// Turns a failure to read the file into ErroArquivo, so that callers have one type to catch. A
// missing file gets a sentence of its own; the rest take the program's wording.
paradox::Table Abrir(const std::string& Caminho) {
  try {
    return paradox::Table::Open(Caminho);
  } catch (const paradox::Error& e) {
    if (e.fault() == paradox::Fault::FileMissing)
      throw ErroArquivo(Caminho + ": o arquivo não existe");
    // The same sentence, cause by cause, as the program gives.
    throw ErroArquivo(vcl::TableErrorMessage(Caminho, e));
  } catch (const std::exception& e) {
    throw ErroArquivo(vcl::TableErrorMessage(Caminho, e));
  }
}

// A negative column means that the table is read without it and gives empty text. LerTabelas
// relies on this for Sugestao1, whose index is -1 when the profile has no second suggestion.
std::string Texto(const paradox::Table& T, std::size_t Linha, int Coluna) {
  return Coluna < 0 ? std::string() : T.GetText(Linha, Coluna);
}

// Empty text is stored as a blank field, so a blank and an empty string are not told apart after
// writing.
paradox::Value ValorTexto(const std::string& S) {
  return S.empty() ? paradox::Value::Blank() : paradox::Value::Text(S);
}

// Keeps the order of Colunas. GravarTabelas builds each row from the same list, so field j of the
// header and value j of a row belong to the same column.
std::vector<paradox::Field> Campos(const Ligacoes& Colunas) {
  std::vector<paradox::Field> f;
  for (const quiz::Coluna& L : Colunas) f.push_back(CampoParadox(L));
  return f;
}

// Picks the value by the column's exact name, so the schema decides the order and this function
// only the content. A column added to the schema but not here ends in logic_error instead of a
// silently shifted row. An absent NumAlternativas is written as blank, not as 0.
paradox::Value ValorDaPergunta(const LinhaPergunta& L, std::string_view Coluna) {
  if (Coluna == "Controle") return paradox::Value::Integer(L.Controle);
  if (Coluna == "Pergunta") return ValorTexto(L.Pergunta);
  if (Coluna == "RespostaCorreta") return ValorTexto(L.RespostaCorreta);
  if (Coluna == "RespostaUser") return ValorTexto(L.RespostaUser);
  if (Coluna == "NumAlternativas") {
    return L.NumAlternativas ? paradox::Value::Integer(*L.NumAlternativas)
                             : paradox::Value::Blank();
  }
  if (Coluna == "Sugestao") return ValorTexto(L.Sugestao);
  if (Coluna == "Sugestao1") return ValorTexto(L.Sugestao1);
  throw std::logic_error("quizbanco: no value for the question column " + std::string(Coluna));
}

// The counterpart of ValorDaPergunta for alternatives, with the same rule: an unknown column name
// throws.
paradox::Value ValorDaAlternativa(const LinhaAlternativa& L, std::string_view Coluna) {
  if (Coluna == "Controle") return paradox::Value::Integer(L.Controle);
  if (Coluna == "Alternativa") return ValorTexto(L.Alternativa);
  if (Coluna == "Descricao") return ValorTexto(L.Descricao);
  throw std::logic_error("quizbanco: no value for the alternative column " + std::string(Coluna));
}

// QUIZBANCO_PAUSA_NA_TROCA=N stops the process (SIGSTOP) after step N of a
// replacement, so that a test can kill it for real at that point.
std::function<void(int)> PausaPedida() {
#ifndef _WIN32
  const char* valor = std::getenv("QUIZBANCO_PAUSA_NA_TROCA");
  // Unset and empty both give an empty function, which means no hook at all.
  if (valor == nullptr || *valor == '\0') return {};
  const int passo = std::atoi(valor);
  // The step is captured by value because the function outlives this call.
  return [passo](int Passo) {
    if (Passo == passo) std::raise(SIGSTOP);
  };
#else
  return {};
#endif
}

// A bare file name has an empty parent path; it is shown as "." so that the messages always name a
// folder.
std::string PastaDe(const fs::path& Arquivo) {
  const fs::path pasta = Arquivo.parent_path();
  return pasta.empty() ? std::string(".") : paradox::Utf8Of(pasta);
}

// Builds the exception without throwing it. Writing, locking and recovery share it, so that a busy
// folder reads the same in all three.
ErroBancoEmUso BancoEmUso(const std::string& Pasta) {
  return ErroBancoEmUso("Outro programa está alterando o banco da pasta " + Pasta +
                        " (o editor de questões ou outro comando quizbanco); espere que ele "
                        "termine e tente de novo. Nenhuma tabela foi trocada.");
}

}  // namespace

// An integer column takes a two-byte Short whatever its Largura says; a text column takes an Alpha
// as wide as the schema's Largura, the same number the checks of Banco.cpp compare with.
paradox::Field CampoParadox(const quiz::Coluna& C) {
  if (C.Tipo == quiz::TipoColuna::Inteiro)
    return {std::string(C.Nome), paradox::FieldType::Short, 2};
  return {std::string(C.Nome), paradox::FieldType::Alpha, C.Largura};
}

// The join is done on paths and turned back into UTF-8. With an empty Pasta the result is the bare
// table name, in the current folder.
std::string CaminhoPerguntas(const Perfil& P, const std::string& Pasta) {
  return paradox::Utf8Of(paradox::FilePath(Pasta) / P.TabelaPerguntas);
}

std::string CaminhoAlternativas(const Perfil& P, const std::string& Pasta) {
  return paradox::Utf8Of(paradox::FilePath(Pasta) / P.TabelaAlternativas);
}

// Both files are opened first, so a missing or unreadable one throws before anything is collected.
// A table that opens but that the program would refuse does not throw: it goes into Recusas and
// its rows stay empty, while the other table is still read.
Leitura LerTabelas(const Perfil& P, const std::string& ArquivoPerguntas,
                   const std::string& ArquivoAlternativas) {
  paradox::Table perguntas = Abrir(ArquivoPerguntas);
  paradox::Table alternativas = Abrir(ArquivoAlternativas);
  Leitura l;
  l.VersaoPerguntas = perguntas.VersionByte();
  // The code page warnings are gathered before the program's check, so they are there even for a
  // refused table.
  for (const paradox::Table* t : {&perguntas, &alternativas}) {
    for (Problema& a : AvisosDePaginaDeCodigo(*t)) l.Avisos.push_back(std::move(a));
  }
  std::string recusa = RecusaDoPrograma(perguntas, ArquivoPerguntas, LigacoesPerguntas(P));
  if (!recusa.empty()) {
    // Table, row and column are left empty since the message already says which file it is about;
    // Problema::Descricao then returns the text alone.
    l.Recusas.push_back({"", 0, "", recusa});
  } else {
    // The indexes are looked up once, after the table was accepted with these bindings. Case is
    // ignored, so a file whose column is spelled "CONTROLE" is read too.
    int controle = perguntas.FieldIndexIgnoringCase("Controle");
    int pergunta = perguntas.FieldIndexIgnoringCase("Pergunta");
    int correta = perguntas.FieldIndexIgnoringCase("RespostaCorreta");
    int user = perguntas.FieldIndexIgnoringCase("RespostaUser");
    int num = perguntas.FieldIndexIgnoringCase("NumAlternativas");
    int sugestao = perguntas.FieldIndexIgnoringCase("Sugestao");
    int sugestao1 = P.SegundaSugestao ? perguntas.FieldIndexIgnoringCase("Sugestao1") : -1;
    for (std::size_t r = 0; r < perguntas.RowCount(); ++r) {
      LinhaPergunta p;
      p.Controle = perguntas.GetInteger(r, controle);
      p.Pergunta = Texto(perguntas, r, pergunta);
      p.RespostaCorreta = Texto(perguntas, r, correta);
      p.RespostaUser = Texto(perguntas, r, user);
      // A blank leaves NumAlternativas without a value, which keeps it apart from a stored 0 and
      // lets GravarTabelas write it back as blank.
      if (!perguntas.IsBlank(r, num)) p.NumAlternativas = perguntas.GetInteger(r, num);
      p.Sugestao = Texto(perguntas, r, sugestao);
      p.Sugestao1 = Texto(perguntas, r, sugestao1);
      l.Linhas.Perguntas.push_back(std::move(p));
    }
  }
  recusa = RecusaDoPrograma(alternativas, ArquivoAlternativas, LigacoesAlternativas());
  if (!recusa.empty()) {
    l.Recusas.push_back({"", 0, "", recusa});
  } else {
    int controle = alternativas.FieldIndexIgnoringCase("Controle");
    int letra = alternativas.FieldIndexIgnoringCase("Alternativa");
    int descricao = alternativas.FieldIndexIgnoringCase("Descricao");
    for (std::size_t r = 0; r < alternativas.RowCount(); ++r) {
      // The order of the rows is kept. Verificar numbers them by position and expects a question's
      // alternatives in the order A to D.
      l.Linhas.Alternativas.push_back({alternativas.GetInteger(r, controle),
                                       Texto(alternativas, r, letra),
                                       Texto(alternativas, r, descricao)});
    }
  }
  return l;
}

// Works in an order that touches the tables last: refuse existing ones, create the folder, build
// both tables, then hand the pair to ReplaceTables. An exception while building leaves the old
// tables as they were, though a new folder may remain.
void GravarTabelas(const Perfil& P, const Tabelas& T, const std::string& Pasta,
                   const OpcoesGravacao& Opcoes) {
  // Paths from UTF-8 text: on Windows a std::string would be read in the
  // ANSI code page.
  const fs::path destinos[2] = {paradox::FilePath(CaminhoPerguntas(P, Pasta)),
                                paradox::FilePath(CaminhoAlternativas(P, Pasta))};
  std::error_code ec;
  if (!Opcoes.Substituir) {
    // One existing table is enough to refuse the pair. The error code overload does not throw; a
    // path that cannot be examined counts as not existing, and the trouble shows up later when
    // writing.
    for (const fs::path& d : destinos) {
      if (fs::exists(d, ec)) {
        throw ErroJaExiste(paradox::Utf8Of(d) + ": a tabela já existe (use --substituir para trocá-la)");
      }
    }
  }
  // An empty Pasta is the current folder, so there is nothing to create. Missing parent folders
  // are created as well.
  if (!Pasta.empty() && !fs::is_directory(paradox::FilePath(Pasta), ec)) {
    fs::create_directories(paradox::FilePath(Pasta), ec);
    if (ec) {
      // The system's code is wrapped in a WriteError so that MotivoDaGravacao gives the same
      // reasons here as for a failed table.
      throw ErroArquivo("Não foi possível criar a pasta " + Pasta + ": " +
                        MotivoDaGravacao(paradox::WriteError(Pasta, ec, ec.message())));
    }
  }

  const Ligacoes colunasPerguntas = LigacoesPerguntas(P);
  const Ligacoes colunasAlternativas = LigacoesAlternativas();
  std::vector<std::vector<paradox::Value>> perguntas;
  for (const LinhaPergunta& L : T.Perguntas) {
    std::vector<paradox::Value> v;
    // Values are added in the order of the bindings, which must stay the order Campos gives to the
    // header.
    for (const quiz::Coluna& C : colunasPerguntas) v.push_back(ValorDaPergunta(L, C.Nome));
    perguntas.push_back(std::move(v));
  }
  std::vector<std::vector<paradox::Value>> alternativas;
  for (const LinhaAlternativa& L : T.Alternativas) {
    std::vector<paradox::Value> v;
    for (const quiz::Coluna& C : colunasAlternativas) v.push_back(ValorDaAlternativa(L, C.Nome));
    alternativas.push_back(std::move(v));
  }

  // Code page 1252 is the one VerificarQuestoes tests characters against; change both together.
  // The tables have no key, so repeated question numbers are caught by Verificar and not by the
  // file.
  paradox::WriteOptions w;
  w.Version = Opcoes.Versao;
  w.CodePage = 1252;
  w.Keyed = false;
  // Built under the tables' own names: those go into the header and into
  // the messages about a value, never the temporary names.
  const std::vector<paradox::NewTable> novas = {
      {paradox::Utf8Of(destinos[0].filename()),
       paradox::BuildTable(paradox::Utf8Of(destinos[0]), Campos(colunasPerguntas), perguntas, w)},
      {paradox::Utf8Of(destinos[1].filename()),
       paradox::BuildTable(paradox::Utf8Of(destinos[1]), Campos(colunasAlternativas), alternativas,
                           w)}};
  paradox::ReplaceHooks ganchos;
  ganchos.Rename = Opcoes.Renomear;
  // A hook given by the caller wins; the environment variable is consulted only when there is
  // none.
  ganchos.AfterStep = Opcoes.AposPasso ? Opcoes.AposPasso : PausaPedida();
  // Both destinations were made from the same Pasta, so the first one's parent serves for the
  // pair.
  const fs::path pasta = destinos[0].parent_path();
  try {
    paradox::ReplaceTables(pasta, novas, ganchos);
  } catch (const paradox::FolderBusyError&) {
    throw BancoEmUso(PastaDe(destinos[0]));
  } catch (const paradox::WriteError& e) {
    const std::string onde = "Não foi possível gravar o banco na pasta " + PastaDe(destinos[0]) +
                             ": " + MotivoDaGravacao(e);
    // The ending of the message depends on how far the replacement got. Once it is under way the
    // new tables are on disk and RecuperarTroca can finish the job; before that, the old ones are
    // still in place.
    if (paradox::ReplacementUnderWay(destinos[0])) {
      throw ErroArquivo(onde + "; as tabelas novas já estão gravadas, e o próximo comando nesta "
                               "pasta termina de pô-las no lugar");
    }
    throw ErroArquivo(onde + "; nenhuma tabela foi trocada");
  }
}

// Goes from the general to the particular: first the kind the writer assigned, then the error code
// behind it, and at last the bare number.
std::string MotivoDaGravacao(const paradox::WriteError& E) {
  switch (E.kind()) {
    case paradox::WriteFault::NoSpace:
      return "o disco está cheio";
    case paradox::WriteFault::NoPermission:
      return "não há permissão para gravar ali";
    case paradox::WriteFault::ReadOnlyFileSystem:
      return "o disco só permite leitura";
    case paradox::WriteFault::Other:
      break;
  }
  const std::error_code& c = E.code();
  // Comparing with std::errc goes through the portable error conditions, so one test serves the
  // codes of different systems.
  if (c == std::errc::no_such_file_or_directory) return "a pasta não existe";
  if (c == std::errc::not_a_directory) return "um arquivo ocupa o nome de uma das pastas do caminho";
  if (c == std::errc::is_a_directory || c == std::errc::file_exists)
    return "uma pasta ocupa o nome de um dos arquivos";
  if (c == std::errc::filename_too_long) return "o nome do arquivo é longo demais";
  if (c == std::errc::too_many_symbolic_link_levels)
    return "o nome passa por links simbólicos demais";
  if (c == std::errc::file_too_large) return "o arquivo passou do tamanho que o disco permite";
  if (c == std::errc::io_error) return "o disco deu erro de leitura ou gravação";
  if (c == std::errc::device_or_resource_busy || c == std::errc::text_file_busy)
    return "o arquivo está em uso por outro programa";
#ifdef _WIN32
  // These values are compared as raw numbers, so the category is checked first: the same number in
  // another category is a different error.
  if (c.category() == std::system_category() && (c.value() == 32 || c.value() == 33))
    return "o arquivo está aberto em outro programa";
#endif
  return "o sistema recusou a gravação (erro " + std::to_string(c.value()) + ")";
}

// Gives the lock to the caller, or nullopt when there is no such folder or it cannot be locked for
// writing; neither stops the command. Only a folder in use by another program throws.
std::optional<paradox::FolderLock> TravarPasta(const std::string& Pasta) {
  const fs::path pasta = paradox::FilePath(Pasta.empty() ? std::string(".") : Pasta);
  std::error_code ec;
  if (!fs::is_directory(pasta, ec)) return std::nullopt;
  std::optional<paradox::FolderLock> trava;
  try {
    // Built in place: if the constructor throws, the optional stays empty, which is what the
    // second handler below counts on.
    trava.emplace(pasta);
  } catch (const paradox::FolderBusyError&) {
    throw BancoEmUso(Pasta.empty() ? std::string(".") : Pasta);
  } catch (const paradox::WriteError&) {
    // A folder this user may only read: nothing will be written there.
  }
  return trava;
}

std::vector<std::string> RecuperarTroca(const std::vector<std::string>& Tabelas) {
  // One recovery per folder, with the tables named in it.
  std::vector<std::pair<fs::path, std::vector<std::string>>> pastas;
  // For "a/p.db", "a/q.db" and "b/p.db" this gives two entries: a with p.db and q.db, and b with
  // p.db. Folders are compared as written, so "a" and "./a" count as two.
  for (const std::string& t : Tabelas) {
    const fs::path caminho = paradox::FilePath(t);
    const fs::path pasta = caminho.parent_path();
    auto p = std::find_if(pastas.begin(), pastas.end(),
                          [&](const auto& P) { return P.first == pasta; });
    // The iterator is taken again from insert, because growing the vector invalidates the old one.
    if (p == pastas.end()) p = pastas.insert(pastas.end(), {pasta, {}});
    p->second.push_back(paradox::Utf8Of(caminho.filename()));
  }
  std::vector<std::string> notas;
  for (const auto& [pasta, nomes] : pastas) {
    // The "." is for the messages only; the recovery itself receives the path as it was given.
    const std::string nome = pasta.empty() ? std::string(".") : paradox::Utf8Of(pasta);
    paradox::Recovered r;
    try {
      r = paradox::RecoverReplacement(pasta, nomes);
    } catch (const paradox::FolderBusyError&) {
      throw BancoEmUso(nome);
    } catch (const paradox::WriteError& e) {
      throw ErroArquivo("A troca de tabelas interrompida na pasta " + nome +
                        " não pôde ser terminada: " + MotivoDaGravacao(e));
    }
    // Nothing adds no note, so an empty result means that no folder had anything to recover. Notes
    // are returned only if every folder got through, since a failure above throws.
    switch (r) {
      case paradox::Recovered::Finished:
        notas.push_back(nome + ": uma troca de tabelas interrompida foi terminada; as tabelas "
                               "novas estão no lugar.");
        break;
      case paradox::Recovered::RolledBack:
        notas.push_back(nome + ": uma troca de tabelas interrompida foi desfeita; as tabelas "
                               "antigas voltaram ao lugar.");
        break;
      case paradox::Recovered::CleanedUp:
        notas.push_back(nome + ": arquivos que uma gravação interrompida deixou foram apagados.");
        break;
      case paradox::Recovered::Nothing:
        break;
    }
  }
  return notas;
}

}  // namespace quizbanco
