// SPDX-License-Identifier: MIT
// A GIFT file of 5,000 questions: the bank tool's library reading it as
// quizbanco importar does (the whole file, then the reader the format table
// gives for its name), against the editor's import dialog made ready over
// the same file (every question listed and the list painted), in one run,
// with the read and preparation of importar (which checks the questions,
// as the dialog does) and the library's question-by-question view of the
// file, which the dialog lists, on their own.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>
#include <memory>

#include "BancosDeMedida.h"
#include "editor/BancoEditado.h"
#include "editor/DialogoImportar.h"
#include "quizbanco/Conversao.h"
#include "quizbanco/Importacao.h"
#include "testsupport/MedidasComJanela.h"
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

void LeituraDaFerramenta(benchmark::State& State) {
  const std::string& arquivo = OArquivo();
  std::size_t lidas = 0;
  for (auto _ : State) {
    const quizbanco::LeituraTexto l = quizbanco::LerArquivoDeQuestoes(MaiorPerfil(), arquivo);
    lidas = l.Questoes.size() + l.QuestoesAlem;
    benchmark::DoNotOptimize(lidas);
  }
  State.counters["questoes"] = static_cast<double>(lidas);
  if (lidas != kQuestoes) State.SkipWithError("o leitor não achou todas as questões");
}

// The same, then what importar makes of them for the bank: the questions
// placed and checked as the programs need them.
void LeituraEPreparacao(benchmark::State& State) {
  const std::string& arquivo = OArquivo();
  for (auto _ : State) {
    quizbanco::LeituraTexto l = quizbanco::LerArquivoDeQuestoes(MaiorPerfil(), arquivo);
    const quizbanco::Importacao i =
        quizbanco::PrepararImportacao(MaiorPerfil(), arquivo, std::move(l), {}, nullptr);
    benchmark::DoNotOptimize(i.Questoes.data());
  }
}

// The read, then every question with what comes in and what stays out.
void VistaDoArquivo(benchmark::State& State) {
  const std::string& arquivo = OArquivo();
  for (auto _ : State) {
    const quizbanco::LeituraTexto l = quizbanco::LerArquivoDeQuestoes(MaiorPerfil(), arquivo);
    const quizbanco::VistaDoArquivo v = quizbanco::VerQuestoesDoArquivo(MaiorPerfil(), arquivo, l);
    benchmark::DoNotOptimize(v.Questoes.data());
  }
}

// Notes the first paint of the dialog's list.
class Pintura : public QObject {
 public:
  explicit Pintura(QWidget* Lista) : lista_(Lista) {}
  bool eventFilter(QObject* Objeto, QEvent* Evento) override {
    if (Evento->type() == QEvent::Paint && Objeto == lista_) pintada = true;
    return QObject::eventFilter(Objeto, Evento);
  }
  bool pintada = false;

 private:
  QWidget* lista_;
};

// The dialog made on the file for a new bank of the program, shown, until
// its list is painted; taken down untimed.
void DialogoPronto(benchmark::State& State) {
  const editor::BancoEditado banco(MaiorPerfil());
  const QString arquivo = QString::fromStdString(OArquivo());
  int linhas = 0;
  for (auto _ : State) {
    auto dialogo = std::make_unique<editor::DialogoImportar>(banco, arquivo);
    QTableView* lista = nullptr;
    for (QTableView* t : dialogo->findChildren<QTableView*>()) {
      if (t->accessibleName() == QStringLiteral("Questões do arquivo")) lista = t;
    }
    if (!lista) {
      State.SkipWithError("o diálogo não tem a lista das questões");
      break;
    }
    Pintura pintura(lista->viewport());
    qApp->installEventFilter(&pintura);
    dialogo->show();
    QElapsedTimer relogio;
    relogio.start();
    while (!pintura.pintada && relogio.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    State.PauseTiming();
    qApp->removeEventFilter(&pintura);
    linhas = dialogo->Linhas();
    const bool pintada = pintura.pintada;
    dialogo.reset();
    State.ResumeTiming();
    if (!pintada) {
      State.SkipWithError("a lista do diálogo não foi pintada");
      break;
    }
  }
  State.counters["linhas"] = linhas;
  if (linhas != kQuestoes) State.SkipWithError("o diálogo não lista todas as questões");
}

BENCHMARK(LeituraDaFerramenta)->Unit(benchmark::kMillisecond);
BENCHMARK(LeituraEPreparacao)->Unit(benchmark::kMillisecond);
BENCHMARK(VistaDoArquivo)->Unit(benchmark::kMillisecond);
BENCHMARK(DialogoPronto)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testsupport::MedirComJanela(argc, argv); }
