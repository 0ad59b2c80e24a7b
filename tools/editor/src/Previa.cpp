// SPDX-License-Identifier: MIT
// The preview: a scratch bank written with the bank tool's writer, the
// program's window drawn over it by "<perfil>-previa" (at 100 %, then at the
// desktop's scaling), and the images shown one device pixel per pixel.
#include "editor/Previa.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <vector>

#include "quizbanco/Arquivos.h"

namespace editor {
namespace {

// A pause of typing shorter than this makes one drawing.
constexpr int kPausa = 150;
// A drawing that takes longer than this is given up.
constexpr int kLimite = 60'000;

// The order is shared: Terminou loads entry v into column v of imagens_, and Exibir casts the
// index of vista_ to a Vista to pick that column. Entry 1, "relatorio-certas.png", must therefore
// stay with the second item of the list, "Relatório com todas certas".
const char* const kArquivos[] = {"pergunta.png", "relatorio-certas.png", "relatorio-erradas.png"};

// The screen settings a drawing must not inherit from the editor's own
// environment: the preview program gets its scale from the editor alone.
const char* const kAjustesDeTela[] = {"QT_SCALE_FACTOR",          "QT_SCREEN_SCALE_FACTORS",
                                      "QT_FONT_DPI",              "QT_ENABLE_HIGHDPI_SCALING",
                                      "QT_USE_PHYSICAL_DPI",      "QT_AUTO_SCREEN_SCALE_FACTOR",
                                      "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_QPA_PLATFORM"};

}  // namespace

// What is to be drawn. The question is a copy, but the profile is only pointed to and must outlive
// the request.
struct Previa::Pedido {
  const quizbanco::Perfil* Perfil = nullptr;
  quizbanco::Questao Questao;

