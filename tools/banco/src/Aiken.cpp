// SPDX-License-Identifier: MIT
// Reading and writing the Aiken form of a bank.
#include "quizbanco/Aiken.h"

#include <string_view>

#include "quizbanco/TextoComum.h"
#include "unicode/Utf8.h"

namespace quizbanco {
namespace {

using namespace texto;

// "A) texto", "A)texto" or "A. texto": the letter (any capital, as Moodle
// reads it).
bool EhAlternativa(std::string_view L) {
  // A ")" needs nothing after it, so "A)" is an alternative with empty text, while "." needs a
  // space or tab as well: "A.B" stays ordinary text.
  if (L.size() < 2 || L[0] < 'A' || L[0] > 'Z') return false;
  return L[1] == ')' || (L[1] == '.' && L.size() >= 3 && (L[2] == ' ' || L[2] == '\t'));
}

// The letter an answer line gives: its first character, as in "ANSWER: B"
// or "ANSWER: B (Lisboa)"; 0 when it gives none.
char LetraDaResposta(std::string_view Resposta) {
  if (Resposta.empty() || Resposta[0] < 'A' || Resposta[0] > 'Z') return 0;
  // A letter that runs on into other characters is no answer: "B (Lisboa)" gives B, "Brasil" gives
  // 0.
  if (Resposta.size() > 1 && std::string_view(" \t(").find(Resposta[1]) == std::string_view::npos)
    return 0;
  return Resposta[0];
}

bool EhResposta(std::string_view L) { return L.starts_with("ANSWER:"); }

// Reads line by line with one question open at a time: inicio_ other than 0 means a question is
// open, alternatives collect under it, and its answer line closes it through Fechar.
class LeitorAiken {
 public:
  explicit LeitorAiken(const std::string& Arquivo) : arquivo_(Arquivo) {}

  void Ler(std::string_view Texto) {
    PorLinha linhas(Texto);
    int numero = 0;
    for (std::string_view linha; linhas.Proxima(linha);) {
      ++numero;
      std::string_view t = Aparar(linha);
      // The line is reported here and the flag keeps Fechar from accepting a question that lost
      // one of its lines.
      if (!unicode::IsValidUtf8(t)) {
        Erro(numero, "o texto não é UTF-8 válido");
        estragada_ = true;
        continue;
      }
      if (t.size() < 2) continue;
      if (EhAlternativa(t)) {
        if (inicio_ == 0) {
          Erro(numero, "alternativa sem pergunta antes");
          continue;
        }
        // letras_ and alternativas_ grow together, so the letter at a position belongs to the text
        // at the same position; Fechar relies on this.
        letras_ += t[0];
        alternativas_.emplace_back(Aparar(t.substr(2)));
      } else if (EhResposta(t)) {
        if (inicio_ == 0) {
          Erro(numero, "linha ANSWER: sem pergunta antes");
          continue;
        }
        // 7 is the length of "ANSWER:".
        Fechar(Aparar(t.substr(7)));
      } else {
        // Plain text after alternatives starts another question, so the open one ended without its
        // answer. It is reported at its own first line and dropped before the new one begins.
        if (inicio_ != 0 && !alternativas_.empty()) {
          Erro(inicio_, "falta a linha ANSWER: depois das alternativas");
          Limpar();
        }
        // Moodle takes only the last line before the alternatives as the
        // question: an earlier one is said, not joined to it.
        if (inicio_ != 0) {
          resultado_.Anotar({inicio_,
                             "o texto \"" + pergunta_ +
                                 "\" ficou de fora: a pergunta é só a última linha antes das "
                                 "alternativas, como o Moodle lê o Aiken",
                             "linha antes da pergunta", "linhas antes da pergunta"});
        }
        inicio_ = numero;
        pergunta_ = t;
      }
    }
    // At the end of the text a question still open never met its answer line.
    if (inicio_ != 0) Erro(inicio_, "falta a linha ANSWER: depois das alternativas");
  }

  LeituraTexto& Resultado() { return resultado_; }

 private:
  void Erro(int Linha, std::string Motivo) {
    resultado_.Erro({arquivo_, Linha, "", std::move(Motivo)});
  }

  // numero_ is left alone, since it counts across questions.
  void Limpar() {
    inicio_ = 0;
    pergunta_.clear();
    letras_.clear();
    alternativas_.clear();
    estragada_ = false;
  }

