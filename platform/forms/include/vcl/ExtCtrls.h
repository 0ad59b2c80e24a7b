// SPDX-License-Identifier: MIT
// Panels.
#pragma once

#include "vcl/Controls.h"

namespace vcl {

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A panel: a raised bevel around its client area, its caption centred.
// Holds controls. Layout properties beyond TControl's: BevelOuter,
// BevelInner (bvNone, bvLowered, bvRaised).
class TPanel : public TControl {
 public:
  explicit TPanel(TComponent* AOwner);
  std::string ClassName() const override { return "TPanel"; }
  bool AcceptsControls() const override { return true; }
  void ReadProperty(const std::string& Property, const TPropertyValue& Value) override;

  TBevelCut BevelOuter() const { return bevel_outer_; }

 protected:
  void CaptionChanged() override;

 private:
  void ApplyBevel();
  TBevelCut bevel_outer_ = TBevelCut::bvRaised;
  TBevelCut bevel_inner_ = TBevelCut::bvNone;
};

}  // namespace vcl