  // Profiles are compared by address, not by content.
  bool operator==(const Pedido& O) const { return Perfil == O.Perfil && Questao == O.Questao; }
};

Previa::Previa(QWidget* Pai)
    : QDockWidget(QStringLiteral("Prévia"), Pai), espera_(new QTimer(this)) {
  setObjectName(QStringLiteral("previa"));
  espera_->setSingleShot(true);
  espera_->setInterval(kPausa);
  connect(espera_, &QTimer::timeout, this, [this] { Comecar(); });
  // A closed preview draws nothing; what was asked meanwhile is drawn when
  // it is shown again.
  connect(this, &QDockWidget::visibilityChanged, this, [this](bool Visivel) {
    if (Visivel && adiado_) {
      adiado_ = false;
      espera_->start();
    }
  });

  auto* corpo = new QWidget(this);
  auto* coluna = new QVBoxLayout(corpo);
  auto* linha = new QHBoxLayout;
  auto* rotuloVista = new QLabel(QStringLiteral("Pré&via:"), corpo);
  vista_ = new QComboBox(corpo);
  vista_->addItems({QStringLiteral("Pergunta"), QStringLiteral("Relatório com todas certas"),
                    QStringLiteral("Relatório com duas erradas")});
  vista_->setAccessibleName(QStringLiteral("Prévia: o que mostrar"));
  rotuloVista->setBuddy(vista_);
  auto* rotuloEscala = new QLabel(QStringLiteral("Esca&la:"), corpo);
  escala_ = new QComboBox(corpo);
  escala_->addItems({QStringLiteral("100 %"), QStringLiteral("Da área de trabalho")});
  escala_->setAccessibleName(QStringLiteral("Prévia: escala"));
  rotuloEscala->setBuddy(escala_);
  linha->addWidget(rotuloVista);
  linha->addWidget(vista_);
  linha->addSpacing(12);
  linha->addWidget(rotuloEscala);
  linha->addWidget(escala_);
  linha->addStretch(1);
  coluna->addLayout(linha);

  rolagem_ = new QScrollArea(corpo);
  imagem_ = new QLabel(rolagem_);
  imagem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  imagem_->setAccessibleName(QStringLiteral("A janela do programa como o aluno a verá"));
  rolagem_->setAccessibleName(QStringLiteral("Prévia da janela do programa"));
  rolagem_->setWidget(imagem_);
  rolagem_->setWidgetResizable(true);
  coluna->addWidget(rolagem_, 1);
  situacao_ = new QLabel(corpo);
  situacao_->setWordWrap(true);
  situacao_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  coluna->addWidget(situacao_);
  setWidget(corpo);

  // Connected after the lists are filled, because adding the first items moves the index from -1
  // to 0 and Exibir needs the labels created above. A change of view or scale only picks another
  // stored image; no program is run.
  connect(vista_, &QComboBox::currentIndexChanged, this, [this] { Exibir(); });
  connect(escala_, &QComboBox::currentIndexChanged, this, [this] { Exibir(); });
  situacao_->setText(QStringLiteral("Abra ou crie um banco para ver a questão como o aluno a verá."));
}

// The signals are cut before the kill, so that its end does not call Terminou on an object being
// destroyed. The wait, at most five seconds, lets the program stop before rascunho_ is destroyed
// and its folder removed.
Previa::~Previa() {
  if (processo_ != nullptr) {
    processo_->disconnect(this);
    processo_->kill();
    processo_->waitForFinished(5000);
  }
}

void Previa::Mostrar(const quizbanco::Perfil& P, const quizbanco::Questao& Q) {
  auto Novo = std::make_unique<Pedido>();
  Novo->Perfil = &P;
  Novo->Questao = Q;
  // The line number plays no part in the drawing and must not make two equal questions look
  // different.
  Novo->Questao.Linha = 0;
  // After a failure the same question is accepted again, which gives a way to retry.
  if (pedido_ && *pedido_ == *Novo && falha_.isEmpty()) return;
  pedido_ = std::move(Novo);
  if (isVisible()) {
    // Starting a running timer starts it over: calls at 0 and 100 ms give one drawing, at 250 ms.
    espera_->start();
  } else {
    adiado_ = true;
  }
}

// outraVez_ counts too: when Desenhada is emitted with another drawing due, the process is already
// gone but the preview is not yet ready.
bool Previa::Pronta() const { return !espera_->isActive() && processo_ == nullptr && !outraVez_; }

// Row 0 holds the 100 % images and row 1 those at the desktop's scaling. The image is null before
// the first drawing and after a failed run.
QImage Previa::Imagem(Vista V, bool Tela) const {
  return imagens_[Tela ? 1 : 0][static_cast<int>(V)];
}

// A folder set in pasta_ replaces the default ones instead of being added to them. The first
// executable file found wins; an empty result means there is none.
QString Previa::Programa(const QString& Chave) const {
#ifdef _WIN32
  const QString nome = Chave + QStringLiteral("-previa.exe");
#else
  const QString nome = Chave + QStringLiteral("-previa");
#endif
  QStringList pastas;
  if (!pasta_.isEmpty()) {
    pastas << pasta_;
  } else {
    const QString aqui = QCoreApplication::applicationDirPath();
    pastas << aqui << aqui + QStringLiteral("/../libexec/questionario");
  }
  for (const QString& p : pastas) {
    const QFileInfo f(QDir(p).filePath(nome));
    if (f.isFile() && f.isExecutable()) return f.canonicalFilePath();
  }
  return {};
}

// Runs one drawing at a time: writes the bank, then starts the 100 % run, from whose end Terminou
// goes on. A request that comes during a run is only noted, and Terminou calls here again.
void Previa::Comecar() {
  if (processo_ != nullptr) {
    outraVez_ = true;
    return;
  }
  outraVez_ = false;
  if (!pedido_) return;
  falha_.clear();
  const QWidget* janela = window();
  // Scale and DPI are read once per drawing, so that the environment set by Rodar, the ratio set
  // by Terminou and the percentage in Exibir agree even if the window changes screens meanwhile.
  escalaTela_ = janela->devicePixelRatioF();
  const QScreen* tela = janela->screen();
  dpiTela_ = tela != nullptr ? qRound(tela->logicalDotsPerInch()) : 96;

  if (!rascunho_ || !rascunho_->isValid()) {
    rascunho_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/previa-XXXXXX"));
  }
  if (!rascunho_->isValid()) {
    falha_ = QStringLiteral("A prévia não pôde ser desenhada: a pasta temporária %1 não pôde ser "
                            "criada.")
                 .arg(QDir::toNativeSeparators(QDir::tempPath()));
    Exibir();
    emit Desenhada();
    return;
  }
  // The question at every number: whichever ten the window draws, it opens
  // on this one and scores it ten times.
  const quizbanco::Perfil& perfil = *pedido_->Perfil;
  std::vector<quizbanco::Questao> copias;
  for (int n = 1; n <= perfil.MaiorQuestao; ++n) {
    quizbanco::Questao q = pedido_->Questao;
    q.Controle = n;
    copias.push_back(std::move(q));
  }
  try {
    quizbanco::OpcoesGravacao opcoes;
    // The scratch folder is kept between drawings, so from the second one on the tables are
    // already there.
    opcoes.Substituir = true;
    quizbanco::GravarTabelas(perfil, quizbanco::ParaTabelas(perfil, copias),
                             rascunho_->filePath(QStringLiteral("banco")).toStdString(), opcoes);
  } catch (const std::exception& e) {
    falha_ = QStringLiteral("A prévia não pôde ser desenhada: %1").arg(QString::fromUtf8(e.what()));
    Exibir();
    emit Desenhada();
    return;
  }
  Rodar(false);
}

void Previa::Rodar(bool Tela) {
  const QString programa = Programa(QString::fromUtf8(pedido_->Perfil->Chave));
  if (programa.isEmpty()) {
    falha_ = QStringLiteral("A prévia precisa do programa %1-previa, que não está instalado junto "
                            "do editor.")
                 .arg(QString::fromUtf8(pedido_->Perfil->Chave));
    Exibir();
    emit Desenhada();
    return;
  }
  const QString saida = rascunho_->filePath(Tela ? QStringLiteral("tela") : QStringLiteral("100"));
  QDir().mkpath(saida);
  // Without this, a run that ended with 0 but wrote no image would show the one from the drawing
  // before.
  for (const char* a : kArquivos) QFile::remove(QDir(saida).filePath(QString::fromLatin1(a)));

  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  // The removal comes first, since the list also names variables that are set just below.
  for (const char* v : kAjustesDeTela) ambiente.remove(QString::fromLatin1(v));
  ambiente.insert(QStringLiteral("QT_SCALE_FACTOR_ROUNDING_POLICY"), QStringLiteral("PassThrough"));
  ambiente.insert(QStringLiteral("QT_SCALE_FACTOR"),
                  Tela ? QString::number(escalaTela_, 'g', 6) : QStringLiteral("1"));
  if (Tela && dpiTela_ != 96) ambiente.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dpiTela_));

  processo_ = new QProcess(this);
  processo_->setProcessEnvironment(ambiente);
  processo_->setProcessChannelMode(QProcess::MergedChannels);
  // A child of the process, so it goes away with it. The kill makes the process end as a crash,
  // which reaches Terminou as -1.
  auto* limite = new QTimer(processo_);
  limite->setSingleShot(true);
  connect(limite, &QTimer::timeout, processo_, [p = processo_] { p->kill(); });
  connect(processo_, &QProcess::finished, this,
          [this, Tela](int Status, QProcess::ExitStatus Como) {
            Terminou(Tela, Como == QProcess::NormalExit ? Status : -1);
          });
  connect(processo_, &QProcess::errorOccurred, this, [this, Tela, programa](QProcess::ProcessError E) {
    // Other errors, such as a crash, are followed by finished; a failed start is not, so it alone
    // is handled here.
    if (E != QProcess::FailedToStart) return;
    falha_ = QStringLiteral("A prévia não pôde ser desenhada: o programa %1 não pôde ser iniciado.")
                 .arg(QDir::toNativeSeparators(programa));
    Terminou(Tela, -2);
  });
  processo_->start(programa, {rascunho_->filePath(QStringLiteral("banco")), saida});
  // The start may already have failed inside the call above, leaving processo_ null; limite still
  // exists, because deleteLater waits for the event loop.
  limite->start(kLimite);
}

