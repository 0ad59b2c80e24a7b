// SPDX-License-Identifier: MIT
// quizbanco conferir: a sound bank, one broken bank per problem with the exact
// report, the program's refusals of columns, and unreadable banks.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "Rodar.h"

namespace quizbanco::teste {
namespace {

using paradox::FieldType;

// Tests the conferir command from start to end: build a sound bank, damage it, write both tables
// into a scratch folder, run the command and compare its report and exit status. CheckTest damages
// the rows, while ColunaTest changes the columns of the raw tables just before they are written.
// The remaining tests cover text widths, unreadable tables and the sample banks. Exit status 0
// means a sound bank, 1 means problems were found and 2 means the tables could not be read.
struct CasoCheck {
  const char* Nome;
  // The profile's key, used both for AchaPerfil and for the --perfil argument.
  const char* Perfil;
  // Changes the rows of a sound bank in place; an empty function leaves it sound.
  std::function<void(Tabelas&)> Estragar;
  const char* Relatorio;  // the exact output of check
};

// Has to be in the same namespace as CasoCheck, or GoogleTest would not find it and would print
// the case as bytes.
void PrintTo(const CasoCheck& C, std::ostream* Os) { *Os << C.Nome; }

// The fixture holds no state, as each case makes its own tables and folder.
class CheckTest : public ::testing::TestWithParam<CasoCheck> {};

TEST_P(CheckTest, ReportsEachProblemWithTableRowAndColumn) {
  const CasoCheck& c = GetParam();
  const Perfil& p = *AchaPerfil(c.Perfil);
  // The damage is done to the table rows and not to the questions, because a Questao has exactly
  // four alternatives and could not express a missing, extra or swapped one.
  Tabelas t = ParaTabelas(p, BancoCorreto(p));
  c.Estragar(t);
  Pasta pasta;
  Gravar(pasta / p.TabelaPerguntas, CruaPerguntas(p, t));
  Gravar(pasta / p.TabelaAlternativas, CruaAlternativas(t));

  // Given a folder, the command looks for both tables there under the names of the profile, the
  // same names used to write them above.
  Resultado r = Rodar({"conferir", "--perfil", c.Perfil, pasta.Caminho().string()});
  EXPECT_EQ(r.Saida, c.Relatorio);
  // The expected status follows from the report's first words, so a case needs no status field of
  // its own.
  EXPECT_EQ(r.Status, std::string(c.Relatorio).starts_with("Banco correto") ? 0 : 1);
  // Problems in a bank belong to the normal output; the error stream stays empty even with status
  // 1.
  EXPECT_EQ(r.Erros, "");
}

// Index of the row of question Q's alternative K (0 = A) in a sound bank.
std::size_t Alt(int Q, int K) { return static_cast<std::size_t>((Q - 1) * 4 + K); }

// Each case breaks as little as it can, so the report shows exactly which checks respond. Row
// numbers in the reports count from 1 while the indexes here count from 0: erasing index 6 removes
// question 7, and Alt(2, 1) is index 5, reported as row 6. The names become test names, so they
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Problemas, CheckTest,
    ::testing::Values(
        CasoCheck{"KestrovaSound", "kestrova", [](Tabelas&) {},
                  "Banco correto: 40 questões, 160 alternativas.\n"},
        CasoCheck{"OrliskSound", "orlisk", [](Tabelas&) {},
                  "Banco correto: 20 questões, 80 alternativas.\n"},
        CasoCheck{"MissingQuestion", "kestrova",
                  [](Tabelas& T) { T.Perguntas.erase(T.Perguntas.begin() + 6); },
                  "Kestrova1.db, coluna Controle: falta a questão 7\n"
                  "1 problema encontrado.\n"},
        CasoCheck{"QuestionTwice", "orlisk", [](Tabelas& T) { T.Perguntas[7].Controle = 7; },
                  "Orlisk1.DB, linha 8, coluna Controle: a questão 7 aparece de novo (já está "
                  "na linha 7)\n"
                  "Orlisk1.DB, coluna Controle: falta a questão 8\n"
                  "2 problemas encontrados.\n"},
        CasoCheck{"QuestionOutOfRange", "orlisk",
                  [](Tabelas& T) {
                    // A copy of a valid row, so nothing but its number is wrong. It lands in row
                    // 21, and the single expected problem shows that alternatives are not demanded
                    // for a number out of range.
                    T.Perguntas.push_back(T.Perguntas[0]);
                    T.Perguntas.back().Controle = 21;
                  },
                  "Orlisk1.DB, linha 21, coluna Controle: a questão 21 está fora do intervalo "
                  "de 1 a 20\n"
                  "1 problema encontrado.\n"},
        CasoCheck{"ThreeAlternatives", "kestrova",
                  [](Tabelas& T) { T.Alternativas.erase(T.Alternativas.begin() + Alt(5, 3)); },
                  "Kestrova2.db, linha 17, coluna Controle: a questão 5 tem 3 alternativas; "
                  "devem ser 4\n"
                  "1 problema encontrado.\n"},
        CasoCheck{"FiveAlternatives", "orlisk",
                  [](Tabelas& T) {
                    // The extra row is the 81st, yet the report gives row 77, the first
                    // alternative of question 20: 19 * 4 + 1.
                    T.Alternativas.push_back({20, "E", "20 E"});
                  },
                  "Orlisk2.db, linha 77, coluna Controle: a questão 20 tem 5 alternativas; "
                  "devem ser 4\n"
                  "1 problema encontrado.\n"},
        CasoCheck{"NoAlternatives", "orlisk",
                  [](Tabelas& T) {
                    // Removes indexes 4 to 7, all four alternatives of question 2. The report has
                    // no row number because no row of that question is left to point to.
                    T.Alternativas.erase(T.Alternativas.begin() + Alt(2, 0),
                                         T.Alternativas.begin() + Alt(3, 0));
                  },
                  "Orlisk2.db, coluna Controle: a questão 2 tem 0 alternativas; devem ser 4\n"
                  "1 problema encontrado.\n"},
        CasoCheck{
            "AlternativesOutOfOrder", "kestrova",
            [](Tabelas& T) { std::swap(T.Alternativas[Alt(2, 1)], T.Alternativas[Alt(2, 2)]); },
            "Kestrova2.db, linha 6, coluna Alternativa: a 2ª alternativa da questão 2 tem "
            "a letra \"C\"; deve ser \"B\"\n"
            "Kestrova2.db, linha 7, coluna Alternativa: a 3ª alternativa da questão 2 tem "
            "a letra \"B\"; deve ser \"C\"\n"
            "2 problemas encontrados.\n"},
        CasoCheck{"AlternativeOfNoQuestion", "orlisk",
                  [](Tabelas& T) {
                    // Added after the 80 sound rows, hence row 81. It is reported for its number
                    // alone and does not change the count of any real question.
                    T.Alternativas.push_back({0, "A", "solta"});
                  },
                  "Orlisk2.db, linha 81, coluna Controle: a alternativa é da questão 0, fora do "
                  "intervalo de 1 a 20\n"
                  "1 problema encontrado.\n"},
        CasoCheck{"LetterOutsideAtoD", "kestrova",
                  [](Tabelas& T) {
                    // A letter past D, a lower-case letter and an empty field: the first two share
                    // one message, the empty one has its own.
                    T.Perguntas[2].RespostaCorreta = "E";
                    T.Perguntas[3].RespostaCorreta = "a";
                    T.Perguntas[4].RespostaCorreta = "";
                  },
                  "Kestrova1.db, linha 3, coluna RespostaCorreta: a letra correta \"E\" não é A, "
                  "B, C nem D\n"
                  "Kestrova1.db, linha 4, coluna RespostaCorreta: a letra correta \"a\" não é A, "
                  "B, C nem D\n"
                  "Kestrova1.db, linha 5, coluna RespostaCorreta: letra correta vazia; deve ser "
                  "A, B, C ou D\n"
                  "3 problemas encontrados.\n"},
        CasoCheck{"EmptyTexts", "orlisk",
                  [](Tabelas& T) {
                    // Index 9 is row 10 of the questions, and Alt(1, 3) is index 3, row 4 of the
                    // alternatives.
                    T.Perguntas[9].Pergunta = "";
                    T.Alternativas[Alt(1, 3)].Descricao = "";
                  },
                  "Orlisk1.DB, linha 10, coluna Pergunta: pergunta vazia\n"
                  "Orlisk2.db, linha 4, coluna Descricao: alternativa vazia\n"
                  "2 problemas encontrados.\n"},
        CasoCheck{"SecondSuggestionMissing", "kestrova",
                  [](Tabelas& T) {
                    T.Perguntas[5].Sugestao1 = "";  // question 6: NumAlternativas 2
                    // Question 7 has no second suggestion either, but with NumAlternativas 1 none
                    // is needed. Its absence from the report shows that the check depends on the
                    // value 2.
                    T.Perguntas[6].NumAlternativas = 1;
                  },
                  "Kestrova1.db, linha 6, coluna Sugestao1: NumAlternativas é 2, mas a segunda "
                  "sugestão está vazia\n"
                  "1 problema encontrado.\n"},
        CasoCheck{"OrliskReadsNoSecondSuggestion", "orlisk",
                  [](Tabelas& T) { T.Perguntas[0].NumAlternativas = 2; },
                  "Banco correto: 20 questões, 80 alternativas.\n"}),
    [](const ::testing::TestParamInfo<CasoCheck>& I) { return std::string(I.param.Nome); });

// Tables whose columns are changed as the writer takes them.
struct CasoColuna {
  const char* Nome;
  bool Perguntas;  // the question table is changed, else the alternative table
  // Works on fields and values together; a change to one has to be matched in the other, or the
  // rows no longer fit the columns.
  std::function<void(TabelaCrua&)> Mudar;
  const char* Recusa;  // %s stands for the changed table's path
  int Status;
};

void PrintTo(const CasoColuna& C, std::ostream* Os) { *Os << C.Nome; }

class ColunaTest : public ::testing::TestWithParam<CasoColuna> {};

// Removes the first column of that name along with its value in every row, so the remaining values
// stay under their own fields. It must return void because FAIL() contains a plain return.
void TirarColuna(TabelaCrua& T, const std::string& Nome) {
  for (std::size_t i = 0; i < T.Campos.size(); ++i) {
    if (T.Campos[i].Name != Nome) continue;
    T.Campos.erase(T.Campos.begin() + static_cast<long>(i));
    for (auto& linha : T.Linhas) linha.erase(linha.begin() + static_cast<long>(i));
    // Returns at once, since the index belongs to the layout before the removal.
    return;
  }
  // Catches a misspelt name in a case, which would otherwise leave the table whole. It marks the
  // test as failed but does not stop the caller.
  FAIL() << "no column " << Nome;
}

TEST_P(ColunaTest, RefusesAsTheProgramDoes) {
  const CasoColuna& c = GetParam();
  const Perfil& p = Kestrova();
  Tabelas t = ParaTabelas(p, BancoCorreto(p));
  TabelaCrua perguntas = CruaPerguntas(p, t);
  TabelaCrua alternativas = CruaAlternativas(t);
  // One table is changed and the other stays sound, so the refusal can come from a single place.
  c.Mudar(c.Perguntas ? perguntas : alternativas);
  Pasta pasta;
  Gravar(pasta / "Kestrova1.db", perguntas);
  Gravar(pasta / "Kestrova2.db", alternativas);

  std::string tabela = pasta / (c.Perguntas ? "Kestrova1.db" : "Kestrova2.db");
  std::string esperado = c.Recusa;
  // The path is known only at run time. Each refusal text must contain %s: without it find returns
  // npos and replace throws.
  esperado.replace(esperado.find("%s"), 2, tabela);
  // Names the two table files one by one, the other way of calling the command besides giving a
  // folder.
  Resultado r =
      Rodar({"conferir", "--perfil", "kestrova", pasta / "Kestrova1.db", pasta / "Kestrova2.db"});
  // A refused column is the whole report: nothing about the rows is added, and it counts as one
  // problem with status 1.
  EXPECT_EQ(r.Saida, esperado + "\n1 problema encontrado.\n");
  EXPECT_EQ(r.Status, 1);
}

// The cases cover missing columns and columns of the wrong type. RespostaUser must be present even
// though the check has no use for its content, and the type messages name both the type found and
// the one expected.
INSTANTIATE_TEST_SUITE_P(
    Colunas, ColunaTest,
    ::testing::Values(
        CasoColuna{"UnreadRespostaUserMissing", true,
                   [](TabelaCrua& T) { TirarColuna(T, "RespostaUser"); },
                   "A tabela \"%s\" não tem a coluna \"RespostaUser\".", 1},
        CasoColuna{"Sugestao1Missing", true, [](TabelaCrua& T) { TirarColuna(T, "Sugestao1"); },
                   "A tabela \"%s\" não tem a coluna \"Sugestao1\".", 1},
        CasoColuna{"DescricaoMissing", false, [](TabelaCrua& T) { TirarColuna(T, "Descricao"); },
                   "A tabela \"%s\" não tem a coluna \"Descricao\".", 1},
        CasoColuna{"ControleAsText", false,
                   [](TabelaCrua& T) {
                     // Four characters are enough, as the question numbers go no higher than 40.
                     T.Campos[0] = {"Controle", FieldType::Alpha, 4};
                     // The stored numbers are turned into text as well, so that the values agree
                     // with the new field type.
                     for (auto& l : T.Linhas) l[0] = paradox::Value::Text(std::to_string(l[0].Int));
                   },
                   "A coluna \"Controle\" da tabela \"%s\" é do tipo Alpha; esperava-se um "
                   "inteiro (Short, Long ou AutoIncrement).",
                   1},
        CasoColuna{"PerguntaAsNumber", true,
                   [](TabelaCrua& T) {
                     T.Campos[1] = {"Pergunta", FieldType::Long, 4};
                     // The question texts cannot go into a number column, so each row gets the
                     // same filler value.
                     for (auto& l : T.Linhas) l[1] = paradox::Value::Integer(1);
                   },
                   "A coluna \"Pergunta\" da tabela \"%s\" é do tipo Long; esperava-se um texto "
                   "(Alpha).",
                   1}),
    [](const ::testing::TestParamInfo<CasoColuna>& I) { return std::string(I.param.Nome); });

// Column names differ from the program's only in case: the program binds
// them, and the tool reads the bank through them.
TEST(CheckColumnCaseTest, ColumnNamesInAnotherCaseAreRead) {
  const Perfil& p = Kestrova();
  Tabelas t = ParaTabelas(p, BancoCorreto(p));
  t.Perguntas[2].RespostaCorreta = "E";
  TabelaCrua perguntas = CruaPerguntas(p, t);
  TabelaCrua alternativas = CruaAlternativas(t);
  for (TabelaCrua* tabela : {&perguntas, &alternativas}) {
    for (auto& campo : tabela->Campos) {
      for (char& c : campo.Name) {
        if (std::isalpha(static_cast<unsigned char>(c))) c ^= 0x20;  // "Controle": "cONTROLE"
      }
    }
  }
  Pasta pasta;
  Gravar(pasta / "Kestrova1.db", perguntas);
  Gravar(pasta / "Kestrova2.db", alternativas);
  Resultado r =
      Rodar({"conferir", "--perfil", "kestrova", pasta / "Kestrova1.db", pasta / "Kestrova2.db"});
  EXPECT_EQ(r.Saida,
            "Kestrova1.db, linha 3, coluna RespostaCorreta: a letra correta \"E\" não é A, B, "
            "C nem D\n1 problema encontrado.\n");
  EXPECT_EQ(r.Status, 1);
}

TEST(CheckWidthTest, TextWiderThanTheBindingIsReported) {
  const Perfil& p = Kestrova();
  Tabelas t = ParaTabelas(p, BancoCorreto(p));
  // Two characters in the second row, where the program's column holds one. The table's own field
  // is widened below, so the text is stored whole and the check has something to find.
  t.Perguntas[1].RespostaUser = "AB";
  TabelaCrua perguntas = CruaPerguntas(p, t);
  perguntas.Campos[3].Size = 2;  // RespostaUser A2, bound with Size 1
  Pasta pasta;
  Gravar(pasta / "Kestrova1.db", perguntas);
  Gravar(pasta / "Kestrova2.db", CruaAlternativas(t));

  // The wider field itself is accepted; what the report names is the row whose text is too long.
  Resultado r = Rodar({"conferir", "--perfil", "kestrova", pasta.Caminho().string()});
  EXPECT_EQ(r.Saida,
            "Kestrova1.db, linha 2, coluna RespostaUser: texto de 2 caracteres; a coluna "
            "guarda 1\n"
            "1 problema encontrado.\n");
  EXPECT_EQ(r.Status, 1);
}

// Calls Verificar directly, with no files. The text sits exactly on the limit: 127 + 64 + 64 = 255
// characters, but 191 + 128 = 319 bytes, so a count of bytes would refuse it.
TEST(CheckWidthTest, WidthCountsCharactersNotBytes) {
  std::vector<Questao> b = BancoCorreto(Orlisk());
  b[0].Pergunta = std::string(127, 'a') + std::string(64, 'x');
  for (int i = 0; i < 64; ++i) b[0].Pergunta += "é";  // 255 characters, 319 bytes
  EXPECT_EQ(Caracteres(b[0].Pergunta), 255);
  EXPECT_TRUE(Verificar(Orlisk(), ParaTabelas(Orlisk(), b)).empty());
  // One more character makes 256, the first length over the limit.
  b[0].Pergunta += "é";
  std::vector<Problema> p = Verificar(Orlisk(), ParaTabelas(Orlisk(), b));
  // Fatal, because p[0] is read next.
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].Descricao(),
            "Orlisk1.DB, linha 1, coluna Pergunta: texto de 256 caracteres; a coluna guarda 255");
}

