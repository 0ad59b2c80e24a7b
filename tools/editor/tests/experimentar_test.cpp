// SPDX-License-Identifier: MIT
// "Experimentar" on the offscreen window, pressed with F5: a stand-in for the
// quiz program, copied under the program's name into a folder of its own,
// records where it was started and the tables it found there; the real
// program built beside is started the same way; a program missing or one
// that cannot start is told in a box and nothing starts.
#ifndef _WIN32
#include <signal.h>
#endif

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "JanelaDeTeste.h"
#include "editor/BancoEditado.h"
#include "editor/Experimentar.h"
#include "editor/Janela.h"
#include "testsupport/ScratchFolder.h"

namespace fs = std::filesystem;
using editor::Janela;
using namespace editor::teste;

namespace {

QString Q(const fs::path& Caminho) { return QString::fromStdString(Caminho.string()); }

// The folder's real path, links and ".." resolved, to compare two namings of
// one folder.
QString Real(const QString& Pasta) { return QFileInfo(Pasta).canonicalFilePath(); }

// The stand-in copied under the profile's program name into Pasta.
void Instalar(const quizbanco::Perfil& P, const fs::path& Pasta) {
  const QString alvo = Q(Pasta / editor::NomeDoPrograma(P).toStdString());
  QVERIFY(QFile::copy(QStringLiteral(SUBSTITUTO), alvo));
  QVERIFY(QFile::setPermissions(alvo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// True while the process Id runs (a process that ended and waits to be
// reaped does not).
bool Vivo(qint64 Id) {
#ifdef __linux__
  std::ifstream f("/proc/" + std::to_string(Id) + "/stat");
  std::string linha;
  if (!std::getline(f, linha)) return false;
  const std::size_t fim = linha.rfind(')');
  return fim != std::string::npos && fim + 2 < linha.size() && linha[fim + 2] != 'Z';
#elif defined(_WIN32)
  (void)Id;
  return true;
#else
  return kill(static_cast<pid_t>(Id), 0) == 0;
#endif
}

// What the stand-in recorded: its working directory, its number of
// arguments, its process id.
struct Registro {
  QString Pasta;
  int Argumentos = -1;
  qint64 Id = 0;
};

// Waits for the stand-in Id to write its record into Pasta: up to two
// minutes, and no longer than it lives.
bool Esperar(const fs::path& Pasta, qint64 Id, Registro& R) {
  const fs::path arquivo = Pasta / "registro.txt";
  QElapsedTimer relogio;
  relogio.start();
  while (!fs::exists(arquivo)) {
    if (!Vivo(Id) && !fs::exists(arquivo)) {
      qWarning("the stand-in %lld ended without writing its record", Id);
      return false;
    }
    if (relogio.elapsed() > 120000) {
      qWarning("the stand-in %lld wrote no record in two minutes", Id);
      return false;
    }
    QTest::qWait(20);
  }
  std::ifstream f(arquivo);
  std::string pasta;
  std::getline(f, pasta);
  f >> R.Argumentos >> R.Id;
  R.Pasta = QString::fromStdString(pasta);
  return static_cast<bool>(f);
}

// The bank as the program found it: the tables the stand-in copied.
editor::BancoEditado Encontrado(const quizbanco::Perfil& P, const fs::path& Registro) {
  return editor::BancoEditado::Abrir(P, (Registro / "tabelas").string());
}

QAction* Acao(Janela& J) {
  for (QAction* m : J.menuBar()->actions()) {
    for (QAction* a : m->menu()->actions()) {
      if (a->shortcut() == QKeySequence(Qt::Key_F5)) return a;
    }
  }
  return nullptr;
}

QPlainTextEdit* CampoPergunta(Janela& J) {
  return Controle<QPlainTextEdit>(J, QStringLiteral("Pergunta"));
}

}  // namespace

class ExperimentarTest : public QObject {
  Q_OBJECT

 private slots:
  // A bank saved and unchanged is tried in its folder; a new one, or one
  // with edits not saved, as a copy in a scratch folder, which leaves the
  // saved tables, the window's folder and its unsaved state as they were.
  void experimentaOBancoComoEstaNaJanela_data() {
    QTest::addColumn<QString>("chave");
    QTest::addColumn<bool>("novo");
    QTest::addColumn<bool>("editar");
    QTest::addColumn<bool>("salvar");
    QTest::addColumn<bool>("naPasta");
    QTest::newRow("Kestrova novo, editado") << "kestrova" << true << true << false << false;
    QTest::newRow("Orlisk salvo, editado") << "orlisk" << false << true << false << false;
    QTest::newRow("Orlisk salvo, sem alteração") << "orlisk" << false << false << false << true;
    QTest::newRow("Kestrova editado e salvo") << "kestrova" << false << true << true << true;
  }
  void experimentaOBancoComoEstaNaJanela() {
    QFETCH(QString, chave);
    QFETCH(bool, novo);
    QFETCH(bool, editar);
    QFETCH(bool, salvar);
    QFETCH(bool, naPasta);
    const quizbanco::Perfil& p = Perfil(qPrintable(chave));
    testsupport::ScratchFolder instalacao("instalacao");
    Instalar(p, instalacao.Path());
    testsupport::ScratchFolder registro("registro");
    qputenv("QUIZEDITOR_REGISTRO", registro.Path().string().c_str());
    testsupport::ScratchFolder pasta("banco");
    std::string antes[2];
    if (!novo) {
      Gravar(p, BancoCheio(p), pasta.Path());
      antes[0] = Bytes(quizbanco::CaminhoPerguntas(p, pasta.Path().string()));
      antes[1] = Bytes(quizbanco::CaminhoAlternativas(p, pasta.Path().string()));
    }

    Janelas w;
    w.J.PastasDosProgramas = {Q(instalacao.Path())};
    if (novo) {
      w.C.Responder(QString::fromUtf8(p.Nome));
      QVERIFY(w.J.NovoBanco());
      w.C.Textos.clear();
    } else {
      QVERIFY(w.Abrir(pasta.Path()));
    }
    const std::string pastaDoBanco = w.J.Banco()->Pasta();
    if (editar) {
      Escolher(w.J, 2);
      Digitar(CampoPergunta(w.J), QStringLiteral("Quanto é 2 + 2?"));
      QCOMPARE(w.J.Banco()->Questao(3).Pergunta, std::string("Quanto é 2 + 2?"));
    }
    if (salvar) Teclar(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.C.Textos, QStringList());

    Teclar(Qt::Key_F5);
    QCOMPARE(w.C.Textos, QStringList());
    QVERIFY(w.J.ProgramaIniciado() > 0);
    Registro r;
    QVERIFY(Esperar(registro.Path(), w.J.ProgramaIniciado(), r));
    QCOMPARE(r.Id, w.J.ProgramaIniciado());
    QCOMPARE(r.Argumentos, 0);
    if (naPasta) {
      QCOMPARE(Real(r.Pasta), Real(Q(pasta.Path())));
    } else {
      QVERIFY2(Real(r.Pasta) != Real(Q(pasta.Path())), qPrintable(r.Pasta));
      QVERIFY2(Real(r.Pasta).startsWith(Real(QDir::tempPath()) + QLatin1Char('/')),
               qPrintable(r.Pasta));
    }

    // The program found the two tables of the bank as the window holds it.
    const editor::BancoEditado achado = Encontrado(p, registro.Path());
    QCOMPARE(achado.Questao(3).Pergunta, std::string(editar ? "Quanto é 2 + 2?"
                                                     : novo ? ""
                                                            : "Pergunta 3"));
    QCOMPARE(achado.Vazia(1), novo);
    QCOMPARE(fs::exists(registro.Path() / "tabelas" / "anterior"), false);

    // Trying out is not saving.
    QCOMPARE(w.J.Banco()->Pasta(), pastaDoBanco);
    QCOMPARE(w.J.isWindowModified(), editar && !salvar);
    if (!novo && !salvar) {
      QCOMPARE(Bytes(quizbanco::CaminhoPerguntas(p, pasta.Path().string())), antes[0]);
      QCOMPARE(Bytes(quizbanco::CaminhoAlternativas(p, pasta.Path().string())), antes[1]);
      QVERIFY(!fs::exists(pasta.Path() / "anterior"));
    }
    QCOMPARE(w.C.Textos, QStringList());
  }

  // Each try has a folder of its own, so a program still open keeps the
  // tables it was started on; the window takes every one away when it
  // closes.
  void cadaTentativaTemSuaPastaEFechaComAJanela() {
    const quizbanco::Perfil& p = Perfil("kestrova");
    testsupport::ScratchFolder instalacao("instalacao");
    Instalar(p, instalacao.Path());
    testsupport::ScratchFolder pasta("banco");
    Gravar(p, BancoCheio(p), pasta.Path());
    auto w = std::make_unique<Janelas>();
    w->J.PastasDosProgramas = {Q(instalacao.Path())};
    QVERIFY(w->Abrir(pasta.Path()));

    QString pastas[2];
    qint64 ids[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      testsupport::ScratchFolder registro("registro");
      qputenv("QUIZEDITOR_REGISTRO", registro.Path().string().c_str());
      Escolher(w->J, 0);
      Digitar(CampoPergunta(w->J), QStringLiteral("Tentativa %1").arg(i + 1));
      Teclar(Qt::Key_F5);
      Registro r;
      QVERIFY(Esperar(registro.Path(), w->J.ProgramaIniciado(), r));
      pastas[i] = r.Pasta;
      ids[i] = r.Id;
      QCOMPARE(Encontrado(p, registro.Path()).Questao(1).Pergunta,
               "Tentativa " + std::to_string(i + 1));
    }
    QVERIFY(Real(pastas[0]) != Real(pastas[1]));
    QCOMPARE(QString::fromStdString(
                 editor::BancoEditado::Abrir(p, pastas[0].toStdString()).Questao(1).Pergunta),
             QStringLiteral("Tentativa 1"));
    QCOMPARE(w->C.Textos, QStringList());

    const QString raiz = QFileInfo(pastas[0]).absolutePath();
    QCOMPARE(QFileInfo(pastas[1]).absolutePath(), raiz);
#ifdef _WIN32
    // Windows keeps a folder that is still a process's working directory.
    for (qint64 id : ids) (void)id;
#else
    for (qint64 id : ids) QTRY_VERIFY_WITH_TIMEOUT(!Vivo(id), 120000);
    w->C.Responder(QStringLiteral("Descartar as alterações"));
    w.reset();
    QVERIFY2(!QFileInfo::exists(raiz), qPrintable(raiz));
#endif
  }

  // Without the program beside the editor, or with one that cannot start,
  // a box says so, naming the program and the folder, and nothing starts.
  void semOProgramaOuSemPoderIniciarUmaCaixaDiz_data() {
    QTest::addColumn<QString>("instalado");
    QTest::addColumn<QString>("inicio");
    const QString ausente =
        QStringLiteral("O Kestrova não está instalado junto do editor: a pasta ");
    QTest::newRow("pasta vazia") << "nada" << ausente;
    QTest::newRow("só o outro programa") << "outro" << ausente;
    QTest::newRow("uma pasta com o nome do programa") << "pasta" << ausente;
#ifndef _WIN32
    QTest::newRow("arquivo sem permissão de execução") << "sem-execucao" << ausente;
#endif
    QTest::newRow("arquivo que não é um programa")
        << "nao-programa" << QStringLiteral("Não foi possível iniciar o Kestrova (");
  }
  void semOProgramaOuSemPoderIniciarUmaCaixaDiz() {
    QFETCH(QString, instalado);
    QFETCH(QString, inicio);
    const quizbanco::Perfil& p = Perfil("kestrova");
    testsupport::ScratchFolder instalacao("instalacao");
    const QString alvo = Q(instalacao.Path() / editor::NomeDoPrograma(p).toStdString());
    if (instalado == QLatin1String("outro")) {
      Instalar(Perfil("orlisk"), instalacao.Path());
    } else if (instalado == QLatin1String("pasta")) {
      QVERIFY(QDir().mkdir(alvo));
    } else if (instalado != QLatin1String("nada")) {
      QFile f(alvo);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("isto não é um programa\n");
      f.close();
      QVERIFY(f.setPermissions(instalado == QLatin1String("sem-execucao")
                                   ? QFile::ReadOwner | QFile::WriteOwner
                                   : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    testsupport::ScratchFolder registro("registro");
    qputenv("QUIZEDITOR_REGISTRO", registro.Path().string().c_str());
    testsupport::ScratchFolder pasta("banco");
    Gravar(p, BancoCheio(p), pasta.Path());

    Janelas w;
    w.J.PastasDosProgramas = {Q(instalacao.Path())};
    QVERIFY(w.Abrir(pasta.Path()));
    w.C.Responder(QStringLiteral("OK"));
    Teclar(Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(w.C.Textos.size(), 1, 60000);
    const QString texto = w.C.Textos.first();
    QVERIFY2(texto.startsWith(inicio), qPrintable(texto));
    const QString nomeada = instalado == QLatin1String("nao-programa")
                                ? QDir::toNativeSeparators(alvo)
                                : QDir::toNativeSeparators(Q(instalacao.Path()));
    QVERIFY2(texto.contains(nomeada), qPrintable(texto));
    QCOMPARE(w.C.SemResposta, 0);
    QCOMPARE(w.J.ProgramaIniciado(), qint64(0));
    QVERIFY(fs::is_empty(registro.Path()));
    // The bank is untouched and the window still holds it.
    QVERIFY(!fs::exists(pasta.Path() / "anterior"));
    QCOMPARE(Real(QString::fromStdString(w.J.Banco()->Pasta())), Real(Q(pasta.Path())));
  }

  // The command names the bank's program and says where it is; with no
  // bank open there is nothing to try.
  void aAcaoNomeiaOProgramaEOndeEle() {
    Janelas w;
    QAction* a = Acao(w.J);
    QVERIFY(a);
    QVERIFY(!a->isEnabled());
    QCOMPARE(a->text(), QStringLiteral("E&xperimentar no programa"));
    Teclar(Qt::Key_F5);
    QCOMPARE(w.C.Textos, QStringList());
    QCOMPARE(w.J.ProgramaIniciado(), qint64(0));

    testsupport::ScratchFolder instalacao("instalacao");
    Instalar(Perfil("orlisk"), instalacao.Path());
    w.J.PastasDosProgramas = {Q(instalacao.Path())};
    for (const char* chave : {"orlisk", "kestrova"}) {
      const quizbanco::Perfil& p = Perfil(chave);
      testsupport::ScratchFolder pasta("banco");
      Gravar(p, BancoCheio(p), pasta.Path());
      QVERIFY(w.Abrir(pasta.Path()));
      QVERIFY(a->isEnabled());
      QCOMPARE(a->text(), QStringLiteral("E&xperimentar no %1").arg(QString::fromUtf8(p.Nome)));
      const QString onde = editor::AcharPrograma(p, w.J.PastasDosProgramas);
      if (std::string(chave) == "orlisk") {
        QCOMPARE(Real(onde), Real(Q(instalacao.Path() / editor::NomeDoPrograma(p).toStdString())));
        QVERIFY2(a->toolTip().contains(onde), qPrintable(a->toolTip()));
      } else {
        QCOMPARE(onde, QString());
        QCOMPARE(a->toolTip(), QStringLiteral("O Kestrova não está instalado junto do editor."));
      }
    }
    // By default the programs are looked for beside the editor.
    Janelas outra;
    QCOMPARE(outra.J.PastasDosProgramas, QStringList{QCoreApplication::applicationDirPath()});
  }

  // The program built from this source, started by the editor on an edited
  // bank: the very executable, in the scratch folder that holds the bank.
  void oProgramaDeVerdade() {
#ifndef __linux__
    QSKIP("a process's working directory is read from /proc");
#else
    const quizbanco::Perfil& p = Perfil("kestrova");
    testsupport::ScratchFolder pasta("banco");
    Gravar(p, BancoCheio(p), pasta.Path());
    Janelas w;
    w.J.PastasDosProgramas = {QFileInfo(QStringLiteral(PROGRAMA_KESTROVA)).absolutePath()};
    QVERIFY(w.Abrir(pasta.Path()));
    Escolher(w.J, 4);
    Digitar(CampoPergunta(w.J), QStringLiteral("Qual é a capital do Peru?"));
    Teclar(Qt::Key_F5);
    QCOMPARE(w.C.Textos, QStringList());
    const qint64 id = w.J.ProgramaIniciado();
    QVERIFY(id > 0);
    struct Terminar {
      qint64 Id;
      ~Terminar() { kill(static_cast<pid_t>(Id), SIGKILL); }
    } terminar{id};
    const QString proc = QStringLiteral("/proc/%1/").arg(id);
    QCOMPARE(QFileInfo(proc + "exe").canonicalFilePath(), Real(QStringLiteral(PROGRAMA_KESTROVA)));
    const QString trabalho = QFileInfo(proc + "cwd").canonicalFilePath();
    QVERIFY(trabalho != Real(Q(pasta.Path())));
    QCOMPARE(QString::fromStdString(
                 editor::BancoEditado::Abrir(p, trabalho.toStdString()).Questao(5).Pergunta),
             QStringLiteral("Qual é a capital do Peru?"));
    // Started on a sound bank, it shows its quiz rather than end.
    QVERIFY(Vivo(id));
    kill(static_cast<pid_t>(id), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(!Vivo(id), 120000);
#endif
  }
};

QTEST_MAIN(ExperimentarTest)
#include "experimentar_test.moc"
