// SPDX-License-Identifier: MIT
// The base of every visible control: a component that holds one Qt widget
// and reads the layout properties common to all controls.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <optional>
#include <string>

#include "vcl/Classes.h"

namespace vcl {

class TForm;

// Virtual-key codes of key events: letters and digits are their upper-case
// character ('A', '0'). (<windows.h> has macros of these names: do not
// include both in one file.)
constexpr Word VK_BACK = 0x08;
constexpr Word VK_TAB = 0x09;
constexpr Word VK_RETURN = 0x0D;
constexpr Word VK_SHIFT = 0x10;
constexpr Word VK_CONTROL = 0x11;
constexpr Word VK_MENU = 0x12;
constexpr Word VK_ESCAPE = 0x1B;
constexpr Word VK_SPACE = 0x20;
constexpr Word VK_PRIOR = 0x21;
constexpr Word VK_NEXT = 0x22;
constexpr Word VK_END = 0x23;
constexpr Word VK_HOME = 0x24;
constexpr Word VK_LEFT = 0x25;
constexpr Word VK_UP = 0x26;
constexpr Word VK_RIGHT = 0x27;
constexpr Word VK_DOWN = 0x28;
constexpr Word VK_INSERT = 0x2D;
constexpr Word VK_DELETE = 0x2E;
constexpr Word VK_F1 = 0x70;  // to VK_F12 = 0x7B

// How a control follows its parent's client area.
enum class TAlign { alNone, alClient };

// A control: a component with a widget placed inside its parent's widget.
// Layout properties: Left, Top, Width, Height, Align, TabOrder, TabStop,
// Caption, Enabled, Visible, AccessibleName. Positions are in design pixels
// and take the form's scale when the layout has been read (Loaded).
//
// Assistive technology reads a control by its accessible name: the
// AccessibleName the layout gives, or else the caption as shown. A control
// that controls stacked above it cover on screen (a memo shown over a group
// box's controls) is left out of what assistive technology can reach.
class TControl : public TComponent {
 public:
  ~TControl() override;

  // The widget, for tests and for the layer; owned by the control.
  QWidget* Widget() const { return widget_; }
  // The form or control whose widget holds this one, or null.
  TComponent* Parent() const { return parent_; }

  // The caption as UTF-8; setting it updates the widget (and its
  // accessible name) at once.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string Value);

  // The control's own enabled state, as set by the layout or by code.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);

  // The control's own visible state: true unless the layout or code hid it
  // (the control shows only when its parents do).
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);

  // The geometry now, in screen pixels, relative to the parent's widget.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  // The rectangle the layout gives the control, or SetBounds since, in
  // screen pixels (the widget's own size where the layout gives none). A
  // control that fits itself to its content stands inside it.
  QRect DesignBounds() const;
  // Moves and sizes the control now, in screen pixels: the rectangle takes
  // the place of the layout's, so a control that fits itself to its content
  // does so inside it from then on.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  TAlign Align() const { return align_; }
  int TabOrder() const { return tab_order_; }
  // True when the control takes part in the tab order of its parent.
  bool TabStop() const { return tab_stop_; }

  // Accepts a form, or a control that holds controls; throws EReadError
  // for any other parent.
  void SetParentComponent(TComponent* AParent) override;
  bool HasParent() const override { return true; }
  // Names the component and its widget (the name tests and assistive
  // technology find it by).
  void SetName(std::string AName) override;
  // Reads the common properties; throws EReadError for unknown ones.
  void ReadProperty(const std::string& Property, const TPropertyValue& Value) override;
  // Places the control with the form's scale and applies its alignment.
  void Loaded() override;

  // True for controls that hold other controls (panels, group boxes).
  virtual bool AcceptsControls() const { return false; }

 protected:
  // Takes ownership of the widget. TabStop starts as DefaultTabStop.
  TControl(TComponent* AOwner, QWidget* AWidget, bool DefaultTabStop);

  // Shows the caption on the widget; the default sets the accessible name.
  virtual void CaptionChanged();
  // Makes Text the accessible name, unless the layout gave one.
  void SetAccessibleText(const std::string& Text);
  // Fits the control to its content where the control sizes itself.
  virtual void AdjustSize() {}
  // The scale of the owning form: screen pixels per design pixel.
  double Scale() const;
  int Scaled(int Value) const;

 private:
  QPointer<QWidget> widget_;
  TComponent* parent_ = nullptr;
  std::string caption_;
  std::string accessible_name_;
  bool enabled_ = true;
  bool visible_ = true;
  bool tab_stop_;
  TAlign align_ = TAlign::alNone;
  int tab_order_ = -1;
  int left_ = 0, top_ = 0;
  int width_ = -1, height_ = -1;  // -1: not stated, the widget's own size
  std::optional<QRect> bounds_;   // set by SetBounds, in screen pixels
};

// The caption with the "&" marks of a mnemonic removed ("&&" gives "&").
std::string StripAccelChars(const std::string& Caption);

}  // namespace vcl
