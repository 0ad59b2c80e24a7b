// SPDX-License-Identifier: MIT
// quizbanco export and import: round trips through every format, the
// refusals of import, and that a refused or failed import leaves the tables
// it would replace untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "Rodar.h"
#include "paradox/CodePage.h"
#include "paradox/Reader.h"
#include "paradox/System.h"
#include "quizbanco/Arquivos.h"
#include "quizbanco/Formatos.h"
#include "quizbanco/Gift.h"
#include "quizbanco/Planilha.h"
#include "testsupport/Throws.h"
#include "unicode/Utf8.h"

namespace quizbanco::teste {
namespace {

namespace fs = std::filesystem;

// A bank with texts that need escaping in both forms, accents, a blank
// NumAlternativas and a second suggestion where NumAlternativas is not 2.
Tabelas BancoDificil(const Perfil& P) {
  // Each change below goes to a question of the starting bank by zero-based index, so b[4] is the
  // fifth one in the file. The result is turned into table rows at the end; the round trip
  // compares those rows, so each oddity here must survive writing and reading.
  std::vector<Questao> b = BancoCorreto(P);
  // These are a real tab, a real newline and one backslash: the characters that a form with
  // tab-separated cells and one question per line cannot write as they are.
  b[0].Pergunta = "Tab\taqui, nova\nlinha e barra \\ no meio?";
  // In the text, \\n is a backslash followed by the letter n. A reader that unescapes twice would
  // turn it into a newline, and the rows would differ.
  b[1].Alternativas[2] = "GIFT: ~ = # { } e mais : \\n literal";
  // The dash, the curly quotes and the euro sign exist in Windows-1252 but not in Latin-1, so a
  // mix-up of the two code pages shows here, while a table in code page 1252 can still hold the
  // text.
  b[2].Sugestao = "Acentuação: ç ã õ é ü — “aspas” 50€";
  b[3].NumAlternativas = std::nullopt;
  b[4].NumAlternativas = 7;
  // Sugestao1 is filled only where the profile has a second suggestion. On b[4] NumAlternativas is
  // 7, so the text must be kept although the number is not the one that calls for it.
  if (P.SegundaSugestao) {
    b[4].Sugestao1 = "Lida nunca: NumAlternativas não é 2";
    b[5].Sugestao1 = "Segunda com # e {chaves}";
  }
  // An empty suggestion must come back as the same cell value, not as a missing column or a
  // shifted row.
  b[6].Sugestao = "";
  return ParaTabelas(P, b);
}

// Both names are borrowed pointers: CasosDeIda takes them from the entries of Perfis() and
// Formatos(), so those entries must live as long as the tests. Versao is 4 or 7, the values that
// --versao accepts.
struct CasoIda {
  const char* Perfil;
  const char* Formato;
  int Versao;
};

// Test names show the case by its name, not its bytes.
void PrintTo(const CasoIda& C, std::ostream* Os) {
  *Os << C.Perfil << "/" << C.Formato << "/" << C.Versao;
}

class RoundTripTest : public ::testing::TestWithParam<CasoIda> {};

// Writes the source tables directly, exports them to a file, imports that file into a second
// folder and compares the two pairs cell by cell. Then it exports the copy and compares the text
// with the first file, which also catches a difference that reading the tables back would not
// show.
TEST_P(RoundTripTest, ExportThenImportGivesTheSameRows) {
  const Perfil& p = *AchaPerfil(GetParam().Perfil);
  Pasta original, copia, texto;
  Tabelas t = BancoDificil(p);
  // The tables are written from raw cells and not by the import command, so a fault in import
  // cannot spoil the expected side of the comparison as well.
  Gravar(original / p.TabelaPerguntas, CruaPerguntas(p, t), GetParam().Versao);
  Gravar(original / p.TabelaAlternativas, CruaAlternativas(t), GetParam().Versao);

  // The file ends in the format's own name and neither command gets --formato, so both must find
  // the format from the extension.
  std::string arquivo = texto / (std::string("banco.") + GetParam().Formato);
  Resultado r = Rodar({"exportar", "--perfil", p.Chave, original.Caminho().string(), arquivo});
  ASSERT_EQ(r.Status, 0) << r.Erros;
  r = Rodar({"importar", "--perfil", p.Chave, "--versao", std::to_string(GetParam().Versao),
             arquivo, copia.Caminho().string()});
  ASSERT_EQ(r.Status, 0) << r.Erros;

  // Fields and rows are compared, not file bytes, because the source was written by Gravar and the
  // copy by the command.
  for (const char* nome : {p.TabelaPerguntas, p.TabelaAlternativas}) {
    TabelaCrua a = Ler(original / nome);
    TabelaCrua b = Ler(copia / nome);
    EXPECT_EQ(a.Campos, b.Campos) << nome;
    EXPECT_EQ(a.Linhas, b.Linhas) << nome;
    // A table of version 4 carries the version byte 9 and one of version 7 carries 12. Rows are
    // the same in both, so without this line an import that ignored --versao would pass.
    EXPECT_EQ(paradox::Table::Open(copia / nome).VersionByte(), GetParam().Versao == 4 ? 9 : 12);
  }
  // And the second export reproduces the first byte for byte.
  r = Rodar({"exportar", "--perfil", p.Chave, "--formato", GetParam().Formato,
             copia.Caminho().string(), "-"});
  // The second export goes to "-", so its text arrives in Saida. That name has no extension to go
  // by, which is why the call names the format.
  EXPECT_EQ(r.Saida, LerArquivo(arquivo));
}

// Every format that keeps the whole bank, for both profiles, each in one
// Paradox version. (Aiken keeps less: see AikenBankComesBackByteForByte.)
std::vector<CasoIda> CasosDeIda() {
  // The version flips after each case and not after each format. With three profiles the first
  // format runs as 7, 4, 7 and the next as 4, 7, 4, so both versions are covered without doubling
  // the number of cases.
  std::vector<CasoIda> casos;
  int versao = 7;
  for (const Formato& F : Formatos()) {
    // A format that cannot be written has nothing to export, and one that does not keep the whole
    // bank would fail the comparison of rows by design.
    if (!F.Escrever || !F.GuardaTudo) continue;
    for (const Perfil& P : Perfis()) {
      casos.push_back({P.Chave, F.Nome, versao});
      versao = versao == 7 ? 4 : 7;
    }
  }
  return casos;
}

INSTANTIATE_TEST_SUITE_P(Formas, RoundTripTest, ::testing::ValuesIn(CasosDeIda()),
                         [](const ::testing::TestParamInfo<CasoIda>& I) {
                           // GoogleTest wants unique names made of letters, digits and
                           // underscores. Profile and format are enough, since each pair occurs
                           // once; the version is left to PrintTo.
                           return std::string(I.param.Perfil) + "_" + I.param.Formato;
                         });

// Each row of the format table is reachable: by its --formato name, by each
// of its extensions in any case, and by its line in the help.
TEST(FormatTableTest, EveryFormatIsNamedGuessedAndListed) {
  // The help text is fetched once and searched for each format in the loop.
  std::string ajuda = Rodar({"--help"}).Saida;
  std::set<std::string> nomes;
  for (const Formato& F : Formatos()) {
    // insert reports false in second when the name is already in the set, so two rows with one
    // name fail here.
    EXPECT_TRUE(nomes.insert(F.Nome).second) << F.Nome;
    // Addresses are compared, not contents: the lookup must return the row of the table itself. A
    // Formatos() that built a new table on each call would break this and the checks below.
    EXPECT_EQ(AchaFormato(F.Nome), &F);
    // The newline and six spaces pin the name to the start of a help line, and the space after it
    // keeps a short name from matching the beginning of a longer one.
    EXPECT_NE(ajuda.find("\n      " + std::string(F.Nome) + " "), std::string::npos) << F.Nome;
    ASSERT_FALSE(F.Extensoes.empty()) << F.Nome;
    // The extension is copied, because it is changed to capitals in place further down.
    for (std::string ext : F.Extensoes) {
      // The folder name has a dot of its own, so the extension must come from the last part of the
      // path; a search for the first dot would find ".x/banco" instead.
      EXPECT_EQ(&FormatoDoArquivo("pasta.x/banco" + ext), &F) << ext;
      std::transform(ext.begin(), ext.end(), ext.begin(), ::toupper);
      EXPECT_EQ(&FormatoDoArquivo("BANCO" + ext), &F) << ext;
    }
  }
  // An unknown extension and a missing one both fall back to the first row of the table. The order
  // of the rows therefore matters: moving another format to the front changes this default.
  EXPECT_EQ(&FormatoDoArquivo("banco.planilha"), &Formatos().front());
  EXPECT_EQ(&FormatoDoArquivo("banco"), &Formatos().front());
  // Names given to --formato are matched exactly, unlike extensions, which are accepted in
  // capitals.
  EXPECT_EQ(AchaFormato("TSV"), nullptr);
  // The formats' lines of the help fit a terminal of 80 columns.
  std::istringstream linhas(AjudaDosFormatos());
  // Code points are counted, not bytes, because an accented letter takes two bytes in UTF-8 and
  // would make a line look too long. The limit is 79, one less than the width.
  for (std::string l; std::getline(linhas, l);) EXPECT_LE(unicode::CodePointCount(l), 79u) << l;
}

TEST(RoundTripTest, SampleTextBanksComeBackByteForByte) {
  // The profile's key is also the base name of its sample file, so both must change together.
  for (const Perfil& p : {Kestrova(), Orlisk()}) {
    Pasta pasta;
    std::string tsv = std::string(QUIZBANCO_BANKS_DIR) + "/" + p.Chave + ".tsv";
    ASSERT_EQ(Rodar({"importar", "--perfil", p.Chave, tsv, pasta.Caminho().string()}).Status, 0);
    // With "-" and no --formato the output is TSV, the form of the sample, so the two can be
    // compared directly.
    Resultado r = Rodar({"exportar", "--perfil", p.Chave, pasta.Caminho().string(), "-"});
    EXPECT_EQ(r.Saida, LerArquivo(tsv)) << p.Chave;
  }
}

// Aiken keeps only the question, its alternatives and the right letter, one
// line each: a bank with nothing more comes back byte for byte.
TEST(RoundTripTest, AikenBankComesBackByteForByte) {
  // The bank goes from TSV to tables in folder 1, from there to Aiken, and back to tables in
  // folder 2. The two pairs of tables are compared as files.
  for (const Perfil& p : Perfis()) {
    std::vector<Questao> b = BancoCorreto(p);
    for (Questao& q : b) {
      q.Sugestao.clear();
      q.Sugestao1.clear();
      // The number is set to 0 and not left blank: the files can match only if import from Aiken
      // stores the same value for a question that says nothing about it.
      q.NumAlternativas = 0;
    }
    // Alternative B gets a text that itself begins like an alternative line, so a reader must take
    // off the letter and bracket once and no more.
    b[0].Alternativas[1] = "B) dentro do texto";
    // The text ends like the line that gives the right letter. It must stay part of the question,
    // since the marker counts at the start of a line.
    b[1].Pergunta = "Termina com ANSWER: A";
    // Quotes, ampersands and tags have a meaning in CSV or XML but not in Aiken, and must pass
    // without escaping.
    b[2].Alternativas[3] = "\"aspas\", ação & <b>";
    Pasta pasta;
    GravarArquivo(pasta / "b.tsv", EscreverTsv(p, b));
    ASSERT_EQ(Rodar({"importar", "--perfil", p.Chave, pasta / "b.tsv", pasta / "1"}).Status, 0);
    Resultado r = Rodar({"exportar", "--perfil", p.Chave, pasta / "1", pasta / "b.aiken"});
    ASSERT_EQ(r.Status, 0) << r.Erros;
    r = Rodar({"importar", "--perfil", p.Chave, pasta / "b.aiken", pasta / "2"});
    ASSERT_EQ(r.Status, 0) << r.Erros;
    // Whole files are compared, so headers and blank cells count too, not just the texts.
    for (const char* nome : {p.TabelaPerguntas, p.TabelaAlternativas})
      EXPECT_EQ(LerArquivo(pasta / ("1/" + std::string(nome))),
                LerArquivo(pasta / ("2/" + std::string(nome))))
          << p.Chave << " " << nome;
  }
}

TEST(ImportTest, WritesTheProgramsColumnsInQuestionOrder) {
  const Perfil& p = Kestrova();
  std::vector<Questao> b = BancoCorreto(p);
  // The file lists the questions from 40 down to 1, so rows in the right order prove that import
  // sorts by Controle and does not copy the order of the lines.
  std::reverse(b.begin(), b.end());
  Pasta pasta;
  GravarArquivo(pasta / "b.tsv", EscreverTsv(p, b));
  ASSERT_EQ(Rodar({"importar", "--perfil", "kestrova", pasta / "b.tsv", pasta / "saida"}).Status,
            0);

  paradox::Table q = paradox::Table::Open(pasta / "saida/Kestrova1.db");
  using paradox::FieldType;
  // Names, types, sizes and their order are all fixed here, because code that opens these tables
  // may address columns by position, as the checks below do.
  EXPECT_EQ(q.Fields(), (std::vector<paradox::Field>{{"Controle", FieldType::Short, 2},
                                                     {"Pergunta", FieldType::Alpha, 255},
                                                     {"RespostaCorreta", FieldType::Alpha, 1},
                                                     {"RespostaUser", FieldType::Alpha, 1},
                                                     {"NumAlternativas", FieldType::Short, 2},
                                                     {"Sugestao", FieldType::Alpha, 255},
                                                     {"Sugestao1", FieldType::Alpha, 255}}));
  EXPECT_EQ(q.CodePage(), 1252);
  EXPECT_EQ(q.FileType(), 2);  // unkeyed
  ASSERT_EQ(q.RowCount(), 40u);
  // Row r, counted from 0, must hold question r + 1: row 0 is question 1 and row 39 is question
  // 40.
  for (std::size_t r = 0; r < 40; ++r) EXPECT_EQ(q.GetInteger(r, 0), static_cast<int>(r) + 1);
  // Column 3 is RespostaUser, which import leaves blank.
  EXPECT_TRUE(q.IsBlank(0, 3));

  paradox::Table a = paradox::Table::Open(pasta / "saida/Kestrova2.db");
  // 40 questions with 4 alternatives each give 160 rows.
  ASSERT_EQ(a.RowCount(), 160u);
  // Rows 0 to 3 belong to question 1 and rows 4 to 7 to question 2, so row 5 is the second
  // alternative of question 2: number 2, letter B.
  EXPECT_EQ(a.GetInteger(5, 0), 2);
  EXPECT_EQ(a.GetText(5, 1), "B");
  EXPECT_EQ(a.GetText(5, 2), "2 B");
}

// A folder path with accents that does not exist yet is made under exactly
// that name, as a teacher's "Documentos\Conceição" on Windows.
TEST(ImportTest, MakesANewFolderWithAccentsUnderItsOwnName) {
  const Perfil& p = Kestrova();
  Pasta pasta;
  GravarArquivo(pasta / "b.tsv", EscreverTsv(p, BancoCorreto(p)));
  // The path is taken as UTF-8 and not with string(), which on Windows converts to the system's
  // code page and could change or lose accented letters.
  const std::string base = paradox::Utf8Of(pasta.Caminho());
  // Three levels are missing below the base folder, two of them with accents, so import must
  // create the whole chain.
  const std::string destino = base + "/Documentos/Conceição/Ação 1ª";
  const Resultado r = Rodar({"importar", "--perfil", "kestrova", pasta / "b.tsv", destino});
  ASSERT_EQ(r.Status, 0) << r.Erros;

  std::vector<std::string> nomes;
  for (const fs::directory_entry& e :
       fs::directory_iterator(paradox::FilePath(base + "/Documentos")))
    nomes.push_back(paradox::Utf8Of(e.path().filename()));
  // Listing the parent shows the name as the file system holds it. Opening the tables by the same
  // path would not be enough: a name garbled the same way on writing and reading would still open.
  EXPECT_EQ(nomes, std::vector<std::string>{"Conceição"});
  EXPECT_EQ(paradox::Table::Open(destino + "/Kestrova1.db").RowCount(), 40u);
  EXPECT_EQ(paradox::Table::Open(destino + "/Kestrova2.db").RowCount(), 160u);
}

// Estragar damages a correct bank in place. Erros is the whole expected error output, with %s
// wherever the path of the file appears, since the folder is known only at run time.
struct CasoRecusa {
  const char* Nome;
  std::function<void(std::vector<Questao>&)> Estragar;
  const char* Erros;
};

void PrintTo(const CasoRecusa& C, std::ostream* Os) { *Os << C.Nome; }

class ImportRefusalTest : public ::testing::TestWithParam<CasoRecusa> {};

// Each refusal leaves a bank that is already there exactly as it was, even
// with --substituir.
TEST_P(ImportRefusalTest, RefusesWithLineAndLeavesTheTablesAlone) {
  // A good bank is imported first to have something to lose. Then a damaged copy of the same bank
  // is imported over it with --substituir, so the refusal cannot come from the tables already
  // being there.
  const Perfil& p = Kestrova();
  Pasta pasta;
  GravarArquivo(pasta / "bom.tsv", EscreverTsv(p, BancoCorreto(p)));
  ASSERT_EQ(Rodar({"importar", "--perfil", "kestrova", pasta / "bom.tsv", pasta / "banco"}).Status,
            0);
  std::string antes1 = LerArquivo(pasta / "banco/Kestrova1.db");
  std::string antes2 = LerArquivo(pasta / "banco/Kestrova2.db");

  std::vector<Questao> b = BancoCorreto(p);
  GetParam().Estragar(b);
  GravarArquivo(pasta / "ruim.tsv", EscreverTsv(p, b));
  Resultado r = Rodar(
      {"importar", "--perfil", "kestrova", "--substituir", pasta / "ruim.tsv", pasta / "banco"});
  // Status 1 means that the content was refused; wrong command lines and failed writes give 2.
  EXPECT_EQ(r.Status, 1);
  std::string erros = GetParam().Erros;
  // Each turn searches again from the start and replaces one %s. It ends because the path put in
  // does not contain %s itself.
  for (std::size_t at; (at = erros.find("%s")) != std::string::npos;)
    erros.replace(at, 2, pasta / "ruim.tsv");
  EXPECT_EQ(r.Erros, erros);
  EXPECT_EQ(LerArquivo(pasta / "banco/Kestrova1.db"), antes1);
  EXPECT_EQ(LerArquivo(pasta / "banco/Kestrova2.db"), antes2);
  // Exactly two entries means that no temporary or set-aside file stays behind after the refusal.
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta / "banco"), fs::directory_iterator()), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Recusas, ImportRefusalTest,
    ::testing::Values(
        CasoRecusa{"WrongLetter", [](auto& B) { B[2].RespostaCorreta = "E"; },
                   "%s, linha 4, coluna RespostaCorreta: a letra correta \"E\" não é A, B, C nem "
                   "D\nImportação cancelada (1 problema); nenhuma tabela foi gravada.\n"},
        CasoRecusa{"EmptyAlternativeAndQuestion",
                   [](auto& B) {
                     B[0].Alternativas[2] = "";
                     B[9].Pergunta = "";
                   },
                   "%s, linha 2, coluna C: alternativa vazia\n"
                   "%s, linha 11, coluna Pergunta: pergunta vazia\n"
                   "Importação cancelada (2 problemas); nenhuma tabela foi gravada.\n"},
        CasoRecusa{"RepeatedAndMissingNumber", [](auto& B) { B[39].Controle = 1; },
                   "%s: o Kestrova precisa de 40 questões, numeradas de 1 a 40; o arquivo traz "
                   "40 que servem, mas não numeradas de 1 a 40: use --escolher 1-40 para "
                   "numerá-las na ordem do arquivo, ou --numeros para dar o número de cada uma.\n"
                   "%s, linha 41, coluna Controle: a questão 1 aparece de novo (já está na "
                   "linha 2)\n"
                   "%s, coluna Controle: falta a questão 40\n"
                   "Importação cancelada (3 problemas); nenhuma tabela foi gravada.\n"},
        CasoRecusa{"SecondSuggestionMissing", [](auto& B) { B[2].Sugestao1 = ""; },
                   "%s, linha 4, coluna Sugestao1: NumAlternativas é 2, mas a segunda sugestão "
                   "está vazia\nImportação cancelada (1 problema); nenhuma tabela foi gravada.\n"},
        CasoRecusa{"TooLong", [](auto& B) { B[1].Alternativas[3] = std::string(256, 'x'); },
                   "%s, linha 3, coluna D: texto de 256 caracteres; a coluna guarda 255\n"
                   "Importação cancelada (1 problema); nenhuma tabela foi gravada.\n"},
        CasoRecusa{"OutsideCodePage1252",
                   [](auto& B) {
                     // One character is named per cell. In the second text both Ł and ź are
                     // outside the code page, but the expected message gives just the first, so
                     // the count stays at two.
                     B[4].Sugestao = "Ver a seta → aqui";
                     B[5].Alternativas[0] = "Łódź";
                   },
                   "%s, linha 6, coluna Sugestao: o caractere \"→\" não existe na página de "
                   "código 1252 (Windows ocidental)\n"
                   "%s, linha 7, coluna A: o caractere \"Ł\" não existe na página de código "
                   "1252 (Windows ocidental)\n"
                   "Importação cancelada (2 problemas); nenhuma tabela foi gravada.\n"}),
    [](const ::testing::TestParamInfo<CasoRecusa>& I) { return std::string(I.param.Nome); });

