// SPDX-License-Identifier: MIT
// The classic look: Windows style, the classic grey palette, "MS Sans Serif".
#include "Look.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>
#include <cstdlib>
#include <map>
#include <mutex>

#include "vcl/SysUtils.h"
#include "vcl/Testing.h"

namespace vcl::look {
namespace {

// Sets up the grey classic appearance of a Qt application and turns the colour names and font
// descriptions of a form layout into QColor and QFont values. System colours are read back from
// the application palette, so ApplyClassicLook has to run before ColorOf for them to come out
// classic. FontOf registers the font files first, then swaps the bitmap face for a scalable one
// where the screen does not suit it. FitFaceToText makes that swap for a single control according
// to its text, and marks the control so that a later text can undo it.
const char* const kClassicFontFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";
const char* const kScalableFontFile = "/usr/share/wine/fonts/tahoma.ttf";
const char* const kBitmapFamily = "MS Sans Serif";
const char* const kScalableFamily = "Tahoma";

QPalette ClassicPalette() {
  const QColor face(0xD4, 0xD0, 0xC8);
  const QColor white(0xFF, 0xFF, 0xFF);
  const QColor gray(0x80, 0x80, 0x80);
  const QColor shadow(0x40, 0x40, 0x40);
  const QColor highlight(0x0A, 0x24, 0x6A);
  QPalette palette(Qt::black, face, white, gray, gray, Qt::black, white);
  palette.setColor(QPalette::Window, face);
  palette.setColor(QPalette::Button, face);
  palette.setColor(QPalette::Light, white);
  palette.setColor(QPalette::Midlight, face);
  palette.setColor(QPalette::Mid, gray);
  palette.setColor(QPalette::Dark, gray);
  palette.setColor(QPalette::Shadow, shadow);
  palette.setColor(QPalette::Base, white);
  palette.setColor(QPalette::AlternateBase, face);
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::ButtonText, Qt::black);
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::HighlightedText, white);
  palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
  palette.setColor(QPalette::ToolTipText, Qt::black);
  // setColor without a group writes all the groups, so the disabled greys must come after the
  // general colours or they would be overwritten.
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, gray);
  }
  palette.setColor(QPalette::Disabled, QPalette::Base, face);
  return palette;
}

}  // namespace

// Needs the QGuiApplication to exist, as Qt's font database does. The once_flag spends its single
// run on the first call, so a font file that appears later is not picked up.
void RegisterClassicFonts() {
  static std::once_flag once;
  std::call_once(once, [] {
#ifndef _WIN32
    for (const char* file : {kClassicFontFile, kScalableFontFile}) {
      if (QFile::exists(file)) QFontDatabase::addApplicationFont(file);
    }
#endif
  });
}

// The application takes ownership of the style. If the factory has no such style, the current one
// stays and the palette and font are still set.
void ApplyClassicLook() {
  RegisterClassicFonts();
  // The same on every system: Windows' own default would be the Vista style
  // and the user's colours, not the classic form.
  if (QStyle* style = QStyleFactory::create("windows")) QApplication::setStyle(style);
  QApplication::setPalette(ClassicPalette());
  QApplication::setFont(FontOf(kBitmapFamily, -11, {}, 96));
}

QColor ColorOf(const std::string& Property, const TPropertyValue& Value) {
  if (Value.Kind == TPropertyValue::TKind::Integer) {
    // The lowest byte is red: $00FF8000 gives red 0x00, green 0x80, blue 0xFF.
    const auto bgr = static_cast<std::uint32_t>(Value.Integer);
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  }
  const std::string& name = Value.AsIdentifier(Property);
  // Maps to palette roles rather than colours, so the answer follows the application palette at
  // the time of the call.
  static const std::map<std::string, QPalette::ColorRole> kSystem = {
      {"clBtnFace", QPalette::Button},        {"clWindow", QPalette::Base},
      {"clWindowText", QPalette::WindowText}, {"clBtnText", QPalette::ButtonText},
      {"clHighlight", QPalette::Highlight},   {"clHighlightText", QPalette::HighlightedText},
      {"clBtnShadow", QPalette::Dark},        {"clBtnHighlight", QPalette::Light},
      {"cl3DDkShadow", QPalette::Shadow},     {"cl3DLight", QPalette::Midlight},
      {"clInfoBk", QPalette::ToolTipBase},    {"clInfoText", QPalette::ToolTipText},
      {"clMenu", QPalette::Window},           {"clMenuText", QPalette::WindowText},
  };
  static const std::map<std::string, QColor> kFixed = {
      {"clBlack", QColor(0, 0, 0)},        {"clMaroon", QColor(128, 0, 0)},
      {"clGreen", QColor(0, 128, 0)},      {"clOlive", QColor(128, 128, 0)},
      {"clNavy", QColor(0, 0, 128)},       {"clPurple", QColor(128, 0, 128)},
      {"clTeal", QColor(0, 128, 128)},     {"clGray", QColor(128, 128, 128)},
      {"clSilver", QColor(192, 192, 192)}, {"clRed", QColor(255, 0, 0)},
      {"clLime", QColor(0, 255, 0)},       {"clYellow", QColor(255, 255, 0)},
      {"clBlue", QColor(0, 0, 255)},       {"clFuchsia", QColor(255, 0, 255)},
      {"clAqua", QColor(0, 255, 255)},     {"clWhite", QColor(255, 255, 255)},
  };
  // Names match exactly, case included. The Active group is named so that the result does not
  // depend on the palette's current group.
  if (auto found = kSystem.find(name); found != kSystem.end()) {
    return QApplication::palette().color(QPalette::Active, found->second);
  }
  if (auto found = kFixed.find(name); found != kFixed.end()) return found->second;
  // Grey text has no role of its own: it is the Text role in the Disabled group, which
  // ClassicPalette sets to 0x808080.
  if (name == "clGrayText")
    return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
  throw EReadError("Cor desconhecida em " + Property + ": " + name);
}

