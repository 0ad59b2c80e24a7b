// SPDX-License-Identifier: MIT
// Reading and writing the TSV form of a bank.
#include "quizbanco/Tsv.h"

#include <string_view>

#include "TextoComum.h"
#include "unicode/Utf8.h"

namespace quizbanco {
namespace {

using namespace texto;

// Turns questions into tab-separated text and back, with one column list shared by both
// directions. Writing quotes a cell that holds a special character. Reading first splits the whole
// text into records, deciding on the way whether backslashes are escapes, and then checks the
// header and converts row by row. A bad row adds an error and is skipped, while a bad header ends
// the reading. Cells are taken by position, so the column order, the writer and the reader must
// change together.
std::string Citar(const std::string& S) {
  // The backslash is in the list because of the reader: one quoted cell turns escape decoding off
  // for the whole file. Written bare, a text such as C:\temp could come back with a tab in it.
  if (S.find_first_of("\t\n\r\"\\") == std::string::npos) return S;
  std::string out = "\"";
  for (char c : S) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A cell without quotes, with the backslash escapes of earlier files.
std::string Desescapar(std::string_view S) {
  std::string out;
  for (std::size_t i = 0; i < S.size(); ++i) {
    // A backslash at the very end gets '\0' as its partner, matches no escape and is kept as it
    // stands.
    char c = i + 1 < S.size() ? S[i + 1] : '\0';
    if (S[i] == '\\' && (c == '\\' || c == 't' || c == 'n' || c == 'r')) {
      out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : '\\';
      // Both characters of the pair are consumed, so two backslashes followed by t give one
      // backslash and a t, not a tab.
      ++i;
    } else {
      out += S[i];
    }
  }
  return out;
}

// One line of cells; a quoted cell may span several lines of the file.
struct Registro {
  // The line where the record starts, counted from 1; errors in the record are reported there even
  // if a quoted cell runs on.
  int Linha = 0;
  std::vector<std::string> Celulas;
  std::vector<std::size_t> SemAspas;  // the cells written without quotes
  bool Utf8 = true;
};

// Whether a backslash in S is not one of the escapes \\, \t, \n, \r.
bool BarraSolta(std::string_view S) {
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] != '\\') continue;
    char c = i + 1 < S.size() ? S[i + 1] : '\0';
    if (c != '\\' && c != 't' && c != 'n' && c != 'r') return true;
    // Skips the partner, so the second backslash of a pair is not taken for the start of another
    // escape.
    ++i;
  }
  return false;
}

// Splits the text into records; false, with Erro set, for a quote that never
// closes.
class Separador {
 public:
  // Keeps a view, not a copy, so the text must outlive this object. A byte-order mark left in
  // place would become part of the first header cell and make it differ from "Controle".
  explicit Separador(std::string_view Texto) : t_(Texto) {
    if (t_.starts_with("\xEF\xBB\xBF")) t_.remove_prefix(3);
  }

