// The TSV and GIFT forms: escaping, what the readers accept, and their
// refusals with line numbers.
#include <gtest/gtest.h>

#include "Auxiliares.h"
#include "quizbanco/Texto.h"

namespace quizbanco::teste {
namespace {

// Checks that questions survive the trip to TSV and back, that the GIFT writer gives the exact
// expected text, and that both readers accept or refuse given inputs. Kestrova questions have ten
// TSV columns and Orlisk ones nine, so each header constant goes with its own profile. The readers
// report a refusal by throwing ErroFormato, and the two error suites share CasoErro and compare
// the whole message. Those messages carry line numbers, so adding or removing a line in a case's
// text changes what it must expect.
const std::string kCabecalhoK =
    "Controle\tPergunta\tA\tB\tC\tD\tRespostaCorreta\tSugestao\tNumAlternativas\tSugestao1\n";
const std::string kCabecalhoO =
    "Controle\tPergunta\tA\tB\tC\tD\tRespostaCorreta\tSugestao\tNumAlternativas\n";

// Takes the first question of a correct Kestrova bank and replaces only its Pergunta. The other
// cells the tests expect ("1 A" to "1 D", "Sugestão 1", 0) come from that bank, so a change there
// breaks them.
Questao Uma(std::string Pergunta) {
  Questao q = BancoCorreto(Kestrova())[0];
  q.Pergunta = std::move(Pergunta);
  return q;
}

struct CasoEscape {
  const char* Texto;
  const char* Celula;
};

class TsvEscapeTest : public ::testing::TestWithParam<CasoEscape> {};

TEST_P(TsvEscapeTest, CellIsEscapedAndReadBack) {
  Questao q = Uma(GetParam().Texto);
  q.Linha = 2;
  std::string tsv = EscreverTsv(Kestrova(), {q});
  // The row ends in a tab and a line feed because Sugestao1, the tenth cell, is empty.
  std::string esperado =
      kCabecalhoK + "1\t" + GetParam().Celula + "\t1 A\t1 B\t1 C\t1 D\tA\tSugestão 1\t0\t\n";
  EXPECT_EQ(tsv, esperado);
  std::vector<Questao> lidas = LerTsv(Kestrova(), "x.tsv", tsv);
  ASSERT_EQ(lidas.size(), 1u);
  EXPECT_EQ(lidas[0], q);
}

// Escaping keeps a question on one physical line: a, LF, b, CR, LF becomes the eight characters
// a\nb\r\n. A backslash already in the text is doubled, so a literal \n is written \\n and does
// not come back as a line feed. Outer spaces are kept as they are.
INSTANTIATE_TEST_SUITE_P(Escapes, TsvEscapeTest,
                         ::testing::Values(CasoEscape{"plain", "plain"},
                                           CasoEscape{"a\tb", "a\\tb"},
                                           CasoEscape{"a\nb\r\n", "a\\nb\\r\\n"},
                                           CasoEscape{"C:\\temp\\", "C:\\\\temp\\\\"},
                                           CasoEscape{"\\n literal", "\\\\n literal"},
                                           CasoEscape{"  espaços  ", "  espaços  "},
                                           CasoEscape{"", ""}));

TEST(TsvReadTest, AcceptsByteOrderMarkCrLfAndBlankLines) {
  std::string tsv = "\xEF\xBB\xBF" + kCabecalhoO;
  // Goes in before the header's final LF, so the header ends in CR LF.
  tsv.insert(tsv.size() - 1, "\r");
  tsv += "\n7\tP\ta\tb\tc\td\tB\tS\t\r\n\n";
  std::vector<Questao> q = LerTsv(Orlisk(), "o.tsv", tsv);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].Controle, 7);
  EXPECT_EQ(q[0].Linha, 3);
  EXPECT_EQ(q[0].Alternativas[3], "d");
  EXPECT_EQ(q[0].RespostaCorreta, "B");
  EXPECT_EQ(q[0].NumAlternativas, std::nullopt);  // empty cell: blank
}

struct CasoErro {
  const char* Nome;
  std::string Texto;
  const char* Mensagem;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const CasoErro& C, std::ostream* Os) { *Os << C.Nome; }

class TsvErrorTest : public ::testing::TestWithParam<CasoErro> {};