TEST(CheckUnreadableTest, MissingOrDamagedTablesExitWithTwo) {
  Pasta pasta;
  Resultado r = Rodar({"conferir", "--perfil", "orlisk", pasta.Caminho().string()});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Erros, (pasta / "Orlisk1.DB") + ": o arquivo não existe\n");

  const Perfil& p = Orlisk();
  Tabelas t = ParaTabelas(p, BancoCorreto(p));
  Gravar(pasta / "Orlisk1.DB", CruaPerguntas(p, t));
  GravarArquivo(pasta / "Orlisk2.db", "isto não é uma tabela");
  r = Rodar({"conferir", "--perfil", "orlisk", pasta.Caminho().string()});
  EXPECT_EQ(r.Status, 2);
  EXPECT_TRUE(r.Erros.starts_with("A tabela \"" + (pasta / "Orlisk2.db") +
                                  "\" está danificada: o arquivo tem só 23 bytes, pouco para o "
                                  "cabeçalho de uma tabela.\nDetalhe técnico: file of 23 bytes"))
      << r.Erros;
  EXPECT_EQ(r.Saida, "");
}

#ifndef _WIN32

// Each cause for which a question table cannot be read, as conferir tells
// it: the sentence the program gives, naming the table, and exit status 2.
struct CausaIlegivel {
  const char* Nome;
  // Puts the cause in place of the question table; false where it cannot
  // be made here.
  std::function<bool(const std::string& Tabela)> Preparar;
  // What conferir says, for the table's path.
  std::function<std::string(const std::string& Tabela)> Mensagem;
};

