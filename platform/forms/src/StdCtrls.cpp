// SPDX-License-Identifier: MIT
// Group boxes, labels, option buttons and memos on their Qt widgets.
#include "vcl/StdCtrls.h"

#include <QGlyphRun>
#include <QGroupBox>
#include <QRawFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "Accessible.h"
#include "Look.h"
#include "vcl/SysUtils.h"

namespace vcl {
namespace {

// A caption as drawn: its text without the "&" marks, and the index of the
// underlined letter (-1 for none).
struct TShownText {
  QString Text;
  // An index into Text, which is shorter than the caption once marks are removed.
  qsizetype Underlined = -1;
};

// Drops single marks, turns a doubled one into a plain "&" and remembers the first marked letter.
// "Fish && &Chips" becomes "Fish & Chips" with 7 underlined. With marks off, the caption is
// returned as it is.
TShownText ShownText(const QString& caption, bool marks) {
  if (!marks) return {caption, -1};
  TShownText shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // A mark at the very end has no letter to underline and is dropped.
      if (++i == caption.size()) break;
      // Taken before the letter is appended, so the current length is the letter's index. Later
      // marks disappear without moving it.
      if (caption[i] != '&' && shown.Underlined < 0) shown.Underlined = shown.Text.size();
    }
    shown.Text += caption[i];
  }
  return shown;
}

// "&" doubled: a caption that Qt shows as it stands.
QString Literal(const std::string& caption) {
  // ShownText undoes the doubling, so text measured for wrapping matches what is drawn.
  return QString::fromStdString(caption).replace('&', "&&");
}

// True when the text has Thai marks that stand above or below their letter
// (Mai Han-akat, the vowels above and below, the tone marks and the signs
// over them), which a line of the font's height may cut off.
bool HasStackedMarks(const QString& text) {
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code == 0x0E31 || (code >= 0x0E34 && code <= 0x0E3A) ||
        (code >= 0x0E47 && code <= 0x0E4E)) {
      return true;
    }
  }
  return false;
}

// A caption laid out in lines no wider than a width: broken between words,
// or inside a word longer than a line. Lines are the font's height apart.
class TWrappedText {
 public:
  // Direction: the paragraph's, right to left for a text in Hebrew or
  // Arabic; its lines then stand against the right edge of the width.
  TWrappedText(const TShownText& shown, const QFont& font, int width,
               Qt::LayoutDirection direction = Qt::LeftToRight) {
    // A line break of the text starts a new line (one character for one, so
    // the underlined letter keeps its index).
    layout_.setText(QString(shown.Text).replace('\n', QChar::LineSeparator));
    layout_.setFont(font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    layout_.setTextOption(option);
    if (shown.Underlined >= 0) {
      QTextLayout::FormatRange underline;
      underline.start = static_cast<int>(shown.Underlined);
      underline.length = 1;
      underline.format.setFontUnderline(true);
      layout_.setFormats({underline});
    }
    ink_ = HasStackedMarks(shown.Text);
    Layout(QFontMetrics(font).height(), width);
    // Lines that never wrap stand against the widest one's edge.
    if (direction == Qt::RightToLeft && width == QWIDGETSIZE_MAX) {
      Layout(QFontMetrics(font).height(), width_);
    }
  }

  // The width the lines are laid out in.
  int LayoutWidth() const { return layout_width_; }
  int Height() const { return height_; }
  int Width() const { return width_; }

  // The lines as laid out, one "\n" between two, without the spaces a line
  // was broken at.
  QString Lines() const {
    QStringList lines;
    for (int i = 0; i < layout_.lineCount(); ++i) {
      const QTextLine line = layout_.lineAt(i);
      QString text = layout_.text().mid(line.textStart(), line.textLength());
      while (!text.isEmpty() && (text.back() == ' ' || text.back() == QChar::LineSeparator)) {
        text.chop(1);
      }
      lines << text;
    }
    return lines.join('\n');
  }

  void Draw(QPainter& painter, QPoint at, const QColor& color) {
    painter.setPen(color);
    layout_.draw(&painter, at);
  }

 private:
  void Layout(int line_height, int width) {
    layout_width_ = width;
    height_ = 0;
    width_ = 0;
    layout_.beginLayout();
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, height_));
      height_ += line_height;
      width_ = std::max(width_, static_cast<int>(std::ceil(line.naturalTextWidth())));
    }
    layout_.endLayout();
    if (ink_) FitLinesToInk(line_height);
  }

  // Lines as tall as their ink where marks stand above or below the font's
  // ascent and descent: each line's baseline moves down by what its ink
  // rises above the ascent, and the next line starts below its ink.
  void FitLinesToInk(int line_height) {
    height_ = 0;
    for (int i = 0; i < layout_.lineCount(); ++i) {
      QTextLine line = layout_.lineAt(i);
      const qreal baseline = line.y() + line.ascent();
      qreal above = line.ascent();
      qreal below = line.descent();
      for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont face = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
          const QRectF ink = face.boundingRect(glyphs[g]).translated(positions[g]);
          if (ink.isEmpty()) continue;
          above = std::max(above, baseline - ink.top());
          below = std::max(below, ink.bottom() - baseline);
        }
      }
      const int top = static_cast<int>(std::ceil(above - line.ascent()));
      line.setPosition(QPointF(line.x(), height_ + top));
      const int height = static_cast<int>(std::ceil(top + line.ascent() + below));
      height_ += std::max(line_height, height);
    }
  }

  QTextLayout layout_;
  bool ink_ = false;
  int layout_width_ = 0;
  int height_ = 0;
  int width_ = 0;
};

