// SPDX-License-Identifier: MIT
// The spreadsheet forms, TSV and CSV: quoting as spreadsheets do, the
// escapes of earlier files, the separator told by the header, line ends, and
// the encodings spreadsheets save in, the rows of separators alone, and the
// refusals with line numbers.
#include <gtest/gtest.h>

#include <algorithm>

#include "Auxiliares.h"
#include "paradox/CodePage.h"
#include "quizbanco/Planilha.h"
#include "unicode/Utf8.h"

namespace quizbanco::teste {
namespace {

const std::string kCabecalhoK =
    "Controle\tPergunta\tA\tB\tC\tD\tRespostaCorreta\tSugestao\tNumAlternativas\tSugestao1\n";
// It ends with a line feed so that rows can be appended directly. Tests that need another line end
// or separator change that last character or the tabs in a copy.
const std::string kCabecalhoO =
    "Controle\tPergunta\tA\tB\tC\tD\tRespostaCorreta\tSugestao\tNumAlternativas\n";

// A question text and the cell it must become. The TSV and CSV tests share this type but have
// their own tables, because the same text may need quotes in one form and not in the other.
struct CasoCelula {
  const char* Nome;
  const char* Texto;
  const char* Celula;
};

class TsvQuotingTest : public ::testing::TestWithParam<CasoCelula> {};

TEST_P(TsvQuotingTest, CellIsQuotedAsSpreadsheetsDoAndReadBack) {
  Questao q = Uma(GetParam().Texto);
  q.Linha = 2;
  std::string tsv = EscreverTsv(Kestrova(), {q});
  // After the suggestion come NumAlternativas, "0", and an empty Sugestao1; its tab is still
  // written, so the row keeps its ten cells.
  std::string esperado =
      kCabecalhoK + "1\t" + GetParam().Celula + "\t1 A\t1 B\t1 C\t1 D\tA\tSugestão 1\t0\t\n";
  EXPECT_EQ(tsv, esperado);
  LeituraTexto lidas = LerTsv(Kestrova(), "x.tsv", tsv);
  ASSERT_TRUE(lidas.Erros.empty()) << lidas.Erros[0].Descricao();
  ASSERT_EQ(lidas.Questoes.size(), 1u);
  EXPECT_EQ(lidas.Questoes[0], q);
}

// Quotes inside a quoted cell are doubled: a text that is one quote becomes four, the outer pair
// and the doubled one. Backslashes call for quotes here because a bare cell with \t or \n could be
// read as an escape of the earlier files. Outer spaces need no quotes, but they must survive the
// reading.
INSTANTIATE_TEST_SUITE_P(
    Celulas, TsvQuotingTest,
    ::testing::Values(CasoCelula{"Plain", "plain", "plain"}, CasoCelula{"Tab", "a\tb", "\"a\tb\""},
                      CasoCelula{"LineBreaks", "a\nb\r\n", "\"a\nb\r\n\""},
                      CasoCelula{"Quotes", "a palavra \"casa\"", "\"a palavra \"\"casa\"\"\""},
                      CasoCelula{"OnlyAQuote", "\"", "\"\"\"\""},
                      CasoCelula{"Backslashes", "C:\\temp\\", "\"C:\\temp\\\""},
                      CasoCelula{"EscapeLookalike", "\\n literal", "\"\\n literal\""},
                      CasoCelula{"OuterSpaces", "  espaços  ", "  espaços  "},
                      CasoCelula{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<CasoCelula>& I) { return std::string(I.param.Nome); });

// In CSV the separator and quotes call for quotes; a tab or a backslash is
// only a character.
class CsvQuotingTest : public ::testing::TestWithParam<CasoCelula> {};

TEST_P(CsvQuotingTest, CellIsQuotedAsSpreadsheetsDoAndReadBack) {
  Questao q = Uma(GetParam().Texto);
  q.Linha = 2;
  // The writer's CSV separator is the semicolon, so the comma in "a, b" needs no quotes below
  // while "a;b" does. The comma is accepted on reading only, when the header shows it.
  std::string csv = EscreverPlanilha(Kestrova(), kCsv, {q});
  std::string esperado =
      "Controle;Pergunta;A;B;C;D;RespostaCorreta;Sugestao;NumAlternativas;Sugestao1\n1;" +
      std::string(GetParam().Celula) + ";1 A;1 B;1 C;1 D;A;Sugestão 1;0;\n";
  EXPECT_EQ(csv, esperado);
  LeituraTexto lidas = LerCsv(Kestrova(), "x.csv", csv);
  ASSERT_TRUE(lidas.Erros.empty()) << lidas.Erros[0].Descricao();
  ASSERT_EQ(lidas.Questoes.size(), 1u);
  EXPECT_EQ(lidas.Questoes[0], q);
}

INSTANTIATE_TEST_SUITE_P(
    Celulas, CsvQuotingTest,
    ::testing::Values(CasoCelula{"Plain", "plain", "plain"},
                      CasoCelula{"Semicolon", "a;b", "\"a;b\""},
                      CasoCelula{"Comma", "a, b", "a, b"}, CasoCelula{"Tab", "a\tb", "a\tb"},
                      CasoCelula{"LineBreaks", "a\nb\r\n", "\"a\nb\r\n\""},
                      CasoCelula{"Quotes", "a palavra \"casa\"", "\"a palavra \"\"casa\"\"\""},
                      CasoCelula{"Backslashes", "C:\\temp\\n", "C:\\temp\\n"},
                      CasoCelula{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<CasoCelula>& I) { return std::string(I.param.Nome); });

// D is the dialect passed to the reader and Texto a sheet that may disagree with it; the case
// passes when the header wins.
struct CasoSeparador {
  const char* Nome;
  Dialeto D;
  std::string Texto;  // an Orlisk sheet of one question, "a;b" its question
};

void PrintTo(const CasoSeparador& C, std::ostream* Os) { *Os << C.Nome; }

class SeparatorTest : public ::testing::TestWithParam<CasoSeparador> {};

// The header row tells the separator, whatever the file's name says: a CSV
// saved with commas, or a ".tsv" that a spreadsheet saved with semicolons.
TEST_P(SeparatorTest, HeaderRowTellsTheSeparator) {
  LeituraTexto l = LerPlanilha(Orlisk(), GetParam().D, "o", GetParam().Texto);
  ASSERT_TRUE(l.Erros.empty()) << l.Erros[0].Descricao();
  ASSERT_EQ(l.Questoes.size(), 1u);
  // The two texts hold the rival separators, a semicolon here and a comma in "d, e". A reader that
  // took the wrong separator would split one of them and shift the cells after it, so
  // RespostaCorreta is checked too.
  EXPECT_EQ(l.Questoes[0].Pergunta, "a;b");
  EXPECT_EQ(l.Questoes[0].Alternativas[3], "d, e");
  EXPECT_EQ(l.Questoes[0].RespostaCorreta, "C");
  EXPECT_EQ(l.Questoes[0].Linha, 2);
}

// These two end in CRLF, unlike the tab-separated headers, as do the rows put after them in the
// table.
const std::string kCabecalhoPontoEVirgula =
    "Controle;Pergunta;A;B;C;D;RespostaCorreta;Sugestao;NumAlternativas\r\n";
const std::string kCabecalhoVirgula =
    "Controle,Pergunta,A,B,C,D,RespostaCorreta,Sugestao,NumAlternativas\r\n";

INSTANTIATE_TEST_SUITE_P(
    Separadores, SeparatorTest,
    ::testing::Values(
        CasoSeparador{"CsvSemicolon", kCsv,
                      kCabecalhoPontoEVirgula + "1;\"a;b\";a;b;c;d, e;C;S;0\r\n"},
        CasoSeparador{"CsvComma", kCsv, kCabecalhoVirgula + "1,a;b,a,b,c,\"d, e\",C,S,0\r\n"},
        CasoSeparador{"CsvCommaWithBom", kCsv,
                      "\xEF\xBB\xBF" + kCabecalhoVirgula + "1,a;b,a,b,c,\"d, e\",C,S,\r\n"},
        CasoSeparador{"CsvThatIsTabSeparated", kCsv,
                      kCabecalhoO + "1\ta;b\ta\tb\tc\td, e\tC\tS\t0\n"},
        CasoSeparador{"TsvThatIsSemicolonSeparated", kTsv,
                      kCabecalhoPontoEVirgula + "1;\"a;b\";a;b;c;d, e;C;S;0\r\n"}),
    [](const ::testing::TestParamInfo<CasoSeparador>& I) { return std::string(I.param.Nome); });

// A CSV has no escapes: backslashes stay, even in a file without quotes.
TEST(SeparatorTest, CsvKeepsBackslashes) {
  // The same bare cell in a TSV without quotes would turn \t into a tab, as OldEscapes below
  // shows; the result therefore depends on the separator found and not just on the text.
  LeituraTexto l = LerCsv(Orlisk(), "o.csv", kCabecalhoPontoEVirgula + "1;a\\tb;a;b;c;d;C;S;0\n");
  ASSERT_EQ(l.Questoes.size(), 1u);
  EXPECT_EQ(l.Questoes[0].Pergunta, "a\\tb");
}

// A whole data row and the two cells checked after reading. The row brings its own line end, and
// its cells must number nine.
struct CasoLeitura {
  const char* Nome;
  std::string Linha;  // a data line of an Orlisk sheet
  std::string Pergunta;
  std::string A;
};

void PrintTo(const CasoLeitura& C, std::ostream* Os) { *Os << C.Nome; }

class TsvCellReadTest : public ::testing::TestWithParam<CasoLeitura> {};

TEST_P(TsvCellReadTest, ReadsTheCell) {
  LeituraTexto l = LerTsv(Orlisk(), "o.tsv", kCabecalhoO + GetParam().Linha);
  ASSERT_TRUE(l.Erros.empty()) << l.Erros[0].Descricao();
  ASSERT_EQ(l.Questoes.size(), 1u);
  EXPECT_EQ(l.Questoes[0].Pergunta, GetParam().Pergunta);
  EXPECT_EQ(l.Questoes[0].Alternativas[0], GetParam().A);
}

// Escapes are decided for the file, not the cell. In OtherBackslashStays the \x of the question is
// no escape, so the \t of "C:\temp" in the next cell stays two characters; in
// BackslashInSheetWithQuotes a quoted "P" has the same effect. A quote opens a quoted cell only at
// its start, so in "diz "oi"" the quotes are plain text.
INSTANTIATE_TEST_SUITE_P(
    Celulas, TsvCellReadTest,
    ::testing::Values(
        // Spreadsheets: quotes only where needed, doubled inside.
        CasoLeitura{"QuotedPlain", "1\t\"P\"\t\"a\"\tb\tc\td\tA\tS\t0\n", "P", "a"},
        CasoLeitura{"QuotedWithQuotes", "1\t\"a palavra \"\"casa\"\"\"\ta\tb\tc\td\tA\tS\t0\n",
                    "a palavra \"casa\"", "a"},
        CasoLeitura{"QuotedTabAndBreaks", "1\t\"um\ttab\"\t\"duas\r\nlinhas\"\tb\tc\td\tA\tS\t0\n",
                    "um\ttab", "duas\r\nlinhas"},
        CasoLeitura{"QuoteInsideUnquoted", "1\tdiz \"oi\"\ta\tb\tc\td\tA\tS\t0\n", "diz \"oi\"",
                    "a"},
        CasoLeitura{"QuotedBackslashIsLiteral", "1\t\"C:\\temp\"\ta\tb\tc\td\tA\tS\t0\n",
                    "C:\\temp", "a"},
        // Files of earlier versions: backslash escapes in unquoted cells.
        CasoLeitura{"OldEscapes", "1\tTab\\taqui\\nlinha\ta\\\\b\tb\tc\td\tA\tS\t0\n",
                    "Tab\taqui\nlinha", "a\\b"},
        // A backslash that is no such escape, or a quoted cell anywhere: the
        // file is a spreadsheet's, and its backslashes are only backslashes.
        CasoLeitura{"OtherBackslashStays", "1\tC:\\x\\\tC:\\temp\tb\tc\td\tA\tS\t0\n", "C:\\x\\",
                    "C:\\temp"},
        CasoLeitura{"BackslashInSheetWithQuotes", "1\t\"P\"\tC:\\temp\\novo\tb\tc\td\tA\tS\t0\n",
                    "P", "C:\\temp\\novo"}),
    [](const ::testing::TestParamInfo<CasoLeitura>& I) { return std::string(I.param.Nome); });

TEST(TsvReadTest, AcceptsByteOrderMarkEveryLineEndAndBlankLines) {
  for (const char* fim : {"\n", "\r\n", "\r"}) {
    std::string tsv = "\xEF\xBB\xBF" + kCabecalhoO;
    // The header constant ends in a line feed, which is swapped here for the line end under test.
    tsv.replace(tsv.size() - 1, 1, fim);
    tsv += std::string(fim) + "7\t\"P\nem duas\"\ta\tb\tc\td\tB\tS\t" + fim + fim +
           "8\tQ\ta\tb\tc\td\tC\tS\t1" + fim;
    LeituraTexto l = LerTsv(Orlisk(), "o.tsv", tsv);
    ASSERT_TRUE(l.Erros.empty()) << l.Erros[0].Descricao();
    ASSERT_EQ(l.Questoes.size(), 2u);
    EXPECT_EQ(l.Questoes[0].Controle, 7);
    EXPECT_EQ(l.Questoes[0].Linha, 3);
    EXPECT_EQ(l.Questoes[0].Pergunta, "P\nem duas");
    EXPECT_EQ(l.Questoes[0].NumAlternativas, std::nullopt);  // empty cell: blank
    EXPECT_EQ(l.Questoes[1].Linha, 6);
    EXPECT_EQ(l.Questoes[1].RespostaCorreta, "C");
    EXPECT_EQ(l.Questoes[1].NumAlternativas, 1);
  }
}

class TsvErrorTest : public ::testing::TestWithParam<CasoErro> {};

TEST_P(TsvErrorTest, RefusesWithLineNumber) {
  LeituraTexto l = LerTsv(Orlisk(), "o.tsv", GetParam().Texto);
  // The full list is compared, so a case also fails on an extra error, such as a second complaint
  // about a row already refused.
  EXPECT_EQ(Descricoes(l.Erros), GetParam().Mensagem);
}

const std::string kBoaO = "1\tP\ta\tb\tc\td\tA\tS\t0\n";
const std::string kDeveSer =
    "o cabeçalho deve ser: Controle Pergunta A B C D RespostaCorreta Sugestao NumAlternativas "
    "(separadas por tabulação)\n";

// In EveryBadLineInOneRun, 40000 is over the limit of 32767 and "2 " fails for its trailing space:
// numbers are not trimmed. Its last row mixes a valid accent with a stray byte and is refused, not
// converted. NulByte passes the length 21 because a string built from the literal alone would stop
// at the first zero byte. An open quote is reported where it was opened, not at the end of the
// text.
INSTANTIATE_TEST_SUITE_P(
    Erros, TsvErrorTest,
    ::testing::Values(
        CasoErro{"Empty", "", "o.tsv, linha 1: arquivo vazio: falta o cabeçalho\n"},
        CasoErro{"KestrovaHeaderForOrlisk", kCabecalhoK + kBoaO,
                 ("o.tsv, linha 1: o cabeçalho tem uma coluna a mais, a 10ª, \"Sugestao1\", "
                  "depois de NumAlternativas (apague-a na planilha); " +
                  kDeveSer)},
        CasoErro{"EmptyTrailingColumn",
                 "Controle\tPergunta\tA\tB\tC\tD\tRespostaCorreta\tSugestao\tNumAlternativas\t\n" +
                     kBoaO,
                 ("o.tsv, linha 1: o cabeçalho tem uma coluna a mais, a 10ª, sem nome, depois "
                  "de NumAlternativas (apague-a na planilha); " +
                  kDeveSer)},
        CasoErro{"WrongName", "Controle\tPerguntas\tA\tB\tC\tD\tRespostaCorreta\n",
                 "o.tsv, linha 1: " + kDeveSer},
        CasoErro{"EveryBadLineInOneRun",
                 kCabecalhoO + kBoaO + "2\tP\ta\tb\tc\tA\tS\t0\n" + "um\tP\ta\tb\tc\td\tA\tS\t0\n" +
                     "40000\tP\ta\tb\tc\td\tA\tS\t0\n" + "1\tP\ta\tb\tc\td\tA\tS\t2 \n" +
                     "1\tP\xc3\xa9\xe9\ta\tb\tc\td\tA\tS\t0\n",
                 "o.tsv, linha 3: 8 colunas; devem ser 9\n"
                 "o.tsv, linha 4: coluna Controle: deve ser um número inteiro de -32767 a "
                 "32767\n"
                 "o.tsv, linha 5: coluna Controle: deve ser um número inteiro de -32767 a "
                 "32767\n"
                 "o.tsv, linha 6: coluna NumAlternativas: deve ser um número inteiro de -32767 "
                 "a 32767 ou vazia\n"
                 "o.tsv, linha 7: o texto não é UTF-8 válido\n"},
        CasoErro{"NulByte",
                 kCabecalhoO + kBoaO + std::string("2\tP\0Q\ta\tb\tc\td\tA\tS\0\t0\n", 21),
                 "o.tsv, linha 3, coluna Pergunta: o texto tem um caractere nulo (o byte 0), que "
                 "as tabelas não guardam\n"
                 "o.tsv, linha 3, coluna Sugestao: o texto tem um caractere nulo (o byte 0), que "
                 "as tabelas não guardam\n"},
        CasoErro{"OneCell", kCabecalhoO + kBoaO + "solo\n",
                 "o.tsv, linha 3: 1 coluna; devem ser 9\n"},
        CasoErro{"CsvHeaderNamesItsSeparator",
                 "Controle;Pergunta;A;B;C;D;RespostaCorreta;Sugestao\n",
                 "o.tsv, linha 1: o cabeçalho deve ser: Controle Pergunta A B C D RespostaCorreta "
                 "Sugestao NumAlternativas (separadas por ponto e vírgula)\n"},
        CasoErro{"UnclosedQuote", kCabecalhoO + kBoaO + "2\t\"P\ta\tb\tc\td\tA\tS\t0\n\n",
                 "o.tsv, linha 3: as aspas abertas na linha 3 não se fecham\n"}),
    [](const ::testing::TestParamInfo<CasoErro>& I) { return std::string(I.param.Nome); });

// The UTF-8 text as UTF-16 code units, with the byte-order mark first.
std::string Utf16(std::string_view Utf8, bool BigEndian) {
  std::string out;
  // Writes one 16-bit unit as two bytes: U >> 8 is the high byte, which goes first in big-endian
  // order and second in little-endian. U must be below 0x10000, or its upper bits are lost.
  auto unidade = [&](char32_t U) {
    char a = static_cast<char>(U >> 8), b = static_cast<char>(U & 0xFF);
    out += BigEndian ? std::string{a, b} : std::string{b, a};
  };
  // The mark goes through the same lambda, so its bytes come out as FE FF or FF FE and tell the
  // reader the order of the rest.
  unidade(0xFEFF);
  for (std::size_t i = 0; i < Utf8.size();) {
    // NextCodePoint moves i on, which is why the loop has no step of its own. The result is used
    // without a check, so the text must be valid UTF-8.
    char32_t c = *unicode::NextCodePoint(Utf8, i);
    if (c < 0x10000) {
      unidade(c);
    } else {
      // Code points above 0xFFFF take two units. For U+1F600 the rest after subtracting 0x10000 is
      // 0xF600: its upper bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
      unidade(0xD800 + ((c - 0x10000) >> 10));
      unidade(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

// An Orlisk sheet of two questions with accents, as the first row of an
// encoding case holds it.
const std::string kAcentos =
    kCabecalhoO + "1\tOpção é\ta\tb\tc\td\tA\tS\t0\n" + "2\tMédia\tà\tb\tc\td\tB\tSê\t0\n";

struct CasoCodificacao {
  const char* Nome;
  std::string Texto;
  std::string Notas;  // every note, "linha: texto" each
};

void PrintTo(const CasoCodificacao& C, std::ostream* Os) { *Os << C.Nome; }

class EncodingTest : public ::testing::TestWithParam<CasoCodificacao> {};

// Excel's "Texto Unicode" (UTF-16 with its mark), its "Texto (separado por
// tabulações)" and CSV (Windows-1252), and UTF-8 with or without its mark
// all give the same questions.
TEST_P(EncodingTest, ReadsTheTextAsSpreadsheetsSaveIt) {
  // No encoding is named here, so the reader has to find it from the bytes; the three accented
  // columns checked below would differ if it chose wrongly.
  LeituraTexto l = LerTsv(Orlisk(), "o.tsv", GetParam().Texto);
  ASSERT_TRUE(l.Erros.empty()) << l.Erros[0].Descricao();
  ASSERT_EQ(l.Questoes.size(), 2u);
  EXPECT_EQ(l.Questoes[0].Pergunta, "Opção é");
  EXPECT_EQ(l.Questoes[1].Pergunta, "Média");
  EXPECT_EQ(l.Questoes[1].Alternativas[0], "à");
  EXPECT_EQ(l.Questoes[1].Sugestao, "Sê");
  EXPECT_EQ(l.Questoes[1].Linha, 3);
  std::string notas;
  for (const Nota& N : l.Notas) notas += std::to_string(N.Linha) + ": " + N.Texto + "\n";
  EXPECT_EQ(notas, GetParam().Notas);
  // The Windows-1252 case has a note and still an empty summary: the note warns about a guess, and
  // the summary counts what was left out.
  EXPECT_EQ(ResumoDasNotas(l.Notas, l.NotasAlem), "");
}

const std::string kNotaWindows1252 =
    "2: o texto não é UTF-8 e foi lido como Windows-1252, como o Excel grava \"Texto "
    "(separado por tabulações)\" e CSV; se os acentos não estiverem certos, diga a "
    "codificação do arquivo com --codificacao\n";

INSTANTIATE_TEST_SUITE_P(
    Codificacoes, EncodingTest,
    ::testing::Values(
        CasoCodificacao{"Utf8", kAcentos, ""},
        CasoCodificacao{"Utf8WithMark", "\xEF\xBB\xBF" + kAcentos, ""},
        CasoCodificacao{"Utf16LittleEndian", Utf16(kAcentos, false), ""},
        CasoCodificacao{"Utf16BigEndian", Utf16(kAcentos, true), ""},
        CasoCodificacao{"Utf16CrLf", Utf16(kAcentos.substr(0, kAcentos.size() - 1) + "\r\n", false),
                        ""},
        CasoCodificacao{"Windows1252", *paradox::EncodeFromUtf8(kAcentos, 1252), kNotaWindows1252}),
    [](const ::testing::TestParamInfo<CasoCodificacao>& I) { return std::string(I.param.Nome); });

TEST(EncodingTest, NamedEncodingIsReadAsNamed) {
  const std::string cp1252 = *paradox::EncodeFromUtf8(kAcentos, 1252);
  // The mark is two bytes long. Without it the named UTF-16 is read as little-endian; the
  // big-endian text below keeps its mark, which overrides that order.
  std::string utf16 = Utf16(kAcentos, false).substr(2);  // without its mark
  for (const std::string& t :
       {ParaUtf8(cp1252, Codificacao::Windows1252), ParaUtf8(utf16, Codificacao::Utf16),
        ParaUtf8(Utf16(kAcentos, true), Codificacao::Utf16),
        ParaUtf8("\xEF\xBB\xBF" + kAcentos, Codificacao::Utf8)}) {
    // Whatever the source, the result starts with a single UTF-8 mark: the text that already had
    // one doesn't get a second.
    EXPECT_EQ(t, "\xEF\xBB\xBF" + kAcentos);
  }
  // Named as UTF-8, a text that is not is refused row by row, not guessed.
  LeituraTexto l = LerTsv(Orlisk(), "o.tsv", ParaUtf8(cp1252, Codificacao::Utf8));
  std::string erros;
  for (const Problema& X : l.Erros) erros += X.Descricao() + "\n";
  EXPECT_EQ(erros,
            "o.tsv, linha 2: o texto não é UTF-8 válido\no.tsv, linha 3: o texto não é UTF-8 "
            "válido\n");
  // Unpaired halves of UTF-16 and a last odd byte.
  EXPECT_EQ(ParaUtf8(std::string("a\0\0\xD8"
                                 "b\0\x00\xDC"
                                 "c",
                                 9),
                     Codificacao::Utf16),
            "\xEF\xBB\xBF"
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD");
  // Names are accepted in either case, and "UTF8" and "cp1252" pass as other spellings; an unknown
  // name gives an empty result, which callers must check before using it.
  for (const char* nome : {"utf-8", "UTF8", "utf-16", "Windows-1252", "cp1252"})
    EXPECT_TRUE(AchaCodificacao(nome).has_value()) << nome;
  EXPECT_FALSE(AchaCodificacao("latin9").has_value());
}

// A sheet's empty rows come as rows of separators alone; they are left out
// with a note per run, never read as a question with a wrong Controle.
TEST(SeparatorOnlyRowsTest, AreSkippedWithANotePerRun) {
  for (char sep : {'\t', ';'}) {
    // Eight separators make nine empty cells, the full width of an Orlisk row. With a CSV the same
    // row is made of semicolons, so both separators go through the same steps.
    std::string vazia = std::string(8, sep) + "\r\n";
    std::string cab = kCabecalhoO;
    std::replace(cab.begin(), cab.end(), '\t', sep);
    std::string q1 = "1;P;a;b;c;d;A;S;0\r\n", q2 = "2;Q;a;b;c;d;B;S;0\r\n";
    std::replace(q1.begin(), q1.end(), ';', sep);
    std::replace(q2.begin(), q2.end(), ';', sep);
    // Three separators make four cells. The row must be skipped before the cells are counted, or
    // it would be refused for not having nine.
    std::string curta = std::string(3, sep) + "\r\n";
    LeituraTexto l = LerPlanilha(Orlisk(), sep == ';' ? kCsv : kTsv, "o",
                                 cab + q1 + vazia + q2 + vazia + curta + "\r\n" + vazia);
    ASSERT_TRUE(l.Erros.empty()) << l.Erros[0].Descricao();
    ASSERT_EQ(l.Questoes.size(), 2u);
    EXPECT_EQ(l.Questoes[1].Linha, 4);
    std::string notas;
    for (const Nota& N : l.Notas) notas += std::to_string(N.Linha) + ": " + N.Texto + "\n";
    EXPECT_EQ(notas,
              "3: a linha só tem separadores, sem texto; ficou de fora\n"
              "5: esta e as 2 linhas seguintes só têm separadores, sem texto; ficaram de fora\n");
  }
}

// An old Mac file ends its lines with CR alone; a quoted cell with a line
// break in it is still one cell, and the lines are counted.
TEST(TsvReadTest, QuotedLineBreakInCarriageReturnFileStaysOneCell) {
  std::string cab = kCabecalhoO;
  cab.back() = '\r';
  LeituraTexto l = LerTsv(
      Orlisk(), "o.tsv",
      cab + "1\t\"duas\rlinhas\"\t\"a\r\nb\"\tb\tc\td\tA\tS\t0\r" + "2\tQ\ta\tb\tc\td\tB\tS\t0\r");
  ASSERT_TRUE(l.Erros.empty()) << l.Erros[0].Descricao();
  ASSERT_EQ(l.Questoes.size(), 2u);
  EXPECT_EQ(l.Questoes[0].Pergunta, "duas\rlinhas");
  EXPECT_EQ(l.Questoes[0].Alternativas[0], "a\r\nb");
  EXPECT_EQ(l.Questoes[1].Linha, 5);
}

}  // namespace
}  // namespace quizbanco::teste
