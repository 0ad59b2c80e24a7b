// SPDX-License-Identifier: MIT
// The control base: widget ownership, parent, common properties, placement.
#include "vcl/Controls.h"

#include <QEvent>
#include <QWidget>
#include <cmath>

#include "Accessible.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace vcl {
namespace {

// Keeps an alClient control on its parent's client area.
class TClientAligner : public QObject {
 public:
  // The aligner is a QObject child of the control, so it is destroyed with it, and Qt then drops
  // the event filter from the parent. The first Align is done by hand because the parent may
  // already have its final size and send no further Resize.
  TClientAligner(QWidget* control, QWidget* parent) : QObject(control), control_(control) {
    parent->installEventFilter(this);
    Align(parent);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The parent is looked up anew on each event, so after a move to another parent, resizes of
    // the old one are ignored.
    if (event->type() == QEvent::Resize && watched == control_->parentWidget()) {
      Align(control_->parentWidget());
    }
    return false;
  }

 private:
  void Align(QWidget* parent) { control_->setGeometry(parent->contentsRect()); }
  QWidget* control_;
};

// Returns null for a component that is neither a form nor a control accepting children;
// SetParentComponent turns that into a layout error.
QWidget* ParentWidgetOf(TComponent* parent) {
  if (auto* form = dynamic_cast<TForm*>(parent)) return form->Widget();
  if (auto* control = dynamic_cast<TControl*>(parent); control && control->AcceptsControls()) {
    return control->Widget();
  }
  return nullptr;
}

}  // namespace

std::string StripAccelChars(const std::string& Caption) {
  std::string text;
  text.reserve(Caption.size());
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    // A single '&' marks the accelerator and is dropped, also at the end of the text; a doubled
    // one stands for a literal '&'. So "&Salvar" gives "Salvar" and "A && B" gives "A & B".
    if (Caption[i] == '&') {
      if (i + 1 < Caption.size() && Caption[i + 1] == '&') {
        text += '&';
        ++i;
      }
      continue;
    }
    text += Caption[i];
  }
  return text;
}

TControl::TControl(TComponent* AOwner, QWidget* AWidget, bool DefaultTabStop)
    : TComponent(AOwner), widget_(AWidget), tab_stop_(DefaultTabStop) {
  widget_->setFocusPolicy(DefaultTabStop ? Qt::StrongFocus : Qt::NoFocus);
}

TControl::~TControl() { delete widget_.data(); }

void TControl::SetCaption(std::string Value) {
  caption_ = std::move(Value);
  if (widget_) CaptionChanged();
}

void TControl::CaptionChanged() { SetAccessibleText(StripAccelChars(caption_)); }

void TControl::SetAccessibleText(const std::string& Text) {
  // An explicit AccessibleName wins whatever the order in the layout: read first, it blocks this
  // call; read later, ReadProperty overwrites the name taken from the caption.
  if (widget_ && accessible_name_.empty()) {
    widget_->setAccessibleName(QString::fromStdString(Text));
  }
}

void TControl::SetEnabled(bool Value) {
  enabled_ = Value;
  if (widget_) widget_->setEnabled(Value);
}

void TControl::SetVisible(bool Value) {
  visible_ = Value;
  if (widget_) {
    widget_->setVisible(Value);
    internal::UpdateCoverage(widget_->window());
  }
}

int TControl::Left() const { return widget_ ? widget_->x() : 0; }
int TControl::Top() const { return widget_ ? widget_->y() : 0; }
int TControl::Width() const { return widget_ ? widget_->width() : 0; }
int TControl::Height() const { return widget_ ? widget_->height() : 0; }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Stored even without a widget: from here on DesignBounds returns this rectangle instead of the
  // layout's numbers, and does not scale it.
  bounds_ = QRect(ALeft, ATop, AWidth, AHeight);
  if (!widget_) return;
  widget_->setGeometry(*bounds_);
  AdjustSize();
}

void TControl::SetName(std::string AName) {
  // Must come before the base call, which moves AName away.
  if (widget_) widget_->setObjectName(QString::fromStdString(AName));
  TComponent::SetName(std::move(AName));
}

void TControl::SetParentComponent(TComponent* AParent) {
  // Resolved before any member changes, so a refused parent leaves the control where it was.
  QWidget* parent_widget = ParentWidgetOf(AParent);
  if (parent_widget == nullptr) {
    throw EReadError(ClassName() + " " + Name() + " não pode ficar dentro de " +
                     AParent->ClassName() + " " + AParent->Name());
  }
  parent_ = AParent;
  widget_->setParent(parent_widget);
  // QWidget::setParent hides the widget, so the wanted visibility has to be applied again.
  widget_->setVisible(visible_);
}

void TControl::ReadProperty(const std::string& Property, const TPropertyValue& Value) {
  if (Property == "Left") {
    // Position and size are only recorded here; Loaded applies them, once the form knows its
    // scale.
    left_ = Value.AsInteger(Property);
  } else if (Property == "Top") {
    top_ = Value.AsInteger(Property);
  } else if (Property == "Width") {
    width_ = Value.AsInteger(Property);
  } else if (Property == "Height") {
    height_ = Value.AsInteger(Property);
  } else if (Property == "Caption") {
    SetCaption(Value.AsString(Property));
  } else if (Property == "Enabled") {
    SetEnabled(Value.AsBoolean(Property));
  } else if (Property == "Visible") {
    SetVisible(Value.AsBoolean(Property));
  } else if (Property == "AccessibleName") {
    accessible_name_ = Value.AsString(Property);
    widget_->setAccessibleName(QString::fromStdString(accessible_name_));
  } else if (Property == "TabOrder") {
    tab_order_ = Value.AsInteger(Property);
  } else if (Property == "TabStop") {
    tab_stop_ = Value.AsBoolean(Property);
    widget_->setFocusPolicy(tab_stop_ ? Qt::StrongFocus : Qt::NoFocus);
  } else if (Property == "Align") {
    const std::string& align = Value.AsIdentifier(Property);
    if (align == "alNone") {
      align_ = TAlign::alNone;
    } else if (align == "alClient") {
      align_ = TAlign::alClient;
    } else {
      throw EReadError("Alinhamento não suportado em " + Name() + ": " + align);
    }
  } else {
    TComponent::ReadProperty(Property, Value);
  }
}

double TControl::Scale() const {
  // The scale comes from the owner, not the parent, so a control nested in a panel finds it
  // directly if the form owns it.
  if (auto* form = dynamic_cast<TForm*>(Owner())) return form->Scale();
  return 1.0;
}

int TControl::Scaled(int Value) const { return static_cast<int>(std::lround(Value * Scale())); }

QRect TControl::DesignBounds() const {
  if (bounds_) return *bounds_;
  // A negative width or height means the widget's own size hint, which is taken unscaled. At scale
  // 1.25, Left 16 and Width 75 become 20 and 94 (93.75 rounded).
  const QSize own = widget_ ? widget_->sizeHint() : QSize();
  return QRect(Scaled(left_), Scaled(top_), width_ < 0 ? own.width() : Scaled(width_),
               height_ < 0 ? own.height() : Scaled(height_));
}

void TControl::Loaded() {
  widget_->setGeometry(DesignBounds());
  AdjustSize();
  // Comes last, so the parent's client area overrides the bounds set above. The aligner belongs to
  // widget_, hence no delete here.
  if (align_ == TAlign::alClient && widget_->parentWidget() != nullptr) {
    new TClientAligner(widget_, widget_->parentWidget());
  }
}

}  // namespace vcl
