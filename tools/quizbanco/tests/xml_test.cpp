// SPDX-License-Identifier: MIT
// The Moodle XML form: what is taken from an export of Moodle's question
// bank, what is skipped with a note, and an export Moodle imports.
#include <gtest/gtest.h>

#include "Auxiliares.h"
#include "quizbanco/MoodleXml.h"

namespace quizbanco::teste {
namespace {

// Checks reading a Moodle XML export, writing one, and the errors of both. The reader returns
// questions, notes on what was left out, and errors; two helpers turn the notes and errors into
// text, one per line, so one comparison covers wording, order and number and shows the whole list
// when it fails. The sample export yields two questions, and its notes carry line numbers, so
// inserting a line in it shifts the expected ones. The writing test reads its own output back and
// compares whole questions.
std::string Notas(const std::vector<Nota>& Lista) {
  std::string s;
  for (const Nota& N : Lista) s += std::to_string(N.Linha) + ": " + N.Texto + "\n";
  return s;
}

// An empty list gives an empty string, so comparing with "" asserts that there are no errors and
// prints them if there are.
std::string Erros(const std::vector<Problema>& Lista) {
  std::string s;
  for (const Problema& X : Lista) s += X.Descricao() + "\n";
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

// Of the sample's five questions besides the category entry, the true/false one, the one with five
// answers and the one with two halves at 50% are skipped with a note, not an error. The other two
// must come through whole.
TEST(MoodleXmlReadTest, TakesMultipleChoiceAndNotesTheRest) {
  LeituraTexto l = LerMoodleXml(Kestrova(), "m.xml", kExportacao);
  ASSERT_EQ(Erros(l.Erros), "");
  ASSERT_EQ(l.Questoes.size(), 2u);
  const Questao& a = l.Questoes[0];
  // Taken from the name Q5; a name of that form gets no note, unlike "Capitais" below.
  EXPECT_EQ(a.Controle, 5);
  EXPECT_EQ(a.Linha, 9);
  // The &eacute; sits inside CDATA, where an XML parser leaves it alone, so the reader has to
  // decode HTML entities itself as well as drop the tags.
  EXPECT_EQ(a.Pergunta, "Qual é o maior rio do mundo?");
  EXPECT_EQ(a.Alternativas,
            (std::array<std::string, 4>{"Nilo", "Amazonas", "Tietê & Pinheiros", "Reno"}));
  // The second answer has fraction 100.0000000, so the fraction is read as a number and not
  // matched against the text "100".
  EXPECT_EQ(a.RespostaCorreta, "B");
  EXPECT_EQ(a.Sugestao, "Rever a hidrografia da América do Sul.");
  EXPECT_EQ(a.Sugestao1, "Veja o atlas.");
  // The sample states no such number: the question with its own incorrectfeedback text gets 2, and
  // the one with only Moodle's default text gets 0.
  EXPECT_EQ(a.NumAlternativas, 2);
  const Questao& b = l.Questoes[1];
  // "Capitais" holds no number, so the question takes the one after 5. The three skipped questions
  // in between use up no numbers.
  EXPECT_EQ(b.Controle, 6);
  EXPECT_EQ(b.Pergunta, "Qual é a capital do Brasil?");
  EXPECT_EQ(b.RespostaCorreta, "D");
  EXPECT_EQ(b.Sugestao1, "");  // Moodle's default text suggests nothing
  EXPECT_EQ(b.NumAlternativas, 0);
  // Empty feedback and Moodle's stock "Your answer is correct." leave no note; the comment on
  // answer A does, because its text is lost.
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
            "56: a pergunta: a formatação Markdown ficou de fora (texto simples)\n"
            "56: o nome \"Capitais\" ficou de fora\n");
}

TEST(MoodleXmlReadTest, MalformedXmlIsAnErrorWithItsLine) {
  LeituraTexto l =
      LerMoodleXml(Orlisk(), "m.xml", "<quiz>\n<question type=\"multichoice\">\n</quiz>\n");
  ASSERT_EQ(l.Erros.size(), 1u);
  EXPECT_EQ(l.Erros[0].Linha, 3);
  // Only the beginning is compared, since what follows is libxml2's own wording.
  EXPECT_TRUE(l.Erros[0].Texto.starts_with("o arquivo não é XML bem formado (libxml2: "))
      << l.Erros[0].Texto;
  l = LerMoodleXml(Orlisk(), "m.xml", "<?xml version=\"1.0\"?>\n<banco/>\n");
  EXPECT_EQ(Erros(l.Erros),
            "m.xml, linha 2: não é um arquivo XML do Moodle: falta o elemento <quiz>\n");
}

TEST(MoodleXmlWriteTest, WritesPlainTextInCdataAndReadsBack) {
  // The sequence ]]> would end a CDATA section early, so the writer splits it: one section ends
  // after ]] and the next begins with >.
  Questao q = Uma("Quanto é 1 < 2 && ]]> aqui?");
  q.Controle = 3;
  // Text that looks like HTML has to come back with its tags, which is why the fields are written
  // as plain_text.
  q.Alternativas[2] = "<b>não é negrito</b>";
  // Neither 0 nor 2, the values read when the file states none, so 7 can only come back through
  // the NumAlternativas comment.
  q.NumAlternativas = 7;
  q.Sugestao1 = "Segunda";
  EscritaTexto e = EscreverMoodleXml(Kestrova(), {q});
  ASSERT_EQ(Erros(e.Erros), "");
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
  // The reader fills in the line where the question starts in the XML; it is cleared so that the
  // comparison is about the content.
  l.Questoes[0].Linha = 0;
  EXPECT_EQ(l.Questoes[0], q);
}

// Both faults are reported in one call, by question and column, since there is no input line to
// name. The CR is refused because XML parsers turn CR LF into a single LF, which would change the
// text without notice.
TEST(MoodleXmlWriteTest, RefusesTextsXmlCannotHold) {
  std::vector<Questao> b = BancoCorreto(Orlisk());
  b[0].Pergunta = "CR\r\nLF";
  b[1].Sugestao = " espaço";
  EscritaTexto e = EscreverMoodleXml(Orlisk(), b);
  EXPECT_EQ(Erros(e.Erros),
            "questão 1, coluna Pergunta: o texto tem um retorno de carro (CR), que o XML não "
            "guarda\n"
            "questão 2, coluna Sugestao: espaços ou quebras de linha no começo ou no fim do "
            "texto não se guardam no XML do Moodle\n");
  // Starts again from a correct bank so that the control character is the only fault. XML 1.0 does
  // not allow U+0001, and the message, which speaks of the written XML not coming back the same,
  // names no question or column.
  b = BancoCorreto(Orlisk());
  b[0].Pergunta = "controle \x01";
  EXPECT_EQ(Erros(EscreverMoodleXml(Orlisk(), b).Erros),
            "o XML escrito não volta igual: um texto tem caracteres que o XML não guarda "
            "(caracteres de controle)\n");
}

}  // namespace
}  // namespace quizbanco::teste
