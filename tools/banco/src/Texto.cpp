// SPDX-License-Identifier: MIT
// Helpers shared by the text forms, and the summary of their notes.
#include "quizbanco/Texto.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "quizbanco/TextoComum.h"

namespace quizbanco {
namespace texto {

// A line ends at \r\n, \r or \n, and a leading UTF-8 byte order mark is dropped. A final line end
// adds no empty line: "a\n\nb\n" gives "a", "" and "b". The views point into the caller's text,
// which must outlive them.
std::vector<std::string_view> Linhas(std::string_view Texto) {
  if (Texto.starts_with("\xEF\xBB\xBF")) Texto.remove_prefix(3);
  std::vector<std::string_view> saida;
  while (!Texto.empty()) {
    std::size_t fim = Texto.find_first_of("\r\n");
    saida.push_back(Texto.substr(0, fim));
    if (fim == std::string_view::npos) break;
    std::size_t depois = Texto.substr(fim).starts_with("\r\n") ? 2 : 1;
    Texto.remove_prefix(fim + depois);
  }
  return saida;
}

PorLinha::PorLinha(std::string_view Texto) : resto_(Texto), fim_(Texto.empty()) {
  if (resto_.starts_with("\xEF\xBB\xBF")) resto_.remove_prefix(3);
  // Set again now that the byte order mark is gone, so text holding just the mark yields no line,
  // as in Linhas.
  fim_ = resto_.empty();
}

bool PorLinha::Proxima(std::string_view& Linha) {
  if (fim_) return false;
  std::size_t fim = resto_.find_first_of("\r\n");
  Linha = resto_.substr(0, fim);
  if (fim == std::string_view::npos) {
    fim_ = true;
    return true;
  }
  std::size_t depois = resto_.substr(fim).starts_with("\r\n") ? 2 : 1;
  resto_.remove_prefix(fim + depois);
  fim_ = resto_.empty();
  return true;
}

std::string Plural(std::size_t N, const char* Um, const char* Varios) {
  return std::to_string(N) + " " + (N == 1 ? Um : Varios);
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
  // from_chars stops at the first character it cannot use, so requiring the end refuses "12a"; "
  // 5" and "+5" are refused as well.
  if (S.empty() || erro != std::errc() || fim != S.data() + S.size()) return std::nullopt;
  // The range is symmetric, so -32768 is refused too.
  if (v < -32767 || v > 32767) return std::nullopt;
  return v;
}

std::string Juntar(const std::vector<std::string>& Itens, const char* Sep) {
  std::string s;
  for (std::size_t i = 0; i < Itens.size(); ++i) s += (i ? Sep : "") + Itens[i];
  return s;
}

// Three items give "A, B ou C" and two "A ou B"; one stands alone, as the test for the first comes
// before the test for the last.
std::string UmEntre(const std::vector<std::string>& Itens) {
  std::string s;
  for (std::size_t i = 0; i < Itens.size(); ++i)
    s += (i == 0 ? "" : i + 1 == Itens.size() ? " ou " : ", ") + Itens[i];
  return s;
}

}  // namespace texto

// Past the limit a question is dropped and only counted, so the total accepted is Questoes.size()
// + QuestoesAlem.
void LeituraTexto::Aceitar(Questao Q) {
  if (Questoes.size() < kQuestoesGuardadas) {
    Questoes.push_back(std::move(Q));
  } else {
    ++QuestoesAlem;
  }
}

void LeituraTexto::Erro(Problema X) {
  if (Erros.size() < kGuardados) {
    Erros.push_back(std::move(X));
  } else {
    ++ErrosAlem;
  }
}

void LeituraTexto::Anotar(Nota N) {
  if (Notas.size() < kGuardados) {
    Notas.push_back(std::move(N));
    return;
  }
  // Past the limit, one note per kind is kept with a count, so memory grows with the number of
  // kinds and not of notes. Kinds are compared by their text, not by pointer.
  for (auto& [primeira, n] : NotasAlem) {
    if (std::string_view(primeira.Um) == N.Um) {
      ++n;
      return;
    }
  }
  NotasAlem.push_back({std::move(N), 1});
}

std::string ResumoDasNotas(const std::vector<Nota>& Notas,
                           const std::vector<std::pair<Nota, std::size_t>>& Alem) {
  // Holds pointers into the two arguments, valid for this call. Kinds stay in order of first
  // appearance, and one found in both lists is summed: 2 in Notas and 3 in Alem count as 5.
  std::vector<std::pair<const Nota*, std::size_t>> tipos;
  auto contar = [&](const Nota& N, std::size_t Quantas) {
    auto it = std::find_if(tipos.begin(), tipos.end(),
                           [&](const auto& T) { return std::string_view(T.first->Um) == N.Um; });
    if (it == tipos.end()) {
      tipos.push_back({&N, Quantas});
    } else {
      it->second += Quantas;
    }
  };
  // A note without a kind tells how the file was read, not what was left out.
  for (const Nota& N : Notas) {
    if (*N.Um) contar(N, 1);
  }
  for (const auto& [N, quantas] : Alem) {
    if (*N.Um) contar(N, quantas);
  }
  if (tipos.empty()) return "";
  std::vector<std::string> partes;
  for (const auto& [nota, n] : tipos) partes.push_back(texto::Plural(n, nota->Um, nota->Varios));
  return "Ficaram de fora: " + texto::Juntar(partes, ", ") + ".";
}

}  // namespace quizbanco
