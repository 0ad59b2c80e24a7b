// SPDX-License-Identifier: MIT
// Reading and writing the GIFT form of a bank.
#include "quizbanco/Gift.h"

#include <optional>
#include <string_view>

#include "TextoComum.h"
#include "unicode/Utf8.h"

namespace quizbanco {
namespace {

using namespace texto;

// Converts a bank's questions to and from GIFT text. LerGift checks the encoding and gives the
// text to a LeitorGift, whose Ler gathers lines into blocks separated by blank lines and whose
// Fechar parses each block into one Questao. NumAlternativas and Sugestao1 travel in // comments
// before the question, and the reader keeps them in meta_ until the next block closes. EscaparGift
// and DesescaparGift share this one character list, so that what one adds the other removes.
constexpr std::string_view kEspeciaisGift = "~=#{}:\\";

std::string EscaparGift(const std::string& S) {
  std::string out;
  for (char c : S) {
    if (c == '\n') {
      // A raw line break could leave a blank line inside the text, which Ler takes as the end of
      // the question.
      out += "\\n";
    } else {
      if (kEspeciaisGift.find(c) != std::string_view::npos) out += '\\';
      out += c;
    }
  }
  return out;
}

// A backslash goes away only before n or a listed character; before anything else, or at the end,
// it is kept. Two backslashes and an n give one backslash and the letter n, not a line break,
// because the first pair is consumed together.
std::string DesescaparGift(std::string_view S) {
  std::string out;
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] == '\\' && i + 1 < S.size()) {
      char c = S[i + 1];
      if (c == 'n') {
        out += '\n';
        ++i;
        continue;
      }
      if (kEspeciaisGift.find(c) != std::string_view::npos) {
        out += c;
        ++i;
        continue;
      }
    }
    out += S[i];
  }
  return out;
}

// Position of the first unescaped character of Conjunto at or after De.
std::size_t AchaLivre(std::string_view S, std::string_view Conjunto, std::size_t De) {
  for (std::size_t i = De; i < S.size(); ++i) {
    // Skips the escaped character too, so in "a\}b}" a search for } stops at index 4, not 2.
    if (S[i] == '\\') {
      ++i;
    } else if (Conjunto.find(S[i]) != std::string_view::npos) {
      return i;
    }
  }
  return std::string_view::npos;
}

struct Resposta {
  bool Certa = false;
  std::string Texto;
};

struct Metadados {
  // Zero stands for no comment at all, while an empty optional means a comment with nothing after
  // the = sign.
  std::optional<int> NumAlternativas = 0;
  std::string Sugestao1;
};

class LeitorGift {
 public:
  LeitorGift(const Perfil& P, const std::string& Arquivo) : perfil_(P), arquivo_(Arquivo) {}

