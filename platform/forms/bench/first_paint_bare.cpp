// SPDX-License-Identifier: MIT
// Start-up cost of the same window built directly on Qt Widgets, with the
// same style, palette and font, ending at the window's first paint: the
// floor that the layer is measured against.
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyleFactory>
#include <QToolButton>

namespace {

// Builds a fixed window by hand from plain Qt widgets and quits as soon as it is painted. main
// sets style, palette and font before creating a widget, lays out the controls at fixed pixel
// positions, shows the window and enters the event loop. The window's paint handler then asks that
// loop to end, so the process runs for little more than the start-up itself.
class TWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    // exit only tells the loop to stop and then returns, so the paint pass under way still
    // finishes, child widgets included.
    QCoreApplication::exit(0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const char* font_file = "/usr/share/wine/fonts/ms_sans_serif.ttf";
  // Without the file, Qt substitutes another family for the name requested below.
  if (QFile::exists(font_file)) QFontDatabase::addApplicationFont(font_file);
  QApplication::setStyle(QStyleFactory::create("windows"));
  // Colours go by position: window text, window, light, dark, mid, text and base.
  QPalette palette(Qt::black, QColor(0xD4, 0xD0, 0xC8), Qt::white, Qt::gray, Qt::gray, Qt::black,
                   Qt::white);
  QApplication::setPalette(palette);
  QFont font("MS Sans Serif");
  // A pixel size keeps the text independent of the screen's resolution, like the fixed geometry.
  font.setPixelSize(11);
  QApplication::setFont(font);

  // Declared after app, so it is destroyed first, taking its child widgets with it.
  TWindow window;
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  window.setWindowTitle("Questão de teste");
  window.move(116, 140);
  window.resize(641, 352);
  auto* panel = new QFrame(&window);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(0, 0, 641, 352);
  auto* previous = new QToolButton(panel);
  previous->setText("<< &Anterior");
  previous->setFocusPolicy(Qt::NoFocus);
  previous->setGeometry(215, 272, 97, 22);
  auto* next = new QToolButton(panel);
  next->setText("&Próximo >>");
  next->setFocusPolicy(Qt::NoFocus);
  next->setGeometry(327, 272, 97, 22);
  auto* group = new QGroupBox(" Pergunta ", panel);
  group->setGeometry(8, 16, 617, 233);
  auto* label = new QLabel("Qual destes é um sistema operacional?", group);
  label->move(11, 40);
  const char* captions[] = {"Linux", "Planilha", "Navegador"};
  for (int i = 0; i < 3; ++i) {
    auto* option = new QRadioButton(captions[i], group);
    // Tops fall at 80, 120 and 160 within the group.
    option->setGeometry(32, 80 + 40 * i, 577, 17);
  }
  auto* memo = new QPlainTextEdit(panel);
  memo->setGeometry(15, 39, 601, 201);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Created after the group, the memo would cover it; hidden explicitly, it stays so when the
  // window is shown, but its construction still counts.
  memo->hide();
  window.show();
  return QApplication::exec();
}