TEST_P(TsvErrorTest, RefusesWithLineNumber) {
  try {
    LerTsv(Orlisk(), "o.tsv", GetParam().Texto);
    // Reached only if the reader throws nothing; without it, an accepted bad file would pass the
    // test.
    FAIL() << "accepted";
  } catch (const ErroFormato& e) {
    EXPECT_STREQ(e.what(), GetParam().Mensagem);
  }
}

const std::string kBoaO = "1\tP\ta\tb\tc\td\tA\tS\t0\n";

// Numbers are held to their range and not trimmed: 40000 is refused like "um", and so is "2 " with
// its space. The byte E9 starts a three-byte sequence in UTF-8, so the tab after it makes the line
// invalid.
INSTANTIATE_TEST_SUITE_P(
    Erros, TsvErrorTest,
    ::testing::Values(
        CasoErro{"Empty", "", "o.tsv, linha 1: arquivo vazio: falta o cabeçalho"},
        CasoErro{"KestrovaHeaderForOrlisk", kCabecalhoK + kBoaO,
                 "o.tsv, linha 1: o cabeçalho deve ser: Controle Pergunta A B C D "
                 "RespostaCorreta Sugestao NumAlternativas (separadas por tabulação)"},
        CasoErro{"MissingCell", kCabecalhoO + kBoaO + "2\tP\ta\tb\tc\tA\tS\t0\n",
                 "o.tsv, linha 3: 8 colunas; devem ser 9"},
        CasoErro{"BadEscape", kCabecalhoO + "1\tP\\x\ta\tb\tc\td\tA\tS\t0\n",
                 "o.tsv, linha 2: coluna Pergunta: barra invertida sem \\\\, \\t, \\n ou \\r "
                 "depois"},
        CasoErro{"TrailingBackslash", kCabecalhoO + "1\tP\ta\tb\tc\td\tA\tS\\\t0\n",
                 "o.tsv, linha 2: coluna Sugestao: barra invertida sem \\\\, \\t, \\n ou \\r "
                 "depois"},
        CasoErro{"ControleNotANumber", kCabecalhoO + "um\tP\ta\tb\tc\td\tA\tS\t0\n",
                 "o.tsv, linha 2: coluna Controle: deve ser um número inteiro de -32767 a "
                 "32767"},
        CasoErro{"ControleTooLarge", kCabecalhoO + "40000\tP\ta\tb\tc\td\tA\tS\t0\n",
                 "o.tsv, linha 2: coluna Controle: deve ser um número inteiro de -32767 a "
                 "32767"},
        CasoErro{"NumAlternativasWithSpace", kCabecalhoO + "1\tP\ta\tb\tc\td\tA\tS\t2 \n",
                 "o.tsv, linha 2: coluna NumAlternativas: deve ser um número inteiro de -32767 "
                 "a 32767 ou vazia"},
        CasoErro{"Latin1NotUtf8", kCabecalhoO + "1\tP\xe9\ta\tb\tc\td\tA\tS\t0\n",
                 "o.tsv, linha 2: o texto não é UTF-8 válido"}),
    [](const ::testing::TestParamInfo<CasoErro>& I) { return std::string(I.param.Nome); });

TEST(GiftWriteTest, WritesMoodleMultipleChoiceWithEscapes) {
  Questao q = Uma("Quanto é {1 + 1}? Responda: ~2 = #dois");
  q.Controle = 4;
  q.Alternativas = {"a\\b", "linha\nnova", "x", "y"};
  q.RespostaCorreta = "B";
  q.Sugestao = "Rever: soma";
  q.NumAlternativas = 2;
  q.Sugestao1 = "Segunda {s}";
  // GIFT has no field for NumAlternativas or Sugestao1, so they travel in comment lines above the
  // question. Controle 4 becomes the name Q4, answer B gets the = sign, and Sugestao follows ####.
  // The line feed inside an answer is written as \n, which keeps each answer on its own line.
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

// The category line and the ordinary comment yield no question, and the [moodle] mark and the
// feedback after a single # are dropped. The unnamed question gets 11, following Q10.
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
  // Without a NumAlternativas comment line the value is 0, unlike the empty TSV cell, which reads
  // as nullopt.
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

// Some inputs break two rules, and the more specific message must win: Matching has four = marks
// and Weights has none, yet neither gets the message about exactly one right answer. Unclosed is
// reported where the question starts, and BadNumAlternativas on the comment's own line.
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