// Where a block of lines laid out in the width starts so that it stands
// against the area's leading edge: the left, or the right for a text written
// right to left.
int LeadingLeft(const QRect& area, int layout_width, Qt::LayoutDirection direction) {
  if (direction != Qt::RightToLeft || layout_width >= QWIDGETSIZE_MAX) return area.left();
  return area.left() + area.width() - layout_width;
}

// True when the caption is drawn line by line as TWrappedText lays it out:
// it holds a line break, or marks that need lines as tall as their ink.
bool HasBreaks(const TShownText& shown) {
  return shown.Text.contains('\n') || HasStackedMarks(shown.Text);
}

// True when the caption does not stand on one line of the width: it holds a
// line break or is wider.
bool NeedsWrap(const TShownText& shown, const QFont& font, int width) {
  return HasBreaks(shown) || QFontMetrics(font).horizontalAdvance(shown.Text) > width;
}

// The width that lines never wrap at.
constexpr int kNoWrap = QWIDGETSIZE_MAX;

// The top of a block of the height placed against the rectangle by the
// vertical alignment, kept inside a parent of the height given (when known).
int PlacedTop(const QRect& design, int height, Qt::Alignment vertical, int parent_height) {
  // A block taller than the design rectangle grows out of it. With top 10, design height 13 and
  // block height 39, centring gives 10 - 13 = -3 and bottom alignment 10 - 26 = -16.
  int top = design.top();
  if (vertical & Qt::AlignVCenter) top += (design.height() - height) / 2;
  if (vertical & Qt::AlignBottom) top += design.height() - height;
  // The lower limit is applied last, so a block taller than the parent starts at 0 and loses its
  // end, not its beginning.
  if (parent_height > 0) top = std::max(0, std::min(top, parent_height - height));
  return top;
}

