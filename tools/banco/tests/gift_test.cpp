// SPDX-License-Identifier: MIT
// The GIFT form as Moodle reads it: the documented features of its format,
// the questions it takes and refuses with their lines, what is left out, and
// an export that Moodle reads back as written.
#include <gtest/gtest.h>

#include "Auxiliares.h"
#include "quizbanco/Gift.h"

namespace quizbanco::teste {
namespace {

// Checks EscreverGift and LerGift against fixed texts and against each other. The writer's output
// is compared byte for byte; then a bank of awkward texts goes out through the writer and back
// through the reader and must return equal. After that the reader runs over a table of
// one-question texts and over longer files, where numbers and lines depend on what came before.
// Notas joins a reading's notes as "line: text", so one comparison covers their count, order and
// wording.
std::string Notas(const LeituraTexto& L) {
  std::string s;
  for (const Nota& N : L.Notas) s += std::to_string(N.Linha) + ": " + N.Texto + "\n";
  return s;
}

TEST(GiftWriteTest, WritesMoodleMultipleChoiceWithEscapes) {
  Questao q = Uma("Quanto é {1 + 1}? Responda: ~2 = #dois");
  q.Controle = 4;
  // One case per slot. In "a\b" the backslash starts no escape and is written as it is; the line
  // break becomes \n, since a real one would split the alternative; "%50%" at the start would be
  // taken for a weight, so the writer puts "%0%" before it and the reader strips just that first
  // one.
  q.Alternativas = {"a\\b", "linha\nnova", "%50% dos casos", "x"};
  q.RespostaCorreta = "B";
  q.Sugestao = "Rever: soma";
  // GIFT has no field for these two values, so they travel as comment lines above the question,
  // with the same escapes as other text. LerGift picks them up again from there.
  q.NumAlternativas = 2;
  q.Sugestao1 = "Segunda {s}";
  EscritaTexto e = EscreverGift(Kestrova(), {q});
  EXPECT_TRUE(e.Erros.empty());
  EXPECT_EQ(e.Texto,
            "// Banco de questões de Kestrova no formato GIFT (importação de questões do "
            "Moodle)\n"
            "\n"
            "// NumAlternativas=2\n"
            "// Sugestao1=Segunda \\{s\\}\n"
            "::Q4:: Quanto é \\{1 + 1\\}? Responda\\: \\~2 \\= \\#dois {\n"
            "~a\\b\n"
            "=linha\\nnova\n"
            "~%0%%50% dos casos\n"
            "~x\n"
            "####Rever\\: soma\n"
            "}\n");
}

// Texts that Moodle would misread unless written with care, each as an
// alternative, a question and a suggestion: the export reads back equal.
TEST(GiftWriteTest, TrickyTextsComeBackEqual) {
  // Each text looks like some piece of GIFT: a weight, a matching arrow, a format marker, a
  // comment, a feedback mark, a true/false answer, a category. "C:\temp\novo" contains \n, which
  // unescaped would come back as a line break, and the blank line inside "brancas" would end the
  // question if written as it is.
  const char* textos[] = {"%50% dos casos",
                          "%APPDATA%",
                          "100%",
                          "a -> b",
                          "[html]<b>x</b>",
                          "5 < 6 & 7 > 3",
                          "C:\\temp\\novo",
                          "barra no fim \\",
                          "\\n não é quebra",
                          "\\\\ duas",
                          "// não é comentário",
                          "#### nem isto",
                          "T",
                          "linha\ncom\n\nbrancas",
                          "$CATEGORY: não"};
  std::vector<Questao> b = BancoCorreto(Orlisk());
  // The bank must hold at least as many questions as there are texts, because b[i] is not checked.
  for (std::size_t i = 0; i < std::size(textos); ++i) {
    // The slot moves with the index, so text 0 goes to A, text 5 to B and text 14 to C; the other
    // three alternatives keep the bank's own texts.
    b[i].Alternativas[i % 4] = textos[i];
    b[i].Pergunta = textos[i];
    b[i].Sugestao = textos[i];
  }
  EscritaTexto e = EscreverGift(Orlisk(), b);
  ASSERT_TRUE(e.Erros.empty()) << e.Erros[0].Descricao();
  LeituraTexto l = LerGift(Orlisk(), "g.gift", e.Texto);
  ASSERT_EQ(Descricoes(l.Erros), "");
  ASSERT_EQ(l.Questoes.size(), b.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    // The reader fills Linha with the place in the exported text, which the bank's questions don't
    // have; left in, it would make every comparison below fail.
    l.Questoes[i].Linha = 0;
    // The loop covers the whole bank, which may be longer than the list of texts; the remainder
    // keeps the index of the failure message in range.
    EXPECT_EQ(l.Questoes[i], b[i]) << textos[i % std::size(textos)];
  }
}

TEST(GiftWriteTest, RefusesTextsGiftCannotHold) {
  std::vector<Questao> b = BancoCorreto(Orlisk());
  // Breaks inside a text can be written as \n, but a CR has no GIFT escape, and white space at
  // either end would be lost on reading. The three faults sit in three different columns to show
  // that question, alternatives and suggestion are checked alike.
  b[0].Pergunta = "Linha de Windows\r\nsegunda";
  b[1].Alternativas[2] = " espaço antes";
  b[2].Sugestao = "quebra no fim\n";
  EscritaTexto e = EscreverGift(Orlisk(), b);
  EXPECT_EQ(Descricoes(e.Erros),
            "questão 1, coluna Pergunta: o texto tem um retorno de carro (CR), que o GIFT não "
            "guarda\n"
            "questão 2, coluna C: espaços ou quebras de linha no começo ou no fim do texto não "
            "se guardam no GIFT\n"
            "questão 3, coluna Sugestao: espaços ou quebras de linha no começo ou no fim do "
            "texto não se guardam no GIFT\n");
  // Even with errors Texto is filled in, so a caller must look at Erros before using it; the
  // refused CR must not have slipped into it.
  EXPECT_EQ(e.Texto.find('\r'), std::string::npos);
}

// One GIFT text holding a single question, and what the reader must make of it. Nome also becomes
// the test's name, so it may have only letters, digits and underscores and must be unique in the
// table.
struct CasoGift {
  const char* Nome;
  std::string Texto;
  std::string Pergunta;
  std::array<std::string, 4> Alternativas;
  std::string Correta;
  std::string Sugestao;
  // A case that expects no notes leaves this out, and it still fails if the reader gives one.
  std::string Notas = "";
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const CasoGift& C, std::ostream* Os) { *Os << C.Nome; }

class GiftReadTest : public ::testing::TestWithParam<CasoGift> {};

TEST_P(GiftReadTest, ReadsAsMoodleDoes) {
  const CasoGift& c = GetParam();
  LeituraTexto l = LerGift(Orlisk(), "g.gift", c.Texto);
  ASSERT_EQ(Descricoes(l.Erros), "");
  ASSERT_EQ(l.Questoes.size(), 1u);
  const Questao& q = l.Questoes[0];
  // The question is the text around the braces. In MissingWord the answers stand in mid-sentence
  // and are replaced by "_____"; where the text ends at the braces no such mark is added.
  EXPECT_EQ(q.Pergunta, c.Pergunta);
  // Alternatives keep the order of the file whatever their mark. A leading %...% is taken off only
  // when it holds a number: "%0%três" gives "três", while "%APPDATA%" and "%5x%" stay whole.
  // Arrows stay text in a set that also has ~ answers.
  EXPECT_EQ(q.Alternativas, c.Alternativas);
  // The right answer comes from = or from a weight of 100: in Weights100And0, "~%100%quatro" makes
  // A the right one although it is marked with ~.
  EXPECT_EQ(q.RespostaCorreta, c.Correta);
  // This comes from the part after ####. A single # after an alternative begins a comment on that
  // answer, which the bank has no field for, so it ends up in the notes.
  EXPECT_EQ(q.Sugestao, c.Sugestao);
  EXPECT_EQ(Notas(l), c.Notas);
}

// The features of Moodle's GIFT documentation, in examples of our own.
INSTANTIATE_TEST_SUITE_P(
    Moodle, GiftReadTest,
    ::testing::Values(
        CasoGift{"MultipleChoice",
                 "Que cor tem o céu limpo? {~verde =azul ~roxo ~cinza}",
                 "Que cor tem o céu limpo?",
                 {"verde", "azul", "roxo", "cinza"},
                 "B",
                 ""},
        CasoGift{"OneAnswerPerLineIndented",
                 "::Q3:: Qual planeta\n   é o maior? {\n   ~Marte\n   ~Vênus\n   =Júpiter\n"
                 "   ~Terra\n}\n",
                 "Qual planeta\né o maior?",
                 {"Marte", "Vênus", "Júpiter", "Terra"},
                 "C",
                 ""},
        CasoGift{"MissingWord",
                 "O sol nasce no {~oeste =leste ~norte ~sul} todos os dias.",
                 "O sol nasce no _____ todos os dias.",
                 {"oeste", "leste", "norte", "sul"},
                 "B",
                 ""},
        CasoGift{"Weights100And0",
                 "Quanto é 2 + 2? {~%100%quatro ~%0%três ~%0% cinco ~seis}",
                 "Quanto é 2 + 2?",
                 {"quatro", "três", "cinco", "seis"},
                 "A",
                 ""},
        CasoGift{"PercentNotAWeight",
                 "Onde fica a pasta? {=%APPDATA% ~%TEMP ~50% ~%5x%}",
                 "Onde fica a pasta?",
                 {"%APPDATA%", "%TEMP", "50%", "%5x%"},
                 "A",
                 ""},
        CasoGift{"ArrowInsideAlternative",
                 "Qual seta indica implicação? {=a -> b ~a <- b ~b -> a ~nenhuma}",
                 "Qual seta indica implicação?",
                 {"a -> b", "a <- b", "b -> a", "nenhuma"},
                 "A",
                 ""},
        CasoGift{"Escapes",
                 "Em \\{x\\}\\: o \\~ e o \\= e o \\#? {=um\\ndois ~C:\\\\ ~\\\\n ~a\\b}",
                 "Em {x}: o ~ e o = e o #?",
                 {"um\ndois", "C:\\", "\\n", "a\\b"},
                 "A",
                 ""},
        CasoGift{"FeedbackAndGeneralFeedback",
                 "::Capitais::Qual é a capital do Brasil? {~São Paulo#Não, é a maior cidade. "
                 "~Rio =Brasília#Certo! ~Recife ####Rever geografia}",
                 "Qual é a capital do Brasil?",
                 {"São Paulo", "Rio", "Brasília", "Recife"},
                 "C",
                 "Rever geografia",
                 "1: o comentário da resposta A (\"Não, é a maior cidade.\") ficou de fora\n"
                 "1: o comentário da resposta C (\"Certo!\") ficou de fora\n"
                 "1: o nome \"Capitais\" ficou de fora\n"},
        CasoGift{"FormatMarkersEverywhere",
                 "[plain]Cor? {=[plain]azul ~[moodle]verde ~[plain]roxo#[plain]não "
                 "~[rosa] ####[plain]Veja o céu}",
                 "Cor?",
                 {"azul", "verde", "roxo", "[rosa]"},
                 "A",
                 "Veja o céu",
                 "1: o comentário da resposta C (\"não\") ficou de fora\n"},
        CasoGift{"Html",
                 "[html]<p>Qual &eacute; o <b>maior</b> rio?</p><p>Veja o <a "
                 "href=\"http://x\">mapa</a>.<br>Responda.</p><img src=\"@@PLUGINFILE@@/"
                 "rio.png\" alt=\"Rio\"> {~<i>Nilo</i> =Amazonas ~Tietê&nbsp;&amp; cia ~Reno "
                 "####<p>Rever&#160;hidrografia</p>}",
                 "Qual é o maior rio?\nVeja o mapa.\nResponda.",
                 {"Nilo", "Amazonas", "Tietê\xC2\xA0& cia", "Reno"},
                 "B",
                 "Rever\xC2\xA0hidrografia",
                 "1: a pergunta: a formatação HTML ficou de fora (texto simples)\n"
                 "1: a pergunta: imagem \"rio.png\" (Rio) ficou de fora\n"
                 "1: a resposta A: a formatação HTML ficou de fora (texto simples)\n"},
        // Moodle's default format keeps no tag and no entity (and makes runs of
        // spaces one, as HTML does); a text without them stays as it is.
        CasoGift{"MoodleFormatShowsHtml",
                 "<p>Qual &eacute; o <b>maior</b>\\n rio?</p> {=1 < 2  e 3 > 2 ~<i>Nilo</i> "
                 "~A & B ~[moodle]dois  espaços}",
                 "Qual é o maior\nrio?",
                 {"1 < 2 e 3 > 2", "Nilo", "A & B", "dois  espaços"},
                 "A",
                 "",
                 "1: a pergunta: a formatação HTML ficou de fora (texto simples)\n"
                 "1: a resposta B: a formatação HTML ficou de fora (texto simples)\n"},
        CasoGift{"Markdown",
                 "[markdown]Qual é o **maior** oceano?\\n\\nVeja o [atlas](http://x). {=Pacífico "
                 "~Atlântico ~Índico ~Ártico}",
                 "Qual é o maior oceano?\nVeja o atlas.",
                 {"Pacífico", "Atlântico", "Índico", "Ártico"},
                 "A",
                 "",
                 "1: a pergunta: a formatação Markdown ficou de fora (texto simples)\n"}),
    [](const ::testing::TestParamInfo<CasoGift>& I) { return std::string(I.param.Nome); });

TEST(GiftReadTest, NumbersFromNamesAndInFileOrderAndReadsTheToolsComments) {
  std::string gift =
      "$CATEGORY: $course$/Informática\n"
      "\n"
      "// um comentário qualquer\n"
      "::Q10::[moodle]Qual é a capital do Brasil? {~São Paulo ~Rio =Brasília ~Recife}\n"
      "\n"
      "// NumAlternativas=2\n"
      "// Sugestao1=Segunda \\{s\\}\n"
      "Questão sem nome {\n"
      "  =um\n"
      "  // comentário no meio\n"
      "  ~dois\n"
      "  ~três\n"
      "  ~quatro\n"
      "}\n";
  LeituraTexto l = LerGift(Kestrova(), "g.gift", gift);
  ASSERT_EQ(Descricoes(l.Erros), "");
  ASSERT_EQ(l.Questoes.size(), 2u);
  EXPECT_EQ(l.Questoes[0].Controle, 10);
  EXPECT_EQ(l.Questoes[0].Linha, 4);
  // The NumAlternativas comment stands after this question and belongs to the next one; it must
  // not reach back.
  EXPECT_EQ(l.Questoes[0].NumAlternativas, 0);
  // A question without a number in its name takes the number before it plus one: 10 + 1 = 11.
  EXPECT_EQ(l.Questoes[1].Controle, 11);
  EXPECT_EQ(l.Questoes[1].Linha, 8);
  EXPECT_EQ(l.Questoes[1].Alternativas[1], "dois");
  EXPECT_EQ(l.Questoes[1].NumAlternativas, 2);
  EXPECT_EQ(l.Questoes[1].Sugestao1, "Segunda {s}");
  // The category is the one loss to report. A name of the form Q10 became the Controle, so it
  // gives no note, unlike "Capitais" in the table above, and neither do comments, the tool's own
  // or others.
  EXPECT_EQ(Notas(l), "1: a categoria \"$course$/Informática\" ficou de fora\n");
  EXPECT_EQ(ResumoDasNotas(l.Notas), "Ficaram de fora: 1 categoria.");
}

TEST(GiftReadTest, SummaryCountsEachKind) {
  // The first question gives two answer comments and a name, the second a name, the third its bold
  // text: five notes of three kinds.
  LeituraTexto l = LerGift(Orlisk(), "g.gift",
                           "::a::P {=a#x ~b#y ~c ~d}\n\n::b::P {=a ~b ~c ~d}\n\n"
                           "[html]<b>P</b> {=a ~b ~c ~d}\n");
  EXPECT_EQ(ResumoDasNotas(l.Notas),
            "Ficaram de fora: 2 comentários de resposta, 2 nomes de questão, 1 formatação de "
            "texto.");
}

// Every broken question of the file is an error at its line, and every
// question of a kind the bank cannot hold a note at its line, in one run;
// the good ones are still read.
TEST(GiftErrorTest, ReportsEveryProblemWithItsLine) {
  std::string gift =
      "::Q1:: P {=a ~b ~c ~d}\n"
      "\n"
      "::Q2:: P {=a ~b ~c}\n"
      "\n"
      "::Q3:: P {=a ~b}\n"
      "\n"
      "::Q4:: P {=a}\n"
      "\n"
      "::Q5:: P {~a}\n"
      "\n"
      "::Q6:: P {=a =b ~c ~d}\n"
      "\n"
      "::Q7:: P {~a ~b ~c ~d}\n"
      "\n"
      "::Q8:: A Terra é redonda. {TRUE}\n"
      "\n"
      "::Q9:: A Terra é {T#certo}\n"
      "\n"
      "::Q10:: Escreva sobre o tema. {}\n"
      "\n"
      "Só um texto, sem respostas.\n"
      "\n"
      "::Q12:: P {=a ~b ~c ~d\n"
      "\n"
      "::Q13:: P {~%50%a ~%50%b ~c ~%33.3%d}\n"
      "\n"
      "::Q14:: P {=a -> 1 =b -> 2 =c -> 3}\n"
      "\n"
      "::Q15:: Quanto é pi? {#3.14:0.01}\n"
      "\n"
      "::Q16:: Quem descobriu o Brasil? {=Cabral =Pedro Álvares Cabral}\n"
      "\n"
      "// NumAlternativas=dois\n"
      "::Q17:: P {=a ~b ~c ~d}\n"
      "\n"
      "::Q18:: P \xe9 {=a ~b ~c ~d}\n"
      "\n"
      "::Q19:: P {=a ~b ~c ~d}\n";
  LeituraTexto l = LerGift(Orlisk(), "g.gift", gift);
  // A set with only ~ answers is an error whatever its size: Q5 has one answer, Q7 four. The bad
  // NumAlternativas is reported at its comment's line, 33, and not at the question's.
  EXPECT_EQ(Descricoes(l.Erros),
            "g.gift, linha 9: a questão não tem resposta certa: marque-a com = (ou com peso "
            "%100%)\n"
            "g.gift, linha 13: a questão não tem resposta certa: marque-a com = (ou com peso "
            "%100%)\n"
            "g.gift, linha 23: as chaves { } das respostas não se fecham (use \\{ e \\} para "
            "chaves no texto)\n"
            "g.gift, linha 33: NumAlternativas deve ser um número inteiro de -32767 a 32767\n"
            "g.gift, linha 36: o texto não é UTF-8 válido\n");
  const std::string fora =
      " ficou de fora: o banco só guarda questões de múltipla escolha com 4 alternativas e "
      "uma certa\n";
  // These are valid questions of other kinds, so they give notes and no errors. The kind is
  // decided before the count: Q4 and Q16 have only = answers and are short answers, while Q2 and
  // Q3 have a ~ and are counted as multiple choice. The note for Q13 lists the weights in the text
  // and passes over "~c", which has none.
  EXPECT_EQ(
      Notas(l),
      "3: a questão de múltipla escolha com 3 respostas" + fora +
          "5: a questão de múltipla escolha com 2 respostas" + fora +
          "7: a questão de resposta curta (sem ~)" + fora + "11: a questão com 2 respostas certas" +
          fora + "15: a questão de verdadeiro ou falso" + fora +
          "17: a questão de verdadeiro ou falso" + fora + "19: a questão dissertativa ({})" + fora +
          "21: a descrição (um texto sem respostas entre { })" + fora +
          "25: a questão de várias respostas com peso (50%, 50%, 33.3%)" + fora +
          "27: a questão de associação (=... -> ...)" + fora + "29: a questão numérica ({#...})" +
          fora + "31: a questão de resposta curta (sem ~)" + fora);
  // Q17 is kept although its comment gave an error, so a filled Questoes doesn't mean that the
  // file was read without errors; callers have to check Erros as well.
  ASSERT_EQ(l.Questoes.size(), 3u);
  EXPECT_EQ(l.Questoes[0].Controle, 1);
  EXPECT_EQ(l.Questoes[1].Controle, 17);
  EXPECT_EQ(l.Questoes[2].Controle, 19);
}

}  // namespace
}  // namespace quizbanco::teste
