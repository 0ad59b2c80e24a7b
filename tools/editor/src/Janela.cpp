// SPDX-License-Identifier: MIT
#include "editor/Janela.h"
#include "editor/Previa.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

#include "quizbanco/Banco.h"

namespace editor {

namespace {

// A note quotes the bank's texts, where a word may be as long as the field
// (255 letters without a space): such a run gets a line break opportunity
// (a zero-width space) every 16 characters, so that the note wraps inside
// its place at every scale instead of running out of it.
QString Quebravel(const QString& Texto) {
  // The result is longer than the text whenever a break goes in, so it is meant for display and
  // not for storing.
  QString r;
  int corrida = 0;
  for (const QChar c : Texto) {
    if (c.isSpace()) {
      corrida = 0;
    } else if (++corrida > 16) {
      // The break goes in before the 17th character of a run, which then counts as the first of
      // the next: 40 letters get breaks after the 16th and the 32nd.
      r += QChar(0x200B);
      corrida = 1;
    }
    r += c;
  }
  return r;
}

constexpr int kLargura = 255;  // the most characters a text column holds
// Must equal the number of Campo values: AtualizarNotas casts 0 to 8 back to Campo and expects a
// label in notas_ for each.
constexpr int kCampos = 9;
constexpr int kRecentes = 8;  // folders the "Abrir recente" menu keeps
// Lembrar writes the folder list under this key and AtualizarRecentes reads it back.
const char* const kChaveRecentes = "pastasRecentes";

// The result indexes nomes and notas_, so the order of Campo matters, and A to D must stay
// consecutive because other code adds 0 to 3 to A.
int Indice(Campo C) { return static_cast<int>(C); }

// The name the checks give the field.
const char* NomeNaConferencia(Campo C) {
  // Listed in the order of Campo. AtualizarNotas compares these strings with the field name in
  // each note, so a name that differs from the checks' own would leave its notes unshown.
  static const char* const nomes[kCampos] = {"Pergunta", "A",         "B",
                                             "C",        "D",         "RespostaCorreta",
                                             "Sugestao", "Sugestao1", "NumAlternativas"};
  return nomes[Indice(C)];
}

QString Q(const std::string& Utf8) { return QString::fromStdString(Utf8); }

// The start of a question as the list shows it: its first line, cut short.
QString Inicio(const std::string& Pergunta) {
  QString s = Q(Pergunta).section(QLatin1Char('\n'), 0, 0).trimmed();
  // A line of 71 characters or more becomes 69 plus the ellipsis, so the result never exceeds 70.
  if (s.size() > 70) s = s.left(69) + QStringLiteral("…");
  return s;
}

// The switch has no default, which lets a compiler warn when Estado gains a value that has no text
// here.
QString Estado_(Estado E) {
  switch (E) {
    case Estado::Completa:
      return QStringLiteral("Completa");
    case Estado::Aviso:
      return QStringLiteral("Aviso");
    case Estado::Problema:
      return QStringLiteral("Problema");
    case Estado::Vazia:
      return QStringLiteral("Vazia");
  }
  return {};
}

// Leaves Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z to the window's undo and redo,
// whose one history holds every edit: a text field would take them for its
// own history, which is off.
class AtalhosDaJanela : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Qt sends ShortcutOverride to the focused widget before it tries shortcuts; a widget that
  // accepts the event gets the key as ordinary typing and the shortcut does not fire.
  bool eventFilter(QObject* O, QEvent* E) override {
    if (E->type() != QEvent::ShortcutOverride) return QObject::eventFilter(O, E);
    auto* k = static_cast<QKeyEvent*>(E);
    const QKeySequence tecla(k->keyCombination());
    for (const QKeySequence& s :
         {QKeySequence(QKeySequence::Undo), QKeySequence(QKeySequence::Redo),
          QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}) {
      if (s == tecla) {
        // Both steps are needed: ignoring the event leaves the key free for the shortcut, and
        // returning true keeps the event from the field, which could accept it.
        E->ignore();
        return true;
      }
    }
    return false;
  }
};

// One change of one field; typing into the same field merges into one step.
class Edicao : public QUndoCommand {
 public:
  // Keeps the field's whole text before and after the change, not the keys typed, so undo and redo
  // each just write one value.
  Edicao(Janela* J, int Numero, Campo C, QString Antes, QString Depois)
      : janela_(J),
        numero_(Numero),
        campo_(C),
        antes_(std::move(Antes)),
        depois_(std::move(Depois)) {
    // The undo and redo actions show this text after their own label.
    setText(QStringLiteral("edição da questão %1").arg(Numero));
  }
  // Also makes the edit the first time, since QUndoStack::push calls redo at once.
  void redo() override { janela_->Aplicar(numero_, campo_, depois_); }
  void undo() override { janela_->Aplicar(numero_, campo_, antes_); }
  // The stack offers a command to mergeWith only when both have the same id and it is not -1.
  // Importacao keeps the default -1, so the cast in mergeWith meets Edicao objects only. A new
  // command class must not reuse 1.
  int id() const override { return 1; }
  bool mergeWith(const QUndoCommand* Outro) override {
    const auto* o = static_cast<const Edicao*>(Outro);
    if (o->numero_ != numero_ || o->campo_ != campo_) return false;
    // Each choice of the right letter or of the check box stays a step of its own.
    if (campo_ == Campo::Resposta || campo_ == Campo::NumAlternativas) return false;
    // antes_ is kept, so a merged step spans the whole run of typing: "a" to "ab" and then "ab" to
    // "abc" undoes straight back to "a".
    depois_ = o->depois_;
    return true;
  }

 private:
  Janela* janela_;
  int numero_;
  Campo campo_;
  QString antes_;
  QString depois_;
};

}  // namespace

