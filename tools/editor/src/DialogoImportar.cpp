// SPDX-License-Identifier: MIT
#include "editor/DialogoImportar.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <set>

#include "quizbanco/Conversao.h"
#include "quizbanco/Formatos.h"

namespace editor {

namespace {

QString Q(const std::string& Utf8) { return QString::fromStdString(Utf8); }

// A label's text, also as its description: its accessible name says what it
// is, and a screen reader reads the text there.
void Dizer(QLabel* L, const QString& Texto) {
  L->setText(Texto);
  L->setAccessibleDescription(Texto);
}

// An empty list gives an empty string, and the separator goes between items alone, so "a" and "b"
// become "a; b". Callers add the lead-in and the full stop themselves.
QString Juntar(const std::vector<std::string>& Partes) {
  QStringList l;
  for (const std::string& p : Partes) l << Q(p);
  return l.join(QStringLiteral("; "));
}

// The values serve as column numbers and as indexes into the header titles, so kColunas has to
// stay last to be their count. A new column needs a title, a case in Texto and a look at the
// widths set in the dialog.
enum Coluna { kNumero, kLinha, kPergunta, kEntra, kDeFora, kColunas };

}  // namespace

// Every question of the file as a row, the first column ticked for those
// that come in. Texts are made when a row is shown, so that a file of
// thousands of questions is listed at once.
class ModeloImportacao : public QAbstractTableModel {
 public:
  // The size of marcadas_ is read from vista_, not from the parameter, which has been moved from
  // by then. This works because vista_ is declared first and so is built first.
  ModeloImportacao(quizbanco::VistaDoArquivo Vista, QObject* Pai)
      : QAbstractTableModel(Pai), vista_(std::move(Vista)), marcadas_(vista_.Questoes.size()) {
    for (std::size_t i = 0; i < marcadas_.size(); ++i)
      marcadas_[i] = vista_.Questoes[i].PodeEntrar();
  }

  const quizbanco::VistaDoArquivo& Vista() const { return vista_; }

  // Swaps in another reading of the file. Rows may change in number and meaning, so this is a full
  // reset, and ticks made by hand go back to the default of everything that can come in. A reset
  // sends no dataChanged, so the caller has to refresh the dialog's texts itself, as Ler does
  // through Mostrar.
  void Trocar(quizbanco::VistaDoArquivo Vista) {
    beginResetModel();
    vista_ = std::move(Vista);
    marcadas_.assign(vista_.Questoes.size(), 0);
    for (std::size_t i = 0; i < marcadas_.size(); ++i)
      marcadas_[i] = vista_.Questoes[i].PodeEntrar();
    endResetModel();
  }
  bool Marcada(int Linha) const { return marcadas_[static_cast<std::size_t>(Linha)] != 0; }

  // Does nothing for a question that cannot come in or a tick already in the wanted state, so no
  // signal goes out without a real change. The signal matters: the dialog recounts its summary on
  // dataChanged.
  void Marcar(int Linha, bool Sim) {
    const auto i = static_cast<std::size_t>(Linha);
    if (!vista_.Questoes[i].PodeEntrar() || (marcadas_[i] != 0) == Sim) return;
    marcadas_[i] = Sim;
    emit dataChanged(index(Linha, kNumero), index(Linha, kNumero), {Qt::CheckStateRole});
  }

  // Ticking all still leaves out the questions that cannot come in. One dataChanged covers the
  // whole column, so the dialog recounts once and not once per row.
  void MarcarTodas(bool Sim) {
    for (std::size_t i = 0; i < marcadas_.size(); ++i)
      marcadas_[i] = Sim && vista_.Questoes[i].PodeEntrar();
    // With no rows the last index would be row -1, which is not a valid range to announce.
    if (rowCount() > 0)
      emit dataChanged(index(0, kNumero), index(rowCount() - 1, kNumero), {Qt::CheckStateRole});
  }

