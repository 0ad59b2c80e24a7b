// SPDX-License-Identifier: MIT
// Reading and writing the Aiken form of a bank.
#include "quizbanco/Aiken.h"

#include <string_view>

#include "TextoComum.h"
#include "unicode/Utf8.h"

namespace quizbanco {
namespace {

using namespace texto;

// "A) texto" or "A. texto": the letter (any capital, as Moodle reads it).
bool EhAlternativa(std::string_view L) {
  // A bare "A)" is only two characters once trimmed, so it counts as question text. Letters past D
  // are accepted here and refused in Fechar, which sees the whole run of letters.
  return L.size() >= 3 && L[0] >= 'A' && L[0] <= 'Z' && (L[1] == ')' || L[1] == '.') &&
         (L[2] == ' ' || L[2] == '\t');
}

bool EhResposta(std::string_view L) { return L.starts_with("ANSWER:"); }

// Gathers one question at a time from the trimmed lines: question text, then alternatives, then
// the ANSWER: line, which makes Fechar check and store it. An inicio_ other than 0 means that a
// question is open.
class LeitorAiken {
 public:
  explicit LeitorAiken(const std::string& Arquivo) : arquivo_(Arquivo) {}

  void Ler(std::string_view Texto) {
    std::vector<std::string_view> linhas = Linhas(Texto);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
      int numero = static_cast<int>(i) + 1;
      std::string_view t = Aparar(linhas[i]);
      if (!unicode::IsValidUtf8(t)) {
        // The question is still read on to its ANSWER: line, so that the numbering of later ones
        // holds, but Fechar does not store it.
        Erro(numero, "o texto não é UTF-8 válido");
        estragada_ = true;
        continue;
      }
      // Blank lines are dropped here and do not end a question: two stretches of question text
      // with a blank line between them are joined.
      if (t.size() < 2) continue;
      if (EhAlternativa(t)) {
        if (inicio_ == 0) {
          Erro(numero, "alternativa sem pergunta antes");
          continue;
        }
        letras_ += t[0];
        alternativas_.emplace_back(Aparar(t.substr(2)));
      } else if (EhResposta(t)) {
        if (inicio_ == 0) {
          Erro(numero, "linha ANSWER: sem pergunta antes");
          continue;
        }
        Fechar(Aparar(t.substr(7)));
      } else {
        // Question text after alternatives starts a new question, so the open one lacks its
        // answer. It is reported at its first line and still uses up a number, as a refused
        // question does in Fechar.
        if (inicio_ != 0 && !alternativas_.empty()) {
          Erro(inicio_, "falta a linha ANSWER: depois das alternativas");
          ++numero_;
          Limpar();
        }
        if (inicio_ == 0) inicio_ = numero;
        // A question may span several lines; they are kept apart by "\n".
        if (!pergunta_.empty()) pergunta_ += '\n';
        pergunta_ += t;
      }
    }
    if (inicio_ != 0) Erro(inicio_, "falta a linha ANSWER: depois das alternativas");
  }

  LeituraTexto& Resultado() { return resultado_; }

 private:
  void Erro(int Linha, std::string Motivo) {
    resultado_.Erros.push_back({arquivo_, Linha, "", std::move(Motivo)});
  }

  // Resets what belongs to one question. numero_ and resultado_ run through the whole file and
  // must stay.
  void Limpar() {
    inicio_ = 0;
    pergunta_.clear();
    letras_.clear();
    alternativas_.clear();
    estragada_ = false;
  }

  void Fechar(std::string_view Resposta) {
    Questao q;
    q.Linha = inicio_;
    // Counted before the checks, so a refused question leaves a gap: if the second of three is
    // bad, the others are still 1 and 3.
    q.Controle = ++numero_;
    bool certa = true;
    // Tests number and order at once: "ABC" gives the count message, "ABDC" the order message.
    // Once it equals "ABCD", alternativas_ has exactly four entries, which the copying loop below
    // relies on.
    if (letras_ != "ABCD") {
      Erro(inicio_, letras_.size() == 4
                        ? "as alternativas devem ser A, B, C e D, nesta ordem"
                        : "a questão tem " + Plural(letras_.size(), "alternativa", "alternativas") +
                              "; devem ser 4 (A a D)");
      certa = false;
    } else if (Resposta.size() != 1 || Resposta[0] < 'A' || Resposta[0] > 'D') {
      Erro(inicio_, "a linha ANSWER: deve dar a letra da alternativa certa, de A a D");
      certa = false;
    }
    if (certa && !estragada_) {
      q.Pergunta = pergunta_;
      for (std::size_t k = 0; k < 4; ++k) q.Alternativas[k] = alternativas_[k];
      q.RespostaCorreta = std::string(Resposta);
      resultado_.Questoes.push_back(std::move(q));
    }
    Limpar();
  }

