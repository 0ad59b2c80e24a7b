// SPDX-License-Identifier: MIT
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

// A label drawn on its parent. Never takes the focus. "&" marks an
// underlined letter while ShowAccelChar is on (the default); off, the caption
// is shown as it stands. While AutoSize is on (the default) the label is
// sized to its caption on one line, cut off at its parent's edge; with
// WordWrap on as well, a caption wider than the layout's Width wraps there
// (between words, or inside a word longer than a line) and the label takes
// the height of its lines, placed by Layout against the layout's rectangle:
// tlTop keeps its top, tlCenter its centre, tlBottom its bottom, always
// inside the parent. A caption that fits on one line stands as without
// WordWrap. Layout properties beyond TControl's: AutoSize, ShowAccelChar,
// WordWrap, Layout.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* AOwner);
  std::string ClassName() const override { return "TLabel"; }
  void ReadProperty(const std::string& Property, const TPropertyValue& Value) override;

  bool AutoSize() const { return auto_size_; }
  bool WordWrap() const { return word_wrap_; }

 protected:
  void CaptionChanged() override;
  void AdjustSize() override;

 private:
  enum class TTextLayout { tlTop, tlCenter, tlBottom };
  bool auto_size_ = true;
  bool show_accel_char_ = true;
  bool word_wrap_ = false;
  TTextLayout layout_ = TTextLayout::tlTop;
};

// An option button. The option buttons of one parent form a group: ticking
// one unticks the others. "&" in the caption marks the letter that Alt
// presses it with while ShowAccelChar is on (the default); off, the caption
// is shown as it stands and makes no key. With WordWrap on, a caption wider
// than the space beside the indicator wraps there and the button grows in
// height about its centre (inside its parent) to hold the lines; a caption
// that fits stands as without it. Layout properties beyond TControl's:
// Checked, ShowAccelChar, WordWrap.
class TRadioButton : public TControl {
 public:
  explicit TRadioButton(TComponent* AOwner);
  std::string ClassName() const override { return "TRadioButton"; }
  void ReadProperty(const std::string& Property, const TPropertyValue& Value) override;

  bool Checked() const;
  // Ticks (unticking the rest of the group) or unticks the button.
  void SetChecked(bool Value);
  bool WordWrap() const { return word_wrap_; }

 protected:
  void CaptionChanged() override;
  void AdjustSize() override;

 private:
  bool show_accel_char_ = true;
  bool word_wrap_ = false;
};

// A multi-line text box that the user can edit. It wraps long lines at its
// width and has no scroll bars unless the layout asks: ssHorizontal,
// ssVertical and ssBoth show them always, ssAutoHorizontal, ssAutoVertical
// and ssAutoBoth only while the text does not fit. Layout properties beyond
// TControl's: Lines.Strings, WordWrap, ScrollBars, ReadOnly.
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