  // The model is a flat table: a valid parent is a cell, and cells have no children, so both
  // counts are 0 there.
  int rowCount(const QModelIndex& Pai = {}) const override {
    return Pai.isValid() ? 0 : static_cast<int>(vista_.Questoes.size());
  }
  int columnCount(const QModelIndex& Pai = {}) const override {
    return Pai.isValid() ? 0 : kColunas;
  }

  QVariant headerData(int S, Qt::Orientation O, int Papel) const override {
    if (O != Qt::Horizontal || (Papel != Qt::DisplayRole && Papel != Qt::AccessibleTextRole))
      return {};
    // The titles stand in the order of Coluna. The array is sized by kColunas, so a title left out
    // would compile and leave a null pointer at the end.
    static const char* const titulos[kColunas] = {"Nº", "Linha", "Pergunta", "O que entra",
                                                  "O que fica de fora e por quê"};
    return S >= 0 && S < kColunas ? QString::fromUtf8(titulos[S]) : QVariant();
  }

  Qt::ItemFlags flags(const QModelIndex& I) const override {
    if (!I.isValid()) return Qt::NoItemFlags;
    const bool pode = vista_.Questoes[static_cast<std::size_t>(I.row())].PodeEntrar();
    // A question that cannot come in can still be read, row by row; only
    // its tick is out of reach.
    if (I.column() == kNumero)
      return pode ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable
                  : Qt::ItemIsSelectable;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  }

  QVariant data(const QModelIndex& I, int Papel) const override {
    if (!I.isValid()) return {};
    const quizbanco::QuestaoDoArquivo& q = vista_.Questoes[static_cast<std::size_t>(I.row())];
    // The tick exists in the first column alone; for the others this role falls through to the
    // empty value below, and the view draws no box there.
    if (Papel == Qt::CheckStateRole && I.column() == kNumero)
      return Marcada(I.row()) ? Qt::Checked : Qt::Unchecked;
    // These two columns hold free text that a fixed row height and no word wrap can cut short, so
    // the whole text is also given as a tooltip.
    if (Papel == Qt::ToolTipRole && (I.column() == kDeFora || I.column() == kPergunta))
      return Texto(q, I.column());
    if (Papel != Qt::DisplayRole && Papel != Qt::AccessibleTextRole) return {};
    return Texto(q, I.column());
  }

  // Everything the row says, whole, for the line under the list.
  QString Detalhes(int Linha) const {
    // Linha is a row of the model, counted from 0, and is not checked here: callers pass the row
    // of a valid index, or 0 once they know there are rows. Row 2 reads "Questão 3 do arquivo",
    // followed by "(linha 41)" if the question has 41 as its line.
    const quizbanco::QuestaoDoArquivo& q = vista_.Questoes[static_cast<std::size_t>(Linha)];
    QString s = QStringLiteral("Questão %1 do arquivo").arg(Linha + 1);
    if (q.Linha > 0) s += QStringLiteral(" (linha %1)").arg(q.Linha);
    if (!q.Inicio.empty()) s += QStringLiteral(": ") + Q(q.Inicio);
    s += QLatin1Char('\n');
    if (q.PodeEntrar()) {
      s += QStringLiteral("Entra: ") + Q(q.Entra) + QLatin1Char('.');
    } else {
      s += QStringLiteral("Não entra: ") + Juntar(q.Motivos) + QLatin1Char('.');
    }
    // Outside the branch above on purpose: a question that comes in may still lose parts, and one
    // that does not may have both reasons and parts to report.
    if (!q.DeFora.empty()) s += QStringLiteral("\nFica de fora: ") + Juntar(q.DeFora) + QLatin1Char('.');
    return s;
  }

  // The view's way to a tick, with the same refusal as Marcar but told to the caller as false. It
  // returns true even if the tick was already so; Marcar then just sends no signal.
  bool setData(const QModelIndex& I, const QVariant& Valor, int Papel) override {
    if (!I.isValid() || I.column() != kNumero || Papel != Qt::CheckStateRole) return false;
    if (!vista_.Questoes[static_cast<std::size_t>(I.row())].PodeEntrar()) return false;
    Marcar(I.row(), Valor.value<Qt::CheckState>() == Qt::Checked);
    return true;
  }