// Every number of the bank as a row: number, start, right letter, state.
class ModeloBanco : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Neither pointer is owned. Both must be null or both set, with one check result for each
  // question, because data() indexes the results by row. The reset makes the views drop their old
  // indexes and current row.
  void Trocar(const BancoEditado* B, const std::vector<Conferencia>* C) {
    beginResetModel();
    banco_ = B;
    conferencia_ = C;
    endResetModel();
  }
  // Announces new contents in all rows and the four columns without a reset, so the selection
  // survives. The filter model answers by testing the rows again. With no rows there is no valid
  // index to name, hence the check.
  void Mudou() {
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 3));
  }
  int rowCount(const QModelIndex& Pai = {}) const override {
    // A table has no rows below a row, and without a bank it is empty.
    return Pai.isValid() || !banco_ ? 0 : banco_->Quantas();
  }
  int columnCount(const QModelIndex& Pai = {}) const override { return Pai.isValid() ? 0 : 4; }
  QVariant headerData(int S, Qt::Orientation O, int Papel) const override {
    if (O != Qt::Horizontal || (Papel != Qt::DisplayRole && Papel != Qt::AccessibleTextRole))
      return {};
    static const char* const titulos[] = {"Nº", "Pergunta", "Certa", "Estado"};
    return S >= 0 && S < 4 ? QString::fromUtf8(titulos[S]) : QVariant();
  }
  QVariant data(const QModelIndex& I, int Papel) const override {
    if (!banco_ || !I.isValid()) return {};
    // Row 0 is question 1.
    const int n = I.row() + 1;
    const quizbanco::Questao& q = banco_->Questao(n);
    // The three user roles ignore the column: the question's number, its state as an int, and all
    // its texts. The filter relies on the last two, the list's selection on the first.
    if (Papel == Qt::UserRole) return n;
    if (Papel == Qt::UserRole + 1) return static_cast<int>(Situacao(n));
    if (Papel == Qt::UserRole + 2) {
      QString s = Q(q.Pergunta);
      // The line breaks keep the texts apart, so a search typed on one line cannot match across
      // the end of one text and the start of the next.
      for (const std::string& a : q.Alternativas) s += QLatin1Char('\n') + Q(a);
      return s + QLatin1Char('\n') + Q(q.Sugestao) + QLatin1Char('\n') + Q(q.Sugestao1);
    }
    // Only the state column explains itself, with one line for each note of the question.
    if (Papel == Qt::ToolTipRole && I.column() == 3) {
      QStringList notas;
      for (const Nota& x : (*conferencia_)[static_cast<std::size_t>(n - 1)].Notas)
        notas << Q(x.Texto);
      return notas.join(QLatin1Char('\n'));
    }
    if (Papel != Qt::DisplayRole && Papel != Qt::AccessibleTextRole) return {};
    switch (I.column()) {
      case 0:
        return n;
      case 1:
        return Inicio(q.Pergunta);
      case 2:
        return Q(q.RespostaCorreta);
      case 3:
        return Estado_(Situacao(n));
    }
    return {};
  }

 private:
  Estado Situacao(int N) const { return (*conferencia_)[static_cast<std::size_t>(N - 1)].Situacao; }
  const BancoEditado* banco_ = nullptr;
  // Points at the window's vector object, not at its elements, so assigning a new check result to
  // that vector needs no new call to Trocar.
  const std::vector<Conferencia>* conferencia_ = nullptr;
};

// The rows of one state (or all) whose texts hold the search, in any case,
// and the question last edited: an edit that takes it out of the search does
// not take it away from under the teacher's keys.
class FiltroBanco : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  // A negative state lets every state through. The question kept by Fixar is released, so that a
  // new search lists exact matches only.
  void Filtrar(int Estado, const QString& Procura) {
    estado_ = Estado;
    procura_ = Procura;
    fixa_ = 0;
    invalidateFilter();
  }
  // Keeps question Numero listed until the filter is changed.
  void Fixar(int Numero) { fixa_ = Numero; }

 protected:
  bool filterAcceptsRow(int Linha, const QModelIndex& Pai) const override {
    const QModelIndex i = sourceModel()->index(Linha, 0, Pai);
    // Comes before the other tests so that the kept question passes whatever its state or texts.
    // Source rows follow the question numbers, hence the plus one.
    if (fixa_ != 0 && Linha + 1 == fixa_) return true;
    if (estado_ >= 0 && sourceModel()->data(i, Qt::UserRole + 1).toInt() != estado_) return false;
    return procura_.isEmpty() || sourceModel()
                                     ->data(i, Qt::UserRole + 2)
                                     .toString()
                                     .contains(procura_, Qt::CaseInsensitive);
  }

 private:
  int estado_ = -1;
  QString procura_;
  // Zero means that no question is kept, since numbers start at 1.
  int fixa_ = 0;
};

// The order of the steps matters: the filter model must exist before CriarPainel gives it to the
// list, and the preview before CriarAcoes takes its toggle action. A QSettings passed in is used
// without being given a parent here, while the default one belongs to the window.
Janela::Janela(QSettings* Ajustes, QWidget* Pai)
    : QMainWindow(Pai),
      pilha_(new QUndoStack(this)),
      ajustes_(Ajustes ? Ajustes
                       : new QSettings(QStringLiteral("Questionario"),
                                       QStringLiteral("Editor de questões"), this)) {
  setObjectName(QStringLiteral("editor"));
  // The path choosers are assignable members, and every command that needs a path goes through
  // them, so replacing one changes where all those paths come from.
  EscolherPasta = [this](const QString& Titulo) {
    return QFileDialog::getExistingDirectory(this, Titulo, QDir::homePath());
  };
  EscolherArquivo = [this](const QString& Titulo, const QString& Filtros, bool Gravar) {
    if (!Gravar) return QFileDialog::getOpenFileName(this, Titulo, QDir::homePath(), Filtros);
    QString filtro;
    const QString a =
        QFileDialog::getSaveFileName(this, Titulo, QDir::homePath(), Filtros, &filtro);
    // A cancelled dialog must stay an empty name; adding an extension would make it look like a
    // choice.
    return a.isEmpty() ? a : ComExtensaoDoFiltro(a, filtro);
  };
  modelo_ = new ModeloBanco(this);
  filtro_ = new FiltroBanco(this);
  filtro_->setSourceModel(modelo_);
  CriarPainel();
  previa_ = new Previa(this);
  addDockWidget(Qt::RightDockWidgetArea, previa_);
  CriarAcoes();
  CriarExperimento();
  // The stack signals only when it enters or leaves the saved state, which is when the modified
  // mark in the title has to change.
  connect(pilha_, &QUndoStack::cleanChanged, this, [this] { AtualizarTitulo(); });
  AtualizarTitulo();
  resize(1000, 640);
}

