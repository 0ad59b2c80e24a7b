// SPDX-License-Identifier: MIT
// Forms: the window widget, building a form from its layout and binding the
// published table, activation, closing and the window geometry.
#include "vcl/Forms.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "Accessible.h"
#include "Internal.h"
#include "Look.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Layout.h"
#include "vcl/StdCtrls.h"
#include "vcl/Testing.h"

#if defined(__GNUC__)
#include <cxxabi.h>

#include <cstdlib>
#endif

namespace vcl {

// The form's top-level widget: reports the first show, closing, and the
// moment the frame margins become known.
class TFormWidget : public QWidget {
 public:
  explicit TFormWidget(TForm* form) : form_(form) {}

 protected:
  bool event(QEvent* event) override {
    // The base class goes first, so that the widget's geometry is up to date when the outer size
    // is fitted. Several event types are tried because the margins may arrive after the show; once
    // fitted, the call returns at once.
    const bool result = QWidget::event(event);
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowActivate:
      case QEvent::UpdateRequest:
        if (isVisible()) form_->FitOuterSize();
        break;
      default:
        break;
    }
    return result;
  }

  void showEvent(QShowEvent* event) override {
    // Before the window is mapped, when the window manager reads the hints.
    internal::SetFrameHints(this);
    QWidget::showEvent(event);
    if (!form_->shown_once_) form_->FirstShown();
  }

  void closeEvent(QCloseEvent* event) override {
    // A close request is not refused: the widget is hidden but stays alive until the form deletes
    // it.
    event->accept();
    form_->WidgetClosed();
  }

 private:
  // Not owned; the form owns this widget and deletes it in its destructor.
  TForm* form_;
};

// Installed on the application while a form has an OnKeyDown handler:
// hands the form the keys pressed in its window, each once, before the
// widget that gets them (with KeyPreview) or only those the window itself
// gets (without).
class TKeyFilter : public QObject {
 public:
  TKeyFilter(TForm* form, QObject* parent) : QObject(parent), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) {
      // Presses are told apart by address alone, and a later event may reuse the address of this
      // one, so the remembered press is forgotten on release.
      event_ = nullptr;
      return false;
    }
    // The application filter also sees events for objects that are not widgets, such as the
    // QWindow; leaving those out makes the cast below valid.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* window = form_->Widget();
    if (widget->window() != window) return false;
    // A key the widget leaves unhandled goes on to its parents, the window
    // last: only the widget that got it first counts.
    if (event == event_ && receiver_ && widget != receiver_ && widget->isAncestorOf(receiver_)) {
      return false;
    }
    // Recorded before the KeyPreview test on purpose. With KeyPreview off, a key typed in an edit
    // is noted with the edit as receiver; if the edit ignores it, the window gets the same event,
    // is found to be an ancestor of the receiver, and the handler is not called.
    event_ = event;
    receiver_ = widget;
    if (!form_->key_preview_ && widget != window) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // True stops the event, so the widget does not get a key whose handler set Key to 0.
    return form_->KeyDown(key->key(), static_cast<int>(key->modifiers()));
  }

 private:
  TForm* form_;
  const QEvent* event_ = nullptr;  // the key press seen last
  QPointer<QWidget> receiver_;     // and the widget that got it first
};

namespace {

std::string TypeName(const std::type_info* type) {
  if (type == nullptr) return "?";
#if defined(__GNUC__)
  int status = 0;
  // The returned buffer is allocated with malloc and belongs to the caller, hence the std::free.
  // If demangling fails, the raw name is used.
  char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  if (status == 0 && demangled != nullptr) {
    std::string name(demangled);
    std::free(demangled);
    return name;
  }
#endif
  return type->name();
}

TNotifyEvent Guarded(TNotifyEvent handler) {
  // The wrapper is itself never empty, so callers must test the handler before wrapping it; an
  // empty one would throw on each call instead of being skipped.
  return [handler = std::move(handler)](TObject* Sender) { GuardedCall([&] { handler(Sender); }); };
}

TKeyEvent Guarded(TKeyEvent handler) {
  return [handler = std::move(handler)](TObject* Sender, Word& Key, TShiftState Shift) {
    // Key is passed on by reference, so a 0 written by the handler gets back to TForm::KeyDown.
    GuardedCall([&] { handler(Sender, Key, Shift); });
  };
}

// The virtual-key code of a Qt key, or 0 for a key that has none.
Word VirtualKey(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    return static_cast<Word>(key);  // the same codes as the upper-case characters
  }
  // Both ranges are contiguous, so the offset carries over: Key_F5 gives VK_F1 + 4.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the handler sees VK_TAB with ssShift in the shift state.
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      return 0;
  }
}