// The extension in Arquivo decides which reader gets Texto, as the command is run without
// --formato.
struct CasoArquivoRuim {
  const char* Nome;
  const char* Arquivo;
  std::string Texto;
};

void PrintTo(const CasoArquivoRuim& C, std::ostream* Os) { *Os << C.Nome; }

class RefusedFileTest : public ::testing::TestWithParam<CasoArquivoRuim> {};

// A file of any form that import refuses leaves a bank that is there as it
// was, even with --substituir.
TEST_P(RefusedFileTest, LeavesTheTablesUnchanged) {
  const Perfil& p = Orlisk();
  Pasta pasta;
  GravarArquivo(pasta / "bom.tsv", EscreverTsv(p, BancoCorreto(p)));
  ASSERT_EQ(Rodar({"importar", "--perfil", "orlisk", pasta / "bom.tsv", pasta / "banco"}).Status,
            0);
  // The two tables of this profile end in .DB and .db. The case must be kept, since a
  // case-sensitive file system treats the names as different files.
  std::string antes1 = LerArquivo(pasta / "banco/Orlisk1.DB");
  std::string antes2 = LerArquivo(pasta / "banco/Orlisk2.db");
  GravarArquivo(pasta / GetParam().Arquivo, GetParam().Texto);
  Resultado r = Rodar({"importar", "--perfil", "orlisk", "--substituir", pasta / GetParam().Arquivo,
                       pasta / "banco"});
  EXPECT_EQ(r.Status, 1);
  // The reason differs from one format to the next, so the test pins just the common ending, which
  // promises that nothing was written.
  EXPECT_TRUE(r.Erros.ends_with("; nenhuma tabela foi gravada.\n")) << r.Erros;
  EXPECT_EQ(LerArquivo(pasta / "banco/Orlisk1.DB"), antes1);
  EXPECT_EQ(LerArquivo(pasta / "banco/Orlisk2.db"), antes2);
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta / "banco"), fs::directory_iterator()), 2);
}

