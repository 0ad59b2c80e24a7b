// SPDX-License-Identifier: MIT
// Helpers shared by the readers and writers of the bank's text forms and by
// the messages of the bank tool.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quizbanco::texto {

inline constexpr const char* kLetras[] = {"A", "B", "C", "D"};

// The lines of a text without their line ends ("\r\n", "\n" or a lone
// "\r"); a UTF-8 byte-order mark at the start is dropped. Throws nothing.
std::vector<std::string_view> Linhas(std::string_view Texto);

// The same lines one at a time, without a list of them all.
class PorLinha {
 public:
  explicit PorLinha(std::string_view Texto);
  // The next line; false after the last.
  bool Proxima(std::string_view& Linha);

 private:
  std::string_view resto_;
  bool fim_;
};

// S without its leading and trailing spaces, tabs and line ends.
std::string_view Aparar(std::string_view S);

// The integer S spells, from -32767 to 32767, or nullopt.
std::optional<int> Inteiro(std::string_view S);

// "1 questão", "2 questões".
std::string Plural(std::size_t N, const char* Um, const char* Varios);

// The items joined with Sep between them.
std::string Juntar(const std::vector<std::string>& Itens, const char* Sep);

// The items as a choice: "a", "a ou b", "a, b ou c".
std::string UmEntre(const std::vector<std::string>& Itens);

}  // namespace quizbanco::texto
