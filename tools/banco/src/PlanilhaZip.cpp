// SPDX-License-Identifier: MIT
// Reading .xlsx and .ods files: libzip opens the archive in memory, libxml2
// parses its parts, and the rows go to the spreadsheet reader.
#include "quizbanco/PlanilhaZip.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "quizbanco/Planilha.h"
#include "unicode/Utf8.h"

namespace quizbanco {
namespace {

// More than any sheet of a bank: a part that unpacks beyond it is refused.
constexpr zip_uint64_t kMaiorParte = zip_uint64_t{64} << 20;

// zip_discard closes the archive without writing anything back and, unlike zip_close, reports no
// failure, which suits a deleter. It also releases the source that the archive took over in
// AbrirZip.
struct FecharZip {
  void operator()(zip_t* Z) const { zip_discard(Z); }
};
struct LiberarXml {
  void operator()(xmlDoc* D) const { xmlFreeDoc(D); }
};
using Zip = std::unique_ptr<zip_t, FecharZip>;
using Xml = std::unique_ptr<xmlDoc, LiberarXml>;

// The archive over the bytes (which must outlive it), or null.
Zip AbrirZip(const std::string& Bytes) {
  if (Bytes.empty()) return nullptr;  // libzip takes no bytes as an empty archive
  zip_error_t erro;
  zip_error_init(&erro);
  zip_source_t* fonte = zip_source_buffer_create(Bytes.data(), Bytes.size(), 0, &erro);
  if (!fonte) return nullptr;
  zip_t* z = zip_open_from_source(fonte, ZIP_RDONLY, &erro);
  // An archive that opens owns its source; after a failure the source still belongs to this
  // function and must be freed here. Freeing it after a success would release it twice.
  if (!z) zip_source_free(fonte);
  zip_error_fini(&erro);
  return Zip(z);
}

// Tells callers why a part could not be had: Falta is a name the archive lacks, Grande a size
// unknown or above kMaiorParte, Estragada data that does not open or comes out short.
enum class Parte { Lida, Falta, Grande, Estragada };

// The bytes of the part of that name.
Parte LerParte(zip_t* Z, const char* Nome, std::string& Saida) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(Z, Nome, 0, &st) != 0) return Parte::Falta;
  // The declared size is checked before any memory is taken for it. The limit, 67,108,864 bytes,
  // also lets the size fit the int that LerXml passes to libxml2.
  if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaiorParte) return Parte::Grande;
  zip_file_t* f = zip_fopen(Z, Nome, 0);
  if (!f) return Parte::Estragada;
  Saida.assign(static_cast<std::size_t>(st.size), '\0');
  zip_int64_t lidos = zip_fread(f, Saida.data(), st.size);
  zip_fclose(f);
  return lidos == static_cast<zip_int64_t>(st.size) ? Parte::Lida : Parte::Estragada;
}