// The cases cover different stages: a header without the needed columns, a question with three
// answers, a missing answer line, XML that is not well formed, and XML that is well formed but
// holds just an essay question, which leaves nothing to import.
INSTANTIATE_TEST_SUITE_P(
    Formas, RefusedFileTest,
    ::testing::Values(CasoArquivoRuim{"TsvHeader", "b.tsv", "Controle\tPergunta\n1\tP\n"},
                      CasoArquivoRuim{"GiftThreeAnswers", "b.gift", "::Q1:: P {=a ~b ~c}\n"},
                      CasoArquivoRuim{"AikenWithoutAnswer", "b.aiken", "P\nA) a\nB) b\n"},
                      CasoArquivoRuim{"XmlMalformed", "b.xml", "<quiz><question>\n"},
                      CasoArquivoRuim{"XmlOnlySkippedQuestions", "b.xml",
                                      "<quiz><question type=\"essay\"/></quiz>\n"}),
    [](const ::testing::TestParamInfo<CasoArquivoRuim>& I) { return std::string(I.param.Nome); });

// The path of Nome in Pasta as the tool prints it, with the system's separator.
std::string NaPasta(const std::string& Pasta, const char* Nome) {
  // Inside this function the parameter hides the class Pasta.
  return (std::filesystem::path(Pasta) / Nome).string();
}

