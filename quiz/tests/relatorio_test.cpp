// SPDX-License-Identifier: MIT
// The report's content: scoring, the suggestion lists with their blank
// marker, the repeat removal and the numbering, for the profile built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quiz/Relatorio.h"

namespace {

using Linhas = std::vector<std::string>;

// Ten records whose correct letter is "A"; Errada lists the positions answered
// "B", every other position is answered right.
struct Rodada {
  pergunta Perguntas[quiz::QuestoesPorRodada];

  // Suggestions start empty, and a wrong answer with an empty suggestion still yields a numbered
  // line. A test that compares the report's lines therefore sets the suggestion of each position
  // it marks wrong.
  explicit Rodada(std::initializer_list<int> Erradas = {}) {
    for (pergunta& P : Perguntas) {
      P.RespostaCorreta = "A";
      P.RespostaUser = "A";
    }
    for (int j : Erradas) Perguntas[j].RespostaUser = "B";
  }
};

// The four lines that open every report, written out here rather than taken from the code under
// test. Acertos is ten less the number of wrong positions.
Linhas Cabecalho(int Acertos) {
  return {"Perguntas = 10", "Acertos = " + std::to_string(Acertos), "",
          Acertos == 10 ? "Parabéns, você acertou todas as questões" : "Você deve:"};
}

// Inicio is taken by value, so the heading can be extended and returned without touching the
// caller's list.
Linhas Com(Linhas Inicio, const Linhas& Resto) {
  Inicio.insert(Inicio.end(), Resto.begin(), Resto.end());
  return Inicio;
}

TEST(Relatorio, TenRightIsTheCongratulationWithNoNumberedLine) {
  Rodada R;
  // Every record gets a suggestion, so one listed for a right answer would show up as an extra
  // line.
  for (pergunta& P : R.Perguntas) P.Sugestao = "nunca listada";
  EXPECT_EQ(quiz::ContaAcertos(R.Perguntas), 10);
  EXPECT_EQ(quiz::LinhasDoRelatorio(R.Perguntas), Cabecalho(10));
}

TEST(Relatorio, EveryRecordCountsNotOnlyTheOneOnScreen) {
  // The first and last positions, so a scoring loop that missed either end would give 9.
  Rodada R({0, 9});
  EXPECT_EQ(quiz::ContaAcertos(R.Perguntas), 8);
}

// The wrong answers collect S, T, S, U. The second S is dropped before numbering, so U becomes 3
// and not 4.
TEST(Relatorio, RepeatsAreListedOnceAtTheirFirstPlaceWithoutGaps) {
  Rodada R({1, 3, 5, 7});
  R.Perguntas[1].Sugestao = "S";
  R.Perguntas[3].Sugestao = "T";
  R.Perguntas[5].Sugestao = "S";
  R.Perguntas[7].Sugestao = "U";
  EXPECT_EQ(quiz::LinhasDoRelatorio(R.Perguntas),
            Com(Cabecalho(6), {"1) S", "2) T", "3) U"}));
}

// Suggestions are compared as exact strings, with no trimming or case folding, so three near-equal
// texts give three lines.
TEST(Relatorio, CaseAndTrailingSpacesMakeDifferentTexts) {
  Rodada R({0, 1, 2});
  R.Perguntas[0].Sugestao = "Rever frações";
  R.Perguntas[1].Sugestao = "rever frações";
  R.Perguntas[2].Sugestao = "Rever frações ";
  EXPECT_EQ(quiz::LinhasDoRelatorio(R.Perguntas),
            Com(Cabecalho(7), {"1) Rever frações", "2) rever frações", "3) Rever frações "}));
}

// A one-space suggestion equals the free-entry marker, so it is skipped when printing and uses up
// no number: "X" is 2. The empty text is an ordinary entry, listed once. Two spaces differ from
// the marker and print after ") ", which gives three spaces in a row.
TEST(Relatorio, EmptySuggestionIsListedOnceAndOneSpaceIsNeverListed) {
  Rodada R({0, 1, 2, 3, 4});
  R.Perguntas[0].Sugestao = "";
  R.Perguntas[1].Sugestao = " ";
  R.Perguntas[2].Sugestao = "X";
  R.Perguntas[3].Sugestao = "";
  R.Perguntas[4].Sugestao = "  ";
  EXPECT_EQ(quiz::LinhasDoRelatorio(R.Perguntas), Com(Cabecalho(5), {"1) ", "2) X", "3)   "}));
}

TEST(Relatorio, OnlyOneSpaceSuggestionsLeaveTheHeadingLast) {
  Rodada R({2, 6});
  R.Perguntas[2].Sugestao = " ";
  R.Perguntas[6].Sugestao = " ";
  EXPECT_EQ(quiz::LinhasDoRelatorio(R.Perguntas), Cabecalho(8));
}

// The user's answer stays "A" in each case. "AB" and " A" contain that letter, but scoring
// compares whole strings, so they do not match.
TEST(Relatorio, CorrectLetterOutsideAToDAlwaysCountsWrong) {
  for (const char* Correta : {"a", "", "E", "AB", " A"}) {
    Rodada R;
    R.Perguntas[4].RespostaCorreta = Correta;
    R.Perguntas[4].Sugestao = "Estudar";
    EXPECT_EQ(quiz::LinhasDoRelatorio(R.Perguntas), Com(Cabecalho(9), {"1) Estudar"}))
        << "correct letter '" << Correta << "'";
  }
}

// Empty is the state of a record before any answer; it differs from "A", so nine remain right.
TEST(Relatorio, UnansweredRecordIsWrong) {
  Rodada R;
  R.Perguntas[0].RespostaUser = "";
  EXPECT_EQ(quiz::ContaAcertos(R.Perguntas), 9);
}

#if QUIZ_SEGUNDA_SUGESTAO

// A second suggestion is stored directly after the first of the same question, giving S, T, S, U.
// Question 4's "S" repeats question 1's and is dropped.
TEST(Relatorio, WorkedExampleWithASecondSuggestion) {
  Rodada R({1, 4, 8});
  R.Perguntas[1].Sugestao = "S";
  R.Perguntas[4].Sugestao = "T";
  R.Perguntas[4].NumAlternativas = 2;
  R.Perguntas[4].Sugestao1 = "S";
  R.Perguntas[8].Sugestao = "U";
  EXPECT_EQ(quiz::LinhasDoRelatorio(R.Perguntas),
            Com(Cabecalho(7), {"1) S", "2) T", "3) U"}));
}

// The largest report this profile can give: two entries for each of ten wrong questions. Position
// j owns numbers 2j + 1 and 2j + 2, so the last question has 19 and 20.
TEST(Relatorio, NoneRightWithTwentyDifferentTextsGivesTwentyLinesInQuestionOrder) {
  Rodada R({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  Linhas Esperadas;
  for (int j = 0; j < 10; ++j) {
    R.Perguntas[j].Sugestao = "Primeira " + std::to_string(j);
    R.Perguntas[j].Sugestao1 = "Segunda " + std::to_string(j);
    R.Perguntas[j].NumAlternativas = 2;
    Esperadas.push_back(std::to_string(2 * j + 1) + ") Primeira " + std::to_string(j));
    Esperadas.push_back(std::to_string(2 * j + 2) + ") Segunda " + std::to_string(j));
  }
  EXPECT_EQ(quiz::LinhasDoRelatorio(R.Perguntas), Com(Cabecalho(0), Esperadas));
}

TEST(Relatorio, SecondSuggestionOnlyWithNumAlternativasTwoOnAWrongAnswer) {
  // The second suggestion needs exactly 2; neighbours 1 and 3, zero, a negative and 20 must all
  // leave it out.
  for (int Num : {0, 1, 3, 4, -2, 20}) {
    Rodada R({3});
    R.Perguntas[3].Sugestao = "Primeira";
    R.Perguntas[3].Sugestao1 = "Segunda";
    R.Perguntas[3].NumAlternativas = Num;
    EXPECT_EQ(quiz::LinhasDoRelatorio(R.Perguntas), Com(Cabecalho(9), {"1) Primeira"}))
        << "NumAlternativas " << Num;
  }
  // A right answer is passed over before NumAlternativas is looked at, so even 2 adds nothing.
  Rodada Certa;
  Certa.Perguntas[3].NumAlternativas = 2;
  Certa.Perguntas[3].Sugestao1 = "Segunda";
  EXPECT_EQ(quiz::LinhasDoRelatorio(Certa.Perguntas), Cabecalho(10));
}

// Both kinds of suggestion share one list, here P, Q, Q, so repeats are found across them.
TEST(Relatorio, LaterSuggestionEqualToAnEarlierSecondSuggestionIsDropped) {
  Rodada R({0, 5});
  R.Perguntas[0].Sugestao = "P";
  R.Perguntas[0].NumAlternativas = 2;
  R.Perguntas[0].Sugestao1 = "Q";
  R.Perguntas[5].Sugestao = "Q";
  EXPECT_EQ(quiz::LinhasDoRelatorio(R.Perguntas), Com(Cabecalho(8), {"1) P", "2) Q"}));
}

#else

// Without second suggestions each wrong question adds one entry. Ten different texts fill the
// report, position j under number j + 1.
TEST(Relatorio, NoneRightGivesAtMostTenLines) {
  Rodada R({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  Linhas Esperadas;
  for (int j = 0; j < 10; ++j) {
    R.Perguntas[j].Sugestao = "Tema " + std::to_string(j);
    Esperadas.push_back(std::to_string(j + 1) + ") Tema " + std::to_string(j));
  }
  EXPECT_EQ(quiz::LinhasDoRelatorio(R.Perguntas), Com(Cabecalho(0), Esperadas));
}

#endif

}  // namespace