  // The next record, or false at the end of the text.
  bool Proximo(Registro& R, std::string& Erro) {
    if (i_ >= t_.size()) return false;
    // Every field is reset because the caller moves the previous record away and passes the same
    // object again.
    R = {linha_, {}, {}, true};
    std::size_t inicio = i_;
    while (true) {
      std::string celula;
      // A quote opens a quoted cell as its first character; further in, as in a"b, it is ordinary
      // text.
      if (i_ < t_.size() && t_[i_] == '"') {
        int abre = linha_;
        ++i_;
        while (true) {
          if (i_ >= t_.size()) {
            Erro = "as aspas abertas na linha " + std::to_string(abre) + " não se fecham";
            // Jumping to the end makes the next call return false. This call still returns true,
            // with R.Linha set and no cell added for the open quote, so the caller has to look at
            // Erro before it uses R.
            i_ = t_.size();
            return true;
          }
          char c = t_[i_++];
          if (c == '"') {
            // A doubled quote stands for one: "a""b" gives a"b.
            if (i_ < t_.size() && t_[i_] == '"') {
              celula += '"';
              ++i_;
              continue;
            }
            break;
          }
          // A "\r\n" pair counts once, at its '\n'; a lone '\r' counts by itself. The characters
          // stay in the cell unchanged.
          if (c == '\n' || (c == '\r' && (i_ >= t_.size() || t_[i_] != '\n'))) ++linha_;
          celula += c;
        }
        // As spreadsheets do, anything between the closing quote and the tab
        // belongs to the cell.
        std::size_t fim = t_.find_first_of("\t\r\n", i_);
        // If no delimiter follows, fim is npos and substr stops at the end of the text. For "ab"cd
        // the cell becomes abcd.
        celula += t_.substr(i_, fim - i_);
        i_ = fim == std::string_view::npos ? t_.size() : fim;
      } else {
        std::size_t fim = t_.find_first_of("\t\r\n", i_);
        celula = t_.substr(i_, fim - i_);
        i_ = fim == std::string_view::npos ? t_.size() : fim;
        R.SemAspas.push_back(R.Celulas.size());
      }
      R.Celulas.push_back(std::move(celula));
      // A tab promises another cell, even at the end of the text, so a trailing tab yields a last
      // empty cell.
      if (i_ < t_.size() && t_[i_] == '\t') {
        ++i_;
        continue;
      }
      break;
    }
    // Checks the raw bytes of the record, quotes included and line end excluded.
    R.Utf8 = unicode::IsValidUtf8(t_.substr(inicio, i_ - inicio));
    if (i_ < t_.size()) {
      i_ += t_.substr(i_).starts_with("\r\n") ? 2 : 1;
      ++linha_;
    }
    return true;
  }

 private:
  std::string_view t_;
  std::size_t i_ = 0;
  int linha_ = 1;
};

std::string ErroDoCabecalho(const std::vector<std::string>& Lidas,
                            const std::vector<std::string>& Colunas) {
  std::string certo =
      "o cabeçalho deve ser: " + Juntar(Colunas, " ") + " (separadas por tabulação)";
  // The size test comes first so that std::equal never reads past the end of Lidas. With nine
  // expected columns and a blank tenth, the message names column 10 as "sem nome"; further extras
  // are not named.
  if (Lidas.size() > Colunas.size() && std::equal(Colunas.begin(), Colunas.end(), Lidas.begin())) {
    std::size_t extra = Colunas.size();
    std::string qual = Lidas[extra].empty() ? "sem nome" : "\"" + Lidas[extra] + "\"";
    return "o cabeçalho tem uma coluna a mais, a " + std::to_string(extra + 1) + "ª, " + qual +
           ", depois de " + Colunas.back() + " (apague-a na planilha); " + certo;
  }
  return certo;
}

}  // namespace

std::vector<std::string> ColunasTsv(const Perfil& P) {
  std::vector<std::string> c = {"Controle", "Pergunta",       "A", "B", "C", "D", "RespostaCorreta",
                                "Sugestao", "NumAlternativas"};
  // Comes last so that the indexes 0 to 8 used by the reader are the same for both kinds of
  // profile.
  if (P.SegundaSugestao) c.push_back("Sugestao1");
  return c;
}

std::string EscreverTsv(const Perfil& P, const std::vector<Questao>& Questoes) {
  std::string out = Juntar(ColunasTsv(P), "\t") + "\n";
  for (const Questao& Q : Questoes) {
    std::vector<std::string> c = {std::to_string(Q.Controle), Citar(Q.Pergunta)};
    for (const std::string& A : Q.Alternativas) c.push_back(Citar(A));
    c.push_back(Citar(Q.RespostaCorreta));
    c.push_back(Citar(Q.Sugestao));
    // No value becomes an empty cell, which the reader turns back into nullopt; a zero is written
    // as 0 and stays distinct from it.
    c.push_back(Q.NumAlternativas ? std::to_string(*Q.NumAlternativas) : "");
    if (P.SegundaSugestao) c.push_back(Citar(Q.Sugestao1));
    out += Juntar(c, "\t") + "\n";
  }
  return out;
}