TEST(ImportTest, SaysWhatWasLeftOutPerLineAndInASummary) {
  const Perfil& p = Orlisk();
  // The text starts as a correct export, and the two edits add things that the tables have no
  // column for: a question name and a comment on an answer.
  std::string gift = EscreverGift(p, BancoCorreto(p)).Texto;
  // 6 and 4 are the lengths of the texts replaced. Should the writer stop producing either text,
  // find gives npos and replace throws, so the test fails instead of passing on an unedited file.
  gift.replace(gift.find("::Q1::"), 6, "::Capitais::");
  gift.replace(gift.find("=1 A"), 4, "=1 A#Isso!");
  Pasta pasta;
  GravarArquivo(pasta / "b.gift", gift);
  Resultado r = Rodar({"importar", "--perfil", "orlisk", pasta / "b.gift", pasta / "banco"});
  ASSERT_EQ(r.Status, 0) << r.Erros;
  // The notes are in Saida and the status is 0, as things left out do not stop the import. Names
  // such as Q2, which the export gives by itself, are not reported, so the summary counts one
  // name.
  EXPECT_EQ(r.Saida, (pasta / "b.gift") +
                         ", linha 3: o comentário da resposta A (\"Isso!\") ficou de fora\n" +
                         (pasta / "b.gift") + ", linha 3: o nome \"Capitais\" ficou de fora\n" +
                         "Ficaram de fora: 1 comentário de resposta, 1 nome de questão.\n" +
                         NaPasta(pasta / "banco", "Orlisk1.DB") + ", " +
                         NaPasta(pasta / "banco", "Orlisk2.db") +
                         ": 20 questões importadas (Paradox 7.x).\n");
}

