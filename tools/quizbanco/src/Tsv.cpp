// SPDX-License-Identifier: MIT
// Reading and writing the TSV form of a bank.
#include "quizbanco/Tsv.h"

#include <string_view>

#include "TextoComum.h"
#include "unicode/Utf8.h"

namespace quizbanco {
namespace {

using namespace texto;

std::string EscaparTsv(const std::string& S) {
  std::string out;
  for (char c : S) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string DesescaparTsv(std::string_view S, const std::string& Arquivo, int Linha,
                          const std::string& Coluna) {
  std::string out;
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] != '\\') {
      out += S[i];
      continue;
    }
    char c = i + 1 < S.size() ? S[i + 1] : '\0';
    switch (c) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        throw ErroFormato(
            Arquivo, Linha,
            "coluna " + Coluna + ": barra invertida sem \\\\, \\t, \\n ou \\r depois");
    }
    ++i;
  }
  return out;
}

std::vector<std::string_view> Celulas(std::string_view Linha) {
  std::vector<std::string_view> saida;
  while (true) {
    std::size_t tab = Linha.find('\t');
    saida.push_back(Linha.substr(0, tab));
    if (tab == std::string_view::npos) break;
    Linha.remove_prefix(tab + 1);
  }
  return saida;
}

}  // namespace

std::vector<std::string> ColunasTsv(const Perfil& P) {
  std::vector<std::string> c = {"Controle", "Pergunta",       "A", "B", "C", "D", "RespostaCorreta",
                                "Sugestao", "NumAlternativas"};
  if (P.SegundaSugestao) c.push_back("Sugestao1");
  return c;
}

std::string EscreverTsv(const Perfil& P, const std::vector<Questao>& Questoes) {
  std::string out = Juntar(ColunasTsv(P), "\t") + "\n";
  for (const Questao& Q : Questoes) {
    std::vector<std::string> c = {std::to_string(Q.Controle), EscaparTsv(Q.Pergunta)};
    for (const std::string& A : Q.Alternativas) c.push_back(EscaparTsv(A));
    c.push_back(EscaparTsv(Q.RespostaCorreta));
    c.push_back(EscaparTsv(Q.Sugestao));
    c.push_back(Q.NumAlternativas ? std::to_string(*Q.NumAlternativas) : "");
    if (P.SegundaSugestao) c.push_back(EscaparTsv(Q.Sugestao1));
    out += Juntar(c, "\t") + "\n";
  }
  return out;
}

std::vector<Questao> LerTsv(const Perfil& P, const std::string& Arquivo, const std::string& Texto) {
  std::vector<std::string> colunas = ColunasTsv(P);
  std::vector<std::string_view> linhas = Linhas(Texto);
  std::vector<Questao> saida;
  bool cabecalho = false;
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    int numero = static_cast<int>(i) + 1;
    if (linhas[i].empty()) continue;
    if (!unicode::IsValidUtf8(linhas[i])) throw ErroFormato(Arquivo, numero, "o texto não é UTF-8 válido");
    std::vector<std::string_view> c = Celulas(linhas[i]);
    if (!cabecalho) {
      std::vector<std::string> lidas(c.begin(), c.end());
      if (lidas != colunas) {
        throw ErroFormato(
            Arquivo, numero,
            "o cabeçalho deve ser: " + Juntar(colunas, " ") + " (separadas por tabulação)");
      }
      cabecalho = true;
      continue;
    }
    if (c.size() != colunas.size()) {
      throw ErroFormato(
          Arquivo, numero,
          std::to_string(c.size()) + " colunas; devem ser " + std::to_string(colunas.size()));
    }
    auto texto = [&](std::size_t k) { return DesescaparTsv(c[k], Arquivo, numero, colunas[k]); };
    Questao q;
    q.Linha = numero;
    auto controle = Inteiro(c[0]);
    if (!controle) {
      throw ErroFormato(Arquivo, numero,
                        "coluna Controle: deve ser um número inteiro de -32767 a 32767");
    }
    q.Controle = *controle;
    q.Pergunta = texto(1);
    for (std::size_t k = 0; k < 4; ++k) q.Alternativas[k] = texto(2 + k);
    q.RespostaCorreta = texto(6);
    q.Sugestao = texto(7);
    if (c[8].empty()) {
      q.NumAlternativas = std::nullopt;
    } else if (auto n = Inteiro(c[8])) {
      q.NumAlternativas = *n;
    } else {
      throw ErroFormato(Arquivo, numero,
                        "coluna NumAlternativas: deve ser um número inteiro de -32767 a 32767 "
                        "ou vazia");
    }
    if (P.SegundaSugestao) q.Sugestao1 = texto(9);
    saida.push_back(std::move(q));
  }
  if (!cabecalho) throw ErroFormato(Arquivo, 1, "arquivo vazio: falta o cabeçalho");
  return saida;
}

}  // namespace quizbanco
