// SPDX-License-Identifier: MIT
#include "quizbanco/PaginaDeCodigo.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "paradox/System.h"
#include "unicode/Utf8.h"

namespace quizbanco {
namespace {

// The code pages a Portuguese bank is found in, in the order they are tried.
constexpr int kCandidatas[] = {1252, 850, 860, 437};

// Whether a character may stand in a Portuguese text: ASCII, the letters with
// the accents Portuguese writes, and the signs a teacher types.
bool Portugues(char32_t C) {
  if (C >= 0x20 && C < 0x7F) return true;
  if (C == '\t' || C == '\n' || C == '\r') return true;
  static constexpr std::u32string_view kOutros =
      U"áàâãéêíóôõúüçÁÀÂÃÉÊÍÓÔÕÚÜÇ"
      U"ºª°§€£¢¥©®™«»“”‘’„‚–—…•·¿¡×÷±µ¹²³½¼¾\u00A0";
  return kOutros.find(C) != std::u32string_view::npos;
}

// The first text of the table with a character no Portuguese text holds,
// and how many such characters its texts hold.
struct Leitura {
  std::size_t Estranhos = 0;
  std::size_t Indefinidos = 0;  // of them, bytes the code page leaves undefined
  std::size_t Linha = 0;
  int Coluna = -1;
  std::string Texto;
  char32_t Exemplo = 0;
};

bool Maiuscula(char32_t C) {
  return (C >= 'A' && C <= 'Z') || std::u32string_view(U"ÁÀÂÃÉÊÍÓÔÕÚÜÇ").find(C) != std::u32string_view::npos;
}

bool Minuscula(char32_t C) {
  return (C >= 'a' && C <= 'z') || std::u32string_view(U"áàâãéêíóôõúüç").find(C) != std::u32string_view::npos;
}

// An accented capital where Portuguese writes none: not in a word of
// capitals, not opening a word ("Água"), not a word of its own at the start
// of a sentence ("É"). Read in the wrong code page, "é um" becomes "Ú um".
bool MaiusculaFora(const std::u32string& T, std::size_t I) {
  const char32_t c = T[I];
  if (c < 0x80 || !Maiuscula(c)) return false;
  const char32_t antes = I > 0 ? T[I - 1] : 0;
  const char32_t depois = I + 1 < T.size() ? T[I + 1] : 0;
  if (Maiuscula(antes) || Maiuscula(depois) || Minuscula(depois)) return false;
  std::size_t j = I;
  while (j > 0 && T[j - 1] == ' ') --j;
  return !(j == 0 || T[j - 1] == '.' || T[j - 1] == '?' || T[j - 1] == '!' || T[j - 1] == ':');
}

Leitura Ler(const paradox::Table& T) {
  Leitura l;
  for (int f = 0; f < static_cast<int>(T.Fields().size()); ++f) {
    if (T.Fields()[f].Type != paradox::FieldType::Alpha) continue;
    for (std::size_t r = 0; r < T.RowCount(); ++r) {
      const std::string texto = T.GetText(r, f);
      std::u32string letras;
      letras.reserve(texto.size());
      for (std::size_t pos = 0; pos < texto.size();) {
        const auto byte = static_cast<unsigned char>(texto[pos]);
        if (byte < 0x80) {
          letras.push_back(byte);
          ++pos;
          continue;
        }
        const std::optional<char32_t> c = unicode::NextCodePoint(texto, pos);
        if (!c) ++pos;
        letras.push_back(c.value_or(0xFFFD));
      }
      for (std::size_t i = 0; i < letras.size(); ++i) {
        const char32_t c = letras[i];
        if (Portugues(c) && !MaiusculaFora(letras, i)) continue;
        if (c == 0xFFFD) ++l.Indefinidos;
        if (l.Estranhos++ == 0) {
          l.Linha = r + 1;
          l.Coluna = f;
          l.Texto = texto;
          l.Exemplo = c;
        }
      }
    }
  }
  return l;
}

std::string Utf8(char32_t C) {
  std::string s;
  unicode::AppendUtf8(s, C);
  return s;
}

}  // namespace

std::vector<Problema> AvisosDePaginaDeCodigo(const paradox::Table& T) {
  const Leitura declarada = Ler(T);
  if (declarada.Estranhos == 0) return {};
  std::optional<int> melhor;
  std::string comoFica;
  for (int pagina : kCandidatas) {
    if (pagina == T.CodePage()) continue;
    try {
      paradox::OpenOptions o;
      o.CodePageOverride = pagina;
      const paradox::Table outra = paradox::Table::Open(T.Path(), o);
      if (Ler(outra).Estranhos != 0) continue;
      melhor = pagina;
      comoFica = outra.GetText(declarada.Linha - 1, declarada.Coluna);
      break;
    } catch (const std::exception&) {
      return {};  // the table changed meanwhile; the next conferir tells
    }
  }
  const std::string nome = paradox::Utf8Of(paradox::FilePath(T.Path()).filename());
  const std::string exemplo = declarada.Exemplo == 0xFFFD
                                  ? "um caractere que ela não define"
                                  : "\"" + Utf8(declarada.Exemplo) + "\"";
  std::string texto = "o cabeçalho diz que os textos estão na página de código " +
                      std::to_string(T.CodePage()) + ", mas lidos nela " +
                      std::to_string(declarada.Estranhos) +
                      (declarada.Estranhos == 1 ? " caractere não é" : " caracteres não são") +
                      " de um texto em português (aqui, " + exemplo + ": \"" + declarada.Texto +
                      "\")";
  // Letters of another language in a code page that defines them all may
  // be meant (a name, a word of another language): told only when another
  // code page reads better.
  if (!melhor && declarada.Indefinidos == 0) return {};
  if (melhor) {
    texto += "; na página de código " + std::to_string(*melhor) +
             " todos se leem como português (aqui, \"" + comoFica +
             "\"): é provavelmente a página em que o banco foi escrito";
  } else {
    texto += "; nenhuma das páginas de código 1252, 850, 860 e 437 os lê como português";
  }
  return {{nome, static_cast<int>(declarada.Linha), T.Fields()[declarada.Coluna].Name, texto}};
}

}  // namespace quizbanco
