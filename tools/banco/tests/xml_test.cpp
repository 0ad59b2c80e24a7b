// SPDX-License-Identifier: MIT
// The Moodle XML form: what is taken from an export of Moodle's question
// bank, what is skipped with a note, and an export Moodle imports.
#include <gtest/gtest.h>

#include "Auxiliares.h"
#include "quizbanco/MoodleXml.h"

namespace quizbanco::teste {
namespace {

// Feeds Moodle XML held in string constants to LerMoodleXml and checks what comes back: the
// questions, the notes on what was left out and the errors. Notes and errors are flattened into
// one string and compared whole, so an added, lost or reordered message fails the test. The
// malformed inputs share one parameterised test, which also demands that no question survives. The
// writing tests call EscreverMoodleXml, and one of them passes the written text back through the
// reader and compares the whole record.
std::string Notas(const std::vector<Nota>& Lista) {
  std::string s;
  // One line per note, as "line: text", in the order the reader gave them, so a failed comparison
  // shows the full list on both sides.
  for (const Nota& N : Lista) s += std::to_string(N.Linha) + ": " + N.Texto + "\n";
  return s;
}

// The shape of Moodle's question bank export, with questions of our own.
const std::string kExportacao = R"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
<!-- question: 0  -->
  <question type="category">
    <category>
      <text>$course$/top/Geografia</text>
    </category>
  </question>
  <question type="multichoice">
    <name>
      <text>Q5</text>
    </name>
    <questiontext format="html">
      <text><![CDATA[<p>Qual &eacute; o <strong>maior</strong> rio do mundo?</p><p><img src="@@PLUGINFILE@@/rio.png" alt="mapa"></p>]]></text>
    </questiontext>
    <generalfeedback format="html">
      <text><![CDATA[<p>Rever a hidrografia da <a href="http://x">América do Sul</a>.</p>]]></text>
    </generalfeedback>
    <defaultgrade>1.0000000</defaultgrade>
    <single>true</single>
    <correctfeedback format="html"><text>Your answer is correct.</text></correctfeedback>
    <incorrectfeedback format="html"><text><![CDATA[<p>Veja o atlas.</p>]]></text></incorrectfeedback>
    <answer fraction="0" format="html">
      <text><![CDATA[<p>Nilo</p>]]></text>
      <feedback format="html"><text><![CDATA[<p>É o segundo.</p>]]></text></feedback>
    </answer>
    <answer fraction="100.0000000" format="html">
      <text><![CDATA[<p>Amazonas</p>]]></text>
      <feedback format="html"><text></text></feedback>
    </answer>
    <answer fraction="0" format="plain_text">
      <text>Tietê &amp; Pinheiros</text>
    </answer>
    <answer fraction="0" format="moodle_auto_format">
      <text>Reno</text>
    </answer>
  </question>
  <question type="truefalse">
    <name><text>VF</text></name>
  </question>
  <question type="multichoice">
    <name><text>Cinco respostas</text></name>
    <answer fraction="100"><text>a</text></answer>
    <answer fraction="0"><text>b</text></answer>
    <answer fraction="0"><text>c</text></answer>
    <answer fraction="0"><text>d</text></answer>
    <answer fraction="0"><text>e</text></answer>
  </question>
  <question type="multichoice">
    <name><text>Metades</text></name>
    <answer fraction="50"><text>a</text></answer>
    <answer fraction="50"><text>b</text></answer>
    <answer fraction="0"><text>c</text></answer>
    <answer fraction="0"><text>d</text></answer>
  </question>
  <question type="multichoice">
    <name><text>Capitais</text></name>
    <questiontext format="markdown"><text>Qual é a capital do **Brasil**?</text></questiontext>
    <incorrectfeedback format="html"><text>Sua resposta está incorreta.</text></incorrectfeedback>
    <single>false</single>
    <answer fraction="0" format="plain_text"><text>Rio</text></answer>
    <answer fraction="0" format="plain_text"><text>São Paulo</text></answer>
    <answer fraction="0" format="plain_text"><text>Recife</text></answer>
    <answer fraction="100" format="plain_text"><text>Brasília</text></answer>
  </question>
</quiz>
)";

TEST(MoodleXmlReadTest, TakesMultipleChoiceAndNotesTheRest) {
  LeituraTexto l = LerMoodleXml(Kestrova(), "m.xml", kExportacao);
  // Skipping a question is a note and not an error, so this list stays empty although three of the
  // five questions are dropped.
  ASSERT_EQ(Descricoes(l.Erros), "");
  // This must stop the test on failure, because elements 0 and 1 are taken by reference below.
  ASSERT_EQ(l.Questoes.size(), 2u);
  const Questao& a = l.Questoes[0];
  // The number comes from the name "Q5", and a name used this way gets no note about being left
  // out.
  EXPECT_EQ(a.Controle, 5);
  EXPECT_EQ(a.Linha, 9);
  // The &eacute; sits inside CDATA, so XML passes it through and the HTML step turns it into é.
  // The second paragraph holds just the image, and once that is removed no line break is left at
  // the end.
  EXPECT_EQ(a.Pergunta, "Qual é o maior rio do mundo?");
  // The order of the answers in the file is kept, since the letter of the right answer depends on
  // it. The four inputs cover two HTML answers, a plain one whose &amp; is decoded by XML alone,
  // and one in moodle_auto_format.
  EXPECT_EQ(a.Alternativas,
            (std::array<std::string, 4>{"Nilo", "Amazonas", "Tietê & Pinheiros", "Reno"}));
  // The second answer has fraction "100.0000000", which must count as 100 although it isn't
  // written that way, and the second position gives B.
  EXPECT_EQ(a.RespostaCorreta, "B");
  EXPECT_EQ(a.Sugestao, "Rever a hidrografia da América do Sul.");
  EXPECT_EQ(a.Sugestao1, "Veja o atlas.");
  // The file states no NumAlternativas. The value is 2 here, where there is a second suggestion,
  // and 0 in the next question, where there is none.
  EXPECT_EQ(a.NumAlternativas, 2);
  const Questao& b = l.Questoes[1];
  // "Capitais" isn't a numbered name, so the question follows the last one taken: 5 + 1 = 6. The
  // three skipped questions in between use up no number.
  EXPECT_EQ(b.Controle, 6);
  EXPECT_EQ(b.Pergunta, "Qual é a capital do Brasil?");
  // The question says <single>false</single>, yet it is taken because exactly one answer is worth
  // 100 and the rest 0. A note records the change.
  EXPECT_EQ(b.RespostaCorreta, "D");
  EXPECT_EQ(b.Sugestao1, "");  // Moodle's default text suggests nothing
  EXPECT_EQ(b.NumAlternativas, 0);
  // Notes follow the order of the questions, and each carries the line of its <question> tag, not
  // the line of the element concerned. The formatting note comes from tags such as <strong> and
  // <a>; the suggestion "Veja o atlas.", wrapped in just a <p>, gets none. The empty feedback of
  // answer B gets none either.
  EXPECT_EQ(Notas(l.Notas),
            "4: a categoria \"$course$/top/Geografia\" ficou de fora\n"
            "9: a pergunta: a formatação HTML ficou de fora (texto simples)\n"
            "9: a pergunta: imagem \"rio.png\" (mapa) ficou de fora\n"
            "9: o comentário da resposta A ficou de fora\n"
            "9: a sugestão: a formatação HTML ficou de fora (texto simples)\n"
            "38: questão ignorada: do tipo truefalse (só são aceitas questões de múltipla "
            "escolha)\n"
            "41: questão ignorada: tem 5 respostas (devem ser 4)\n"
            "49: questão ignorada: a resposta A vale 50% (só são aceitos 100% para a certa e 0% "
            "para as erradas)\n"
            "56: a questão de várias respostas (<single>false</single>) entrou como de uma "
            "resposta: só a resposta D vale, e vale 100%\n"
            "56: a pergunta: a formatação Markdown ficou de fora (texto simples)\n"
            "56: o nome \"Capitais\" ficou de fora\n");
}

// Moodle's own defaults: a text without a format is HTML, an answer without
// one takes the question's, an answer without a fraction is worth 0 %.
const std::string kPadroes = R"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
  <question type="multichoice">
    <questiontext><text><![CDATA[<p>Qual &eacute; a capital?</p>]]></text>
      <file name="mapa.png" path="/" encoding="base64">iVBORw0KGgo=</file>
    </questiontext>
    <generalfeedback><text><![CDATA[Rever&nbsp;o <b>mapa</b>]]></text></generalfeedback>
    <answer><text><![CDATA[<p>Lisboa</p>]]></text></answer>
    <answer fraction="100"><text>Bras&#237;lia &amp;amp; DF</text></answer>
    <answer><text>Rio</text></answer>
    <answer fraction="0"><text>Recife</text></answer>
  </question>
  <question type="multichoice">
    <questiontext format="moodle_auto_format"><text>Primeira linha
segunda &lt;i&gt;linha&lt;/i&gt;</text></questiontext>
    <image>images/rio.jpg</image>
    <image_base64>R0lGODlh</image_base64>
    <answer fraction="100" format="plain_text"><text>&lt;p&gt; fica</text></answer>
    <answer fraction="0"><text>b</text></answer>
    <answer fraction="0"><text>c</text></answer>
    <answer fraction="0"><text>d</text></answer>
  </question>
  <question type="multichoice">
    <single>false</single>
    <questiontext format="plain_text"><text>Quais?</text></questiontext>
    <answer fraction="50"><text>a</text></answer>
    <answer fraction="50"><text>b</text></answer>
    <answer fraction="0"><text>c</text></answer>
    <answer fraction="0"><text>d</text></answer>
  </question>
</quiz>
)";