// Chains the focusable controls: depth first, siblings by TabOrder.
void ArrangeTabOrder(TComponent* container, const std::vector<TComponent*>& created,
                     std::vector<QWidget*>& chain) {
  std::vector<TControl*> children;
  for (TComponent* component : created) {
    auto* control = dynamic_cast<TControl*>(component);
    if (control != nullptr && control->Parent() == container) children.push_back(control);
  }
  // Negative orders sort last, and the stable sort keeps equal ones in creation order. Controls
  // created with 2, -1 and 0 end up as 0, 2, -1.
  std::stable_sort(children.begin(), children.end(), [](TControl* a, TControl* b) {
    const int x = a->TabOrder() < 0 ? INT32_MAX : a->TabOrder();
    const int y = b->TabOrder() < 0 ? INT32_MAX : b->TabOrder();
    return x < y;
  });
  for (TControl* child : children) {
    // Both tests are needed: TabStop is the layout's wish, while the focus policy tells whether
    // the widget takes focus by Tab at all.
    if (child->TabStop() && (child->Widget()->focusPolicy() & Qt::TabFocus)) {
      chain.push_back(child->Widget());
    }
    // Children follow their container directly, and are visited even if the container itself is no
    // tab stop.
    if (child->AcceptsControls()) ArrangeTabOrder(child, created, chain);
  }
}

}  // namespace

void RegisterFormClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterClass<TPanel>("TPanel");
    RegisterClass<TGroupBox>("TGroupBox");
    RegisterClass<TLabel>("TLabel");
    RegisterClass<TRadioButton>("TRadioButton");
    RegisterClass<TSpeedButton>("TSpeedButton");
    RegisterClass<TMemo>("TMemo");
  });
}

void GuardedCall(const std::function<void()>& Handler) {
  // Handlers are called from Qt's event loop, which exceptions must not pass through, so they end
  // here as an error shown by the application.
  try {
    Handler();
  } catch (const std::exception& error) {
    Application->ShowException(&error);
  } catch (...) {
    const Exception unknown("Erro desconhecido");
    Application->ShowException(&unknown);
  }
}

namespace {

// Assistive technology sees a form as a window (a plain widget would be a
// nameless filler), so a screen reader announces its caption.
QAccessibleInterface* FormAccessible(const QString&, QObject* Object) {
  // TFormWidget has no meta-object of its own, so the class name Qt passes in cannot identify it;
  // the dynamic_cast does. Null leaves other objects to the remaining factories.
  if (auto* widget = dynamic_cast<TFormWidget*>(Object)) {
    return new internal::TContainerAccessible(widget, QAccessible::Window);
  }
  return nullptr;
}

}  // namespace

TForm::TForm(TComponent* AOwner) : TComponent(AOwner), widget_(new TFormWidget(this)) {
  static std::once_flag accessible_factory;
  std::call_once(accessible_factory, [] { QAccessible::installFactory(FormAccessible); });
  look::RegisterClassicFonts();
}

TForm::~TForm() {
  Application->FormDestroyed(this);
  // The components go while the window widget still exists. A control deletes its own widget,
  // which takes it off its parent's child list, so deleting the window afterwards does not delete
  // it again.
  DestroyComponents();
  delete widget_;
}

std::string TForm::ClassName() const { return class_name_; }

void TForm::SetCaption(std::string Value) {
  caption_ = std::move(Value);
  widget_->setWindowTitle(QString::fromStdString(caption_));
}

void TForm::Show() {
  widget_->show();
  // Placed after show, and again from FitOuterSize once the frame margins are known, since the
  // frame counts towards the space needed.
  KeepOnScreen();
  widget_->activateWindow();
}

int TForm::ClientHeight() const { return widget_->height(); }

// The change is added up before the resize, while the old height can still be read. Going from 200
// to 260 records 60; if the outer height is later fitted to 300 with margins of 35 in all, the
// client gets 300 + 60 - 35 = 325.
void TForm::SetClientHeight(int Value) {
  // Kept when the outer size is fitted to the frame later on.
  added_height_ += Value - widget_->height();
  widget_->resize(widget_->width(), Value);
  KeepOnScreen();
}