TEST(ImportTest, FormatErrorNamesTheLine) {
  Pasta pasta;
  GravarArquivo(pasta / "b.gift", "::Q1:: P {=a ~b ~c ~d}\n\n\n::Q2:: P {=a ~b ~c ~d\n");
  Resultado r = Rodar({"importar", "--perfil", "orlisk", pasta / "b.gift", pasta / "banco"});
  EXPECT_EQ(r.Status, 1);
  // The broken question does not count as usable, so the file offers 1 of 20. That shortage is
  // listed before the format error, and together they make the 2 problems.
  EXPECT_EQ(r.Erros, (pasta / "b.gift") +
                         ": o Orlisk precisa de 20 questões, numeradas de 1 a 20; o arquivo traz "
                         "1 que serve: use --completar para manter as questões do banco atual nos "
                         "números que o arquivo não preenche (e --numeros para escolher os "
                         "números das questões do arquivo).\n" +
                         (pasta / "b.gift") +
                         ", linha 4: as chaves { } das respostas não se fecham (use \\{ e \\} "
                         "para chaves no texto)\n"
                         "Importação cancelada (2 problemas); nenhuma tabela foi gravada.\n");
  // A refused import must not even create the target folder.
  EXPECT_FALSE(fs::exists(pasta / "banco"));
}

TEST(ImportTest, NeverOverwritesWithoutSubstituir) {
  const Perfil& p = Orlisk();
  Pasta pasta;
  GravarArquivo(pasta / "b.tsv", EscreverTsv(p, BancoCorreto(p)));
  // Just one of the two tables exists, which is enough to refuse the whole import; writing the
  // other one would leave a pair that does not belong together.
  GravarArquivo(pasta / "Orlisk2.db", "antigo");
  Resultado r =
      Rodar({"importar", "--perfil", "orlisk", pasta / "b.tsv", pasta.Caminho().string()});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Erros, (pasta / "Orlisk2.db") +
                         ": a tabela já existe (use --substituir para trocá-la)\n"
                         "Importação cancelada; nenhuma tabela foi gravada.\n");
  EXPECT_EQ(LerArquivo(pasta / "Orlisk2.db"), "antigo");
  EXPECT_FALSE(fs::exists(pasta / "Orlisk1.DB"));

  // The old file holds plain text and not a table, so this also shows that replacing does not
  // depend on being able to read what is there.
  r = Rodar({"importar", "--perfil", "orlisk", "--substituir", pasta / "b.tsv",
             pasta.Caminho().string()});
  EXPECT_EQ(r.Status, 0) << r.Erros;
  // 20 questions with 4 alternatives each give 80 rows.
  EXPECT_EQ(paradox::Table::Open(pasta / "Orlisk2.db").RowCount(), 80u);
}

TEST(ImportTest, FailedWriteLeavesTheOldTablesWhole) {
  const Perfil& p = Orlisk();
  Pasta pasta;
  GravarArquivo(pasta / "b.tsv", EscreverTsv(p, BancoCorreto(p)));
  GravarArquivo(pasta / "Orlisk1.DB", "antigo 1");
  GravarArquivo(pasta / "Orlisk2.db", "antigo 2");
  // The alternative table's temporary file cannot be created: a folder is
  // in its place. The question table, written first, must not replace the
  // old one either.
  fs::create_directory(pasta / ".Orlisk2.db.novo");
  // The file inside keeps the folder from being removed as an empty one, which
  // std::filesystem::remove would do, freeing the name.
  GravarArquivo(pasta / ".Orlisk2.db.novo/x", "");
  Resultado r = Rodar({"importar", "--perfil", "orlisk", "--substituir", pasta / "b.tsv",
                       pasta.Caminho().string()});
  // Status 2, not 1: the bank was accepted, and the writing failed.
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Erros, "Não foi possível gravar o banco na pasta " + pasta.Caminho().string() +
                         ": uma pasta ocupa o nome de um dos arquivos; nenhuma tabela foi "
                         "trocada\n");
  EXPECT_EQ(LerArquivo(pasta / "Orlisk1.DB"), "antigo 1");
  EXPECT_EQ(LerArquivo(pasta / "Orlisk2.db"), "antigo 2");
  // The temporary file of the question table had no obstacle, so it must be cleaned up after the
  // other one fails.
  EXPECT_FALSE(fs::exists(pasta / ".Orlisk1.DB.novo"));
}

