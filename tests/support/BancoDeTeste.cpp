#include "BancoDeTeste.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "paradox/Writer.h"

namespace teste {

using paradox::Field;
using paradox::FieldType;
using paradox::Value;

std::string CorretaDe(int Numero) { return std::string(1, static_cast<char>('A' + Numero % 4)); }

std::string ErradaDe(int Numero) {
  return std::string(1, static_cast<char>('A' + (Numero + 1) % 4));
}

std::vector<Questao> BancoCompleto(int MaiorQuestao) {
  std::vector<Questao> Banco;
  for (int n = 1; n <= MaiorQuestao; ++n) {
    Questao Q;
    Q.Controle = n;
    Q.Pergunta = "Pergunta " + std::to_string(n);
    Q.RespostaCorreta = CorretaDe(n);
    Q.Sugestao = "Sugestão " + std::to_string(n);
    if (n % 2 == 0) {
      Q.NumAlternativas = 2;
      Q.Sugestao1 = "Outra sugestão " + std::to_string(n);
    }
    for (const char* Letra : {"A", "B", "C", "D"}) {
      Q.Alternativas.emplace_back(Letra, "Alternativa " + std::to_string(n) + Letra);
    }
    Banco.push_back(Q);
  }
  return Banco;
}

void GravaBanco(const std::filesystem::path& Pasta, const std::string& TabelaPerguntas,
                const std::string& TabelaAlternativas, const std::vector<Questao>& Banco,
                const Esquema& Colunas) {
  std::vector<Field> Campos;
  Campos.push_back(Colunas.ControleComoTexto ? Field{"Controle", FieldType::Alpha, 10}
                                             : Field{"Controle", FieldType::Short, 2});
  Campos.push_back({"Pergunta", FieldType::Alpha, 255});
  Campos.push_back({"RespostaCorreta", FieldType::Alpha, 1});
  if (!Colunas.SemRespostaUser) Campos.push_back({"RespostaUser", FieldType::Alpha, 1});
  if (!Colunas.SemNumAlternativas) Campos.push_back({"NumAlternativas", FieldType::Short, 2});
  Campos.push_back({"Sugestao", FieldType::Alpha, 255});
  if (!Colunas.SemSugestao1) Campos.push_back({"Sugestao1", FieldType::Alpha, 255});

  auto Texto = [](const std::string& S) { return S.empty() ? Value::Blank() : Value::Text(S); };
  std::vector<std::vector<Value>> Linhas;
  for (const Questao& Q : Banco) {
    std::vector<Value> Linha;
    Linha.push_back(Colunas.ControleComoTexto ? Value::Text(std::to_string(Q.Controle))
                                              : Value::Integer(Q.Controle));
    Linha.push_back(Texto(Q.Pergunta));
    Linha.push_back(Texto(Q.RespostaCorreta));
    if (!Colunas.SemRespostaUser) Linha.push_back(Value::Blank());
    if (!Colunas.SemNumAlternativas) Linha.push_back(Value::Integer(Q.NumAlternativas));
    Linha.push_back(Texto(Q.Sugestao));
    if (!Colunas.SemSugestao1) Linha.push_back(Texto(Q.Sugestao1));
    Linhas.push_back(std::move(Linha));
  }
  paradox::WriteTable((Pasta / TabelaPerguntas).string(), Campos, Linhas);

  const std::vector<Field> CamposAlternativas = {{"Controle", FieldType::Short, 2},
                                                 {"Alternativa", FieldType::Alpha, 1},
                                                 {"Descricao", FieldType::Alpha, 255}};
  std::vector<std::vector<Value>> Alternativas;
  for (const Questao& Q : Banco) {
    for (const auto& [Letra, Descricao] : Q.Alternativas) {
      Alternativas.push_back({Value::Integer(Q.Controle), Texto(Letra), Texto(Descricao)});
    }
  }
  paradox::WriteTable((Pasta / TabelaAlternativas).string(), CamposAlternativas, Alternativas);
}

PastaTemporaria::PastaTemporaria() : anterior_(std::filesystem::current_path()) {
  std::random_device Semente;
  for (int Tentativa = 0; Tentativa < 100; ++Tentativa) {
    auto Candidata = std::filesystem::temp_directory_path() /
                     ("questionario-teste-" + std::to_string(Semente()));
    if (std::filesystem::create_directory(Candidata)) {
      pasta_ = Candidata;
      std::filesystem::current_path(pasta_);
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

PastaTemporaria::~PastaTemporaria() {
  std::error_code Ignorado;
  std::filesystem::current_path(anterior_, Ignorado);
  std::filesystem::remove_all(pasta_, Ignorado);
}

std::vector<std::pair<std::string, std::string>> PastaTemporaria::Conteudo() const {
  std::vector<std::pair<std::string, std::string>> Arquivos;
  for (const auto& Entrada : std::filesystem::directory_iterator(pasta_)) {
    std::ifstream Arquivo(Entrada.path(), std::ios::binary);
    Arquivos.emplace_back(Entrada.path().filename().string(),
                          std::string(std::istreambuf_iterator<char>(Arquivo), {}));
  }
  std::sort(Arquivos.begin(), Arquivos.end());
  return Arquivos;
}

}  // namespace teste
