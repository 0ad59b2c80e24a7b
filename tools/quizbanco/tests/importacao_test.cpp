// SPDX-License-Identifier: MIT
// quizbanco import of files that hold another number of questions than the
// bank: the rule said in one sentence, --escolher, --numeros, --completar,
// the listing of conferir for an input file, and the limits of what is read
// and listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <tuple>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "Rodar.h"
#include "paradox/Reader.h"
#include "quizbanco/Formatos.h"
#include "quizbanco/Gift.h"
#include "quizbanco/Importacao.h"
#include "quizbanco/Planilha.h"

namespace quizbanco::teste {
namespace {

namespace fs = std::filesystem;

// A GIFT file as a teacher's export gives it: N multiple-choice questions
// without names ("Nova 1" to "Nova N", the right answer B).
std::string GiftSemNomes(int N) {
  std::string s = "// Exportado\n";
  for (int q = 1; q <= N; ++q) {
    std::string n = std::to_string(q);
    s += "\nNova " + n + "? {~" + n + "a =" + n + "b ~" + n + "c ~" + n + "d}\n";
  }
  return s;
}

// The question texts of a written question table, in table order, with
// their numbers.
std::vector<std::pair<int, std::string>> Perguntas(const std::string& Tabela) {
  // Reads the table back through Ler and takes two columns of each row: column 0 as the number and
  // column 1 as the text. The rows are not sorted here, so a comparison by index also checks the
  // order in which the import wrote them.
  TabelaCrua t = Ler(Tabela);
  std::vector<std::pair<int, std::string>> saida;
  for (const auto& linha : t.Linhas)
    saida.push_back({static_cast<int>(linha[0].Int), linha[1].Str});
  return saida;
}

// A sound Kestrova bank in Pasta/banco, and its two tables' bytes.
struct BancoAtual {
  std::string Um, Dois;
};
// Makes the bank by running the import itself on a correct table, so the tests start from files
// the program wrote. The check is EXPECT and not ASSERT because googletest allows ASSERT only in
// functions that return void; if the import fails, the test goes on and its later comparisons fail
// too.
BancoAtual GravarBancoAtual(const Pasta& P) {
  GravarArquivo(P / "bom.tsv", EscreverTsv(Kestrova(), BancoCorreto(Kestrova())));
  EXPECT_EQ(Rodar({"importar", "--perfil", "kestrova", P / "bom.tsv", P / "banco"}).Status, 0);
  // The bytes are taken before the import under test runs, so a test can show that a refusal
  // rewrote nothing, not even with equal content.
  return {LerArquivo(P / "banco/Kestrova1.db"), LerArquivo(P / "banco/Kestrova2.db")};
}

// One list as typed after an option and what it must give. Numeros without a value means that the
// whole list is refused; no case expects part of a list.
struct CasoLista {
  const char* Nome;
  const char* Lista;
  std::optional<std::vector<int>> Numeros;
};
// googletest finds this by argument-dependent lookup and prints the case by its name when a test
// fails; without it the struct would be shown as raw bytes. The other PrintTo functions for cases
// serve the same end.
void PrintTo(const CasoLista& C, std::ostream* Os) { *Os << C.Nome; }

class NumberListTest : public ::testing::TestWithParam<CasoLista> {};

TEST_P(NumberListTest, ReadsNumbersAndRisingRanges) {
  // Compares the optional as a whole: a refused list equals only std::nullopt, and an accepted one
  // must match in length, values and order.
  EXPECT_EQ(LerListaDeNumeros(GetParam().Lista), GetParam().Numeros);
}

// A range is expanded where it stands and nothing is sorted: "1-3,9, 5 - 6" gives 1, 2, 3, 9, 5,
// 6, with spaces allowed around items and around the dash. Order matters because the import pairs
// the list with questions one by one. Zero, a falling range, an empty item and an open range each
// refuse the whole list, even where another item is good, as in "1,,2".
INSTANTIATE_TEST_SUITE_P(
    Listas, NumberListTest,
    ::testing::Values(
        CasoLista{"One", "7", std::vector<int>{7}},
        CasoLista{"RangesAndSingles", "1-3,9, 5 - 6", std::vector<int>{1, 2, 3, 9, 5, 6}},
        CasoLista{"OrderKept", "4,2", std::vector<int>{4, 2}}, CasoLista{"Empty", "", std::nullopt},
        CasoLista{"Zero", "0-3", std::nullopt}, CasoLista{"Falling", "5-3", std::nullopt},
        CasoLista{"EmptyItem", "1,,2", std::nullopt}, CasoLista{"OpenRange", "3-", std::nullopt},
        CasoLista{"Negative", "-3", std::nullopt}, CasoLista{"Word", "um", std::nullopt},
        CasoLista{"TooBig", "1-100000", std::nullopt}),
    [](const ::testing::TestParamInfo<CasoLista>& I) { return std::string(I.param.Nome); });

// One import that must be refused. Opcoes goes in before the input file and the target folder, and
// Erros is everything the run must write to the error output, the closing count of problems
// included.
struct CasoTamanho {
  const char* Nome;
  int Questoes;  // in the GIFT file
  std::vector<std::string> Opcoes;
  // The path is filled in during the test, since the folder does not exist yet when the cases are
  // built.
  std::string Erros;  // %s: the file
};
void PrintTo(const CasoTamanho& C, std::ostream* Os) { *Os << C.Nome; }

class BankSizeRefusalTest : public ::testing::TestWithParam<CasoTamanho> {};

// Each refusal is said whole, and leaves the bank that is there as it was.
TEST_P(BankSizeRefusalTest, SaysTheRuleAndTheOptionAndLeavesTheTablesAlone) {
  // The order matters: the bank is made and its bytes are kept first, and only then does the
  // refused import run against the same folder. Since --substituir is passed in every case,
  // unchanged tables at the end are owed to the refusal and not to a missing wish to overwrite.
  Pasta pasta;
  BancoAtual antes = GravarBancoAtual(pasta);
  GravarArquivo(pasta / "novas.gift", GiftSemNomes(GetParam().Questoes));
  std::vector<std::string> args = {"importar", "--perfil", "kestrova", "--substituir"};
  args.insert(args.end(), GetParam().Opcoes.begin(), GetParam().Opcoes.end());
  args.push_back(pasta / "novas.gift");
  args.push_back(pasta / "banco");
  Resultado r = Rodar(args);
  EXPECT_EQ(r.Status, 1);
  std::string erros = GetParam().Erros;
  // Puts the path in place of each %s. The search starts again from the beginning after each
  // replacement, so the loop ends only if the path itself holds no %s.
  for (std::size_t at; (at = erros.find("%s")) != std::string::npos;)
    erros.replace(at, 2, pasta / "novas.gift");
  EXPECT_EQ(r.Erros, erros);
  // A refused import says everything on the error output; the normal output must stay empty.
  EXPECT_EQ(r.Saida, "");
  EXPECT_EQ(LerArquivo(pasta / "banco/Kestrova1.db"), antes.Um);
  EXPECT_EQ(LerArquivo(pasta / "banco/Kestrova2.db"), antes.Dois);
  // Exactly the two tables are in the folder, so a refused import leaves no temporary or
  // half-written file beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta / "banco"), fs::directory_iterator()), 2);
}

// Most lists are sized so that only one rule is broken. "1-39,61" and "1-39,5" both pick 40
// questions, so the count is right and only the 61, or the second 5, is at fault. "23-41" and
// "1-18,18" give 19 numbers for 19 questions, and "2-40,40" gives 40 for 40. A change to one of
// these lists can bring in the message about the count instead.
INSTANTIATE_TEST_SUITE_P(
    Tamanhos, BankSizeRefusalTest,
    ::testing::Values(
        CasoTamanho{"Fewer",
                    19,
                    {},
                    "%s: o Kestrova precisa de 40 questões, numeradas de 1 a 40; o arquivo traz "
                    "19 que servem: use --completar para manter as questões do banco atual nos "
                    "números que o arquivo não preenche (e --numeros para escolher os números "
                    "das questões do arquivo).\n"
                    "Importação cancelada (1 problema); nenhuma tabela foi gravada.\n"},
        CasoTamanho{"More",
                    60,
                    {},
                    "%s: o Kestrova precisa de 40 questões, numeradas de 1 a 40; o arquivo traz "
                    "60 que servem: use --escolher para dizer quais, pela ordem no arquivo (por "
                    "exemplo --escolher 1-40; quizbanco conferir --perfil kestrova ARQUIVO lista "
                    "as que servem com o número de cada).\n"
                    "Importação cancelada (1 problema); nenhuma tabela foi gravada.\n"},
        CasoTamanho{"ChosenTooFew",
                    60,
                    {"--escolher", "1-30"},
                    "%s: o Kestrova precisa de 40 questões, numeradas de 1 a 40; o arquivo traz "
                    "60 que servem, e --escolher pegou 30: use --completar para manter as "
                    "questões do banco atual nos números que o arquivo não preenche (e --numeros "
                    "para escolher os números das questões do arquivo).\n"
                    "Importação cancelada (1 problema); nenhuma tabela foi gravada.\n"},
        CasoTamanho{"ChosenBeyondTheFile",
                    60,
                    {"--escolher", "1-39,61"},
                    "%s: --escolher pede a questão 61, mas o arquivo traz só 60 que servem "
                    "(quizbanco conferir --perfil kestrova ARQUIVO lista as que servem)\n"
                    "Importação cancelada (1 problema); nenhuma tabela foi gravada.\n"},
        CasoTamanho{"ChosenTwice",
                    60,
                    {"--escolher", "1-39,5"},
                    "%s: --escolher pede a questão 5 mais de uma vez\n"
                    "Importação cancelada (1 problema); nenhuma tabela foi gravada.\n"},
        CasoTamanho{"NumberOutsideTheBank",
                    19,
                    {"--completar", "--numeros", "23-41"},
                    "%s: --numeros dá o número 41, fora do intervalo de 1 a 40\n"
                    "Importação cancelada (1 problema); nenhuma tabela foi gravada.\n"},
        CasoTamanho{"NumberTwice",
                    19,
                    {"--completar", "--numeros", "1-18,18"},
                    "%s: --numeros dá o número 18 mais de uma vez\n"
                    "Importação cancelada (1 problema); nenhuma tabela foi gravada.\n"},
        CasoTamanho{"NumbersForOtherCount",
                    19,
                    {"--completar", "--numeros", "1-18"},
                    "%s: --numeros dá 18 números para 19 questões do arquivo\n"
                    "Importação cancelada (1 problema); nenhuma tabela foi gravada.\n"},
        CasoTamanho{"NumbersRightCountWrongPlaces",
                    40,
                    {"--numeros", "2-40,40"},
                    "%s: --numeros dá o número 40 mais de uma vez\n"
                    "Importação cancelada (1 problema); nenhuma tabela foi gravada.\n"}),
    [](const ::testing::TestParamInfo<CasoTamanho>& I) { return std::string(I.param.Nome); });

TEST(BankSizeTest, EscolherTakesTheListedQuestionsInFileOrderNumberedInListOrder) {
  Pasta pasta;
  GravarArquivo(pasta / "novas.gift", GiftSemNomes(60));
  // The list holds 30 + 1 + 9 = 40 questions, just what the Kestrova needs, out of the 60 in the
  // file. The target folder does not exist yet, so the import has to make it.
  Resultado r = Rodar({"importar", "--perfil", "kestrova", "--escolher", "1-30,45,50-58",
                       pasta / "novas.gift", pasta / "banco"});
  ASSERT_EQ(r.Status, 0) << r.Erros;
  auto perguntas = Perguntas(pasta / "banco/Kestrova1.db");
  // Stops the test here on another size, as the loop below indexes the vector without a check.
  ASSERT_EQ(perguntas.size(), 40u);
  for (int q = 1; q <= 40; ++q) {
    // Maps a number in the bank back to its place in the file. Numbers 1 to 30 are the same in
    // both, 31 is question 45, and from 32 on the distance is 18: 32 is question 50 and 40 is
    // question 58.
    int noArquivo = q <= 30 ? q : q == 31 ? 45 : q + 18;
    EXPECT_EQ(perguntas[q - 1], std::make_pair(q, "Nova " + std::to_string(noArquivo) + "?"));
  }
}

// Nineteen new questions replace nineteen of the forty: at the numbers
// --numeros gives, or at their own.
TEST(BankSizeTest, CompletarKeepsTheCurrentQuestionsInTheFreeNumbers) {
  // PrimeiraNova is the number the first new question must get. With "22-40" the nineteen land on
  // 22 to 40 and 1 to 21 are kept; without --numeros they take 1 to 19 and 20 to 40 are kept.
  struct Caso {
    std::vector<std::string> Opcoes;
    int PrimeiraNova;
  };
  for (const Caso& c : {Caso{{"--numeros", "22-40"}, 22}, Caso{{}, 1}}) {
    // A new folder and a new bank for each case, so that the second does not start from the bank
    // the first one changed.
    Pasta pasta;
    GravarBancoAtual(pasta);
    GravarArquivo(pasta / "novas.gift", GiftSemNomes(19));
    std::vector<std::string> args = {"importar", "--perfil", "kestrova", "--completar"};
    args.insert(args.end(), c.Opcoes.begin(), c.Opcoes.end());
    args.push_back(pasta / "novas.gift");
    args.push_back(pasta / "banco");
    Resultado r = Rodar(args);
    ASSERT_EQ(r.Status, 0) << r.Erros;
    auto perguntas = Perguntas(pasta / "banco/Kestrova1.db");
    ASSERT_EQ(perguntas.size(), 40u);
    for (int q = 1; q <= 40; ++q) {
      // The new questions fill 19 numbers in a row, the upper bound left out: from 22 that is 22
      // to 40, from 1 it is 1 to 19.
      bool nova = q >= c.PrimeiraNova && q < c.PrimeiraNova + 19;
      // New questions count from their own start, so number 22 holds "Nova 1?" in the first case.
      // A kept question must still have the text the correct bank gave to that same number, which
      // shows that it was not moved.
      std::string texto = nova ? "Nova " + std::to_string(q - c.PrimeiraNova + 1) + "?"
                               : "Pergunta " + std::to_string(q);
      EXPECT_EQ(perguntas[q - 1], std::make_pair(q, texto)) << q;
    }
    // The kept questions keep their second suggestion; the new ones have none.
    TabelaCrua t = Ler(pasta / "banco/Kestrova1.db");
    // Looks at a question that was kept in each case, by row index: row 29 is question 30, kept
    // when 1 to 19 are new, and row 2 is question 3, kept when 22 to 40 are new. Column 6 holds
    // the second suggestion.
    EXPECT_EQ(t.Linhas[c.PrimeiraNova == 1 ? 29 : 2][6].Str,
              c.PrimeiraNova == 1 ? "Segunda sugestão 30" : "Segunda sugestão 3");
    // Forty questions with 4 alternatives each make 160 rows. More would mean that alternatives of
    // the replaced questions stayed behind beside the new ones.
    EXPECT_EQ(Ler(pasta / "banco/Kestrova2.db").Linhas.size(), 160u);
  }
}

// With question 40 missing the current bank is at fault in both tables, one problem in each, and
// the two are listed before the sentence that cancels the import. The new questions would take 1
// to 19, so they could not fill the gap either.
TEST(BankSizeTest, CompletarRefusesACurrentBankWithProblems) {
  Pasta pasta;
  std::vector<Questao> b = BancoCorreto(Kestrova());
  b.pop_back();
  Tabelas t = ParaTabelas(Kestrova(), b);
  fs::create_directories(pasta / "banco");
  // The tables are written directly because the import would not make a bank of 39 questions.
  Gravar(pasta / "banco/Kestrova1.db", CruaPerguntas(Kestrova(), t));
  Gravar(pasta / "banco/Kestrova2.db", CruaAlternativas(t));
  std::string antes = LerArquivo(pasta / "banco/Kestrova1.db");
  GravarArquivo(pasta / "novas.gift", GiftSemNomes(19));
  Resultado r = Rodar(
      {"importar", "--perfil", "kestrova", "--completar", pasta / "novas.gift", pasta / "banco"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Erros,
            "Kestrova1.db, coluna Controle: falta a questão 40\n"
            "Kestrova2.db, coluna Controle: a questão 40 tem 0 alternativas; devem ser 4\n"
            "Importação cancelada: --completar mantém questões do banco atual, e ele tem 2 "
            "problemas (veja quizbanco conferir); nenhuma tabela foi gravada.\n");
  EXPECT_EQ(LerArquivo(pasta / "banco/Kestrova1.db"), antes);
}

// Conferir, given an input file, applies the import's rule on the size of the bank without writing
// a table, and sends all of it to the normal output.
TEST(BankSizeTest, ConferirListsTheUsableQuestionsOfAnInputFile) {
  Pasta pasta;
  std::string gift = GiftSemNomes(3);
  gift +=
      "\nVerdadeiro? {T}\n\nNova 4 com um texto bem comprido, que passa do que a listagem "
      "mostra de cada uma? {=a ~b ~c ~d}\n";
  GravarArquivo(pasta / "novas.gift", gift);
  Resultado r = Rodar({"conferir", "--perfil", "orlisk", pasta / "novas.gift"});
  EXPECT_EQ(r.Status, 1);
  std::string arq = pasta / "novas.gift";
  // The question left out is a note and not a problem: the closing count is 1, for the size of the
  // bank alone. The long text is cut after 70 characters, in the middle of "de", and the mark "…"
  // follows.
  EXPECT_EQ(r.Saida,
            arq +
                ", linha 9: a questão de verdadeiro ou falso ficou de fora: o banco só guarda "
                "questões de múltipla escolha com 4 alternativas e uma certa\n"
                "Ficaram de fora: 1 questão de outro tipo.\n" +
                arq +
                ": o Orlisk precisa de 20 questões, numeradas de 1 a 20; o arquivo traz 4 "
                "que servem: use --completar para manter as questões do banco atual nos "
                "números que o arquivo não preenche (e --numeros para escolher os números "
                "das questões do arquivo).\n"
                "Questões que servem (4), cada uma com o número que --escolher usa:\n"
                "1 (linha 3): Nova 1?\n"
                "2 (linha 5): Nova 2?\n"
                "3 (linha 7): Nova 3?\n"
                "4 (linha 11): Nova 4 com um texto bem comprido, que passa do que a "
                "listagem mostra d…\n"
                "1 problema encontrado.\n");
  EXPECT_EQ(r.Erros, "");

  GravarArquivo(pasta / "vinte.gift", GiftSemNomes(25));
  r = Rodar({"conferir", "--perfil", "orlisk", "--escolher", "6-25", pasta / "vinte.gift"});
  EXPECT_EQ(r.Status, 0) << r.Saida;
  EXPECT_TRUE(r.Saida.ends_with("25 (linha 51): Nova 25?\n" + (pasta / "vinte.gift") +
                                ": importar o aceitaria assim, com 20 questões.\n"))
      << r.Saida;
}

// Twenty problems of a kind are shown, and the rest of the kind is told in one line with its count
// and its first unseen example. Those lines come after all the problems shown, not after their own
// kind.
TEST(ListingTest, KeepsAFewProblemsOfEachKindAndCountsTheRest) {
  std::vector<Problema> p;
  for (int i = 1; i <= 25; ++i) p.push_back({"a.tsv", i, "", "o texto não é UTF-8 válido"});
  for (int i = 1; i <= 22; ++i) {
    p.push_back({"a.tsv", 100 + i, "Pergunta",
                 "texto de " + std::to_string(300 + i) + " caracteres; a coluna guarda 255"});
  }
  // The same words and limit, but in another column. It must be shown although the Pergunta kind
  // has already used up its twenty, so the column is part of what makes a kind.
  p.push_back({"a.tsv", 200, "Sugestao", "texto de 256 caracteres; a coluna guarda 255"});
  std::ostringstream out;
  ListarProblemas(p, out);
  std::string esperado;
  for (int i = 1; i <= 20; ++i)
    esperado += "a.tsv, linha " + std::to_string(i) + ": o texto não é UTF-8 válido\n";
  for (int i = 1; i <= 20; ++i) {
    esperado += "a.tsv, linha " + std::to_string(100 + i) + ", coluna Pergunta: texto de " +
                std::to_string(300 + i) + " caracteres; a coluna guarda 255\n";
  }
  esperado +=
      "a.tsv, linha 200, coluna Sugestao: texto de 256 caracteres; a coluna guarda 255\n"
      "… e mais 5 problemas como este: a.tsv, linha 21: o texto não é UTF-8 válido\n"
      "… e mais 2 problemas como este: a.tsv, linha 121, coluna Pergunta: texto de 321 "
      "caracteres; a coluna guarda 255\n";
  EXPECT_EQ(out.str(), esperado);
}

// Forty good questions and two the bank cannot hold make a bank, and the
// two are said.
TEST(BankSizeTest, QuestionsOfOtherKindsAreLeftOutNotRefused) {
  Pasta pasta;
  std::string gift = GiftSemNomes(40);
  gift.replace(gift.find("Nova 7?"), 0, "A Terra é redonda. {T}\n\nEscreva sobre o tema. {}\n\n");
  GravarArquivo(pasta / "b.gift", gift);
  Resultado r = Rodar({"importar", "--perfil", "kestrova", pasta / "b.gift", pasta / "banco"});
  ASSERT_EQ(r.Status, 0) << r.Erros;
  std::string arq = pasta / "b.gift";
  const std::string fora =
      " ficou de fora: o banco só guarda questões de múltipla escolha com 4 alternativas e "
      "uma certa\n";
  // The notes go to the normal output here because the import succeeds. The table paths are joined
  // with fs::path so that they carry the separator of the platform, as the program's message does.
  EXPECT_EQ(r.Saida, arq + ", linha 15: a questão de verdadeiro ou falso" + fora + arq +
                         ", linha 17: a questão dissertativa ({})" + fora +
                         "Ficaram de fora: 2 questões de outro tipo.\n" +
                         (fs::path(pasta / "banco") / "Kestrova1.db").string() + ", " +
                         (fs::path(pasta / "banco") / "Kestrova2.db").string() +
                         ": 40 questões importadas (Paradox 7.x).\n");
  auto perguntas = Perguntas(pasta / "banco/Kestrova1.db");
  ASSERT_EQ(perguntas.size(), 40u);
  // Still number 7, although it is now the ninth question in the file: questions left out use up
  // no number, so those after them do not shift.
  EXPECT_EQ(perguntas[6], std::make_pair(7, std::string("Nova 7?")));
}

// A refused import still says what it left out, and why, in the same run.
TEST(ListingTest, RefusedImportPrintsTheNotesToo) {
  Pasta pasta;
  // Twenty is the full Orlisk bank, so the size is not a cause of refusal here. The unclosed
  // question added below is the one problem, and the name put before "Nova 2?" gives the one note.
  std::string gift = GiftSemNomes(20);
  gift.replace(gift.find("Nova 2?"), 7, "::Capitais:: Nova 2?");
  gift += "\n::Q21:: Sem fim {=a ~b ~c ~d\n";
  GravarArquivo(pasta / "b.gift", gift);
  Resultado r = Rodar({"importar", "--perfil", "orlisk", pasta / "b.gift", pasta / "banco"});
  EXPECT_EQ(r.Status, 1);
  std::string arq = pasta / "b.gift";
  // The problem comes before the note although its line is later in the file: problems first, then
  // what was left out, then the sentence that cancels. The closing count takes in the problem
  // only, not the note.
  EXPECT_EQ(r.Erros, arq +
                         ", linha 43: as chaves { } das respostas não se fecham (use \\{ e \\} "
                         "para chaves no texto)\n" +
                         arq + ", linha 5: o nome \"Capitais\" ficou de fora\n" +
                         "Ficaram de fora: 1 nome de questão.\n"
                         "Importação cancelada (1 problema); nenhuma tabela foi gravada.\n");
  // The target folder is not even created when the import is refused.
  EXPECT_FALSE(fs::exists(pasta / "banco"));
}

// A file of thousands of faults keeps only the first ones in memory and
// counts the rest, and says so.
TEST(InputLimitTest, KeepsTheFirstProblemsAndNotesAndCountsTheRest) {
  Pasta pasta;
  std::string ruim, outras;
  // The byte 0xFF occurs nowhere in valid UTF-8, so each of the 1030 lines is a problem of its own
  // and all are of one kind.
  for (int i = 0; i < 1030; ++i) ruim += "\xff\n";
  for (int i = 0; i < 1030; ++i) outras += "P {T}\n\n";
  GravarArquivo(pasta / "ruim.gift", ruim);
  GravarArquivo(pasta / "outras.gift", outras);

  Resultado r = Rodar({"importar", "--perfil", "orlisk", pasta / "ruim.gift", pasta / "banco"});
  EXPECT_EQ(r.Status, 1);
  std::string esperado;
  for (int i = 1; i <= 20; ++i)
    esperado +=
        (pasta / "ruim.gift") + ", linha " + std::to_string(i) + ": o texto não é UTF-8 válido\n";
  // The 1030 problems split in three: 20 shown, 980 of the same kind kept but not shown, and 30
  // beyond the first 1000, of which only the number is known. The sentence that cancels gives the
  // full 1030.
  esperado += "… e mais 980 problemas como este: " + (pasta / "ruim.gift") +
              ", linha 21: o texto não é UTF-8 válido\n"
              "… e mais 30 problemas depois destes, só contados\n"
              "Importação cancelada (1030 problemas); nenhuma tabela foi gravada.\n";
  EXPECT_EQ(r.Erros, esperado);

  r = Rodar({"importar", "--perfil", "orlisk", pasta / "outras.gift", pasta / "banco"});
  EXPECT_EQ(r.Status, 1);
  const std::string arq = pasta / "outras.gift";
  const std::string fora =
      ": a questão de verdadeiro ou falso ficou de fora: o banco só guarda questões de múltipla "
      "escolha com 4 alternativas e uma certa\n";
  esperado = arq +
             ": o Orlisk precisa de 20 questões, numeradas de 1 a 20; o arquivo não traz "
             "nenhuma que sirva.\n";
  for (int i = 0; i < 20; ++i) esperado += arq + ", linha " + std::to_string(1 + 2 * i) + fora;
  esperado += "… e mais 1010 notas como esta: " + arq + ", linha 41" + fora +
              "Ficaram de fora: 1030 questões de outro tipo.\n"
              "Importação cancelada (1 problema); nenhuma tabela foi gravada.\n";
  EXPECT_EQ(r.Erros, esperado);
  EXPECT_FALSE(fs::exists(pasta / "banco"));
}

TEST(InputLimitTest, RefusesMoreQuestionsThanAnyBank) {
  Pasta pasta;
  // One more than the 10000 the reader takes, the smallest file that must be refused.
  GravarArquivo(pasta / "muitas.gift", GiftSemNomes(10001));
  Resultado r = Rodar({"conferir", "--perfil", "orlisk", pasta / "muitas.gift"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_TRUE(r.Saida.starts_with(
      (pasta / "muitas.gift") +
      ": o arquivo traz mais de 10000 questões que servem, mais do que um banco de questões; "
      "confira se é o arquivo certo, ou divida-o em arquivos menores\n"))
      << r.Saida.substr(0, 300);
}

// Nothing near the limit is a bank: a huge file (sparse here, so it costs no
// disk) and an endless device are refused with a sentence, not read whole.
TEST(InputLimitTest, RefusesInputsNoBankReaches) {
  Pasta pasta;
  std::vector<std::string> entradas;
  { std::ofstream f(pasta / "enorme.tsv"); }
  // One byte over the limit: 64 × 1024 × 1024 + 1. The stream above is in a block of its own so
  // that the file is closed before it is resized.
  fs::resize_file(pasta / "enorme.tsv", (std::uintmax_t{64} << 20) + 1);
  entradas.push_back(pasta / "enorme.tsv");
  // The device has no end and no size to ask for beforehand, so the limit has to hold while
  // reading too. Where the system has no such device, the huge file is tested alone.
  if (fs::exists("/dev/zero")) entradas.push_back("/dev/zero");
  for (const std::string& e : entradas) {
    for (const char* comando : {"importar", "conferir"}) {
      std::vector<std::string> args = {comando, "--perfil", "orlisk", "--formato", "xml", e};
      // Only importar takes a target folder. The string_view makes this a comparison of the text;
      // two char pointers would be compared by address.
      if (std::string_view(comando) == "importar") args.push_back(pasta / "banco");
      Resultado r = Rodar(args);
      // Status 2 stands for an input that was not taken in at all; faults found in the content of
      // a file give 1 in the tests above.
      EXPECT_EQ(r.Status, 2) << e;
      // The two commands use different outputs for what they find, so both are joined. The
      // sentence must be the same for each, and nothing else may be written to either output.
      EXPECT_EQ(r.Erros + r.Saida,
                e + ": o arquivo passa de 64 MB, e nenhum banco de questões chega perto disso "
                    "(um banco inteiro cabe em menos de 1 MB); confira se é o arquivo certo.\n");
    }
  }
  EXPECT_FALSE(fs::exists(pasta / "banco"));
}

#ifndef _WIN32

// An input that cannot be read is told with its cause, in the words of the
// tables' messages; a FIFO is refused at once rather than waited on.
TEST(InputLimitTest, UnreadableInputNamesItsCause) {
  Pasta pasta;
  struct Caso {
    const char* nome;
    // Gets the full path and makes the obstacle there. A false result skips the case instead of
    // failing it, as not every system or user can make each one.
    std::function<bool(const std::string&)> preparar;  // false where it cannot be made
    std::string causa;
  };
  const Caso casos[] = {
      {"faltando", [](const std::string&) { return true; }, "o arquivo não existe"},
      {"pasta", [](const std::string& e) { return fs::create_directory(e); },
       "o nome é de uma pasta ou de um dispositivo, não de um arquivo"},
      {"fifo", [](const std::string& e) { return ::mkfifo(e.c_str(), 0600) == 0; },
       "o nome é de uma pasta ou de um dispositivo, não de um arquivo"},
      {"laco",
       [](const std::string& e) {
         // The link's target is its own file name, which is resolved in the folder of the link and
         // so leads back to it. The form with an error code is used so that a system without such
         // links gives false and not an exception.
         std::error_code erro;
         fs::create_symlink(fs::path(e).filename(), e, erro);
         return !erro;
       },
       "o arquivo existe, mas não pode ser lido: é um link simbólico que leva de volta a si "
       "mesmo"},
      {"sem_permissao",
       [](const std::string& e) {
         // The superuser reads whatever the permissions say.
         if (::geteuid() == 0) return false;
         // The file is filled before its permissions are taken away, since afterwards this user
         // could not open it to write.
         GravarArquivo(e, "<quiz></quiz>");
         return ::chmod(e.c_str(), 0) == 0;
       },
       "o arquivo existe, mas não há permissão para lê-lo"},
  };
  // The cases share one folder and do not get in each other's way, as each has its own file name.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string e = pasta / (std::string(c.nome) + ".xml");
    if (!c.preparar(e)) {
      std::cout << "skipped " << c.nome << ": it cannot be made here\n";
      continue;
    }
    ::alarm(60);  // ends the test process if the opening waits after all
    Resultado r =
        Rodar({"importar", "--perfil", "orlisk", "--formato", "xml", e, pasta / "banco"});
    ::alarm(0);
    // Each cause gives the same status and the same frame of a sentence, with only the cause
    // changing. Both outputs are joined so that a second message anywhere fails the test.
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Erros + r.Saida, e + ": não foi possível ler o arquivo: " + c.causa + ".\n");
  }
  EXPECT_FALSE(fs::exists(pasta / "banco"));
}

#endif


// --- bringing questions in one by one, as the editor does ---

// A file of each kind a row can be: a question that comes in with a part
// left out, one of a kind the bank cannot hold, one that comes in whole with
// its suggestion, one whose text code page 1252 cannot hold, one the reader
// refuses, and a category, which is no question.
const char kGiftMisto[] =
    "// Exportado do Moodle\n"           // 1
    "$CATEGORY: Geral\n"                 // 2
    "\n"                                 // 3
    "::Q1:: Capital da França? {=Paris#certo ~Roma ~Lima ~Oslo}\n"  // 4
    "\n"                                 // 5
    "::Q2:: O céu é azul? {T}\n"         // 6
    "\n"                                 // 7
    "Quanto é 1+1? {~3 =2 ~4 ~5 ####Veja a soma}\n"  // 8
    "\n"                                 // 9
    "Um visto ✓? {=a ~b ~c ~d}\n"        // 10
    "\n"                                 // 11
    "Sem certa? {~a ~b ~c ~d}\n"         // 12
    "\n"                                 // 13
    "// NumAlternativas=2\n"             // 14
    "// Sugestao1=Revise a soma\n"       // 15
    "Dois mais dois? {=4 ~1 ~2 ~3}\n";   // 16

// The fields of a QuestaoDoArquivo that the tests compare, put in a plain struct so that a whole
// list of rows can be written down and compared at once.
struct Fila {
  int Linha;
  // The place among the questions the reader could take in, from 1, and 0 for a question it left
  // out or refused. ColocarQuestoes is given these numbers, not the index of the row.
  std::size_t Posicao;
  std::string Inicio, Entra;
  // DeFora names parts that are lost while the question itself still comes in; Motivos says why
  // the question as a whole cannot. No row in these tests has both.
  std::vector<std::string> DeFora, Motivos;
};

std::vector<Fila> Filas(const VistaDoArquivo& V) {
  std::vector<Fila> r;
  for (const QuestaoDoArquivo& q : V.Questoes)
    r.push_back({q.Linha, q.Posicao, q.Inicio, q.Entra, q.DeFora, q.Motivos});
  return r;
}

// Writes every field, so that a failed comparison of two lists shows which part of which row
// differs.
void PrintTo(const Fila& L, std::ostream* Os) {
  *Os << "{linha " << L.Linha << ", posição " << L.Posicao << ", \"" << L.Inicio << "\", \""
      << L.Entra << "\", de fora:";
  for (const std::string& s : L.DeFora) *Os << " \"" << s << "\"";
  *Os << ", motivos:";
  for (const std::string& s : L.Motivos) *Os << " \"" << s << "\"";
  *Os << "}";
}
// googletest needs this to compare the vectors of rows. A field added to the struct must be added
// here and in Filas, or a difference in it goes unnoticed.
bool operator==(const Fila& A, const Fila& B) {
  return std::tie(A.Linha, A.Posicao, A.Inicio, A.Entra, A.DeFora, A.Motivos) ==
         std::tie(B.Linha, B.Posicao, B.Inicio, B.Entra, B.DeFora, B.Motivos);
}

// The end of the sentence shared by the GIFT reader's notes on true or false and essay questions.
// The other formats word their reasons in their own way, so their cases below write them out.
const std::string kSoGuarda =
    " ficou de fora: o banco só guarda questões de múltipla escolha com 4 alternativas e uma "
    "certa";

TEST(QuestionsOfAFileTest, EachQuestionWithWhatComesInWhatStaysOutAndWhy) {
  // The text is read from memory; "m.gift" is only the name handed on with it, and no such file is
  // made.
  LeituraTexto lidas = LerGift(Kestrova(), "m.gift", kGiftMisto);
  VistaDoArquivo v = VerQuestoesDoArquivo(Kestrova(), "m.gift", lidas);
  // The positions run 1, 0, 2, 3, 0, 4 down the file. The question with "✓" has position 3
  // although it cannot come in: the reader understood it, and it is the code page of the tables
  // that rules it out. The two with 0 did not get past the reader, so they also have no text and
  // no parts to show.
  const std::vector<Fila> esperadas = {
      {4, 1, "Capital da França?", "pergunta, 4 alternativas e certa A",
       {"o comentário da resposta A (\"certo\") ficou de fora"}, {}},
      {6, 0, "", "", {}, {"a questão de verdadeiro ou falso" + kSoGuarda}},
      {8, 2, "Quanto é 1+1?", "pergunta, 4 alternativas, certa B e sugestão", {}, {}},
      {10, 3, "Um visto ✓?", "pergunta, 4 alternativas e certa A", {},
       {"coluna Pergunta: o caractere \"✓\" não existe na página de código 1252 (Windows "
        "ocidental)"}},
      {12, 0, "", "", {},
       {"a questão não tem resposta certa: marque-a com = (ou com peso %100%)"}},
      {16, 4, "Dois mais dois?", "pergunta, 4 alternativas, certa A e segunda sugestão", {}, {}},
  };
  EXPECT_EQ(Filas(v), esperadas);
  // The category belongs to no question, so it stays a note on the file. The comment left out of
  // the first question is not repeated here, as its row already has it.
  EXPECT_EQ(v.Notas, std::vector<std::string>{"linha 2: a categoria \"Geral\" ficou de fora"});
  // The question without a right answer is a problem of the reader, but it has moved to its own
  // row as a reason and must not be told twice.
  EXPECT_TRUE(v.Problemas.empty());
  std::vector<bool> podem;
  for (const QuestaoDoArquivo& q : v.Questoes) podem.push_back(q.PodeEntrar());
  EXPECT_EQ(podem, (std::vector<bool>{true, false, true, false, false, true}));
}

// The start of a question's text is its first 70 characters, line breaks
// as spaces, cut with "…" only when more follows; what comes in names every
// part the question brings, the last two joined by "e".
TEST(QuestionsOfAFileTest, TheStartAndWhatComesInNameEveryPart) {
  const std::string gift =
      "Esta é uma pergunta bem longa\\nque continua na linha seguinte e passa dos setenta "
      "caracteres do início {=a ~b ~c ~d}\n"                                          // 1
      "\n"                                                                            // 2
      "// NumAlternativas=2\n"                                                        // 3
      "// Sugestao1=Leia o apêndice\n"                                                // 4
      "Setenta caracteres exatos: " + std::string(43, 'x') + " {~a =b ~c ~d ####Reveja}\n"  // 5
      "\n"                                                                            // 6
      "// NumAlternativas=2\n"                                                        // 7
      "// Sugestao1=Leia o apêndice\n"                                                // 8
      "Sem sugestão geral {~a ~b =c ~d}\n";                                           // 9
  VistaDoArquivo v =
      VerQuestoesDoArquivo(Kestrova(), "p.gift", LerGift(Kestrova(), "p.gift", gift));
  // Characters are counted and not bytes: "é" takes two bytes in UTF-8 but counts as one, and the
  // first start ends after 70 characters with the "d" of "dos". The second start has exactly 70
  // and gets no "…".
  const std::vector<Fila> esperadas = {
      {1, 1, "Esta é uma pergunta bem longa que continua na linha seguinte e passa d…",
       "pergunta, 4 alternativas e certa A", {}, {}},
      {5, 2, "Setenta caracteres exatos: " + std::string(43, 'x'),
       "pergunta, 4 alternativas, certa B, sugestão e segunda sugestão", {}, {}},
      {9, 3, "Sem sugestão geral", "pergunta, 4 alternativas, certa C e segunda sugestão", {},
       {}},
  };
  EXPECT_EQ(Filas(v), esperadas);
}

// One text with one question that comes in and one that does not, in the given format. Linhas and
// PodeEntrar go in step, one entry for each row in file order.
struct CasoDeFora {
  const char* Nome;
  const char* Formato;
  std::string Texto;
  std::vector<int> Linhas;       // of the rows
  std::vector<bool> PodeEntrar;  // of the rows
  std::string Motivo;            // of the row that cannot come in
};
void PrintTo(const CasoDeFora& C, std::ostream* Os) { *Os << C.Nome; }

class LeftOutQuestionTest : public ::testing::TestWithParam<CasoDeFora> {};

// A question of a kind the bank cannot hold is a row of its own, with the
// reader's words for why, in every format that has such questions.
TEST_P(LeftOutQuestionTest, IsARowThatCannotComeIn) {
  const CasoDeFora& c = GetParam();
  const Formato* f = AchaFormato(c.Formato);
  // Must come before the use of f below, as a format name that is not found would leave a null
  // pointer.
  ASSERT_NE(f, nullptr);
  // Each format offers its reader through the same call, so one test serves them all. What the
  // reader gives is turned into rows by the same function as in the GIFT tests above.
  VistaDoArquivo v = VerQuestoesDoArquivo(Orlisk(), "f", f->Ler(Orlisk(), "f", c.Texto));
  std::vector<int> linhas;
  std::vector<bool> podem;
  std::string motivo;
  for (const QuestaoDoArquivo& q : v.Questoes) {
    linhas.push_back(q.Linha);
    podem.push_back(q.PodeEntrar());
    // Keeps the first reason of the row that cannot come in. If there were several such rows, the
    // last would win; each case has just one.
    if (!q.PodeEntrar() && !q.Motivos.empty()) motivo = q.Motivos[0];
  }
  EXPECT_EQ(linhas, c.Linhas);
  EXPECT_EQ(podem, c.PodeEntrar);
  EXPECT_EQ(motivo, c.Motivo);
  // The reason is in the row, so it must not appear a second time among the notes on the file.
  EXPECT_TRUE(v.Notas.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Formatos, LeftOutQuestionTest,
    ::testing::Values(
        CasoDeFora{"Gift",
                   "gift",
                   "Dois? {=a ~b ~c ~d}\n\nDiga: {}\n",
                   {1, 3},
                   {true, false},
                   "a questão dissertativa ({})" + kSoGuarda},
        CasoDeFora{"Aiken",
                   "aiken",
                   "Qual?\nA) um\nB) dois\nANSWER: A\n\nOutra?\nA) a\nB) b\nC) c\nD) d\n"
                   "ANSWER: B\n",
                   {1, 6},
                   {false, true},
                   "a questão de 2 alternativas ficou de fora: o banco só guarda questões com "
                   "as alternativas A, B, C e D"},
        CasoDeFora{"MoodleXml",
                   "xml",
                   "<quiz>\n<question type=\"truefalse\"><name><text>V</text></name>\n"
                   "</question>\n<question type=\"multichoice\">\n"
                   "<questiontext format=\"plain_text\"><text>Qual?</text></questiontext>\n"
                   "<answer fraction=\"100\"><text>a</text></answer>\n"
                   "<answer fraction=\"0\"><text>b</text></answer>\n"
                   "<answer fraction=\"0\"><text>c</text></answer>\n"
                   "<answer fraction=\"0\"><text>d</text></answer>\n</question>\n</quiz>\n",
                   {2, 4},
                   {false, true},
                   "questão ignorada: do tipo truefalse (só são aceitas questões de múltipla "
                   "escolha)"},
        CasoDeFora{"TsvRowTheReaderRefuses",
                   "tsv",
                   "Controle\tPergunta\tA\tB\tC\tD\tRespostaCorreta\tSugestao\tNumAlternativas\n"
                   "1\tUm?\ta\tb\tc\td\tA\ts\t0\n"
                   "x\tDois?\ta\tb\tc\td\tA\ts\t0\n",
                   {2, 3},
                   {true, false},
                   "coluna Controle: deve ser um número inteiro de -32767 a 32767"}),
    [](const ::testing::TestParamInfo<CasoDeFora>& I) { return std::string(I.param.Nome); });

// Vazios lists the free numbers of the bank and Quantas says how many questions are ticked. What
// must come out is either Numeros or Erro: in every case one of the two is empty.
struct CasoColocacao {
  const char* Nome;
  Colocacao C;
  std::vector<int> Vazios;
  std::size_t Quantas;
  std::vector<int> Numeros;
  std::string Erro;
};
void PrintTo(const CasoColocacao& C, std::ostream* Os) { *Os << C.Nome; }

class PlacingTest : public ::testing::TestWithParam<CasoColocacao> {};

TEST_P(PlacingTest, GivesTheNumbersOrSaysWhyTheyDoNotFit) {
  const CasoColocacao& c = GetParam();
  Numeracao n = NumerosDaColocacao(Kestrova(), c.C, c.Vazios, c.Quantas);
  EXPECT_EQ(n.Numeros, c.Numeros);
  EXPECT_EQ(n.Erro, c.Erro);
}

// Builds a placing with only the part its destination needs: a list for Escolhidos, a first number
// for APartirDe, neither for Vazios.
Colocacao Em(Destino D, std::vector<int> Numeros = {}, int Primeiro = 1) {
  return {D, std::move(Numeros), Primeiro};
}

// Free numbers are handed out from the start of Vazios: two questions and {3, 5, 7} give 3 and 5.
// Given numbers keep their order and need not be free, as {9, 2} is accepted with an empty Vazios.
// From a number on, the room is 40 - first + 1: from 38 three questions fit and a fourth is
// refused, from 40 just one fits. A refusal gives no numbers at all, not the ones that would have
// fitted.
INSTANTIATE_TEST_SUITE_P(
    Lugares, PlacingTest,
    ::testing::Values(
        CasoColocacao{"EmptyNumbersLowestFirst", Em(Destino::Vazios), {3, 5, 7}, 2, {3, 5}, ""},
        CasoColocacao{"MoreThanTheEmptyNumbers",
                      Em(Destino::Vazios),
                      {3, 5, 7},
                      4,
                      {},
                      "4 questões marcadas, mas o banco tem só 3 números vazios"},
        CasoColocacao{"NoEmptyNumber",
                      Em(Destino::Vazios),
                      {},
                      1,
                      {},
                      "1 questão marcada, mas o banco não tem nenhum número vazio"},
        CasoColocacao{"GivenNumbersInTheirOrder", Em(Destino::Escolhidos, {9, 2}), {}, 2, {9, 2},
                      ""},
        CasoColocacao{"GivenNumberOutsideTheBank",
                      Em(Destino::Escolhidos, {2, 41}),
                      {},
                      2,
                      {},
                      "o número 41 está fora do banco, que vai de 1 a 40"},
        CasoColocacao{"GivenNumberTwice",
                      Em(Destino::Escolhidos, {2, 2}),
                      {},
                      2,
                      {},
                      "o número 2 está mais de uma vez na lista"},
        CasoColocacao{"GivenNumbersForAnotherCount",
                      Em(Destino::Escolhidos, {1, 2, 3}),
                      {},
                      2,
                      {},
                      "2 questões marcadas para 3 números"},
        CasoColocacao{"NoNumberGiven",
                      Em(Destino::Escolhidos),
                      {},
                      1,
                      {},
                      "1 questão marcada para nenhum número"},
        CasoColocacao{"FromANumberOn", Em(Destino::APartirDe, {}, 38), {}, 3, {38, 39, 40}, ""},
        CasoColocacao{"FromANumberPastTheEnd",
                      Em(Destino::APartirDe, {}, 38),
                      {},
                      4,
                      {},
                      "4 questões marcadas, mas do número 38 ao 40 cabem só 3"},
        CasoColocacao{"FromTheLastNumber",
                      Em(Destino::APartirDe, {}, 40),
                      {},
                      2,
                      {},
                      "2 questões marcadas, mas do número 40 ao 40 cabe só 1"},
        CasoColocacao{"FromANumberOutsideTheBank",
                      Em(Destino::APartirDe, {}, 41),
                      {},
                      1,
                      {},
                      "o número 41 está fora do banco, que vai de 1 a 40"},
        CasoColocacao{"NothingTicked",
                      Em(Destino::Vazios),
                      {1},
                      0,
                      {},
                      "nenhuma questão marcada para entrar"}),
    [](const ::testing::TestParamInfo<CasoColocacao>& I) { return std::string(I.param.Nome); });

TEST(PlaceQuestionsTest, TakesTheChosenQuestionsToTheirNumbers) {
  LeituraTexto lidas = LerGift(Kestrova(), "m.gift", kGiftMisto);
  // The two lists go in pairs: the question at position 2 gets number 7 and the one at position 1
  // gets number 3. The result is not in the order of the call, as number 3 comes first in it.
  Importacao imp = ColocarQuestoes(Kestrova(), "m.gift", lidas, {2, 1}, {7, 3});
  EXPECT_TRUE(imp.Problemas.empty()) << Descricoes(imp.Problemas);
  ASSERT_EQ(imp.Questoes.size(), 2u);
  EXPECT_EQ(imp.Questoes[0].Controle, 3);
  EXPECT_EQ(imp.Questoes[0].Pergunta, "Capital da França?");
  EXPECT_EQ(imp.Questoes[1].Controle, 7);
  EXPECT_EQ(imp.Questoes[1].Pergunta, "Quanto é 1+1?");
  EXPECT_EQ(imp.Questoes[1].RespostaCorreta, "B");
  EXPECT_EQ(imp.Questoes[1].Sugestao, "Veja a soma");
  // The line in the file is cleared to 0 in the questions that are handed back.
  for (const Questao& q : imp.Questoes) EXPECT_EQ(q.Linha, 0);
  // What the chosen questions leave out goes with them; the rest does not.
  ASSERT_EQ(imp.Notas.size(), 1u);
  EXPECT_EQ(imp.Notas[0].Linha, 4);
}

TEST(PlaceQuestionsTest, RefusesAQuestionTheProgramsCannotShow) {
  LeituraTexto lidas = LerGift(Kestrova(), "m.gift", kGiftMisto);
  Importacao imp = ColocarQuestoes(Kestrova(), "m.gift", lidas, {1, 3}, {1, 2});
  EXPECT_TRUE(imp.Questoes.empty());
  EXPECT_EQ(Descricoes(imp.Problemas),
            "m.gift, linha 10, coluna Pergunta: o caractere \"✓\" não existe na página de código "
            "1252 (Windows ocidental)\n");
}

}  // namespace
}  // namespace quizbanco::teste
