// SPDX-License-Identifier: MIT
// Scoring and the report lines: working lists of fixed capacity whose free
// entries hold the blank marker, repeats dropped, numbered without gaps.
#include "quiz/Relatorio.h"

#include <array>

#include "vcl/SysUtils.h"

namespace quiz {
namespace {

using ListaSugestoes = std::array<std::string, perfil::CapacidadeRelatorio>;

bool Acertou(const pergunta& Registro) { return Registro.RespostaUser == Registro.RespostaCorreta; }

bool Contem(const ListaSugestoes& Lista, const std::string& Texto) {
  for (const std::string& Entrada : Lista) {
    if (Entrada == Texto) return true;
  }
  return false;
}

}  // namespace

int ContaAcertos(const pergunta (&Perguntas)[QuestoesPorRodada]) {
  int Acertos = 0;
  for (const pergunta& Registro : Perguntas) {
    if (Acertou(Registro)) ++Acertos;
  }
  return Acertos;
}

std::vector<std::string> LinhasDoRelatorio(const pergunta (&Perguntas)[QuestoesPorRodada]) {
  ListaSugestoes Sugestoes;
  ListaSugestoes SugestoesUnicas;
  Sugestoes.fill(MarcaLivre);
  SugestoesUnicas.fill(MarcaLivre);

  const int Acertos = ContaAcertos(Perguntas);
  std::vector<std::string> Linhas = {
      "Perguntas = 10",
      "Acertos = " + vcl::IntToStr(Acertos),
      "",
      Acertos == QuestoesPorRodada ? "Parabéns, você acertou todas as questões" : "Você deve:",
  };

  // A wrong question adds one entry, or two with a second suggestion: at most
  // 10 or 20, and the build refuses a profile whose capacity holds fewer, so
  // at() never throws.
  std::size_t k = 0;
  for (const pergunta& Registro : Perguntas) {
    if (Acertou(Registro)) continue;
    Sugestoes.at(k++) = Registro.Sugestao;
#if QUIZ_SEGUNDA_SUGESTAO
    if (Registro.NumAlternativas == 2) Sugestoes.at(k++) = Registro.Sugestao1;
#endif
  }

  std::size_t m = 0;
  for (const std::string& Entrada : Sugestoes) {
    const bool Repetida = Entrada != MarcaLivre && Contem(SugestoesUnicas, Entrada);
    if (!Repetida) SugestoesUnicas.at(m++) = Entrada;
  }

  int n = 1;
  for (const std::string& Entrada : SugestoesUnicas) {
    if (Entrada == MarcaLivre) continue;
    Linhas.push_back(vcl::IntToStr(n++) + ") " + Entrada);
  }
  return Linhas;
}

}  // namespace quiz
