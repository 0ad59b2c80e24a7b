// SPDX-License-Identifier: MIT
// A GIFT file of 5,000 questions: the bank model (banco::lib) reading it as
// quizbanco importar does (the file's bytes, then the reader the format
// table gives for its name, then the import's checks), in one run with the
// editor's import dialog made ready over the same file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <fstream>
#include <iterator>

#include "BancosDeMedida.h"
#include "quizbanco/Formatos.h"
#include "quizbanco/Importacao.h"
#include "testsupport/ScratchFolder.h"

namespace {

using editor::medida::MaiorPerfil;

constexpr int kQuestoes = 5000;

struct ArquivoGift {
  ArquivoGift() : Caminho(Pasta.Write("questoes.gift", editor::medida::TextoGift(kQuestoes))) {}
  testsupport::ScratchFolder Pasta{"importacao_bench"};
  std::string Caminho;
};

const std::string& OArquivo() {
  static const ArquivoGift a;
  return a.Caminho;
}

std::string Conteudo(const std::string& Caminho) {
  std::ifstream f(Caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The bytes and the format's reader.
void LeituraDaFerramenta(benchmark::State& State) {
  const std::string& arquivo = OArquivo();
  std::size_t lidas = 0;
  for (auto _ : State) {
    const quizbanco::LeituraTexto l =
        quizbanco::FormatoDoArquivo(arquivo).Ler(MaiorPerfil(), arquivo, Conteudo(arquivo));
    lidas = l.Questoes.size() + l.QuestoesAlem;
    benchmark::DoNotOptimize(lidas);
  }
  State.counters["questoes"] = static_cast<double>(lidas);
  if (lidas != kQuestoes) State.SkipWithError("o leitor não achou todas as questões");
}

// The same, then what importar makes of them for the bank.
void LeituraEPreparacao(benchmark::State& State) {
  const std::string& arquivo = OArquivo();
  for (auto _ : State) {
    quizbanco::LeituraTexto l =
        quizbanco::FormatoDoArquivo(arquivo).Ler(MaiorPerfil(), arquivo, Conteudo(arquivo));
    const quizbanco::Importacao i =
        quizbanco::PrepararImportacao(MaiorPerfil(), arquivo, std::move(l), {}, nullptr);
    benchmark::DoNotOptimize(i.Questoes.data());
  }
}

BENCHMARK(LeituraDaFerramenta)->Unit(benchmark::kMillisecond);
BENCHMARK(LeituraEPreparacao)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacao(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