void PrintTo(const CausaIlegivel& C, std::ostream* Os) { *Os << C.Nome; }

std::string BytesDaTabela(const std::string& Caminho) { return LerArquivo(Caminho); }

void PorLe32(std::string& Bytes, std::size_t Onde, std::uint32_t Valor) {
  for (int i = 0; i < 4; ++i) Bytes[Onde + i] = static_cast<char>((Valor >> (8 * i)) & 0xFF);
}

std::size_t Le16(const std::string& Bytes, std::size_t Onde) {
  return static_cast<unsigned char>(Bytes[Onde]) |
         (std::size_t{static_cast<unsigned char>(Bytes[Onde + 1])} << 8);
}

std::uint32_t Le32(const std::string& Bytes, std::size_t Onde) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(Bytes[Onde + i]);
  return v;
}

std::string NaoEArquivo(const std::string& Tabela) {
  return "Não foi possível abrir a tabela \"" + Tabela +
         "\": o nome é de uma pasta ou de um dispositivo, não de um arquivo.\n";
}

std::vector<CausaIlegivel> CausasIlegiveis() {
  return {
      {"pasta", [](const std::string& t) { return ::mkdir(t.c_str(), 0700) == 0; }, NaoEArquivo},
      {"fifo", [](const std::string& t) { return ::mkfifo(t.c_str(), 0600) == 0; }, NaoEArquivo},
      {"dispositivo",
       [](const std::string& t) {
         std::error_code e;
         std::filesystem::create_symlink("/dev/null", t, e);
         return !e && ::access("/dev/null", R_OK) == 0;
       },
       NaoEArquivo},
      {"link_em_laco",
       [](const std::string& t) {
         std::error_code e;
         std::filesystem::create_symlink(std::filesystem::path(t).filename(), t, e);
         return !e;
       },
       [](const std::string& t) {
         return "Não foi possível abrir a tabela \"" + t +
                "\": o arquivo existe, mas não pode ser lido: é um link simbólico que leva de "
                "volta a si mesmo.\n";
       }},
      {"sem_permissao",
       [](const std::string& t) {
         // The superuser reads whatever the permissions say.
         if (::geteuid() == 0) return false;
         const Perfil& p = Orlisk();
         Gravar(t, CruaPerguntas(p, ParaTabelas(p, BancoCorreto(p))));
         return ::chmod(t.c_str(), 0) == 0;
       },
       [](const std::string& t) {
         return "Não foi possível abrir a tabela \"" + t +
                "\": o arquivo existe, mas não há permissão para lê-lo.\n";
       }},
      {"cortada",
       [](const std::string& t) {
         const Perfil& p = Orlisk();
         Gravar(t, CruaPerguntas(p, ParaTabelas(p, BancoCorreto(p))));
         // Cut one byte short of the last record of the last block.
         std::string b = BytesDaTabela(t);
         const std::size_t bloco = static_cast<unsigned char>(b[5]) * std::size_t{1024};
         const std::size_t inicio = Le16(b, 2) + (Le16(b, 0x10) - 1) * bloco;
         b.resize(inicio + 6 + Le16(b, inicio + 4) + Le16(b, 0) - 1);
         GravarArquivo(t, b);
         return true;
       },
       [](const std::string& t) {
         const std::string b = BytesDaTabela(t);
         const std::string ultimo = std::to_string(Le16(b, 0x10));
         return "A tabela \"" + t + "\" está danificada: o arquivo termina antes do bloco " +
                ultimo + " (parece ter sido cortado).\nDetalhe técnico: block " + ultimo +
                " ends past the end of the file (offset " + std::to_string(b.size()) + ").\n";
       }},
      {"cabecalho_que_mente",
       [](const std::string& t) {
         const Perfil& p = Orlisk();
         Gravar(t, CruaPerguntas(p, ParaTabelas(p, BancoCorreto(p))));
         std::string b = BytesDaTabela(t);
         PorLe32(b, 6, Le32(b, 6) + 1);
         GravarArquivo(t, b);
         return true;
       },
       [](const std::string& t) {
         const std::string b = BytesDaTabela(t);
         const std::string conta = std::to_string(Le32(b, 6));
         const std::string guarda = std::to_string(Le32(b, 6) - 1);
         return "A tabela \"" + t + "\" está danificada: o cabeçalho conta " + conta +
                " registros, mas os blocos guardam " + guarda +
                ".\nDetalhe técnico: block chain holds " + guarda +
                " records, but the header counts " + conta + " (offset 6).\n";
       }},
  };
}

