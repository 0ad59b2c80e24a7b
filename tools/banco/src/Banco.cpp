// SPDX-License-Identifier: MIT
// Checks of a question bank and conversions between questions and table rows.
#include "quizbanco/Banco.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <span>
#include <string_view>

#include "paradox/CodePage.h"
#include "quiz/Esquema.h"
#include "unicode/Utf8.h"

namespace quizbanco {
namespace {

// The widths of the program's column bindings, from the bank's schema.
consteval int Largura(std::span<const quiz::Coluna> Tabela, std::string_view Coluna) {
  // Being consteval, the lookup is done while compiling, so the limits below follow the schema and
  // cost nothing at run time.
  return quiz::ColunaDe(Tabela, Coluna).Largura;
}
constexpr int kLarguraPergunta = Largura(quiz::ColunasPerguntas, "Pergunta");
constexpr int kLarguraRespostaUser = Largura(quiz::ColunasPerguntas, "RespostaUser");
constexpr int kLarguraSugestao = Largura(quiz::ColunasPerguntas, "Sugestao");
constexpr int kLarguraSugestao1 = Largura(quiz::ColunasPerguntas, "Sugestao1");
constexpr int kLarguraDescricao = Largura(quiz::ColunasAlternativas, "Descricao");
// Indexed by an alternative's position within its question, so the order matters: 0 is A and 3 is
// D.
constexpr const char* kLetras[] = {"A", "B", "C", "D"};

// The match is exact: "a", "A " and an empty text are not letters here.
bool EhLetra(const std::string& Texto) {
  return Texto == "A" || Texto == "B" || Texto == "C" || Texto == "D";
}

std::string Aspas(const std::string& Texto) { return "\"" + Texto + "\""; }

// Gathers the problems of one table or file, putting its name on each, so that the checks only say
// row, column and text.
class Coletor {
 public:
  explicit Coletor(std::string Tabela) : tabela_(std::move(Tabela)) {}

  // A Linha of 0 stands for a problem without a row, such as a missing question; the sorts put it
  // last and Problema::Descricao leaves the number out.
  void Add(int Linha, std::string Coluna, std::string Texto) {
    problemas_.push_back({tabela_, Linha, std::move(Coluna), std::move(Texto)});
  }

  // A text wider than the column binding that reads it.
  void Largura(int Linha, const char* Coluna, const std::string& Texto, int Largura) {
    // Counts characters, not bytes: "ação" is 4 characters although it takes 6 bytes in UTF-8. A
    // text of exactly Largura characters passes.
    int n = Caracteres(Texto);
    if (n > Largura) {
      Add(Linha, Coluna,
          "texto de " + std::to_string(n) + " caracteres; a coluna guarda " +
              std::to_string(Largura));
    }
  }

  // Oque must be a feminine noun, since "vazia" is appended to it.
  void Vazio(int Linha, const char* Coluna, const std::string& Texto, const char* Oque) {
    if (Texto.empty()) Add(Linha, Coluna, std::string(Oque) + " vazia");
  }

  // Gives the list itself and not a copy, which lets VerificarAlternativas sort it in place.
  std::vector<Problema>& Problemas() { return problemas_; }