// Ends one run. Status is the program's exit code, -1 for a crash or -2 for a failed start.
// Desenhada waits for the second run when one is needed.
void Previa::Terminou(bool Tela, int Status) {
  if (processo_ == nullptr) return;
  const QString saida = QString::fromLocal8Bit(processo_->readAll()).trimmed();
  processo_->disconnect(this);
  // Not a plain delete, because this is called from one of the process's own signals.
  processo_->deleteLater();
  processo_ = nullptr;
  if (Status == 0) {
    const QDir pasta(rascunho_->filePath(Tela ? QStringLiteral("tela") : QStringLiteral("100")));
    for (int v = 0; v < 3; ++v) {
      QImage i(pasta.filePath(QString::fromLatin1(kArquivos[v])));
      if (i.isNull()) {
        // A missing or unreadable image counts as a failure even though the program reported
        // success.
        Status = 1;
        break;
      }
      i.setDevicePixelRatio(Tela ? escalaTela_ : 1.0);
      imagens_[Tela ? 1 : 0][v] = i;
    }
  }
  if (Status != 0) {
    // Both scales are emptied, so a failed second run also drops the good 100 % images.
    for (auto& escala : imagens_) {
      for (QImage& i : escala) i = QImage();
    }
    // A failed start has already set its own message.
    if (falha_.isEmpty()) {
      falha_ = Status == -1 ? QStringLiteral("A prévia não pôde ser desenhada: o programa da "
                                             "prévia parou sem terminar.")
                            : QStringLiteral("A prévia não pôde ser desenhada: %1").arg(saida);
    }
  } else if (!Tela) {
    if (escalaTela_ != 1 || dpiTela_ != 96) {
      Rodar(true);
      return;
    }
    // At a scale of 1 and 96 DPI both runs would draw the same, so the images are shared.
    for (int v = 0; v < 3; ++v) imagens_[1][v] = imagens_[0][v];
  }
  Exibir();
  emit Desenhada();
  if (outraVez_) Comecar();
}

