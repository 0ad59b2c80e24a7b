// SPDX-License-Identifier: MIT
// Speed buttons on a QToolButton that takes no focus.
#include "vcl/Buttons.h"

#include <QToolButton>

#include "vcl/SysUtils.h"

namespace vcl {

// The false passed to TControl gives the button the NoFocus policy; TControl also takes over the
// widget and deletes it.
TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner, new QToolButton, false) {
  auto* button = static_cast<QToolButton*>(Widget());
  button->setAutoRaise(false);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The handler is looked up at the click, so one set or replaced later takes effect without a new
  // connection.
  QObject::connect(button, &QToolButton::clicked, button, [this] {
    if (on_click_) on_click_(this);
  });
}

void TSpeedButton::ReadProperty(const std::string& Property, const TPropertyValue& Value) {
  if (Property == "Flat") {
    static_cast<QToolButton*>(Widget())->setAutoRaise(Value.AsBoolean(Property));
  } else {
    TControl::ReadProperty(Property, Value);
  }
}

void TSpeedButton::SetEvent(const std::string& Event, TNotifyEvent Handler) {
  if (Event == "OnClick") {
    on_click_ = std::move(Handler);
  } else {
    TControl::SetEvent(Event, std::move(Handler));
  }
}

void TSpeedButton::Click() {
  // Calls the handler directly, without Qt's clicked signal; a disabled button ignores the call.
  if (Widget()->isEnabled() && on_click_) on_click_(this);
}

void TSpeedButton::CaptionChanged() {
  // The base sets the accessible name without its "&" marks, while the button's text below keeps
  // them for Qt to interpret.
  TControl::CaptionChanged();
  static_cast<QToolButton*>(Widget())->setText(QString::fromStdString(Caption()));
}

}  // namespace vcl