LeituraTexto LerTsv(const Perfil& P, const std::string& Arquivo, const std::string& Texto) {
  std::vector<std::string> colunas = ColunasTsv(P);
  LeituraTexto saida;
  auto erro = [&](int Linha, std::string Motivo) {
    saida.Erros.push_back({Arquivo, Linha, "", std::move(Motivo)});
  };
  // A file of earlier versions of this tool has backslash escapes and never
  // a quoted cell; a spreadsheet's file has quotes where a cell needs them,
  // and its backslashes are only backslashes.
  Separador s(Texto);
  // All records are held before any is converted, since a quoted cell or a loose backslash near
  // the end changes how the first rows are read.
  std::vector<Registro> registros;
  Registro lido;
  std::string aspas;
  bool escapes = true;
  while (s.Proximo(lido, aspas)) {
    if (!aspas.empty()) {
      erro(lido.Linha, aspas);
      break;
    }
    // The counts differ as soon as one cell was quoted, which marks the file as one without
    // escapes.
    if (lido.SemAspas.size() != lido.Celulas.size()) escapes = false;
    for (const std::string& c : lido.Celulas) escapes = escapes && !BarraSolta(c);
    registros.push_back(std::move(lido));
  }
  bool cabecalho = false;
  for (Registro& r : registros) {
    if (escapes) {
      for (std::size_t k : r.SemAspas) r.Celulas[k] = Desescapar(r.Celulas[k]);
    }
    // A blank line is a record with one empty cell. It is skipped even ahead of the header.
    if (r.Celulas.size() == 1 && r.Celulas[0].empty()) continue;
    if (!r.Utf8) {
      erro(r.Linha, "o texto não é UTF-8 válido");
      // Without a readable header the columns cannot be trusted, so nothing further is read.
      if (!cabecalho) return saida;
      continue;
    }
    if (!cabecalho) {
      if (r.Celulas != colunas) {
        erro(r.Linha, ErroDoCabecalho(r.Celulas, colunas));
        return saida;
      }
      cabecalho = true;
      continue;
    }
    const std::vector<std::string>& c = r.Celulas;
    if (c.size() != colunas.size()) {
      erro(r.Linha,
           std::to_string(c.size()) + " colunas; devem ser " + std::to_string(colunas.size()));
      continue;
    }
    Questao q;
    q.Linha = r.Linha;
    auto controle = Inteiro(c[0]);
    if (!controle) {
      erro(r.Linha, "coluna Controle: deve ser um número inteiro de -32767 a 32767");
      continue;
    }
    q.Controle = *controle;
    q.Pergunta = c[1];
    // The alternatives A to D are cells 2 to 5.
    for (std::size_t k = 0; k < 4; ++k) q.Alternativas[k] = c[2 + k];
    q.RespostaCorreta = c[6];
    q.Sugestao = c[7];
    if (c[8].empty()) {
      q.NumAlternativas = std::nullopt;
    } else if (auto n = Inteiro(c[8])) {
      q.NumAlternativas = *n;
    } else {
      erro(r.Linha,
           "coluna NumAlternativas: deve ser um número inteiro de -32767 a 32767 ou vazia");
      continue;
    }
    if (P.SegundaSugestao) q.Sugestao1 = c[9];
    saida.Questoes.push_back(std::move(q));
  }
  // Reached with an empty text or one of blank lines; if a quote never closed, that error already
  // explains the lack of a header.
  if (!cabecalho && saida.Erros.empty()) erro(1, "arquivo vazio: falta o cabeçalho");
  return saida;
}

}  // namespace quizbanco