class CheckCausaTest : public testing::TestWithParam<CausaIlegivel> {};

TEST_P(CheckCausaTest, NamesTheCauseAsTheProgramDoesAndExitsWithTwo) {
  Pasta pasta;
  const Perfil& p = Orlisk();
  Tabelas t = ParaTabelas(p, BancoCorreto(p));
  Gravar(pasta / "Orlisk2.db", CruaAlternativas(t));
  const std::string tabela = pasta / "Orlisk1.DB";
  if (!GetParam().Preparar(tabela)) GTEST_SKIP() << GetParam().Nome << " cannot be made here";
  const Resultado r = Rodar({"conferir", "--perfil", "orlisk", pasta.Caminho().string()});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Erros, GetParam().Mensagem(tabela));
  EXPECT_EQ(r.Saida, "");
}

INSTANTIATE_TEST_SUITE_P(Causas, CheckCausaTest, testing::ValuesIn(CausasIlegiveis()),
                         [](const auto& Info) { return std::string(Info.param.Nome); });

#endif

TEST(CheckSampleTest, SampleBanksAreSound) {
  for (const Perfil& p : {Kestrova(), Orlisk()}) {
    Pasta pasta;
    std::string tsv = std::string(QUIZBANCO_BANKS_DIR) + "/" + p.Chave + ".tsv";
    ASSERT_EQ(Rodar({"importar", "--perfil", p.Chave, tsv, pasta.Caminho().string()}).Status, 0);
    Resultado r = Rodar({"conferir", "--perfil", p.Chave, pasta.Caminho().string()});
    EXPECT_EQ(r.Status, 0) << r.Saida;
    EXPECT_EQ(r.Saida, "Banco correto: " + std::to_string(p.MaiorQuestao) + " questões, " +
                           std::to_string(4 * p.MaiorQuestao) + " alternativas.\n");
  }
}

}  // namespace
}  // namespace quizbanco::teste
