// SPDX-License-Identifier: MIT
// Reading (with libxml2) and writing the Moodle XML form of a bank.
#include "quizbanco/MoodleXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "TextoComum.h"
#include "quizbanco/Marcacao.h"

namespace quizbanco {
namespace {

using namespace texto;

// Moodle fills the feedback for any incorrect response with one of these
// when a teacher leaves it as it came; such a text suggests nothing.
const char* const kPadroesDoMoodle[] = {"Your answer is incorrect.",
                                        "Sua resposta está incorreta."};

// The type test matters: libxml2 also names its text nodes "text", so without it the whitespace
// before a text element would match in its place.
bool Nome(const xmlNode* N, const char* Esperado) {
  return N && N->type == XML_ELEMENT_NODE &&
         std::string_view(reinterpret_cast<const char*>(N->name)) == Esperado;
}

// Looks at direct children only and returns the first match. A null N gives null, so calls can be
// nested without checks between them.
const xmlNode* Filho(const xmlNode* N, const char* Nome_) {
  for (const xmlNode* c = N ? N->children : nullptr; c; c = c->next)
    if (Nome(c, Nome_)) return c;
  return nullptr;
}

std::string Atributo(const xmlNode* N, const char* Nome_) {
  xmlChar* v = xmlGetProp(N, reinterpret_cast<const xmlChar*>(Nome_));
  if (!v) return "";
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

// Joins the text and CDATA of all descendants. Null gives "", so an element that is absent reads
// like an empty one.
std::string Conteudo(const xmlNode* N) {
  if (!N) return "";
  xmlChar* v = xmlNodeGetContent(N);
  if (!v) return "";
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

int LinhaDe(const xmlNode* N) { return static_cast<int>(xmlGetLineNo(N)); }

class LeitorXml {
 public:
  // P is kept by reference and must outlive the reader; the file name is copied. Call Ler once,
  // then take Resultado.
  LeitorXml(const Perfil& P, const std::string& Arquivo) : perfil_(P), arquivo_(Arquivo) {}

  void Ler(const std::string& Texto) {
    // The first error is the one to show: later ones follow from it.
    struct Primeiro {
      int Linha = 0;
      std::string Motivo;
      bool Visto = false;
    } primeiro;
    // The handler is a C function pointer and cannot capture, so primeiro travels through Dados.
    // Warnings are passed over.
    xmlSetStructuredErrorFunc(&primeiro, [](void* Dados, xmlErrorPtr E) {
      auto* p = static_cast<Primeiro*>(Dados);
      if (p->Visto || !E || E->level < XML_ERR_ERROR) return;
      p->Visto = true;
      p->Linha = E->line;
      // The message is copied because libxml2 owns it; Aparar removes the line break at its end.
      p->Motivo = E->message ? std::string(Aparar(E->message)) : "";
    });
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(Texto.data(), static_cast<int>(Texto.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    // The handler must be taken off before primeiro goes out of scope, or a later libxml2 error
    // would write through a dangling pointer.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    // A document is refused if any error was reported, even when the parser returned a tree. Linha
    // stays 0 if no error was seen.
    if (!doc || primeiro.Visto) {
      resultado_.Erros.push_back(
          {arquivo_, primeiro.Linha, "",
           "o arquivo não é XML bem formado" +
               (primeiro.Motivo.empty() ? "" : " (libxml2: " + primeiro.Motivo + ")")});
      return;
    }
    const xmlNode* raiz = xmlDocGetRootElement(doc.get());
    if (!Nome(raiz, "quiz")) {
      resultado_.Erros.push_back({arquivo_, raiz ? LinhaDe(raiz) : 1, "",
                                  "não é um arquivo XML do Moodle: falta o elemento <quiz>"});
      return;
    }
    // Only direct children of the root are read; other elements and comments at this level are
    // passed over silently.
    for (const xmlNode* q = raiz->children; q; q = q->next) {
      if (Nome(q, "question")) Questao(q);
    }
  }

  LeituraTexto& Resultado() { return resultado_; }

 private:
  // Um and Varios name the kind of note in singular and plural; ResumoDasNotas groups by Um, so
  // notes of one kind must use the same words.
  void Anotar(int Linha, std::string Texto, const char* Um, const char* Varios) {
    resultado_.Notas.push_back({Linha, std::move(Texto), Um, Varios});
  }

  // Only records the note; the caller must still return to drop the question.
  void Ignorar(int Linha, const std::string& Motivo) {
    Anotar(Linha, "questão ignorada: " + Motivo, "questão ignorada", "questões ignoradas");
  }

  // The plain text of an element holding <text> in the element's format.
  std::string Texto(const xmlNode* N, int Linha, const std::string& Onde) {
    // An absent element reads as empty text and leaves no note.
    if (!N) return "";
    std::string formato = Atributo(N, "format");
    std::string t(Aparar(Conteudo(Filho(N, "text"))));
    // Any other format, and a missing one, is taken as plain text, with only its ends trimmed.
    if (formato != "html" && formato != "markdown") return t;
    std::vector<std::string> omitidos;
    // Must start false, as the converters leave it untouched when they cannot parse.
    bool formatado = false;
    std::string s = formato == "html" ? HtmlParaTexto(t, omitidos, &formatado)
                                      : MarkdownParaTexto(t, omitidos, &formatado);
    if (formatado) {
      Anotar(Linha,
             Onde + ": a formatação " + (formato == "html" ? "HTML" : "Markdown") +
                 " ficou de fora (texto simples)",
             "formatação de texto", "formatações de texto");
    }
    for (const std::string& o : omitidos)
      Anotar(Linha, Onde + ": " + o + " ficou de fora", "imagem ou mídia", "imagens ou mídias");
    return s;
  }

  // Every reason to ignore the question is checked before its texts are converted. An ignored
  // question thus leaves a single note and does not move the numbering.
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
    std::vector<const xmlNode*> respostas;
    for (const xmlNode* c = Q->children; c; c = c->next)
      if (Nome(c, "answer")) respostas.push_back(c);
    // Exactly four are needed: the code below indexes respostas and kLetras from 0 to 3.
    if (respostas.size() != 4) {
      Ignorar(linha, "tem " + Plural(respostas.size(), "resposta", "respostas") + " (devem ser 4)");
      return;
    }
    // Qualified because inside the class the plain name means this method.
    quizbanco::Questao q;
    q.Linha = linha;
    int certas = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      std::string fracao = Atributo(respostas[k], "fraction");
      char* fim = nullptr;
      double f = std::strtod(fracao.c_str(), &fim);
      // The empty test is needed since strtod reads "" as 0 with nothing left over. "100.0" passes
      // as 100, "100%" fails on the remaining sign, and partial credit such as "50" or "-25" is
      // refused.
      if (fracao.empty() || *fim != '\0' || (f != 100 && f != 0)) {
        Ignorar(linha, "a resposta " + std::string(kLetras[k]) + " vale " + fracao +
                           "% (só são aceitos 100% para a certa e 0% para as erradas)");
        return;
      }
      if (f == 100) {
        ++certas;
        q.RespostaCorreta = kLetras[k];
      }
    }
    // With several answers at 100, RespostaCorreta would hold just the last one, so the count
    // decides.
    if (certas != 1) {
      Ignorar(linha,
              "tem " + Plural(certas, "resposta certa", "respostas certas") + " (deve ter uma)");
      return;
    }

    q.Pergunta = Texto(Filho(Q, "questiontext"), linha, "a pergunta");
    for (std::size_t k = 0; k < 4; ++k) {
      std::string onde = "a resposta " + std::string(kLetras[k]);
      // The text of an answer is its own <text> child, in the answer's format.
      q.Alternativas[k] = Texto(respostas[k], linha, onde);
      // Comments on single answers have no place in the bank, so they are only noted.
      std::string comentario(Aparar(Conteudo(Filho(Filho(respostas[k], "feedback"), "text"))));
      if (!comentario.empty()) {
        Anotar(linha, "o comentário da resposta " + std::string(kLetras[k]) + " ficou de fora",
               "comentário de resposta", "comentários de resposta");
      }
    }
    q.Sugestao = Texto(Filho(Q, "generalfeedback"), linha, "a sugestão");
    std::string incorreta = Texto(Filho(Q, "incorrectfeedback"), linha, "o comentário de erro");
    // Compared after conversion to plain text, so the default wrapped in HTML paragraphs matches
    // too.
    for (const char* padrao : kPadroesDoMoodle)
      if (incorreta == padrao) incorreta.clear();
    if (perfil_.SegundaSugestao) {
      q.Sugestao1 = incorreta;
      // The count follows from the text: 2 with a second suggestion, 0 without. EscreverMoodleXml
      // relies on this rule to decide when to write its comment.
      q.NumAlternativas = incorreta.empty() ? 0 : 2;
    } else if (!incorreta.empty()) {
      Anotar(linha, "o comentário para qualquer resposta errada ficou de fora",
             "comentário de resposta", "comentários de resposta");
    }
    // Runs after the value was derived, so a NumAlternativas comment overrides it; the last valid
    // one wins.
    for (const xmlNode* c = Q->children; c; c = c->next) {
      if (c->type != XML_COMMENT_NODE) continue;
      std::string_view t = Aparar(reinterpret_cast<const char*>(c->content));
      if (!t.starts_with("NumAlternativas=")) continue;
      // 16 is the length of "NumAlternativas=". Nothing after it means no value at all, which
      // differs from 0.
      std::string_view v = Aparar(t.substr(16));
      if (v.empty()) {
        q.NumAlternativas = std::nullopt;
      } else if (auto n = Inteiro(v)) {
        q.NumAlternativas = *n;
      } else {
        // An error rather than a note, yet the question is still added with the value it had.
        resultado_.Erros.push_back({arquivo_, LinhaDe(c), "",
                                    "NumAlternativas deve ser um número inteiro de -32767 a "
                                    "32767"});
      }
    }

    std::string nome(Aparar(Conteudo(Filho(Filho(Q, "name"), "text"))));
    std::optional<int> numero;
    // "Q12" gives 12. "Q" alone, "12" or "Q12b" give no number and are noted as dropped names.
    if (nome.size() > 1 && (nome[0] == 'Q' || nome[0] == 'q'))
      numero = Inteiro(std::string_view(nome).substr(1));
    if (!numero && !nome.empty())
      Anotar(linha, "o nome \"" + nome + "\" ficou de fora", "nome de questão", "nomes de questão");
    // A question without a number follows the last accepted one: after Q7 comes 8, and the first
    // of a file gets 1. Repeated numbers are kept as they are.
    q.Controle = numero ? *numero : anterior_ + 1;
    anterior_ = q.Controle;
    resultado_.Questoes.push_back(std::move(q));
  }

  const Perfil& perfil_;
  std::string arquivo_;
  // Controle of the last accepted question.
  int anterior_ = 0;
  LeituraTexto resultado_;
};

// The text as CDATA sections ("]]>" split across two).
std::string Cdata(const std::string& S) {
  std::string out = "<![CDATA[";
  // For "a]]>b", find gives 1: the first section takes "a]]", de becomes 3 and the next section
  // starts with ">b". Neither holds the full end mark, and the parser joins both back into the
  // same text.
  std::size_t de = 0;
  for (std::size_t at; (at = S.find("]]>", de)) != std::string::npos; de = at + 2)
    out += S.substr(de, at + 2 - de) + "]]><![CDATA[";
  return out + S.substr(de) + "]]>";
}

// The name is written as given, so it must be a valid element name. The plain_text format makes
// the reader return the text without HTML or Markdown conversion.
std::string Elemento(const char* Nome_, const std::string& Texto, const char* Recuo) {
  return std::string(Recuo) + "<" + Nome_ + " format=\"plain_text\"><text>" +
         (Texto.empty() ? "" : Cdata(Texto)) + "</text></" + Nome_ + ">\n";
}

}  // namespace

// Writes the whole bank, then reads it back with LerMoodleXml and compares. Texto is filled even
// when something was lost, so the caller must look at Erros before using it.
EscritaTexto EscreverMoodleXml(const Perfil& P, const std::vector<Questao>& Questoes) {
  EscritaTexto e;
  std::string& out = e.Texto;
  out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Banco de questões de " +
        std::string(P.Nome) + " no formato XML do Moodle -->\n<quiz>\n";
  for (const Questao& Q : Questoes) {
    bool segunda = P.SegundaSugestao && !Q.Sugestao1.empty();
    out += "  <question type=\"multichoice\">\n";
    // Written only when the value is not the one derived on reading, 2 with a second suggestion
    // and 0 without. An empty value is written with nothing after the equals sign.
    if (Q.NumAlternativas != (segunda ? std::optional<int>(2) : std::optional<int>(0))) {
      out += "    <!-- NumAlternativas=" +
             (Q.NumAlternativas ? std::to_string(*Q.NumAlternativas) : std::string()) + " -->\n";
    }
    // The reader takes Controle back from this name.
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

  // The read uses the same profile, and its notes are not looked at; only errors and differences
  // count.
  LeituraTexto volta = LerMoodleXml(P, "", out);
  // The counts must agree before the loop below, which pairs questions by position.
  if (!volta.Erros.empty() || volta.Questoes.size() != Questoes.size()) {
    e.Erros.push_back({"", 0, "",
                       "o XML escrito não volta igual: um texto tem caracteres que o XML não "
                       "guarda (caracteres de controle)"});
    return e;
  }
  for (std::size_t i = 0; i < Questoes.size(); ++i) {
    const Questao& Q = Questoes[i];
    const Questao& L = volta.Questoes[i];
    // antes, depois and kColunas run in parallel: the same seven columns in the same order, so a
    // new column must go into all three.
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
      // An XML parser turns CR and CR LF into a single LF, so a text with CR cannot come back
      // equal.
      std::string motivo = antes[k]->find('\r') != std::string::npos
                               ? "o texto tem um retorno de carro (CR), que o XML não guarda"
                               : "espaços ou quebras de linha no começo ou no fim do texto não "
                                 "se guardam no XML do Moodle";
      e.Erros.push_back({"", 0, "", quem + ", coluna " + kColunas[k] + ": " + motivo});
    }
    if (Q.Controle != L.Controle || Q.RespostaCorreta != L.RespostaCorreta ||
        Q.NumAlternativas != L.NumAlternativas)
      e.Erros.push_back({"", 0, "", quem + ": o XML escrito não volta igual"});
  }
  return e;
}

LeituraTexto LerMoodleXml(const Perfil& P, const std::string& Arquivo, const std::string& Texto) {
  LeitorXml leitor(P, Arquivo);
  leitor.Ler(Texto);
  // Resultado returns a reference, so without the move the whole reading would be copied.
  return std::move(leitor.Resultado());
}

}  // namespace quizbanco
