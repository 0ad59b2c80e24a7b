// SPDX-License-Identifier: MIT
// The room the window's layout gives each text, and the window's font.
#include "quizbanco/Janela.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "Layout.h"
#include "paradox/CodePage.h"
#include "quizbanco/TextoComum.h"
#include "unicode/Utf8.h"
#include "vcl/Layout.h"

namespace quizbanco {
namespace {

using namespace texto;

// Advance widths of the Windows-1252 characters, 0 without a glyph.
constexpr int kLarguras[256] = {
#include "LargurasJanela.inc"
};

// An option button's caption starts after its indicator: 13 pixels and a
// gap of 4 at 96 DPI.
constexpr int kIndicador = 17;
constexpr int kAlturaDaLinha = 13;  // the font's cell, the layout's TextHeight

const vcl::TLayoutObject* Achar(const vcl::TLayoutObject& O, std::string_view Nome) {
  if (O.Name == Nome) return &O;
  for (const vcl::TLayoutObject& C : O.Children)
    if (const vcl::TLayoutObject* a = Achar(C, Nome)) return a;
  return nullptr;
}

int Inteiro(const vcl::TLayoutObject* O, std::string_view Propriedade) {
  for (const vcl::TLayoutProperty& P : O->Properties)
    if (P.Name == Propriedade) return static_cast<int>(P.Value.Integer);
  return 0;
}

struct Geometria {
  Lugar Pergunta;
  Lugar Alternativa;
};

// The window centres a text of several lines on its control's place (the
// label and each option grow about their middle), so a text has room for
// twice the distance from that middle to what it must not reach: the
// caption's line at the top of the group box and the first option for the
// label; for an option, the label, the frame's bottom (2 pixels) and half
// the way to the next option, which may grow as well. Lengths in half
// pixels.
Geometria Ler() {
  vcl::TLayoutObject raiz = vcl::ParseLayout(gerado::kLayoutJanela, "Principal.dfm");
  const vcl::TLayoutObject* grupo = Achar(raiz, "GB1");
  const vcl::TLayoutObject* rotulo = Achar(raiz, "Label1");
  const vcl::TLayoutObject* botoes[4] = {Achar(raiz, "RB1"), Achar(raiz, "RB2"), Achar(raiz, "RB3"),
                                         Achar(raiz, "RB4")};
  auto meio = [](const vcl::TLayoutObject* O) {
    return 2 * Inteiro(O, "Top") + Inteiro(O, "Height");
  };
  // The lines of a text centred on Meio between Acima and Abaixo.
  auto linhas = [](int Meio, int Acima, int Abaixo) {
    return std::max(1, std::min(Meio - Acima, Abaixo - Meio) / kAlturaDaLinha);
  };
  Geometria g;
  g.Pergunta = {Inteiro(rotulo, "Width"),
                linhas(meio(rotulo), 2 * (kAlturaDaLinha + 2), 2 * Inteiro(botoes[0], "Top"))};
  g.Alternativa = {Inteiro(botoes[0], "Width") - kIndicador, 1000};
  for (int i = 0; i < 4; ++i) {
    int m = meio(botoes[i]);
    int acima = i > 0 ? (meio(botoes[i - 1]) + m) / 2
                      : 2 * (Inteiro(rotulo, "Top") + Inteiro(rotulo, "Height"));
    int abaixo = i < 3 ? (m + meio(botoes[i + 1])) / 2 : 2 * (Inteiro(grupo, "Height") - 2);
    g.Alternativa.Largura =
        std::min(g.Alternativa.Largura, Inteiro(botoes[i], "Width") - kIndicador);
    g.Alternativa.Linhas = std::min(g.Alternativa.Linhas, linhas(m, acima, abaixo));
  }
  return g;
}

const Geometria& Janela() {
  static const Geometria g = Ler();
  return g;
}

std::string Em1252(const std::string& Utf8) {
  std::optional<std::string> s = paradox::EncodeFromUtf8(Utf8, 1252);
  return s ? *s : std::string();
}

// The first character the window would not show as it stands, described,
// or "".
std::string Estranho(const std::string& Utf8) {
  std::size_t pos = 0;
  while (pos < Utf8.size()) {
    std::size_t inicio = pos;
    std::optional<char32_t> c = unicode::NextCodePoint(Utf8, pos);
    if (!c) return "";
    if (*c == '\n') continue;
    if (*c == '\t') return "uma tabulação, que a janela não mostra como espaço alinhado";
    if (*c == '\r') return "um retorno de carro (CR), que a janela não mostra";
    if (*c < 0x20 || *c == 0x7F) {
      char codigo[8];
      std::snprintf(codigo, sizeof codigo, "%04X", static_cast<unsigned>(*c));
      return std::string("o caractere de controle U+") + codigo + ", que a janela não mostra";
    }
    if (*c == 0xAD) return "um hífen opcional (U+00AD), que a janela não mostra";
    // Code page 1252 holds ASCII as it is.
    if (*c < 0x80 && kLarguras[*c] != 0) continue;
    std::string um = Utf8.substr(inicio, pos - inicio);
    std::string b = Em1252(um);
    if (b.size() == 1 && kLarguras[static_cast<unsigned char>(b[0])] == 0)
      return "o caractere \"" + um + "\", que a letra da janela (MS Sans Serif) não tem";
  }
  return "";
}

}  // namespace

Lugar LugarDaPergunta() { return Janela().Pergunta; }
Lugar LugarDaAlternativa() { return Janela().Alternativa; }

int LarguraNaJanela(std::string_view Texto1252) {
  int w = 0;
  for (char c : Texto1252) w += kLarguras[static_cast<unsigned char>(c)];
  return w;
}

int LinhasNaJanela(const std::string& Utf8, int Largura, std::string* Largo) {
  const int espaco = kLarguras[static_cast<unsigned char>(' ')];
  int linhas = 0;
  std::string_view resto = Utf8;
  while (true) {
    std::size_t fim = resto.find('\n');
    std::string_view linha = resto.substr(0, fim);
    int ocupadas = 1;
    int x = -1;  // no word on the line yet
    std::size_t i = 0;
    while (i < linha.size()) {
      if (linha[i] == ' ') {
        ++i;
        continue;
      }
      std::size_t f = linha.find(' ', i);
      std::string palavra(
          linha.substr(i, f == std::string_view::npos ? std::string_view::npos : f - i));
      const std::string em1252 = Em1252(palavra);
      int w = LarguraNaJanela(em1252);
      if (w > Largura) {
        // Wider than a line: on a line of its own, broken where a line ends.
        if (Largo && Largo->empty()) *Largo = palavra;
        if (x >= 0) ++ocupadas;
        x = 0;
        for (char c : em1252) {
          int l = kLarguras[static_cast<unsigned char>(c)];
          if (x > 0 && x + l > Largura) {
            ++ocupadas;
            x = 0;
          }
          x += l;
        }
      } else if (x >= 0 && x + espaco + w > Largura) {
        ++ocupadas;
        x = w;
      } else {
        x = x < 0 ? w : x + espaco + w;
      }
      i = f == std::string_view::npos ? linha.size() : f;
    }
    linhas += ocupadas;
    if (fim == std::string_view::npos) break;
    resto.remove_prefix(fim + 1);
  }
  return linhas;
}

std::vector<Problema> AvisosDaJanela(const Perfil& P, const Tabelas& T) {
  std::vector<Problema> saida;
  // The window shows a text after its number ("10 - ", the widest) or its
  // letter ("A - "); counted with the widest letter.
  std::string letra = "A - ";
  for (const char* l : {"B - ", "C - ", "D - "})
    if (LarguraNaJanela(l) > LarguraNaJanela(letra)) letra = l;
  auto caber = [&](const std::string& Tabela, int Linha, const char* Coluna,
                   const std::string& Prefixo, const std::string& Texto, Lugar L) {
    std::string largo;
    int n = LinhasNaJanela(Prefixo + Texto, L.Largura, &largo);
    if (!largo.empty()) {
      saida.push_back({Tabela, Linha, Coluna,
                       "na janela, a palavra \"" + largo + "\" tem " +
                           std::to_string(LarguraNaJanela(Em1252(largo))) + " pixels e a linha, " +
                           std::to_string(L.Largura) + ": ela fica partida entre linhas"});
    }
    if (n > L.Linhas) {
      saida.push_back({Tabela, Linha, Coluna,
                       "na janela, o texto ocupa " + std::to_string(n) +
                           " linhas e o lugar dele tem " + std::to_string(L.Linhas) +
                           ": a janela cresce para mostrá-lo (MS Sans Serif 8 a 96 DPI)"});
    }
  };
  auto mostrar = [&](const std::string& Tabela, int Linha, const char* Coluna,
                     const std::string& Texto) {
    std::string e = Estranho(Texto);
    if (!e.empty()) saida.push_back({Tabela, Linha, Coluna, "o texto tem " + e});
  };
  for (std::size_t i = 0; i < T.Perguntas.size(); ++i) {
    const LinhaPergunta& L = T.Perguntas[i];
    int linha = static_cast<int>(i) + 1;
    caber(P.TabelaPerguntas, linha, "Pergunta", "10 - ", L.Pergunta, LugarDaPergunta());
    mostrar(P.TabelaPerguntas, linha, "Pergunta", L.Pergunta);
    mostrar(P.TabelaPerguntas, linha, "Sugestao", L.Sugestao);
    if (P.SegundaSugestao && L.NumAlternativas == 2)
      mostrar(P.TabelaPerguntas, linha, "Sugestao1", L.Sugestao1);
  }
  for (std::size_t i = 0; i < T.Alternativas.size(); ++i) {
    const LinhaAlternativa& L = T.Alternativas[i];
    int linha = static_cast<int>(i) + 1;
    caber(P.TabelaAlternativas, linha, "Descricao", letra, L.Descricao, LugarDaAlternativa());
    mostrar(P.TabelaAlternativas, linha, "Descricao", L.Descricao);
  }
  return saida;
}

}  // namespace quizbanco
