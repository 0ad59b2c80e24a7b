// SPDX-License-Identifier: MIT
// The program's window drawn into image files instead of a screen, for the
// teachers' editor to show a question as the student will see it. Built once
// per profile, like the program, from the same window library: the window is
// built from its layout, opened over the bank in the folder given and
// answered through its own handlers, so what it draws is what the program
// draws for that bank.
//
//   <perfil>-previa PASTA SAIDA
//
// PASTA holds the profile's two tables; SAIDA (an existing folder) receives
// pergunta.png (the first question as the window opens), relatorio-certas.png
// (the report after ten right answers) and relatorio-erradas.png (the report
// after the third and the sixth answers were wrong). The window is never put
// on a screen: it is drawn on Qt's offscreen platform, at the scale the
// environment sets (QT_SCALE_FACTOR). Status 0 when the three images are
// written; otherwise 1, with one line on the standard error output.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "Principal.h"
#include "quiz/Navegacao.h"
#include "vcl/Testing.h"

namespace {

QString g_pasta;
QString g_saida;

// The window's boxes (a table that cannot be read) would wait for a person:
// every box is recorded and closed, and its text ends the run.
std::string CaixaAberta(const vcl::TDialogWatcher& Caixas) {
  if (Caixas.Dialogs().empty()) return {};
  return Caixas.Dialogs().front().Text;
}

// Lets the window's events run until Pronto holds, for up to a minute.
template <class F>
bool Espera(F Pronto) {
  QElapsedTimer Relogio;
  Relogio.start();
  while (!Pronto()) {
    if (Relogio.elapsed() > 60'000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!Pronto()) QThread::msleep(1);
  }
  return true;
}

class Falha : public std::exception {
 public:
  explicit Falha(std::string Texto) : texto_(std::move(Texto)) {}
  const char* what() const noexcept override { return texto_.c_str(); }

 private:
  std::string texto_;
};

// A window over the bank, shown and activated as the program's is.
std::unique_ptr<TFPrincipal> AbreJanela(vcl::TDialogWatcher& Caixas) {
  auto Janela = std::make_unique<TFPrincipal>(nullptr);
  Janela->Show();
  const bool Ativada = Espera([&] {
    return Janela->BtnAnterior->Caption() == quiz::LegendaAnterior || !Caixas.Dialogs().empty();
  });
  if (!CaixaAberta(Caixas).empty()) throw Falha(CaixaAberta(Caixas));
  if (!Ativada) throw Falha("a janela não foi ativada");
  return Janela;
}

void Grava(TFPrincipal& Janela, const QString& Nome) {
  QCoreApplication::processEvents();
  const QImage Imagem = Janela.Widget()->grab().toImage();
  const QString Arquivo = QDir(g_saida).filePath(Nome);
  if (!Imagem.save(Arquivo, "PNG")) {
    throw Falha("não foi possível gravar " + QDir::toNativeSeparators(Arquivo).toStdString());
  }
}

// Answers the ten questions through the window's own handlers, each right
// unless Errada(i), and draws the report.
template <class F>
void Relatorio(const QString& Nome, F Errada) {
  vcl::TDialogWatcher Caixas;
  std::unique_ptr<TFPrincipal> Janela = AbreJanela(Caixas);
  vcl::TRadioButton* const Opcoes[] = {Janela->RB1, Janela->RB2, Janela->RB3, Janela->RB4};
  for (int i = 0; i < quiz::QuestoesPorRodada; ++i) {
    const std::string& Certa = Janela->Perguntas[i].RespostaCorreta;
    int Indice = 0;
    for (int k = 0; k < quiz::AlternativasPorQuestao; ++k) {
      if (Certa == quiz::Letras[k]) Indice = k;
    }
    if (Errada(i)) Indice = (Indice + 1) % quiz::AlternativasPorQuestao;
    Opcoes[Indice]->SetChecked(true);
    Janela->BtnProximoClick(Janela->BtnProximo);
    if (!CaixaAberta(Caixas).empty()) throw Falha(CaixaAberta(Caixas));
  }
  if (Janela->BtnProximo->Caption() != quiz::LegendaFinalizar) {
    throw Falha("o relatório não foi mostrado");
  }
  Grava(*Janela, Nome);
}

int Desenha(vcl::HINSTANCE, vcl::HINSTANCE, vcl::LPSTR, int) {
  vcl::Application->SetTitle(perfil::Nome);
  try {
    if (!QDir::setCurrent(g_pasta)) {
      throw Falha("a pasta " + QDir::toNativeSeparators(g_pasta).toStdString() +
                  " não pôde ser aberta");
    }
    vcl::Application->Initialize();
    {
      vcl::TDialogWatcher Caixas;
      std::unique_ptr<TFPrincipal> Janela = AbreJanela(Caixas);
      Grava(*Janela, QStringLiteral("pergunta.png"));
    }
    Relatorio(QStringLiteral("relatorio-certas.png"), [](int) { return false; });
    Relatorio(QStringLiteral("relatorio-erradas.png"), [](int i) { return i == 2 || i == 5; });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s-previa: %s\n", perfil::Nome, e.what());
    return 1;
  }
  return 0;
}

}  // namespace

#ifdef _WIN32
// Last: its macros would clash with the window layer's key codes.
#include <windows.h>
#include <shellapi.h>
#endif

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: %s PASTA SAIDA\n", argv[0]);
    return 2;
  }
#ifdef _WIN32
  // The folders as given, in any script: the wide command line, not the
  // code page's bytes.
  int n = 0;
  wchar_t** Largos = CommandLineToArgvW(GetCommandLineW(), &n);
  if (Largos == nullptr || n != 3) return 2;
  g_pasta = QString::fromWCharArray(Largos[1]);
  g_saida = QString::fromWCharArray(Largos[2]);
  LocalFree(Largos);
#else
  g_pasta = QString::fromLocal8Bit(argv[1]);
  g_saida = QString::fromLocal8Bit(argv[2]);
#endif
  g_saida = QDir(g_saida).absolutePath();
  // Drawn, never shown: whatever platform the caller's session uses.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return vcl::StartProgram(argc, argv, Desenha);
}