 private:
  QString Texto(const quizbanco::QuestaoDoArquivo& q, int Coluna_) const {
    switch (Coluna_) {
      case kNumero:
        // The row number is worked out from the address of q, so q must be a reference into
        // vista_.Questoes and never a copy. The third element lies 2 past the start and gives "3".
        return QString::number(&q - vista_.Questoes.data() + 1);
      case kLinha:
        return q.Linha > 0 ? QString::number(q.Linha) : QString();
      case kPergunta:
        return Q(q.Inicio);
      case kEntra:
        return q.PodeEntrar() ? Q(q.Entra) : QStringLiteral("nada");
      case kDeFora: {
        // For a question refused whole, its reasons come first and any parts left out follow after
        // them, so that the column explains the refusal before the details.
        if (!q.PodeEntrar()) {
          QString s = QStringLiteral("a questão inteira: ") + Juntar(q.Motivos);
          if (!q.DeFora.empty()) s += QStringLiteral("; ") + Juntar(q.DeFora);
          return s;
        }
        return Juntar(q.DeFora);
      }
    }
    return {};
  }

  // The two vectors run in parallel: marcadas_[i] is the tick of vista_.Questoes[i], nonzero for
  // ticked. Whatever replaces vista_ must resize marcadas_ with it, as Trocar does, and a question
  // that cannot come in keeps 0.
  quizbanco::VistaDoArquivo vista_;
  std::vector<char> marcadas_;
};

namespace {

// The list of the file's questions: Space ticks or unticks the question of
// the current row, whatever its column.
class TabelaDeMarcas : public QTableView {
 public:
  using QTableView::QTableView;

