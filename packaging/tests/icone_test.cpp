// SPDX-License-Identifier: MIT
// The icons gera_icone makes from a drawing (MAINICON, or the editor's), read
// back by Qt as a desktop reads them: every PNG size decodes and shows the
// drawing (larger sizes pixel for pixel, smaller ones as the average of the
// area covered), the SVG shows the same 32 x 32 picture as the PNG, and the
// Windows .ico holds that picture and every size Windows asks for, 16 to 256.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QStringList>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString kHicolor = QStringLiteral(QUIZ_ICONE_HICOLOR);
// The icon's name in the theme: "questionario" (the programs') or
// "quizeditor" (the editor's).
const QString kNome = QStringLiteral(QUIZ_ICONE_NOME);

QImage Abrir(const QString& Arquivo) {
  QImage imagem(Arquivo);
  return imagem.convertToFormat(QImage::Format_ARGB32);
}

QImage Png(int Lado) {
  return Abrir(QStringLiteral("%1/%2x%2/apps/%3.png").arg(kHicolor).arg(Lado).arg(kNome));
}

QString Descrever(QRgb Pixel) {
  return QStringLiteral("#%1").arg(Pixel, 8, 16, QLatin1Char('0'));
}

// The first pixel where two images of one size differ, or an empty text.
QString Diferenca(const QImage& A, const QImage& B) {
  for (int y = 0; y < A.height(); ++y) {
    for (int x = 0; x < A.width(); ++x) {
      // Fully transparent pixels are equal whatever their colour channels.
      QRgb a = qAlpha(A.pixel(x, y)) == 0 ? 0 : A.pixel(x, y);
      QRgb b = qAlpha(B.pixel(x, y)) == 0 ? 0 : B.pixel(x, y);
      if (a != b)
        return QStringLiteral("(%1, %2): %3 and %4").arg(x).arg(y).arg(Descrever(a), Descrever(b));
    }
  }
  return {};
}

}  // namespace

class IconeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    Original = Png(32);
    QCOMPARE(Original.size(), QSize(32, 32));
    // The drawing has transparent corners and an opaque sheet.
    QCOMPARE(qAlpha(Original.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(Original.pixel(8, 8)), 255);
  }

  void tamanhos_data() {
    QTest::addColumn<int>("Lado");
    for (const QString& t : QStringLiteral(QUIZ_ICONE_TAMANHOS).split(QLatin1Char(' ')))
      QTest::newRow(qPrintable(t + "x" + t)) << t.toInt();
  }

  void tamanhos() {
    QFETCH(int, Lado);
    const QImage imagem = Png(Lado);
    QVERIFY2(!imagem.isNull(), "the PNG does not decode");
    QCOMPARE(imagem.size(), QSize(Lado, Lado));
    const QString desvio = Desvio(imagem);
    QVERIFY2(desvio.isEmpty(), qPrintable(desvio));
  }

  // The SVG's rectangles, painted one pixel at a time, make the 32 x 32 PNG.
  void svg() {
    QFile arquivo(kHicolor + "/scalable/apps/" + kNome + ".svg");
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&arquivo);
    QImage pintada(32, 32, QImage::Format_ARGB32);
    pintada.fill(Qt::transparent);
    bool raiz = false;
    int retangulos = 0;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      const auto a = xml.attributes();
      if (xml.name() == QLatin1String("svg")) {
        raiz = a.value("viewBox") == QLatin1String("0 0 32 32");
        continue;
      }
      QCOMPARE(xml.name().toString(), QStringLiteral("rect"));
      const int x = a.value("x").toInt(), y = a.value("y").toInt();
      const int largura = a.value("width").toInt(), altura = a.value("height").toInt();
      const QColor cor(a.value("fill").toString());
      QVERIFY2(cor.isValid(), qPrintable("fill " + a.value("fill").toString()));
      for (int j = y; j < y + altura; ++j)
        for (int i = x; i < x + largura; ++i) pintada.setPixel(i, j, cor.rgba());
      ++retangulos;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY2(raiz, "no <svg> root with viewBox 0 0 32 32");
    QVERIFY(retangulos > 0);
    const QString diferenca = Diferenca(pintada, Original);
    QVERIFY2(diferenca.isEmpty(), qPrintable("SVG and PNG differ at " + diferenca));
  }

  // Windows shows the .ico: first the 32 x 32 drawing itself, the same
  // picture as the PNG.
  void ico() {
    const QImage ico = Abrir(QStringLiteral(QUIZ_ICONE_ICO));
    QVERIFY2(!ico.isNull(), "the .ico does not decode (Qt's ico image plugin)");
    QCOMPARE(ico.size(), QSize(32, 32));
    const QString diferenca = Diferenca(ico, Original);
    QVERIFY2(diferenca.isEmpty(), qPrintable(".ico and PNG differ at " + diferenca));
  }

  // Then one image for every size Windows asks for, up to 256 x 256, each the
  // drawing at that size, so that nothing is scaled up blurred at 144 or 192
  // DPI.
  void icoTamanhos() {
    QImageReader leitor(QStringLiteral(QUIZ_ICONE_ICO));
    QList<int> lados;
    for (int i = 0; i < leitor.imageCount(); ++i) {
      QVERIFY(leitor.jumpToImage(i));
      const QImage imagem = leitor.read().convertToFormat(QImage::Format_ARGB32);
      QVERIFY2(!imagem.isNull(), qPrintable(QStringLiteral("image %1 does not decode").arg(i)));
      QCOMPARE(imagem.width(), imagem.height());
      lados.append(imagem.width());
      const QString desvio = Desvio(imagem);
      QVERIFY2(desvio.isEmpty(), qPrintable(QStringLiteral("image %1: ").arg(i) + desvio));
    }
    QCOMPARE(lados, (QList<int>{32, 16, 20, 24, 32, 40, 48, 64, 96, 128, 256}));
  }

 private:
  // Where an image of some size does not show the drawing at that size
  // (larger sizes pixel for pixel, smaller ones the average of the area
  // covered, within rounding), or an empty text.
  QString Desvio(const QImage& Imagem) const {
    const int Lado = Imagem.width();
    for (int y = 0; y < Lado; ++y) {
      for (int x = 0; x < Lado; ++x) {
        const QRgb pixel = Imagem.pixel(x, y);
        const QRgb esperado = Lado >= 32 ? Original.pixel(x * 32 / Lado, y * 32 / Lado)
                                         : Media(x, y, Lado);
        const int tolerancia = Lado >= 32 ? 0 : 1;  // rounding
        bool perto = qAbs(qAlpha(pixel) - qAlpha(esperado)) <= tolerancia;
        if (qAlpha(esperado) > 0) {
          perto = perto && qAbs(qRed(pixel) - qRed(esperado)) <= tolerancia &&
                  qAbs(qGreen(pixel) - qGreen(esperado)) <= tolerancia &&
                  qAbs(qBlue(pixel) - qBlue(esperado)) <= tolerancia;
        }
        if (!perto)
          return QStringLiteral("%1 x %1, pixel (%2, %3) is %4, not %5")
              .arg(Lado)
              .arg(x)
              .arg(y)
              .arg(Descrever(pixel), Descrever(esperado));
      }
    }
    return {};
  }

  // What a smaller size shows at (X, Y): the drawing scaled up by Lado and
  // then averaged over blocks of 32 x 32, colours weighted by opacity.
  QRgb Media(int X, int Y, int Lado) const {
    double soma[3] = {0, 0, 0}, alfa = 0;
    for (int j = Y * 32; j < (Y + 1) * 32; ++j) {
      for (int i = X * 32; i < (X + 1) * 32; ++i) {
        const QRgb p = Original.pixel(i / Lado, j / Lado);
        const double a = qAlpha(p) / 255.0;
        soma[0] += a * qRed(p);
        soma[1] += a * qGreen(p);
        soma[2] += a * qBlue(p);
        alfa += a;
      }
    }
    if (alfa == 0) return 0;
    return qRgba(qRound(soma[0] / alfa), qRound(soma[1] / alfa), qRound(soma[2] / alfa),
                 qRound(255 * alfa / (32 * 32)));
  }

  QImage Original;
};

QTEST_MAIN(IconeTest)
#include "icone_test.moc"
