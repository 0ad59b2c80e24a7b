// SPDX-License-Identifier: MIT
// Opening a bank in the editor until the list and the first question are
// painted, against reading the same two tables with the Paradox library
// alone (every value of every row), in one run, with the editor's reading
// and checking of the bank and a repaint of the whole window on their own
// to show where the time goes: the shipped bank of the
// program with the most questions, and the same number of questions with
// every text at its 255-character limit.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTableView>
#include <memory>

#include "BancosDeMedida.h"
#include "editor/Janela.h"
#include "paradox/Reader.h"
#include "quizbanco/Arquivos.h"
#include "testsupport/MedidasComJanela.h"
#include "testsupport/ScratchFolder.h"

namespace {

using editor::medida::MaiorPerfil;

// The two banks, made once in a scratch folder of the run.
struct Bancos {
  Bancos() {
    std::filesystem::create_directories(Amostra());
    std::filesystem::create_directories(Limite());
    editor::medida::CopiarBanco(MaiorPerfil(), BANCO_DA_AMOSTRA_DIR, Amostra());
    editor::medida::GravarBancoNoLimite(MaiorPerfil(), Limite());
  }
  std::string Amostra() const { return Pasta.PathOf("amostra"); }
  std::string Limite() const { return Pasta.PathOf("limite"); }
  std::string De(std::int64_t Qual) const { return Qual == 0 ? Amostra() : Limite(); }
  testsupport::ScratchFolder Pasta{"abertura_bench"};
};

const Bancos& OsBancos() {
  static const Bancos b;
  return b;
}

void Nomear(benchmark::State& State) {
  State.SetLabel(State.range(0) == 0 ? "banco da amostra" : "255 caracteres em todo campo");
}

// Both tables opened and every value of every row taken.
void LeituraParadox(benchmark::State& State) {
  const std::string pasta = OsBancos().De(State.range(0));
  const std::string perguntas = quizbanco::CaminhoPerguntas(MaiorPerfil(), pasta);
  const std::string alternativas = quizbanco::CaminhoAlternativas(MaiorPerfil(), pasta);
  for (auto _ : State) {
    std::size_t soma = 0;
    for (const std::string& caminho : {perguntas, alternativas}) {
      const paradox::Table t = paradox::Table::Open(caminho);
      const int campos = static_cast<int>(t.Fields().size());
      for (std::size_t r = 0; r < t.RowCount(); ++r) {
        for (int f = 0; f < campos; ++f) {
          const paradox::Value v = t.Get(r, f);
          soma += v.Str.size() + static_cast<std::size_t>(v.Int);
        }
      }
    }
    benchmark::DoNotOptimize(soma);
  }
  Nomear(State);
}

// The window's two steps without the window: the bank read into the
// editor's model, and every check of the bank.
void LeituraDoEditor(benchmark::State& State) {
  const std::string pasta = OsBancos().De(State.range(0));
  for (auto _ : State) {
    const editor::BancoEditado b = editor::BancoEditado::Abrir(MaiorPerfil(), pasta);
    benchmark::DoNotOptimize(b.Quantas());
  }
  Nomear(State);
}

void ConferenciaDoBanco(benchmark::State& State) {
  const editor::BancoEditado b =
      editor::BancoEditado::Abrir(MaiorPerfil(), OsBancos().De(State.range(0)));
  for (auto _ : State) {
    const std::vector<editor::Conferencia> c = b.Conferir();
    benchmark::DoNotOptimize(c.data());
  }
  Nomear(State);
}

// Notes when the list and the question's text have been painted.
class Pinturas : public QObject {
 public:
  Pinturas(QWidget* Lista, QWidget* Pergunta) : lista_(Lista), pergunta_(Pergunta) {}
  bool eventFilter(QObject* Objeto, QEvent* Evento) override {
    if (Evento->type() == QEvent::Paint) {
      if (Objeto == lista_) lista = true;
      if (Objeto == pergunta_) pergunta = true;
    }
    return QObject::eventFilter(Objeto, Evento);
  }
  bool lista = false;
  bool pergunta = false;

 private:
  QWidget* lista_;
  QWidget* pergunta_;
};

template <typename T>
T* Controle(QWidget& J, const QString& Nome) {
  for (T* w : J.findChildren<T*>()) {
    if (w->accessibleName() == Nome) return w;
  }
  return nullptr;
}

// Runs the events until Pronto or a minute has gone by; false then.
template <typename F>
bool Esperar(F Pronto) {
  QElapsedTimer relogio;
  relogio.start();
  while (!Pronto()) {
    if (relogio.elapsed() > 60000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  return true;
}

// A window shown and painted empty (not timed), then the bank opened in it
// until the list and the first question are on screen.
void AberturaNoEditor(benchmark::State& State) {
  const std::string pasta = OsBancos().De(State.range(0));
  const testsupport::ScratchFolder ajustes("abertura_bench_ajustes");
  QSettings lembrancas(QString::fromStdString(ajustes.PathOf("editor.ini")),
                       QSettings::IniFormat);
  const QString caminho = QString::fromStdString(pasta);
  for (auto _ : State) {
    State.PauseTiming();
    auto janela = std::make_unique<editor::Janela>(&lembrancas);
    auto* lista = Controle<QTableView>(*janela, QStringLiteral("Questões do banco"));
    auto* pergunta = Controle<QPlainTextEdit>(*janela, QStringLiteral("Pergunta"));
    if (!lista || !pergunta) {
      State.SkipWithError("a janela não tem a lista ou o campo da pergunta");
      break;
    }
    Pinturas pinturas(lista->viewport(), pergunta->viewport());
    qApp->installEventFilter(&pinturas);
    janela->show();
    if (!Esperar([&] { return pinturas.lista && pinturas.pergunta; })) {
      State.SkipWithError("a janela vazia não foi pintada");
      break;
    }
    pinturas.lista = pinturas.pergunta = false;
    State.ResumeTiming();

    const bool aberto = janela->AbrirPasta(caminho);
    const bool pintado = aberto && Esperar([&] { return pinturas.lista && pinturas.pergunta; });

    State.PauseTiming();
    qApp->removeEventFilter(&pinturas);
    const bool mostrado = pintado && janela->Atual() == 1 && !pergunta->toPlainText().isEmpty();
    janela.reset();
    State.ResumeTiming();
    if (!aberto || !pintado || !mostrado) {
      State.SkipWithError("o banco não foi aberto e mostrado");
      break;
    }
  }
  Nomear(State);
}

// The floor of any showing: the same window, the bank open, painted whole
// again with nothing changed.
void PinturaDaJanela(benchmark::State& State) {
  const testsupport::ScratchFolder ajustes("abertura_bench_ajustes");
  QSettings lembrancas(QString::fromStdString(ajustes.PathOf("editor.ini")),
                       QSettings::IniFormat);
  editor::Janela janela(&lembrancas);
  janela.show();
  if (!janela.AbrirPasta(QString::fromStdString(OsBancos().De(State.range(0))))) {
    State.SkipWithError("o banco não foi aberto");
    return;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  for (auto _ : State) janela.repaint();
  Nomear(State);
}

BENCHMARK(LeituraParadox)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(LeituraDoEditor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConferenciaDoBanco)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(AberturaNoEditor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(PinturaDaJanela)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return testsupport::MedirComJanela(argc, argv); }
