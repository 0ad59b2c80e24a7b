// SPDX-License-Identifier: MIT
// The window's import and export: a file in one of the bank tool's formats,
// read and written by the tool's own readers and writers.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QStringList>
#include <QUndoCommand>
#include <QUndoStack>
#include <exception>
#include <functional>

#include "editor/DialogoImportar.h"
#include "editor/Janela.h"
#include "quizbanco/Arquivos.h"
#include "quizbanco/Conversao.h"
#include "quizbanco/Formatos.h"

namespace editor {

namespace {

// Offers the bank tool's formats in file dialogs, turns a read file into one undoable replacement
// of questions, and writes the filled questions out. Importar and Exportar only obtain a path;
// ImportarArquivo and ExportarArquivo do the work and can be given a path directly. An import
// reaches the bank only through an Importacao pushed on the window's undo stack, whose redo and
// undo both call Janela::Colocar, while an export only reads the bank. All four return false when
// no bank is open, and true only once questions were put in or written.
QString Q(const std::string& Utf8) { return QString::fromStdString(Utf8); }

// "GIFT (*.gift)" for each format (only those that write, for Gravar),
// after one line that takes them all.
QString Filtros(bool Gravar) {
  QStringList filtros, todas;
  for (const quizbanco::Formato& F : quizbanco::Formatos()) {
    if (Gravar && !F.Escrever) continue;
    QStringList ext;
    // The extensions carry their leading dot, so the star alone completes the pattern.
    for (const char* e : F.Extensoes) ext << QStringLiteral("*") + QString::fromUtf8(e);
    todas << ext;
    filtros << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(F.Titulo), ext.join(QLatin1Char(' ')));
  }
  // Built after the loop, when todas is complete, and put in front because a file dialog starts on
  // its first filter.
  filtros.prepend(QStringLiteral("Arquivos de questões (%1)").arg(todas.join(QLatin1Char(' '))));
  // A file whose name says nothing of its format is read as the dialog's
  // format says.
  if (!Gravar) filtros << QStringLiteral("Todos os arquivos (*)");
  // Qt's file dialogs expect two semicolons between filters.
  return filtros.join(QStringLiteral(";;"));
}

// The questions of an import put in, and the ones they replaced put back:
// one step of the history, however many questions.
class Importacao : public QUndoCommand {
 public:
  // Both lists should hold the same question numbers, since undo only writes back the questions in
  // Antes.
  Importacao(Janela* J, std::vector<quizbanco::Questao> Antes,
             std::vector<quizbanco::Questao> Depois)
      : janela_(J), antes_(std::move(Antes)), depois_(std::move(Depois)) {
    // The count is read from depois_, because the parameter Depois has already been moved from
    // here.
    setText(depois_.size() == 1 ? QStringLiteral("importação de 1 questão")
                                : QStringLiteral("importação de %1 questões").arg(depois_.size()));
  }
  // QUndoStack::push calls redo at once, so this also carries out the import the first time.
  void redo() override { janela_->Colocar(depois_); }
  void undo() override { janela_->Colocar(antes_); }

 private:
  Janela* janela_;
  std::vector<quizbanco::Questao> antes_;
  std::vector<quizbanco::Questao> depois_;
};

// Before a bank is open: said, with nothing asked.
bool SemBanco(QWidget* Pai, const QString& Texto, const std::function<void(QMessageBox&)>& Exibir) {
  QMessageBox caixa(QMessageBox::Information, QStringLiteral("Editor de questões"), Texto,
                    QMessageBox::Ok, Pai);
  Exibir(caixa);
  // The constant false lets Importar and Exportar return this call directly.
  return false;
}

}  // namespace

// Appends the filter's extension unless the name already ends in one of a format that writes. With
// the filter "GIFT (*.gift)", "prova" becomes "prova.gift".
QString ComExtensaoDoFiltro(const QString& Arquivo, const QString& Filtro) {
  // Lower case makes "PROVA.GIFT" count as already having its extension.
  const std::string ext = QFileInfo(Arquivo).suffix().toLower().toStdString();
  for (const quizbanco::Formato& F : quizbanco::Formatos()) {
    if (!F.Escrever) continue;
    for (const char* e : F.Extensoes)
      if (!ext.empty() && "." + ext == e) return Arquivo;
  }
  // Only the first pattern counts, so a filter with several extensions gives its first one.
  const qsizetype inicio = Filtro.indexOf(QStringLiteral("*."));
  if (inicio < 0) return Arquivo;
  qsizetype fim = inicio + 2;
  while (fim < Filtro.size() && Filtro[fim].isLetterOrNumber()) ++fim;
  // A pattern such as "*.*" has no letters after the dot and leaves the name as it is.
  if (fim == inicio + 2) return Arquivo;
  // Skips the star and keeps the dot: in "GIFT (*.gift)" inicio is 6 and fim is 12, so five
  // characters, ".gift", are taken.
  return Arquivo + Filtro.mid(inicio + 1, fim - inicio - 1);
}

bool Janela::Importar() {
  if (!banco_) {
    return SemBanco(this, QStringLiteral("Abra ou crie um banco antes de importar questões."),
                    [this](QMessageBox& C) { Exibir(C); });
  }
  const QString a = EscolherArquivo(QStringLiteral("Importar questões de um arquivo"),
                                    Filtros(false), false);
  // An empty name means that the choice was cancelled.
  return !a.isEmpty() && ImportarArquivo(a);
}