 protected:
  // The cast is unchecked, so this view must be given a ModeloImportacao and no proxy over it.
  // Space is taken even on a row that cannot be ticked, where Marcar ignores it; Space with a
  // modifier and all other keys go to the table.
  void keyPressEvent(QKeyEvent* E) override {
    if (E->key() == Qt::Key_Space && E->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
      auto* m = static_cast<ModeloImportacao*>(model());
      const int linha = currentIndex().row();
      m->Marcar(linha, !m->Marcada(linha));
      E->accept();
      return;
    }
    QTableView::keyPressEvent(E);
  }
};

}  // namespace

// Reads the file in the format guessed for it, builds the list and the controls, and lets Mostrar
// write the texts. From then on, a new format goes through Ler, which reads again and swaps the
// model's content, while a tick or a change of placing goes through Atualizar, which recounts the
// summary. Importar turns the ticked rows into questoes_ and closes the dialog. A failure to read
// is not caught here as it is in Ler, so it leaves the constructor.
DialogoImportar::DialogoImportar(const BancoEditado& Banco, const QString& Arquivo, int Atual,
                                 QWidget* Pai)
    : QDialog(Pai), banco_(Banco), arquivo_(Arquivo.toStdString()) {
  const quizbanco::Perfil& p = Banco.Perfil();
  const quizbanco::Formato& formato = quizbanco::FormatoDoArquivo(arquivo_);
  lidas_ = quizbanco::LerArquivoDeQuestoes(p, arquivo_, &formato);
  modelo_ = new ModeloImportacao(quizbanco::VerQuestoesDoArquivo(p, arquivo_, lidas_), this);

  setObjectName(QStringLiteral("importar"));
  setWindowTitle(QStringLiteral("Importar questões"));
  auto* geral = new QVBoxLayout(this);

  sobre_ = new QLabel(this);
  sobre_->setWordWrap(true);
  sobre_->setAccessibleName(QStringLiteral("Arquivo"));
  // A file whose extension says nothing of its format (Moodle saves GIFT
  // and Aiken as .txt) is read again in the format chosen here.
  formato_ = new QComboBox(this);
  // The entries go in the order of Formatos(), since the combo's index is later used as an index
  // into that list. The guessed format is recognised by address; without a match the first entry
  // stays current.
  formato_->setAccessibleName(QStringLiteral("Formato"));
  for (const quizbanco::Formato& F : quizbanco::Formatos()) {
    formato_->addItem(QString::fromUtf8(F.Titulo));
    if (&F == &formato) formato_->setCurrentIndex(formato_->count() - 1);
  }
  auto* rotuloFormato = new QLabel(QStringLiteral("&Formato:"), this);
  rotuloFormato->setBuddy(formato_);
  auto* cabecalho = new QHBoxLayout;
  cabecalho->addWidget(sobre_, 1);
  cabecalho->addWidget(rotuloFormato);
  cabecalho->addWidget(formato_);
  geral->addLayout(cabecalho);

  notas_ = new QLabel(this);
  notas_->setWordWrap(true);
  notas_->setAccessibleName(QStringLiteral("Notas do arquivo"));
  geral->addWidget(notas_);

  tabela_ = new TabelaDeMarcas(this);
  tabela_->setModel(modelo_);
  tabela_->setAccessibleName(QStringLiteral("Questões do arquivo"));
  tabela_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabela_->setSelectionMode(QAbstractItemView::SingleSelection);
  // No cell opens an editor, yet a click on a tick still works, because the delegate passes it to
  // setData without one.
  tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the table for the next control instead of walking through its cells.
  tabela_->setTabKeyNavigation(false);
  tabela_->setWordWrap(false);
  tabela_->verticalHeader()->hide();
  // Fixed sizes: nothing is measured row by row, however long the file.
  tabela_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  tabela_->verticalHeader()->setDefaultSectionSize(tabela_->fontMetrics().height() + 8);
  QHeaderView* h = tabela_->horizontalHeader();
  h->setSectionResizeMode(QHeaderView::Interactive);
  h->resizeSection(kNumero, tabela_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 40);
  h->resizeSection(kLinha, tabela_->fontMetrics().horizontalAdvance(QStringLiteral("Linha0")) + 12);
  h->resizeSection(kPergunta, 300);
  h->resizeSection(kEntra, 230);
  h->setStretchLastSection(true);

  auto* rotuloTabela = new QLabel(QStringLiteral("&Questões do arquivo:"), this);
  rotuloTabela->setBuddy(tabela_);
  auto* todas = new QPushButton(QStringLiteral("&Marcar todas"), this);
  todas->setAccessibleName(QStringLiteral("Marcar todas"));
  // Buttons in a dialog are auto-default unless told otherwise, and Enter would press the focused
  // one. Turned off here and below, so that Enter does not change all the ticks.
  todas->setAutoDefault(false);
  auto* nenhuma = new QPushButton(QStringLiteral("&Desmarcar todas"), this);
  nenhuma->setAccessibleName(QStringLiteral("Desmarcar todas"));
  nenhuma->setAutoDefault(false);
  auto* topo = new QHBoxLayout;
  topo->addWidget(rotuloTabela, 1);
  topo->addWidget(todas);
  topo->addWidget(nenhuma);
  geral->addLayout(topo);
  geral->addWidget(tabela_, 1);
  detalhes_ = new QLabel(this);
  detalhes_->setWordWrap(true);
  detalhes_->setAccessibleName(QStringLiteral("Detalhes da questão"));
  geral->addWidget(detalhes_);
  // Has to come after setModel, which gives the view a new selection model; a connection made
  // earlier would listen to the old one.
  connect(tabela_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& I) {
            Dizer(detalhes_, I.isValid() ? modelo_->Detalhes(I.row()) : QString());
          });
  connect(todas, &QPushButton::clicked, this, [this] { modelo_->MarcarTodas(true); });
  connect(nenhuma, &QPushButton::clicked, this, [this] { modelo_->MarcarTodas(false); });

