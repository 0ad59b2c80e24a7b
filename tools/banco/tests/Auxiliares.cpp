// SPDX-License-Identifier: MIT
// Test helpers of the bank model.
#include "Auxiliares.h"

#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string_view>

#include "paradox/Reader.h"
#include "paradox/Writer.h"
#include "quiz/Esquema.h"
#include "quizbanco/Arquivos.h"

namespace quizbanco::teste {

namespace fs = std::filesystem;

// AchaPerfil must know both keys, as its result is dereferenced directly.
const Perfil& Kestrova() { return *AchaPerfil("kestrova"); }
const Perfil& Orlisk() { return *AchaPerfil("orlisk"); }

std::vector<Questao> BancoCorreto(const Perfil& P) {
  std::vector<Questao> b;
  for (int q = 1; q <= P.MaiorQuestao; ++q) {
    Questao x;
    x.Controle = q;
    x.Pergunta = "Pergunta " + std::to_string(q);
    for (int k = 0; k < 4; ++k) x.Alternativas[k] = std::to_string(q) + " " + "ABCD"[k];
    // q counts from 1, so q - 1 makes question 1 answer A, question 4 D and question 5 A again.
    x.RespostaCorreta = std::string(1, "ABCD"[(q - 1) % 4]);
    x.Sugestao = "Sugestão " + std::to_string(q);
    // In a profile with a second suggestion, questions 3, 6, 9 and so on get both fields; the
    // others keep the defaults of Questao.
    if (P.SegundaSugestao && q % 3 == 0) {
      x.NumAlternativas = 2;
      x.Sugestao1 = "Segunda sugestão " + std::to_string(q);
    }
    b.push_back(x);
  }
  return b;
}

// Question 1 has the answer A and, as 1 is not a multiple of 3, no second suggestion.
Questao Uma(std::string Pergunta) {
  Questao q = BancoCorreto(Kestrova())[0];
  q.Pergunta = std::move(Pergunta);
  return q;
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes.
void PrintTo(const CasoErro& C, std::ostream* Os) { *Os << C.Nome; }

std::string Descricoes(const std::vector<Problema>& Problemas) {
  std::string s;
  for (const Problema& X : Problemas) s += X.Descricao() + "\n";
  return s;
}

namespace {

// An empty string becomes a blank value, not a text of length zero.
paradox::Value Texto(const std::string& S) {
  return S.empty() ? paradox::Value::Blank() : paradox::Value::Text(S);
}

}  // namespace

// The columns of the bank's schema that the profile declares, with one row of
// values per element of Linhas, each value taken by its column's name.
template <typename Linha, typename Valores>
TabelaCrua Crua(std::span<const quiz::Coluna> Tabela, bool SegundaSugestao,
                const std::vector<Linha>& Linhas, Valores ValoresDe) {
  TabelaCrua c;
  // This one list fixes the order of both the fields and the values, so value i of a row belongs
  // to field i.
  const std::vector<quiz::Coluna> Colunas = quiz::ColunasDoPrograma(Tabela, SegundaSugestao);
  for (const quiz::Coluna& C : Colunas) c.Campos.push_back(CampoParadox(C));
  for (const Linha& L : Linhas) {
    const std::map<std::string_view, paradox::Value> Valor = ValoresDe(L);
    std::vector<paradox::Value> v;
    // A value whose column is not in the list is left unused, so CruaPerguntas can give Sugestao1
    // whatever the profile; a column with no value makes at() throw std::out_of_range.
    for (const quiz::Coluna& C : Colunas) v.push_back(Valor.at(C.Nome));
    c.Linhas.push_back(std::move(v));
  }
  return c;
}

TabelaCrua CruaPerguntas(const Perfil& P, const Tabelas& T) {
  return Crua(quiz::ColunasPerguntas, P.SegundaSugestao, T.Perguntas, [](const LinhaPergunta& L) {
    return std::map<std::string_view, paradox::Value>{
        {"Controle", paradox::Value::Integer(L.Controle)},
        {"Pergunta", Texto(L.Pergunta)},
        {"RespostaCorreta", Texto(L.RespostaCorreta)},
        {"RespostaUser", Texto(L.RespostaUser)},
        {"NumAlternativas",
         L.NumAlternativas ? paradox::Value::Integer(*L.NumAlternativas) : paradox::Value::Blank()},
        {"Sugestao", Texto(L.Sugestao)},
        {"Sugestao1", Texto(L.Sugestao1)}};
  });
}

TabelaCrua CruaAlternativas(const Tabelas& T) {
  // The flag is fixed at false, so this table does not vary with the profile.
  return Crua(quiz::ColunasAlternativas, false, T.Alternativas, [](const LinhaAlternativa& L) {
    return std::map<std::string_view, paradox::Value>{
        {"Controle", paradox::Value::Integer(L.Controle)},
        {"Alternativa", Texto(L.Alternativa)},
        {"Descricao", Texto(L.Descricao)}};
  });
}

void Gravar(const std::string& Caminho, const TabelaCrua& T, int Versao) {
  paradox::WriteOptions o;
  o.Version = Versao;
  paradox::WriteTable(Caminho, T.Campos, T.Linhas, o);
}

// The values follow the order of Campos, so a test can alter the result and pass it back to
// Gravar.
TabelaCrua Ler(const std::string& Caminho) {
  paradox::Table t = paradox::Table::Open(Caminho);
  TabelaCrua c;
  c.Campos = t.Fields();
  for (std::size_t r = 0; r < t.RowCount(); ++r) {
    std::vector<paradox::Value> v;
    for (int f = 0; f < static_cast<int>(c.Campos.size()); ++f) v.push_back(t.Get(r, f));
    c.Linhas.push_back(v);
  }
  return c;
}

// Binary mode keeps line ends as they are on disk, so contents compare byte for byte. A file that
// does not open gives an empty string.
std::string LerArquivo(const std::string& Caminho) {
  std::ifstream f(Caminho, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Replaces an existing file. The stream closes as f goes out of scope, so a reader can open the
// file once this returns.
void GravarArquivo(const std::string& Caminho, const std::string& Texto) {
  std::ofstream f(Caminho, std::ios::binary | std::ios::trunc);
  f << Texto;
}

}  // namespace quizbanco::teste
