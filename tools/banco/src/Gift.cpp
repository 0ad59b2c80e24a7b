// SPDX-License-Identifier: MIT
// Reading and writing the GIFT form of a bank, following the rules of
// Moodle's GIFT import.
#include "quizbanco/Gift.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "quizbanco/Marcacao.h"
#include "quizbanco/TextoComum.h"
#include "unicode/Utf8.h"

namespace quizbanco {
namespace {

using namespace texto;

// An escaped character stands for itself in a text, never for GIFT syntax.
// While a question is taken apart, each is held as one of these control
// bytes, which a text of a bank never holds (the reader refuses them).
constexpr char kPrimeiroMarcador = '\x10';
constexpr std::string_view kEscapaveis = "\\:#={}~n";  // in the order of their markers
constexpr std::string_view kEscapados = "\\:#={}~\n";

bool EhMarcador(char C) { return C >= kPrimeiroMarcador && C < kPrimeiroMarcador + 8; }

std::string Proteger(std::string_view S) {
  std::string out;
  for (std::size_t i = 0; i < S.size(); ++i) {
    std::size_t k;
    if (S[i] == '\\' && i + 1 < S.size() &&
        (k = kEscapaveis.find(S[i + 1])) != std::string_view::npos) {
      out += static_cast<char>(kPrimeiroMarcador + k);
      ++i;
    } else {
      out += S[i];
    }
  }
  return out;
}

std::string Restaurar(std::string_view S) {
  std::string out;
  for (char c : S) out += EhMarcador(c) ? kEscapados[c - kPrimeiroMarcador] : c;
  return out;
}

enum class Formato { Moodle, Plain, Html, Markdown };

// A text as Moodle keeps it: its format marker taken off, trimmed, escapes
// restored.
struct TextoFormatado {
  std::string Texto;
  Formato F = Formato::Moodle;
};

TextoFormatado ComFormato(std::string_view S, Formato Padrao) {
  TextoFormatado t{std::string(), Padrao};
  if (S.starts_with('[')) {
    std::size_t fim = S.find(']');
    std::string_view nome = S.substr(1, fim == std::string_view::npos ? 0 : fim - 1);
    static const std::pair<std::string_view, Formato> kNomes[] = {{"moodle", Formato::Moodle},
                                                                  {"plain", Formato::Plain},
                                                                  {"html", Formato::Html},
                                                                  {"markdown", Formato::Markdown}};
    for (const auto& [n, f] : kNomes) {
      if (fim != std::string_view::npos && nome == n) {
        t.F = f;
        S.remove_prefix(fim + 1);
      }
    }
  }
  t.Texto = std::string(Aparar(Restaurar(S)));
  return t;
}

// The length of the weight "%n%" at the start of S, as Moodle recognises it
// (a percent sign, minus signs, one or two digits, an optional point and
// more digits, a percent sign), or 0.
std::size_t Peso(std::string_view S) {
  std::size_t i = 0;
  auto digitos = [&](std::size_t Maximo) {
    std::size_t n = 0;
    while (i < S.size() && n < Maximo && S[i] >= '0' && S[i] <= '9') ++i, ++n;
    return n;
  };
  if (!S.starts_with('%')) return 0;
  ++i;
  while (i < S.size() && S[i] == '-') ++i;
  if (digitos(2) == 0) return 0;
  if (i < S.size() && S[i] == '.') ++i;
  digitos(std::string_view::npos);
  return i < S.size() && S[i] == '%' ? i + 1 : 0;
}

// --- reading ---

struct Metadados {
  std::optional<int> NumAlternativas = 0;
  std::string Sugestao1;
};

class LeitorGift {
 public:
  LeitorGift(const Perfil& P, const std::string& Arquivo) : perfil_(P), arquivo_(Arquivo) {}

  void Ler(std::string_view Texto) {
    PorLinha linhas(Texto);
    std::string bloco;
    int inicio = 0;
    bool perdida = false;  // a line of this question is not UTF-8
    int numero = 0;
    for (bool mais = true; mais;) {
      std::string_view linha;
      mais = linhas.Proxima(linha);
      ++numero;
      std::string_view t = mais ? Aparar(linha) : std::string_view();
      if (t.empty()) {
        if (inicio > 0 && !perdida) Questao(bloco, inicio);
        if (inicio > 0 || perdida) meta_ = {};
        inicio = 0;
        perdida = false;
        bloco.clear();
        continue;
      }
      if (!unicode::IsValidUtf8(t)) {
        Erro(numero, "o texto não é UTF-8 válido");
        perdida = true;
        continue;
      }
      if (t.starts_with("//")) {
        if (inicio == 0) Comentario(Aparar(t.substr(2)), numero);
        continue;
      }
      if (inicio == 0) inicio = numero;
      if (!bloco.empty()) bloco += '\n';
      bloco += t;
    }
  }

