// Helpers shared by the text forms, and their error type.
#include "quizbanco/Texto.h"

#include <charconv>
#include <cstdint>

#include "TextoComum.h"

namespace quizbanco {
namespace texto {

// Splits, trims, parses and joins text for the readers and writers of text formats, and builds
// their error message with file and line. Linhas and Aparar return views into the caller's text,
// which must outlive them.
std::vector<std::string_view> Linhas(std::string_view Texto) {
  if (Texto.starts_with("\xEF\xBB\xBF")) Texto.remove_prefix(3);
  std::vector<std::string_view> saida;
  // "a\n\nb\n" gives three lines, a, an empty one and b: the final line break adds no fourth.
  while (!Texto.empty()) {
    std::size_t fim = Texto.find('\n');
    std::string_view linha = Texto.substr(0, fim);
    if (linha.ends_with('\r')) linha.remove_suffix(1);
    saida.push_back(linha);
    if (fim == std::string_view::npos) break;
    Texto.remove_prefix(fim + 1);
  }
  return saida;
}

std::string_view Aparar(std::string_view S) {
  constexpr std::string_view kEspacos = " \t\r\n";
  std::size_t a = S.find_first_not_of(kEspacos);
  if (a == std::string_view::npos) return {};
  std::size_t b = S.find_last_not_of(kEspacos);
  return S.substr(a, b - a + 1);
}

std::optional<int> Inteiro(std::string_view S) {
  int v = 0;
  auto [fim, erro] = std::from_chars(S.data(), S.data() + S.size(), v);
  // The whole text must be the number, so "12x", " 12" and "+12" are refused, while "-5" is
  // accepted.
  if (S.empty() || erro != std::errc() || fim != S.data() + S.size()) return std::nullopt;
  // The range is symmetric, so -32768 is refused although it fits in 16 bits.
  if (v < -32767 || v > 32767) return std::nullopt;
  return v;
}

std::string Juntar(const std::vector<std::string>& Itens, const char* Sep) {
  std::string s;
  for (std::size_t i = 0; i < Itens.size(); ++i) s += (i ? Sep : "") + Itens[i];
  return s;
}

}  // namespace texto

ErroFormato::ErroFormato(const std::string& Arquivo, int Linha, const std::string& Motivo)
    : std::runtime_error(Arquivo + ", linha " + std::to_string(Linha) + ": " + Motivo),
      linha_(Linha) {}

}  // namespace quizbanco
