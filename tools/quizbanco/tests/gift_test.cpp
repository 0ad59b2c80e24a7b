// SPDX-License-Identifier: MIT
// The GIFT form: escaping, what the reader accepts, and its refusals with
// line numbers.
#include <gtest/gtest.h>

#include "Auxiliares.h"
#include "quizbanco/Gift.h"

namespace quizbanco::teste {
namespace {

TEST(GiftWriteTest, WritesMoodleMultipleChoiceWithEscapes) {
  Questao q = Uma("Quanto é {1 + 1}? Responda: ~2 = #dois");
  q.Controle = 4;
  q.Alternativas = {"a\\b", "linha\nnova", "x", "y"};
  q.RespostaCorreta = "B";
  q.Sugestao = "Rever: soma";
  q.NumAlternativas = 2;
  q.Sugestao1 = "Segunda {s}";
  EXPECT_EQ(EscreverGift(Kestrova(), {q}),
            "// Banco de questões de Kestrova no formato GIFT (importação de questões do "
            "Moodle)\n"
            "\n"
            "// NumAlternativas=2\n"
            "// Sugestao1=Segunda \\{s\\}\n"
            "::Q4:: Quanto é \\{1 + 1\\}? Responda\\: \\~2 \\= \\#dois {\n"
            "~a\\\\b\n"
            "=linha\\nnova\n"
            "~x\n"
            "~y\n"
            "####Rever\\: soma\n"
            "}\n");
}

TEST(GiftReadTest, ReadsOneLineMoodleQuestionsAndNumbersUnnamedOnes) {
  std::string gift =
      "$CATEGORY: $course$/Informática\n"
      "// um comentário qualquer\n"
      "::Q10::[moodle]Qual é a capital do Brasil? {~São Paulo ~Rio =Brasília#Certo! ~Recife "
      "####Rever geografia}\n"
      "\n"
      "Questão sem nome {\n"
      "  =um\n"
      "  ~dois # não\n"
      "  ~três\n"
      "  ~quatro\n"
      "}\n";
  std::vector<Questao> q = LerGift(Orlisk(), "g.gift", gift);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].Controle, 10);
  EXPECT_EQ(q[0].Linha, 3);
  EXPECT_EQ(q[0].Pergunta, "Qual é a capital do Brasil?");
  EXPECT_EQ(q[0].Alternativas,
            (std::array<std::string, 4>{"São Paulo", "Rio", "Brasília", "Recife"}));
  EXPECT_EQ(q[0].RespostaCorreta, "C");
  EXPECT_EQ(q[0].Sugestao, "Rever geografia");
  EXPECT_EQ(q[0].NumAlternativas, 0);
  EXPECT_EQ(q[1].Controle, 11);
  EXPECT_EQ(q[1].Linha, 5);
  EXPECT_EQ(q[1].Alternativas[1], "dois");
  EXPECT_EQ(q[1].RespostaCorreta, "A");
  EXPECT_EQ(q[1].Sugestao, "");
}

class GiftErrorTest : public ::testing::TestWithParam<CasoErro> {};

TEST_P(GiftErrorTest, RefusesWithTheQuestionsLine) {
  try {
    LerGift(Kestrova(), "g.gift", GetParam().Texto);
    FAIL() << "accepted";
  } catch (const ErroFormato& e) {
    EXPECT_STREQ(e.what(), GetParam().Mensagem);
  }
}

const std::string kBoaGift = "::Q1:: P {=a ~b ~c ~d}\n\n";

INSTANTIATE_TEST_SUITE_P(
    Erros, GiftErrorTest,
    ::testing::Values(
        CasoErro{"ThreeAnswers", kBoaGift + "::Q2:: P {=a ~b ~c}\n",
                 "g.gift, linha 3: a questão tem 3 respostas; devem ser 4"},
        CasoErro{"TwoRight", kBoaGift + "\n::Q2:: P {=a =b ~c ~d}\n",
                 "g.gift, linha 4: a questão deve ter exatamente uma resposta certa, marcada "
                 "com ="},
        CasoErro{"NoneRight", "::Q2:: P {~a ~b ~c ~d}\n",
                 "g.gift, linha 1: a questão deve ter exatamente uma resposta certa, marcada "
                 "com ="},
        CasoErro{"TrueFalse", "::Q2:: A Terra é redonda. {TRUE}\n",
                 "g.gift, linha 1: as respostas devem começar por = ou ~: só são aceitas "
                 "questões de múltipla escolha"},
        CasoErro{"Essay", "Escreva sobre o tema.\n",
                 "g.gift, linha 1: falta { : só são aceitas questões de múltipla escolha"},
        CasoErro{"Unclosed", "::Q2:: P {=a ~b ~c ~d\n",
                 "g.gift, linha 1: falta } no fim das respostas"},
        CasoErro{"FillInTheBlank", "O {=sol ~mar ~céu ~rio} nasce cedo.\n",
                 "g.gift, linha 1: texto depois de }: só são aceitas questões de múltipla "
                 "escolha"},
        CasoErro{"Weights", "P {~%50%a ~%50%b ~c ~d}\n",
                 "g.gift, linha 1: respostas com peso (%) não são aceitas: marque a certa com = "
                 "e as outras com ~"},
        CasoErro{"Matching", "P {=a -> 1 =b -> 2 =c -> 3 =d -> 4}\n",
                 "g.gift, linha 1: questões de associação não são aceitas: só múltipla "
                 "escolha"},
        CasoErro{"BadNumAlternativas", "// NumAlternativas=dois\n" + kBoaGift,
                 "g.gift, linha 1: NumAlternativas deve ser um número inteiro de -32767 a "
                 "32767"}),
    [](const ::testing::TestParamInfo<CasoErro>& I) { return std::string(I.param.Nome); });

}  // namespace
}  // namespace quizbanco::teste