  auto* onde = new QGroupBox(QStringLiteral("Onde as questões marcadas entram"), this);
  onde->setAccessibleName(QStringLiteral("Onde as questões marcadas entram"));
  auto* grade = new QGridLayout(onde);
  vazios_ = new QRadioButton(QStringLiteral("Preencher os números &vazios"), onde);
  vazios_->setAccessibleName(QStringLiteral("Preencher os números vazios"));
  escolhidos_ = new QRadioButton(QStringLiteral("&Substituir as questões de números:"), onde);
  escolhidos_->setAccessibleName(QStringLiteral("Substituir as questões de números"));
  numeros_ = new QLineEdit(onde);
  numeros_->setAccessibleName(QStringLiteral("Números a substituir"));
  numeros_->setPlaceholderText(QStringLiteral("por exemplo 1-5,8"));
  // The current question's number is only a suggestion: filling it in does not choose this way of
  // placing. With Atual at 0 or less the field stays empty and the spin box below starts at 1.
  if (Atual > 0) numeros_->setText(QString::number(Atual));
  aPartir_ = new QRadioButton(QStringLiteral("A partir do &número:"), onde);
  aPartir_->setAccessibleName(QStringLiteral("A partir do número"));
  primeiro_ = new QSpinBox(onde);
  primeiro_->setAccessibleName(QStringLiteral("Primeiro número"));
  // The range goes before the value, because a spin box starts with a maximum of 99 and would cut
  // a larger number: 120 would be kept as 99.
  primeiro_->setRange(1, p.MaiorQuestao);
  primeiro_->setValue(Atual > 0 ? Atual : 1);
  grade->addWidget(vazios_, 0, 0, 1, 2);
  grade->addWidget(escolhidos_, 1, 0);
  grade->addWidget(numeros_, 1, 1);
  grade->addWidget(aPartir_, 2, 0);
  grade->addWidget(primeiro_, 2, 1);
  geral->addWidget(onde);
  // Checked before the toggled signals are connected, as Atualizar writes to resumo_ and
  // importar_, which do not exist yet at this point.
  vazios_->setChecked(true);

  resumo_ = new QLabel(this);
  resumo_->setWordWrap(true);
  resumo_->setAccessibleName(QStringLiteral("Resumo"));
  geral->addWidget(resumo_);

  auto* botoes = new QDialogButtonBox(this);
  importar_ = botoes->addButton(QStringLiteral("&Importar"), QDialogButtonBox::AcceptRole);
  importar_->setAccessibleName(QStringLiteral("Importar"));
  QPushButton* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  cancelar->setAccessibleName(QStringLiteral("Cancelar"));
  geral->addWidget(botoes);
  // The button is connected directly to Importar and not to accept, so that the dialog stays open
  // when the questions cannot be placed.
  connect(importar_, &QPushButton::clicked, this, &DialogoImportar::Importar);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

  connect(modelo_, &QAbstractItemModel::dataChanged, this, &DialogoImportar::Atualizar);
  // Changing the choice toggles two buttons, the one left and the one taken, so Atualizar runs for
  // both; it works everything out afresh, so the repeat does no harm.
  for (QRadioButton* r : {vazios_, escolhidos_, aPartir_})
    connect(r, &QRadioButton::toggled, this, &DialogoImportar::Atualizar);
  // Typing a list or a number chooses its way of placing.
  connect(numeros_, &QLineEdit::textEdited, this, [this] {
    escolhidos_->setChecked(true);
    Atualizar();
  });
  connect(primeiro_, &QSpinBox::valueChanged, this, [this] {
    // Without the focus test, a value set by code would also change the way of placing.
    if (primeiro_->hasFocus()) aPartir_->setChecked(true);
    Atualizar();
  });

  // Connected after the combo is filled, so that filling it does not read the file again for each
  // change of index.
  connect(formato_, &QComboBox::currentIndexChanged, this, [this](int I) {
    if (I >= 0) Ler(quizbanco::Formatos()[static_cast<std::size_t>(I)]);
  });

  tabela_->setFocus();
  resize(1000, 600);
  // Last, because it reads the combo and the model and writes to nearly all the labels.
  Mostrar();
}