void Previa::Exibir() {
  // A scale of 1.25 with 120 DPI gives 1.25 * 120 / 96 * 100 = 156.25, shown as 156 %.
  const int percentual = qRound(escalaTela_ * dpiTela_ / 96.0 * 100);
  escala_->setItemText(1, QStringLiteral("Da área de trabalho (%1 %)").arg(percentual));
  const QImage i = Imagem(static_cast<Vista>(vista_->currentIndex()), escala_->currentIndex() == 1);
  if (i.isNull()) {
    imagem_->clear();
  } else {
    // One pixel of the image on one pixel of the screen: the 100 % image
    // looks as on a screen at 100 %, whatever this desktop's scaling.
    QPixmap p = QPixmap::fromImage(i);
    p.setDevicePixelRatio(devicePixelRatioF());
    imagem_->setPixmap(p);
  }
  // The failure is tested first, since a failed run also leaves the image null and would otherwise
  // read as still drawing.
  if (!falha_.isEmpty()) {
    situacao_->setText(falha_);
  } else if (i.isNull()) {
    situacao_->setText(QStringLiteral("Desenhando a janela do programa…"));
  } else {
    // An image exists only after a request was drawn, so pedido_ is set here.
    situacao_->setText(QStringLiteral("A janela de %1, como o aluno a verá.")
                           .arg(QString::fromUtf8(pedido_->Perfil->Nome)));
  }
}

}  // namespace editor