// The members, the bank among them, are destroyed before the child objects. A stack cleared during
// that time could still signal cleanChanged, and the model would still point at the destroyed
// bank.
Janela::~Janela() {
  // The history and the list are taken down with the window's controls,
  // after the bank: they read nothing more of it.
  disconnect(pilha_, nullptr, this, nullptr);
  modelo_->Trocar(nullptr, nullptr);
}

void Janela::CriarAcoes() {
  QMenu* arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
  QAction* novo = arquivo->addAction(QStringLiteral("&Novo banco…"), this, [this] { NovoBanco(); });
  novo->setShortcut(QKeySequence::New);
  QAction* abrir = arquivo->addAction(QStringLiteral("&Abrir pasta…"), this, [this] {
    const QString p = EscolherPasta(QStringLiteral("Abrir a pasta de um banco"));
    if (!p.isEmpty()) AbrirPasta(p);
  });
  abrir->setShortcut(QKeySequence::Open);
  // The submenu must exist before AtualizarRecentes, which clears and fills it.
  recentes_ = arquivo->addMenu(QStringLiteral("Abrir &recente"));
  AtualizarRecentes();
  arquivo->addSeparator();
  arquivo->addAction(QStringLiteral("&Importar…"), this, [this] { Importar(); })
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
  arquivo->addAction(QStringLiteral("&Exportar…"), this, [this] { Exportar(); })
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
  arquivo->addSeparator();
  salvar_ = arquivo->addAction(QStringLiteral("&Salvar"), this, [this] { Salvar(); });
  salvar_->setShortcut(QKeySequence::Save);
  salvarComo_ = arquivo->addAction(QStringLiteral("Salvar &como…"), this, [this] { SalvarComo(); });
  salvarComo_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  arquivo->addSeparator();
  QAction* sair = arquivo->addAction(QStringLiteral("Sai&r"), this, [this] { close(); });
  sair->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));

  QMenu* editar = menuBar()->addMenu(QStringLiteral("&Editar"));
  // Actions made by the stack enable and disable themselves as the history changes.
  QAction* desfazer = pilha_->createUndoAction(this, QStringLiteral("&Desfazer"));
  desfazer->setShortcut(QKeySequence::Undo);
  QAction* refazer = pilha_->createRedoAction(this, QStringLiteral("&Refazer"));
  refazer->setShortcuts(
      {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
  // The window's shortcuts win over the text fields' own undo, so that one
  // history holds every edit.
  desfazer->setShortcutContext(Qt::WindowShortcut);
  refazer->setShortcutContext(Qt::WindowShortcut);
  editar->addAction(desfazer);
  editar->addAction(refazer);
  editar->addSeparator();
  QAction* procurar = editar->addAction(QStringLiteral("&Procurar"), this, [this] {
    procura_->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old search lets the next typing replace it.
    procura_->selectAll();
  });
  procurar->setShortcut(QKeySequence::Find);
  for (QAction* a : {desfazer, refazer}) addAction(a);

  QMenu* exibir = menuBar()->addMenu(QStringLiteral("E&xibir"));
  // The dock widget's own action is checkable and follows the dock when it is closed by other
  // means, so no state is kept here.
  QAction* previa = previa_->toggleViewAction();
  previa->setText(QStringLiteral("&Prévia"));
  previa->setShortcut(QKeySequence(Qt::Key_F6));
  exibir->addAction(previa);
}

// Builds the search and the list on the left and the question's form on the right. Signals of the
// form are connected after its controls have their initial contents, and the form stays disabled
// until a bank arrives.
void Janela::CriarPainel() {
  auto* centro = new QWidget(this);
  auto* geral = new QVBoxLayout(centro);
  aviso_ = new QLabel(centro);
  aviso_->setWordWrap(true);
  aviso_->setAccessibleName(QStringLiteral("Aviso do banco"));
  aviso_->hide();
  geral->addWidget(aviso_);

  auto* divisao = new QSplitter(centro);
  geral->addWidget(divisao, 1);

  auto* esquerda = new QWidget(divisao);
  auto* colunaEsquerda = new QVBoxLayout(esquerda);
  auto* busca = new QHBoxLayout;
  procura_ = new QLineEdit(esquerda);
  procura_->setPlaceholderText(QStringLiteral("Procurar em todos os textos"));
  procura_->setAccessibleName(QStringLiteral("Procurar"));
  procura_->setClearButtonEnabled(true);
  // The clear button is an inner tool button that exists only after setClearButtonEnabled, so it
  // has to be looked up here.
  for (QWidget* b : procura_->findChildren<QToolButton*>())
    b->setAccessibleName(QStringLiteral("Limpar a procura"));
  auto* rotuloProcura = new QLabel(QStringLiteral("Pr&ocurar:"), esquerda);
  rotuloProcura->setBuddy(procura_);
  estados_ = new QComboBox(esquerda);
  estados_->addItems({QStringLiteral("Todas"), QStringLiteral("Completas"),
                      QStringLiteral("Com aviso"), QStringLiteral("Com problema"),
                      QStringLiteral("Vazias")});
  estados_->setAccessibleName(QStringLiteral("Mostrar"));
  auto* rotuloEstados = new QLabel(QStringLiteral("&Mostrar:"), esquerda);
  rotuloEstados->setBuddy(estados_);
  busca->addWidget(rotuloProcura);
  busca->addWidget(procura_, 1);
  busca->addWidget(rotuloEstados);
  busca->addWidget(estados_);
  colunaEsquerda->addLayout(busca);
  // Entry 0, "Todas", becomes -1, which means no filter by state. The other entries must therefore
  // stand in the order of the Estado values.
  auto filtrar = [this] { filtro_->Filtrar(estados_->currentIndex() - 1, procura_->text()); };
  connect(procura_, &QLineEdit::textChanged, this, filtrar);
  connect(estados_, &QComboBox::currentIndexChanged, this, filtrar);

  lista_ = new QTableView(esquerda);
  lista_->setModel(filtro_);
  lista_->setAccessibleName(QStringLiteral("Questões do banco"));
  lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lista_->setSelectionMode(QAbstractItemView::SingleSelection);
  lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lista_->verticalHeader()->hide();
  lista_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  // Tab leaves the list instead of moving from cell to cell.
  lista_->setTabKeyNavigation(false);
  colunaEsquerda->addWidget(lista_, 1);
  // Must come after setModel, which gives the view a new selection model. A row here is a row of
  // the filtered list, so the number is read through Qt::UserRole: the first row may well be
  // question 7. With no current row, the form keeps its question.
  connect(lista_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& I) {
            if (I.isValid()) Mostrar(filtro_->data(I, Qt::UserRole).toInt());
          });

  // The question's fields scroll when the window is too short for them (a
  // small screen at 150 % or 200 %, long notes): every one keeps its room.
  auto* rolagem = new QScrollArea(divisao);
  rolagem->setAccessibleName(QStringLiteral("Questão em edição"));
  rolagem->setWidgetResizable(true);
  rolagem->setFrameShape(QFrame::NoFrame);
  // Not a stop of its own: it scrolls to the field the keys reach.
  rolagem->setFocusPolicy(Qt::NoFocus);
  painel_ = new QWidget(rolagem);
  rolagem->setWidget(painel_);
  auto* formulario = new QFormLayout(painel_);
  titulo_ = new QLabel(painel_);
  titulo_->setAccessibleName(QStringLiteral("Questão"));
  formulario->addRow(titulo_);

  // One filter object serves all the text fields; it keeps no state of its own.
  auto* atalhos = new AtalhosDaJanela(this);
  auto texto = [this, atalhos](const QString& Nome, int Linhas) {
    auto* t = new QPlainTextEdit(painel_);
    t->setAccessibleName(Nome);
    // Tab goes to the next control instead of typing a tab into the text.
    t->setTabChangesFocus(true);
    // With the field's own history off, the window's stack is the only one.
    t->setUndoRedoEnabled(false);
    t->installEventFilter(atalhos);
    t->setFixedHeight(t->fontMetrics().lineSpacing() * Linhas + 12);
    return t;
  };
  auto nota = [this](const QString& Nome) {
    auto* n = new QLabel(painel_);
    n->setWordWrap(true);
    n->setAccessibleName(QStringLiteral("Nota: ") + Nome);
    return n;
  };
  // Adds a labelled control and, in the row below, its note label, stored at index I.
  // AtualizarNotas writes to every entry of notas_, so each field needs one, either from here or
  // made by hand as for NumAlternativas.
  auto linha = [&](const QString& Rotulo, QWidget* Campo_, int I) {
    auto* r = new QLabel(Rotulo, painel_);
    r->setBuddy(Campo_);
    formulario->addRow(r, Campo_);
    // Removes the shortcut mark and the colon, so "Perg&unta:" is read out as "Nota: Pergunta".
    notas_[I] = nota(QString(Rotulo).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    formulario->addRow(QString(), notas_[I]);
  };

  pergunta_ = texto(QStringLiteral("Pergunta"), 5);
  linha(QStringLiteral("Perg&unta:"), pergunta_, Indice(Campo::Pergunta));
  // Alt+A, Alt+E and Alt+P belong to the menus &Arquivo, &Editar and
  // &Programa: every letter of the window leads to one place.
  static const char* const rotulos[] = {
      "Alter&nativa A:", "Alternativa &B:", "Alternativa &C:", "Alternativa &D:"};
  for (int k = 0; k < 4; ++k) {
    alternativas_[k] = texto(QStringLiteral("Alternativa %1").arg(QChar(u'A' + k)), 2);
    linha(QString::fromUtf8(rotulos[k]), alternativas_[k], Indice(Campo::A) + k);
  }
  resposta_ = new QComboBox(painel_);
  // Entry 0 stands for no answer and its text is never stored. The texts of the others are the
  // very letters written to the bank.
  resposta_->addItems({QStringLiteral("(nenhuma)"), QStringLiteral("A"), QStringLiteral("B"),
                       QStringLiteral("C"), QStringLiteral("D")});
  resposta_->setAccessibleName(QStringLiteral("Resposta certa"));
  linha(QStringLiteral("&Resposta certa:"), resposta_, Indice(Campo::Resposta));
  sugestao_ = new QLineEdit(painel_);
  sugestao_->installEventFilter(atalhos);
  sugestao_->setAccessibleName(QStringLiteral("Sugestão de estudo"));
  linha(QStringLiteral("&Sugestão de estudo:"), sugestao_, Indice(Campo::Sugestao));
  segunda_ = new QCheckBox(QStringLiteral("&Tem segunda sugestão (NumAlternativas 2)"), painel_);
  segunda_->setAccessibleName(QStringLiteral("Tem segunda sugestão"));
  segunda_->setToolTip(QStringLiteral(
      "O relatório mostra a segunda sugestão de uma questão errada só quando esta opção está "
      "marcada (a coluna NumAlternativas vale 2)."));
  sugestao1_ = new QLineEdit(painel_);
  sugestao1_->installEventFilter(atalhos);
  sugestao1_->setAccessibleName(QStringLiteral("Segunda sugestão"));
  // The check box carries its own text, so it goes in without a label and its note is created by
  // hand instead of through linha.
  formulario->addRow(QString(), segunda_);
  notas_[Indice(Campo::NumAlternativas)] = nota(QStringLiteral("Tem segunda sugestão"));
  formulario->addRow(QString(), notas_[Indice(Campo::NumAlternativas)]);
  linha(QStringLiteral("Se&gunda sugestão:"), sugestao1_, Indice(Campo::Sugestao1));

  // These signals fire for typing and for AtualizarEditor filling the form alike; Editado tells
  // the two apart by preenchendo_.
  connect(pergunta_, &QPlainTextEdit::textChanged, this,
          [this] { Editado(Campo::Pergunta, pergunta_->toPlainText()); });
  for (int k = 0; k < 4; ++k) {
    connect(alternativas_[k], &QPlainTextEdit::textChanged, this, [this, k] {
      Editado(static_cast<Campo>(Indice(Campo::A) + k), alternativas_[k]->toPlainText());
    });
  }
  // Both no selection (-1) and "(nenhuma)" (0) are stored as an empty answer.
  connect(resposta_, &QComboBox::currentIndexChanged, this,
          [this](int I) { Editado(Campo::Resposta, I <= 0 ? QString() : resposta_->itemText(I)); });
  connect(sugestao_, &QLineEdit::textChanged, this,
          [this](const QString& T) { Editado(Campo::Sugestao, T); });
  connect(sugestao1_, &QLineEdit::textChanged, this,
          [this](const QString& T) { Editado(Campo::Sugestao1, T); });
  // Clearing the box stores 0, not a missing value. A question that had no number, ticked and then
  // unticked, ends with 0; undoing both steps makes it missing again.
  connect(segunda_, &QCheckBox::toggled, this, [this](bool Marcada) {
    Editado(Campo::NumAlternativas, Marcada ? QStringLiteral("2") : QStringLiteral("0"));
  });

  divisao->setStretchFactor(0, 3);
  divisao->setStretchFactor(1, 2);
  setCentralWidget(centro);
  // Trocar enables the form once there is a bank to edit.
  painel_->setEnabled(false);
  // The first call creates the status bar, so it takes its room from the start.
  statusBar();
}

// The box belongs to the caller, who reads clickedButton() after this returns.
void Janela::Exibir(QMessageBox& Caixa) {
  Caixa.exec();
  // The keys go back to the window the box was asked from.
  activateWindow();
}

// Returns a pointer into the tool's list of programs, not owned by the caller, or null when no
// program button was pressed.
const quizbanco::Perfil* Janela::PerguntarPrograma(const QString& Texto) {
  QMessageBox caixa(QMessageBox::Question, QStringLiteral("Editor de questões"), Texto,
                    QMessageBox::NoButton, this);
  // Pairs each button with its program, because the pressed button is the only answer the box
  // gives.
  std::vector<std::pair<QAbstractButton*, const quizbanco::Perfil*>> botoes;
  for (const quizbanco::Perfil& P : quizbanco::Perfis()) {
    botoes.emplace_back(caixa.addButton(QStringLiteral("&") + Q(P.Nome), QMessageBox::AcceptRole),
                        &P);
  }
  caixa.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
  Exibir(caixa);
  for (const auto& [b, p] : botoes) {
    if (caixa.clickedButton() == b) return p;
  }
  return nullptr;
}

// Every early return leaves the present bank as it was: Trocar runs only once the new bank has
// been built. The question about unsaved changes comes first, so a cancel there stops everything.
bool Janela::AbrirPasta(const QString& Pasta) {
  if (!PodeDescartar()) return false;
  const std::string pasta = QDir::toNativeSeparators(Pasta).toStdString();
  if (!QDir(Pasta).exists()) {
    QMessageBox caixa(QMessageBox::Critical, QStringLiteral("Editor de questões"),
                      QStringLiteral("A pasta %1 não existe.").arg(Pasta), QMessageBox::Ok, this);
    Exibir(caixa);
    return false;
  }
  // Null means that the tables there do not point to exactly one program, so the user decides.
  const quizbanco::Perfil* p = PerfilDaPasta(pasta);
  if (!p) {
    p = PerguntarPrograma(
        QStringLiteral("A pasta %1 não tem as tabelas de um só programa. Para qual programa é "
                       "o banco desta pasta?")
            .arg(Pasta));
    if (!p) return false;
    // If the chosen program does have tables in the folder, control goes on to open them below.
    if (!TemTabelas(*p, pasta)) {
      // No table of that program here: a new bank, to be saved in this folder.
      Trocar(std::make_unique<BancoEditado>(*p, pasta));
      // The folder is not added to the recent ones yet; Gravar does that once a bank is saved
      // there.
      return true;
    }
  }
  try {
    // Abrir runs before Trocar is entered, so an ErroBanco leaves the old bank and its history
    // untouched and skips Lembrar.
    Trocar(std::make_unique<BancoEditado>(BancoEditado::Abrir(*p, pasta)));
    Lembrar(Pasta);
  } catch (const ErroBanco& e) {
    QMessageBox caixa(
        QMessageBox::Critical, QStringLiteral("Editor de questões"),
        QStringLiteral("Não foi possível abrir o banco da pasta %1:\n%2").arg(Pasta, Q(e.what())),
        QMessageBox::Ok, this);
    Exibir(caixa);
    return false;
  }
  return true;
}

bool Janela::NovoBanco() {
  if (!PodeDescartar()) return false;
  const quizbanco::Perfil* p =
      PerguntarPrograma(QStringLiteral("Para qual programa é o novo banco?"));
  if (!p) return false;
  // No folder is given, and as long as Pasta() is empty Salvar goes to SalvarComo.
  Trocar(std::make_unique<BancoEditado>(*p));
  return true;
}

// Puts another bank in the window; Novo must not be null. The history goes first, since its
// commands would write the old questions into the new bank, and the checks are made before the
// model receives them.
void Janela::Trocar(std::unique_ptr<BancoEditado> Novo) {
  pilha_->clear();
  banco_ = std::move(Novo);
  conferencia_ = banco_->Conferir();
  // The model still points at the old bank, now destroyed, until the next line. Fixar only sets a
  // number and does not refilter, so nothing reads the model in between.
  filtro_->Fixar(0);
  modelo_->Trocar(banco_.get(), &conferencia_);
  // Tells about rows left out before the user can save, since saving drops them.
  if (banco_->Descartadas() > 0) {
    aviso_->setText(QStringLiteral("As tabelas têm %1 linha(s) que o programa não mostra (número "
                                   "fora de 1 a %2, número repetido ou alternativa além da "
                                   "quarta). O editor não as mostra, e salvar o banco as deixa "
                                   "de fora; a cópia anterior fica na pasta \"anterior\".")
                        .arg(banco_->Descartadas())
                        .arg(banco_->Quantas()));
    aviso_->setAccessibleDescription(aviso_->text());
    aviso_->show();
  } else {
    aviso_->hide();
  }
  painel_->setEnabled(true);
  // Zero marks that no question is shown yet. Selecting the first row normally calls Mostrar
  // through the list's signal and sets atual_.
  atual_ = 0;
  lista_->setCurrentIndex(filtro_->index(0, 0));
  // With a filter that leaves no rows, there is nothing to select and no signal, so question 1 is
  // shown directly.
  if (atual_ == 0) Mostrar(1);
  AtualizarTitulo();
  AtualizarExperimento();
}

// Makes a question the current one in both list and form; a number outside 1 to Quantas() is
// ignored.
void Janela::Mostrar(int Numero) {
  if (!banco_ || Numero < 1 || Numero > banco_->Quantas()) return;
  atual_ = Numero;
  // The index is invalid when the filter hides the question. The form still shows it, and the list
  // keeps its own current row.
  const QModelIndex i = filtro_->mapFromSource(modelo_->index(Numero - 1, 0));
  // Moving the list's current row calls Mostrar again through the signal; the row comparison ends
  // that nested call instead of repeating the move.
  if (i.isValid() && lista_->currentIndex().row() != i.row()) lista_->setCurrentIndex(i);
  AtualizarEditor();
}

// Gives a field as the text that Edicao keeps and Aplicar takes back. A missing NumAlternativas
// becomes an empty text, distinct from "0".
QString Janela::Valor(int Numero, Campo C) const {
  const quizbanco::Questao& q = banco_->Questao(Numero);
  switch (C) {
    case Campo::Pergunta:
      return Q(q.Pergunta);
    case Campo::A:
    case Campo::B:
    case Campo::C:
    case Campo::D:
      // The offset from A gives the position, so C reads the alternative at index 2.
      return Q(q.Alternativas[static_cast<std::size_t>(Indice(C) - Indice(Campo::A))]);
    case Campo::Resposta:
      return Q(q.RespostaCorreta);
    case Campo::Sugestao:
      return Q(q.Sugestao);
    case Campo::Sugestao1:
      return Q(q.Sugestao1);
    case Campo::NumAlternativas:
      return q.NumAlternativas ? QString::number(*q.NumAlternativas) : QString();
  }
  return {};
}

// Turns a change in a control into a step of the history. It does not write to the bank itself:
// the push calls redo, which calls Aplicar.
void Janela::Editado(Campo C, const QString& Texto) {
  // While AtualizarEditor fills the form, the controls signal too; without this check, merely
  // showing a question could add steps.
  if (preenchendo_ || !banco_ || atual_ == 0) return;
  const QString antes = Valor(atual_, C);
  // A signal that brings the text already stored adds no step.
  if (antes == Texto) return;
  pilha_->push(new Edicao(this, atual_, C, antes, Texto));
}

// Writes one field for both redo and undo, then brings checks, list and form up to date. Numero
// may differ from the question on screen.
void Janela::Aplicar(int Numero, Campo C, const QString& Valor_) {
  quizbanco::Questao& q = banco_->Questao(Numero);
  const std::string v = Valor_.toStdString();
  switch (C) {
    case Campo::Pergunta:
      q.Pergunta = v;
      break;
    case Campo::A:
    case Campo::B:
    case Campo::C:
    case Campo::D:
      q.Alternativas[static_cast<std::size_t>(Indice(C) - Indice(Campo::A))] = v;
      break;
    case Campo::Resposta:
      q.RespostaCorreta = v;
      break;
    case Campo::Sugestao:
      q.Sugestao = v;
      break;
    case Campo::Sugestao1:
      q.Sugestao1 = v;
      break;
    case Campo::NumAlternativas:
      // An empty text restores the missing value, which Valor gave as empty.
      q.NumAlternativas = Valor_.isEmpty() ? std::optional<int>() : Valor_.toInt();
      break;
  }
  // Must come before Mudou, because the model reads its states from this vector.
  conferencia_ = banco_->Conferir();
  // Set before Mudou, whose signal makes the filter test the rows again; otherwise the question
  // being typed could leave the list.
  filtro_->Fixar(Numero);
  modelo_->Mudou();
  // An undo of another question's edit shows that question.
  if (Numero != atual_) {
    Mostrar(Numero);
  } else {
    AtualizarEditor();
  }
}

// Overwrites whole questions, each found by its Controle. Importacao uses it in both directions,
// so it must not push anything on the stack.
void Janela::Colocar(const std::vector<quizbanco::Questao>& Questoes) {
  for (const quizbanco::Questao& q : Questoes) banco_->Questao(q.Controle) = q;
  conferencia_ = banco_->Conferir();
  modelo_->Mudou();
  // Goes to the first question of the set. If that one is already shown, or the set is empty, only
  // the form is refreshed.
  if (!Questoes.empty() && Questoes.front().Controle != atual_) {
    Mostrar(Questoes.front().Controle);
  } else {
    AtualizarEditor();
  }
}

void Janela::AtualizarEditor() {
  if (!banco_ || atual_ == 0) return;
  // From here until it is cleared, the change signals of the controls are not taken for edits.
  preenchendo_ = true;
  const quizbanco::Questao& q = banco_->Questao(atual_);
  auto Texto = [](QPlainTextEdit* T, const std::string& V) {
    // setPlainText moves the cursor to the start, and this runs after every key typed. Writing
    // only a differing text leaves the cursor where the user is typing.
    if (T->toPlainText() != Q(V)) T->setPlainText(Q(V));
  };
  Texto(pergunta_, q.Pergunta);
  for (int k = 0; k < 4; ++k) Texto(alternativas_[k], q.Alternativas[static_cast<std::size_t>(k)]);
  // A letter that the list does not have, such as "E", shows as "(nenhuma)" while the bank keeps
  // it, since the change signal is ignored here.
  const int letra = resposta_->findText(Q(q.RespostaCorreta));
  resposta_->setCurrentIndex(q.RespostaCorreta.empty() || letra < 0 ? 0 : letra);
  if (sugestao_->text() != Q(q.Sugestao)) sugestao_->setText(Q(q.Sugestao));
  if (sugestao1_->text() != Q(q.Sugestao1)) sugestao1_->setText(Q(q.Sugestao1));
  // Any number other than 2, or none, shows the box unticked.
  segunda_->setChecked(q.NumAlternativas && *q.NumAlternativas == 2);
  const bool segunda = banco_->Perfil().SegundaSugestao;
  segunda_->setVisible(segunda);
  sugestao1_->setVisible(segunda);
  // The second suggestion can be edited only while the box is ticked; unticking leaves its text in
  // the bank.
  sugestao1_->setEnabled(segunda_->isChecked());
  // Hiding a field does not hide its label in a form layout, so the label is looked up and hidden
  // as well.
  if (QWidget* r = static_cast<QFormLayout*>(painel_->layout())->labelForField(sugestao1_))
    r->setVisible(segunda);
  notas_[Indice(Campo::Sugestao1)]->setVisible(segunda);
  notas_[Indice(Campo::NumAlternativas)]->setVisible(segunda);
  titulo_->setText(
      QStringLiteral("Questão %1 de %2 (%3)")
          .arg(atual_)
          .arg(banco_->Quantas())
          .arg(Estado_(conferencia_[static_cast<std::size_t>(atual_ - 1)].Situacao).toLower()));
  titulo_->setAccessibleDescription(titulo_->text());
  // The inputs are all filled by now; AtualizarNotas below changes only labels and accessible
  // descriptions.
  preenchendo_ = false;
  AtualizarNotas();
  previa_->Mostrar(banco_->Perfil(), q);
}

// Must cover every Campo, because AtualizarNotas puts each field's note on the control returned
// here for screen readers.
QWidget* Janela::ControleDe(Campo C) const {
  switch (C) {
    case Campo::Pergunta:
      return pergunta_;
    case Campo::A:
    case Campo::B:
    case Campo::C:
    case Campo::D:
      return alternativas_[Indice(C) - Indice(Campo::A)];
    case Campo::Resposta:
      return resposta_;
    case Campo::Sugestao:
      return sugestao_;
    case Campo::Sugestao1:
      return sugestao1_;
    case Campo::NumAlternativas:
      return segunda_;
  }
  return nullptr;
}

// Expects a bank and a current question of at least 1, which AtualizarEditor checks before
// calling.
void Janela::AtualizarNotas() {
  const Conferencia& c = conferencia_[static_cast<std::size_t>(atual_ - 1)];
  for (int i = 0; i < kCampos; ++i) {
    const Campo campo = static_cast<Campo>(i);
    QStringList linhas;
    // The right letter and the number are chosen, not typed, so a character count would say
    // nothing.
    if (campo != Campo::Resposta && campo != Campo::NumAlternativas) {
      // Only reports the length against the limit; a longer text is not cut here.
      const int n = quizbanco::Caracteres(Valor(atual_, campo).toStdString());
      linhas << QStringLiteral("%1 de %2 caracteres").arg(n).arg(kLargura);
    }
    for (const Nota& x : c.Notas) {
      // Notes without a field, or about "Controle", concern the question as a whole and have no
      // control of their own, so they go under Pergunta.
      const bool aqui = x.Campo == NomeNaConferencia(campo) ||
                        (campo == Campo::Pergunta && (x.Campo.empty() || x.Campo == "Controle"));
      if (aqui)
        linhas << (x.Problema ? QStringLiteral("Problema: ") : QStringLiteral("Aviso: ")) +
                      Q(x.Texto);
    }
    const QString nota = linhas.join(QLatin1Char('\n'));
    notas_[i]->setText(Quebravel(nota));
    // A screen reader says the note, without the breaks made for the eye,
    // with the field it belongs to.
    notas_[i]->setAccessibleDescription(nota);
    if (QWidget* c = ControleDe(campo)) c->setAccessibleDescription(nota);
  }
}

void Janela::AtualizarTitulo() {
  QString t = QStringLiteral("Editor de questões");
  if (banco_) {
    // Qt shows an asterisk at [*] while the window is modified. Giving both texts to one arg call
    // fills them in a single pass, so a "%1" in a folder name is left alone.
    t = QStringLiteral("%1 — %2[*] — Editor de questões")
            .arg(Q(banco_->Perfil().Nome),
                 banco_->Pasta().empty() ? QStringLiteral("banco novo") : Q(banco_->Pasta()));
  }
  setWindowTitle(t);
  // Set after the title, because Qt expects the [*] mark to be there when a window becomes
  // modified. Without a bank the title has no mark and the flag stays false.
  setWindowModified(banco_ && !pilha_->isClean());
}

void Janela::Lembrar(const QString& Pasta) {
  // Bringing the path to one absolute native form lets removeAll recognise a folder already listed
  // under another spelling.
  const QString p = QDir::toNativeSeparators(QDir(Pasta).absolutePath());
  QStringList l = ajustes_->value(QLatin1String(kChaveRecentes)).toStringList();
  l.removeAll(p);
  // The newest folder comes first, so with eight listed a ninth pushes out the one used longest
  // ago.
  l.prepend(p);
  while (l.size() > kRecentes) l.removeLast();
  ajustes_->setValue(QLatin1String(kChaveRecentes), l);
  // Writes the list out now instead of at some later time.
  ajustes_->sync();
  AtualizarRecentes();
}

void Janela::AtualizarRecentes() {
  recentes_->clear();
  const QStringList l = ajustes_->value(QLatin1String(kChaveRecentes)).toStringList();
  for (int i = 0; i < l.size(); ++i) {
    // Copied into the action's function, because the list itself is gone by the time the action is
    // chosen.
    const QString pasta = l[i];
    // The number after the ampersand is the entry's shortcut key in the menu; with at most
    // kRecentes entries it stays one digit.
    QAction* a = recentes_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(pasta), this,
                                      [this, pasta] { AbrirPasta(pasta); });
    a->setData(pasta);
  }
  recentes_->setEnabled(!l.isEmpty());
}

