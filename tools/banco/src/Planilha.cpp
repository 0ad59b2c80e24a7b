// SPDX-License-Identifier: MIT
// Reading and writing the spreadsheet forms of a bank, TSV and CSV.
#include "quizbanco/Planilha.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string_view>

#include "paradox/CodePage.h"
#include "quizbanco/TextoComum.h"
#include "unicode/Utf8.h"

namespace quizbanco {
namespace {

using namespace texto;

std::string Citar(const Dialeto& D, const std::string& S) {
  const char especiais[] = {D.Separador, '\n', '\r', '"', D.Escapes ? '\\' : '"', '\0'};
  if (S.find_first_of(especiais) == std::string::npos) return S;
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
    char c = i + 1 < S.size() ? S[i + 1] : '\0';
    if (S[i] == '\\' && (c == '\\' || c == 't' || c == 'n' || c == 'r')) {
      out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : '\\';
      ++i;
    } else {
      out += S[i];
    }
  }
  return out;
}

// One line of cells; a quoted cell may span several lines of the file.
struct Registro {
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
    ++i;
  }
  return false;
}

// Splits the text into records; false, with Erro set, for a quote that never
// closes.
class Separador {
 public:
  Separador(std::string_view Texto, char Sep) : t_(Texto), sep_(Sep) {
    if (t_.starts_with("\xEF\xBB\xBF")) t_.remove_prefix(3);
    fins_[0] = Sep;
  }

  // The next record, or false at the end of the text.
  bool Proximo(Registro& R, std::string& Erro) {
    if (i_ >= t_.size()) return false;
    R = {linha_, {}, {}, true};
    std::size_t inicio = i_;
    while (true) {
      std::string celula;
      if (i_ < t_.size() && t_[i_] == '"') {
        int abre = linha_;
        ++i_;
        while (true) {
          if (i_ >= t_.size()) {
            Erro = "as aspas abertas na linha " + std::to_string(abre) + " não se fecham";
            i_ = t_.size();
            return true;
          }
          char c = t_[i_++];
          if (c == '"') {
            if (i_ < t_.size() && t_[i_] == '"') {
              celula += '"';
              ++i_;
              continue;
            }
            break;
          }
          if (c == '\n' || (c == '\r' && (i_ >= t_.size() || t_[i_] != '\n'))) ++linha_;
          celula += c;
        }
        // As spreadsheets do, anything between the closing quote and the
        // separator belongs to the cell.
        std::size_t fim = t_.find_first_of(fins_, i_);
        celula += t_.substr(i_, fim - i_);
        i_ = fim == std::string_view::npos ? t_.size() : fim;
      } else {
        std::size_t fim = t_.find_first_of(fins_, i_);
        celula = t_.substr(i_, fim - i_);
        i_ = fim == std::string_view::npos ? t_.size() : fim;
        R.SemAspas.push_back(R.Celulas.size());
      }
      R.Celulas.push_back(std::move(celula));
      if (i_ < t_.size() && t_[i_] == sep_) {
        ++i_;
        continue;
      }
      break;
    }
    R.Utf8 = unicode::IsValidUtf8(t_.substr(inicio, i_ - inicio));
    if (i_ < t_.size()) {
      i_ += t_.substr(i_).starts_with("\r\n") ? 2 : 1;
      ++linha_;
    }
    return true;
  }

 private:
  std::string_view t_;
  char sep_;
  char fins_[4] = {'\t', '\r', '\n', '\0'};  // the separator and the line ends
  std::size_t i_ = 0;
  int linha_ = 1;
};

// How the separator is named in messages.
const char* NomeDoSeparador(char Sep) {
  return Sep == '\t'  ? "separadas por tabulação"
         : Sep == ';' ? "separadas por ponto e vírgula"
         : Sep == ',' ? "separadas por vírgula"
                      : "uma em cada coluna";
}

