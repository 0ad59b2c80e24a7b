// SPDX-License-Identifier: MIT
// The question being edited as the student will see it: the program's own
// window, drawn by the program's window code in a process of its own
// ("<perfil>-previa", installed beside the editor), over a scratch bank that
// holds the question at every number. Shown at 100 % and at the scaling of
// the desktop the editor is on, for the question and for the report.
#pragma once

#include <QDockWidget>
#include <QImage>
#include <QString>
#include <memory>

#include "quizbanco/Banco.h"
#include "quizbanco/Perfil.h"

class QComboBox;
class QLabel;
class QProcess;
class QScrollArea;
class QTemporaryDir;
class QTimer;

namespace editor {

class Previa : public QDockWidget {
  Q_OBJECT

 public:
  // What the preview shows: the question as the window opens, or the report
  // after ten right answers, or after two wrong ones.
  enum class Vista { Pergunta, RelatorioCertas, RelatorioErradas };

  explicit Previa(QWidget* Pai = nullptr);
  ~Previa() override;

  // The folder of the "<perfil>-previa" programs; by default the editor's
  // own folder, then the installation's libexec/questionario beside it.
  void DefinirPasta(const QString& Pasta) { pasta_ = Pasta; }

  // Draws question Q of the profile anew, shortly after the last call (the
  // edits of one pause of typing make one drawing); while the preview is
  // closed, once it is shown again.
  void Mostrar(const quizbanco::Perfil& P, const quizbanco::Questao& Q);

  // The image last drawn of that view, at 100 % (Tela false) or at the
  // desktop's scaling; null before the first drawing or after a failure.
  QImage Imagem(Vista V, bool Tela) const;
  // The desktop's scaling the images are drawn at, 1 for 100 %.
  qreal EscalaDaTela() const { return escalaTela_; }
  // True when no drawing is waiting or running (one put off while the
  // preview is closed does not count).
  bool Pronta() const;
  // What went wrong with the last drawing, in Portuguese; empty when it
  // worked.
  QString Falha() const { return falha_; }

 signals:
  // A drawing ended, with images or with a failure.
  void Desenhada();

 private:
  struct Pedido;
  void Comecar();
  void Rodar(bool Tela);
  void Terminou(bool Tela, int Status);
  void Exibir();
  QString Programa(const QString& Chave) const;

  QString pasta_;
  std::unique_ptr<QTemporaryDir> rascunho_;
  std::unique_ptr<Pedido> pedido_;
  QTimer* espera_;
  QProcess* processo_ = nullptr;
  bool outraVez_ = false;
  bool adiado_ = false;
  qreal escalaTela_ = 1;
  int dpiTela_ = 96;
  QImage imagens_[2][3];
  QString falha_;
  QComboBox* vista_;
  QComboBox* escala_;
  QLabel* imagem_;
  QLabel* situacao_;
  QScrollArea* rolagem_;
};

}  // namespace editor
