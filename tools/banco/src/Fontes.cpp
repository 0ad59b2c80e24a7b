// SPDX-License-Identifier: MIT
// Fonts for the scripts of a bank's texts: which script each character is
// in, and whether an installed font has it.
#include "quizbanco/Fontes.h"

#include <array>
#include <map>
#include <optional>
#include <string_view>

#include "unicode/Utf8.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fontconfig/fontconfig.h>
#endif

namespace quizbanco {
namespace {

// The character sets Windows fonts declare (the values of <wingdi.h>).
constexpr int kGreek = 161, kRussian = 204, kHebrew = 177, kArabic = 178, kThai = 222,
              kShiftJis = 128, kHangul = 129, kChineseSimplified = 134;

// Each script is a single object whose address identifies it: the ranges point to it and
// AvisosDeFontes uses that address as the key. The name and the Debian package go into the
// warning; the character set is used by the Windows search.
constexpr Escrita kGrego{"grego", "fonts-dejavu-core", kGreek};
constexpr Escrita kCirilico{"cirílico", "fonts-dejavu-core", kRussian};
constexpr Escrita kHebraico{"hebraico", "fonts-dejavu-core", kHebrew};
constexpr Escrita kArabe{"árabe", "fonts-dejavu-core", kArabic};
constexpr Escrita kTailandes{"tailandês", "fonts-thai-tlwg", kThai};
constexpr Escrita kJapones{"japonês", "fonts-noto-cjk", kShiftJis};
constexpr Escrita kCoreano{"coreano", "fonts-noto-cjk", kHangul};
constexpr Escrita kChines{"chinês", "fonts-noto-cjk", kChineseSimplified};

// Both ends belong to the range. Several ranges may point to the same script, as the two Greek
// ones do.
struct Faixa {
  char32_t Primeiro, Ultimo;
  const Escrita* E;
};

// Unicode blocks of each script.
constexpr std::array kFaixas = {
    Faixa{0x0370, 0x03FF, &kGrego},     Faixa{0x1F00, 0x1FFF, &kGrego},
    Faixa{0x0400, 0x052F, &kCirilico},  Faixa{0x0590, 0x05FF, &kHebraico},
    Faixa{0xFB1D, 0xFB4F, &kHebraico},  Faixa{0x0600, 0x06FF, &kArabe},
    Faixa{0x0750, 0x077F, &kArabe},     Faixa{0xFB50, 0xFDFF, &kArabe},
    Faixa{0xFE70, 0xFEFF, &kArabe},     Faixa{0x0E00, 0x0E7F, &kTailandes},
    Faixa{0x3040, 0x30FF, &kJapones},   Faixa{0x31F0, 0x31FF, &kJapones},
    Faixa{0x1100, 0x11FF, &kCoreano},   Faixa{0x3130, 0x318F, &kCoreano},
    Faixa{0xAC00, 0xD7AF, &kCoreano},   Faixa{0x3400, 0x4DBF, &kChines},
    Faixa{0x4E00, 0x9FFF, &kChines},    Faixa{0xF900, 0xFAFF, &kChines},
};

}  // namespace

// U+0416 falls between 0x0400 and 0x052F and gives kCirilico. A character in no range, such as an
// accented Latin letter, gives nullptr and asks for no font.
const Escrita* EscritaDe(char32_t Caractere) {
  for (const Faixa& F : kFaixas) {
    if (Caractere >= F.Primeiro && Caractere <= F.Ultimo) return F.E;
  }
  return nullptr;
}

#ifdef _WIN32

// Here the question is whether some font declares the script's character set; the characters
// themselves are not looked at.
bool HaFonteInstalada(const Escrita& E, const std::u32string&) {
  HDC tela = GetDC(nullptr);
  if (tela == nullptr) return true;  // nothing to ask: no warning on a guess
  LOGFONTW pedido{};
  pedido.lfCharSet = static_cast<BYTE>(E.ConjuntoWindows);
  bool achou = false;
  // The face name in pedido is empty, so fonts of every name with this character set are listed.
  // The callback cannot capture and still be a function pointer, so the result travels through the
  // LPARAM.
  EnumFontFamiliesExW(
      tela, &pedido,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM Achou) -> int {
        *reinterpret_cast<bool*>(Achou) = true;
        // Zero ends the listing: one font is enough.
        return 0;
      },
      reinterpret_cast<LPARAM>(&achou), 0);
  ReleaseDC(nullptr, tela);
  return achou;
}

#else