// A label that draws its caption with the "&" marks as underlines, from
// the top-left corner, on one line or wrapped at its width.
class TLabelWidget : public QLabel {
 public:
  TLabelWidget() {
    // Keeps a caption that looks like markup from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

  // The marked caption is kept beside QLabel's own text, which holds the shown form used for
  // measuring. QLabel does not know about this copy, so the repaint must be requested.
  void SetMarkedCaption(const QString& caption, bool marks) {
    marked_ = caption;
    marks_ = marks;
    update();
  }

  void SetWrapping(bool wraps, Qt::Alignment vertical) {
    wraps_ = wraps;
    vertical_ = vertical;
    // TLabel::AdjustSize reads the vertical part back from the alignment, so it must stay in step
    // with vertical_.
    setAlignment(Qt::AlignLeft | vertical);
    update();
  }

  TShownText Shown() const { return ShownText(marked_, marks_); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const QRect area = contentsRect();
    if ((wraps_ && NeedsWrap(Shown(), font(), area.width())) || HasBreaks(Shown())) {
      QPainter painter(this);
      TWrappedText text(Shown(), font(), wraps_ ? area.width() : kNoWrap, layoutDirection());
      const int top = PlacedTop(area, text.Height(), vertical_, 0);
      text.Draw(painter, QPoint(LeadingLeft(area, text.LayoutWidth(), layoutDirection()), top),
                palette().color(foregroundRole()));
      return;
    }
    if (!marks_) {
      QLabel::paintEvent(event);
      return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, area,
                          Qt::AlignLeft | vertical_ | Qt::TextSingleLine | Qt::TextShowMnemonic,
                          palette(), isEnabled(), marked_, foregroundRole());
  }

 private:
  QString marked_;
  bool marks_ = true;
  bool wraps_ = false;
  Qt::Alignment vertical_ = Qt::AlignTop;
};

// An option button that a click anywhere on it ticks, as on the classic
// platform (Qt's own reacts only on the indicator and the text), and that
// can wrap its caption beside the indicator.
class TRadioWidget : public QRadioButton {
 public:
  void SetWordWrap(bool wraps) {
    // Only repaints; the button's size is worked out by TRadioButton::AdjustSize.
    wraps_ = wraps;
    update();
  }

  // Where the caption goes in a button of the size.
  QRect TextRect(QSize size) const {
    QStyleOptionButton option;
    QRadioButton::initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), size);
    return style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
  }

  // The caption as Qt shows a button's text ("&" marks a key).
  TShownText Shown() const { return ShownText(text(), true); }

  bool Wraps(QSize size) const {
    return wraps_ && NeedsWrap(Shown(), font(), TextRect(size).width());
  }

 protected:
  // A wrapped caption stands in the option as its lines, so that what the
  // style derives from the text (the focus and click rectangles, and with
  // them the extents assistive technology reports) covers the lines drawn.
  void initStyleOption(QStyleOptionButton* option) const override {
    QRadioButton::initStyleOption(option);
    if (!Wraps(size())) return;
    const TWrappedText text(Shown(), font(), TextRect(size()).width());
    option->text = text.Lines().replace('&', "&&");
  }

  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

  // An arrow key moves the focus to the group's next option (Down, Right)
  // or the one before (Up, Left), round from the last to the first, and
  // ticks it, as a native option group does. (Qt's own moves by position,
  // only along the key's direction, and ticks only when the option left was
  // ticked.)
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    const bool backward = key == Qt::Key_Up || key == Qt::Key_Left;
    if ((!forward && !backward) || event->modifiers() != Qt::NoModifier ||
        parentWidget() == nullptr) {
      QRadioButton::keyPressEvent(event);
      return;
    }
    std::vector<TRadioWidget*> group;
    for (QObject* child : parentWidget()->children()) {
      auto* option = dynamic_cast<TRadioWidget*>(child);
      if (option != nullptr && (option == this || (option->isVisible() && option->isEnabled()))) {
        group.push_back(option);
      }
    }
    const auto here = std::find(group.begin(), group.end(), this) - group.begin();
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    TRadioWidget* reached =
        group[static_cast<std::size_t>((here + (forward ? 1 : count - 1)) % count)];
    event->accept();
    if (reached == this) return;
    reached->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (!reached->isChecked()) reached->click();
  }

  void paintEvent(QPaintEvent* event) override {
    if (!Wraps(size())) {
      QRadioButton::paintEvent(event);
      return;
    }
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &indicator, &painter, this);
    const QRect area = TextRect(size());
    TWrappedText text(Shown(), font(), area.width(), layoutDirection());
    const int top = area.top() + (area.height() - text.Height()) / 2;
    text.Draw(painter, QPoint(area.left(), top), palette().color(foregroundRole()));
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      const int left = layoutDirection() == Qt::RightToLeft
                           ? area.left() + area.width() - text.Width()
                           : area.left();
      focus.rect = QRect(left, top, text.Width(), text.Height()).adjusted(-1, 0, 1, 0);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
  }

 private:
  bool wraps_ = false;
};