  LeituraTexto& Resultado() { return resultado_; }

 private:
  void Erro(int Linha, const std::string& Motivo) {
    resultado_.Erro({arquivo_, Linha, "", Motivo});
  }

  void Anotar(int Linha, std::string Texto, const char* Um, const char* Varios,
              bool QuestaoInteira = false) {
    resultado_.Anotar({Linha, std::move(Texto), Um, Varios, QuestaoInteira});
  }

  // A question Moodle reads but the bank cannot hold: left out, not refused.
  void DeFora(int Linha, const std::string& Qual) {
    Anotar(Linha,
           Qual +
               " ficou de fora: o banco só guarda questões de múltipla escolha com 4 "
               "alternativas e uma certa",
           "questão de outro tipo", "questões de outro tipo", true);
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
      meta_.Sugestao1 = Restaurar(Proteger(C.substr(10)));
    }
  }

  // The plain text of a text in its format, noting what the conversion left
  // out. Onde names the text in the notes ("a pergunta", "a resposta B").
  // Moodle's own format ([moodle], the default) shows HTML tags and
  // entities as HTML, and its line breaks as line breaks: a text with
  // neither tag nor entity is kept as it is.
  std::string Simples(const TextoFormatado& T, int Linha, const std::string& Onde) {
    const bool moodle = T.F == Formato::Moodle && T.Texto.find_first_of("<&") != std::string::npos;
    if (T.F != Formato::Html && T.F != Formato::Markdown && !moodle) return T.Texto;
    std::vector<std::string> omitidos;
    bool formatado = false;
    std::string html = T.Texto;
    if (moodle) {
      html.clear();
      for (char c : T.Texto) html += c == '\n' ? std::string("<br>\n") : std::string(1, c);
    }
    std::string s = T.F == Formato::Markdown ? MarkdownParaTexto(html, omitidos, &formatado)
                                             : HtmlParaTexto(html, omitidos, &formatado);
    if (formatado) {
      Anotar(Linha,
             Onde + ": a formatação " + (T.F == Formato::Markdown ? "Markdown" : "HTML") +
                 " ficou de fora (texto simples)",
             "formatação de texto", "formatações de texto");
    }
    for (const std::string& o : omitidos)
      Anotar(Linha, Onde + ": " + o + " ficou de fora", "imagem ou mídia", "imagens ou mídias");
    return s;
  }

  void Questao(std::string_view Bruto, int Linha) {
    Metadados meta = meta_;
    for (char c : Bruto) {
      if (EhMarcador(c)) {
        Erro(Linha, "a questão tem um caractere de controle (código " +
                        std::to_string(static_cast<int>(c)) + ")");
        return;
      }
    }
    std::string protegido = Proteger(Bruto);
    std::string_view texto = Aparar(protegido);
    if (texto.starts_with("$CATEGORY:")) {
      Anotar(
          Linha,
          "a categoria \"" + std::string(Aparar(Restaurar(texto.substr(10)))) + "\" ficou de fora",
          "categoria", "categorias");
      return;
    }
    std::optional<std::string> nome;
    if (texto.starts_with("::")) {
      texto.remove_prefix(2);
      std::size_t fim = texto.find("::");
      if (fim != std::string_view::npos) {
        nome = std::string(Aparar(Restaurar(texto.substr(0, fim))));
        texto = Aparar(texto.substr(fim + 2));
      }
    }

    std::size_t abre = texto.find('{');
    std::size_t fecha = texto.find('}');
    if (abre == std::string_view::npos && fecha == std::string_view::npos) {
      DeFora(Linha, "a descrição (um texto sem respostas entre { })");
      return;
    }
    if (abre == std::string_view::npos || fecha == std::string_view::npos || fecha < abre) {
      Erro(Linha,
           "as chaves { } das respostas não se fecham (use \\{ e \\} para chaves no "
           "texto)");
      return;
    }
    std::string_view respostas = Aparar(texto.substr(abre + 1, fecha - abre - 1));
    std::string pergunta(texto.substr(0, abre));
    if (!texto.ends_with('}')) pergunta += "_____" + std::string(texto.substr(fecha + 1));

    std::string geral;
    if (std::size_t g = respostas.rfind("####"); g != std::string_view::npos) {
      geral = std::string(respostas.substr(g + 4));
      respostas = Aparar(respostas.substr(0, g));
    }

    std::string tipo = Tipo(respostas);
    if (!tipo.empty()) {
      DeFora(Linha, "a " + tipo);
      return;
    }

    TextoFormatado enunciado = ComFormato(Aparar(pergunta), Formato::Moodle);
    quizbanco::Questao q;
    q.Linha = Linha;
    q.Pergunta = Simples(enunciado, Linha, "a pergunta");
    q.Sugestao = Simples(ComFormato(Aparar(geral), enunciado.F), Linha, "a sugestão");
    if (!Respostas(respostas, enunciado.F, Linha, q)) return;

    std::optional<int> numero;
    if (nome && nome->size() > 1 && ((*nome)[0] == 'Q' || (*nome)[0] == 'q'))
      numero = Inteiro(std::string_view(*nome).substr(1));
    if (nome && !numero && !nome->empty())
      Anotar(Linha, "o nome \"" + *nome + "\" ficou de fora", "nome de questão",
             "nomes de questão");
    q.Controle = numero ? *numero : anterior_ + 1;
    anterior_ = q.Controle;
    q.NumAlternativas = meta.NumAlternativas;
    if (perfil_.SegundaSugestao) q.Sugestao1 = meta.Sugestao1;
    resultado_.Aceitar(std::move(q));
  }

