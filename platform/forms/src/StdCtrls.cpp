// Group boxes, labels, option buttons and memos on their Qt widgets.
#include "vcl/StdCtrls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <stdexcept>

#include "vcl/SysUtils.h"

namespace vcl {
namespace {

// A label that draws its caption with the "&" marks as underlines, on one
// line, from the top-left corner.
class TLabelWidget : public QLabel {
 public:
  TLabelWidget() {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

  void SetMarkedCaption(const QString& caption, bool marks) {
    marked_ = caption;
    marks_ = marks;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!marks_) {
      QLabel::paintEvent(event);
      return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                          palette(), isEnabled(), marked_, foregroundRole());
  }

 private:
  QString marked_;
  bool marks_ = true;
};

// An option button that a click anywhere on it ticks, as on the classic
// platform (Qt's own reacts only on the indicator and the text).
class TRadioWidget : public QRadioButton {
 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

TGroupBox::TGroupBox(TComponent* AOwner) : TControl(AOwner, new QGroupBox, false) {}

void TGroupBox::CaptionChanged() {
  TControl::CaptionChanged();
  static_cast<QGroupBox*>(Widget())->setTitle(QString::fromStdString(Caption()));
}

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, new TLabelWidget, false) {}

void TLabel::ReadProperty(const std::string& Property, const TPropertyValue& Value) {
  if (Property == "AutoSize") {
    auto_size_ = Value.AsBoolean(Property);
  } else if (Property == "ShowAccelChar") {
    show_accel_char_ = Value.AsBoolean(Property);
    CaptionChanged();
  } else {
    TControl::ReadProperty(Property, Value);
  }
}

void TLabel::CaptionChanged() {
  const std::string shown = show_accel_char_ ? StripAccelChars(Caption()) : Caption();
  Widget()->setAccessibleName(QString::fromStdString(shown));
  auto* label = static_cast<TLabelWidget*>(Widget());
  label->setText(QString::fromStdString(shown));
  label->SetMarkedCaption(QString::fromStdString(Caption()), show_accel_char_);
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!auto_size_) return;
  auto* label = static_cast<QLabel*>(Widget());
  const QFontMetrics metrics = label->fontMetrics();
  label->resize(metrics.horizontalAdvance(label->text()), metrics.height());
}

TRadioButton::TRadioButton(TComponent* AOwner) : TControl(AOwner, new TRadioWidget, true) {}

void TRadioButton::ReadProperty(const std::string& Property, const TPropertyValue& Value) {
  if (Property == "Checked") {
    SetChecked(Value.AsBoolean(Property));
  } else {
    TControl::ReadProperty(Property, Value);
  }
}

bool TRadioButton::Checked() const { return static_cast<QRadioButton*>(Widget())->isChecked(); }

void TRadioButton::SetChecked(bool Value) {
  auto* button = static_cast<QRadioButton*>(Widget());
  if (Value) {
    button->setChecked(true);
    return;
  }
  // A ticked auto-exclusive button refuses to be unticked.
  button->setAutoExclusive(false);
  button->setChecked(false);
  button->setAutoExclusive(true);
}

void TRadioButton::CaptionChanged() {
  TControl::CaptionChanged();
  static_cast<QRadioButton*>(Widget())->setText(QString::fromStdString(Caption()));
}

class TMemo::TMemoLines : public TStrings {
 public:
  explicit TMemoLines(QPlainTextEdit* edit) : edit_(edit) {}

  int Count() const override {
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
  }

  void Clear() override {
    edit_->clear();
    has_lines_ = false;
  }

 private:
  QPlainTextEdit* edit_;
  bool has_lines_ = false;
};

TMemo::TMemo(TComponent* AOwner) : TControl(AOwner, new QPlainTextEdit, true) {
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
    lines_->Clear();
    for (const std::string& line : Value.AsStringList(Property)) lines_->Add(line);
  } else if (Property == "WordWrap") {
    edit->setLineWrapMode(Value.AsBoolean(Property) ? QPlainTextEdit::WidgetWidth
                                                    : QPlainTextEdit::NoWrap);
  } else if (Property == "ReadOnly") {
    edit->setReadOnly(Value.AsBoolean(Property));
  } else if (Property == "ScrollBars") {
    const std::string& bars = Value.AsIdentifier(Property);
    const bool horizontal = bars == "ssHorizontal" || bars == "ssBoth";
    const bool vertical = bars == "ssVertical" || bars == "ssBoth";
    if (!horizontal && !vertical && bars != "ssNone") {
      throw EReadError("Valor desconhecido de ScrollBars em " + Name() + ": " + bars);
    }
    edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  } else {
    TControl::ReadProperty(Property, Value);
  }
}

}  // namespace vcl
