// SPDX-License-Identifier: MIT
// "Experimentar": the quiz program the bank is for, found beside the editor,
// started on the bank as the window holds it. A bank saved and unchanged is
// tried in its own folder; any other is written first into a folder of its
// own under a scratch folder that lives as long as the window, so that a
// program still open keeps its tables. The program is started by its
// absolute path, with no shell and no arguments, in that folder, where it
// looks for its tables.
#include "editor/Experimentar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <memory>

#include "editor/Janela.h"
#include "quizbanco/Arquivos.h"

namespace editor {

namespace {

QString Q(const std::string& Utf8) { return QString::fromStdString(Utf8); }

}  // namespace

QString NomeDoPrograma(const quizbanco::Perfil& P) {
#ifdef _WIN32
  return QString::fromUtf8(P.Chave) + QStringLiteral(".exe");
#else
  return QString::fromUtf8(P.Chave);
#endif
}

QString AcharPrograma(const quizbanco::Perfil& P, const QStringList& Pastas) {
  for (const QString& pasta : Pastas) {
    if (pasta.isEmpty()) continue;
    const QFileInfo f(QDir(pasta).absoluteFilePath(NomeDoPrograma(P)));
    // Some execute bit as well: the superuser's test of access would take
    // any file.
    const QFile::Permissions executar =
        QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    if (f.isFile() && f.isExecutable() && (f.permissions() & executar))
      return QDir::toNativeSeparators(f.absoluteFilePath());
  }
  return {};
}

void Janela::CriarExperimento() {
  // The programs are installed in the editor's own folder: the package's
  // bin folder, the Windows installation folder, a deployed program folder.
  PastasDosProgramas = {QCoreApplication::applicationDirPath()};
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Programa"));
  menu->setToolTipsVisible(true);
  experimentar_ = menu->addAction(QString(), this, [this] { Experimentar(); });
  experimentar_->setShortcut(QKeySequence(Qt::Key_F5));
  // Where the program is is looked at again whenever the menu opens.
  connect(menu, &QMenu::aboutToShow, this, [this] { AtualizarExperimento(); });
  AtualizarExperimento();
}

void Janela::AtualizarExperimento() {
  if (!banco_) {
    experimentar_->setText(QStringLiteral("E&xperimentar no programa"));
    experimentar_->setToolTip(QStringLiteral("Abra ou crie um banco para experimentá-lo."));
    experimentar_->setEnabled(false);
    return;
  }
  const quizbanco::Perfil& p = banco_->Perfil();
  const QString nome = QString::fromUtf8(p.Nome);
  experimentar_->setText(QStringLiteral("E&xperimentar no %1").arg(nome));
  experimentar_->setEnabled(true);
  const QString programa = AcharPrograma(p, PastasDosProgramas);
  experimentar_->setToolTip(
      programa.isEmpty() ? QStringLiteral("O %1 não está instalado junto do editor.").arg(nome)
                         : QStringLiteral("Inicia o %1 (%2) com o banco como está nesta janela.")
                               .arg(nome, programa));
}

bool Janela::Experimentar() {
  if (!banco_) return false;
  const quizbanco::Perfil& p = banco_->Perfil();
  const QString nome = QString::fromUtf8(p.Nome);
  auto Dizer = [this](QMessageBox::Icon Icone, const QString& Texto) {
    QMessageBox caixa(Icone, QStringLiteral("Editor de questões"), Texto, QMessageBox::Ok, this);
    Exibir(caixa);
  };

  const QString programa = AcharPrograma(p, PastasDosProgramas);
  if (programa.isEmpty()) {
    const QString onde =
        PastasDosProgramas.isEmpty()
            ? QString()
            : QDir::toNativeSeparators(QDir(PastasDosProgramas.first()).absolutePath());
    Dizer(QMessageBox::Warning,
          QStringLiteral("O %1 não está instalado junto do editor: a pasta %2 não tem o programa "
                         "%3. Instale o %1 junto do editor para experimentar o banco nele.")
              .arg(nome, onde, NomeDoPrograma(p)));
    return false;
  }

  const std::string salvo = banco_->Pasta();
  const bool noLugar = !salvo.empty() && pilha_->isClean() &&
                       QFileInfo::exists(Q(quizbanco::CaminhoPerguntas(p, salvo))) &&
                       QFileInfo::exists(Q(quizbanco::CaminhoAlternativas(p, salvo)));
  QString pasta;
  if (noLugar) {
    pasta = Q(salvo);
  } else {
    if (!rascunhos_ || !rascunhos_->isValid()) {
      rascunhos_ = std::make_unique<QTemporaryDir>(
          QDir(QDir::tempPath()).filePath(QStringLiteral("quizeditor-XXXXXX")));
    }
    if (!rascunhos_->isValid()) {
      Dizer(QMessageBox::Critical,
            QStringLiteral("Não foi possível criar uma pasta temporária para experimentar o "
                           "banco: %1.")
                .arg(rascunhos_->errorString()));
      rascunhos_.reset();
      return false;
    }
    pasta = QDir::toNativeSeparators(rascunhos_->filePath(QString::number(++tentativas_)));
    try {
      // A copy: the bank in the window keeps its own folder.
      BancoEditado copia(*banco_);
      copia.Salvar(pasta.toStdString(), true);
    } catch (const ErroBanco& e) {
      Dizer(QMessageBox::Critical,
            QStringLiteral("Não foi possível preparar o banco para experimentá-lo:\n%1.")
                .arg(Q(e.what())));
      return false;
    }
  }

  QProcess processo;
  processo.setProgram(programa);
  processo.setArguments({});
  processo.setWorkingDirectory(pasta);
  qint64 id = 0;
  if (!processo.startDetached(&id)) {
    Dizer(QMessageBox::Critical, QStringLiteral("Não foi possível iniciar o %1 (%2): %3.")
                                     .arg(nome, programa, processo.errorString()));
    return false;
  }
  iniciado_ = id;
  statusBar()->showMessage(
      noLugar ? QStringLiteral("%1 iniciado com o banco da pasta %2.").arg(nome, pasta)
              : QStringLiteral("%1 iniciado com uma cópia do banco como está nesta janela, na "
                               "pasta temporária %2.")
                    .arg(nome, pasta));
  return true;
}

}  // namespace editor