// None of these questions has a name, and many formats and fractions are missing on purpose, so
// the values below rest on the defaults the reader fills in.
TEST(MoodleXmlReadTest, ReadsTextsAndAnswersByMoodlesDefaults) {
  LeituraTexto l = LerMoodleXml(Orlisk(), "m.xml", kPadroes);
  ASSERT_EQ(Descricoes(l.Erros), "");
  ASSERT_EQ(l.Questoes.size(), 2u);
  const Questao& a = l.Questoes[0];
  EXPECT_EQ(a.Pergunta, "Qual é a capital?");
  // The second answer is decoded twice: XML turns &amp;amp; into &amp; and &#237; into í, then
  // HTML turns &amp; into &. It is read as HTML because neither it nor the question text names a
  // format.
  EXPECT_EQ(a.Alternativas,
            (std::array<std::string, 4>{"Lisboa", "Brasília & DF", "Rio", "Recife"}));
  EXPECT_EQ(a.RespostaCorreta, "B");
  // The &nbsp; stays a no-break space (U+00A0) and isn't turned into an ordinary one.
  EXPECT_EQ(a.Sugestao, "Rever\u00a0o mapa");
  const Questao& b = l.Questoes[1];
  // In moodle_auto_format the line break of the source is kept while the <i> tags are dropped, and
  // that loss is noted.
  EXPECT_EQ(b.Pergunta, "Primeira linha\nsegunda linha");
  // The answer's own plain_text wins over the question's format: XML decodes &lt;p&gt; once, and
  // the resulting <p> stays as text.
  EXPECT_EQ(b.Alternativas[0], "<p> fica");
  EXPECT_EQ(b.RespostaCorreta, "A");
  // The last question shows that <single>false</single> doesn't make partial marks acceptable: the
  // first answer at 50 % is enough to skip it, and one note is given although answer B is worth 50
  // % too.
  EXPECT_EQ(Notas(l.Notas),
            "3: a pergunta: o arquivo anexo \"mapa.png\" ficou de fora\n"
            "3: a sugestão: a formatação HTML ficou de fora (texto simples)\n"
            "13: a imagem da questão (<image>, do Moodle 1.9: \"images/rio.jpg\") ficou de fora\n"
            "13: a imagem da questão (<image_base64>, do Moodle 1.9) ficou de fora\n"
            "13: a pergunta: a formatação HTML ficou de fora (texto simples)\n"
            "23: questão ignorada: a resposta A vale 50% (só são aceitos 100% para a certa e 0% "
            "para as erradas)\n");
}

