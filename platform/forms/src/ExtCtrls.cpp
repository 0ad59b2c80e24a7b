// SPDX-License-Identifier: MIT
// Panels on a QFrame that also draws the caption.
#include "vcl/ExtCtrls.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QPainter>
#include <QStyle>
#include <mutex>

#include "Accessible.h"
#include "vcl/SysUtils.h"

namespace vcl {
namespace {

// Draws a panel as a Qt frame with a centred caption, and turns the two bevel properties into one
// frame style. A caption change goes through CaptionChanged to the widget, which stores the text
// and repaints; a bevel change is stored first and then applied by ApplyBevel from both fields
// together.
class TPanelWidget : public QFrame {
 public:
  void SetCaption(const QString& caption) {
    caption_ = caption;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    if (caption_.isEmpty()) return;
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, palette(),
                          isEnabled(), caption_, foregroundRole());
  }

 private:
  QString caption_;
};

TBevelCut BevelOf(const std::string& property, const TPropertyValue& value) {
  const std::string& name = value.AsIdentifier(property);
  if (name == "bvNone") return TBevelCut::bvNone;
  if (name == "bvLowered") return TBevelCut::bvLowered;
  if (name == "bvRaised") return TBevelCut::bvRaised;
  throw EReadError("Valor desconhecido de " + property + ": " + name);
}

}  // namespace

namespace {

// A panel is a pane to assistive technology, not a frame of its own.
QAccessibleInterface* PanelAccessible(const QString&, QObject* Object) {
  // The test is on the C++ type because the widget declares no meta-object of its own, so Qt
  // passes only the name of a base class. Null lets Qt ask the next factory.
  if (auto* widget = dynamic_cast<TPanelWidget*>(Object)) {
    return new internal::TContainerAccessible(widget, QAccessible::Pane);
  }
  return nullptr;
}

}  // namespace

TPanel::TPanel(TComponent* AOwner) : TControl(AOwner, new TPanelWidget, false) {
  static std::once_flag accessible_factory;
  std::call_once(accessible_factory, [] { QAccessible::installFactory(PanelAccessible); });
  // Gives the frame its style from the fields' initial values, for a layout that names no bevel.
  ApplyBevel();
}

void TPanel::ReadProperty(const std::string& Property, const TPropertyValue& Value) {
  if (Property == "BevelOuter") {
    bevel_outer_ = BevelOf(Property, Value);
    ApplyBevel();
  } else if (Property == "BevelInner") {
    bevel_inner_ = BevelOf(Property, Value);
    ApplyBevel();
  } else {
    TControl::ReadProperty(Property, Value);
  }
}

void TPanel::ApplyBevel() {
  auto* frame = static_cast<QFrame*>(Widget());
  // Each bevel that is present adds one pixel of line width, and the outer one decides the
  // direction when both are. Outer bvRaised with inner bvLowered gives a raised panel 2 wide;
  // inner bvLowered alone gives a sunken one 1 wide.
  const int bevels = (bevel_outer_ != TBevelCut::bvNone) + (bevel_inner_ != TBevelCut::bvNone);
  if (bevels == 0) {
    frame->setFrameStyle(QFrame::NoFrame);
    return;
  }
  const TBevelCut cut = bevel_outer_ != TBevelCut::bvNone ? bevel_outer_ : bevel_inner_;
  frame->setFrameStyle(QFrame::Panel |
                       (cut == TBevelCut::bvRaised ? QFrame::Raised : QFrame::Sunken));
  frame->setLineWidth(bevels);
}

void TPanel::CaptionChanged() {
  TControl::CaptionChanged();
  static_cast<TPanelWidget*>(Widget())->SetCaption(QString::fromStdString(Caption()));
}

}  // namespace vcl