  // The kind of a question that is not multiple choice, by Moodle's rules, or
  // "" for multiple choice.
  static std::string Tipo(std::string_view Respostas) {
    if (Respostas.empty()) return "questão dissertativa ({})";
    if (Respostas[0] == '#') return "questão numérica ({#...})";
    if (Respostas.find('~') != std::string_view::npos) return "";
    if (Respostas.find('=') != std::string_view::npos &&
        Respostas.find("->") != std::string_view::npos)
      return "questão de associação (=... -> ...)";
    std::string_view vf = Respostas;
    if (std::size_t c = Respostas.find('#'); c != std::string_view::npos && c > 0)
      vf = Aparar(Respostas.substr(0, c));
    if (vf == "T" || vf == "TRUE" || vf == "F" || vf == "FALSE")
      return "questão de verdadeiro ou falso";
    return "questão de resposta curta (sem ~)";
  }

  // Fills the alternatives and the correct letter of Q from the answer
  // section; false (with the errors added) when it is not a question the
  // bank can hold.
  bool Respostas(std::string_view Corpo, Formato Padrao, int Linha, quizbanco::Questao& Q) {
    std::vector<std::string_view> partes;
    std::string marcado;
    for (char c : Corpo) {
      if (c == '=') marcado += '~';
      marcado += c;
    }
    std::string_view resto = marcado;
    while (true) {
      std::size_t til = resto.find('~');
      partes.push_back(resto.substr(0, til));
      if (til == std::string_view::npos) break;
      resto.remove_prefix(til + 1);
    }
    if (Aparar(partes.front()).empty()) partes.erase(partes.begin());

    int certas = 0;
    std::vector<std::string> parciais;  // the weights that are neither 100% nor 0%
    for (std::size_t k = 0; k < partes.size(); ++k) {
      std::string letra = k < 4 ? kLetras[k] : std::to_string(k + 1) + "ª";
      std::string_view r = Aparar(partes[k]);
      double peso = 0;
      if (r.starts_with('=')) {
        peso = 100;
        r.remove_prefix(1);
      } else if (Peso(r) != 0) {
        std::size_t fim = r.find('%', 1);
        std::string valor(r.substr(1, fim - 1));
        peso = std::strtod(valor.c_str(), nullptr);
        r.remove_prefix(fim + 1);
        if (peso != 100 && peso != 0) parciais.push_back(valor + "%");
      }
      std::size_t cerquilha = r.find('#');
      std::string_view comentario;
      if (cerquilha != std::string_view::npos) {
        comentario = Aparar(r.substr(cerquilha + 1));
        r = r.substr(0, cerquilha);
      }
      std::string onde = "a resposta " + letra;
      std::string texto = Simples(ComFormato(Aparar(r), Padrao), Linha, onde);
      if (!comentario.empty()) {
        Anotar(Linha,
               "o comentário da resposta " + letra + " (\"" + ComFormato(comentario, Padrao).Texto +
                   "\") ficou de fora",
               "comentário de resposta", "comentários de resposta");
      }
      if (peso == 100) {
        ++certas;
        if (k < 4) Q.RespostaCorreta = kLetras[k];
      }
      if (k < 4) Q.Alternativas[k] = texto;
    }
    // Without a right answer, not even Moodle takes it; the other shapes are
    // questions Moodle reads that the bank has no place for.
    if (certas == 0 && parciais.empty()) {
      Erro(Linha, "a questão não tem resposta certa: marque-a com = (ou com peso %100%)");
      return false;
    }
    if (!parciais.empty()) {
      DeFora(Linha, "a questão de várias respostas com peso (" + Juntar(parciais, ", ") + ")");
    } else if (partes.size() != 4) {
      DeFora(Linha,
             "a questão de múltipla escolha com " + Plural(partes.size(), "resposta", "respostas"));
    } else if (certas != 1) {
      DeFora(Linha, "a questão com " + std::to_string(certas) + " respostas certas");
    } else {
      return true;
    }
    return false;
  }

