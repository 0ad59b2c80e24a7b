// SPDX-License-Identifier: MIT
// Speed buttons.
#pragma once

#include "vcl/Controls.h"

namespace vcl {

// A button that never takes the keyboard focus. Its caption's "&" marks the
// letter that Alt presses; a disabled button ignores clicks and keys.
// Layout properties beyond TControl's: Flat; event OnClick.
class TSpeedButton : public TControl {
 public:
  explicit TSpeedButton(TComponent* AOwner);
  std::string ClassName() const override { return "TSpeedButton"; }
  void ReadProperty(const std::string& Property, const TPropertyValue& Value) override;
  // Accepts OnClick; throws EReadError for other events.
  void SetEvent(const std::string& Event, TNotifyEvent Handler) override;

  // Raises OnClick as a click would, when the button is enabled.
  void Click();

 protected:
  void CaptionChanged() override;

 private:
  TNotifyEvent on_click_;
};

}  // namespace vcl