// The separator of a text: the dialect's own when its first line holds it,
// else the first of tab, semicolon and comma that the line holds (none of
// the column names has one), so that a sheet saved with another separator
// than its extension says is still read.
char SeparadorDoTexto(std::string_view Texto, char Proprio) {
  std::string_view linha = Texto.substr(0, Texto.find_first_of("\r\n"));
  if (linha.find(Proprio) != std::string_view::npos) return Proprio;
  for (char c : {'\t', ';', ','}) {
    if (linha.find(c) != std::string_view::npos) return c;
  }
  return Proprio;
}

std::string ErroDoCabecalho(const std::vector<std::string>& Lidas,
                            const std::vector<std::string>& Colunas, char Sep) {
  std::string certo =
      "o cabeçalho deve ser: " + Juntar(Colunas, " ") + " (" + NomeDoSeparador(Sep) + ")";
  if (Lidas.size() > Colunas.size() && std::equal(Colunas.begin(), Colunas.end(), Lidas.begin())) {
    std::size_t extra = Colunas.size();
    std::string qual = Lidas[extra].empty() ? "sem nome" : "\"" + Lidas[extra] + "\"";
    return "o cabeçalho tem uma coluna a mais, a " + std::to_string(extra + 1) + "ª, " + qual +
           ", depois de " + Colunas.back() + " (apague-a na planilha); " + certo;
  }
  return certo;
}

constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

// UTF-16 code units as UTF-8; an unpaired half or a last odd byte is U+FFFD.
std::string DeUtf16(std::string_view B, bool BigEndian) {
  std::string out;
  out.reserve(B.size());
  auto unidade = [&](std::size_t i) -> char32_t {
    auto a = static_cast<unsigned char>(B[i]), b = static_cast<unsigned char>(B[i + 1]);
    return BigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  std::size_t i = 0;
  for (; i + 1 < B.size(); i += 2) {
    char32_t u = unidade(i);
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < B.size()) {
      char32_t baixa = unidade(i + 2);
      if (baixa >= 0xDC00 && baixa < 0xE000) {
        unicode::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (baixa - 0xDC00));
        i += 2;
        continue;
      }
    }
    unicode::AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
  }
  if (i < B.size()) unicode::AppendUtf8(out, 0xFFFD);
  return out;
}

// Whether the text holds at least one UTF-8 sequence of more than one byte:
// a text that does and also holds other bytes is UTF-8 gone wrong, not a
// text of another encoding.
bool TemSequenciaUtf8(std::string_view T) {
  for (std::size_t i = 0; i < T.size(); ++i) {
    if (static_cast<unsigned char>(T[i]) >= 0x80 && unicode::SequenceLength(T, i) > 1) return true;
  }
  return false;
}

// The line (from 1) of the first byte that starts no UTF-8 sequence.
int LinhaDoPrimeiroErroUtf8(std::string_view T) {
  int linha = 1;
  for (std::size_t i = 0; i < T.size();) {
    if (T[i] == '\n' || (T[i] == '\r' && (i + 1 >= T.size() || T[i + 1] != '\n'))) ++linha;
    std::size_t n = unicode::SequenceLength(T, i);
    if (n == 0) return linha;
    i += n;
  }
  return linha;
}

}  // namespace