// A group box: a group to assistive technology, which reaches only the
// controls in it that nothing covers.
class TGroupBoxWidget : public QGroupBox {};

QAccessibleInterface* GroupBoxAccessible(const QString&, QObject* Object) {
  // Matches by C++ type, as the class has no meta-object and Qt would name it QGroupBox.
  if (auto* widget = dynamic_cast<TGroupBoxWidget*>(Object)) {
    return new internal::TContainerAccessible(widget, QAccessible::Grouping);
  }
  return nullptr;
}

}  // namespace

TGroupBox::TGroupBox(TComponent* AOwner) : TControl(AOwner, new TGroupBoxWidget, false) {
  static std::once_flag accessible_factory;
  std::call_once(accessible_factory, [] { QAccessible::installFactory(GroupBoxAccessible); });
}

void TGroupBox::CaptionChanged() {
  TControl::CaptionChanged();
  look::FitFaceToText(Widget(), QString::fromStdString(Caption()));
  static_cast<QGroupBox*>(Widget())->setTitle(QString::fromStdString(Caption()));
}

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, new TLabelWidget, false) {}

// The label's own properties all end in SetWrapping below, which passes wrapping and vertical
// placement together. Anything else goes to the base class and returns before that.
void TLabel::ReadProperty(const std::string& Property, const TPropertyValue& Value) {
  if (Property == "AutoSize") {
    auto_size_ = Value.AsBoolean(Property);
  } else if (Property == "ShowAccelChar") {
    show_accel_char_ = Value.AsBoolean(Property);
    // The stored caption must be read again under the new rule for "&".
    CaptionChanged();
  } else if (Property == "WordWrap") {
    word_wrap_ = Value.AsBoolean(Property);
  } else if (Property == "Layout") {
    const std::string& layout = Value.AsIdentifier(Property);
    if (layout == "tlTop") {
      layout_ = TTextLayout::tlTop;
    } else if (layout == "tlCenter") {
      layout_ = TTextLayout::tlCenter;
    } else if (layout == "tlBottom") {
      layout_ = TTextLayout::tlBottom;
    } else {
      throw EReadError("Valor desconhecido de Layout em " + Name() + ": " + layout);
    }
  } else {
    TControl::ReadProperty(Property, Value);
    return;
  }
  const Qt::Alignment vertical = layout_ == TTextLayout::tlCenter   ? Qt::AlignVCenter
                                 : layout_ == TTextLayout::tlBottom ? Qt::AlignBottom
                                                                    : Qt::AlignTop;
  static_cast<TLabelWidget*>(Widget())->SetWrapping(word_wrap_, vertical);
}