// Replacing a bank moves four files (two old ones aside, two new ones into
// place); whichever move fails, the old pair is back as it was and nothing
// else is left in the folder.
class ReplacePairTest : public ::testing::TestWithParam<int> {};

TEST_P(ReplacePairTest, FailedMoveLeavesTheOldPair) {
  const Perfil& p = Orlisk();
  Pasta pasta;
  GravarArquivo(pasta / "Orlisk1.DB", "antigo 1");
  GravarArquivo(pasta / "Orlisk2.db", "antigo 2");
  int chamadas = 0;
  OpcoesGravacao o;
  o.Substituir = true;
  // This replaces the real rename and makes one chosen call fail without moving anything. The
  // count has then passed the chosen number, so the moves that put the old files back succeed.
  o.Renomear = [&](const fs::path& De, const fs::path& Para, std::error_code& Ec) {
    if (++chamadas == GetParam()) {
      Ec = std::make_error_code(std::errc::permission_denied);
    } else {
      fs::rename(De, Para, Ec);
    }
  };
  // GravarTabelas is called directly because the rename function is passed in through its options.
  EXPECT_THROW(GravarTabelas(p, ParaTabelas(p, BancoCorreto(p)), pasta.Caminho().string(), o),
               ErroArquivo);
  EXPECT_EQ(LerArquivo(pasta / "Orlisk1.DB"), "antigo 1");
  EXPECT_EQ(LerArquivo(pasta / "Orlisk2.db"), "antigo 2");
  EXPECT_EQ(pasta.Names(), (std::vector<std::string>{"Orlisk1.DB", "Orlisk2.db"}));
}

// The value is the number of the call that fails. With 1 nothing has moved yet; with 4 three moves
// are done and must be undone.
INSTANTIATE_TEST_SUITE_P(Passos, ReplacePairTest, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& I) {
                           return "Move" + std::to_string(I.param) + "Fails";
                         });

TEST(ReplacePairTest, WithoutAnOldPairASecondFailureLeavesNeitherTable) {
  const Perfil& p = Orlisk();
  Pasta pasta;
  int chamadas = 0;
  OpcoesGravacao o;
  o.Renomear = [&](const fs::path& De, const fs::path& Para, std::error_code& Ec) {
    // With no old tables there is nothing to set aside, so the second call is the move of the
    // second new table. The first new table is already in place by then and must be taken away
    // again, or half a bank would remain.
    if (++chamadas == 2) {
      Ec = std::make_error_code(std::errc::no_space_on_device);
    } else {
      fs::rename(De, Para, Ec);
    }
  };
  EXPECT_THROW_MESSAGE(
      GravarTabelas(p, ParaTabelas(p, BancoCorreto(p)), pasta.Caminho().string(), o), ErroArquivo,
      "Não foi possível gravar o banco na pasta " + pasta.Caminho().string() +
          ": o disco está cheio; nenhuma tabela foi trocada");
  EXPECT_TRUE(pasta.Names().empty());
}

// An old table that an interrupted replacement left aside, with nothing in
// its place, is the only copy of that table: the next command puts it back.
TEST(ReplacePairTest, AnOldTableLeftAsideIsPutBackByTheNextCommand) {
  const Perfil& p = Orlisk();
  Tabelas t = ParaTabelas(p, BancoCorreto(p));
  Pasta pasta;
  // The state built here has the question table in place and the alternative table only under its
  // set-aside name, as after a replacement that stopped midway.
  Gravar(pasta / "Orlisk1.DB", CruaPerguntas(p, t));
  Gravar(pasta / ".Orlisk2.db.antigo", CruaAlternativas(t));
  const std::string copia = LerArquivo(pasta / ".Orlisk2.db.antigo");
  // conferir only has to read the bank, yet it must repair the folder first; otherwise it would
  // report a missing table.
  Resultado r = Rodar({"conferir", "--perfil", "orlisk", pasta.Caminho().string()});
  EXPECT_EQ(r.Status, 0) << r.Erros;
  // The notice goes to the error output although the status is 0, so the command's normal output
  // stays as it would be without the repair.
  EXPECT_EQ(r.Erros, pasta.Caminho().string() +
                         ": uma troca de tabelas interrompida foi desfeita; as tabelas antigas "
                         "voltaram ao lugar.\n");
  EXPECT_EQ(LerArquivo(pasta / "Orlisk2.db"), copia);
  EXPECT_EQ(pasta.Names(), (std::vector<std::string>{"Orlisk1.DB", "Orlisk2.db"}));
}