void TForm::KeepOnScreen() {
  QScreen* screen = widget_->screen();
  if (screen == nullptr) return;
  const QRect room = screen->availableGeometry();
  const QRect frame = widget_->frameGeometry();
  // From the layout's position: there whenever the window fits, moved just
  // enough to come inside otherwise, at the start of an axis where even the
  // whole room cannot hold it.
  auto place = [](int wanted, int size, int start, int length) {
    // In a room from 0 to 1920, a frame 800 wide wanted at 1500 goes to 1120, one wanted at -20
    // goes to 0, and one 2000 wide starts at 0.
    if (size > length) return start;
    return std::max(start, std::min(wanted, start + length - size));
  };
  const int left = place(design_.Left.value_or(frame.x()), frame.width(), room.x(), room.width());
  const int top = place(design_.Top.value_or(frame.y()), frame.height(), room.y(), room.height());
  // QWidget::move positions the frame, not the client area, so the comparison is with the frame's
  // corner too.
  if (left != frame.x() || top != frame.y()) widget_->move(left, top);
}

void TForm::Hide() { widget_->hide(); }

void TForm::Close() { widget_->close(); }

bool TForm::Visible() const { return widget_->isVisible(); }

void TForm::WidgetClosed() {
  // Closing the main form ends the application only while its loop runs; other forms are merely
  // hidden.
  if (Application->MainForm() == this && Application->Running()) Application->Terminate();
}

void TForm::FirstShown() {
  shown_once_ = true;
  // Deferred to the event loop so that OnActivate runs after the show has finished. With widget_
  // as context the call is dropped if the form is destroyed first, and the handler is looked up
  // only when the timer fires.
  QTimer::singleShot(0, widget_, [this] {
    if (on_activate_) on_activate_(this);
  });
}

void TForm::FitOuterSize() {
  // Width and Height in the layout include the frame, so the client area has to shrink by the
  // margins. Client sizes need no such correction, and one of them is enough to skip the fitting.
  if (outer_size_fitted_ || design_.ClientWidth || design_.ClientHeight) return;
  if (!design_.Width && !design_.Height) return;
  QWindow* window = widget_->windowHandle();
  if (window == nullptr) return;
  const QMargins margins = window->frameMargins();
  // Null margins are taken as not known yet; a later window event tries again.
  if (margins.isNull()) return;
  // Set before the resize below, whose Resize event leads back into this method.
  outer_size_fitted_ = true;
  // With Width 400, scale 1 and side margins of 4, the client becomes 392. A missing Width adds
  // the margins here and loses them again below, so the current width stays.
  const int width = design_.Width ? static_cast<int>(std::lround(*design_.Width * scale_))
                                  : widget_->width() + margins.left() + margins.right();
  const int height = design_.Height ? static_cast<int>(std::lround(*design_.Height * scale_))
                                    : widget_->height() + margins.top() + margins.bottom();
  widget_->resize(width - margins.left() - margins.right(),
                  height + added_height_ - margins.top() - margins.bottom());
  KeepOnScreen();
}

