// SPDX-License-Identifier: MIT
// The form font on the screen the test runs on: the bitmap "MS Sans Serif"
// only where it is exact (96 pixels per inch, device pixel ratio 1), a
// scalable face of the same size elsewhere, for every control and both
// boxes. Run once per screen setting (QT_SCALE_FACTOR, QT_FONT_DPI).
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>

#include "TestForm.h"
#include "vcl/Testing.h"

using teste::TFTeste;

namespace {

const char* const kBitmapFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";
const char* const kScalableFile = "/usr/share/wine/fonts/tahoma.ttf";

// Screen pixels per design pixel on this screen: logical resolution times
// the device pixel ratio.
double DeviceScale() {
  return vcl::ScreenPixelsPerInch() / 96.0 * qApp->devicePixelRatio();
}

bool BitmapIsExact() { return vcl::ScreenPixelsPerInch() == 96 && qApp->devicePixelRatio() == 1; }

QString ExpectedFamily() {
  if (BitmapIsExact()) return QFile::exists(kBitmapFile) ? "MS Sans Serif" : QString();
  return QFile::exists(kScalableFile) ? "Tahoma" : QString();
}

// The columns of an image that hold ink (a pixel clearly darker than the
// background), left to right.
std::vector<int> InkColumns(const QImage& image) {
  std::vector<int> columns;
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  for (int x = 0; x < gray.width(); ++x) {
    for (int y = 0; y < gray.height(); ++y) {
      if (gray.pixelColor(x, y).value() < 128) {
        columns.push_back(x);
        break;
      }
    }
  }
  return columns;
}

int InkWidth(const std::vector<int>& columns) {
  return columns.empty() ? 0 : columns.back() - columns.front() + 1;
}

// The widest run of columns without ink between two inked ones.
int WidestGap(const std::vector<int>& columns) {
  int widest = 0;
  for (std::size_t i = 1; i < columns.size(); ++i) {
    widest = std::max(widest, columns[i] - columns[i - 1] - 1);
  }
  return widest;
}

// Text drawn black on white with the 96-DPI bitmap face, as the window
// shows it on a plain 96-DPI screen.
QImage BitmapRendering(const QString& text) {
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  const QFontMetrics metrics(font);
  QImage image(metrics.horizontalAdvance(text) + 4, metrics.height() + 4, QImage::Format_RGB32);
  image.setDevicePixelRatio(1);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(2, 2 + metrics.ascent(), text);
  return image;
}

// A control's widget as the screen shows it, in device pixels.
QImage Shot(QWidget* widget) { return widget->grab().toImage(); }

}  // namespace

class TLookTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    vcl::Application->Initialize();
    if (!QFile::exists(kBitmapFile) || !QFile::exists(kScalableFile)) {
      QSKIP("the fonts of fonts-wine are not installed");
    }
    qInfo("logical resolution %d, device pixel ratio %g", vcl::ScreenPixelsPerInch(),
          qApp->devicePixelRatio());
  }

  void everyControlAndTheApplicationUseTheFaceThatFitsTheScreen_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"Panel1", "GB1", "Label1", "RB1", "BtnAnterior", "BtnProximo", "Memo1"}) {
      QTest::newRow(name) << name;
    }
  }

  void everyControlAndTheApplicationUseTheFaceThatFitsTheScreen() {
    QFETCH(QString, name);
    TFTeste form(nullptr);
    auto* control = dynamic_cast<vcl::TControl*>(form.FindComponent(name.toStdString()));
    QVERIFY(control != nullptr);
    const QFont font = control->Widget()->font();
    QCOMPARE(QFontInfo(font).family(), ExpectedFamily());
    // 8 points at the screen's logical resolution.
    QCOMPARE(font.pixelSize(), qRound(11 * vcl::ScreenPixelsPerInch() / 96.0));
    QCOMPARE(QFontInfo(QApplication::font()).family(), ExpectedFamily());
    QCOMPARE(QApplication::font().pixelSize(), font.pixelSize());
  }

  void textsTheBitmapFaceDrawsWrongUseTheScalableFace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bitmap");  // the bitmap face draws it right
    QTest::newRow("portuguese") << "Ação, “aspas” – é" << true;
    QTest::newRow("windows-1252 signs drawn right") << "€ Š ž ‰ • — ™" << true;
    QTest::newRow("greek") << "Ερώτηση α" << false;
    QTest::newRow("florin") << "ƒ" << false;
    QTest::newRow("circumflex and tilde signs") << "ˆ˜" << false;
    QTest::newRow("oe ligatures") << "Œuvre, œil" << false;
    QTest::newRow("y with diaeresis") << "Ÿ" << false;
    QTest::newRow("polish") << "Łódź" << false;
    QTest::newRow("cyrillic") << "Вопрос" << false;
    QTest::newRow("thai") << "นี้" << false;
    QTest::newRow("hebrew") << "שלום" << false;
  }

  // Every control that shows a bank's text takes the scalable face, of the
  // same size, for a text with a character the bitmap face draws wrong, and
  // goes back to the window's face for the next text that it draws right.
  void textsTheBitmapFaceDrawsWrongUseTheScalableFace() {
    QFETCH(QString, text);
    QFETCH(bool, bitmap);
    TFTeste form(nullptr);
    const std::string caption = text.toStdString();
    const QString scalable = "Tahoma";
    const QString expected = bitmap ? ExpectedFamily() : scalable;
    const int pixels = qRound(11 * vcl::ScreenPixelsPerInch() / 96.0);
    for (vcl::TControl* control :
         std::initializer_list<vcl::TControl*>{form.Label1, form.RB1, form.GB1}) {
      control->SetCaption(caption);
      QCOMPARE(QFontInfo(control->Widget()->font()).family(), expected);
      QCOMPARE(control->Widget()->font().pixelSize(), pixels);
      control->SetCaption("Qual destes é um sistema operacional?");
      QCOMPARE(QFontInfo(control->Widget()->font()).family(), ExpectedFamily());
    }
    form.Memo1->Lines().Clear();
    form.Memo1->Lines().Add("Você deve:");
    form.Memo1->Lines().Add(caption);
    QCOMPARE(QFontInfo(form.Memo1->Widget()->font()).family(), expected);
    form.Memo1->Lines().Clear();
    QCOMPARE(QFontInfo(form.Memo1->Widget()->font()).family(), ExpectedFamily());
  }

  void messageAndErrorBoxesUseTheSameFace() {
    TFTeste form(nullptr);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.Widget()));
    QStringList families;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      for (QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) families << QFontInfo(label->font()).family();
      }
      box->accept();
    });
    closer.start(10);
    vcl::ShowMessage("Nenhuma alternativa foi selecionada");
    const vcl::Exception error("Arquivo inexistente");
    vcl::Application->ShowException(&error);
    QCOMPARE(families, QStringList({ExpectedFamily(), ExpectedFamily()}));
  }

  // The button's caption has the width of its 96-DPI rendering times the
  // scale, and its letters stand as close as in that rendering.
  void captionsScaleAsAWholeAndKeepTheirLettersTogether_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("speed button") << "BtnProximo" << "Próximo";
    QTest::newRow("label") << "Label1" << "Programa";
    QTest::newRow("option button") << "RB1" << "Planilha";
  }

  void captionsScaleAsAWholeAndKeepTheirLettersTogether() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    TFTeste form(nullptr);
    auto* control = dynamic_cast<vcl::TControl*>(form.FindComponent(name.toStdString()));
    QVERIFY(control != nullptr);
    control->SetCaption(caption.toStdString());
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.Widget()));

    QImage shot = Shot(control->Widget());
    if (name == "BtnProximo") {
      // Inside the button's frame.
      const int frame = qRound(3 * shot.devicePixelRatio());
      shot = shot.copy(frame, frame, shot.width() - 2 * frame, shot.height() - 2 * frame);
    } else if (name == "RB1") {
      // Only the caption, right of the indicator.
      QStyleOptionButton option;
      option.initFrom(control->Widget());
      const QRect text = control->Widget()->style()->subElementRect(
          QStyle::SE_RadioButtonContents, &option, control->Widget());
      const int left = qRound(text.left() * shot.devicePixelRatio());
      shot = shot.copy(left, 0, shot.width() - left, shot.height());
    }
    const std::vector<int> scaled = InkColumns(shot);
    const std::vector<int> reference = InkColumns(BitmapRendering(caption));
    const double scale = DeviceScale();
    const double expected = InkWidth(reference) * scale;
    qInfo("%s: %d px at 96 DPI, %d px here (scale %g)", qPrintable(caption), InkWidth(reference),
          InkWidth(scaled), scale);
    QVERIFY2(std::abs(InkWidth(scaled) - expected) <= 3 * scale,
             qPrintable(QString("width %1 instead of about %2").arg(InkWidth(scaled)).arg(expected)));
    QVERIFY2(WidestGap(scaled) <= (WidestGap(reference) + 1) * scale,
             qPrintable(QString("letters %1 px apart, at 96 DPI %2 px")
                            .arg(WidestGap(scaled))
                            .arg(WidestGap(reference))));
  }
};

QTEST_MAIN(TLookTest)
#include "look_test.moc"