// Replaces lidas_ and the model's view together. They must come from the same reading: Escolhidas
// takes positions from the view, and Importar uses them on lidas_. After a failure the empty
// reading goes the same way, so no old rows stay on screen beside the error.
void DialogoImportar::Ler(const quizbanco::Formato& F) {
  try {
    lidas_ = quizbanco::LerArquivoDeQuestoes(banco_.Perfil(), arquivo_, &F);
    erro_.clear();
  } catch (const std::exception& e) {
    // The file went away since it was opened: nothing of it is listed.
    lidas_ = quizbanco::LeituraTexto();
    erro_ = Q(e.what());
  }
  modelo_->Trocar(quizbanco::VerQuestoesDoArquivo(banco_.Perfil(), arquivo_, lidas_));
  Mostrar();
}

void DialogoImportar::Mostrar() {
  const quizbanco::VistaDoArquivo& vista = modelo_->Vista();
  std::size_t podem = 0;
  for (const quizbanco::QuestaoDoArquivo& q : vista.Questoes) podem += q.PodeEntrar();
  // A combo with nothing chosen gives -1, which is taken as the first format.
  const quizbanco::Formato& f =
      quizbanco::Formatos()[static_cast<std::size_t>(std::max(formato_->currentIndex(), 0))];
  // The six texts go in with a single call to arg, so a file name that itself contains "%2" is
  // left as it is. With 3 questions of which 2 can come in, the middle reads "3 questões, 2 podem
  // entrar".
  Dizer(sobre_,
      erro_.isEmpty()
          ? QStringLiteral("%1 (%2): %3, %4 %5 entrar no banco do %6.")
                .arg(Q(arquivo_), Q(f.Titulo),
                     vista.Questoes.size() == 1
                         ? QStringLiteral("1 questão")
                         : QStringLiteral("%1 questões").arg(vista.Questoes.size()),
                     QString::number(podem),
                     podem == 1 ? QStringLiteral("pode") : QStringLiteral("podem"),
                     Q(banco_.Perfil().Nome))
          : erro_);
  QStringList doArquivo;
  for (const std::string& x : vista.Problemas) doArquivo << QStringLiteral("Problema: ") + Q(x);
  for (const std::string& x : vista.Notas) doArquivo << Q(x);
  Dizer(notas_, doArquivo.isEmpty() ? QString()
                                     : QStringLiteral("Fora das questões: ") +
                                           doArquivo.join(QStringLiteral("; ")));
  notas_->setVisible(!doArquivo.isEmpty());
  // On the question's text: every row can be reached there, those whose tick
  // is out of reach too.
  if (modelo_->rowCount() > 0) {
    tabela_->setCurrentIndex(modelo_->index(0, kPergunta));
    // Written here too, as the view reports a change of current row only if the row did change.
    Dizer(detalhes_, modelo_->Detalhes(0));
  } else {
    detalhes_->clear();
  }
  // Needed after a reset, which does not send the dataChanged that otherwise brings the summary up
  // to date.
  Atualizar();
}

DialogoImportar::~DialogoImportar() = default;

int DialogoImportar::Linhas() const { return modelo_->rowCount(); }

// Gives the Posicao of each ticked question, not its row, in the order of the list. That is the
// form in which Importar hands them on together with lidas_.
std::vector<int> DialogoImportar::Escolhidas() const {
  std::vector<int> r;
  const auto& qs = modelo_->Vista().Questoes;
  for (std::size_t i = 0; i < qs.size(); ++i) {
    if (modelo_->Marcada(static_cast<int>(i))) r.push_back(static_cast<int>(qs[i].Posicao));
  }
  return r;
}