void TLabel::CaptionChanged() {
  const std::string shown = show_accel_char_ ? StripAccelChars(Caption()) : Caption();
  SetAccessibleText(shown);
  auto* label = static_cast<TLabelWidget*>(Widget());
  look::FitFaceToText(label, QString::fromStdString(shown));
  look::FitDirectionToText(label, QString::fromStdString(shown));
  label->setText(QString::fromStdString(shown));
  label->SetMarkedCaption(QString::fromStdString(Caption()), show_accel_char_);
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!auto_size_) return;
  auto* label = static_cast<TLabelWidget*>(Widget());
  const QFontMetrics metrics = label->fontMetrics();
  const int one_line = metrics.horizontalAdvance(label->text());
  if (!word_wrap_) {
    if (HasBreaks(label->Shown())) {
      // One line per line of the caption.
      const TWrappedText lines(label->Shown(), label->font(), kNoWrap);
      label->resize(lines.Width(), lines.Height());
      return;
    }
    label->resize(one_line, metrics.height());
    return;
  }
  const QRect design = DesignBounds();
  int width = one_line;
  int height = metrics.height();
  if (NeedsWrap(label->Shown(), label->font(), design.width())) {
    width = design.width();
    height = TWrappedText(label->Shown(), label->font(), design.width()).Height();
  }
  const QWidget* parent = label->parentWidget();
  const int top = PlacedTop(design, height, label->alignment() & Qt::AlignVertical_Mask,
                            parent != nullptr ? parent->height() : 0);
  label->setGeometry(design.left(), top, width, height);
}

TRadioButton::TRadioButton(TComponent* AOwner) : TControl(AOwner, new TRadioWidget, true) {}

void TRadioButton::ReadProperty(const std::string& Property, const TPropertyValue& Value) {
  if (Property == "Checked") {
    SetChecked(Value.AsBoolean(Property));
  } else if (Property == "ShowAccelChar") {
    show_accel_char_ = Value.AsBoolean(Property);
    CaptionChanged();
  } else if (Property == "WordWrap") {
    word_wrap_ = Value.AsBoolean(Property);
    static_cast<TRadioWidget*>(Widget())->SetWordWrap(word_wrap_);
  } else {
    TControl::ReadProperty(Property, Value);
  }
}

bool TRadioButton::Checked() const { return static_cast<QRadioButton*>(Widget())->isChecked(); }

// Ticking leaves it to Qt to untick the other buttons of the same parent. Unticking can leave the
// group with none ticked.
void TRadioButton::SetChecked(bool Value) {
  auto* button = static_cast<QRadioButton*>(Widget());
  if (Value) {
    button->setChecked(true);
    return;
  }
  // A ticked auto-exclusive button refuses to be unticked.
  button->setAutoExclusive(false);
  button->setChecked(false);
  // Restored at once, or the button would no longer take part in its group.
  button->setAutoExclusive(true);
}

void TRadioButton::CaptionChanged() {
  auto* button = static_cast<QRadioButton*>(Widget());
  look::FitFaceToText(button, QString::fromStdString(Caption()));
  look::FitDirectionToText(button, QString::fromStdString(Caption()));
  if (show_accel_char_) {
    TControl::CaptionChanged();
    button->setText(QString::fromStdString(Caption()));
  } else {
    SetAccessibleText(Caption());
    button->setText(Literal(Caption()));
  }
  AdjustSize();
}

// Fits the height to a wrapped caption and keeps the design width, since the wrapping was computed
// for it. Without wrapping the geometry is left alone.
void TRadioButton::AdjustSize() {
  if (!word_wrap_) return;
  auto* button = static_cast<TRadioWidget*>(Widget());
  const QRect design = DesignBounds();
  if (!button->Wraps(design.size())) {
    // Returns to the design size in case an earlier, longer caption had made the button taller.
    button->setGeometry(design);
    return;
  }
  const QRect area = button->TextRect(design.size());
  const int lines = TWrappedText(button->Shown(), button->font(), area.width()).Height();
  // The part of the height outside the text area is added to the lines, and the button never gets
  // lower than designed. Design height 17, text area 17 and lines of 26 give 26.
  const int height = std::max(design.height(), lines + design.height() - area.height());
  const QWidget* parent = button->parentWidget();
  // Growth is shared above and below: a button designed at top 50 and grown from 17 to 26 moves to
  // 46.
  const int top =
      PlacedTop(design, height, Qt::AlignVCenter, parent != nullptr ? parent->height() : 0);
  button->setGeometry(design.left(), top, design.width(), height);
}