namespace {

// Without a GUI application there is no device pixel ratio to ask for, and the pixels per inch
// alone decide.
bool BitmapFontIsExact() {
  if (ScreenPixelsPerInch() != 96) return false;
  const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  return gui == nullptr || gui->devicePixelRatio() == 1.0;
}

// The bitmap face's scalable sibling, or the system's plain sans when that
// is missing.
QString ScalableFamily() {
  if (QFontDatabase::families().contains(kScalableFamily, Qt::CaseInsensitive)) {
    return kScalableFamily;
  }
  return "Sans Serif";
}

QString FamilyOf(const std::string& Name) {
  const QString family = QString::fromStdString(Name);
  // The bitmap face has strikes for 96 pixels per inch only: scaled, its
  // letters keep their size and stand apart. Elsewhere its scalable sibling
  // takes its place.
  if (family.compare(kBitmapFamily, Qt::CaseInsensitive) != 0 || BitmapFontIsExact()) {
    return family;
  }
  return ScalableFamily();
}

// Set on a control while FitFaceToText has given it the scalable face.
const char* const kScalableFaceProperty = "vclScalableFace";

}  // namespace

// DesignPixelsPerInch must not be zero, since it is the divisor. An unknown style name throws, and
// no font is returned.
QFont FontOf(const std::string& Name, int Height, const std::vector<std::string>& Style,
             int DesignPixelsPerInch) {
  RegisterClassicFonts();
  QFont font(FamilyOf(Name));
  font.setStyleHint(QFont::SansSerif);
  const int design = Height < 0 ? -Height : Height;
  const int screen = ScreenPixelsPerInch();
  // Adding half the divisor rounds to the nearest pixel: 11 at 96 design and 120 screen pixels per
  // inch is (1320 + 48) / 96 = 14.
  const int pixels = (design * screen + DesignPixelsPerInch / 2) / DesignPixelsPerInch;
  // Qt accepts only pixel sizes above zero, so a Height of 0 becomes 1.
  font.setPixelSize(pixels > 0 ? pixels : 1);
  for (const std::string& item : Style) {
    if (item == "fsBold") {
      font.setBold(true);
    } else if (item == "fsItalic") {
      font.setItalic(true);
    } else if (item == "fsUnderline") {
      font.setUnderline(true);
    } else if (item == "fsStrikeOut") {
      font.setStrikeOut(true);
    } else {
      throw EReadError("Estilo de fonte desconhecido: " + item);
    }
  }
  return font;
}

// Works on UTF-16 units: a character outside the basic plane arrives as two surrogates, and the
// first already gives false. An empty text gives true.
bool BitmapFaceDraws(const QString& Text) {
  for (const QChar c : Text) {
    const char16_t code = c.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) continue;
    switch (code) {
      // The rest of Windows-1252, which it draws right.
      case u'€': case u'‚': case u'„': case u'…': case u'†': case u'‡': case u'‰':
      case u'Š': case u'‹': case u'Ž': case u'‘': case u'’': case u'“': case u'”':
      case u'•': case u'–': case u'—': case u'™': case u'š': case u'›': case u'ž':
        continue;
      default:
        return false;
    }
  }
  return true;
}

// Depends on the whole text passed, not on what was added to it. With "Ω" (U+03A9) the control
// gets the scalable face; a following "abc" takes it away again.
void FitFaceToText(QWidget* Control, const QString& Text) {
  const bool scalable = Control->property(kScalableFaceProperty).toBool();
  if (BitmapFaceDraws(Text)) {
    if (scalable) {
      // A default QFont has no attribute set, so the control inherits its whole font again. Doing
      // this only under the mark leaves alone a font the control was given elsewhere.
      Control->setFont(QFont());
      Control->setProperty(kScalableFaceProperty, false);
    }
    return;
  }
  if (scalable) return;
  // Only the family is set: size and style still come from the window.
  QFont face;
  face.setFamilies({ScalableFamily()});
  Control->setFont(face);
  Control->setProperty(kScalableFaceProperty, true);
}

void FitDirectionToText(QWidget* Control, const QString& Text) {
  const Qt::LayoutDirection direction =
      Text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  // Setting a direction stops the control from inheriting its parent's, so one that already
  // matches is left untouched.
  if (Control->layoutDirection() != direction) Control->setLayoutDirection(direction);
}

}  // namespace vcl::look