// Texto is the whole file to read, and Erro is the complete error output expected for it,
// including the final line break. Nome becomes part of the test's name, so it must be unique and
// hold only letters and digits or underscores, as GoogleTest requires.
struct CasoXmlRuim {
  const char* Nome;
  std::string Texto;
  std::string Erro;
};
// GoogleTest finds this through the namespace of CasoXmlRuim, so it has to stay beside the struct.
// Without it, a failure would print the raw bytes of the object.
void PrintTo(const CasoXmlRuim& C, std::ostream* Os) { *Os << C.Nome; }

// Adds nothing to the base class. It exists because TEST_P and the instantiation below must name
// the same fixture.
class MoodleXmlErrorTest : public ::testing::TestWithParam<CasoXmlRuim> {};

// One line per file, in Portuguese, at the line where the fault is.
TEST_P(MoodleXmlErrorTest, SaysWhatIsWrongInOneLine) {
  LeituraTexto l = LerMoodleXml(Orlisk(), "m.xml", GetParam().Texto);
  EXPECT_EQ(Descricoes(l.Erros), GetParam().Erro);
  // A fault late in the file must also discard what was read before it, so a caller never gets
  // half a bank along with an error.
  EXPECT_TRUE(l.Questoes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Arquivos, MoodleXmlErrorTest,
    ::testing::Values(
        CasoXmlRuim{"Mismatch", "<quiz>\n<question type=\"multichoice\">\n</quiz>\n",
                    "m.xml, linha 3: o arquivo não é XML bem formado: a marca <question> (linha "
                    "2) é fechada por </quiz>\n"},
        CasoXmlRuim{"Unfinished", "<quiz>\n<question>\n<name>",
                    "m.xml, linha 3: o arquivo não é XML bem formado: o arquivo acaba antes de "
                    "fechar a marca <name> (linha 3)\n"},
        CasoXmlRuim{"HtmlEntity", "<quiz>\ncaf&eacute;</quiz>",
                    "m.xml, linha 2: o arquivo não é XML bem formado: &eacute; não é uma "
                    "entidade do XML (escreva o próprio caractere)\n"},
        CasoXmlRuim{"LooseAmpersand", "<quiz>a & b</quiz>",
                    "m.xml, linha 1: o arquivo não é XML bem formado: um < ou um & solto no "
                    "texto (escreva &lt; para o próprio <, &amp; para o &)\n"},
        CasoXmlRuim{"Empty", "",
                    "m.xml, linha 1: o arquivo não é XML bem formado: o arquivo está vazio\n"},
        CasoXmlRuim{"TextAfterTheEnd", "<quiz/>\nmais",
                    "m.xml, linha 2: o arquivo não é XML bem formado: há texto depois do fim do "
                    "documento\n"},
        CasoXmlRuim{"NotUtf8", "<quiz>\xe9</quiz>",
                    "m.xml, linha 1: o arquivo não é XML bem formado: o texto tem bytes que não "
                    "são UTF-8 nem da codificação que o cabeçalho declara\n"},
        CasoXmlRuim{"UnquotedAttribute", "<quiz a=1/>",
                    "m.xml, linha 1: o arquivo não é XML bem formado: uma marca mal escrita "
                    "(falta um > ou as aspas de um atributo)\n"},
        CasoXmlRuim{"NotMoodle", "<?xml version=\"1.0\"?>\n<banco/>\n",
                    "m.xml, linha 2: não é um arquivo XML do Moodle: falta o elemento <quiz>\n"},
        // An entity of 50 KB used 20,000 times would take a gigabyte to expand.
        CasoXmlRuim{"EntityBomb",
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n<!ENTITY a \"" +
                        std::string(50000, 'x') + "\">\n]>\n<quiz><question><questiontext><text>" +
                        [] {
                          std::string s;
                          for (int i = 0; i < 20000; ++i) s += "&a;";
                          return s;
                        }() +
                        "</text></questiontext></question></quiz>\n",
                    "m.xml, linha 3: o arquivo declara a entidade \"a\" (<!ENTITY ...>), que um "
                    "XML do Moodle não tem; por segurança, um arquivo com entidades declaradas "
                    "não é lido\n"},
        CasoXmlRuim{"ParameterEntity",
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n<!ENTITY % p \"x\">\n]>\n<quiz/>\n",
                    "m.xml, linha 3: o arquivo declara a entidade \"p\" (<!ENTITY ...>), que um "
                    "XML do Moodle não tem; por segurança, um arquivo com entidades declaradas "
                    "não é lido\n"}),
    [](const ::testing::TestParamInfo<CasoXmlRuim>& I) { return std::string(I.param.Nome); });

TEST(MoodleXmlWriteTest, WritesPlainTextInCdataAndReadsBack) {
  // The text holds the three things that could break the markup: <, && and the ]]> that ends a
  // CDATA section.
  Questao q = Uma("Quanto é 1 < 2 && ]]> aqui?");
  q.Controle = 3;
  q.Alternativas[2] = "<b>não é negrito</b>";
  // The value 7 differs from the 2 that the reader gave a question with a second suggestion and no
  // stated count, so the comparison at the end proves that the written comment is read back.
  q.NumAlternativas = 7;
  q.Sugestao1 = "Segunda";
  EscritaTexto e = EscreverMoodleXml(Kestrova(), {q});
  ASSERT_EQ(Descricoes(e.Erros), "");
  // A CDATA section can't contain ]]>, so the writer splits it: ]] ends the first section and >
  // begins the next. The reader joins the two again.
  EXPECT_NE(e.Texto.find("    <!-- NumAlternativas=7 -->\n"
                         "    <name><text>Q3</text></name>\n"
                         "    <questiontext format=\"plain_text\"><text><![CDATA[Quanto é 1 < 2 "
                         "&& ]]]]><![CDATA[> aqui?]]></text></questiontext>\n"),
            std::string::npos)
      << e.Texto;
  EXPECT_NE(e.Texto.find("<single>true</single>"), std::string::npos);
  EXPECT_NE(e.Texto.find("<incorrectfeedback format=\"plain_text\"><text><![CDATA[Segunda]]>"),
            std::string::npos);
  LeituraTexto l = LerMoodleXml(Kestrova(), "", e.Texto);
  ASSERT_EQ(l.Questoes.size(), 1u);
  // The reader sets Linha to the question's place in the file. q was never read from a file, so
  // the line is cleared before the records are compared.
  l.Questoes[0].Linha = 0;
  EXPECT_EQ(l.Questoes[0], q);
}

TEST(MoodleXmlWriteTest, RefusesTextsXmlCannotHold) {
  std::vector<Questao> b = BancoCorreto(Orlisk());
  // An XML parser turns CR LF into a single LF, so this text could not come back as it was.
  b[0].Pergunta = "CR\r\nLF";
  b[1].Sugestao = " espaço";
  EscritaTexto e = EscreverMoodleXml(Orlisk(), b);
  // Both faults are reported from one call, each with its question number and column, rather than
  // stopping at the first.
  EXPECT_EQ(Descricoes(e.Erros),
            "questão 1, coluna Pergunta: o texto tem um retorno de carro (CR), que o XML não "
            "guarda\n"
            "questão 2, coluna Sugestao: espaços ou quebras de linha no começo ou no fim do "
            "texto não se guardam no XML do Moodle\n");
  // Starts from a fresh bank, so the two faults above don't mix into the next message.
  b = BancoCorreto(Orlisk());
  // XML 1.0 has no way to hold U+0001, not even as a character reference. The message expected
  // here names no question or column, unlike the two above.
  b[0].Pergunta = "controle \x01";
  EXPECT_EQ(Descricoes(EscreverMoodleXml(Orlisk(), b).Erros),
            "o XML escrito não volta igual: um texto tem caracteres que o XML não guarda "
            "(caracteres de controle)\n");
}

}  // namespace
}  // namespace quizbanco::teste
