// SPDX-License-Identifier: MIT
// HTML and Markdown to plain text, with libxml2 and cmark.
#include "quizbanco/Marcacao.h"

#include <cmark.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace quizbanco {
namespace {

// Turns HTML or Markdown into plain text and tells the caller what was lost on the way. Markdown
// is first rendered to HTML, so both forms end in the same walk over a libxml2 tree. The walk
// appends to one output string, and each rule for spaces and line breaks looks at that string's
// last character, so nodes must be visited in document order. Media, scripts and styles go to the
// caller's list of omissions, and a flag records whether there was formatting that plain text
// cannot hold.
bool NoConjunto(const std::set<std::string_view>& Conjunto, const xmlChar* Nome) {
  return Nome && Conjunto.contains(reinterpret_cast<const char*>(Nome));
}

// Elements that stand on lines of their own. br is handled apart, because two of them in a row
// must leave an empty line while two block edges must not.
const std::set<std::string_view> kBlocos = {
    "p",       "div",     "h1",      "h2",      "h3",     "h4",         "h5",
    "h6",      "li",      "ul",      "ol",      "dl",     "dt",         "dd",
    "tr",      "table",   "caption", "pre",     "hr",     "form",       "blockquote",
    "section", "article", "header",  "footer",  "figure", "figcaption", "address",
    "aside",   "nav",     "main",    "details", "summary"};
// Elements that lose nothing as plain text. html and body belong here because HtmlParaTexto wraps
// its input in them.
const std::set<std::string_view> kSimples = {"html", "body", "p", "br", "div", "span"};
const std::set<std::string_view> kCelulas = {"td", "th"};
const std::set<std::string_view> kMidias = {"img",   "video", "audio", "iframe", "object",
                                            "embed", "svg",   "math",  "canvas", "picture"};
const std::set<std::string_view> kSemTexto = {"script", "style",    "head",
                                              "title",  "template", "noscript"};

// An absent attribute and an empty one both give "". xmlGetProp returns a copy that the caller
// must free.
std::string Atributo(xmlNode* No, const char* Nome) {
  xmlChar* v = xmlGetProp(No, reinterpret_cast<const xmlChar*>(Nome));
  if (!v) return "";
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

// Collects the visible text of a parsed document.
class TextoVisivel {
 public:
  explicit TextoVisivel(std::vector<std::string>& Omitidos) : omitidos_(Omitidos) {}

  // Visits No and its following siblings; Elemento calls back here for the children, so the
  // recursion is as deep as the markup is nested.
  void Percorrer(xmlNode* No, bool Pre) {
    for (xmlNode* n = No; n; n = n->next) {
      if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
        Escrever(reinterpret_cast<const char*>(n->content), Pre);
      } else if (n->type == XML_ELEMENT_NODE) {
        Elemento(n, Pre);
      }
    }
  }

  bool Formatado() const { return formatado_; }

  // Trims the end of the collected text itself, so it is meant for after the walk.
  std::string Final() {
    while (!saida_.empty() && (saida_.back() == '\n' || saida_.back() == ' ')) saida_.pop_back();
    return saida_;
  }

 private:
  void Elemento(xmlNode* N, bool Pre) {
    std::string nome = reinterpret_cast<const char*>(N->name);
    if (!kSimples.contains(nome) || ((nome == "div" || nome == "span") && N->properties))
      formatado_ = true;
    if (nome == "br") {
      Quebra();
      return;
    }
    if (NoConjunto(kSemTexto, N->name)) {
      if (nome == "script" || nome == "style")
        omitidos_.push_back(nome == "script" ? "script" : "estilo CSS");
      return;
    }
    // The subtree is skipped, so an img inside a picture is not listed again. For src
    // "fotos/mapa.png" and alt "Brasil" the entry is: imagem "mapa.png" (Brasil). Without a slash,
    // find_last_of gives npos, and npos + 1 is 0, which keeps the whole name.
    if (NoConjunto(kMidias, N->name)) {
      std::string desc = nome == "img" ? "imagem" : "mídia <" + nome + ">";
      std::string fonte = Atributo(N, "src");
      std::string alt = Atributo(N, "alt");
      if (!fonte.empty()) desc += " \"" + fonte.substr(fonte.find_last_of('/') + 1) + "\"";
      if (!alt.empty()) desc += " (" + alt + ")";
      omitidos_.push_back(desc);
      return;
    }
    bool bloco = NoConjunto(kBlocos, N->name);
    if (bloco) LinhaNova();
    // Keeps neighbouring cells apart: a row with cells a and b gives "a b". The first cell follows
    // the line break of its row and gets no space.
    if (NoConjunto(kCelulas, N->name) && !saida_.empty() && saida_.back() != '\n') Espaco();
    Percorrer(N->children, Pre || nome == "pre");
    if (bloco) LinhaNova();
  }

  void Escrever(const char* S, bool Pre) {
    if (!S) return;
    for (const char* p = S; *p; ++p) {
      char c = *p;
      if (Pre) {
        if (c == '\r') continue;
        saida_ += c;
      } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        // A run of white space shrinks to one space, and to none at the start of a line.
        Espaco();
      } else {
        saida_ += c;
      }
    }
  }

  void Espaco() {
    if (!saida_.empty() && saida_.back() != ' ' && saida_.back() != '\n') saida_ += ' ';
  }

  void SemEspacoNoFim() {
    while (!saida_.empty() && saida_.back() == ' ') saida_.pop_back();
  }

  // Adds a break each time, so "a<br><br>b" keeps its empty line.
  void Quebra() {
    SemEspacoNoFim();
    saida_ += '\n';
  }

  // Adds a break only where a line is open, so the end of one paragraph and the start of the next
  // give a single "\n".
  void LinhaNova() {
    SemEspacoNoFim();
    if (!saida_.empty() && saida_.back() != '\n') saida_ += '\n';
  }

  std::string saida_;
  std::vector<std::string>& omitidos_;
  bool formatado_ = false;
};

}  // namespace

std::string HtmlParaTexto(std::string_view Html, std::vector<std::string>& Omitidos,
                          bool* Formatado) {
  std::string fonte = "<html><body>" + std::string(Html) + "</body></html>";
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      htmlReadMemory(fonte.data(), static_cast<int>(fonte.size()), nullptr, "UTF-8",
                     HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
      &xmlFreeDoc);
  // Without a tree the input comes back as it was, and *Formatado is left untouched.
  if (!doc) return std::string(Html);
  TextoVisivel t(Omitidos);
  t.Percorrer(xmlDocGetRootElement(doc.get()), false);
  if (Formatado) *Formatado = t.Formatado();
  std::string s = t.Final();
  std::size_t inicio = s.find_first_not_of(" \n");
  return inicio == std::string::npos ? std::string() : s.substr(inicio);
}

std::string MarkdownParaTexto(std::string_view Markdown, std::vector<std::string>& Omitidos,
                              bool* Formatado) {
  // cmark's default allocator is malloc, hence std::free.
  std::unique_ptr<char, decltype(&std::free)> html(
      cmark_markdown_to_html(Markdown.data(), Markdown.size(), CMARK_OPT_DEFAULT), &std::free);
  if (!html) return std::string(Markdown);
  return HtmlParaTexto(html.get(), Omitidos, Formatado);
}

}  // namespace quizbanco