// True means that the caller may replace or close the bank. Only a successful save or an explicit
// discard gives that when there are changes; cancelling gives false.
bool Janela::PodeDescartar() {
  if (!banco_ || pilha_->isClean()) return true;
  QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Editor de questões"),
                    QStringLiteral("O banco tem alterações que não foram salvas. Salvar antes?"),
                    QMessageBox::NoButton, this);
  QAbstractButton* salvar = caixa.addButton(QStringLiteral("&Salvar"), QMessageBox::AcceptRole);
  QAbstractButton* descartar =
      caixa.addButton(QStringLiteral("&Descartar as alterações"), QMessageBox::DestructiveRole);
  caixa.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
  Exibir(caixa);
  // A save that fails or is cancelled returns false as well, so the changes are not lost on the
  // way to the next bank.
  if (caixa.clickedButton() == salvar) return Salvar();
  return caixa.clickedButton() == descartar;
}

bool Janela::Salvar() {
  if (!banco_) return false;
  if (banco_->Pasta().empty()) return SalvarComo();
  // A known folder is passed with Criar false; only SalvarComo passes true.
  return Gravar(Q(banco_->Pasta()), false);
}

bool Janela::SalvarComo() {
  if (!banco_) return false;
  const QString p = EscolherPasta(QStringLiteral("Salvar o banco na pasta"));
  if (p.isEmpty()) return false;
  return Gravar(p, true);
}

