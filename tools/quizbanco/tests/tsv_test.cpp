// SPDX-License-Identifier: MIT
// The TSV form: escaping, what the reader accepts, and its refusals with
// line numbers.
#include <gtest/gtest.h>

#include "Auxiliares.h"
#include "quizbanco/Tsv.h"

namespace quizbanco::teste {
namespace {

// Checks the tab-separated form of a question bank in both directions. One parameterized suite
// writes a single question, compares the output byte for byte, then reads it back and expects the
// same record. A plain test feeds tolerated variations to the reader, and a second suite feeds it
// broken input and compares the whole exception message, line number included. The two header
// constants are the expected first lines for the two profiles used: Kestrova has a tenth column,
// Sugestao1, and Orlisk stops at nine.
const std::string kCabecalhoK =
    "Controle\tPergunta\tA\tB\tC\tD\tRespostaCorreta\tSugestao\tNumAlternativas\tSugestao1\n";
const std::string kCabecalhoO =
    "Controle\tPergunta\tA\tB\tC\tD\tRespostaCorreta\tSugestao\tNumAlternativas\n";

// One text and the cell it must become; the same pair serves the writing and the reading check.
struct CasoEscape {
  const char* Texto;
  const char* Celula;
};

class TsvEscapeTest : public ::testing::TestWithParam<CasoEscape> {};

TEST_P(TsvEscapeTest, CellIsEscapedAndReadBack) {
  Questao q = Uma(GetParam().Texto);
  q.Linha = 2;
  std::string tsv = EscreverTsv(Kestrova(), {q});
  // The row ends in a tab because the tenth cell, Sugestao1, is empty but must still be written.
  std::string esperado =
      kCabecalhoK + "1\t" + GetParam().Celula + "\t1 A\t1 B\t1 C\t1 D\tA\tSugestão 1\t0\t\n";
  EXPECT_EQ(tsv, esperado);
  std::vector<Questao> lidas = LerTsv(Kestrova(), "x.tsv", tsv);
  // Stops the test here on a wrong count, so that the index below stays in range.
  ASSERT_EQ(lidas.size(), 1u);
  EXPECT_EQ(lidas[0], q);
}

// The backslash must itself be doubled: a typed backslash followed by n becomes two backslashes
// and n, which keeps it distinct from a real line break when read back.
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
  // Puts the carriage return before the header's final line feed, so the header line ends in CR
  // LF.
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

class TsvErrorTest : public ::testing::TestWithParam<CasoErro> {};

TEST_P(TsvErrorTest, RefusesWithLineNumber) {
  try {
    LerTsv(Orlisk(), "o.tsv", GetParam().Texto);
    // Reached only if the reader throws nothing; an exception of another type is not caught here
    // and also fails the test.
    FAIL() << "accepted";
  } catch (const ErroFormato& e) {
    EXPECT_STREQ(e.what(), GetParam().Mensagem);
  }
}

const std::string kBoaO = "1\tP\ta\tb\tc\td\tA\tS\t0\n";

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

}  // namespace
}  // namespace quizbanco::teste
