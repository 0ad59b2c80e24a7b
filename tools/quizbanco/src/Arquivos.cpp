// SPDX-License-Identifier: MIT
// Reading a bank's tables through the program's table component, and writing
// them with the Paradox writer.
#include "quizbanco/Arquivos.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "paradox/Error.h"
#include "paradox/Reader.h"
#include "paradox/System.h"
#include "paradox/Writer.h"
#include "vcl/DBTables.h"

namespace quizbanco {
namespace {

namespace fs = std::filesystem;

using Ligacoes = std::vector<quiz::Coluna>;

// The bindings of the program's window, in its layout's order.
Ligacoes LigacoesPerguntas(const Perfil& P) {
  // The profile's flag decides whether the optional second suggestion is asked for.
  // RecusaDoPrograma, Campos and the rows in GravarTabelas all take their columns from this list,
  // so reading and writing cannot disagree about them.
  return quiz::ColunasDoPrograma(quiz::ColunasPerguntas, P.SegundaSugestao);
}

Ligacoes LigacoesAlternativas() {
  return quiz::ColunasDoPrograma(quiz::ColunasAlternativas, false);
}

// Opens the file through TTable as the window declares it; the refusal's
// message, or "" when it opens.
std::string RecusaDoPrograma(const std::string& Caminho, const Ligacoes& Colunas) {
  // Nothing is read from this table; opening it is the whole test. The fields get the table as
  // their owner, so nothing here deletes them, and each must be bound by name and data set before
  // SetActive.
  vcl::TTable tabela(nullptr);
  tabela.SetTableName(Caminho);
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
  try {
    tabela.SetActive(true);
  } catch (const vcl::EDatabaseError& e) {
    // Only a database error counts as a refusal; an exception of another kind passes through to
    // the caller.
    return e.Message();
  }
  return "";
}

paradox::Table Abrir(const std::string& Caminho) {
  // Handlers are tried in order, so input/output faults get the two wordings here, and the
  // remaining paradox errors get the message that the table component gives for them.
  try {
    return paradox::Table::Open(Caminho);
  } catch (const paradox::IoError& e) {
    throw ErroArquivo(Caminho + (e.fault() == paradox::Fault::FileMissing
                                     ? ": o arquivo não existe"
                                     : ": o arquivo não pode ser lido"));
  } catch (const paradox::Error& e) {
    throw ErroArquivo(vcl::TableErrorMessage(Caminho, e));
  }
}

// A negative Coluna stands for a column the table is not expected to have and reads as empty text;
// LerTabelas passes -1 for Sugestao1 when the profile lacks it.
std::string Texto(const paradox::Table& T, std::size_t Linha, int Coluna) {
  return Coluna < 0 ? std::string() : T.GetText(Linha, Coluna);
}

// Empty text is stored as a blank cell, not as a text value of length zero.
paradox::Value ValorTexto(const std::string& S) {
  return S.empty() ? paradox::Value::Blank() : paradox::Value::Text(S);
}

std::vector<paradox::Field> Campos(const Ligacoes& Colunas) {
  std::vector<paradox::Field> f;
  for (const quiz::Coluna& L : Colunas) f.push_back(CampoParadox(L));
  return f;
}

// Picks the value by the column's exact name. A column added to the program's list needs a branch
// here too, or GravarTabelas stops with the logic_error below, before it writes either table.
paradox::Value ValorDaPergunta(const LinhaPergunta& L, std::string_view Coluna) {
  if (Coluna == "Controle") return paradox::Value::Integer(L.Controle);
  if (Coluna == "Pergunta") return ValorTexto(L.Pergunta);
  if (Coluna == "RespostaCorreta") return ValorTexto(L.RespostaCorreta);
  if (Coluna == "RespostaUser") return ValorTexto(L.RespostaUser);
  if (Coluna == "NumAlternativas") {
    // An unset number is written as blank, which keeps it apart from a stored 0.
    return L.NumAlternativas ? paradox::Value::Integer(*L.NumAlternativas)
                             : paradox::Value::Blank();
  }
  if (Coluna == "Sugestao") return ValorTexto(L.Sugestao);
  if (Coluna == "Sugestao1") return ValorTexto(L.Sugestao1);
  throw std::logic_error("quizbanco: no value for the question column " + std::string(Coluna));
}

paradox::Value ValorDaAlternativa(const LinhaAlternativa& L, std::string_view Coluna) {
  if (Coluna == "Controle") return paradox::Value::Integer(L.Controle);
  if (Coluna == "Alternativa") return ValorTexto(L.Alternativa);
  if (Coluna == "Descricao") return ValorTexto(L.Descricao);
  throw std::logic_error("quizbanco: no value for the alternative column " + std::string(Coluna));
}

// A temporary file beside Destino that is removed unless Manter() is called.
class Temporario {
 public:
  // The file goes in the destination's own folder so that the later rename need not cross file
  // systems. For "Kestrova1.db" it is ".Kestrova1.db.novo".
  explicit Temporario(const fs::path& Destino)
      : caminho_(Destino.parent_path() / paradox::FilePath("." + paradox::Utf8Of(Destino.filename()) + ".novo")) {}
  ~Temporario() {
    // The error_code overload keeps the destructor from throwing, which matters while another
    // exception is unwinding; a failed removal is ignored.
    std::error_code ec;
    if (!mantido_) fs::remove(caminho_, ec);
  }
  // A copy would remove the same file a second time, perhaps after the original was told to keep
  // it.
  Temporario(const Temporario&) = delete;
  Temporario& operator=(const Temporario&) = delete;