  std::string arquivo_;
  int inicio_ = 0;  // line of the question being read, or 0
  int numero_ = 0;
  std::string pergunta_;
  // Grows in step with alternativas_: the letter at index k belongs to the text at index k.
  std::string letras_;
  std::vector<std::string> alternativas_;
  bool estragada_ = false;
  LeituraTexto resultado_;
};

// Why Aiken cannot hold the text, or "".
std::string Impossivel(const std::string& T, bool Pergunta) {
  if (T.find_first_of("\r\n") != std::string::npos)
    return "o Aiken guarda cada texto numa só linha, e este tem quebras de linha";
  // The reader trims every line, so outer spaces would be lost.
  if (Aparar(T) != T) return "espaços no começo ou no fim do texto não se guardam no Aiken";
  if (Pergunta && T.size() < 2) return "o Aiken pula linhas de menos de dois caracteres";
  // For example, the question "B. Quem foi?" would be read as alternative B.
  if (Pergunta && (EhAlternativa(T) || EhResposta(T)))
    return "a pergunta seria lida como alternativa ou como linha ANSWER:";
  return "";
}

}  // namespace

EscritaTexto EscreverAiken(const Perfil& P, const std::vector<Questao>& Questoes) {
  EscritaTexto e;
  for (std::size_t i = 0; i < Questoes.size(); ++i) {
    const Questao& Q = Questoes[i];
    std::string quem = "questão " + std::to_string(Q.Controle);
    auto conferir = [&](const std::string& Texto, const char* Coluna, bool Pergunta) {
      std::string motivo = Impossivel(Texto, Pergunta);
      if (!motivo.empty())
        e.Erros.push_back({"", 0, "", quem + ", coluna " + Coluna + ": " + motivo});
    };
    conferir(Q.Pergunta, "Pergunta", true);
    for (int k = 0; k < 4; ++k) conferir(Q.Alternativas[k], kLetras[k], false);
    auto nota = [&](std::string Texto, const char* Um, const char* Varios) {
      // The note's line field carries the question number here, as a bank being written has no
      // source lines.
      e.Notas.push_back({Q.Controle, std::move(Texto), Um, Varios});
    };
    // A question numbered 5 in fourth place would be read back as 4.
    if (Q.Controle != static_cast<int>(i) + 1)
      nota("o número " + std::to_string(Q.Controle) +
               " ficou de fora (o Aiken numera pela ordem: " + std::to_string(i + 1) + ")",
           "número de questão", "números de questão");
    if (!Q.Sugestao.empty()) nota("a sugestão ficou de fora", "sugestão", "sugestões");
    if (P.SegundaSugestao && !Q.Sugestao1.empty())
      nota("a segunda sugestão ficou de fora", "segunda sugestão", "segundas sugestões");
    // An empty optional also differs from 0, so a blank value is noted too, as "vazio".
    if (Q.NumAlternativas != 0)
      nota("NumAlternativas (" +
               (Q.NumAlternativas ? std::to_string(*Q.NumAlternativas) : std::string("vazio")) +
               ") ficou de fora",
           "NumAlternativas", "NumAlternativas");

    if (i > 0) e.Texto += "\n";
    e.Texto += Q.Pergunta + "\n";
    for (int k = 0; k < 4; ++k)
      e.Texto += std::string(kLetras[k]) + ") " + Q.Alternativas[k] + "\n";
    e.Texto += "ANSWER: " + Q.RespostaCorreta + "\n";
  }
  // Each question has been checked by now, so the caller gets all the problems at once.
  if (!e.Erros.empty()) return e;
  LeituraTexto volta = LerAiken(P, "", e.Texto);
  bool igual = volta.Erros.empty() && volta.Questoes.size() == Questoes.size();
  for (std::size_t i = 0; igual && i < Questoes.size(); ++i) {
    const Questao& a = Questoes[i];
    const Questao& b = volta.Questoes[i];
    igual = a.Pergunta == b.Pergunta && a.Alternativas == b.Alternativas &&
            a.RespostaCorreta == b.RespostaCorreta;
    if (!igual)
      e.Erros.push_back(
          {"", 0, "",
           "questão " + std::to_string(a.Controle) + ": o Aiken escrito não volta igual"});
  }
  return e;
}

LeituraTexto LerAiken(const Perfil&, const std::string& Arquivo, const std::string& Texto) {
  LeitorAiken leitor(Arquivo);
  leitor.Ler(Texto);
  return std::move(leitor.Resultado());
}

}  // namespace quizbanco
