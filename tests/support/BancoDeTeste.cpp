// SPDX-License-Identifier: MIT
#include "BancoDeTeste.h"

#include <map>

#include "paradox/Writer.h"
#include "quiz/Esquema.h"

namespace teste {

using paradox::Field;
using paradox::FieldType;
using paradox::Value;

// Builds question banks in memory and writes them as two Paradox tables linked by Controle.
// BancoCompleto makes the rows and BancoComEComercial replaces their texts. GravaBanco then turns
// each Questao into one question row and one row per alternative. It takes the columns from the
// schema and looks up each value by column name, so the schema decides the order of the fields.
std::string CorretaDe(int Numero) { return std::string(1, static_cast<char>('A' + Numero % 4)); }

// The remainder wraps around: for question 2 the correct letter is "C" and this gives "D"; for
// question 3 it is "D" and this gives "A".
std::string ErradaDe(int Numero) {
  return std::string(1, static_cast<char>('A' + (Numero + 1) % 4));
}

std::vector<Questao> BancoCompleto(int MaiorQuestao) {
  std::vector<Questao> Banco;
  // Numbering starts at 1, so the first correct letter is "B". A MaiorQuestao below 1 gives an
  // empty bank.
  for (int n = 1; n <= MaiorQuestao; ++n) {
    Questao Q;
    Q.Controle = n;
    Q.Pergunta = "Pergunta " + std::to_string(n);
    Q.RespostaCorreta = CorretaDe(n);
    Q.Sugestao = "Sugestão " + std::to_string(n);
    // Odd questions keep the defaults, which GravaBanco writes as the integer 0 and a blank second
    // suggestion.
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

std::vector<Questao> BancoComEComercial(int MaiorQuestao) {
  std::vector<Questao> Banco = BancoCompleto(MaiorQuestao);
  const char* const Textos[] = {"&Processo ", "&Anterior ", "&Resultado ", "&Finalizar "};
  for (Questao& Q : Banco) {
    const std::string n = std::to_string(Q.Controle);
    // Puts an ampersand inside a word, a doubled one and a lone one into the same text, as Qt
    // treats "&&" as a literal ampersand and a single one as a shortcut mark.
    Q.Pergunta = "P&D " + n + ": && ou & ?";
    // The limit of 4 keeps k inside Textos. Only the text is replaced; the letter stays, so
    // RespostaCorreta still points to the same alternative.
    for (std::size_t k = 0; k < Q.Alternativas.size() && k < 4; ++k) {
      Q.Alternativas[k].second = Textos[k] + n;
    }
  }
  return Banco;
}

namespace {

// The Paradox field of a schema column: a short integer for an integer, an
// Alpha field of the column's width for a text.
Field Campo(const quiz::Coluna& C) {
  if (C.Tipo == quiz::TipoColuna::Inteiro) return {std::string(C.Nome), FieldType::Short, 2};
  return {std::string(C.Nome), FieldType::Alpha, C.Largura};
}

// An empty string becomes a blank field, as with the Sugestao1 of an odd question.
Value Texto(const std::string& S) { return S.empty() ? Value::Blank() : Value::Text(S); }

}  // namespace

void GravaBanco(const std::filesystem::path& Pasta, const std::string& TabelaPerguntas,
                const std::string& TabelaAlternativas, const std::vector<Questao>& Banco,
                const DesviosDoEsquema& Colunas) {
  // The question table's columns as the schema has them for a program with
  // the second suggestion, less those this bank leaves out.
  std::vector<Field> Campos;
  for (const quiz::Coluna& C : quiz::ColunasDoPrograma(quiz::ColunasPerguntas, true)) {
    if ((C.Nome == "RespostaUser" && Colunas.SemRespostaUser) ||
        (C.Nome == "NumAlternativas" && Colunas.SemNumAlternativas) ||
        (C.Nome == "Sugestao1" && Colunas.SemSugestao1)) {
      continue;
    }
    // Ten characters hold the digits of any non-negative int, the longest being 2147483647.
    Campos.push_back(C.Nome == "Controle" && Colunas.ControleComoTexto
                         ? Field{"Controle", FieldType::Alpha, 10}
                         : Campo(C));
  }

  std::vector<std::vector<Value>> Linhas;
  for (const Questao& Q : Banco) {
    // Has a value for left-out columns too; only those in Campos are fetched. RespostaUser is
    // blank in each row, so a bank starts unanswered.
    const std::map<std::string, Value> Valor = {
        {"Controle", Colunas.ControleComoTexto ? Value::Text(std::to_string(Q.Controle))
                                               : Value::Integer(Q.Controle)},
        {"Pergunta", Texto(Q.Pergunta)},
        {"RespostaCorreta", Texto(Q.RespostaCorreta)},
        {"RespostaUser", Value::Blank()},
        {"NumAlternativas", Value::Integer(Q.NumAlternativas)},
        {"Sugestao", Texto(Q.Sugestao)},
        {"Sugestao1", Texto(Q.Sugestao1)}};
    std::vector<Value> Linha;
    // Follows the order of Campos, so each value lands under its own column. at() throws for a
    // column without an entry, so a column added to the schema needs one here.
    for (const Field& F : Campos) Linha.push_back(Valor.at(F.Name));
    Linhas.push_back(std::move(Linha));
  }
  paradox::WriteTable((Pasta / TabelaPerguntas).string(), Campos, Linhas);

  std::vector<Field> CamposAlternativas;
  for (const quiz::Coluna& C : quiz::ColunasAlternativas) CamposAlternativas.push_back(Campo(C));
  std::vector<std::vector<Value>> Alternativas;
  // Rows keep the order of the bank and of each question's list; a question without alternatives
  // adds none.
  for (const Questao& Q : Banco) {
    for (const auto& [Letra, Descricao] : Q.Alternativas) {
      // Controle stays an integer here even with ControleComoTexto, which changes the question
      // table only.
      const std::map<std::string, Value> Valor = {{"Controle", Value::Integer(Q.Controle)},
                                                  {"Alternativa", Texto(Letra)},
                                                  {"Descricao", Texto(Descricao)}};
      std::vector<Value> Linha;
      for (const Field& F : CamposAlternativas) Linha.push_back(Valor.at(F.Name));
      Alternativas.push_back(std::move(Linha));
    }
  }
  paradox::WriteTable((Pasta / TabelaAlternativas).string(), CamposAlternativas, Alternativas);
}

std::vector<std::pair<std::string, std::string>> PastaTemporaria::Conteudo() const {
  std::vector<std::pair<std::string, std::string>> Arquivos;
  // Names() is sorted, so two results taken before and after an action can be compared with ==.
  for (const std::string& Nome : Names()) Arquivos.emplace_back(Nome, Read(Nome));
  return Arquivos;
}

}  // namespace teste