// Asks about empty questions, then saves. The folder is remembered and the stack marked clean only
// if saving did not throw.
bool Janela::Gravar(const QString& Pasta, bool Criar) {
  const std::vector<int> vazias = banco_->NumerosVazios();
  if (!vazias.empty()) {
    const QString quais =
        vazias.size() == 1
            ? QStringLiteral("A questão %1 está vazia").arg(vazias[0])
            : QStringLiteral("As questões %1 estão vazias").arg(Q(ListaDeNumeros(vazias)));
    QMessageBox caixa(
        QMessageBox::Question, QStringLiteral("Editor de questões"),
        QStringLiteral("O banco está incompleto. %1, e o programa mostra uma questão vazia "
                       "quando sorteia uma delas. Salvar assim mesmo?")
            .arg(quais),
        QMessageBox::NoButton, this);
    QAbstractButton* sim =
        caixa.addButton(QStringLiteral("&Salvar assim mesmo"), QMessageBox::AcceptRole);
    caixa.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    Exibir(caixa);
    // Anything but the explicit button, closing the box included, stops the save.
    if (caixa.clickedButton() != sim) return false;
  }
  try {
    banco_->Salvar(QDir::toNativeSeparators(Pasta).toStdString(), Criar);
  } catch (const ErroBanco& e) {
    QMessageBox caixa(QMessageBox::Critical, QStringLiteral("Editor de questões"),
                      Q(e.what()) + QStringLiteral(".\nAs alterações continuam nesta janela."),
                      QMessageBox::NoButton, this);
    QAbstractButton* como =
        caixa.addButton(QStringLiteral("Salvar &como…"), QMessageBox::AcceptRole);
    caixa.addButton(QStringLiteral("&Fechar"), QMessageBox::RejectRole);
    Exibir(caixa);
    // SalvarComo comes back to Gravar with another folder, asking again about empty questions. The
    // round ends with a successful save, a closed box or a cancelled choice of folder.
    if (caixa.clickedButton() == como) return SalvarComo();
    return false;
  }
  Lembrar(Pasta);
  // Marks this point of the history as the saved one, so undoing past it or editing further makes
  // the window modified again.
  pilha_->setClean();
  // Called directly because cleanChanged does not fire if the stack was already clean, as when an
  // unchanged bank is saved to a new folder and only the path in the title differs.
  AtualizarTitulo();
  statusBar()->showMessage(QStringLiteral("Banco salvo na pasta %1.").arg(Pasta));
  return true;
}

// Ignoring the event keeps the window open. The Sair action calls close(), so it passes through
// the same question about unsaved changes.
void Janela::closeEvent(QCloseEvent* E) {
  if (PodeDescartar()) {
    E->accept();
  } else {
    E->ignore();
  }
}

}  // namespace editor
