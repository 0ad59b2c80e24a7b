// SPDX-License-Identifier: MIT
// The set-up's cost on a bank whose alternative table has many rows, against
// reading that file's bytes once, in one run.
#include <benchmark/benchmark.h>

#include <fstream>

#include "BancoDeTeste.h"
#include "Principal.h"
#include "testsupport/MedidasComJanela.h"

namespace {

// A bank with the profile's questions and about Linhas alternative rows: the
// real four per question, then rows of numbers no question has.
struct BancoGrande {
  // Pasta is constructed before this body runs and is the current directory while the object
  // lives, so the benchmarks can open the tables by bare file name.
  explicit BancoGrande(int Linhas) {
    std::vector<teste::Questao> Banco = teste::BancoCompleto(perfil::MaiorQuestao);
    teste::Questao Resto;
    // Controle is written as a short integer, whose largest value is 32767.
    Resto.Controle = 30000;
    // With 100000 rows asked for and a MaiorQuestao of 50, this is 100000 - 200 = 99800. At zero
    // or below no filler is added, and the table keeps four rows per question.
    const int Faltam = Linhas - 4 * perfil::MaiorQuestao;
    for (int i = 0; i < Faltam; ++i) {
      Resto.Alternativas.emplace_back("A", "Alternativa que nenhuma pergunta usa, só enche a tabela");
    }
    // The filler is one more Questao, so the question table also gets a row with Controle 30000
    // and blank texts.
    Banco.push_back(Resto);
    teste::DesviosDoEsquema Colunas;
    Colunas.SemSugestao1 = !QUIZ_SEGUNDA_SUGESTAO;
    teste::GravaBanco(Pasta.Caminho(), perfil::TabelaPerguntas, perfil::TabelaAlternativas, Banco,
                      Colunas);
  }
  teste::PastaTemporaria Pasta;
};

void LeituraDoArquivo(benchmark::State& State) {
  // Must outlive the loop, since its destructor removes the files being read.
  BancoGrande Banco(static_cast<int>(State.range(0)));
  std::size_t Bytes = 0;
  // The buffer is allocated once, before the timed loop: the loop measures
  // reading the bytes, not obtaining fresh memory for them.
  std::string Conteudo(
      static_cast<std::size_t>(std::ifstream(perfil::TabelaAlternativas, std::ios::ate).tellg()),
      '\0');
  for (auto _ : State) {
    // Opened anew in each iteration, which starts at the first byte again; the cost of opening is
    // therefore part of the time.
    std::ifstream Arquivo(perfil::TabelaAlternativas, std::ios::binary);
    Arquivo.read(Conteudo.data(), static_cast<std::streamsize>(Conteudo.size()));
    Bytes = Conteudo.size();
    benchmark::DoNotOptimize(Conteudo.data());
  }
  State.counters["bytes"] = static_cast<double>(Bytes);
}

void AberturaDaTabela(benchmark::State& State) {
  BancoGrande Banco(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    // The table and its fields are new in each iteration, so every pass measures an opening from
    // the start, including the destruction of the objects.
    vcl::TTable Tabela(nullptr);
    Tabela.SetTableName(perfil::TabelaAlternativas);
    vcl::TIntegerField Controle(nullptr);
    Controle.SetFieldName("Controle");
    Controle.SetDataSet(&Tabela);
    vcl::TStringField Descricao(nullptr);
    Descricao.SetFieldName("Descricao");
    Descricao.SetDataSet(&Tabela);
    Tabela.SetActive(true);
    benchmark::DoNotOptimize(Controle.AsInteger());
  }
}

void VarreduraDaTabela(benchmark::State& State) {
  BancoGrande Banco(static_cast<int>(State.range(0)));
  vcl::TTable Tabela(nullptr);
  Tabela.SetTableName(perfil::TabelaAlternativas);
  vcl::TIntegerField Controle(nullptr);
  Controle.SetFieldName("Controle");
  Controle.SetDataSet(&Tabela);
  // Opened once before the loop, so only the walk over the rows is timed.
  Tabela.SetActive(true);
  for (auto _ : State) {
    int Soma = 0;
    for (Tabela.First(); !Tabela.Eof(); Tabela.Next()) Soma += Controle.AsInteger();
    benchmark::DoNotOptimize(Soma);
  }
}

void CriacaoDaJanela(benchmark::State& State) {
  BancoGrande Banco(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    // Built and destroyed within the timed loop, as in CriacaoEPreparacao, so the difference
    // between the two results is the cost of FormActivate.
    TFPrincipal Janela(nullptr);
    benchmark::DoNotOptimize(&Janela);
  }
}

void CriacaoEPreparacao(benchmark::State& State) {
  BancoGrande Banco(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    TFPrincipal Janela(nullptr);
    // Called directly, because main never enters an event loop that could deliver an activation.
    Janela.FormActivate(nullptr);
    benchmark::DoNotOptimize(Janela.Perguntas[9].Controle);
  }
}

// The argument reaches the function as State.range(0), the number of alternative rows.
BENCHMARK(LeituraDoArquivo)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(AberturaDaTabela)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(VarreduraDaTabela)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(CriacaoDaJanela)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(CriacaoEPreparacao)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testsupport::MedirComJanela(argc, argv); }
