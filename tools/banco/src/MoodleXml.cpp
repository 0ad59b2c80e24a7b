// SPDX-License-Identifier: MIT
// Reading (with libxml2) and writing the Moodle XML form of a bank.
#include "quizbanco/MoodleXml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "quizbanco/Marcacao.h"
#include "quizbanco/TextoComum.h"

namespace quizbanco {
namespace {

using namespace texto;

// Moodle fills the feedback for any incorrect response with one of these
// when a teacher leaves it as it came; such a text suggests nothing.
const char* const kPadroesDoMoodle[] = {"Your answer is incorrect.",
                                        "Sua resposta está incorreta."};

// Converts between a bank of questions and the Moodle XML form, in both directions. Reading takes
// two passes over the same text: a check that builds no tree finds the first fault or entity
// declaration, and only then does a streaming reader hand over one question at a time. A question
// is either accepted or ignored with a note, and its texts become plain text through the functions
// of Marcacao.h. Writing builds the XML in memory, reads it back with the same reader and reports
// each difference as an error, so a change to one direction has to be matched in the other.
bool Nome(const xmlNode* N, const char* Esperado) {
  return N && N->type == XML_ELEMENT_NODE &&
         std::string_view(reinterpret_cast<const char*>(N->name)) == Esperado;
}

// Looks only at direct children and returns the first match. A null N gives null, so lookups can
// be chained, as in Filho(Filho(Q, "name"), "text"), without a test at each step.
const xmlNode* Filho(const xmlNode* N, const char* Nome_) {
  for (const xmlNode* c = N ? N->children : nullptr; c; c = c->next)
    if (Nome(c, Nome_)) return c;
  return nullptr;
}

// An absent attribute and an empty one both come back as "", and callers treat them alike.
std::string Atributo(const xmlNode* N, const char* Nome_) {
  xmlChar* v = xmlGetProp(N, reinterpret_cast<const xmlChar*>(Nome_));
  if (!v) return "";
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

// The text of an element, its line ends made "\n" as XML's rules make them
// (libxml2's streaming reader leaves those of CDATA sections as they are).
std::string Conteudo(const xmlNode* N) {
  if (!N) return "";
  xmlChar* v = xmlNodeGetContent(N);
  if (!v) return "";
  std::string s;
  for (const char* c = reinterpret_cast<const char*>(v); *c; ++c) {
    if (*c != '\r') {
      // A CR before an LF is dropped and the LF copied on the next turn, so "a\r\nb" becomes
      // "a\nb"; a CR alone becomes "\n" itself.
      s += *c;
    } else if (c[1] != '\n') {
      s += '\n';
    }
  }
  xmlFree(v);
  return s;
}

int LinhaDe(const xmlNode* N) { return static_cast<int>(xmlGetLineNo(N)); }

// libxml2 leaves strings null where it has nothing to say, and std::string must not be built from
// null.
std::string DeXml(const xmlChar* S) { return S ? reinterpret_cast<const char*>(S) : ""; }

// What a parser error means, in the words of this tool: libxml2's own
// messages are English.
std::string MotivoXml(const xmlError& E) {
  // What str1, str2 and int1 hold depends on the error code; for mismatched tags they are the
  // opening name, the closing name and the line of the opening tag.
  const std::string um = DeXml(reinterpret_cast<const xmlChar*>(E.str1));
  const std::string dois = DeXml(reinterpret_cast<const xmlChar*>(E.str2));
  switch (E.code) {
    case XML_ERR_DOCUMENT_EMPTY:
      return "o arquivo está vazio";
    case XML_ERR_DOCUMENT_END:
      return "há texto depois do fim do documento";
    case XML_ERR_TAG_NAME_MISMATCH:
      return "a marca <" + um + "> (linha " + std::to_string(E.int1) + ") é fechada por </" + dois +
             ">";
    case XML_ERR_TAG_NOT_FINISHED:
      return "o arquivo acaba antes de fechar a marca <" + um + "> (linha " +
             std::to_string(E.int1) + ")";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
      return "&" + um + "; não é uma entidade do XML (escreva o próprio caractere)";
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
    case XML_ERR_NAME_REQUIRED:
      return "um < ou um & solto no texto (escreva &lt; para o próprio <, &amp; para o &)";
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_ENCODING:
      return "o texto tem bytes que não são UTF-8 nem da codificação que o cabeçalho declara";
    case XML_ERR_ATTRIBUTE_REDEFINED:
      return "o atributo " + um + " aparece duas vezes na mesma marca";
    case XML_ERR_GT_REQUIRED:
    case XML_ERR_LTSLASH_REQUIRED:
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
    case XML_ERR_LT_IN_ATTRIBUTE:
      return "uma marca mal escrita (falta um > ou as aspas de um atributo)";
    // An empty reason is valid: Ler then reports the file as malformed without adding a cause.
    default:
      return "";
  }
}

// The state of a parse: the first error (later ones follow from it) and the
// first entity declaration.
struct Analise {
  int Linha = 0;
  std::string Motivo;
  bool Erro = false;
  // Kept apart from Erro because a declared entity gets its own message, even in a file that is
  // otherwise well formed.
  int LinhaDaEntidade = 0;
  std::string Entidade;
};

// The callback for both passes; Dados is the Analise of the pass that is running. Warnings are
// passed over, and so is XML_ERR_USER_STOP, which comes from stopping the parser on purpose and
// not from a fault in the file.
void AnotarErro(void* Dados, xmlErrorPtr E) {
  auto* a = static_cast<Analise*>(Dados);
  if (a->Erro || !E || E->level < XML_ERR_ERROR || E->code == XML_ERR_USER_STOP) return;
  a->Erro = true;
  a->Linha = E->line;
  a->Motivo = MotivoXml(*E);
}

// An entity declared in the file's own DTD: a Moodle XML has none, and an
// entity used thousands of times is how a small file would fill the memory.
// Parsing stops at the first one.
void DeclaracaoDeEntidade(void* Contexto, const xmlChar* Nome, int, const xmlChar*, const xmlChar*,
                          xmlChar*) {
  // SAX callbacks receive the parser context, so the Analise travels in its _private field, which
  // Analisar sets before parsing.
  auto* ctxt = static_cast<xmlParserCtxtPtr>(Contexto);
  auto* a = static_cast<Analise*>(ctxt->_private);
  // Keeps the first name and line should the callback run again.
  if (a->Entidade.empty()) {
    a->Entidade = DeXml(Nome);
    a->LinhaDaEntidade = ctxt->input ? ctxt->input->line : 0;
  }
  xmlStopParser(ctxt);
}

// Whether the text is well-formed XML without declared entities, found by a
// parse that builds no tree (the memory it takes does not grow with the
// file): libxml2's parser tells the first fault more exactly than its
// streaming reader.
Analise Analisar(const std::string& Conteudo) {
  Analise analise;
  std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(xmlNewParserCtxt(),
                                                                    &xmlFreeParserCtxt);
  // Also covers a context without a handler table, which the lines below write to.
  if (!ctxt || !ctxt->sax) {
    analise.Erro = true;
    analise.Motivo = "não há memória para ler o arquivo";
    return analise;
  }
  ctxt->_private = &analise;
  // The table belongs to this context, so the changes do not reach other parsers.
  xmlSAXHandler& sax = *ctxt->sax;
  sax.entityDecl = DeclaracaoDeEntidade;
  // With the element, text, comment and reference callbacks null, the parser still checks the
  // syntax but has nothing to attach to a tree.
  sax.startElementNs = nullptr;
  sax.endElementNs = nullptr;
  sax.startElement = nullptr;
  sax.endElement = nullptr;
  sax.characters = nullptr;
  sax.cdataBlock = nullptr;
  sax.ignorableWhitespace = nullptr;
  sax.comment = nullptr;
  sax.processingInstruction = nullptr;
  sax.reference = nullptr;
  // This handler is libxml2's per-thread setting, not one of the context. It has to be removed
  // after the parse, or it would go on pointing at a local variable.
  xmlSetStructuredErrorFunc(&analise, AnotarErro);
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), Conteudo.data(), static_cast<int>(Conteudo.size()),
                                    nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  // A document object can still come back, since its creation was not switched off, and freeing
  // the context does not free it.
  if (doc) xmlFreeDoc(doc);
  // Catches a malformed file for which no error was noted. A stop at an entity is left out, since
  // Ler reports that case first.
  if (!analise.Erro && !ctxt->wellFormed && analise.Entidade.empty()) analise.Erro = true;
  return analise;
}

// Reads one text: call Ler once, then take Resultado. The profile is held by reference and must
// outlive the reader; the file name is copied and serves only for messages.
class LeitorXml {
 public:
  LeitorXml(const Perfil& P, const std::string& Arquivo) : perfil_(P), arquivo_(Arquivo) {}