// Gives null when libxml2 cannot parse the text. The options keep it off the network and stop it
// from printing its messages, so the null is the sign of failure that callers test.
Xml LerXml(const std::string& Texto) {
  return Xml(xmlReadMemory(Texto.data(), static_cast<int>(Texto.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

// libxml2 keeps the namespace prefix apart from the name, so "p" matches an element written
// text:p.
bool E(const xmlNode* N, const char* Nome) {
  return N->type == XML_ELEMENT_NODE && xmlStrcmp(N->name, BAD_CAST Nome) == 0;
}

// The match is on the local name, so "id" finds r:id but not sheetId. An absent attribute and an
// empty one both give an empty string, which atoi in the callers turns into 0.
std::string Atributo(const xmlNode* N, const char* Nome) {
  for (const xmlAttr* a = N->properties; a; a = a->next) {
    if (xmlStrcmp(a->name, BAD_CAST Nome) == 0 && a->children && a->children->content)
      return reinterpret_cast<const char*>(a->children->content);
  }
  return "";
}

// Takes a null N and returns null for it, so calls can be nested along a path and checked once at
// the end.
const xmlNode* Filho(const xmlNode* N, const char* Nome) {
  for (const xmlNode* c = N ? N->children : nullptr; c; c = c->next) {
    if (E(c, Nome)) return c;
  }
  return nullptr;
}

// The text of the <t> elements under N, outside phonetic runs (<rPh>), with
// Excel's _xHHHH_ escapes of control characters read.
void TextoXlsx(const xmlNode* N, std::string& Saida) {
  for (const xmlNode* c = N->children; c; c = c->next) {
    if (E(c, "rPh")) continue;
    if (E(c, "t")) {
      for (const xmlNode* t = c->children; t; t = t->next) {
        if (t->content) Saida += reinterpret_cast<const char*>(t->content);
      }
    } else if (c->type == XML_ELEMENT_NODE) {
      // Rich text splits a string into runs, each with its own t element, so other elements are
      // descended into and the pieces are appended in document order.
      TextoXlsx(c, Saida);
    }
  }
}

// Turns _x000A_ into a line feed. Run it once, on the joined text: _x005F_ stands for an
// underscore, so _x005F_x000A_ comes out as the literal text _x000A_, which a second pass would
// turn into a line feed.
std::string SemEscapesXlsx(const std::string& S) {
  if (S.find("_x") == std::string::npos) return S;
  std::string out;
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S.compare(i, 2, "_x") == 0 && i + 6 < S.size() && S[i + 6] == '_') {
      std::string hex = S.substr(i + 2, 4);
      char* fim = nullptr;
      unsigned long c = std::strtoul(hex.c_str(), &fim, 16);
      // The number must take up all four characters and not be a surrogate half (D800 to DFFF),
      // which has no UTF-8 form; otherwise the underscore is copied as it stands.
      if (fim == hex.c_str() + 4 && (c < 0xD800 || c >= 0xE000)) {
        unicode::AppendUtf8(out, static_cast<char32_t>(c));
        i += 6;
        continue;
      }
    }
    out += S[i];
  }
  return out;
}

// The column (from 0) of a cell reference such as "AB12", or nullopt.
std::optional<std::size_t> ColunaDe(std::string_view Ref) {
  // Letters are base 26 digits from 1 to 26: "AB" gives 1, then 1 * 26 + 2 = 28, returned as 27.
  // Testing inside the loop against 16384 (XFD, the last column of an .xlsx sheet) keeps a long
  // run of letters from overflowing.
  std::size_t col = 0, i = 0;
  for (; i < Ref.size() && Ref[i] >= 'A' && Ref[i] <= 'Z'; ++i) {
    col = col * 26 + static_cast<std::size_t>(Ref[i] - 'A' + 1);
    if (col > 16384) return std::nullopt;
  }
  if (i == 0) return std::nullopt;
  return col - 1;
}

LeituraTexto ErroDoArquivo(const std::string& Arquivo, std::string Motivo) {
  LeituraTexto l;
  l.Erro({Arquivo, 0, "", std::move(Motivo)});
  return l;
}

// The first sheet's part in a workbook: the first <sheet> of workbook.xml,
// through its relationship.
std::optional<std::string> PrimeiraFolha(zip_t* Z) {
  std::string livro, relacoes;
  if (LerParte(Z, "xl/workbook.xml", livro) != Parte::Lida) return std::nullopt;
  Xml l = LerXml(livro);
  const xmlNode* raiz = l ? xmlDocGetRootElement(l.get()) : nullptr;
  const xmlNode* folha = Filho(Filho(raiz, "sheets"), "sheet");
  if (!folha) return std::nullopt;
  std::string id = Atributo(folha, "id");
  if (LerParte(Z, "xl/_rels/workbook.xml.rels", relacoes) != Parte::Lida) return std::nullopt;
  Xml r = LerXml(relacoes);
  const xmlNode* rr = r ? xmlDocGetRootElement(r.get()) : nullptr;
  for (const xmlNode* c = rr ? rr->children : nullptr; c; c = c->next) {
    if (!E(c, "Relationship") || Atributo(c, "Id") != id) continue;
    std::string alvo = Atributo(c, "Target");
    // A target with a leading slash counts from the archive's root, and zip names carry no such
    // slash; others are relative to xl/, so "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml".
    if (alvo.starts_with("/")) return alvo.substr(1);
    return "xl/" + alvo;
  }
  return std::nullopt;
}

// The text of an .ods cell's paragraph, with its spaces, tabs and breaks.
void TextoOds(const xmlNode* N, std::string& Saida) {
  for (const xmlNode* c = N->children; c; c = c->next) {
    if (c->type == XML_TEXT_NODE && c->content) {
      Saida += reinterpret_cast<const char*>(c->content);
    } else if (E(c, "s")) {
      int n = std::atoi(Atributo(c, "c").c_str());
      // An absent count means one space, and the cap of 1000 limits what a single element can add.
      Saida.append(static_cast<std::size_t>(n < 1 ? 1 : n > 1000 ? 1000 : n), ' ');
    } else if (E(c, "tab")) {
      Saida += '\t';
    } else if (E(c, "line-break")) {
      Saida += '\n';
    } else if (E(c, "annotation")) {
      continue;  // a comment on the cell, not its text
    } else if (c->type == XML_ELEMENT_NODE) {
      TextoOds(c, Saida);
    }
  }
}

// A repeat count of an .ods row or cell, at least 1.
long Repeticoes(const xmlNode* N, const char* Nome) {
  long n = std::atol(Atributo(N, Nome).c_str());
  return n < 1 ? 1 : n;
}

// Limits that no bank's sheet reaches, against a file that repeats a cell
// with text a million times.
constexpr std::size_t kMaisColunas = 1024;
constexpr std::size_t kMaisCelulas = std::size_t{4} << 20;

}  // namespace

LeituraTexto LerXlsx(const Perfil& P, const std::string& Arquivo, const std::string& Bytes) {
  Zip z = AbrirZip(Bytes);
  if (!z) return ErroDoArquivo(Arquivo, "não é uma planilha .xlsx (não é um arquivo zip)");
  std::optional<std::string> parte = PrimeiraFolha(z.get());
  if (!parte) {
    return ErroDoArquivo(Arquivo,
                         "não é uma planilha .xlsx: falta a primeira folha da pasta de trabalho");
  }
  // Shared strings, which a workbook of numbers alone may not have.
  std::vector<std::string> comuns;
  std::string texto;
  if (LerParte(z.get(), "xl/sharedStrings.xml", texto) == Parte::Lida) {
    Xml d = LerXml(texto);
    const xmlNode* raiz = d ? xmlDocGetRootElement(d.get()) : nullptr;
    for (const xmlNode* si = raiz ? raiz->children : nullptr; si; si = si->next) {
      if (!E(si, "si")) continue;
      std::string s;
      TextoXlsx(si, s);
      // Cells refer to these strings by position, so an si without text must still take its place
      // in the list.
      comuns.push_back(SemEscapesXlsx(s));
    }
  }
  Parte lida = LerParte(z.get(), parte->c_str(), texto);
  if (lida == Parte::Grande) {
    return ErroDoArquivo(Arquivo,
                         "a primeira folha da planilha passa de 64 MB; nenhum banco de "
                         "questões chega perto disso");
  }
  Xml folha = lida == Parte::Lida ? LerXml(texto) : nullptr;
  texto = std::string();
  const xmlNode* raiz = folha ? xmlDocGetRootElement(folha.get()) : nullptr;
  if (!raiz) return ErroDoArquivo(Arquivo, "a primeira folha da planilha não pode ser lida");
  std::vector<LinhaDaPlanilha> linhas;
  std::size_t celulas = 0;
  int anterior = 0;
  for (const xmlNode* row = Filho(Filho(raiz, "sheetData"), "row"); row; row = row->next) {
    if (!E(row, "row")) continue;
    int numero = std::atoi(Atributo(row, "r").c_str());
    // Row numbers must rise: one that is missing (0), repeated or lower becomes the previous plus
    // one, so r values 3, none, 2 give 3, 4, 5.
    if (numero <= anterior) numero = anterior + 1;
    anterior = numero;
    LinhaDaPlanilha linha{numero, {}};
    for (const xmlNode* c = row->children; c; c = c->next) {
      if (!E(c, "c")) continue;
      std::size_t col = linha.Celulas.size();
      if (auto k = ColunaDe(Atributo(c, "r"))) col = *k;
      if (col < linha.Celulas.size()) continue;  // out of order: a broken file
      // Columns 0 to 1023 pass, that is up to AMJ. The column test also bounds the blanks that
      // resize adds below, which celulas does not count.
      if (col >= kMaisColunas || ++celulas > kMaisCelulas) {
        return ErroDoArquivo(Arquivo,
                             "a primeira folha da planilha tem colunas demais para um "
                             "banco de questões");
      }
      std::string tipo = Atributo(c, "t"), valor;
      if (tipo == "inlineStr") {
        if (const xmlNode* is = Filho(c, "is")) TextoXlsx(is, valor);
        valor = SemEscapesXlsx(valor);
      } else if (const xmlNode* v = Filho(c, "v")) {
        xmlChar* t = xmlNodeGetContent(v);
        valor = t ? reinterpret_cast<const char*>(t) : "";
        xmlFree(t);
        if (tipo == "s") {
          char* fim = nullptr;
          unsigned long i = std::strtoul(valor.c_str(), &fim, 10);
          // An index that is not wholly a number or lies past the list gives an empty cell rather
          // than an error.
          valor = fim != valor.c_str() && *fim == '\0' && i < comuns.size() ? comuns[i] : "";
        } else if (tipo == "str") {
          valor = SemEscapesXlsx(valor);
        }
      }
      // Fills the skipped columns with blanks so that an index is a sheet column: A1 followed by
      // C1 gives col 2, a resize from 1 to 2, and the value at index 2.
      linha.Celulas.resize(col);
      linha.Celulas.push_back(std::move(valor));
    }
    linhas.push_back(std::move(linha));
  }
  return LerLinhasDaPlanilha(P, Arquivo, std::move(linhas));
}

LeituraTexto LerOds(const Perfil& P, const std::string& Arquivo, const std::string& Bytes) {
  Zip z = AbrirZip(Bytes);
  if (!z) return ErroDoArquivo(Arquivo, "não é uma planilha .ods (não é um arquivo zip)");
  std::string texto;
  Parte lida = LerParte(z.get(), "content.xml", texto);
  if (lida == Parte::Falta)
    return ErroDoArquivo(Arquivo, "não é uma planilha .ods: falta content.xml");
  if (lida == Parte::Grande) {
    return ErroDoArquivo(Arquivo,
                         "o conteúdo da planilha passa de 64 MB; nenhum banco de "
                         "questões chega perto disso");
  }
  Xml doc = lida == Parte::Lida ? LerXml(texto) : nullptr;
  texto = std::string();
  const xmlNode* raiz = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  const xmlNode* tabela = Filho(Filho(Filho(raiz, "body"), "spreadsheet"), "table");
  if (!tabela) return ErroDoArquivo(Arquivo, "a planilha .ods não tem nenhuma tabela");
  std::vector<LinhaDaPlanilha> linhas;
  std::size_t celulas = 0;
  int numero = 0;
  auto demais = [&] {
    return ErroDoArquivo(Arquivo,
                         "a primeira tabela da planilha tem células demais para um banco de "
                         "questões");
  };
  // Rows may sit inside row groups and header rows.
  std::vector<const xmlNode*> pilha = {tabela->children};
  // Each entry is the next sibling to visit at one depth, so groups nest without recursion and
  // rows still come out in document order.
  while (!pilha.empty()) {
    const xmlNode* row = pilha.back();
    if (!row) {
      pilha.pop_back();
      continue;
    }
    // Has to move on before the push below, after which back() is the child level.
    pilha.back() = row->next;
    if (E(row, "table-row-group") || E(row, "table-header-rows") || E(row, "table-rows")) {
      pilha.push_back(row->children);
      continue;
    }
    if (!E(row, "table-row")) continue;
    LinhaDaPlanilha linha;
    for (const xmlNode* c = row->children; c; c = c->next) {
      if (!E(c, "table-cell") && !E(c, "covered-table-cell")) continue;
      std::string valor;
      bool primeiro = true;
      for (const xmlNode* p = c->children; p; p = p->next) {
        if (!E(p, "p")) continue;
        // Decided by primeiro and not by valor being empty, so an empty first paragraph still
        // leaves its line break.
        if (!primeiro) valor += '\n';
        primeiro = false;
        TextoOds(p, valor);
      }
      long n = Repeticoes(c, "number-columns-repeated");
      if (valor.empty()) {
        // Empty cells stretch to the sheet's last column; only those
        // before a cell with text count.
        linha.Celulas.resize(linha.Celulas.size() +
                             static_cast<std::size_t>(std::min<long>(n, kMaisColunas + 1)));
        // A size of 1025 stands for "too many": it stays there however many blanks follow, a later
        // cell with text is refused, and blanks at the row's end are trimmed. Three texts and
        // 16381 empty cells thus grow to 1025 and shrink back to 3.
        if (linha.Celulas.size() > kMaisColunas) linha.Celulas.resize(kMaisColunas + 1);
        continue;
      }
      for (long k = 0; k < n; ++k) {
        if (linha.Celulas.size() > kMaisColunas || ++celulas > kMaisCelulas) return demais();
        linha.Celulas.push_back(valor);
      }
    }
    while (!linha.Celulas.empty() && linha.Celulas.back().empty()) linha.Celulas.pop_back();
    if (linha.Celulas.size() > kMaisColunas) return demais();
    long n = Repeticoes(row, "number-rows-repeated");
    // Empty rows are not passed on but still advance numero, so that later rows keep their place
    // in the sheet.
    if (linha.Celulas.empty()) {
      numero += static_cast<int>(std::min<long>(n, 1 << 24));  // empty rows, to the sheet's end
      continue;
    }
    for (long k = 0; k < n; ++k) {
      // Counts blanks too, since each copy stores the whole row; testing on each pass stops a huge
      // repeat count early.
      if ((celulas += linha.Celulas.size()) > kMaisCelulas) return demais();
      linha.Linha = ++numero;
      linhas.push_back(linha);
    }
  }
  return LerLinhasDaPlanilha(P, Arquivo, std::move(linhas));
}

}  // namespace quizbanco