 private:
  std::string tabela_;
  std::vector<Problema> problemas_;
};

std::string Intervalo(const Perfil& P) { return "de 1 a " + std::to_string(P.MaiorQuestao); }

bool NoIntervalo(const Perfil& P, int Controle) {
  return Controle >= 1 && Controle <= P.MaiorQuestao;
}

// Numero(i) is the row (or line) number under which row i is reported.
using Numeracao = std::function<int(std::size_t)>;

// Turns a position counted from 0 into a row number counted from 1.
int Identidade(std::size_t I) { return static_cast<int>(I) + 1; }

// Serves both rows of a table and questions of a text file; Numero alone decides which number a
// problem shows. Problems are appended to Saida, after those already there.
void VerificarPerguntas(const Perfil& P, const std::string& Tabela,
                        const std::vector<LinhaPergunta>& Linhas, const Numeracao& Numero,
                        std::vector<Problema>& Saida) {
  Coletor c(Tabela);
  std::map<int, int> primeira;  // question number -> first row
  for (std::size_t i = 0; i < Linhas.size(); ++i) {
    const LinhaPergunta& L = Linhas[i];
    int linha = Numero(i);
    // A number out of range is not remembered in primeira, so it is reported once per row and
    // never as a repetition. For the others emplace keeps the first row: with question 5 on rows
    // 2, 7 and 9, both 7 and 9 point back to row 2.
    if (!NoIntervalo(P, L.Controle)) {
      c.Add(linha, "Controle",
            "a questão " + std::to_string(L.Controle) + " está fora do intervalo " + Intervalo(P));
    } else if (auto [it, nova] = primeira.emplace(L.Controle, linha); !nova) {
      c.Add(linha, "Controle",
            "a questão " + std::to_string(L.Controle) + " aparece de novo (já está na linha " +
                std::to_string(it->second) + ")");
    }
    c.Vazio(linha, "Pergunta", L.Pergunta, "pergunta");
    c.Largura(linha, "Pergunta", L.Pergunta, kLarguraPergunta);
    if (L.RespostaCorreta.empty()) {
      c.Add(linha, "RespostaCorreta", "letra correta vazia; deve ser A, B, C ou D");
    } else if (!EhLetra(L.RespostaCorreta)) {
      c.Add(linha, "RespostaCorreta",
            "a letra correta " + Aspas(L.RespostaCorreta) + " não é A, B, C nem D");
    }
    c.Largura(linha, "RespostaUser", L.RespostaUser, kLarguraRespostaUser);
    c.Largura(linha, "Sugestao", L.Sugestao, kLarguraSugestao);
    if (P.SegundaSugestao) {
      c.Largura(linha, "Sugestao1", L.Sugestao1, kLarguraSugestao1);
      // A NumAlternativas without a value compares unequal to 2, so a blank asks for no second
      // suggestion.
      if (L.NumAlternativas == 2 && L.Sugestao1.empty()) {
        c.Add(linha, "Sugestao1", "NumAlternativas é 2, mas a segunda sugestão está vazia");
      }
    }
  }
  // Must come after the loop over the rows, when primeira is complete. A missing question has no
  // row to point at, hence the 0.
  for (int q = 1; q <= P.MaiorQuestao; ++q) {
    if (!primeira.contains(q)) c.Add(0, "Controle", "falta a questão " + std::to_string(q));
  }
  Saida.insert(Saida.end(), c.Problemas().begin(), c.Problemas().end());
}

// The faults of an alternative's text alone.
void VerificarDescricao(Coletor& C, int Linha, const std::string& Descricao) {
  C.Vazio(Linha, "Descricao", Descricao, "alternativa");
  C.Largura(Linha, "Descricao", Descricao, kLarguraDescricao);
}

// The position among a question's rows, not the letter, says which alternative a row is;
// ParaQuestoes reads them by the same rule. The rows of a question need not be next to each other.
void VerificarAlternativas(const Perfil& P, const std::vector<LinhaAlternativa>& Linhas,
                           std::vector<Problema>& Saida) {
  Coletor c(P.TabelaAlternativas);
  std::map<int, std::vector<int>> porQuestao;  // question number -> its rows
  for (std::size_t i = 0; i < Linhas.size(); ++i) {
    const LinhaAlternativa& L = Linhas[i];
    int linha = static_cast<int>(i) + 1;
    if (!NoIntervalo(P, L.Controle)) {
      c.Add(linha, "Controle",
            "a alternativa é da questão " + std::to_string(L.Controle) + ", fora do intervalo " +
                Intervalo(P));
    } else {
      std::vector<int>& rows = porQuestao[L.Controle];
      rows.push_back(linha);
      std::size_t k = rows.size() - 1;
      // With the letters A, C, B, D, the second and third rows are reported, as they should be B
      // and C. From the fifth row on there is no letter to compare with; the count below reports
      // the excess.
      if (k < 4 && L.Alternativa != kLetras[k]) {
        c.Add(linha, "Alternativa",
              "a " + std::to_string(k + 1) + "ª alternativa da questão " +
                  std::to_string(L.Controle) + " tem a letra " + Aspas(L.Alternativa) +
                  "; deve ser " + Aspas(kLetras[k]));
      }
    }
    // Done for rows out of range too, since the text can be wrong whatever the question number.
    VerificarDescricao(c, linha, L.Descricao);
  }
  for (int q = 1; q <= P.MaiorQuestao; ++q) {
    auto it = porQuestao.find(q);
    std::size_t n = it == porQuestao.end() ? 0 : it->second.size();
    // The problem is placed on the question's first row, or on no row when it has none. Three
    // alternatives on rows 5, 6 and 7 are reported at row 5.
    if (n != 4) {
      c.Add(n == 0 ? 0 : it->second.front(), "Controle",
            "a questão " + std::to_string(q) + " tem " + std::to_string(n) +
                (n == 1 ? " alternativa" : " alternativas") + "; devem ser 4");
    }
  }
  // The count problems were added after all the row problems, so they are sorted into place here.
  // Rows 0, 5, 2 become 2, 5, 0, and problems of the same row keep their order because the sort is
  // stable.
  std::stable_sort(c.Problemas().begin(), c.Problemas().end(),
                   [](const Problema& A, const Problema& B) {
                     auto chave = [](const Problema& X) {
                       return X.Linha == 0 ? std::numeric_limits<int>::max() : X.Linha;
                     };
                     return chave(A) < chave(B);
                   });
  Saida.insert(Saida.end(), c.Problemas().begin(), c.Problemas().end());
}

// The first character of Utf8 that code page 1252 cannot hold, or "".
std::string ForaDoCodigo(const std::string& Utf8) {
  // The whole text is tried first, so the search character by character runs only when something
  // is known not to fit.
  if (paradox::CanEncodeFromUtf8(Utf8, 1252)) return "";
  std::size_t i = 0;
  while (i < Utf8.size()) {
    // At least one byte is consumed, even if the sequence length comes back as 0 for malformed
    // text; without this the loop would not end.
    const std::size_t n = std::max<std::size_t>(unicode::SequenceLength(Utf8, i), 1);
    std::string ch = Utf8.substr(i, n);
    if (!paradox::CanEncodeFromUtf8(ch, 1252)) return ch;
    i += n;
  }
  // Reached when each piece fits alone but the whole does not. The whole text is returned, because
  // "" would tell the caller that nothing is wrong.
  return Utf8;
}

}  // namespace

// Joins only the parts that are filled in: table "T", row 3 and column "Pergunta" give "T, linha
// 3, coluna Pergunta: " and the text. With none of them the text stands alone.
std::string Problema::Descricao() const {
  std::string s = Tabela;
  if (Linha > 0) s += (s.empty() ? "" : ", ") + std::string("linha ") + std::to_string(Linha);
  if (!Coluna.empty()) s += (s.empty() ? "" : ", ") + std::string("coluna ") + Coluna;
  return s.empty() ? Texto : s + ": " + Texto;
}

// Counts code points, so a letter followed by a combining accent counts as two.
int Caracteres(const std::string& Utf8) { return static_cast<int>(unicode::CodePointCount(Utf8)); }

std::vector<Problema> Verificar(const Perfil& P, const Tabelas& T) {
  std::vector<Problema> saida;
  VerificarPerguntas(P, P.TabelaPerguntas, T.Perguntas, Identidade, saida);
  VerificarAlternativas(P, T.Alternativas, saida);
  return saida;
}

namespace {

// The question's row of the question table.
LinhaPergunta ParaLinha(const Perfil& P, const Questao& Q) {
  // RespostaUser starts out empty, as a question carries no user's answer. A second suggestion is
  // dropped when the profile has no column for it.
  return {Q.Controle, Q.Pergunta, Q.RespostaCorreta, "", Q.NumAlternativas,
          Q.Sugestao, P.SegundaSugestao ? Q.Sugestao1 : ""};
}

}  // namespace

// Each question gives four rows lettered by position, even for empty texts, so question i (from 0)
// takes rows 4i + 1 to 4i + 4.
Tabelas ParaTabelas(const Perfil& P, const std::vector<Questao>& Questoes) {
  Tabelas t;
  for (const Questao& Q : Questoes) {
    t.Perguntas.push_back(ParaLinha(P, Q));
    for (int k = 0; k < 4; ++k)
      t.Alternativas.push_back({Q.Controle, kLetras[k], Q.Alternativas[k]});
  }
  return t;
}

// Takes the alternatives by order of appearance and ignores their letters. Missing ones stay empty
// and those past the fourth are dropped without a word, so Verificar is what reveals such tables.
// The map holds pointers into T, which must not change meanwhile.
std::vector<Questao> ParaQuestoes(const Perfil& P, const Tabelas& T) {
  std::map<int, std::vector<const LinhaAlternativa*>> porQuestao;
  for (const LinhaAlternativa& A : T.Alternativas) porQuestao[A.Controle].push_back(&A);
  std::vector<Questao> saida;
  for (const LinhaPergunta& L : T.Perguntas) {
    Questao q;
    q.Controle = L.Controle;
    q.Pergunta = L.Pergunta;
    q.RespostaCorreta = L.RespostaCorreta;
    q.Sugestao = L.Sugestao;
    q.NumAlternativas = L.NumAlternativas;
    q.Sugestao1 = P.SegundaSugestao ? L.Sugestao1 : "";
    const auto& alts = porQuestao[L.Controle];
    for (std::size_t k = 0; k < 4 && k < alts.size(); ++k) q.Alternativas[k] = alts[k]->Descricao;
    saida.push_back(std::move(q));
  }
  return saida;
}

std::vector<Problema> VerificarQuestoes(const Perfil& P, const std::string& Arquivo,
                                        const std::vector<Questao>& Questoes) {
  // The alternative rows mirror the questions here, so only their texts can
  // be at fault; numbering faults are reported once, by the question rows.
  // The alternative table ParaTabelas would make holds each question's four
  // texts in turn: row 4i + k + 1 is alternative k of question i.
  std::vector<Problema> saida;
  std::vector<LinhaPergunta> perguntas;
  perguntas.reserve(Questoes.size());
  for (const Questao& Q : Questoes) perguntas.push_back(ParaLinha(P, Q));
  // Problems carry the line of the question in the text file instead of a row of a table.
  VerificarPerguntas(
      P, Arquivo, perguntas, [&](std::size_t I) { return Questoes[I].Linha; }, saida);
  Coletor alternativas(Arquivo);
  for (std::size_t i = 0; i < Questoes.size(); ++i) {
    for (std::size_t k = 0; k < 4; ++k)
      VerificarDescricao(alternativas, static_cast<int>(4 * i + k) + 1,
                         Questoes[i].Alternativas[k]);
  }
  for (const Problema& X : alternativas.Problemas()) {
    // Undoes the numbering above. Row 11 gives 10, so 10 / 4 = 2 is the question's index and 10 %
    // 4 = 2 the letter C.
    std::size_t i = static_cast<std::size_t>(X.Linha - 1);
    saida.push_back({Arquivo, Questoes[i / 4].Linha, kLetras[i % 4], X.Texto});
  }
  for (const Questao& Q : Questoes) {
    auto Conferir = [&](const std::string& Texto, const std::string& Coluna) {
      // Only the first character that does not fit is reported for each text, not every one.
      std::string ch = ForaDoCodigo(Texto);
      if (!ch.empty()) {
        saida.push_back({Arquivo, Q.Linha, Coluna,
                         "o caractere " + Aspas(ch) +
                             " não existe na página de código 1252 (Windows ocidental)"});
      }
    };
    Conferir(Q.Pergunta, "Pergunta");
    for (int k = 0; k < 4; ++k) Conferir(Q.Alternativas[k], kLetras[k]);
    Conferir(Q.RespostaCorreta, "RespostaCorreta");
    Conferir(Q.Sugestao, "Sugestao");
    if (P.SegundaSugestao) Conferir(Q.Sugestao1, "Sugestao1");
  }
  // Brings the three passes together by line of the file, with missing questions at the end.
  // Within a line the order stays row, alternatives, characters.
  std::stable_sort(saida.begin(), saida.end(), [](const Problema& A, const Problema& B) {
    auto chave = [](const Problema& X) {
      return X.Linha == 0 ? std::numeric_limits<int>::max() : X.Linha;
    };
    return chave(A) < chave(B);
  });
  return saida;
}

}  // namespace quizbanco
