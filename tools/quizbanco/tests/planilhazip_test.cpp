// SPDX-License-Identifier: MIT
// The spreadsheets' own files: sheets that LibreOffice saved from the text
// form import as that text does; workbooks written here part by part show
// shared and inline strings, sheet order, skipped and trailing empty cells;
// broken files are refused with one sentence and leave the bank whole.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <zip.h>

#include "Rodar.h"
#include "quizbanco/Formatos.h"
#include "quizbanco/Planilha.h"
#include "quizbanco/PlanilhaZip.h"

namespace quizbanco::teste {
namespace {

// Folder of the sample sheets orlisk.tsv, orlisk.xlsx and orlisk.ods, which must hold the same
// questions. The build has to define the macro, or the file does not compile.
const std::string kPlanilhas = QUIZBANCO_PLANILHAS_DIR;

// A zip archive of these parts, as bytes.
std::string Zipar(const std::vector<std::pair<std::string, std::string>>& Partes) {
  Pasta pasta;
  std::string caminho = pasta / "a.zip";
  int erro = 0;
  zip_t* z = zip_open(caminho.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  EXPECT_NE(z, nullptr);
  for (const auto& [nome, texto] : Partes) {
    // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees it,
    // and reads it only in zip_close. Binding by reference keeps texto pointing into Partes, which
    // outlives the archive; a copy made in each turn of the loop would be gone by then.
    zip_source_t* s = zip_source_buffer(z, texto.data(), texto.size(), 0);
    EXPECT_GE(zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8), 0) << nome;
  }
  // The archive reaches the disk here, so the file can be read back only after this call.
  EXPECT_EQ(zip_close(z), 0);
  return LerArquivo(caminho);
}

TEST(SheetFileTest, LibreOfficeSheetsImportAsTheirText) {
  Pasta pasta;
  // The text form is imported first, since its tables are the reference for both formats; without
  // them the comparisons below would mean nothing, hence the ASSERT.
  ASSERT_EQ(
      Rodar({"importar", "--perfil", "orlisk", kPlanilhas + "/orlisk.tsv", pasta / "tsv"}).Status,
      0);
  for (const char* ext : {"xlsx", "ods"}) {
    Resultado r =
        Rodar({"importar", "--perfil", "orlisk", kPlanilhas + "/orlisk." + ext, pasta / ext});
    ASSERT_EQ(r.Status, 0) << r.Erros;
    // Whole files are compared, so nothing in a table may depend on the format it was imported
    // from. The names start with a slash because they are appended to the string that pasta / ext
    // gives.
    for (const char* t : {"/Orlisk1.DB", "/Orlisk2.db"})
      EXPECT_EQ(LerArquivo(pasta / ext + t), LerArquivo(pasta / "tsv" + t)) << ext << t;
  }
}

// Banco is listed first but has the higher sheetId and relationship id. A reader that took the
// lowest id, or sheet1.xml by its name, would land on Outra.
const char kLivro[] =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Banco\" sheetId=\"2\" r:id=\"rId7\"/>"
    "<sheet name=\"Outra\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// The two forms a target may take: relative to the workbook's folder, so rId1 is
// xl/worksheets/sheet1.xml, and absolute from the package root, so rId7 is the entry
// xl/worksheets/banco.xml, without the leading slash. The order is the reverse of the workbook's.
const char kRelacoes[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId7\" Target=\"/xl/worksheets/banco.xml\"/></Relationships>";
// Cells name these strings by position from 0, so inserting one shifts the indexes used below.
// Item 2 is split into runs to be joined, with a phonetic reading that is not part of the text;
// item 3 writes its carriage return as the escape _x000D_, followed by a real line feed.
const char kComuns[] =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<si><t>Controle</t></si><si><t>Pergunta</t></si>"
    "<si><r><t>Negrito </t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">e não</t></r>"
    "<rPh><t>fonética</t></rPh></si>"
    "<si><t>linha 1_x000D_\nlinha 2</t></si></sst>";

// A cell: its reference, its type and its inner XML.
std::string Celula(const char* Ref, const char* Tipo, const std::string& Dentro) {
  // An empty Tipo leaves the t attribute out, and a cell without it holds a number.
  return std::string("<c r=\"") + Ref + "\"" + (*Tipo ? std::string(" t=\"") + Tipo + "\"" : "") +
         ">" + Dentro + "</c>";
}

std::string Cabecalho(const Perfil& P) {
  std::string s = "<row r=\"1\">";
  const char* refs[] = {"A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1", "I1", "J1"};
  // The first two names are never read from here: those cells point to shared strings 0 and 1,
  // which must therefore stay Controle and Pergunta. They are listed so that the index i matches
  // the column.
  std::vector<std::string> colunas = {
      "Controle", "Pergunta",        "A",        "B", "C", "D", "RespostaCorreta",
      "Sugestao", "NumAlternativas", "Sugestao1"};
  for (std::size_t i = 0; i < (P.SegundaSugestao ? 10u : 9u); ++i) {
    s += i < 2 ? Celula(refs[i], "s", "<v>" + std::to_string(i) + "</v>")
               : Celula(refs[i], "inlineStr", "<is><t>" + colunas[i] + "</t></is>");
  }
  return s + "</row>";
}

TEST(XlsxTest, ReadsTheFirstSheetInTheWorkbooksOrder) {
  const Perfil& p = Kestrova();
  std::string folha =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<sheetData>" +
      Cabecalho(p) +
      // Question 7: a rich shared string, an empty C skipped by reference,
      // numbers as the file stores them, no Sugestao1 at the end.
      "<row r=\"3\">" + Celula("A3", "", "<v>7</v>") + Celula("B3", "s", "<v>2</v>") +
      Celula("C3", "inlineStr", "<is><t>x &lt; y</t></is>") + Celula("E3", "str", "<v>=1</v>") +
      Celula("F3", "s", "<v>3</v>") + Celula("G3", "inlineStr", "<is><t>B</t></is>") +
      Celula("I3", "", "<v>2</v>") + "</row>" +
      // A formatted row without text is no question.
      "<row r=\"4\">" + Celula("A4", "", "") +
      "</row>"
      "</sheetData></worksheet>";
  // The decoy: its only cell is no header of a bank, so reading this sheet instead of Banco cannot
  // give the expected question.
  std::string outra =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Outra</t></is></c></row>"
      "</sheetData></worksheet>";
  std::string bytes = Zipar({{"xl/workbook.xml", kLivro},
                             {"xl/_rels/workbook.xml.rels", kRelacoes},
                             {"xl/sharedStrings.xml", kComuns},
                             {"xl/worksheets/sheet1.xml", outra},
                             {"xl/worksheets/banco.xml", folha}});
  LeituraTexto l = LerXlsx(p, "b.xlsx", bytes);
  ASSERT_TRUE(l.Erros.empty()) << l.Erros[0].Descricao();
  // Row 4 must not be counted. The ASSERT also guards the indexing of Questoes below.
  ASSERT_EQ(l.Questoes.size(), 1u);
  const Questao& q = l.Questoes[0];
  // The row's own r attribute counts, not its position: this is the second row element, but row 2
  // is absent from the file.
  EXPECT_EQ(q.Linha, 3);
  EXPECT_EQ(q.Controle, 7);
  EXPECT_EQ(q.Pergunta, "Negrito e não");
  EXPECT_EQ(q.Alternativas[0], "x < y");
  // Columns C to F hold the four alternatives. D3 is absent, so the second is empty and E3 still
  // falls on the third; filling cells in sequence would move "=1" here.
  EXPECT_EQ(q.Alternativas[1], "");
  EXPECT_EQ(q.Alternativas[2], "=1");
  EXPECT_EQ(q.Alternativas[3], "linha 1\r\nlinha 2");
  EXPECT_EQ(q.RespostaCorreta, "B");
  EXPECT_EQ(q.Sugestao, "");
  // H3 is absent too, and the 2 of I3 must not slide into Sugestao.
  EXPECT_EQ(q.NumAlternativas, 2);
  EXPECT_EQ(q.Sugestao1, "");
}

TEST(OdsTest, RepeatedCellsParagraphsAndSpaces) {
  auto linha = [](const std::string& Celulas, const char* Repete = "") {
    return std::string("<table:table-row") +
           (*Repete ? std::string(" table:number-rows-repeated=\"") + Repete + "\"" : "") + ">" +
           Celulas + "</table:table-row>";
  };
  // A repeat count of 1 is the default in the format, so the attribute is written only above 1.
  auto celula = [](const std::string& P, int Repete = 1) {
    return "<table:table-cell" +
           (Repete > 1 ? " table:number-columns-repeated=\"" + std::to_string(Repete) + "\""
                       : std::string()) +
           ">" + P + "</table:table-cell>";
  };
  std::string cab;
  for (const char* c : {"Controle", "Pergunta", "A", "B", "C", "D", "RespostaCorreta", "Sugestao",
                        "NumAlternativas"})
    cab += celula(std::string("<text:p>") + c + "</text:p>");
  // The question's row covers its nine columns with fewer cells: "igual" repeated twice fills A
  // and B, and an empty cell repeated twice fills Sugestao and NumAlternativas. The 1000 empty
  // cells after them lie beyond the header and must be no error. The last row stands for 1048570
  // rows of 1024 empty cells, over a billion if expanded, and must give no question.
  std::string conteudo =
      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
      "<office:spreadsheet><table:table table:name=\"Banco\">" +
      linha(cab) +
      linha(celula("<text:p>4</text:p>") +
            celula("<text:p>Um<text:s text:c=\"3\"/>dois</text:p><text:p>segunda "
                   "<text:span>linha</text:span></text:p>") +
            celula("<text:p>igual</text:p>", 2) + celula("") +
            celula("<text:p>d<text:tab/>e<text:line-break/>f</text:p>") +
            celula("<text:p>C</text:p>") + celula("", 2) + celula("", 1000)) +
      linha(celula("", 1024), "1048570") + "</table:table><table:table table:name=\"Outra\">" +
      linha(celula("<text:p>x</text:p>")) +
      "</table:table></office:spreadsheet></office:body></office:document-content>";
  // content.xml is the only part in the archive, so the reader may not require a mimetype or a
  // manifest.
  LeituraTexto l = LerOds(Orlisk(), "b.ods", Zipar({{"content.xml", conteudo}}));
  ASSERT_TRUE(l.Erros.empty()) << l.Erros[0].Descricao();
  ASSERT_EQ(l.Questoes.size(), 1u);
  const Questao& q = l.Questoes[0];
  // These rows carry no number of their own, so the line is counted from the top, with the header
  // as 1.
  EXPECT_EQ(q.Linha, 2);
  EXPECT_EQ(q.Controle, 4);
  // The text:s element with a count of 3 becomes three spaces, the span adds only its text, and
  // the two paragraphs are joined by a line feed.
  EXPECT_EQ(q.Pergunta, "Um   dois\nsegunda linha");
  EXPECT_EQ(q.Alternativas[0], "igual");
  EXPECT_EQ(q.Alternativas[1], "igual");
  EXPECT_EQ(q.Alternativas[2], "");
  EXPECT_EQ(q.Alternativas[3], "d\te\nf");
  EXPECT_EQ(q.RespostaCorreta, "C");
  EXPECT_EQ(q.Sugestao, "");
  // An empty cell is an absent number, not 0.
  EXPECT_EQ(q.NumAlternativas, std::nullopt);
}

// Formato is the extension given to the file, Bytes its whole content, and Mensagem the sentence
// expected after the path and a colon.
struct CasoArquivo {
  const char* Nome;
  const char* Formato;
  std::string Bytes;
  std::string Mensagem;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// otherwise a failure would print the raw bytes of the case.
void PrintTo(const CasoArquivo& C, std::ostream* Os) { *Os << C.Nome; }

class BrokenSheetFileTest : public ::testing::TestWithParam<CasoArquivo> {};

// A file that is no sheet is refused in one sentence, and the bank that
// --substituir would replace stays byte for byte.
TEST_P(BrokenSheetFileTest, IsRefusedInOneSentence) {
  const Perfil& p = Orlisk();
  Pasta pasta;
  GravarArquivo(pasta / "b.tsv", EscreverTsv(p, BancoCorreto(p)));
  ASSERT_EQ(Rodar({"importar", "--perfil", "orlisk", pasta / "b.tsv", pasta / "banco"}).Status, 0);
  std::string antes1 = LerArquivo(pasta / "banco/Orlisk1.DB");
  std::string antes2 = LerArquivo(pasta / "banco/Orlisk2.db");
  // No option names the format, so the extension has to: XlsxNotZip is tab-separated text, yet it
  // must be refused as an .xlsx.
  std::string entrada = pasta / (std::string("f.") + GetParam().Formato);
  GravarArquivo(entrada, GetParam().Bytes);
  Resultado r = Rodar({"importar", "--perfil", "orlisk", "--substituir", entrada, pasta / "banco"});
  EXPECT_EQ(r.Status, 1);
  // The whole error output is compared, so a second message or a count other than 1 fails as well.
  EXPECT_EQ(r.Erros, entrada + ": " + GetParam().Mensagem +
                         "\nImportação cancelada (1 problema); nenhuma tabela foi gravada.\n");
  EXPECT_EQ(LerArquivo(pasta / "banco/Orlisk1.DB"), antes1);
  EXPECT_EQ(LerArquivo(pasta / "banco/Orlisk2.db"), antes2);
}

// The cases go from the outside in: bytes that are no zip (an empty file for .ods), a zip without
// the part that leads to the sheet, and an .xlsx whose workbook and relationships resolve to a
// sheet with broken XML.
INSTANTIATE_TEST_SUITE_P(
    Arquivos, BrokenSheetFileTest,
    ::testing::Values(
        CasoArquivo{"XlsxNotZip", "xlsx", "Controle\tPergunta\n",
                    "não é uma planilha .xlsx (não é um arquivo zip)"},
        CasoArquivo{"XlsxWithoutWorkbook", "xlsx", Zipar({{"content.xml", "<a/>"}}),
                    "não é uma planilha .xlsx: falta a primeira folha da pasta de trabalho"},
        CasoArquivo{"XlsxSheetNotXml", "xlsx",
                    Zipar({{"xl/workbook.xml", kLivro},
                           {"xl/_rels/workbook.xml.rels", kRelacoes},
                           {"xl/worksheets/banco.xml", "<worksheet"}}),
                    "a primeira folha da planilha não pode ser lida"},
        CasoArquivo{"OdsNotZip", "ods", "", "não é uma planilha .ods (não é um arquivo zip)"},
        CasoArquivo{"OdsWithoutContent", "ods", Zipar({{"mimetype", "x"}}),
                    "não é uma planilha .ods: falta content.xml"}),
    [](const ::testing::TestParamInfo<CasoArquivo>& I) { return std::string(I.param.Nome); });

}  // namespace
}  // namespace quizbanco::teste