// The output is written beside the old file and only then moved over it.
TEST(ExportTest, FailedWriteLeavesTheOldFileWhole) {
  const Perfil& p = Orlisk();
  Tabelas t = ParaTabelas(p, BancoCorreto(p));
  Pasta pasta;
  Gravar(pasta / "Orlisk1.DB", CruaPerguntas(p, t));
  Gravar(pasta / "Orlisk2.db", CruaAlternativas(t));
  GravarArquivo(pasta / "o.tsv", "antigo");
  // A folder with a file in it blocks the name under which export writes the new text before
  // moving it into place.
  fs::create_directory(pasta / ".o.tsv.gravando");
  GravarArquivo(pasta / ".o.tsv.gravando/x", "");
  Resultado r =
      Rodar({"exportar", "--perfil", "orlisk", pasta.Caminho().string(), pasta / "o.tsv"});
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Erros, (pasta / "o.tsv") +
                         ": não foi possível gravar o arquivo: uma pasta ocupa o nome de um dos "
                         "arquivos.\n");
  EXPECT_EQ(LerArquivo(pasta / "o.tsv"), "antigo");

  // Once the obstacle is gone the same command succeeds, which shows that the folder alone caused
  // the failure.
  fs::remove_all(pasta / ".o.tsv.gravando");
  r = Rodar({"exportar", "--perfil", "orlisk", pasta.Caminho().string(), pasta / "o.tsv"});
  EXPECT_EQ(r.Status, 0) << r.Erros;
  // The expected text comes straight from the writer, without passing through tables, so the
  // export must lose nothing on the way.
  EXPECT_EQ(LerArquivo(pasta / "o.tsv"), EscreverTsv(p, BancoCorreto(p)));
  EXPECT_FALSE(fs::exists(pasta / ".o.tsv.gravando"));
}

TEST(ExportTest, RefusesABankThatCheckRejects) {
  const Perfil& p = Orlisk();
  Tabelas t = ParaTabelas(p, BancoCorreto(p));
  t.Alternativas.pop_back();
  Pasta pasta;
  Gravar(pasta / "Orlisk1.DB", CruaPerguntas(p, t));
  Gravar(pasta / "Orlisk2.db", CruaAlternativas(t));
  Resultado r =
      Rodar({"exportar", "--perfil", "orlisk", pasta.Caminho().string(), pasta / "o.tsv"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Erros,
            "Orlisk2.db, linha 77, coluna Controle: a questão 20 tem 3 alternativas; devem ser 4\n"
            "Exportação cancelada: o banco tem 1 problema (veja quizbanco conferir).\n");
  // The bank is checked before the output is opened, so a refused export leaves no file.
  EXPECT_FALSE(fs::exists(pasta / "o.tsv"));
}

// Args are the arguments without the program's name. Erro is the message without the "quizbanco: "
// in front and the hint about --help after it, which the test adds.
struct CasoUso {
  const char* Nome;
  std::vector<std::string> Args;
  std::string Erro;
};

class UsageTest : public ::testing::TestWithParam<CasoUso> {};

TEST_P(UsageTest, WrongCommandLinesExitWithTwo) {
  // The test creates none of the files or folders named in the arguments, so the mistake must be
  // reported from the command line, before a path is opened.
  Resultado r = Rodar(GetParam().Args);
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Erros, std::string("quizbanco: ") + GetParam().Erro +
                         "\nUse quizbanco --help para ver o uso.\n");
}

// The names stand in the order in which the message lists them; a format added to that list must
// be added here too.
const std::string kFormatosConhecidos = "tsv, csv, gift, aiken, xml, xlsx ou ods";

// An option known to one command is still unknown to the others: --completar and --substituir
// belong to importar and are refused for conferir. The choice "1-" fails because a range needs
// both ends.
INSTANTIATE_TEST_SUITE_P(
    Uso, UsageTest,
    ::testing::Values(
        CasoUso{"UnknownCommand",
                {"confere", "x"},
                "comando desconhecido \"confere\"; use conferir, exportar ou importar"},
        CasoUso{"NoProfile", {"conferir", "x"}, "falta --perfil (kestrova, orlisk ou ensaio)"},
        CasoUso{"UnknownProfile",
                {"conferir", "--perfil", "outro", "x"},
                "perfil desconhecido \"outro\"; use kestrova, orlisk ou ensaio"},
        CasoUso{"NoBank",
                {"conferir", "--perfil", "orlisk"},
                "conferir recebe uma PASTA ou os dois ARQUIVOS do banco"},
        CasoUso{"OneTableAlone",
                {"conferir", "--perfil", "orlisk", "Orlisk1.DB"},
                "conferir recebe a PASTA do banco ou as suas duas tabelas juntas, não uma "
                "tabela só"},
        CasoUso{"BadChoiceList",
                {"importar", "--perfil", "orlisk", "--escolher", "1-", "a", "b"},
                "--escolher \"1-\": dê números e intervalos separados por vírgulas, como "
                "1-30,45,50-58"},
        CasoUso{"CompleteOutsideImport",
                {"conferir", "--perfil", "orlisk", "--completar", "x"},
                "opção desconhecida --completar"},
        CasoUso{"ReplaceOutsideImport",
                {"conferir", "--perfil", "orlisk", "--substituir", "x"},
                "opção desconhecida --substituir"},
        CasoUso{"UnknownVersion",
                {"importar", "--perfil", "orlisk", "--versao", "5", "a", "b"},
                "versão \"5\" não suportada; use 4 ou 7"},
        CasoUso{"UnknownFormat",
                {"exportar", "--perfil", "orlisk", "--formato", "docx", "a", "b"},
                "formato desconhecido \"docx\"; use " + kFormatosConhecidos},
        CasoUso{"UnknownEncoding",
                {"importar", "--perfil", "orlisk", "--codificacao", "latin9", "a", "b"},
                "codificação desconhecida \"latin9\"; use utf-8, utf-16 ou windows-1252"},
        CasoUso{"EncodingOfXml",
                {"importar", "--perfil", "orlisk", "--codificacao", "utf-8", "a.xml", "b"},
                "o formato xml diz a sua própria codificação; --codificacao não vale para ele"},
        CasoUso{"OptionWithoutValue", {"importar", "--perfil"}, "falta o valor de --perfil"}),
    [](const ::testing::TestParamInfo<CasoUso>& I) { return std::string(I.param.Nome); });