bool Janela::ImportarArquivo(const QString& Arquivo) {
  if (!banco_) return false;
  const QString arquivo = QDir::toNativeSeparators(Arquivo);
  // Declared outside the try, so that a failing constructor is caught there and the dialog still
  // lives on for exec and its results.
  std::unique_ptr<DialogoImportar> dialogo;
  try {
    dialogo = std::make_unique<DialogoImportar>(*banco_, arquivo, atual_, this);
  } catch (const std::exception& e) {
    QMessageBox caixa(QMessageBox::Critical, QStringLiteral("Editor de questões"),
                      QStringLiteral("Não foi possível importar as questões.\n%1").arg(Q(e.what())),
                      QMessageBox::Ok, this);
    Exibir(caixa);
    return false;
  }
  // The keys go back where they were once the dialog is closed.
  QPointer<QWidget> foco = QApplication::focusWidget();
  const int resposta = dialogo->exec();
  activateWindow();
  // The QPointer becomes null if the widget was destroyed while the dialog ran.
  if (foco) foco->setFocus(Qt::OtherFocusReason);
  // Accepting with no questions counts as no import, which keeps an empty step out of the history.
  if (resposta != QDialog::Accepted || dialogo->Questoes().empty()) return false;
  std::vector<quizbanco::Questao> antes;
  // The present questions must be copied before the push, whose immediate redo overwrites them.
  for (const quizbanco::Questao& q : dialogo->Questoes()) antes.push_back(banco_->Questao(q.Controle));
  const std::size_t quantas = dialogo->Questoes().size();
  // The stack takes ownership of the command, which keeps its own lists because the dialog is gone
  // after the return.
  pilha_->push(new Importacao(this, std::move(antes), dialogo->Questoes()));
  statusBar()->showMessage(quantas == 1 ? QStringLiteral("1 questão importada de %1.").arg(arquivo)
                                        : QStringLiteral("%1 questões importadas de %2.")
                                              .arg(quantas)
                                              .arg(arquivo));
  return true;
}

bool Janela::Exportar() {
  if (!banco_) {
    return SemBanco(this, QStringLiteral("Abra ou crie um banco antes de exportar questões."),
                    [this](QMessageBox& C) { Exibir(C); });
  }
  const QString a = EscolherArquivo(QStringLiteral("Exportar as questões para um arquivo"),
                                    Filtros(true), true);
  return !a.isEmpty() && ExportarArquivo(a);
}

bool Janela::ExportarArquivo(const QString& Arquivo) {
  if (!banco_) return false;
  const QString arquivo = QDir::toNativeSeparators(Arquivo);
  const std::string caminho = arquivo.toStdString();
  // Shows the error and returns false, so that each failure below is a single return statement.
  auto falha = [&](const QString& Texto) {
    QMessageBox caixa(QMessageBox::Critical, QStringLiteral("Editor de questões"), Texto,
                      QMessageBox::Ok, this);
    Exibir(caixa);
    return false;
  };
  // Question numbers run from 1 to Quantas() inclusive; the empty ones are left out.
  std::vector<quizbanco::Questao> questoes;
  for (int n = 1; n <= banco_->Quantas(); ++n)
    if (!banco_->Vazia(n)) questoes.push_back(banco_->Questao(n));
  if (questoes.empty())
    return falha(QStringLiteral("O banco não tem nenhuma questão preenchida para exportar."));
  // The file name alone decides the format, not the filter picked in the dialog. That is why the
  // save dialog's name goes through ComExtensaoDoFiltro first.
  const quizbanco::Formato& f = quizbanco::FormatoDoArquivo(caminho);
  if (!f.Escrever) {
    QStringList gravam;
    for (const quizbanco::Formato& g : quizbanco::Formatos())
      if (g.Escrever) gravam << QString::fromUtf8(g.Titulo);
    return falha(QStringLiteral("%1: o formato %2 só é lido; exporte num destes: %3.")
                     .arg(arquivo, QString::fromUtf8(f.Titulo), gravam.join(QStringLiteral(", "))));
  }
  quizbanco::EscritaTexto escrita;
  try {
    escrita = quizbanco::GravarArquivoDeQuestoes(banco_->Perfil(), f, questoes, caminho);
  } catch (const std::exception& e) {
    return falha(QStringLiteral("Nada foi exportado.\n%1").arg(Q(e.what())));
  }
  // Texts that do not fit the format come back as a list in the result, apart from the exceptions
  // caught above.
  if (!escrita.Erros.empty()) {
    QStringList l;
    for (const quizbanco::Problema& x : escrita.Erros) l << Q(x.Descricao());
    return falha(QStringLiteral("Nada foi exportado para %1: %2 no formato %3.\n%4")
                     .arg(arquivo,
                          escrita.Erros.size() == 1
                              ? QStringLiteral("1 texto não cabe")
                              : QStringLiteral("%1 textos não cabem").arg(escrita.Erros.size()),
                          QString::fromUtf8(f.Titulo), l.join(QLatin1Char('\n'))));
  }
  const QString feito = questoes.size() == 1
                            ? QStringLiteral("1 questão exportada para %1.").arg(arquivo)
                            : QStringLiteral("%1 questões exportadas para %2.")
                                  .arg(questoes.size())
                                  .arg(arquivo);
  statusBar()->showMessage(feito);
  // Notes do not make the export fail: the file is written by now, and the box only adds their
  // summary to the success message.
  if (const std::string resumo = quizbanco::ResumoDasNotas(escrita.Notas); !resumo.empty()) {
    QMessageBox caixa(QMessageBox::Information, QStringLiteral("Editor de questões"),
                      feito + QLatin1Char('\n') + Q(resumo), QMessageBox::Ok, this);
    Exibir(caixa);
  }
  return true;
}

}  // namespace editor