void TForm::ReadProperty(const std::string& Property, const TPropertyValue& Value) {
  if (Property == "Left") {
    // Sizes, colours and fonts are only collected in design_; ApplyFormProperties uses them after
    // the whole layout is read, so PixelsPerInch may come after the sizes it scales.
    design_.Left = Value.AsInteger(Property);
  } else if (Property == "Top") {
    design_.Top = Value.AsInteger(Property);
  } else if (Property == "Width") {
    design_.Width = Value.AsInteger(Property);
  } else if (Property == "Height") {
    design_.Height = Value.AsInteger(Property);
  } else if (Property == "ClientWidth") {
    design_.ClientWidth = Value.AsInteger(Property);
  } else if (Property == "ClientHeight") {
    design_.ClientHeight = Value.AsInteger(Property);
  } else if (Property == "Caption") {
    SetCaption(Value.AsString(Property));
  } else if (Property == "Color") {
    // The result is dropped: the call only lets a value that ColorOf rejects fail while its
    // property is being read.
    look::ColorOf(Property, Value);
    design_.Color = Value;
  } else if (Property == "Font.Color") {
    look::ColorOf(Property, Value);
    design_.FontColor = Value;
  } else if (Property == "Font.Height") {
    design_.FontHeight = Value.AsInteger(Property);
    if (design_.FontHeight == 0) throw EReadError("Font.Height não pode ser 0");
  } else if (Property == "Font.Size") {
    design_.FontSize = Value.AsInteger(Property);
    if (*design_.FontSize <= 0) throw EReadError("Font.Size deve ser positivo");
  } else if (Property == "Font.Name") {
    design_.FontName = Value.AsString(Property);
  } else if (Property == "Font.Style") {
    design_.FontStyle = Value.AsSet(Property);
    // The font built here is dropped too, so the height and resolution passed do not affect the
    // form; only the style names matter.
    look::FontOf(design_.FontName, -11, design_.FontStyle, 96);
  } else if (Property == "Font.Charset") {
    // The charset is checked for its kind and then ignored, as are TextHeight, OldCreateOrder and
    // Scaled below.
    if (Value.Kind != TPropertyValue::TKind::Integer) Value.AsIdentifier(Property);
  } else if (Property == "PixelsPerInch") {
    pixels_per_inch_ = Value.AsInteger(Property);
    // This value divides the screen resolution in ApplyFormProperties, so it must not be 0.
    if (pixels_per_inch_ <= 0) throw EReadError("PixelsPerInch deve ser positivo");
  } else if (Property == "TextHeight") {
    Value.AsInteger(Property);
  } else if (Property == "KeyPreview") {
    SetKeyPreview(Value.AsBoolean(Property));
  } else if (Property == "OldCreateOrder" || Property == "Scaled") {
    Value.AsBoolean(Property);
  } else if (Property == "BorderIcons") {
    // The set lists the icons that are present, so all are switched off first: [biSystemMenu,
    // biMinimize] leaves Maximize off. biHelp is accepted without effect.
    design_.SystemMenu = design_.Minimize = design_.Maximize = false;
    for (const std::string& icon : Value.AsSet(Property)) {
      if (icon == "biSystemMenu") {
        design_.SystemMenu = true;
      } else if (icon == "biMinimize") {
        design_.Minimize = true;
      } else if (icon == "biMaximize") {
        design_.Maximize = true;
      } else if (icon != "biHelp") {
        throw EReadError("Valor desconhecido em BorderIcons: " + icon);
      }
    }
  } else {
    TComponent::ReadProperty(Property, Value);
  }
}

void TForm::SetEvent(const std::string& Event, TNotifyEvent Handler) {
  if (Event == "OnActivate") {
    on_activate_ = std::move(Handler);
  } else if (Event == "OnKeyDown") {
    // Reached when a plain notify method is bound to the key event; key handlers come in through
    // SetKeyEvent.
    throw EReadError("O evento OnKeyDown de " + ClassName() +
                     " pede um método de tecla (Sender, Key, Shift) (componente " + Name() + ")");
  } else {
    TComponent::SetEvent(Event, std::move(Handler));
  }
}

void TForm::SetKeyEvent(const std::string& Event, TKeyEvent Handler) {
  if (Event == "OnKeyDown") {
    on_key_down_ = std::move(Handler);
    // One filter serves the form for its whole life; later handlers only replace on_key_down_. As
    // a child of widget_ it goes away with the window.
    if (on_key_down_ && key_filter_ == nullptr) {
      key_filter_ = new TKeyFilter(this, widget_);
      QCoreApplication::instance()->installEventFilter(key_filter_);
    }
  } else {
    TComponent::SetKeyEvent(Event, std::move(Handler));
  }
}

void TForm::SetKeyPreview(bool Value) { key_preview_ = Value; }

bool TForm::KeyDown(int QtKey, int Modifiers) {
  if (!on_key_down_) return false;
  Word key = VirtualKey(QtKey);
  // Keys without a virtual-key code are not reported, which also keeps 0 free to mean "handled" on
  // return.
  if (key == 0) return false;
  TShiftState shift;
  const auto modifiers = Qt::KeyboardModifiers(Modifiers);
  if (modifiers & Qt::ShiftModifier) shift.Include(TShiftStateItem::ssShift);
  if (modifiers & Qt::AltModifier) shift.Include(TShiftStateItem::ssAlt);
  if (modifiers & Qt::ControlModifier) shift.Include(TShiftStateItem::ssCtrl);
  on_key_down_(this, key, shift);
  return key == 0;
}