  // The file is read question by question: only the question at hand is a
  // tree in memory, whatever the size of the file.
  void Ler(const std::string& Conteudo) {
    Analise analise = Analisar(Conteudo);
    // Tested before Erro, and before the second pass, so a text with declared entities never
    // reaches the streaming reader.
    if (!analise.Entidade.empty()) {
      resultado_.Erro({arquivo_, analise.LinhaDaEntidade, "",
                       "o arquivo declara a entidade \"" + analise.Entidade +
                           "\" (<!ENTITY ...>), que um XML do Moodle não tem; por segurança, "
                           "um arquivo com entidades declaradas não é lido"});
      return;
    }
    if (!analise.Erro) analise = LerQuestoes(Conteudo);
    if (analise.Erro) {
      // Nothing read from a file that is not XML counts.
      resultado_ = LeituraTexto();
      resultado_.Erro({arquivo_, analise.Linha, "",
                       "o arquivo não é XML bem formado" +
                           (analise.Motivo.empty() ? std::string() : ": " + analise.Motivo)});
    }
  }

  LeituraTexto& Resultado() { return resultado_; }

 private:
  // The questions of a well-formed text, read one by one: only the question
  // at hand is a tree in memory, whatever the size of the file.
  Analise LerQuestoes(const std::string& Conteudo) {
    Analise analise;
    std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> leitor(
        xmlReaderForMemory(Conteudo.data(), static_cast<int>(Conteudo.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOWARNING),
        &xmlFreeTextReader);
    if (!leitor) {
      analise.Erro = true;
      return analise;
    }
    xmlTextReader* r = leitor.get();
    // This handler belongs to the reader, so unlike the one in Analisar it needs no reset.
    xmlTextReaderSetStructuredErrorHandler(r, AnotarErro, &analise);
    bool raiz = false;
    int lido = xmlTextReaderRead(r);
    while (lido == 1 && !analise.Erro) {
      const bool elemento = xmlTextReaderNodeType(r) == XML_READER_TYPE_ELEMENT;
      if (elemento && !raiz) {
        raiz = true;
        // A wrong root is an error of content, not of syntax. Erro stays false, so that Ler keeps
        // this message instead of replacing it with the one about malformed XML.
        if (DeXml(xmlTextReaderConstName(r)) != "quiz") {
          resultado_.Erro({arquivo_, LinhaDe(xmlTextReaderCurrentNode(r)), "",
                           "não é um arquivo XML do Moodle: falta o elemento <quiz>"});
          return analise;
        }
      } else if (elemento && xmlTextReaderDepth(r) == 1 &&
                 DeXml(xmlTextReaderConstName(r)) == "question") {
        // Depth 1 means a direct child of <quiz>. Expanding loads the question's whole subtree,
        // which stays valid only until the reader moves on, so Questao must copy whatever it
        // keeps. On failure the loop ends with lido still 1, which counts as an error below.
        const xmlNode* q = xmlTextReaderExpand(r);
        if (!q) break;
        Questao(q);
        // On to what follows the question; the reader frees it.
        lido = xmlTextReaderNext(r);
        // lido already holds the result of that step. Another read here would skip a question that
        // directly follows this one.
        continue;
      }
      lido = xmlTextReaderRead(r);
    }
    // 0 is the normal end of the document; -1 is a failure, and 1 means the loop was left early.
    if (lido != 0 || !raiz) analise.Erro = true;
    return analise;
  }

  // Um and Varios are the singular and plural names of the kind of note; QuestaoInteira marks a
  // note about a question that was left out as a whole.
  void Anotar(int Linha, std::string Texto, const char* Um, const char* Varios,
              bool QuestaoInteira = false) {
    resultado_.Anotar({Linha, std::move(Texto), Um, Varios, QuestaoInteira});
  }

  // Only records the note; the caller has to return afterwards, or the question would still be
  // accepted.
  void Ignorar(int Linha, const std::string& Motivo) {
    Anotar(Linha, "questão ignorada: " + Motivo, "questão ignorada", "questões ignoradas", true);
  }

  // The format of an element holding <text>: its own, or Padrao when it
  // names none.
  static std::string FormatoDe(const xmlNode* N, const std::string& Padrao) {
    std::string f = N ? Atributo(N, "format") : "";
    return f.empty() ? Padrao : f;
  }

  // The plain text of an element holding <text> in its format (Padrao when
  // it names none; Moodle's default is HTML): plain_text as it is, markdown
  // through Markdown, anything else as HTML, as Moodle shows it; in
  // moodle_auto_format a line break stays one. Files attached to the text
  // (<file>) are noted and left out.
  std::string Texto(const xmlNode* N, int Linha, const std::string& Onde,
                    const std::string& Padrao = "html") {
    if (!N) return "";
    // Attachments are siblings of <text>, so they are noted before the format is looked at, for
    // plain text too.
    for (const xmlNode* c = N->children; c; c = c->next) {
      if (Nome(c, "file")) {
        Anotar(Linha, Onde + ": o arquivo anexo \"" + Atributo(c, "name") + "\" ficou de fora",
               "imagem ou mídia", "imagens ou mídias");
      }
    }
    std::string formato = FormatoDe(N, Padrao);
    std::string t(Aparar(Conteudo(Filho(N, "text"))));
    if (formato == "plain_text") return t;
    if (formato == "moodle_auto_format") {
      std::string html;
      // "a\nb" becomes "a<br>\nb". HtmlParaTexto makes a line break of the <br> and drops the "\n"
      // after it as white space at the start of a line, so the break is not doubled. A <br> does
      // not count as formatting either.
      for (char c : t) html += c == '\n' ? std::string("<br>\n") : std::string(1, c);
      t = std::move(html);
    }
    const bool markdown = formato == "markdown";
    std::vector<std::string> omitidos;
    bool formatado = false;
    std::string s = markdown ? MarkdownParaTexto(t, omitidos, &formatado)
                             : HtmlParaTexto(t, omitidos, &formatado);
    if (formatado) {
      Anotar(Linha,
             Onde + ": a formatação " + (markdown ? "Markdown" : "HTML") +
                 " ficou de fora (texto simples)",
             "formatação de texto", "formatações de texto");
    }
    for (const std::string& o : omitidos)
      Anotar(Linha, Onde + ": " + o + " ficou de fora", "imagem ou mídia", "imagens ou mídias");
    return s;
  }

  // Type, number of answers and fractions are all checked before any text is converted, so an
  // ignored question leaves one note and none about its images or formatting.
  void Questao(const xmlNode* Q) {
    int linha = LinhaDe(Q);
    std::string tipo = Atributo(Q, "type");
    if (tipo == "category") {
      Anotar(linha,
             "a categoria \"" + std::string(Aparar(Conteudo(Filho(Filho(Q, "category"), "text")))) +
                 "\" ficou de fora",
             "categoria", "categorias");
      return;
    }
    if (tipo != "multichoice") {
      Ignorar(linha, "do tipo " + (tipo.empty() ? std::string("sem tipo") : tipo) +
                         " (só são aceitas questões de múltipla escolha)");
      return;
    }
    // Gathered in document order; the position alone decides which letter an answer gets.
    std::vector<const xmlNode*> respostas;
    for (const xmlNode* c = Q->children; c; c = c->next)
      if (Nome(c, "answer")) respostas.push_back(c);
    if (respostas.size() != 4) {
      Ignorar(linha, "tem " + Plural(respostas.size(), "resposta", "respostas") + " (devem ser 4)");
      return;
    }
    // Qualified because inside this class the plain name Questao is the method.
    quizbanco::Questao q;
    q.Linha = linha;
    int certas = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      // An answer without a fraction is worth nothing to Moodle.
      std::string fracao = Atributo(respostas[k], "fraction");
      if (fracao.empty()) fracao = "0";
      char* fim = nullptr;
      // The value is compared as a number, so "100" and "100.0" both mark the right answer, while
      // "50" or "-25" makes the question ignored. fim must reach the end of the text, which turns
      // away "100%" or a word.
      double f = std::strtod(fracao.c_str(), &fim);
      if (*fim != '\0' || (f != 100 && f != 0)) {
        Ignorar(linha, "a resposta " + std::string(kLetras[k]) + " vale " + fracao +
                           "% (só são aceitos 100% para a certa e 0% para as erradas)");
        return;
      }
      if (f == 100) {
        ++certas;
        q.RespostaCorreta = kLetras[k];
      }
    }
    if (certas != 1) {
      Ignorar(linha,
              "tem " + Plural(certas, "resposta certa", "respostas certas") + " (deve ter uma)");
      return;
    }

    // A checkbox question whose one right answer takes it all reads the
    // same with a single answer.
    if (Aparar(Conteudo(Filho(Q, "single"))) == "false") {
      Anotar(linha,
             "a questão de várias respostas (<single>false</single>) entrou como de uma "
             "resposta: só a resposta " +
                 q.RespostaCorreta + " vale, e vale 100%",
             "questão de várias respostas importada", "questões de várias respostas importadas");
    }
    // Only <image> has its content shown, as a name; the content of <image_base64> is left out of
    // the note.
    for (const char* antiga : {"image", "image_base64"}) {
      if (const xmlNode* i = Filho(Q, antiga)) {
        std::string nome(Aparar(Conteudo(i)));
        Anotar(linha,
               std::string("a imagem da questão (<") + antiga + ">, do Moodle 1.9" +
                   (std::string_view(antiga) == "image" && !nome.empty() ? ": \"" + nome + "\""
                                                                         : std::string()) +
                   ") ficou de fora",
               "imagem ou mídia", "imagens ou mídias");
      }
    }
    const xmlNode* enunciado = Filho(Q, "questiontext");
    // The question's format is the default for its answers and feedbacks: in a markdown question,
    // an answer without a format attribute is read as Markdown too.
    const std::string formato = FormatoDe(enunciado, "html");
    q.Pergunta = Texto(enunciado, linha, "a pergunta");
    for (std::size_t k = 0; k < 4; ++k) {
      std::string onde = "a resposta " + std::string(kLetras[k]);
      // The text of an answer is its own <text> child, in the answer's
      // format, or the question's when it names none.
      q.Alternativas[k] = Texto(respostas[k], linha, onde, formato);
      std::string comentario(Aparar(Conteudo(Filho(Filho(respostas[k], "feedback"), "text"))));
      if (!comentario.empty()) {
        Anotar(linha, "o comentário da resposta " + std::string(kLetras[k]) + " ficou de fora",
               "comentário de resposta", "comentários de resposta");
      }
    }
    q.Sugestao = Texto(Filho(Q, "generalfeedback"), linha, "a sugestão", formato);
    std::string incorreta =
        Texto(Filho(Q, "incorrectfeedback"), linha, "o comentário de erro", formato);
    // Compared after conversion to plain text, so the stock sentence is recognised inside a <p> as
    // well.
    for (const char* padrao : kPadroesDoMoodle)
      if (incorreta == padrao) incorreta.clear();
    if (perfil_.SegundaSugestao) {
      q.Sugestao1 = incorreta;
      // The value derived from the second suggestion: 2 when there is one, 0 when there is none. A
      // comment in the question can replace it below.
      q.NumAlternativas = incorreta.empty() ? 0 : 2;
    } else if (!incorreta.empty()) {
      Anotar(linha, "o comentário para qualquer resposta errada ficou de fora",
             "comentário de resposta", "comentários de resposta");
    }
    // EscreverMoodleXml stores in such a comment a value that would not follow from the texts.
    // "NumAlternativas=3" sets 3 and "NumAlternativas=" clears the value; if there are several,
    // the last valid one holds.
    for (const xmlNode* c = Q->children; c; c = c->next) {
      if (c->type != XML_COMMENT_NODE) continue;
      std::string_view t = Aparar(reinterpret_cast<const char*>(c->content));
      if (!t.starts_with("NumAlternativas=")) continue;
      // 16 is the length of "NumAlternativas=".
      std::string_view v = Aparar(t.substr(16));
      if (v.empty()) {
        q.NumAlternativas = std::nullopt;
      } else if (auto n = Inteiro(v)) {
        q.NumAlternativas = *n;
      } else {
        resultado_.Erro({arquivo_, LinhaDe(c), "",
                         "NumAlternativas deve ser um número inteiro de -32767 a "
                         "32767"});
      }
    }

    std::string nome(Aparar(Conteudo(Filho(Filho(Q, "name"), "text"))));
    std::optional<int> numero;
    // The name carries the number: "Q12" or "q12" gives 12. A "Q" alone, or a Q followed by
    // something that is no integer, gives none, and the name is noted as left out.
    if (nome.size() > 1 && (nome[0] == 'Q' || nome[0] == 'q'))
      numero = Inteiro(std::string_view(nome).substr(1));
    if (!numero && !nome.empty())
      Anotar(linha, "o nome \"" + nome + "\" ficou de fora", "nome de questão", "nomes de questão");
    // A question without a number follows the last accepted one: after Q5 it becomes 6, and at the
    // start of a file it becomes 1. Ignored questions do not advance the count.
    q.Controle = numero ? *numero : anterior_ + 1;
    anterior_ = q.Controle;
    resultado_.Aceitar(std::move(q));
  }