// A sheet saved by Excel as text (Windows-1252) imports with a note and
// nothing left out; named as UTF-8 it is refused and the bank it would
// replace stays byte for byte; a UTF-16 text without its mark imports when
// named.
TEST(ImportTest, SpreadsheetEncodings) {
  const Perfil& p = Orlisk();
  std::vector<Questao> b = BancoCorreto(p);
  // The accents are needed: a text of plain ASCII has the same bytes in UTF-8 and Windows-1252,
  // and no encoding would have to be guessed.
  b[0].Pergunta = "Qual é a opção?";
  b[1].Sugestao = "Revise a seção 2";
  Pasta pasta;
  std::string tsv = EscreverTsv(p, b);
  // The conversion gives an optional that is read without a check, so the bank may hold only
  // characters of Windows-1252.
  GravarArquivo(pasta / "excel.tsv", *paradox::EncodeFromUtf8(tsv, 1252));
  GravarArquivo(pasta / "utf8.tsv", tsv);
  Resultado r = Rodar({"importar", "--perfil", "orlisk", pasta / "excel.tsv", pasta / "a"});
  ASSERT_EQ(r.Status, 0) << r.Erros;
  EXPECT_EQ(r.Saida,
            pasta / "excel.tsv" +
                ", linha 2: o texto não é UTF-8 e foi lido como Windows-1252, como o Excel grava "
                "\"Texto (separado por tabulações)\" e CSV; se os acentos não estiverem certos, "
                "diga a codificação do arquivo com --codificacao\n" +
                NaPasta(pasta / "a", "Orlisk1.DB") + ", " + NaPasta(pasta / "a", "Orlisk2.db") +
                ": 20 questões importadas (Paradox 7.x).\n");
  ASSERT_EQ(Rodar({"importar", "--perfil", "orlisk", pasta / "utf8.tsv", pasta / "b"}).Status, 0);
  // The same bank read from both encodings must give identical tables, which shows that no accent
  // was changed by the guess.
  for (const char* t : {"Orlisk1.DB", "Orlisk2.db"})
    EXPECT_EQ(LerArquivo(pasta / ("a/" + std::string(t))),
              LerArquivo(pasta / ("b/" + std::string(t))));

  r = Rodar({"importar", "--perfil", "orlisk", "--codificacao", "utf-8", "--substituir",
             pasta / "excel.tsv", pasta / "a"});
  EXPECT_EQ(r.Status, 1);
  // The search looks for one message, so the test does not depend on which other problems the
  // refusal lists.
  EXPECT_NE(r.Erros.find(pasta / "excel.tsv" + ", linha 2: o texto não é UTF-8 válido\n"),
            std::string::npos)
      << r.Erros;
  // Folder b still holds the tables that a was equal to before, so comparing with it shows that a
  // was not touched.
  for (const char* t : {"Orlisk1.DB", "Orlisk2.db"})
    EXPECT_EQ(LerArquivo(pasta / ("a/" + std::string(t))),
              LerArquivo(pasta / ("b/" + std::string(t))));

  std::string utf16;
  // The loop has no step of its own: NextCodePoint moves i past the character it reads.
  for (std::size_t i = 0; i < tsv.size();) {
    char32_t c = *unicode::NextCodePoint(tsv, i);
    // The low byte goes first, so ç, U+00E7, becomes E7 00. Two bytes per character are enough
    // only up to U+FFFF; a character above that would need a surrogate pair, which this loop does
    // not write.
    utf16 += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  }
  // No byte order mark is put in front, so --codificacao has to tell how to read the file.
  GravarArquivo(pasta / "unicode.txt", utf16);
  r = Rodar({"importar", "--perfil", "orlisk", "--codificacao", "utf-16", pasta / "unicode.txt",
             pasta / "c"});
  ASSERT_EQ(r.Status, 0) << r.Erros;
  for (const char* t : {"Orlisk1.DB", "Orlisk2.db"})
    EXPECT_EQ(LerArquivo(pasta / ("c/" + std::string(t))),
              LerArquivo(pasta / ("b/" + std::string(t))));
}

TEST(UsageTest, HelpListsTheCommandsAndTheirOldNames) {
  Resultado r = Rodar({"--help"});
  EXPECT_EQ(r.Status, 0);
  // Fragments are searched for and not the whole help, so other wording can change freely. The
  // last ones hold the profile names and their numbers of questions, and change when a profile is
  // added.
  for (const char* c :
       {"quizbanco conferir", "quizbanco exportar", "quizbanco importar", "--substituir",
        "check, export e import, continuam aceitos", "(perfis: kestrova, orlisk, ensaio)",
        "numeradas de 1 a 40 (kestrova), de 1 a 20 (orlisk) ou de 1 a 12 (ensaio)."})
    EXPECT_NE(r.Saida.find(c), std::string::npos) << c;
}

// The English names of the commands, kept for existing scripts, do exactly
// what the Portuguese ones do.
TEST(UsageTest, OldCommandNamesStillWork) {
  const Perfil& p = Orlisk();
  Pasta pasta;
  GravarArquivo(pasta / "b.tsv", EscreverTsv(p, BancoCorreto(p)));
  // --substituir is accepted with nothing to replace, and the tables must equal those of a plain
  // import below.
  Resultado r =
      Rodar({"import", "--perfil", "orlisk", "--substituir", pasta / "b.tsv", pasta / "a"});
  ASSERT_EQ(r.Status, 0) << r.Erros;
  ASSERT_EQ(Rodar({"importar", "--perfil", "orlisk", pasta / "b.tsv", pasta / "b"}).Status, 0);
  EXPECT_EQ(LerArquivo(pasta / "a/Orlisk1.DB"), LerArquivo(pasta / "b/Orlisk1.DB"));
  EXPECT_EQ(LerArquivo(pasta / "a/Orlisk2.db"), LerArquivo(pasta / "b/Orlisk2.db"));

  // Whole outputs are compared, so the old names may not add a notice of their own to the normal
  // output.
  EXPECT_EQ(Rodar({"check", "--perfil", "orlisk", pasta / "a"}).Saida,
            Rodar({"conferir", "--perfil", "orlisk", pasta / "a"}).Saida);
  EXPECT_EQ(Rodar({"export", "--perfil", "orlisk", pasta / "a", "-"}).Saida,
            Rodar({"exportar", "--perfil", "orlisk", pasta / "a", "-"}).Saida);
  // Without a bank both fail with the same text, so the message for check also speaks of conferir.
  EXPECT_EQ(Rodar({"check", "--perfil", "orlisk"}).Erros,
            Rodar({"conferir", "--perfil", "orlisk"}).Erros);
}

}  // namespace
}  // namespace quizbanco::teste
