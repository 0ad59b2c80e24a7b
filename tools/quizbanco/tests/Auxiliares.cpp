// Test helpers of the bank tool.
#include "Auxiliares.h"

#include <fstream>
#include <random>
#include <sstream>

#include "paradox/Reader.h"
#include "paradox/Writer.h"
#include "quizbanco/Comando.h"

namespace quizbanco::teste {

namespace fs = std::filesystem;

// Gives the tests scratch folders, sample banks and direct access to Paradox tables and plain
// files. BancoCorreto builds a full set of questions for a profile, while CruaPerguntas and
// CruaAlternativas turn table rows into fields and values. Gravar writes such raw tables and Ler
// reads them through the paradox library, without the bank tool's own code in between. Rodar runs
// a whole command inside the test process and returns its status and both outputs.
Pasta::Pasta() {
  std::random_device r;
  caminho_ = fs::temp_directory_path() / ("quizbanco-" + std::to_string(r()) + std::to_string(r()));
  fs::create_directories(caminho_);
}

Pasta::~Pasta() {
  std::error_code ec;
  // A folder whose permissions a test took away could not be emptied, so they are restored before
  // the removal. The error_code keeps file system errors from throwing out of the destructor.
  fs::permissions(caminho_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(caminho_, ec);
}

const Perfil& Kestrova() { return *AchaPerfil("kestrova"); }
const Perfil& Orlisk() { return *AchaPerfil("orlisk"); }

std::vector<Questao> BancoCorreto(const Perfil& P) {
  std::vector<Questao> b;
  for (int q = 1; q <= P.MaiorQuestao; ++q) {
    Questao x;
    x.Controle = q;
    x.Pergunta = "Pergunta " + std::to_string(q);
    for (int k = 0; k < 4; ++k) x.Alternativas[k] = std::to_string(q) + " " + "ABCD"[k];
    // Cycles through the letters: question 1 has A, question 4 has D and question 5 has A again.
    x.RespostaCorreta = std::string(1, "ABCD"[(q - 1) % 4]);
    x.Sugestao = "Sugestão " + std::to_string(q);
    // Every third question gets a second suggestion, so one bank covers both the filled and the
    // unfilled case.
    if (P.SegundaSugestao && q % 3 == 0) {
      x.NumAlternativas = 2;
      x.Sugestao1 = "Segunda sugestão " + std::to_string(q);
    }
    b.push_back(x);
  }
  return b;
}

Questao Uma(std::string Pergunta) {
  Questao q = BancoCorreto(Kestrova())[0];
  q.Pergunta = std::move(Pergunta);
  return q;
}

// GoogleTest finds PrintTo by argument type and uses it to show a case by its name instead of as
// raw bytes.
void PrintTo(const CasoErro& C, std::ostream* Os) { *Os << C.Nome; }

namespace {

paradox::Value Texto(const std::string& S) {
  // An empty string becomes a blank field rather than text of length zero.
  return S.empty() ? paradox::Value::Blank() : paradox::Value::Text(S);
}

}  // namespace

TabelaCrua CruaPerguntas(const Perfil& P, const Tabelas& T) {
  using paradox::FieldType;
  TabelaCrua c;
  c.Campos = {{"Controle", FieldType::Short, 2},        {"Pergunta", FieldType::Alpha, 255},
              {"RespostaCorreta", FieldType::Alpha, 1}, {"RespostaUser", FieldType::Alpha, 1},
              {"NumAlternativas", FieldType::Short, 2}, {"Sugestao", FieldType::Alpha, 255}};
  if (P.SegundaSugestao) c.Campos.push_back({"Sugestao1", FieldType::Alpha, 255});
  for (const LinhaPergunta& L : T.Perguntas) {
    std::vector<paradox::Value> v = {
        paradox::Value::Integer(L.Controle),
        Texto(L.Pergunta),
        Texto(L.RespostaCorreta),
        Texto(L.RespostaUser),
        L.NumAlternativas ? paradox::Value::Integer(*L.NumAlternativas) : paradox::Value::Blank(),
        Texto(L.Sugestao)};
    // Appended last, like its field in Campos, because values and fields are matched by position.
    if (P.SegundaSugestao) v.push_back(Texto(L.Sugestao1));
    c.Linhas.push_back(v);
  }
  return c;
}

TabelaCrua CruaAlternativas(const Tabelas& T) {
  using paradox::FieldType;
  TabelaCrua c;
  c.Campos = {{"Controle", FieldType::Short, 2},
              {"Alternativa", FieldType::Alpha, 1},
              {"Descricao", FieldType::Alpha, 255}};
  for (const LinhaAlternativa& L : T.Alternativas) {
    c.Linhas.push_back(
        {paradox::Value::Integer(L.Controle), Texto(L.Alternativa), Texto(L.Descricao)});
  }
  return c;
}

void Gravar(const std::string& Caminho, const TabelaCrua& T, int Versao) {
  paradox::WriteOptions o;
  o.Version = Versao;
  paradox::WriteTable(Caminho, T.Campos, T.Linhas, o);
}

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

Resultado Rodar(const std::vector<std::string>& Args) {
  std::ostringstream out, err;
  int status = Executar(Args, out, err);
  return {status, out.str(), err.str()};
}

std::string LerArquivo(const std::string& Caminho) {
  // Binary mode keeps line endings exact. A file that cannot be opened gives an empty string, not
  // an error.
  std::ifstream f(Caminho, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void GravarArquivo(const std::string& Caminho, const std::string& Texto) {
  std::ofstream f(Caminho, std::ios::binary | std::ios::trunc);
  f << Texto;
}

}  // namespace quizbanco::teste
