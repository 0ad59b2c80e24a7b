// SPDX-License-Identifier: MIT
#include "editor/BancoEditado.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "paradox/Reader.h"
#include "paradox/Replace.h"
#include "paradox/System.h"
#include "quizbanco/Arquivos.h"
#include "quizbanco/Fontes.h"
#include "quizbanco/Janela.h"

namespace editor {
namespace fs = std::filesystem;
using quizbanco::Perfil;
using quizbanco::Problema;

namespace {

// Indexed by an alternative's position, 0 to 3, to give the field name its notes carry.
constexpr const char* kLetras[] = {"A", "B", "C", "D"};

// The error_code form keeps a failed lookup from throwing; such a path counts as absent.
bool Existe(const std::string& Caminho) {
  std::error_code ec;
  return fs::exists(paradox::FilePath(Caminho), ec);
}

// One description per line with no newline at the end; an empty list gives an empty string.
std::string Juntar(const std::vector<Problema>& Problemas) {
  std::string s;
  for (const Problema& X : Problemas) s += (s.empty() ? "" : "\n") + X.Descricao();
  return s;
}

// The bytes of a file, or a refusal naming it.
std::string Conteudo(const fs::path& Arquivo) {
  std::ifstream f(Arquivo, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A file that could not be opened has failbit set without eofbit, so it is refused here instead
  // of being kept as an empty copy.
  if (!f.good() && !f.eof()) {
    throw ErroBanco(paradox::Utf8Of(Arquivo) + ": não foi possível ler a tabela para guardá-la");
  }
  return bytes;
}

}  // namespace

const char* NomeDoEstado(Estado E) {
  switch (E) {
    case Estado::Completa:
      return "completa";
    case Estado::Aviso:
      return "aviso";
    case Estado::Problema:
      return "problema";
    case Estado::Vazia:
      return "vazia";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

// One table of the pair is enough, so a folder that has lost the other is still recognised as the
// profile's.
bool TemTabelas(const Perfil& P, const std::string& Pasta) {
  return Existe(quizbanco::CaminhoPerguntas(P, Pasta)) ||
         Existe(quizbanco::CaminhoAlternativas(P, Pasta));
}

const Perfil* PerfilDaPasta(const std::string& Pasta) {
  const Perfil* achado = nullptr;
  for (const Perfil& P : quizbanco::Perfis()) {
    if (TemTabelas(P, Pasta)) {
      if (achado) return nullptr;
      achado = &P;
    }
  }
  return achado;
}

// Keeps a pointer to the profile, which must therefore outlive the bank. Every number from 1 to
// MaiorQuestao gets its slot here, with Controle equal to index + 1; Questao() and the checks
// count on that.
BancoEditado::BancoEditado(const quizbanco::Perfil& P, std::string Pasta)
    : perfil_(&P), pasta_(std::move(Pasta)) {
  questoes_.resize(static_cast<std::size_t>(P.MaiorQuestao));
  for (int n = 1; n <= P.MaiorQuestao; ++n) questoes_[static_cast<std::size_t>(n - 1)].Controle = n;
}

BancoEditado BancoEditado::Abrir(const quizbanco::Perfil& P, const std::string& Pasta) {
  const std::string perguntas = quizbanco::CaminhoPerguntas(P, Pasta);
  const std::string alternativas = quizbanco::CaminhoAlternativas(P, Pasta);
  quizbanco::Leitura l;
  try {
    // Has to come before the read, or the two tables could be taken from different saves.
    quizbanco::RecuperarTroca({perguntas, alternativas});
    l = quizbanco::LerTabelas(P, perguntas, alternativas);
  } catch (const std::exception& e) {
    throw ErroBanco(e.what());
  }
  // Refusals come back as a list rather than as an exception, so all of them are told in one
  // message.
  if (!l.Recusas.empty()) throw ErroBanco(Juntar(l.Recusas));

  BancoEditado b(P, Pasta);
  // Saved again in the version it was in: version bytes below 10 are
  // Paradox 3 and 4, which the writer writes as 4.
  b.versao_ = l.VersaoPerguntas < 10 ? 4 : 7;
  std::set<int> lidas;
  for (const quizbanco::LinhaPergunta& L : l.Linhas.Perguntas) {
    // The range is tested first, so only usable numbers enter the set. The first row of a number
    // wins: with two rows numbered 5, the second fails to insert and is counted as discarded.
    if (L.Controle < 1 || L.Controle > P.MaiorQuestao || !lidas.insert(L.Controle).second) {
      ++b.descartadas_;
      continue;
    }
    quizbanco::Questao& q = b.Questao(L.Controle);
    q.Pergunta = L.Pergunta;
    q.RespostaCorreta = L.RespostaCorreta;
    q.Sugestao = L.Sugestao;
    q.Sugestao1 = L.Sugestao1;
    q.NumAlternativas = L.NumAlternativas;
  }
  // The program shows a question's alternatives by their position among the
  // rows of its number, whatever letter a row holds.
  std::vector<int> vistas(static_cast<std::size_t>(P.MaiorQuestao), 0);
  // These rows are placed even where the number had no question row; such a question then holds
  // text and no longer counts as empty.
  for (const quizbanco::LinhaAlternativa& L : l.Linhas.Alternativas) {
    if (L.Controle < 1 || L.Controle > P.MaiorQuestao) {
      ++b.descartadas_;
      continue;
    }
    // A reference, so the k++ below advances the count kept for this number. Rows of question 7
    // holding letters C and then A fill positions 0 and 1; a fifth row finds k at 4 and is
    // discarded.
    int& k = vistas[static_cast<std::size_t>(L.Controle - 1)];
    if (k >= 4) {
      ++b.descartadas_;
      continue;
    }
    b.Questao(L.Controle).Alternativas[static_cast<std::size_t>(k++)] = L.Descricao;
  }
  return b;
}

// NumAlternativas is not looked at: a question with nothing but that count set is still empty, and
// Salvar leaves it out.
bool BancoEditado::Vazia(int Numero) const {
  const quizbanco::Questao& q = Questao(Numero);
  if (!q.Pergunta.empty() || !q.RespostaCorreta.empty() || !q.Sugestao.empty() ||
      !q.Sugestao1.empty())
    return false;
  for (const std::string& a : q.Alternativas) {
    if (!a.empty()) return false;
  }
  return true;
}

std::vector<int> BancoEditado::NumerosVazios() const {
  std::vector<int> v;
  for (int n = 1; n <= Quantas(); ++n) {
    if (Vazia(n)) v.push_back(n);
  }
  return v;
}

std::vector<Conferencia> BancoEditado::Conferir() const {
  std::vector<Conferencia> saida(questoes_.size());
  std::vector<quizbanco::Questao> cheias;
  for (int n = 1; n <= Quantas(); ++n) {
    if (Vazia(n)) continue;
    quizbanco::Questao q = Questao(n);
    // Set on a copy, so that the Linha of each problem found by VerificarQuestoes can be read back
    // as the question's number.
    q.Linha = n;
    cheias.push_back(std::move(q));
    saida[static_cast<std::size_t>(n - 1)].Situacao = Estado::Completa;
  }
  auto Anotar = [&](int Numero, const std::string& Campo, const std::string& Texto, bool Grave) {
    if (Numero < 1 || Numero > Quantas()) return;
    Conferencia& c = saida[static_cast<std::size_t>(Numero - 1)];
    c.Notas.push_back({Campo, Texto, Grave});
    // The state only gets worse: a problem overrides whatever was there, while a warning changes
    // Completa alone and never hides a problem.
    if (Grave) {
      c.Situacao = Estado::Problema;
    } else if (c.Situacao == Estado::Completa) {
      c.Situacao = Estado::Aviso;
    }
  };
  // Faults of the whole bank (the numbers left empty) have no row here: the
  // list shows those questions as empty.
  for (const Problema& X : quizbanco::VerificarQuestoes(*perfil_, "", cheias))
    Anotar(X.Linha, X.Coluna, X.Texto, true);

  // Built from the filled questions only, so Linha in the warnings below is a table row, not a
  // question number.
  const quizbanco::Tabelas t = quizbanco::ParaTabelas(*perfil_, cheias);
  std::vector<Problema> avisos = quizbanco::AvisosDaJanela(*perfil_, t);
  for (Problema& X : quizbanco::AvisosDeFontes(*perfil_, t)) avisos.push_back(std::move(X));
  for (const Problema& X : avisos) {
    if (X.Linha < 1) continue;
    // Turns the 1-based row into an index, taking four alternative rows for each filled question.
    // With questions 2, 5 and 9 filled, question row 2 gives index 1, question 5; alternative row
    // 7 gives index 6, where 6 / 4 = 1 is again question 5 and 6 % 4 = 2 is letter C.
    const std::size_t linha = static_cast<std::size_t>(X.Linha - 1);
    if (X.Tabela == perfil_->TabelaPerguntas && linha < cheias.size()) {
      Anotar(cheias[linha].Controle, X.Coluna, X.Texto, false);
    } else if (X.Tabela == perfil_->TabelaAlternativas && linha / 4 < cheias.size()) {
      Anotar(cheias[linha / 4].Controle, X.Coluna == "Descricao" ? kLetras[linha % 4] : X.Coluna,
             X.Texto, false);
    }
  }
  return saida;
}

void BancoEditado::Salvar(const std::string& Pasta, bool Criar) {
  std::error_code ec;
  const fs::path pasta = paradox::FilePath(Pasta);
  if (!fs::is_directory(pasta, ec)) {
    if (!Criar) {
      throw ErroBanco("Não foi possível gravar o banco na pasta " + Pasta +
                      ": a pasta não existe mais; nenhuma tabela foi gravada");
    }
  }
  const std::string perguntas = quizbanco::CaminhoPerguntas(*perfil_, Pasta);
  const std::string alternativas = quizbanco::CaminhoAlternativas(*perfil_, Pasta);
  std::vector<quizbanco::Questao> cheias;
  for (int n = 1; n <= Quantas(); ++n) {
    if (!Vazia(n)) cheias.push_back(Questao(n));
  }
  try {
    // Held from the copy of the previous pair to the new pair in place.
    const std::optional<paradox::FolderLock> trava = quizbanco::TravarPasta(Pasta);
    // A folder still to be created has no replacement to settle and no earlier pair to keep.
    if (fs::is_directory(pasta, ec)) {
      // Settled before the copy, so that "anterior" does not receive a half-replaced pair.
      quizbanco::RecuperarTroca({perguntas, alternativas});
      // The pair in the folder now, kept as the previous bank.
      const fs::path anterior = pasta / "anterior";
      for (const std::string& tabela : {perguntas, alternativas}) {
        const fs::path origem = paradox::FilePath(tabela);
        // A missing table does not stop the save; only what is there is copied.
        if (!fs::is_regular_file(origem, ec)) continue;
        fs::create_directories(anterior, ec);
        // Told below in the words of every other failure to write.
        if (ec) throw paradox::WriteError(paradox::Utf8Of(anterior), ec, ec.message());
        paradox::WriteFileDurably(anterior / origem.filename(), Conteudo(origem));
      }
    }
    quizbanco::OpcoesGravacao opcoes;
    opcoes.Substituir = true;
    opcoes.Versao = versao_;
    quizbanco::GravarTabelas(*perfil_, quizbanco::ParaTabelas(*perfil_, cheias), Pasta, opcoes);
  } catch (const ErroBanco&) {
    // The refusal from Conteudo already names the table, so it passes unchanged.
    throw;
  } catch (const paradox::WriteError& e) {
    throw ErroBanco("Não foi possível gravar o banco na pasta " + Pasta + ": " +
                    quizbanco::MotivoDaGravacao(e) + "; nenhuma tabela foi trocada");
  } catch (const std::exception& e) {
    throw ErroBanco(e.what());
  }
  // Reached only when the tables were written; after a failure the bank stays tied to its earlier
  // folder.
  pasta_ = Pasta;
}

std::string ListaDeNumeros(const std::vector<int>& Numeros) {
  std::vector<std::string> partes;
  for (std::size_t i = 0; i < Numeros.size();) {
    // Moves j to the last number of the run that starts at i.
    std::size_t j = i;
    while (j + 1 < Numeros.size() && Numeros[j + 1] == Numeros[j] + 1) ++j;
    std::string s = std::to_string(Numeros[i]);
    // A run of two is said as two items, not as a range: 3, 4, 7 gives "3, 4 e 7", while 3, 4, 5
    // gives "3 a 5".
    if (j == i + 1) {
      partes.push_back(s);
      partes.push_back(std::to_string(Numeros[j]));
    } else {
      if (j > i) s += " a " + std::to_string(Numeros[j]);
      partes.push_back(s);
    }
    i = j + 1;
  }
  std::string saida;
  for (std::size_t i = 0; i < partes.size(); ++i) {
    // The last item is joined with " e "; a single item gets no separator, and an empty list gives
    // an empty string.
    if (i > 0) saida += i + 1 == partes.size() ? " e " : ", ";
    saida += partes[i];
  }
  return saida;
}

}  // namespace editor