// Works out which numbers of the bank the ticked questions would take. Success is told by an empty
// Erro, so callers must test it before using the result. With neither of the two other buttons
// checked, the placement keeps its default values. Atualizar and Importar both come through here,
// so the summary and the import follow the same rules.
quizbanco::Numeracao DialogoImportar::Numeros(std::size_t Quantas, QString& Erro) const {
  quizbanco::Colocacao c;
  if (escolhidos_->isChecked()) {
    c.Onde = quizbanco::Destino::Escolhidos;
    const QString texto = numeros_->text().trimmed();
    // An empty field is not a reading error: the list stays empty and NumerosDaColocacao decides
    // what that means.
    if (!texto.isEmpty()) {
      auto lista = quizbanco::LerListaDeNumeros(texto.toStdString());
      if (!lista) {
        Erro = QStringLiteral("a lista \"%1\" não se lê; dê números e intervalos separados por "
                              "vírgulas, como 1-5,8")
                   .arg(texto);
        return {};
      }
      c.Numeros = std::move(*lista);
    }
  } else if (aPartir_->isChecked()) {
    c.Onde = quizbanco::Destino::APartirDe;
    c.Primeiro = primeiro_->value();
  }
  quizbanco::Numeracao n = quizbanco::NumerosDaColocacao(banco_.Perfil(), c,
                                                         banco_.NumerosVazios(), Quantas);
  Erro = Q(n.Erro);
  return n;
}

// Recounts everything from the ticks and the controls, keeping nothing between calls, so it can be
// run at any time once the dialog is built. It is also what enables the button again after
// Importar has refused a placement.
void DialogoImportar::Atualizar() {
  const std::vector<int> escolhidas = Escolhidas();
  QString erro;
  const quizbanco::Numeracao n = Numeros(escolhidas.size(), erro);
  importar_->setEnabled(erro.isEmpty());
  if (!erro.isEmpty()) {
    Dizer(resumo_, QStringLiteral("Nada entra assim: %1.").arg(erro));
    return;
  }
  std::vector<int> ocupados;
  for (int x : n.Numeros)
    if (!banco_.Vazia(x)) ocupados.push_back(x);
  // Sorted in a copy, for the text alone. If the numbers are 7, 3, 5 and only 5 already has text,
  // the lists become 3, 5, 7 and 5, while Importar still passes on 7, 3, 5.
  std::vector<int> ordenados = n.Numeros;
  std::sort(ordenados.begin(), ordenados.end());
  std::sort(ocupados.begin(), ocupados.end());
  // One marker is left open on either branch: the plural has its %1 filled with the count, leaving
  // %2, and the singular still has %1. The next call to arg fills the lowest marker left, so the
  // same line serves both.
  QString s = escolhidas.size() == 1
                  ? QStringLiteral("Entra 1 questão, no número %1.")
                  : QStringLiteral("Entram %1 questões, nos números %2.")
                        .arg(escolhidas.size());
  s = s.arg(Q(ListaDeNumeros(ordenados)));
  if (!ocupados.empty()) {
    s += ocupados.size() == 1
             ? QStringLiteral(" Ela substitui a questão %1, que já tem texto.")
                   .arg(Q(ListaDeNumeros(ocupados)))
             : QStringLiteral(" Elas substituem as questões %1, que já têm texto.")
                   .arg(Q(ListaDeNumeros(ocupados)));
  }
  Dizer(resumo_, s + QStringLiteral(" Desfazer desfaz a importação inteira."));
}

// Works out the choice again instead of keeping it from Atualizar. The result goes to questoes_
// and the dialog is accepted only if there are no problems at all; with a single one, nothing is
// kept, the reasons replace the summary and the button stays off until the next change.
void DialogoImportar::Importar() {
  const std::vector<int> escolhidas = Escolhidas();
  QString erro;
  const quizbanco::Numeracao n = Numeros(escolhidas.size(), erro);
  if (!erro.isEmpty()) return;
  quizbanco::Importacao imp =
      quizbanco::ColocarQuestoes(banco_.Perfil(), arquivo_, lidas_, escolhidas, n.Numeros);
  if (!imp.Problemas.empty()) {
    QStringList l;
    for (const quizbanco::Problema& x : imp.Problemas) l << Q(x.Descricao());
    Dizer(resumo_, QStringLiteral("Nada entra assim:\n") + l.join(QLatin1Char('\n')));
    importar_->setEnabled(false);
    return;
  }
  questoes_ = std::move(imp.Questoes);
  accept();
}

}  // namespace editor
