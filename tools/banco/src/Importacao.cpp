// SPDX-License-Identifier: MIT
// Choosing, numbering and completing the questions of an import, and how its
// findings are listed.
#include "quizbanco/Importacao.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <set>

#include "quizbanco/TextoComum.h"
#include "unicode/Utf8.h"

namespace quizbanco {
namespace {

using texto::Plural;

// Lines of one kind listed before the rest is only counted.
constexpr std::size_t kMaximoPorTipo = 20;

// The longest start of a question's text that a listing shows.
constexpr std::size_t kInicioDoTexto = 70;

// Turns the questions read from a file into questions ready for a bank, or into the list of
// problems that stop them. PrepararImportacao handles a whole import: it picks and numbers
// questions, fills gaps from the current bank, checks the result and hands questions over only
// when nothing is wrong. For placing single questions, VerQuestoesDoArquivo describes the file row
// by row, NumerosDaColocacao works out the numbers and ColocarQuestoes applies both. The two paths
// share EscolherENumerar and VerificarQuestoes. The Listar functions print findings, cutting long
// runs of the same kind.
std::optional<int> Numero(std::string_view S) {
  int v = 0;
  auto [fim, erro] = std::from_chars(S.data(), S.data() + S.size(), v);
  // The whole item must be one number, so "12a", an empty item and a value too big for int are all
  // refused. The upper limit also bounds how many numbers a range such as "1-99999" can expand to.
  if (S.empty() || erro != std::errc() || fim != S.data() + S.size() || v < 1 || v > 99999)
    return std::nullopt;
  return v;
}

// Problems of the same kind differ only in their numbers and quoted texts.
std::string TipoDoProblema(const Problema& X) {
  std::string k = X.Tabela + "|" + X.Coluna + "|";
  bool aspas = false;
  for (char c : X.Texto) {
    // The quote marks stay in the key but what they enclose does not, so two messages that quote
    // different texts get the same key.
    if (c == '"') {
      aspas = !aspas;
      k += c;
    } else if (aspas) {
    } else if (c >= '0' && c <= '9') {
      // A run of digits becomes a single #, so "questão 7" and "questão 123" both give "questão
      // #". The key already ends in "|" before the loop, so back() never meets an empty string.
      if (k.back() != '#') k += '#';
    } else {
      k += c;
    }
  }
  return k;
}

void Por(std::vector<Problema>& Problemas) {
  std::stable_sort(Problemas.begin(), Problemas.end(), [](const Problema& X, const Problema& Y) {
    auto chave = [](const Problema& P) {
      return P.Linha == 0 ? std::numeric_limits<int>::max() : P.Linha;
    };
    return chave(X) < chave(Y);
  });
}

// The rule of the bank's size, what this import makes of it, and the option
// that helps.
std::string FraseDoTamanho(const Perfil& P, const Escolha& E, std::size_t NoArquivo,
                           std::size_t Escolhidas, std::size_t Total) {
  const std::string maior = std::to_string(P.MaiorQuestao);
  const std::size_t precisa = static_cast<std::size_t>(P.MaiorQuestao);
  std::string s = "o " + std::string(P.Nome) + " precisa de " + maior +
                  " questões, numeradas de 1 a " + maior + "; ";
  if (NoArquivo == 0) {
    s += "o arquivo não traz nenhuma que sirva";
  } else {
    s += "o arquivo traz " + std::to_string(NoArquivo) +
         (NoArquivo == 1 ? " que serve" : " que servem");
  }
  if (E.Escolher) s += ", e --escolher pegou " + std::to_string(Escolhidas);
  if (E.Completar) s += ", e com as do banco atual ficam " + std::to_string(Total);
  // With nothing usable in the file no option would help, so the sentence ends without advice.
  if (NoArquivo == 0) return s + ".";
  // The count is right but the numbers are not, for example 50 questions for a bank of 50 with one
  // number used twice. Renumbering is then enough.
  if (Total == precisa) {
    s += ", mas não numeradas de 1 a " + maior + ": use --escolher 1-" + maior +
         " para numerá-las na ordem do arquivo, ou --numeros para dar o número de cada uma";
  } else if (Total < precisa && !E.Completar) {
    s += ": use --completar para manter as questões do banco atual nos números que o arquivo "
         "não preenche (e --numeros para escolher os números das questões do arquivo)";
  } else if (Total > precisa) {
    s += ": use --escolher para dizer quais, pela ordem no arquivo (por exemplo --escolher 1-" +
         maior + "; quizbanco conferir --perfil " + P.Chave +
         " ARQUIVO lista as que servem com o número de cada)";
  } else {
    // Reached when the total is still short although --completar was given: the questions of the
    // file and of the bank together leave numbers unfilled.
    s += ": use --numeros para dar às questões do arquivo números de 1 a " + maior;
  }
  return s + ".";
}

// The start of a text, on one line.
std::string Inicio(const std::string& Texto) {
  // Where the first kInicioDoTexto characters end; line breaks and tabs,
  // one byte each, become spaces.
  std::size_t fim = 0, n = 0;
  while (fim < Texto.size() && n < kInicioDoTexto) {
    // Advances by whole UTF-8 sequences so that the cut never splits a character. The minimum of 1
    // makes the loop move on even where no sequence length is found.
    fim += std::max<std::size_t>(unicode::SequenceLength(Texto, fim), 1);
    ++n;
  }
  std::string s = Texto.substr(0, fim);
  for (char& c : s) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  if (fim < Texto.size()) s += "…";
  return s;
}

// The questions E picks among Usaveis (all of them without --escolher), at
// the numbers it gives; false, with each fault of the options said through
// Problema, when the options ask for what the file or the bank cannot give.
bool EscolherENumerar(const Perfil& P, const std::vector<Questao>& usaveis, const Escolha& E,
                      std::vector<Questao>& escolhidas,
                      const std::function<void(std::string)>& problema) {
  // Faults are collected rather than stopping at the first, so the user sees all bad entries of a
  // list at once. On false, escolhidas may be only partly filled and must not be used.
  bool opcoesCertas = true;
  if (E.Escolher) {
    std::set<int> vistas;
    for (int k : *E.Escolher) {
      if (k < 1 || static_cast<std::size_t>(k) > usaveis.size()) {
        problema("--escolher pede a questão " + std::to_string(k) + ", mas o arquivo traz " +
                 (usaveis.size() == 1 ? std::string("só 1 que serve")
                                      : "só " + std::to_string(usaveis.size()) + " que servem") +
                 " (quizbanco conferir --perfil " + P.Chave + " ARQUIVO lista as que servem)");
        opcoesCertas = false;
      } else if (!vistas.insert(k).second) {
        problema("--escolher pede a questão " + std::to_string(k) + " mais de uma vez");
        opcoesCertas = false;
      } else {
        escolhidas.push_back(usaveis[static_cast<std::size_t>(k) - 1]);
        // Picked questions are numbered in the order of the list, not of the file: for the list
        // 5,2 the file's fifth usable question becomes number 1 and the second becomes number 2.
        escolhidas.back().Controle = static_cast<int>(escolhidas.size());
      }
    }
  } else {
    // Without a choice, each question keeps the number the reader gave it.
    escolhidas = usaveis;
  }
  // Skipped after a faulty choice, since the count of questions would be too low and the
  // comparison with the count of numbers would report a false mismatch.
  if (E.Numeros && opcoesCertas) {
    std::set<int> vistos;
    for (int n : *E.Numeros) {
      if (n < 1 || n > P.MaiorQuestao) {
        problema("--numeros dá o número " + std::to_string(n) + ", fora do intervalo de 1 a " +
                 std::to_string(P.MaiorQuestao));
        opcoesCertas = false;
      } else if (!vistos.insert(n).second) {
        problema("--numeros dá o número " + std::to_string(n) + " mais de uma vez");
        opcoesCertas = false;
      }
    }
    if (opcoesCertas && E.Numeros->size() != escolhidas.size()) {
      problema("--numeros dá " + Plural(E.Numeros->size(), "número", "números") + " para " +
               Plural(escolhidas.size(), "questão", "questões") + " do arquivo");
      opcoesCertas = false;
    }
    // The loop runs only when both lists have the same length, which keeps the index into Numeros
    // in range.
    for (std::size_t i = 0; opcoesCertas && i < escolhidas.size(); ++i)
      escolhidas[i].Controle = (*E.Numeros)[i];
  }
  return opcoesCertas;
}

}  // namespace

// Reads a list such as "3, 7-9" into 3, 7, 8, 9. Order and repeats are kept, as EscolherENumerar
// reports repeats itself. One bad item refuses the whole list.
std::optional<std::vector<int>> LerListaDeNumeros(std::string_view Lista) {
  std::vector<int> saida;
  if (Lista.empty()) return std::nullopt;
  while (true) {
    std::size_t virgula = Lista.find(',');
    std::string_view item = texto::Aparar(Lista.substr(0, virgula));
    std::size_t traco = item.find('-');
    if (traco == std::string_view::npos) {
      auto n = Numero(item);
      if (!n) return std::nullopt;
      saida.push_back(*n);
    } else {
      // A minus sign is taken as a range mark, so "-5" has an empty first half and is refused, as
      // are "7-" and the descending "9-7". "4-4" gives the single number 4.
      auto a = Numero(texto::Aparar(item.substr(0, traco)));
      auto b = Numero(texto::Aparar(item.substr(traco + 1)));
      if (!a || !b || *b < *a) return std::nullopt;
      for (int k = *a; k <= *b; ++k) saida.push_back(k);
    }
    if (virgula == std::string_view::npos) break;
    // After a trailing comma the rest is empty; the next pass reads it as an empty item and
    // refuses the list.
    Lista.remove_prefix(virgula + 1);
  }
  return saida;
}

// Returns either questions or problems, never both; the reader's notes are passed on in both
// cases.
Importacao PrepararImportacao(const Perfil& P, const std::string& Arquivo, LeituraTexto Lidas,
                              const Escolha& E, const std::vector<Questao>* Atual) {
  Importacao r;
  r.Notas = std::move(Lidas.Notas);
  r.NotasAlem = std::move(Lidas.NotasAlem);
  r.ProblemasAlem = Lidas.ErrosAlem;
  std::stable_sort(r.Notas.begin(), r.Notas.end(),
                   [](const Nota& X, const Nota& Y) { return X.Linha < Y.Linha; });
  // Must be worked out before the next line moves the errors away.
  const bool recusadas = !Lidas.Erros.empty();  // the reader refused some questions
  std::vector<Problema> problemas = std::move(Lidas.Erros);
  const std::vector<Questao>& usaveis = Lidas.Questoes;
  auto problema = [&](std::string Texto) {
    problemas.push_back({Arquivo, 0, "", std::move(Texto)});
  };

  // The questions held are only the first part of the file here, so choosing, numbering and
  // checking them would give misleading findings. Only this problem and the reader's errors are
  // reported.
  if (Lidas.QuestoesAlem > 0) {
    problema("o arquivo traz mais de " + std::to_string(usaveis.size()) +
             " questões que servem, mais do que um banco de questões; confira se é o arquivo "
             "certo, ou divida-o em arquivos menores");
    Por(problemas);
    r.Problemas = std::move(problemas);
    return r;
  }

  std::vector<Questao> escolhidas;
  if (!EscolherENumerar(P, usaveis, E, escolhidas, problema)) {
    Por(problemas);
    r.Problemas = std::move(problemas);
    return r;
  }

  std::vector<Questao> todas = escolhidas;
  // The file wins: a question of the current bank enters only at a number that no chosen question
  // has taken. With file questions at 1 and 3 and a bank of 1 to 4, the bank gives 2 and 4.
  if (E.Completar && Atual) {
    std::set<int> tomados;
    for (const Questao& Q : escolhidas) tomados.insert(Q.Controle);
    for (const Questao& Q : *Atual) {
      // The insert both tests and reserves the number, so a number repeated within the current
      // bank is also taken once only. Numbers outside the bank are skipped.
      if (Q.Controle < 1 || Q.Controle > P.MaiorQuestao || !tomados.insert(Q.Controle).second)
        continue;
      todas.push_back(Q);
      // This question did not come from the file, so it must not carry a line that would be read
      // as one of the file's.
      todas.back().Linha = 0;
    }
  }

  std::vector<Problema> numeracao;
  for (Problema& X : VerificarQuestoes(P, Arquivo, todas)) {
    // Numbering faults are held apart because one sentence on the bank's size may stand for all of
    // them.
    if (X.Coluna == "Controle") {
      numeracao.push_back(std::move(X));
    } else {
      problemas.push_back(std::move(X));
    }
  }
  Por(problemas);
  // A file that could not be read at all has nothing to count.
  if (!numeracao.empty() && !(usaveis.empty() && recusadas)) {
    const bool tamanhoCerto = todas.size() == static_cast<std::size_t>(P.MaiorQuestao);
    // With a bank of the wrong size, one line per number says nothing the
    // sentence does not; with the right size, the lines show which are wrong.
    // A question the reader refused is not also reported missing.
    if (tamanhoCerto) {
      for (Problema& X : numeracao)
        if (X.Linha != 0 || !recusadas) problemas.push_back(std::move(X));
      Por(problemas);
    }
    problemas.insert(problemas.begin(), Problema{Arquivo, 0, "",
                                                 FraseDoTamanho(P, E, usaveis.size(),
                                                                escolhidas.size(), todas.size())});
  }
  r.Problemas = std::move(problemas);
  // All or nothing: a single problem leaves Questoes empty, so a partial bank is never handed
  // over.
  if (r.Problemas.empty()) {
    r.Questoes = std::move(todas);
    std::stable_sort(r.Questoes.begin(), r.Questoes.end(),
                     [](const Questao& X, const Questao& Y) { return X.Controle < Y.Controle; });
  }
  return r;
}

// Prints the first 20 problems of each kind in the order given, then one closing line per kind for
// the rest: 25 of a kind give 20 lines and a count of 5. Alem is the number of problems the reader
// counted without keeping.
void ListarProblemas(const std::vector<Problema>& Problemas, std::ostream& Out, std::size_t Alem) {
  std::map<std::string, std::size_t> vistos;
  std::vector<std::pair<const Problema*, std::size_t>> cortados;  // first of a kind, rest
  std::map<std::string, std::size_t> indice;
  for (const Problema& X : Problemas) {
    std::string tipo = TipoDoProblema(X);
    std::size_t n = ++vistos[tipo];
    if (n <= kMaximoPorTipo) {
      Out << X.Descricao() << "\n";
      continue;
    }
    // The map leads from a kind to its place in cortados, which keeps the closing lines in the
    // order the kinds first ran over.
    auto [it, novo] = indice.emplace(tipo, cortados.size());
    if (novo) cortados.push_back({&X, 0});
    ++cortados[it->second].second;
  }
  for (const auto& [primeiro, resto] : cortados) {
    Out << "… e mais " << Plural(resto, "problema", "problemas")
        << " como este: " << primeiro->Descricao() << "\n";
  }
  if (Alem > 0) {
    Out << "… e mais " << Plural(Alem, "problema", "problemas") << " depois destes, só contados\n";
  }
}

void ListarNotas(const std::string& Arquivo, const std::vector<Nota>& Notas, std::ostream& Out,
                 const std::vector<std::pair<Nota, std::size_t>>& Alem) {
  auto linha = [&](const Nota& N) {
    return Arquivo + ", linha " + std::to_string(N.Linha) + ": " + N.Texto;
  };
  // Notes are grouped by their singular label Um, which is compared as text. The keys are views
  // into the notes, which outlive this call.
  std::map<std::string_view, std::size_t> listadas;
  std::vector<std::pair<const Nota*, std::size_t>> cortadas;  // per kind: one of them, how many
  auto cortar = [&](const Nota& N, std::size_t Quantas) {
    auto it = std::find_if(cortadas.begin(), cortadas.end(),
                           [&](const auto& C) { return std::string_view(C.first->Um) == N.Um; });
    if (it == cortadas.end()) {
      cortadas.push_back({&N, Quantas});
    } else {
      it->second += Quantas;
    }
  };
  for (const Nota& N : Notas) {
    if (listadas[N.Um]++ < kMaximoPorTipo) {
      Out << linha(N) << "\n";
    } else {
      cortar(N, 1);
    }
  }
  // Each entry is a sample note with the number of notes it stands for. It is bound by reference
  // because cortar keeps the sample's address for the closing lines.
  for (const auto& [N, quantas] : Alem) {
    std::size_t resto = quantas;
    // If its kind still has room, the sample is printed and taken off the count: an entry of 5
    // with nothing listed yet prints one line and leaves 4 for the closing line.
    if (listadas[N.Um] < kMaximoPorTipo) {
      Out << linha(N) << "\n";
      ++listadas[N.Um];
      --resto;
    }
    if (resto > 0) cortar(N, resto);
  }
  for (const auto& [N, n] : cortadas)
    Out << "… e mais " << Plural(n, "nota", "notas") << " como esta: " << linha(*N) << "\n";
  if (std::string r = ResumoDasNotas(Notas, Alem); !r.empty()) Out << r << "\n";
}

void ListarUsaveis(const std::vector<Questao>& Questoes, std::ostream& Out) {
  for (std::size_t i = 0; i < Questoes.size(); ++i) {
    // The number printed is the position that --escolher expects, counted from 1 among the usable
    // questions; it is not the question's number in a bank.
    Out << (i + 1) << " (linha " << Questoes[i].Linha << "): " << Inicio(Questoes[i].Pergunta)
        << "\n";
  }
}

// Works out one number for each of the Quantas marked questions. Either Erro is set or Numeros has
// exactly Quantas entries. Only the choice of empty numbers looks at Vazios; the other two may
// give numbers that are already in use.
Numeracao NumerosDaColocacao(const Perfil& P, const Colocacao& C, const std::vector<int>& Vazios,
                             std::size_t Quantas) {
  Numeracao r;
  const std::string maior = std::to_string(P.MaiorQuestao);
  if (Quantas == 0) {
    r.Erro = "nenhuma questão marcada para entrar";
    return r;
  }
  switch (C.Onde) {
    case Destino::Vazios:
      if (Quantas > Vazios.size()) {
        r.Erro = Plural(Quantas, "questão marcada", "questões marcadas") + ", mas o banco " +
                 (Vazios.empty() ? std::string("não tem nenhum número vazio")
                                 : "tem só " + Plural(Vazios.size(), "número vazio",
                                                      "números vazios"));
        return r;
      }
      // Takes the first empty numbers in the order of Vazios. The size check above keeps the end
      // of the copy inside the list.
      r.Numeros.assign(Vazios.begin(), Vazios.begin() + static_cast<std::ptrdiff_t>(Quantas));
      return r;
    case Destino::Escolhidos: {
      std::set<int> vistos;
      for (int n : C.Numeros) {
        if (n < 1 || n > P.MaiorQuestao) {
          r.Erro = "o número " + std::to_string(n) + " está fora do banco, que vai de 1 a " + maior;
          return r;
        }
        if (!vistos.insert(n).second) {
          r.Erro = "o número " + std::to_string(n) + " está mais de uma vez na lista";
          return r;
        }
      }
      // Compared after the range and repeat checks, so a wrong number is named before a wrong
      // count is.
      if (C.Numeros.size() != Quantas) {
        r.Erro = Plural(Quantas, "questão marcada", "questões marcadas") + " para " +
                 (C.Numeros.empty() ? std::string("nenhum número")
                                    : Plural(C.Numeros.size(), "número", "números"));
        return r;
      }
      r.Numeros = C.Numeros;
      return r;
    }
    case Destino::APartirDe: {
      if (C.Primeiro < 1 || C.Primeiro > P.MaiorQuestao) {
        r.Erro = "o número " + std::to_string(C.Primeiro) + " está fora do banco, que vai de 1 a " +
                 maior;
        return r;
      }
      // Both ends count, hence the 1: in a bank of 50, starting at 48 leaves room for 48, 49 and
      // 50. The range check above makes the result at least 1 before it becomes unsigned.
      const std::size_t cabem = static_cast<std::size_t>(P.MaiorQuestao - C.Primeiro + 1);
      if (Quantas > cabem) {
        r.Erro = Plural(Quantas, "questão marcada", "questões marcadas") + ", mas do número " +
                 std::to_string(C.Primeiro) + " ao " + maior + " " +
                 (cabem == 1 ? std::string("cabe só 1") : "cabem só " + std::to_string(cabem));
        return r;
      }
      for (std::size_t i = 0; i < Quantas; ++i)
        r.Numeros.push_back(C.Primeiro + static_cast<int>(i));
      return r;
    }
  }
  return r;
}

namespace {

// A fault of a question as its row says it: the column, when there is one,
// and the text.
std::string Motivo(const Problema& X) {
  return X.Coluna.empty() ? X.Texto : "coluna " + X.Coluna + ": " + X.Texto;
}

// "pergunta, 4 alternativas, certa B e sugestão".
std::string OQueEntra(const Perfil& P, const Questao& Q) {
  const bool sugestao = !Q.Sugestao.empty();
  // The second suggestion is announced by the profile and by NumAlternativas being 2, whether or
  // not Sugestao1 has text.
  const bool segunda = P.SegundaSugestao && Q.NumAlternativas == 2;
  std::string s = "pergunta, 4 alternativas";
  // The last item of the list takes "e". With nothing after the letter the phrase ends in "e certa
  // B"; with both suggestions it reads "certa B, sugestão e segunda sugestão".
  s += sugestao || segunda ? ", certa " : " e certa ";
  s += Q.RespostaCorreta.empty() ? std::string_view("?") : std::string_view(Q.RespostaCorreta);
  if (sugestao) s += segunda ? ", sugestão" : " e sugestão";
  if (segunda) s += " e segunda sugestão";
  return s;
}

// The programs' checks of questions one by one: what VerificarQuestoes says
// of them but their numbers, by line of the file.
std::multimap<int, Problema> ChecagemPorLinha(const Perfil& P, const std::string& Arquivo,
                                              const std::vector<Questao>& Questoes) {
  std::multimap<int, Problema> r;
  // In blocks of the bank's size numbered from 1, so that the numbering,
  // which is not looked at, finds nothing to say of thousands of questions.
  const std::size_t tamanho = static_cast<std::size_t>(std::max(P.MaiorQuestao, 1));
  std::vector<Questao> bloco;
  for (std::size_t inicio = 0; inicio < Questoes.size(); inicio += tamanho) {
    const std::size_t fim = std::min(Questoes.size(), inicio + tamanho);
    bloco.assign(Questoes.begin() + static_cast<std::ptrdiff_t>(inicio),
                 Questoes.begin() + static_cast<std::ptrdiff_t>(fim));
    // Renumbers the copies only; the questions passed in keep their numbers. For a bank of 50, 120
    // questions make blocks of 50, 50 and 20.
    for (std::size_t i = 0; i < bloco.size(); ++i) bloco[i].Controle = static_cast<int>(i + 1);
    for (Problema& X : VerificarQuestoes(P, Arquivo, bloco)) {
      // The last block can be shorter than the bank, and what is said of its missing numbers is
      // dropped here.
      if (X.Coluna == "Controle") continue;
      r.emplace(X.Linha, std::move(X));
    }
  }
  return r;
}

}  // namespace

// Builds one row per question, usable or refused, in file order. Findings that belong to no
// question go to the lists of the whole file.
VistaDoArquivo VerQuestoesDoArquivo(const Perfil& P, const std::string& Arquivo,
                                    const LeituraTexto& Lidas) {
  VistaDoArquivo v;
  // Only the faults of the questions' texts and letters count: placing them
  // gives them their numbers.
  std::multimap<int, Problema> checagem = ChecagemPorLinha(P, Arquivo, Lidas.Questoes);

  // Holds indexes, not pointers, because the vector of rows may move as it grows. They are valid
  // only until the rows are sorted at the end.
  std::map<int, std::size_t> daLinha;  // a line of the file: the row of its question
  for (std::size_t i = 0; i < Lidas.Questoes.size(); ++i) {
    const Questao& q = Lidas.Questoes[i];
    QuestaoDoArquivo linha;
    linha.Linha = q.Linha;
    // The position that ColocarQuestoes expects in Escolhidas. It counts usable questions only,
    // and sorting the rows does not change it.
    linha.Posicao = i + 1;
    linha.Inicio = Inicio(q.Pergunta);
    linha.Entra = OQueEntra(P, q);
    if (q.Linha > 0) daLinha.emplace(q.Linha, v.Questoes.size());
    v.Questoes.push_back(std::move(linha));
  }
  // A question the reader could not take is a row of its own, at its line.
  auto recusada = [&](int Linha) -> QuestaoDoArquivo& {
    // If the line already has a row, usable or refused, that row is reused, so several errors at
    // one line gather in one place. The reference returned holds only until the next row is added.
    auto [it, nova] = daLinha.emplace(Linha, v.Questoes.size());
    if (nova) {
      QuestaoDoArquivo q;
      q.Linha = Linha;
      v.Questoes.push_back(std::move(q));
    }
    return v.Questoes[it->second];
  };
  for (const Problema& X : Lidas.Erros) {
    if (X.Linha == 0) {
      v.Problemas.push_back(Motivo(X));
    } else {
      recusada(X.Linha).Motivos.push_back(Motivo(X));
    }
  }
  if (Lidas.ErrosAlem > 0) {
    v.Problemas.push_back("e mais " + Plural(Lidas.ErrosAlem, "problema", "problemas") +
                          " depois destes, só contados");
  }
  if (Lidas.QuestoesAlem > 0) {
    v.Problemas.push_back("o arquivo traz mais de " + std::to_string(Lidas.Questoes.size()) +
                          " questões que servem, mais do que um banco de questões; as " +
                          std::to_string(Lidas.QuestoesAlem) + " seguintes não são listadas");
  }
  for (const Nota& N : Lidas.Notas) {
    auto it = daLinha.find(N.Linha);
    // A note about a whole question left out becomes the reason on that question's row. Other
    // notes go to the question at their line, or to the file's notes when no row has that line.
    if (N.QuestaoInteira) {
      QuestaoDoArquivo& q = recusada(N.Linha);
      q.Motivos.push_back(N.Texto);
    } else if (it != daLinha.end()) {
      v.Questoes[it->second].DeFora.push_back(N.Texto);
    } else {
      v.Notas.push_back("linha " + std::to_string(N.Linha) + ": " + N.Texto);
    }
  }
  for (const auto& [N, quantas] : Lidas.NotasAlem) {
    v.Notas.push_back("e mais " + Plural(quantas, N.Um, N.Varios) + " (" + N.Texto +
                      ", e outras assim), só contadas");
  }
  // Reasons found here land on the rows of questions the reader took, so a row can have both a
  // position and reasons against it.
  for (const auto& [linha, X] : checagem) {
    auto it = daLinha.find(linha);
    if (it != daLinha.end()) v.Questoes[it->second].Motivos.push_back(Motivo(X));
  }
  // Rows of refused questions came after those of the questions taken.
  auto porLinha = [](const QuestaoDoArquivo& X, const QuestaoDoArquivo& Y) {
    return X.Linha < Y.Linha;
  };
  // Must come last, since sorting breaks the indexes in daLinha. Rows already in order are left
  // alone.
  if (!std::is_sorted(v.Questoes.begin(), v.Questoes.end(), porLinha))
    std::stable_sort(v.Questoes.begin(), v.Questoes.end(), porLinha);
  return v;
}

// Prepares just the chosen questions, at the given numbers. Unlike PrepararImportacao, it ignores
// faults elsewhere in the file and does not ask for a full bank.
Importacao ColocarQuestoes(const Perfil& P, const std::string& Arquivo, const LeituraTexto& Lidas,
                           const std::vector<int>& Escolhidas, const std::vector<int>& Numeros) {
  Importacao r;
  std::vector<Problema> problemas;
  auto problema = [&](std::string Texto) {
    problemas.push_back({Arquivo, 0, "", std::move(Texto)});
  };
  Escolha e;
  // Both lists are set even when empty, so EscolherENumerar requires as many numbers as questions,
  // and the numbers read from the file are not used.
  e.Escolher = Escolhidas;
  e.Numeros = Numeros;
  std::vector<Questao> escolhidas;
  if (EscolherENumerar(P, Lidas.Questoes, e, escolhidas, problema)) {
    // The lines of the chosen questions decide which of the reader's errors and notes concern this
    // placement.
    std::set<int> linhas;
    for (const Questao& Q : escolhidas) linhas.insert(Q.Linha);
    // The reader's errors at the line of a question chosen refuse it too.
    for (const Problema& X : Lidas.Erros)
      if (X.Linha != 0 && linhas.count(X.Linha)) problemas.push_back(X);
    // A few questions cannot fill a bank, so findings on numbering are dropped; range and repeats
    // were already checked by EscolherENumerar.
    for (Problema& X : VerificarQuestoes(P, Arquivo, escolhidas))
      if (X.Coluna != "Controle") problemas.push_back(std::move(X));
    for (const Nota& N : Lidas.Notas)
      if (linhas.count(N.Linha)) r.Notas.push_back(N);
  }
  Por(problemas);
  r.Problemas = std::move(problemas);
  if (r.Problemas.empty()) {
    // Cleared only now, because the checks above match errors and notes by line. From here on the
    // questions belong to a bank, not to the file.
    for (Questao& Q : escolhidas) Q.Linha = 0;
    std::stable_sort(escolhidas.begin(), escolhidas.end(),
                     [](const Questao& X, const Questao& Y) { return X.Controle < Y.Controle; });
    r.Questoes = std::move(escolhidas);
  }
  return r;
}

}  // namespace quizbanco
