// SPDX-License-Identifier: MIT
// The Aiken form: what the reader takes, its refusals with their lines, and
// what the writer cannot hold or leaves out.
#include <gtest/gtest.h>

#include "Auxiliares.h"
#include "quizbanco/Aiken.h"

namespace quizbanco::teste {
namespace {

// Feeds LerAiken hand-written texts and EscreverAiken banks built in memory, then compares the
// results with exact strings, so a changed word or order in a message fails here. Both calls give
// errors and notes side by side: an error names a text that was refused, a note something dropped
// while the rest went on. The reader adds the questions it kept, the writer the Aiken text.
// Descricoes joins the errors into one string to compare.
TEST(AikenReadTest, ReadsBothLetterStylesAndNumbersInFileOrder) {
  std::string aiken =
      "\xEF\xBB\xBFQual é o maior planeta do sistema solar?\r\n"
      "A) Marte\r\n"
      "B) Júpiter\r\n"
      "C) Terra\r\n"
      "D) Vênus\r\n"
      "ANSWER: B\r\n"
      "\r\n"
      "Uma linha antes\n"
      "Quantos lados tem um hexágono?\n"
      "A. cinco\n"
      "B)seis\n"
      "C. sete\n"
      "D. A) não é alternativa aqui\n"
      "ANSWER:B (seis)\n";
  LeituraTexto l = LerAiken(Orlisk(), "a.txt", aiken);
  ASSERT_EQ(Descricoes(l.Erros), "");
  ASSERT_EQ(l.Questoes.size(), 2u);
  EXPECT_EQ(l.Questoes[0].Controle, 1);
  EXPECT_EQ(l.Questoes[0].Linha, 1);
  EXPECT_EQ(l.Questoes[0].Pergunta, "Qual é o maior planeta do sistema solar?");
  EXPECT_EQ(l.Questoes[0].Alternativas,
            (std::array<std::string, 4>{"Marte", "Júpiter", "Terra", "Vênus"}));
  EXPECT_EQ(l.Questoes[0].RespostaCorreta, "B");
  EXPECT_EQ(l.Questoes[1].Controle, 2);
  EXPECT_EQ(l.Questoes[1].Linha, 9);
  EXPECT_EQ(l.Questoes[1].Pergunta, "Quantos lados tem um hexágono?");
  EXPECT_EQ(l.Questoes[1].Alternativas,
            (std::array<std::string, 4>{"cinco", "seis", "sete", "A) não é alternativa aqui"}));
  EXPECT_EQ(l.Questoes[1].RespostaCorreta, "B");
  ASSERT_EQ(l.Notas.size(), 1u);
  EXPECT_EQ(l.Notas[0].Linha, 8);
  EXPECT_EQ(l.Notas[0].Texto,
            "o texto \"Uma linha antes\" ficou de fora: a pergunta é só a última linha antes das "
            "alternativas, como o Moodle lê o Aiken");
}

TEST(AikenReadTest, ReportsEveryBadQuestionWithItsLine) {
  std::string aiken =
      "A) sem pergunta\n"
      "Três alternativas\nA) a\nB) b\nC) c\nANSWER: A\n\n"
      "Fora de ordem\nA) a\nC) c\nB) b\nD) d\nANSWER: A\n\n"
      "Letra errada\nA) a\nB) b\nC) c\nD) d\nANSWER: E\n\n"
      "Sem resposta\nA) a\nB) b\nC) c\nD) d\n\n"
      "Boa\nA) a\nB) b\nC) c\nD) d\nANSWER: D\n\n"
      "Cinco\nA) a\nB) b\nC) c\nD) d\nE) e\nANSWER: E\n\n"
      "Letra colada\nA) a\nB) b\nC) c\nD) d\nANSWER: Bom\n\n"
      "No fim sem resposta\nA) a\n";
  LeituraTexto l = LerAiken(Orlisk(), "a.txt", aiken);
  EXPECT_EQ(Descricoes(l.Erros),
            "a.txt, linha 1: alternativa sem pergunta antes\n"
            "a.txt, linha 15: a linha ANSWER: deve dar a letra de uma das alternativas (dá "
            "\"E\")\n"
            "a.txt, linha 22: falta a linha ANSWER: depois das alternativas\n"
            "a.txt, linha 43: a linha ANSWER: deve dar a letra de uma das alternativas (dá "
            "\"Bom\")\n"
            "a.txt, linha 50: falta a linha ANSWER: depois das alternativas\n");
  // The shapes Moodle reads but the bank cannot hold are left out, not refused.
  std::string notas;
  for (const Nota& N : l.Notas) notas += std::to_string(N.Linha) + ": " + N.Texto + "\n";
  EXPECT_EQ(notas,
            "2: a questão de 3 alternativas ficou de fora: o banco só guarda questões com as "
            "alternativas A, B, C e D\n"
            "8: a questão com as alternativas ACBD fora da ordem ficou de fora: o banco só "
            "guarda questões com as alternativas A, B, C e D\n"
            "35: a questão de 5 alternativas ficou de fora: o banco só guarda questões com as "
            "alternativas A, B, C e D\n");
  ASSERT_EQ(l.Questoes.size(), 1u);
  EXPECT_EQ(l.Questoes[0].Pergunta, "Boa");
  EXPECT_EQ(l.Questoes[0].Controle, 1);
}

TEST(AikenWriteTest, WritesOneQuestionPerBlockAndNotesWhatAikenLeavesOut) {
  std::vector<Questao> b = BancoCorreto(Kestrova());
  b.resize(3);
  b[0].Sugestao = "";
  // Aiken numbers by position, so a Controle equal to the position loses nothing, while 7 in
  // second place does. In the writer's notes Linha holds the Controle, which is why this
  // question's notes begin with 7.
  b[1].Controle = 7;
  EscritaTexto e = EscreverAiken(Kestrova(), b);
  ASSERT_EQ(Descricoes(e.Erros), "");
  EXPECT_TRUE(
      e.Texto.starts_with("Pergunta 1\nA) 1 A\nB) 1 B\nC) 1 C\nD) 1 D\nANSWER: A\n\n"
                          "Pergunta 2\n"))
      << e.Texto;
  std::string notas;
  for (const Nota& N : e.Notas) notas += std::to_string(N.Linha) + ": " + N.Texto + "\n";
  EXPECT_EQ(notas,
            "7: o número 7 ficou de fora (o Aiken numera pela ordem: 2)\n"
            "7: a sugestão ficou de fora\n"
            "3: a sugestão ficou de fora\n"
            "3: a segunda sugestão ficou de fora\n"
            "3: NumAlternativas (2) ficou de fora\n");
  // The five notes are counted by kind; the suggestions lost from questions 7 and 3 make the one
  // plural.
  EXPECT_EQ(ResumoDasNotas(e.Notas),
            "Ficaram de fora: 1 número de questão, 2 sugestões, 1 segunda sugestão, 1 "
            "NumAlternativas.");
}

TEST(AikenWriteTest, RefusesTextsAikenCannotHold) {
  std::vector<Questao> b = BancoCorreto(Orlisk());
  b[0].Pergunta = "duas\nlinhas";
  b[1].Alternativas[1] = "espaço no fim ";
  b[2].Pergunta = "B) parece alternativa";
  b[3].Pergunta = "ANSWER: parece resposta";
  b[4].Pergunta = "?";
  EscritaTexto e = EscreverAiken(Orlisk(), b);
  // The writer goes through the whole bank before returning, so one run shows the five faults in
  // question order. There is no text line to point at yet, so each error names the question and
  // the column.
  EXPECT_EQ(Descricoes(e.Erros),
            "questão 1, coluna Pergunta: o Aiken guarda cada texto numa só linha, e este tem "
            "quebras de linha\n"
            "questão 2, coluna B: espaços no começo ou no fim do texto não se guardam no Aiken\n"
            "questão 3, coluna Pergunta: a pergunta seria lida como alternativa ou como linha "
            "ANSWER:\n"
            "questão 4, coluna Pergunta: a pergunta seria lida como alternativa ou como linha "
            "ANSWER:\n"
            "questão 5, coluna Pergunta: o Aiken pula linhas de menos de dois caracteres\n");
}

}  // namespace
}  // namespace quizbanco::teste
