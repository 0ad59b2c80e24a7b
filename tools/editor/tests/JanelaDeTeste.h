// SPDX-License-Identifier: MIT
// What the editor's window tests share: banks written for a profile, the
// window shown and active, its message boxes answered by clicking their
// buttons, its controls found by their accessible names, and keys and text
// typed into them.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/Janela.h"
#include "quizbanco/Arquivos.h"
#include "testsupport/ScratchFolder.h"

namespace editor::teste {

namespace fs = std::filesystem;
using editor::Janela;

inline const quizbanco::Perfil& Perfil(const char* Chave) { return *quizbanco::AchaPerfil(Chave); }

// The rows of a test run once for each program, by its key in column "chave".
inline void CadaPrograma() {
  QTest::addColumn<QString>("chave");
  QTest::newRow("Kestrova") << "kestrova";
  QTest::newRow("Orlisk") << "orlisk";
}

// A sound bank: every number, four alternatives, letters in turn.
inline std::vector<quizbanco::Questao> BancoCheio(const quizbanco::Perfil& P) {
  std::vector<quizbanco::Questao> v;
  for (int n = 1; n <= P.MaiorQuestao; ++n) {
    quizbanco::Questao q;
    q.Controle = n;
    q.Pergunta = "Pergunta " + std::to_string(n);
    for (int k = 0; k < 4; ++k)
      q.Alternativas[static_cast<std::size_t>(k)] =
          "Alternativa " + std::to_string(n) + "." + std::string(1, static_cast<char>('A' + k));
    q.RespostaCorreta = std::string(1, static_cast<char>('A' + n % 4));
    q.Sugestao = "Capítulo " + std::to_string(n);
    v.push_back(std::move(q));
  }
  return v;
}

inline void Gravar(const quizbanco::Perfil& P, const std::vector<quizbanco::Questao>& Q,
                   const fs::path& Pasta, int Versao = 7) {
  quizbanco::OpcoesGravacao o;
  o.Substituir = true;
  o.Versao = Versao;
  quizbanco::GravarTabelas(P, quizbanco::ParaTabelas(P, Q), Pasta.string(), o);
}

inline std::string Bytes(const fs::path& Arquivo) {
  std::ifstream f(Arquivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Answers the message boxes the window opens, by clicking the button of the
// text given (mnemonics left out), and records what each box said. A box
// with no answer waiting is recorded and rejected.
class Caixas : public QObject {
 public:
  Caixas() {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &Caixas::Olhar);
    timer_.start();
  }
  void Responder(const QString& Botao) { respostas_ << Botao; }
  QStringList Textos;
  QList<QStringList> Botoes;
  int SemResposta = 0;

 private:
  void Olhar() {
    auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!m || !m->isVisible() || m->property("respondida").toBool()) return;
    m->setProperty("respondida", true);
    Textos << m->text();
    QStringList nomes;
    for (QAbstractButton* b : m->buttons()) nomes << b->text().remove(QLatin1Char('&'));
    Botoes << nomes;
    if (respostas_.isEmpty()) {
      ++SemResposta;
      m->reject();
      return;
    }
    const QString quer = respostas_.takeFirst();
    for (QAbstractButton* b : m->buttons()) {
      if (b->text().remove(QLatin1Char('&')) == quer) {
        QTest::mouseClick(b, Qt::LeftButton);
        return;
      }
    }
    ++SemResposta;
    m->reject();
  }
  QTimer timer_;
  QStringList respostas_;
};

template <typename T>
inline T* Controle(QWidget& J, const QString& Nome) {
  for (T* w : J.findChildren<T*>()) {
    if (w->accessibleName() == Nome) return w;
  }
  return nullptr;
}

inline QString Celula(Janela& J, int Linha, int Coluna) {
  QTableView* t = Controle<QTableView>(J, QStringLiteral("Questões do banco"));
  return t->model()->index(Linha, Coluna).data().toString();
}

inline int Linhas(Janela& J) {
  return Controle<QTableView>(J, QStringLiteral("Questões do banco"))->model()->rowCount();
}

inline void Teclar(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) {
  // After a box the window takes the keys again once the platform says so.
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() != nullptr, 60000);
  QWidget* w = QApplication::focusWidget();
  QTest::keyClick(w, K, M);
}

// Clicks the row of question Numero in the list.
inline void Escolher(Janela& J, int Linha) {
  QTableView* t = Controle<QTableView>(J, QStringLiteral("Questões do banco"));
  const QRect r = t->visualRect(t->model()->index(Linha, 1));
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
}

// Types a text key by key, letters outside ASCII and line breaks included.
inline void Escrever(QWidget* Campo, const QString& Texto) {
  for (const QChar c : Texto) {
    if (c == QLatin1Char('\n')) {
      QTest::keyClick(Campo, Qt::Key_Return);
    } else {
      QTest::sendKeyEvent(QTest::Click, Campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

// Replaces a text field's content by typing.
inline void Digitar(QWidget* Campo, const QString& Texto) {
  QTest::mouseClick(Campo, Qt::LeftButton);
  Campo->setFocus();
  QTest::keyClick(Campo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Campo, Qt::Key_Delete);
  Escrever(Campo, Texto);
}

// Runs F when the scope ends, however it ends.
struct AoSair {
  std::function<void()> F;
  ~AoSair() { F(); }
};

// The recent folders of each test in a settings file of its own.
struct Ajustes {
  testsupport::ScratchFolder Pasta{"ajustes"};
  QSettings S{QString::fromStdString(Pasta.PathOf("editor.ini")), QSettings::IniFormat};
};

struct Janelas {
  Ajustes A;
  Janela J{&A.S};
  Caixas C;
  Janelas() {
    J.show();
    J.activateWindow();
    // Polls until the platform says so (the keys go to the active window).
    if (!QTest::qWaitForWindowActive(&J, 60000)) qWarning("the window never became active");
  }
  bool Abrir(const fs::path& Pasta) { return J.AbrirPasta(QString::fromStdString(Pasta.string())); }
};

}  // namespace editor::teste
