// The standard controls: group boxes, labels, option buttons and memos, and
// the line list of a memo.
#pragma once

#include <string>

#include "vcl/Controls.h"

class QPlainTextEdit;

namespace vcl {

// A list of text lines (UTF-8).
class TStrings {
 public:
  virtual ~TStrings() = default;
  virtual int Count() const = 0;
  // The line at Index; throws std::out_of_range outside 0..Count()-1.
  virtual std::string Strings(int Index) const = 0;
  std::string operator[](int Index) const { return Strings(Index); }
  // Appends a line after the last one.
  virtual void Add(const std::string& Line) = 0;
  virtual void Clear() = 0;
};

// A group box: its caption on the frame, in the classic look. Holds controls.
class TGroupBox : public TControl {
 public:
  explicit TGroupBox(TComponent* AOwner);
  std::string ClassName() const override { return "TGroupBox"; }
  bool AcceptsControls() const override { return true; }

 protected:
  void CaptionChanged() override;
};

// A label: one line of text drawn on its parent, sized to its caption while
// AutoSize is on (the default), cut off at its parent's edge. Never takes
// the focus. "&" marks an underlined letter while ShowAccelChar is on (the
// default). Layout properties beyond TControl's: AutoSize, ShowAccelChar.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* AOwner);
  std::string ClassName() const override { return "TLabel"; }
  void ReadProperty(const std::string& Property, const TPropertyValue& Value) override;

  bool AutoSize() const { return auto_size_; }

 protected:
  void CaptionChanged() override;
  void AdjustSize() override;

 private:
  bool auto_size_ = true;
  bool show_accel_char_ = true;
};

// An option button. The option buttons of one parent form a group: ticking
// one unticks the others. Layout property beyond TControl's: Checked.
class TRadioButton : public TControl {
 public:
  explicit TRadioButton(TComponent* AOwner);
  std::string ClassName() const override { return "TRadioButton"; }
  void ReadProperty(const std::string& Property, const TPropertyValue& Value) override;

  bool Checked() const;
  // Ticks (unticking the rest of the group) or unticks the button.
  void SetChecked(bool Value);

 protected:
  void CaptionChanged() override;
};

// A multi-line text box that the user can edit. It wraps long lines at its
// width and has no scroll bars unless the layout asks. Layout properties
// beyond TControl's: Lines.Strings, WordWrap, ScrollBars (ssNone,
// ssHorizontal, ssVertical, ssBoth), ReadOnly.
class TMemo : public TControl {
 public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;
  std::string ClassName() const override { return "TMemo"; }
  void ReadProperty(const std::string& Property, const TPropertyValue& Value) override;

  // The memo's lines, live: adding a line shows it at once.
  TStrings& Lines();

 private:
  class TMemoLines;
  QPlainTextEdit* Edit() const;
  TMemoLines* lines_;
};

}  // namespace vcl