  // An answer line that names none of the alternatives makes a question
  // Moodle cannot read either; other shapes are questions the bank cannot
  // hold, left out with a note.
  void Fechar(std::string_view Resposta) {
    // The answer is checked before the shape: alternatives A, B, C with answer D are an error,
    // with answer B only a note.
    char letra = LetraDaResposta(Resposta);
    if (letra == 0 || letras_.find(letra) == std::string::npos) {
      Erro(inicio_, "a linha ANSWER: deve dar a letra de uma das alternativas (" +
                        std::string(Resposta.empty() ? "está vazia"
                                                     : "dá \"" + std::string(Resposta) + "\"") +
                        ")");
    } else if (letras_ != "ABCD") {
      // "ABCDE" is noted as five alternatives, "ACBD" as out of order. The final true marks the
      // note as standing for the whole question.
      resultado_.Anotar(
          {inicio_,
           (letras_.size() == 4
                ? "a questão com as alternativas " + letras_ + " fora da ordem"
                : "a questão de " + Plural(letras_.size(), "alternativa", "alternativas")) +
               " ficou de fora: o banco só guarda questões com as alternativas A, B, C e D",
           "questão de outro tipo", "questões de outro tipo", true});
    } else if (!estragada_) {
      Questao q;
      q.Linha = inicio_;
      // Only accepted questions take a number, so there are no gaps: when the second of three is
      // left out, the third becomes 2.
      q.Controle = ++numero_;
      q.Pergunta = pergunta_;
      for (std::size_t k = 0; k < 4; ++k) q.Alternativas[k] = alternativas_[k];
      q.RespostaCorreta = std::string(1, letra);
      resultado_.Aceitar(std::move(q));
    }
    Limpar();
  }

  std::string arquivo_;
  int inicio_ = 0;  // line of the question being read, or 0
  int numero_ = 0;
  std::string pergunta_;
  std::string letras_;
  std::vector<std::string> alternativas_;
  bool estragada_ = false;
  LeituraTexto resultado_;
};

// Why Aiken cannot hold the text, or "".
std::string Impossivel(const std::string& T, bool Pergunta) {
  // Tested before the spaces, because Aparar strips line ends too and a text ending in one would
  // otherwise get the wrong reason.
  if (T.find_first_of("\r\n") != std::string::npos)
    return "o Aiken guarda cada texto numa só linha, e este tem quebras de linha";
  if (Aparar(T) != T) return "espaços no começo ou no fim do texto não se guardam no Aiken";
  // Alternatives are exempt from this and the next test: their letter prefix makes the line long
  // enough and fixes how it is read.
  if (Pergunta && T.size() < 2) return "o Aiken pula linhas de menos de dois caracteres";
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
      // Errors are gathered without stopping, so one run names every text that does not fit.
      if (!motivo.empty())
        e.Erros.push_back({"", 0, "", quem + ", coluna " + Coluna + ": " + motivo});
    };
    conferir(Q.Pergunta, "Pergunta", true);
    for (int k = 0; k < 4; ++k) conferir(Q.Alternativas[k], kLetras[k], false);
    auto nota = [&](std::string Texto, const char* Um, const char* Varios) {
      // The note's line field holds the question's number here, as no file has been read.
      e.Notas.push_back({Q.Controle, std::move(Texto), Um, Varios});
    };
    // Reading back numbers by position, so question 5 standing fourth would return as 4.
    if (Q.Controle != static_cast<int>(i) + 1)
      nota("o número " + std::to_string(Q.Controle) +
               " ficou de fora (o Aiken numera pela ordem: " + std::to_string(i + 1) + ")",
           "número de questão", "números de questão");
    if (!Q.Sugestao.empty()) nota("a sugestão ficou de fora", "sugestão", "sugestões");
    if (P.SegundaSugestao && !Q.Sugestao1.empty())
      nota("a segunda sugestão ficou de fora", "segunda sugestão", "segundas sugestões");
    // A blank value also differs from 0 and is noted as "vazio".
    if (Q.NumAlternativas != 0)
      nota("NumAlternativas (" +
               (Q.NumAlternativas ? std::to_string(*Q.NumAlternativas) : std::string("vazio")) +
               ") ficou de fora",
           "NumAlternativas", "NumAlternativas");

    // The blank line only separates questions for the eye; the reader skips it.
    if (i > 0) e.Texto += "\n";
    e.Texto += Q.Pergunta + "\n";
    for (int k = 0; k < 4; ++k)
      e.Texto += std::string(kLetras[k]) + ") " + Q.Alternativas[k] + "\n";
    e.Texto += "ANSWER: " + Q.RespostaCorreta + "\n";
  }
  if (!e.Erros.empty()) return e;
  // The text is read back as a last check, reached only when each text passed on its own.
  LeituraTexto volta = LerAiken(P, "", e.Texto);
  bool igual = volta.Erros.empty() && volta.Questoes.size() == Questoes.size();
  for (std::size_t i = 0; igual && i < Questoes.size(); ++i) {
    const Questao& a = Questoes[i];
    const Questao& b = volta.Questoes[i];
    // The number, suggestions and NumAlternativas are not compared: Aiken does not carry them, and
    // the notes above cover them. The loop ends at the first difference.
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
  // Resultado returns a reference, so without the move the whole result would be copied; the
  // reader is not used afterwards.
  return std::move(leitor.Resultado());
}

}  // namespace quizbanco
