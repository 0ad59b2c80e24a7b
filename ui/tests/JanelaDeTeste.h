// SPDX-License-Identifier: MIT
// Drives the real main window in tests: a bank in a temporary current
// directory, a fixed clock, and presses made by mouse clicks and keys.
#pragma once

#include <QtTest/QtTest>

#include <memory>
#include <string>
#include <vector>

#include "BancoDeTeste.h"
#include "Principal.h"
#include "quiz/Navegacao.h"
#include "vcl/Rtl.h"
#include "vcl/Testing.h"

namespace teste {

// Every question and alternative 255 capitals W, the widest letter: five
// lines each, more than the layout has room for, so the window grows.
inline std::vector<Questao> BancoDeMaiusculas() {
  std::vector<Questao> Banco = BancoCompleto(perfil::MaiorQuestao);
  for (Questao& Q : Banco) {
    Q.Pergunta = std::string(255, 'W');
    for (auto& Alternativa : Q.Alternativas) Alternativa.second = std::string(255, 'W');
  }
  return Banco;
}

// Ticks an option button with a click on its indicator.
inline void Marca(vcl::TRadioButton* Opcao) {
  QWidget* Botao = Opcao->Widget();
  QTest::mouseClick(Botao, Qt::LeftButton, Qt::NoModifier, QPoint(6, Botao->height() / 2));
}

// A click on a speed button; returns after its handler has run.
inline void Clica(vcl::TSpeedButton* Botao) { QTest::mouseClick(Botao->Widget(), Qt::LeftButton); }

inline bool Marcada(TFPrincipal& Janela, int Indice) {
  vcl::TRadioButton* Opcoes[] = {Janela.RB1, Janela.RB2, Janela.RB3, Janela.RB4};
  return Opcoes[Indice]->Checked();
}

// The index of the ticked option button, or -1.
inline int IndiceMarcado(TFPrincipal& Janela) {
  for (int k = 0; k < 4; ++k) {
    if (Marcada(Janela, k)) return k;
  }
  return -1;
}

inline vcl::TRadioButton* Opcao(TFPrincipal& Janela, int Indice) {
  vcl::TRadioButton* Opcoes[] = {Janela.RB1, Janela.RB2, Janela.RB3, Janela.RB4};
  return Opcoes[Indice];
}

// The index of the option button that answers question i right or wrong.
inline int IndiceDe(TFPrincipal& J, int i, bool Certa) {
  const std::string Letra = Certa ? CorretaDe(J.Sorteio[i]) : ErradaDe(J.Sorteio[i]);
  return Letra[0] - 'A';
}

// Ticks option k and presses the main button.
inline void Responde(TFPrincipal& J, int k) {
  Marca(Opcao(J, k));
  Clica(J.BtnProximo);
}

// The memo's lines, first to last.
inline std::vector<std::string> LinhasDoMemo(TFPrincipal& Janela) {
  std::vector<std::string> Linhas;
  vcl::TStrings& Lista = Janela.Memo1->Lines();
  for (int i = 0; i < Lista.Count(); ++i) Linhas.push_back(Lista.Strings(i));
  return Linhas;
}

// The clock second every test window draws with, unless a test sets another.
inline constexpr std::time_t SegundoPadrao = 1'700'000'000;

// A window over a bank in a fresh temporary directory. Dialogs that open while
// it lives are recorded and closed at once.
class Cenario {
 public:
  explicit Cenario(std::time_t Segundo = SegundoPadrao) {
    vcl::rtl::SetClock([Segundo] { return Segundo; });
  }
  ~Cenario() {
    Janela.reset();
    vcl::rtl::SetClock(nullptr);
  }

  // Writes the bank under the profile's file names.
  void Banco(const std::vector<Questao>& Questoes, DesviosDoEsquema Colunas = {}) {
#if !QUIZ_SEGUNDA_SUGESTAO
    Colunas.SemSugestao1 = true;
#endif
    GravaBanco(Pasta.Caminho(), perfil::TabelaPerguntas, perfil::TabelaAlternativas, Questoes,
               Colunas);
  }

  // Creates the window (the layout is built; a failure throws).
  TFPrincipal& Cria() {
    Janela = std::make_unique<TFPrincipal>(nullptr);
    return *Janela;
  }

  // Writes a complete bank (BancoCompleto) and opens the window over it.
  TFPrincipal& AbreBancoCompleto() {
    Banco(BancoCompleto(perfil::MaiorQuestao));
    return Abre();
  }

  // Creates and shows the window and waits until its activation has run.
  TFPrincipal& Abre() {
    Cria().Show();
    Ativada =
        QTest::qWaitFor([this] { return Janela->BtnAnterior->Caption() == quiz::LegendaAnterior; });
    return *Janela;
  }

  PastaTemporaria Pasta;
  bool Ativada = false;
  vcl::TDialogWatcher Caixas;
  std::unique_ptr<TFPrincipal> Janela;
};

}  // namespace teste
