// SPDX-License-Identifier: MIT
// The window on the screen it opens on: inside the screen's free area,
// at the layout's position whenever it fits there, also once it has grown
// for tall texts. The test runs on the default screen and, through the
// offscreen platform's screen file, on 1024 x 768 at 150 % and 200 %.
#include <QScreen>

#include "JanelaDeTeste.h"

using namespace teste;

namespace {

// Where one axis of the window must start: at the layout's position when the
// window fits there, moved back just enough when it would pass the far edge,
// at the start of the room when it is longer than the room.
int Esperado(int Layout, int Tamanho, int Inicio, int Comprimento) {
  if (Tamanho > Comprimento) return Inicio;
  if (Layout + Tamanho > Inicio + Comprimento) return Inicio + Comprimento - Tamanho;
  return std::max(Layout, Inicio);
}

}  // namespace

class TelaTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowStaysOnTheScreen_data() {
    QTest::addColumn<bool>("alta");
    QTest::newRow("layout") << false;
    QTest::newRow("grown for tall texts") << true;
  }

  void theWindowStaysOnTheScreen() {
    QFETCH(bool, alta);
    Cenario C;
    C.Banco(alta ? BancoDeMaiusculas() : BancoCompleto(perfil::MaiorQuestao));
    TFPrincipal& J = C.Abre();
    QVERIFY(C.Ativada);
    QWidget* Janela = J.Widget();
    QScreen* Tela = Janela->screen();
    QVERIFY(Tela != nullptr);
    // The screen the environment asks for ("1024x768"), in device pixels,
    // within the rounding of a fractional scale.
    const QStringList Pedida = qEnvironmentVariable("QUIZ_TELA").split('x');
    if (Pedida.size() == 2) {
      const QSizeF Dispositivo = QSizeF(Tela->geometry().size()) * Tela->devicePixelRatio();
      QVERIFY(qAbs(Dispositivo.width() - Pedida[0].toInt()) <= 1);
      QVERIFY(qAbs(Dispositivo.height() - Pedida[1].toInt()) <= 1);
    }
    const QRect Livre = Tela->availableGeometry();
    const QRect Moldura = Janela->frameGeometry();
    const QString Onde = QString("window %1,%2 %3x%4 on %5,%6 %7x%8")
                             .arg(Moldura.x())
                             .arg(Moldura.y())
                             .arg(Moldura.width())
                             .arg(Moldura.height())
                             .arg(Livre.x())
                             .arg(Livre.y())
                             .arg(Livre.width())
                             .arg(Livre.height());
    QVERIFY2(Moldura.x() == Esperado(116, Moldura.width(), Livre.x(), Livre.width()),
             qPrintable(Onde));
    QVERIFY2(Moldura.y() == Esperado(140, Moldura.height(), Livre.y(), Livre.height()),
             qPrintable(Onde));
    // Where the window fits the screen, every control of it is on the screen.
    if (Moldura.width() <= Livre.width() && Moldura.height() <= Livre.height()) {
      QVERIFY2(Livre.contains(Moldura), qPrintable(Onde));
    }
  }
};

QTEST_MAIN(TelaTest)
#include "tela_test.moc"