  const fs::path& Caminho() const { return caminho_; }
  void Manter() { mantido_ = true; }

 private:
  fs::path caminho_;
  bool mantido_ = false;
};

// Moves the new pair of tables over the old one, both or neither; see
// GravarTabelas.
void TrocarPar(const fs::path (&Novos)[2], const fs::path (&Destinos)[2],
               const OpcoesGravacao& Opcoes) {
  // Both the exchange and its undoing go through here, so a supplied Renomear sees each move. It
  // must clear Ec on success, as fs::rename does, because ec is reused and may still hold an
  // earlier error.
  auto renomear = [&](const fs::path& De, const fs::path& Para, std::error_code& Ec) {
    if (Opcoes.Renomear) {
      Opcoes.Renomear(De, Para, Ec);
    } else {
      fs::rename(De, Para, Ec);
    }
  };
  fs::path antigos[2];
  // guardado[i] means the old table i now lies at antigos[i]; posto[i] means the new one is at its
  // destination. Each is set only after its rename succeeded, so desfazer reverses exactly what
  // happened.
  bool guardado[2] = {false, false};
  bool posto[2] = {false, false};
  std::error_code ec;
  for (int i = 0; i < 2; ++i) {
    antigos[i] = Destinos[i].parent_path() / paradox::FilePath("." + paradox::Utf8Of(Destinos[i].filename()) + ".antigo");
    // Both names are checked before anything moves. A leftover may be the only copy of an old
    // table, and a rename could overwrite it. symlink_status makes a dangling link count as
    // present.
    if (fs::exists(fs::symlink_status(antigos[i], ec))) {
      throw ErroArquivo(paradox::Utf8Of(antigos[i]) +
                        ": uma tabela antiga ficou aqui numa troca interrompida; confira-a "
                        "(renomeie-a de volta ou apague-a) antes de importar");
    }
  }
  // Puts back what was done; says where an old table is if that fails too.
  auto desfazer = [&](const std::string& Motivo) {
    std::string perdidas;
    // Undoes in reverse order. If placing the second table fails, posto is {true, false}: the
    // second old table returns first, then the first new table goes back to its temporary name and
    // its old one returns. If moving a new table away fails, its old one is left aside and its
    // path joins the message.
    for (int i = 1; i >= 0; --i) {
      std::error_code e;
      if (posto[i]) renomear(Destinos[i], Novos[i], e);
      if (guardado[i] && !e) renomear(antigos[i], Destinos[i], e);
      if (e && guardado[i]) perdidas += "; a tabela antiga ficou em " + paradox::Utf8Of(antigos[i]);
    }
    // Always throws, so the loops below never continue after calling desfazer.
    throw ErroArquivo(Motivo + perdidas);
  };
  for (int i = 0; i < 2; ++i) {
    // With no table there yet, guardado stays false and an undo has nothing to restore.
    if (!fs::exists(fs::symlink_status(Destinos[i], ec))) continue;
    renomear(Destinos[i], antigos[i], ec);
    if (ec) {
      desfazer(paradox::Utf8Of(Destinos[i]) + ": não foi possível pôr a tabela antiga de lado (" +
               ec.message() + "); nenhuma tabela foi trocada");
    }
    guardado[i] = true;
  }
  for (int i = 0; i < 2; ++i) {
    renomear(Novos[i], Destinos[i], ec);
    if (ec) {
      desfazer(paradox::Utf8Of(Destinos[i]) + ": não foi possível gravar a tabela (" + ec.message() +
               "); nenhuma tabela foi trocada");
    }
    posto[i] = true;
  }
  // The old tables go only once both new ones are in place. A failed removal is not reported, but
  // the file left behind stops the next exchange at the check above.
  for (int i = 0; i < 2; ++i) {
    if (guardado[i]) fs::remove(antigos[i], ec);
  }
}

}  // namespace

paradox::Field CampoParadox(const quiz::Coluna& C) {
  if (C.Tipo == quiz::TipoColuna::Inteiro)
    return {std::string(C.Nome), paradox::FieldType::Short, 2};
  return {std::string(C.Nome), paradox::FieldType::Alpha, C.Largura};
}

std::string CaminhoPerguntas(const Perfil& P, const std::string& Pasta) {
  return paradox::Utf8Of(paradox::FilePath(Pasta) / P.TabelaPerguntas);
}

std::string CaminhoAlternativas(const Perfil& P, const std::string& Pasta) {
  return paradox::Utf8Of(paradox::FilePath(Pasta) / P.TabelaAlternativas);
}

Leitura LerTabelas(const Perfil& P, const std::string& ArquivoPerguntas,
                   const std::string& ArquivoAlternativas) {
  // Both files are opened before any row is read, so an unreadable one throws ErroArquivo with no
  // partial result. A refusal by the program is instead recorded in Recusas, and the other table
  // is still read.
  paradox::Table perguntas = Abrir(ArquivoPerguntas);
  paradox::Table alternativas = Abrir(ArquivoAlternativas);
  Leitura l;
  std::string recusa = RecusaDoPrograma(ArquivoPerguntas, LigacoesPerguntas(P));
  if (!recusa.empty()) {
    l.Recusas.push_back({"", 0, "", recusa});
  } else {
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
      // A blank cell leaves NumAlternativas unset rather than 0.
      if (!perguntas.IsBlank(r, num)) p.NumAlternativas = perguntas.GetInteger(r, num);
      p.Sugestao = Texto(perguntas, r, sugestao);
      p.Sugestao1 = Texto(perguntas, r, sugestao1);
      l.Linhas.Perguntas.push_back(std::move(p));
    }
  }
  recusa = RecusaDoPrograma(ArquivoAlternativas, LigacoesAlternativas());
  if (!recusa.empty()) {
    l.Recusas.push_back({"", 0, "", recusa});
  } else {
    int controle = alternativas.FieldIndexIgnoringCase("Controle");
    int letra = alternativas.FieldIndexIgnoringCase("Alternativa");
    int descricao = alternativas.FieldIndexIgnoringCase("Descricao");
    for (std::size_t r = 0; r < alternativas.RowCount(); ++r) {
      l.Linhas.Alternativas.push_back({alternativas.GetInteger(r, controle),
                                       Texto(alternativas, r, letra),
                                       Texto(alternativas, r, descricao)});
    }
  }
  return l;
}