  void Ler(std::string_view Texto) {
    std::vector<std::string_view> linhas = Linhas(Texto);
    std::string bloco;
    // The line where the open block starts, which errors report; 0 means no block is open.
    int inicio = 0;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
      int numero = static_cast<int>(i) + 1;
      std::string_view t = Aparar(linhas[i]);
      if (t.empty()) {
        if (inicio != 0) Fechar(bloco, inicio);
        inicio = 0;
        bloco.clear();
        continue;
      }
      if (t.starts_with("//")) {
        // Comments carry values only between questions; inside a block they are dropped.
        if (inicio == 0) Comentario(Aparar(t.substr(2)), numero);
        continue;
      }
      if (inicio == 0 && t.starts_with("$CATEGORY:")) continue;
      if (inicio == 0) inicio = numero;
      bloco += std::string(linhas[i]) + "\n";
    }
    if (inicio != 0) Fechar(bloco, inicio);
  }

  std::vector<Questao>& Questoes() { return questoes_; }

 private:
  [[noreturn]] void Erro(int Linha, const std::string& Motivo) {
    throw ErroFormato(arquivo_, Linha, Motivo);
  }

  void Comentario(std::string_view C, int Linha) {
    if (C.starts_with("NumAlternativas=")) {
      std::string_view v = Aparar(C.substr(16));
      if (v.empty()) {
        meta_.NumAlternativas = std::nullopt;
      } else if (auto n = Inteiro(v)) {
        meta_.NumAlternativas = *n;
      } else {
        Erro(Linha, "NumAlternativas deve ser um número inteiro de -32767 a 32767");
      }
    } else if (C.starts_with("Sugestao1=")) {
      meta_.Sugestao1 = DesescaparGift(C.substr(10));
    }
  }

  void Fechar(std::string_view S, int Linha) {
    Questao q;
    q.Linha = Linha;
    std::size_t i = 0;
    std::string_view resto = Aparar(S);
    std::optional<int> numero;
    if (resto.starts_with("::")) {
      std::size_t fim = 2;
      while (true) {
        // A single free colon does not end the name; only two in a row do.
        fim = AchaLivre(resto, ":", fim);
        if (fim == std::string_view::npos || (fim + 1 < resto.size() && resto[fim + 1] == ':'))
          break;
        ++fim;
      }
      if (fim == std::string_view::npos) Erro(Linha, "o nome da questão não fecha com ::");
      std::string nome(Aparar(DesescaparGift(resto.substr(2, fim - 2))));
      if (nome.size() > 1 && (nome[0] == 'Q' || nome[0] == 'q')) numero = Inteiro(nome.substr(1));
      resto = Aparar(resto.substr(fim + 2));
    }
    for (std::string_view marca : {"[plain]", "[moodle]", "[html]", "[markdown]"}) {
      if (resto.starts_with(marca)) resto.remove_prefix(marca.size());
    }
    std::size_t abre = AchaLivre(resto, "{", i);
    if (abre == std::string_view::npos)
      Erro(Linha, "falta { : só são aceitas questões de múltipla escolha");
    std::size_t fecha = AchaLivre(resto, "}", abre + 1);
    if (fecha == std::string_view::npos) Erro(Linha, "falta } no fim das respostas");
    if (!Aparar(resto.substr(fecha + 1)).empty())
      Erro(Linha, "texto depois de }: só são aceitas questões de múltipla escolha");
    // Text is unescaped only after the braces are found, or an escaped brace would look like a
    // real one.
    q.Pergunta = std::string(Aparar(DesescaparGift(resto.substr(0, abre))));

    std::vector<Resposta> respostas;
    std::string_view corpo = resto.substr(abre + 1, fecha - abre - 1);
    std::size_t pos = AchaLivre(corpo, "=~#", 0);
    if (!Aparar(corpo.substr(0, pos)).empty())
      Erro(Linha,
           "as respostas devem começar por = ou ~: só são aceitas questões de múltipla escolha");
    while (pos != std::string_view::npos) {
      // #### opens the suggestion, which runs to the closing brace, so a free = or ~ inside it
      // does not start an answer.
      if (corpo.substr(pos).starts_with("####")) {
        q.Sugestao = std::string(Aparar(DesescaparGift(corpo.substr(pos + 4))));
        break;
      }
      char marca = corpo[pos];
      std::size_t prox = AchaLivre(corpo, "=~#", pos + 1);
      if (marca == '#') {  // feedback of the answer before: not kept
        // Skips further # signs belonging to the same feedback, but stops at #### so that the
        // suggestion is not lost.
        while (prox != std::string_view::npos && corpo[prox] == '#' &&
               !corpo.substr(prox).starts_with("####"))
          prox = AchaLivre(corpo, "=~#", prox + 1);
        pos = prox;
        continue;
      }
      // When prox is npos the computed length is larger than what is left, and substr cuts it to
      // the end of corpo.
      std::string_view bruto = Aparar(corpo.substr(pos + 1, prox - pos - 1));
      if (bruto.starts_with("%"))
        Erro(Linha,
             "respostas com peso (%) não são aceitas: marque a certa com = e as outras com ~");
      if (bruto.find("->") != std::string_view::npos)
        Erro(Linha, "questões de associação não são aceitas: só múltipla escolha");
      respostas.push_back({marca == '=', std::string(Aparar(DesescaparGift(bruto)))});
      pos = prox;
    }
    if (respostas.size() != 4)
      Erro(Linha, "a questão tem " + std::to_string(respostas.size()) + " respostas; devem ser 4");
    int certas = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      q.Alternativas[k] = respostas[k].Texto;
      if (respostas[k].Certa) {
        ++certas;
        q.RespostaCorreta = kLetras[k];
      }
    }
    if (certas != 1) Erro(Linha, "a questão deve ter exatamente uma resposta certa, marcada com =");

    // A name such as Q12 sets the number to 12. Without a usable name the question gets the
    // previous number plus one, so an unnamed one after Q12 becomes 13, and an unnamed first one
    // becomes 1.
    q.Controle = numero ? *numero : anterior_ + 1;
    anterior_ = q.Controle;
    q.NumAlternativas = meta_.NumAlternativas;
    if (perfil_.SegundaSugestao) q.Sugestao1 = meta_.Sugestao1;
    // Cleared so that the comments of one question do not reach the next.
    meta_ = {};
    questoes_.push_back(std::move(q));
  }

  const Perfil& perfil_;
  std::string arquivo_;
  Metadados meta_;
  int anterior_ = 0;
  std::vector<Questao> questoes_;
};

}  // namespace

std::string EscreverGift(const Perfil& P, const std::vector<Questao>& Questoes) {
  std::string out = "// Banco de questões de " + std::string(P.Nome) +
                    " no formato GIFT (importação de questões do Moodle)\n";
  for (const Questao& Q : Questoes) {
    out += "\n";
    // An empty optional compares unequal to 0, so a blank value still gets its comment line and
    // survives the trip back.
    if (Q.NumAlternativas != 0) {
      out += "// NumAlternativas=" +
             (Q.NumAlternativas ? std::to_string(*Q.NumAlternativas) : std::string()) + "\n";
    }
    if (P.SegundaSugestao && !Q.Sugestao1.empty())
      out += "// Sugestao1=" + EscaparGift(Q.Sugestao1) + "\n";
    out += "::Q" + std::to_string(Q.Controle) + ":: " + EscaparGift(Q.Pergunta) + " {\n";
    for (int k = 0; k < 4; ++k) {
      out += (Q.RespostaCorreta == kLetras[k] ? "=" : "~") + EscaparGift(Q.Alternativas[k]) + "\n";
    }
    if (!Q.Sugestao.empty()) out += "####" + EscaparGift(Q.Sugestao) + "\n";
    out += "}\n";
  }
  return out;
}

std::vector<Questao> LerGift(const Perfil& P, const std::string& Arquivo,
                             const std::string& Texto) {
  if (!unicode::IsValidUtf8(Texto)) {
    std::vector<std::string_view> linhas = Linhas(Texto);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
      if (!unicode::IsValidUtf8(linhas[i]))
        throw ErroFormato(Arquivo, static_cast<int>(i) + 1, "o texto não é UTF-8 válido");
    }
  }
  LeitorGift leitor(P, Arquivo);
  leitor.Ler(Texto);
  // Questoes() returns a reference, so the move is what avoids copying the vector out of the local
  // reader.
  return std::move(leitor.Questoes());
}

}  // namespace quizbanco