std::optional<Codificacao> AchaCodificacao(std::string_view Nome) {
  std::string n;
  for (char c : Nome) {
    if (c != '-' && c != '_') n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (n == "utf8") return Codificacao::Utf8;
  if (n == "utf16" || n == "utf16le" || n == "unicode") return Codificacao::Utf16;
  if (n == "windows1252" || n == "cp1252" || n == "ansi") return Codificacao::Windows1252;
  return std::nullopt;
}

std::string NomesDasCodificacoes() { return "utf-8, utf-16 ou windows-1252"; }

std::string ParaUtf8(std::string_view Bytes, Codificacao C) {
  std::string out(kMarcaUtf8);
  switch (C) {
    case Codificacao::Automatica:
    case Codificacao::Utf8:
      if (Bytes.starts_with(kMarcaUtf8)) Bytes.remove_prefix(kMarcaUtf8.size());
      out += Bytes;
      break;
    case Codificacao::Utf16: {
      bool be = Bytes.starts_with("\xFE\xFF");
      if (be || Bytes.starts_with("\xFF\xFE")) Bytes.remove_prefix(2);
      out += DeUtf16(Bytes, be);
      break;
    }
    case Codificacao::Windows1252:
      out += paradox::DecodeToUtf8(Bytes, 1252);
      break;
  }
  return out;
}

std::vector<std::string> ColunasTsv(const Perfil& P) {
  std::vector<std::string> c = {"Controle", "Pergunta",       "A", "B", "C", "D", "RespostaCorreta",
                                "Sugestao", "NumAlternativas"};
  if (P.SegundaSugestao) c.push_back("Sugestao1");
  return c;
}

std::string EscreverPlanilha(const Perfil& P, const Dialeto& D,
                             const std::vector<Questao>& Questoes) {
  const char sep[] = {D.Separador, '\0'};
  std::string out = Juntar(ColunasTsv(P), sep) + "\n";
  auto citar = [&](const std::string& S) { return Citar(D, S); };
  for (const Questao& Q : Questoes) {
    std::vector<std::string> c = {std::to_string(Q.Controle), citar(Q.Pergunta)};
    for (const std::string& A : Q.Alternativas) c.push_back(citar(A));
    c.push_back(citar(Q.RespostaCorreta));
    c.push_back(citar(Q.Sugestao));
    c.push_back(Q.NumAlternativas ? std::to_string(*Q.NumAlternativas) : "");
    if (P.SegundaSugestao) c.push_back(citar(Q.Sugestao1));
    out += Juntar(c, sep) + "\n";
  }
  return out;
}

// The questions of a sheet's rows, the first row not empty its header.
void LerRegistros(const Perfil& P, const std::string& Arquivo,
                  const std::function<bool(Registro&)>& Proximo, bool escapes, char sep,
                  LeituraTexto& saida) {
  std::vector<std::string> colunas = ColunasTsv(P);
  auto erro = [&](int Linha, std::string Motivo) {
    saida.Erro({Arquivo, Linha, "", std::move(Motivo)});
  };
  bool cabecalho = false;
  // Rows of separators alone (a sheet's empty rows), in runs: the first
  // line of the run and how many rows.
  int semTextoDesde = 0, semTexto = 0;
  auto anotarSemTexto = [&] {
    if (semTexto == 0) return;
    saida.Anotar({semTextoDesde,
                  semTexto == 1
                      ? std::string("a linha só tem separadores, sem texto; ficou de fora")
                      : "esta e as " + std::to_string(semTexto - 1) +
                            " linhas seguintes só têm separadores, sem texto; "
                            "ficaram de fora",
                  "", ""});
    semTexto = 0;
  };
  for (Registro r; Proximo(r);) {
    if (escapes) {
      for (std::size_t k : r.SemAspas) r.Celulas[k] = Desescapar(r.Celulas[k]);
    }
    if (r.Celulas.size() == 1 && r.Celulas[0].empty()) continue;
    if (std::all_of(r.Celulas.begin(), r.Celulas.end(),
                    [](const std::string& C) { return C.empty(); })) {
      if (semTexto++ == 0) semTextoDesde = r.Linha;
      continue;
    }
    anotarSemTexto();
    if (!r.Utf8) {
      erro(r.Linha, "o texto não é UTF-8 válido");
      if (!cabecalho) return;
      continue;
    }
    if (!cabecalho) {
      if (r.Celulas != colunas) {
        erro(r.Linha, ErroDoCabecalho(r.Celulas, colunas, sep));
        return;
      }
      cabecalho = true;
      continue;
    }
    const std::vector<std::string>& c = r.Celulas;
    if (c.size() != colunas.size()) {
      erro(r.Linha,
           Plural(c.size(), "coluna", "colunas") + "; devem ser " + std::to_string(colunas.size()));
      continue;
    }
    // A NUL byte (a binary file, or a sheet saved badly) has no place in a
    // table's text: said here, at the input's line and column.
    bool nulo = false;
    for (std::size_t k = 0; k < c.size(); ++k) {
      if (c[k].find('\0') == std::string::npos) continue;
      saida.Erro({Arquivo, r.Linha, colunas[k],
                  "o texto tem um caractere nulo (o byte 0), que as tabelas não guardam"});
      nulo = true;
    }
    if (nulo) continue;
    Questao q;
    q.Linha = r.Linha;
    auto controle = Inteiro(c[0]);
    if (!controle) {
      erro(r.Linha, "coluna Controle: deve ser um número inteiro de -32767 a 32767");
      continue;
    }
    q.Controle = *controle;
    q.Pergunta = c[1];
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
    saida.Aceitar(std::move(q));
  }
  anotarSemTexto();
  if (!cabecalho && saida.Erros.empty()) erro(1, "arquivo vazio: falta o cabeçalho");
}

LeituraTexto LerPlanilha(const Perfil& P, const Dialeto& D, const std::string& Arquivo,
                         const std::string& Texto) {
  LeituraTexto saida;
  auto erro = [&](int Linha, std::string Motivo) {
    saida.Erro({Arquivo, Linha, "", std::move(Motivo)});
  };
  // A file of earlier versions of this tool has backslash escapes and never
  // a quoted cell; a spreadsheet's file has quotes where a cell needs them,
  // and its backslashes are only backslashes.
  // The text as UTF-8: what its byte-order mark says, else UTF-8 when it
  // is, else Windows-1252 when nothing in it is UTF-8.
  std::string_view corpo = Texto;
  std::string convertido;
  if (corpo.starts_with("\xFF\xFE") || corpo.starts_with("\xFE\xFF")) {
    convertido = DeUtf16(corpo.substr(2), corpo.starts_with("\xFE\xFF"));
    corpo = convertido;
  } else if (corpo.starts_with(kMarcaUtf8)) {
    corpo.remove_prefix(kMarcaUtf8.size());
  } else if (!unicode::IsValidUtf8(corpo) && !TemSequenciaUtf8(corpo)) {
    saida.Anotar({LinhaDoPrimeiroErroUtf8(corpo),
                  "o texto não é UTF-8 e foi lido como Windows-1252, como o Excel grava "
                  "\"Texto (separado por tabulações)\" e CSV; se os acentos não estiverem "
                  "certos, diga a codificação do arquivo com --codificacao",
                  "", ""});
    convertido = paradox::DecodeToUtf8(corpo, 1252);
    corpo = convertido;
  }
  const char sep = SeparadorDoTexto(corpo, D.Separador);
  // Read twice, keeping one row at a time: first to tell whether the
  // escapes of earlier files apply, then for the questions.
  bool escapes = D.Escapes && sep == '\t';
  Registro lido;
  std::string aspas;
  for (Separador s(corpo, sep); escapes && s.Proximo(lido, aspas) && aspas.empty();) {
    if (lido.SemAspas.size() != lido.Celulas.size()) escapes = false;
    for (const std::string& c : lido.Celulas) escapes = escapes && !BarraSolta(c);
  }
  aspas.clear();
  Separador s(corpo, sep);
  auto proximo = [&](Registro& R) {
    if (!s.Proximo(R, aspas)) return false;
    if (!aspas.empty()) {
      erro(R.Linha, aspas);
      return false;
    }
    return true;
  };
  LerRegistros(P, Arquivo, proximo, escapes, sep, saida);
  return saida;
}

LeituraTexto LerLinhasDaPlanilha(const Perfil& P, const std::string& Arquivo,
                                 std::vector<LinhaDaPlanilha> Linhas) {
  const std::size_t n = ColunasTsv(P).size();
  std::vector<Registro> registros;
  registros.reserve(Linhas.size());
  for (LinhaDaPlanilha& L : Linhas) {
    std::vector<std::string>& c = L.Celulas;
    // A sheet keeps no empty cell at the end of a row: the row has the
    // columns of the header, and more only where a cell beyond has text.
    while (c.size() > n && c.back().empty()) c.pop_back();
    if (c.size() < n) c.resize(n);
    registros.push_back({L.Linha, std::move(c), {}, true});
  }
  LeituraTexto saida;
  std::size_t i = 0;
  auto proximo = [&](Registro& R) {
    if (i >= registros.size()) return false;
    R = std::move(registros[i++]);
    return true;
  };
  LerRegistros(P, Arquivo, proximo, false, '\0', saida);
  return saida;
}

}  // namespace quizbanco