  const Perfil& perfil_;
  std::string arquivo_;
  Metadados meta_;
  int anterior_ = 0;
  LeituraTexto resultado_;
};

// --- writing ---

// The text escaped for GIFT on one line. A backslash is doubled only where
// it would otherwise start an escape.
std::string Escapar(const std::string& S) {
  std::string out;
  for (std::size_t i = 0; i < S.size(); ++i) {
    char c = S[i];
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      // GIFT has no way to write it: such a text is refused after reading
      // back, and the file never holds one raw.
    } else if (c == '\\') {
      char prox = i + 1 < S.size() ? S[i + 1] : '\0';
      bool escapa = prox == '\n' || kEscapaveis.find(prox) != std::string_view::npos;
      out += escapa ? "\\\\" : "\\";
    } else {
      if (std::string_view("~=#{}:").find(c) != std::string_view::npos) out += '\\';
      out += c;
    }
  }
  return out;
}

// Escapar(S) behind "[plain]" when Moodle would otherwise take its start for
// a format marker or render HTML in it.
std::string EscaparTexto(const std::string& S) {
  bool marca = S.starts_with('[') || S.find_first_of("<&") != std::string::npos;
  return (marca ? "[plain]" : "") + Escapar(S);
}

std::string Coluna(std::size_t K) {
  static const char* kNomes[] = {"Pergunta", "A", "B", "C", "D", "Sugestao", "Sugestao1"};
  return kNomes[K];
}

}  // namespace

EscritaTexto EscreverGift(const Perfil& P, const std::vector<Questao>& Questoes) {
  EscritaTexto e;
  std::string& out = e.Texto;
  out = "// Banco de questões de " + std::string(P.Nome) +
        " no formato GIFT (importação de questões do Moodle)\n";
  for (const Questao& Q : Questoes) {
    out += "\n";
    if (Q.NumAlternativas != 0) {
      out += "// NumAlternativas=" +
             (Q.NumAlternativas ? std::to_string(*Q.NumAlternativas) : std::string()) + "\n";
    }
    if (P.SegundaSugestao && !Q.Sugestao1.empty())
      out += "// Sugestao1=" + Escapar(Q.Sugestao1) + "\n";
    out += "::Q" + std::to_string(Q.Controle) + ":: " + EscaparTexto(Q.Pergunta) + " {\n";
    for (int k = 0; k < 4; ++k) {
      const std::string& a = Q.Alternativas[k];
      if (Q.RespostaCorreta == kLetras[k]) {
        out += "=";
      } else {
        out += Peso(a) != 0 ? "~%0%" : "~";
      }
      out += EscaparTexto(a) + "\n";
    }
    if (!Q.Sugestao.empty()) out += "####" + EscaparTexto(Q.Sugestao) + "\n";
    out += "}\n";
  }

  // Read back: what Moodle (and this tool) would make of it.
  LeituraTexto volta = LerGift(P, "", out);
  for (std::size_t i = 0; i < Questoes.size(); ++i) {
    const Questao& Q = Questoes[i];
    const Questao* L = i < volta.Questoes.size() ? &volta.Questoes[i] : nullptr;
    std::string quem = "questão " + std::to_string(Q.Controle);
    if (!L || L->Controle != Q.Controle || L->RespostaCorreta != Q.RespostaCorreta ||
        L->NumAlternativas != Q.NumAlternativas) {
      e.Erros.push_back({"", 0, "", quem + ": o GIFT escrito não volta igual"});
      continue;
    }
    const std::string* antes[] = {&Q.Pergunta,        &Q.Alternativas[0], &Q.Alternativas[1],
                                  &Q.Alternativas[2], &Q.Alternativas[3], &Q.Sugestao,
                                  &Q.Sugestao1};
    const std::string* depois[] = {&L->Pergunta,        &L->Alternativas[0], &L->Alternativas[1],
                                   &L->Alternativas[2], &L->Alternativas[3], &L->Sugestao,
                                   &L->Sugestao1};
    for (std::size_t k = 0; k < 7; ++k) {
      if (*antes[k] == *depois[k]) continue;
      std::string motivo = antes[k]->find('\r') != std::string::npos
                               ? "o texto tem um retorno de carro (CR), que o GIFT não guarda"
                               : "espaços ou quebras de linha no começo ou no fim do texto "
                                 "não se guardam no GIFT";
      e.Erros.push_back({"", 0, "", quem + ", coluna " + Coluna(k) + ": " + motivo});
    }
  }
  return e;
}

LeituraTexto LerGift(const Perfil& P, const std::string& Arquivo, const std::string& Texto) {
  LeitorGift leitor(P, Arquivo);
  leitor.Ler(Texto);
  return std::move(leitor.Resultado());
}

}  // namespace quizbanco