// Here the script is ignored and the characters in use decide. One single font must have all of
// them; two fonts that cover half each do not count.
bool HaFonteInstalada(const Escrita&, const std::u32string& Caracteres) {
  // A configuration of its own, freed after the question (the library's
  // default one would live until the program ends).
  FcConfig* configuracao = FcInitLoadConfigAndFonts();
  if (configuracao == nullptr) return true;  // nothing to ask: no warning on a guess
  FcCharSet* conjunto = FcCharSetCreate();
  for (char32_t C : Caracteres) FcCharSetAddChar(conjunto, static_cast<FcChar32>(C));
  FcPattern* padrao = FcPatternCreate();
  FcPatternAddCharSet(padrao, FC_CHARSET, conjunto);
  // The family is asked for only because the list needs some field; just the number of fonts found
  // matters.
  FcObjectSet* campos = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fontes = FcFontList(configuracao, padrao, campos);
  const bool achou = fontes != nullptr && fontes->nfont > 0;
  // The list may be null and is tested first. The pattern keeps its own hold on the character set,
  // so both are released.
  if (fontes != nullptr) FcFontSetDestroy(fontes);
  FcObjectSetDestroy(campos);
  FcPatternDestroy(padrao);
  FcCharSetDestroy(conjunto);
  FcConfigDestroy(configuracao);
  return achou;
}

#endif

// Gives one warning per script, not per text. The font search comes in as a function, so the scan
// does not depend on the fonts of the machine.
std::vector<Problema> AvisosDeFontes(
    const Perfil& P, const Tabelas& T,
    const std::function<bool(const Escrita&, const std::u32string&)>& HaFonte) {
  // Each script in the order first met, where, and the characters used.
  struct Uso {
    Problema Lugar;
    std::u32string Caracteres;
  };
  std::vector<const Escrita*> ordem;
  std::map<const Escrita*, Uso> usos;
  auto ler = [&](const std::string& Tabela, int Linha, const char* Coluna,
                 std::string_view Texto) {
    // The loop has no step of its own: NextCodePoint moves i past the character it reads, and the
    // other branches advance by one byte.
    for (std::size_t i = 0; i < Texto.size();) {
      // ASCII belongs to no script of the table.
      if (static_cast<unsigned char>(Texto[i]) < 0x80) {
        ++i;
        continue;
      }
      const std::optional<char32_t> c = unicode::NextCodePoint(Texto, i);
      // A malformed byte is skipped, so the rest of the text is still examined.
      if (!c) {
        ++i;
        continue;
      }
      const Escrita* e = EscritaDe(*c);
      if (e == nullptr) continue;
      // An existing entry is left alone, so Lugar stays the first place where the script was met.
      // Cyrillic on rows 3 and 9 is reported at row 3.
      auto [uso, novo] = usos.try_emplace(e, Uso{{Tabela, Linha, Coluna, ""}, {}});
      if (novo) ordem.push_back(e);
      // Each character is kept once, which keeps the question to HaFonte short however long the
      // bank is.
      if (uso->second.Caracteres.find(*c) == std::u32string::npos)
        uso->second.Caracteres += *c;
    }
  };
  for (std::size_t i = 0; i < T.Perguntas.size(); ++i) {
    const LinhaPergunta& L = T.Perguntas[i];
    const int linha = static_cast<int>(i) + 1;
    ler(P.TabelaPerguntas, linha, "Pergunta", L.Pergunta);
    ler(P.TabelaPerguntas, linha, "Sugestao", L.Sugestao);
    // The second suggestion is examined only when NumAlternativas is 2, the same condition under
    // which VerificarPerguntas requires it.
    if (P.SegundaSugestao && L.NumAlternativas == 2)
      ler(P.TabelaPerguntas, linha, "Sugestao1", L.Sugestao1);
  }
  for (std::size_t i = 0; i < T.Alternativas.size(); ++i) {
    ler(P.TabelaAlternativas, static_cast<int>(i) + 1, "Descricao", T.Alternativas[i].Descricao);
  }
  std::vector<Problema> saida;
  // Follows ordem and not the map, whose order depends on addresses.
  for (const Escrita* e : ordem) {
    Uso& uso = usos.at(e);
    if (HaFonte(*e, uso.Caracteres)) continue;
    uso.Lugar.Texto = std::string("o texto está em ") + e->Nome +
                      ", e nenhuma fonte instalada tem essas letras: a janela mostraria caixas "
                      "vazias no lugar delas (no Debian, instale " +
                      e->PacoteDebian + ")";
    saida.push_back(std::move(uso.Lugar));
  }
  return saida;
}

}  // namespace quizbanco