namespace {

// A memo's box with the classic edit box's inner margins: the text starts a
// pixel inside the sunken frame at the top and two at the sides (Qt's
// document margin, four on every side, would leave 13-pixel lines one short
// of the 15 that the classic box holds in the same height).
class TMemoWidget : public QPlainTextEdit {
 public:
  TMemoWidget() {
    document()->setDocumentMargin(0);
    setViewportMargins(2, 1, 2, 0);
    // The margins show the box's own background: the edit colour too.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
  }
};

}  // namespace

class TMemo::TMemoLines : public TStrings {
 public:
  explicit TMemoLines(QPlainTextEdit* edit) : edit_(edit) {}

  int Count() const override {
    // After Clear the count is 0, but after adding an empty string it is 1.
    if (!has_lines_ && edit_->document()->isEmpty()) return 0;
    return edit_->document()->blockCount();
  }

  std::string Strings(int Index) const override {
    if (Index < 0 || Index >= Count()) {
      throw std::out_of_range("TMemo: não há a linha " + IntToStr(Index));
    }
    return edit_->document()->findBlockByNumber(Index).text().toStdString();
  }

  void Add(const std::string& Line) override {
    const QString text = QString::fromStdString(Line);
    if (Count() == 0) {
      edit_->setPlainText(text);
    } else {
      QTextCursor cursor(edit_->document());
      cursor.movePosition(QTextCursor::End);
      cursor.insertBlock();
      cursor.insertText(text);
    }
    has_lines_ = true;
    look::FitFaceToText(edit_, edit_->toPlainText());
  }

  void Clear() override {
    edit_->clear();
    has_lines_ = false;
    look::FitFaceToText(edit_, QString());
  }

 private:
  // Borrowed from the memo, which creates this object for its own editor.
  QPlainTextEdit* edit_;
  bool has_lines_ = false;
};

TMemo::TMemo(TComponent* AOwner) : TControl(AOwner, new TMemoWidget, true) {
  QPlainTextEdit* edit = Edit();
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lines_ = new TMemoLines(edit);
}

TMemo::~TMemo() { delete lines_; }

QPlainTextEdit* TMemo::Edit() const { return static_cast<QPlainTextEdit*>(Widget()); }

TStrings& TMemo::Lines() { return *lines_; }

void TMemo::ReadProperty(const std::string& Property, const TPropertyValue& Value) {
  QPlainTextEdit* edit = Edit();
  if (Property == "Lines.Strings") {
    // The list replaces the present lines, so reading it twice does not append.
    lines_->Clear();
    for (const std::string& line : Value.AsStringList(Property)) lines_->Add(line);
  } else if (Property == "WordWrap") {
    edit->setLineWrapMode(Value.AsBoolean(Property) ? QPlainTextEdit::WidgetWidth
                                                    : QPlainTextEdit::NoWrap);
  } else if (Property == "ReadOnly") {
    edit->setReadOnly(Value.AsBoolean(Property));
  } else if (Property == "ScrollBars") {
    const std::string& bars = Value.AsIdentifier(Property);
    const bool horizontal = bars == "ssHorizontal" || bars == "ssBoth" ||
                            bars == "ssAutoHorizontal" || bars == "ssAutoBoth";
    const bool vertical = bars == "ssVertical" || bars == "ssBoth" || bars == "ssAutoVertical" ||
                          bars == "ssAutoBoth";
    // Neither direction is valid only for ssNone; another name that matches nothing is an error.
    if (!horizontal && !vertical && bars != "ssNone") {
      throw EReadError("Valor desconhecido de ScrollBars em " + Name() + ": " + bars);
    }
    // The prefix shows a bar only when needed, otherwise it is permanent: ssAutoVertical gives a
    // vertical bar on demand and no horizontal one.
    const bool automatic = bars.compare(0, 6, "ssAuto") == 0;
    const Qt::ScrollBarPolicy shown = automatic ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    edit->setHorizontalScrollBarPolicy(horizontal ? shown : Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(vertical ? shown : Qt::ScrollBarAlwaysOff);
  } else {
    TControl::ReadProperty(Property, Value);
  }
}

}  // namespace vcl