// Works in an order that leaves the old tables untouched until the end: refuse or create the
// folder, build all values in memory, write both temporary files, then exchange the pair.
void GravarTabelas(const Perfil& P, const Tabelas& T, const std::string& Pasta,
                   const OpcoesGravacao& Opcoes) {
  // Paths from UTF-8 text: on Windows a std::string would be read in the
  // ANSI code page.
  const fs::path destinos[2] = {paradox::FilePath(CaminhoPerguntas(P, Pasta)),
                                paradox::FilePath(CaminhoAlternativas(P, Pasta))};
  std::error_code ec;
  // One existing table of the two is enough to refuse.
  if (!Opcoes.Substituir) {
    for (const fs::path& d : destinos) {
      if (fs::exists(d, ec)) {
        throw ErroJaExiste(paradox::Utf8Of(d) + ": a tabela já existe (use --substituir para trocá-la)");
      }
    }
  }
  if (!Pasta.empty() && !fs::is_directory(Pasta, ec)) {
    fs::create_directories(Pasta, ec);
    if (ec) throw ErroArquivo(Pasta + ": não foi possível criar a pasta (" + ec.message() + ")");
  }

  const Ligacoes colunasPerguntas = LigacoesPerguntas(P);
  const Ligacoes colunasAlternativas = LigacoesAlternativas();
  std::vector<std::vector<paradox::Value>> perguntas;
  for (const LinhaPergunta& L : T.Perguntas) {
    std::vector<paradox::Value> v;
    // Values follow the same column list that Campos turns into field descriptions, so each one
    // lines up with its field.
    for (const quiz::Coluna& C : colunasPerguntas) v.push_back(ValorDaPergunta(L, C.Nome));
    perguntas.push_back(std::move(v));
  }
  std::vector<std::vector<paradox::Value>> alternativas;
  for (const LinhaAlternativa& L : T.Alternativas) {
    std::vector<paradox::Value> v;
    for (const quiz::Coluna& C : colunasAlternativas) v.push_back(ValorDaAlternativa(L, C.Nome));
    alternativas.push_back(std::move(v));
  }

  paradox::WriteOptions w;
  w.Version = Opcoes.Versao;
  w.CodePage = 1252;
  w.Keyed = false;
  // Declared before the writes, so an exception from either WriteTable or from TrocarPar removes
  // both temporary files.
  Temporario temps[2] = {Temporario(destinos[0]), Temporario(destinos[1])};
  paradox::WriteTable(paradox::Utf8Of(temps[0].Caminho()), Campos(colunasPerguntas), perguntas, w);
  paradox::WriteTable(paradox::Utf8Of(temps[1].Caminho()), Campos(colunasAlternativas), alternativas, w);
  const fs::path novos[2] = {temps[0].Caminho(), temps[1].Caminho()};
  TrocarPar(novos, destinos, Opcoes);
  // Only after TrocarPar returns: when it throws, the destructors must still remove new tables
  // that were moved back.
  temps[0].Manter();
  temps[1].Manter();
}

}  // namespace quizbanco
