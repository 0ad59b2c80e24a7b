// SPDX-License-Identifier: MIT
// Bringing the questions of a file into the bank being edited: every question
// of the file with what of it would come in, what stays out and why; the
// teacher ticks which and chooses where they go.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

#include "editor/BancoEditado.h"
#include "quizbanco/Formatos.h"
#include "quizbanco/Importacao.h"
#include "quizbanco/Texto.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace editor {

class ModeloImportacao;

class DialogoImportar : public QDialog {
  Q_OBJECT

 public:
  // Reads Arquivo in the format its extension calls for and lists its
  // questions for Banco. Atual (0: none) is the number first offered to
  // replace. Throws quizbanco::ErroArquivo, naming the file and the cause,
  // when the file cannot be read.
  DialogoImportar(const BancoEditado& Banco, const QString& Arquivo, int Atual = 0,
                  QWidget* Pai = nullptr);
  ~DialogoImportar() override;

  // After the dialog is accepted: the questions to put in the bank, each at
  // its number.
  const std::vector<quizbanco::Questao>& Questoes() const { return questoes_; }

  // The number of questions listed (those of the file).
  int Linhas() const;

 private:
  void Ler(const quizbanco::Formato& F);
  void Mostrar();
  void Atualizar();
  std::vector<int> Escolhidas() const;
  quizbanco::Numeracao Numeros(std::size_t Quantas, QString& Erro) const;
  void Importar();

  const BancoEditado& banco_;
  std::string arquivo_;
  quizbanco::LeituraTexto lidas_;
  QString erro_;
  ModeloImportacao* modelo_;
  QLabel* sobre_;
  QComboBox* formato_;
  QLabel* notas_;
  QTableView* tabela_;
  QLabel* detalhes_;
  QRadioButton* vazios_;
  QRadioButton* escolhidos_;
  QRadioButton* aPartir_;
  QLineEdit* numeros_;
  QSpinBox* primeiro_;
  QLabel* resumo_;
  QPushButton* importar_;
  std::vector<quizbanco::Questao> questoes_;
};

}  // namespace editor
