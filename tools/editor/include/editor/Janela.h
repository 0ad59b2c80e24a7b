// SPDX-License-Identifier: MIT
// The editor's main window: the whole bank as a list beside the question
// being edited, with undo, search and saving without loss.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/BancoEditado.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMessageBox;
class QSettings;
class QPlainTextEdit;
class QTableView;
class QTemporaryDir;
class QUndoStack;

namespace editor {

class ModeloBanco;
class FiltroBanco;
class Previa;

// The fields of a question the window edits.
enum class Campo { Pergunta, A, B, C, D, Resposta, Sugestao, Sugestao1, NumAlternativas };

// The name of a file to export into, with the extension of the format the
// file dialog's filter names ("GIFT (*.gift)") when its own extension is
// none of a format that writes: a name typed without one is written in the
// format the teacher chose.
QString ComExtensaoDoFiltro(const QString& Arquivo, const QString& Filtro);

class Janela : public QMainWindow {
  Q_OBJECT

 public:
  // Ajustes keeps the recent folders; null: the user's settings of the
  // editor.
  explicit Janela(QSettings* Ajustes = nullptr, QWidget* Pai = nullptr);
  ~Janela() override;

  // Opens the bank in Pasta; a folder without the tables of exactly one
  // program asks which program the bank is for. Shows the reader's message
  // and keeps the bank being edited when the tables cannot be read.
  bool AbrirPasta(const QString& Pasta);
  // A new empty bank of the program the teacher picks.
  bool NovoBanco();
  bool Salvar();
  bool SalvarComo();

  // Where "Salvar como" and "Abrir" ask for a folder; tests answer here.
  std::function<QString(const QString& Titulo)> EscolherPasta;

  // Starts the bank's program on the bank as it is in the window (see
  // Experimentar.cpp). False, after telling why, when it did not start.
  bool Experimentar();
  // The folders the quiz programs are looked for in: the editor's own.
  QStringList PastasDosProgramas;
  // The process id of the program the last Experimentar started, or 0.
  qint64 ProgramaIniciado() const { return iniciado_; }

  // Asks for a file in one of the bank's formats and brings its questions
  // in (one step of the history), or writes the bank's questions into it.
  bool Importar();
  bool Exportar();
  bool ImportarArquivo(const QString& Arquivo);
  bool ExportarArquivo(const QString& Arquivo);
  // Where "Importar" and "Exportar" ask for a file (Filtros as a file
  // dialog takes them; Gravar: a file to write); tests answer here.
  std::function<QString(const QString& Titulo, const QString& Filtros, bool Gravar)>
      EscolherArquivo;
  // Puts each question at its number (an import and its undo).
  void Colocar(const std::vector<quizbanco::Questao>& Questoes);

  const BancoEditado* Banco() const { return banco_.get(); }
  int Atual() const { return atual_; }
  void Mostrar(int Numero);
  QUndoStack* Pilha() const { return pilha_; }
  // The dock that shows the question as the program's window draws it.
  Previa* PreviaDaQuestao() const { return previa_; }

  // Sets a field of question Numero (called by the undo commands).
  void Aplicar(int Numero, Campo C, const QString& Valor);
  QString Valor(int Numero, Campo C) const;

 protected:
  void closeEvent(QCloseEvent* E) override;

 private:
  void CriarAcoes();
  void CriarPainel();
  void CriarExperimento();
  void AtualizarExperimento();
  void Trocar(std::unique_ptr<BancoEditado> Novo);
  void Editado(Campo C, const QString& Texto);
  void AtualizarEditor();
  void AtualizarNotas();
  // The control that edits field C.
  QWidget* ControleDe(Campo C) const;
  void AtualizarTitulo();
  void Lembrar(const QString& Pasta);
  void AtualizarRecentes();
  bool PodeDescartar();
  bool Gravar(const QString& Pasta, bool Criar);
  const quizbanco::Perfil* PerguntarPrograma(const QString& Texto);
  void Exibir(QMessageBox& Caixa);

  std::unique_ptr<BancoEditado> banco_;
  std::vector<Conferencia> conferencia_;
  int atual_ = 0;
  bool preenchendo_ = false;

  QUndoStack* pilha_;
  ModeloBanco* modelo_;
  FiltroBanco* filtro_;
  QTableView* lista_;
  QLineEdit* procura_;
  QComboBox* estados_;
  QLabel* aviso_;
  QLabel* titulo_;
  QPlainTextEdit* pergunta_;
  QPlainTextEdit* alternativas_[4];
  QComboBox* resposta_;
  QLineEdit* sugestao_;
  QCheckBox* segunda_;
  QLineEdit* sugestao1_;
  QLabel* notas_[9];
  QSettings* ajustes_;
  QMenu* recentes_;
  QAction* salvar_;
  QAction* salvarComo_;
  QWidget* painel_;
  QAction* experimentar_ = nullptr;
  // The scratch folders of the banks tried out, removed with the window.
  std::unique_ptr<QTemporaryDir> rascunhos_;
  int tentativas_ = 0;
  qint64 iniciado_ = 0;
  Previa* previa_;
};

}  // namespace editor