void TForm::ApplyFormProperties() {
  // A layout made at 96 and shown at 120 pixels per inch gets a scale of 1.25.
  scale_ = static_cast<double>(ScreenPixelsPerInch()) / pixels_per_inch_;
  // A size in points becomes a negative height in pixels, and adding 36, half of 72, rounds to the
  // nearest. Size 8 at 96 gives -(768 + 36) / 72 = -11. Font.Size wins over Font.Height when both
  // are given.
  const int font_height =
      design_.FontSize ? -(*design_.FontSize * pixels_per_inch_ + 36) / 72 : design_.FontHeight;
  widget_->setFont(
      look::FontOf(design_.FontName, font_height, design_.FontStyle, pixels_per_inch_));

  QPalette palette = widget_->palette();
  if (design_.Color) {
    palette.setColor(QPalette::Window, look::ColorOf("Color", *design_.Color));
    widget_->setAutoFillBackground(true);
  }
  if (design_.FontColor) {
    const QColor color = look::ColorOf("Font.Color", *design_.FontColor);
    // The Disabled group is left alone, so that disabled controls keep their own text colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      palette.setColor(QPalette::Active, role, color);
      palette.setColor(QPalette::Inactive, role, color);
    }
  }
  widget_->setPalette(palette);

  // With all three icons the plain window type gets the default buttons. Once CustomizeWindowHint
  // is set, each wanted part must be named; without the system menu only the title remains,
  // whatever Minimize and Maximize say.
  Qt::WindowFlags flags = Qt::Window;
  if (!design_.SystemMenu) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  } else if (!design_.Minimize || !design_.Maximize) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
    if (design_.Minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (design_.Maximize) flags |= Qt::WindowMaximizeButtonHint;
  }
  // Changing the flags hides a widget that is already shown, so this belongs before Show.
  widget_->setWindowFlags(flags);

  auto scaled = [this](int value) { return static_cast<int>(std::lround(value * scale_)); };
  // The position is taken in screen pixels, unscaled, unlike the sizes; if only one coordinate is
  // given, the other becomes 0.
  if (design_.Left || design_.Top) widget_->move(design_.Left.value_or(0), design_.Top.value_or(0));
  const QSize current = widget_->size();
  // The client size has priority over the outer one. An outer Width serves as client width only
  // for now, until FitOuterSize takes the margins off.
  const int width = design_.ClientWidth ? scaled(*design_.ClientWidth)
                    : design_.Width     ? scaled(*design_.Width)
                                        : current.width();
  const int height = design_.ClientHeight ? scaled(*design_.ClientHeight)
                     : design_.Height     ? scaled(*design_.Height)
                                          : current.height();
  widget_->resize(width, height);
}

void TForm::ReadLayoutResource(const std::string& ResourcePath, std::vector<TBinding> Bindings) {
  QFile file(QString::fromStdString(ResourcePath));
  if (!file.open(QIODevice::ReadOnly)) {
    throw EReadError("Não foi possível abrir o layout " + ResourcePath + ": " +
                     file.errorString().toStdString());
  }
  const QByteArray text = file.readAll();
  ReadLayoutText(text.toStdString(), ResourcePath, std::move(Bindings));
}

void TForm::ReadLayoutText(const std::string& Text, const std::string& FileName,
                           std::vector<TBinding> Bindings) {
  RegisterFormClasses();
  const TLayoutObject root = ParseLayout(Text, FileName);
  TReader::THandlers handlers;
  for (const TBinding& binding : Bindings) {
    // Empty handlers are skipped because Guarded would turn them into callable ones. A binding may
    // carry a handler, a member to assign, or both.
    if (binding.Handler) handlers[binding.Name].Notify = Guarded(binding.Handler);
    if (binding.KeyHandler) handlers[binding.Name].Key = Guarded(binding.KeyHandler);
  }

  class_name_ = root.ClassName;
  SetName(root.Name);
  widget_->setObjectName(QString::fromStdString(root.Name));
  TReader reader(*this, FileName, handlers);
  reader.ReadProperties(*this, root);
  reader.ReadChildren(*this, root);
  // Must run before Loaded: the controls compute their bounds from the scale set here, and their
  // size hints depend on the font they inherit from the window.
  ApplyFormProperties();

  for (TComponent* component : reader.Created()) component->Loaded();

  std::vector<QWidget*> chain;
  ArrangeTabOrder(this, reader.Created(), chain);
  // Each call links one pair, so going from first to last builds the whole chain; with fewer than
  // two widgets there is nothing to link.
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);

  // Members are assigned last, when the components have their final bounds. A name with no
  // component, or one whose type the member refuses, raises an error.
  for (const TBinding& binding : Bindings) {
    if (!binding.Assign) continue;
    TComponent* component = FindComponent(binding.Name);
    if (component == nullptr) {
      throw EReadError(FileName + ": o membro publicado " + binding.Name +
                       " não tem componente com esse nome no layout");
    }
    if (!binding.Assign(component)) {
      throw EReadError(FileName + ": o componente " + binding.Name + " é " +
                       component->ClassName() + ", que não serve ao membro publicado " +
                       binding.Name + " (" + TypeName(binding.MemberType) + ")");
    }
  }
}

}  // namespace vcl