  const Perfil& perfil_;
  std::string arquivo_;
  int anterior_ = 0;
  LeituraTexto resultado_;
};

// The text as CDATA sections ("]]>" split across two).
std::string Cdata(const std::string& S) {
  // The cut falls between "]]" and ">", so neither section holds the whole mark: "a]]>b" becomes
  // "<![CDATA[a]]]]><![CDATA[>b]]>", which reads back as "a]]>b".
  std::string out = "<![CDATA[";
  std::size_t de = 0;
  for (std::size_t at; (at = S.find("]]>", de)) != std::string::npos; de = at + 2)
    out += S.substr(de, at + 2 - de) + "]]><![CDATA[";
  return out + S.substr(de) + "]]>";
}

// Each text is declared plain_text, so the reader takes it as it stands and a "<" or "*" in it is
// not read as markup. An empty text gets no CDATA section.
std::string Elemento(const char* Nome_, const std::string& Texto, const char* Recuo) {
  return std::string(Recuo) + "<" + Nome_ + " format=\"plain_text\"><text>" +
         (Texto.empty() ? "" : Cdata(Texto)) + "</text></" + Nome_ + ">\n";
}

}  // namespace

// The text is returned even when the check at the end finds differences, so callers have to look
// at Erros before using Texto.
EscritaTexto EscreverMoodleXml(const Perfil& P, const std::vector<Questao>& Questoes) {
  EscritaTexto e;
  std::string& out = e.Texto;
  out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Banco de questões de " +
        std::string(P.Nome) + " no formato XML do Moodle -->\n<quiz>\n";
  for (const Questao& Q : Questoes) {
    bool segunda = P.SegundaSugestao && !Q.Sugestao1.empty();
    out += "  <question type=\"multichoice\">\n";
    // Written only when the value differs from the one the reader would derive, 2 with a second
    // suggestion and 0 without. A missing value is written as "NumAlternativas=", which the reader
    // turns back into none.
    if (Q.NumAlternativas != (segunda ? std::optional<int>(2) : std::optional<int>(0))) {
      out += "    <!-- NumAlternativas=" +
             (Q.NumAlternativas ? std::to_string(*Q.NumAlternativas) : std::string()) + " -->\n";
    }
    // The Q before the number is what lets the reader recover Controle from the name.
    out += "    <name><text>Q" + std::to_string(Q.Controle) + "</text></name>\n";
    out += Elemento("questiontext", Q.Pergunta, "    ");
    out += Elemento("generalfeedback", Q.Sugestao, "    ");
    out +=
        "    <defaultgrade>1</defaultgrade>\n"
        "    <penalty>0.3333333</penalty>\n"
        "    <hidden>0</hidden>\n"
        "    <single>true</single>\n"
        "    <shuffleanswers>false</shuffleanswers>\n"
        "    <answernumbering>ABCD</answernumbering>\n";
    out += Elemento("correctfeedback", "", "    ");
    out += Elemento("partiallycorrectfeedback", "", "    ");
    out += Elemento("incorrectfeedback", segunda ? Q.Sugestao1 : "", "    ");
    for (int k = 0; k < 4; ++k) {
      // The reader accepts exactly one answer worth 100, so a RespostaCorreta that matches no
      // letter, or more than one, makes the question ignored on the way back and shows up in the
      // count below.
      out += std::string("    <answer fraction=\"") +
             (Q.RespostaCorreta == kLetras[k] ? "100" : "0") +
             "\" format=\"plain_text\">\n      <text>" +
             (Q.Alternativas[k].empty() ? "" : Cdata(Q.Alternativas[k])) +
             "</text>\n      <feedback format=\"plain_text\"><text></text></feedback>\n"
             "    </answer>\n";
    }
    out += "  </question>\n";
  }
  out += "</quiz>\n";

  // Reading back finds what XML or the reader's trimming would change. The file name is empty
  // because there is no file yet.
  LeituraTexto volta = LerMoodleXml(P, "", out);
  if (!volta.Erros.empty() || volta.Questoes.size() != Questoes.size()) {
    e.Erros.push_back({"", 0, "",
                       "o XML escrito não volta igual: um texto tem caracteres que o XML não "
                       "guarda (caracteres de controle)"});
    // The comparison below pairs questions by index, which needs both lists to be equally long.
    return e;
  }
  for (std::size_t i = 0; i < Questoes.size(); ++i) {
    const Questao& Q = Questoes[i];
    const Questao& L = volta.Questoes[i];
    // antes, depois and kColunas run in parallel: the same seven texts in the same order. A new
    // text has to go into all three and into the loop's limit.
    const std::string* antes[] = {&Q.Pergunta,        &Q.Alternativas[0], &Q.Alternativas[1],
                                  &Q.Alternativas[2], &Q.Alternativas[3], &Q.Sugestao,
                                  &Q.Sugestao1};
    const std::string* depois[] = {&L.Pergunta,        &L.Alternativas[0], &L.Alternativas[1],
                                   &L.Alternativas[2], &L.Alternativas[3], &L.Sugestao,
                                   &L.Sugestao1};
    static const char* kColunas[] = {"Pergunta", "A", "B", "C", "D", "Sugestao", "Sugestao1"};
    std::string quem = "questão " + std::to_string(Q.Controle);
    for (std::size_t k = 0; k < 7; ++k) {
      if (*antes[k] == *depois[k]) continue;
      // A CR does not survive because the reader turns it into "\n" or drops it before one; blanks
      // at the ends are lost because the reader trims each text.
      std::string motivo = antes[k]->find('\r') != std::string::npos
                               ? "o texto tem um retorno de carro (CR), que o XML não guarda"
                               : "espaços ou quebras de linha no começo ou no fim do texto não "
                                 "se guardam no XML do Moodle";
      e.Erros.push_back({"", 0, "", quem + ", coluna " + kColunas[k] + ": " + motivo});
    }
    // The fields that are not texts share one message, without naming a column.
    if (Q.Controle != L.Controle || Q.RespostaCorreta != L.RespostaCorreta ||
        Q.NumAlternativas != L.NumAlternativas)
      e.Erros.push_back({"", 0, "", quem + ": o XML escrito não volta igual"});
  }
  return e;
}

// The result is moved out of the local reader, which is not used again.
LeituraTexto LerMoodleXml(const Perfil& P, const std::string& Arquivo, const std::string& Texto) {
  LeitorXml leitor(P, Arquivo);
  leitor.Ler(Texto);
  return std::move(leitor.Resultado());
}

}  // namespace quizbanco
