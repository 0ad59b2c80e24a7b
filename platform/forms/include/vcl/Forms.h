// SPDX-License-Identifier: MIT
// Forms built from a declarative layout, their published members and
// handlers, and the application object that creates and runs them.
#pragma once

#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Dialogs.h"
#include "vcl/SysUtils.h"
#include "vcl/WinMain.h"

class QObject;
class QWidget;

namespace vcl {

class TForm;

// One entry of a form's published table: a component member or an event
// handler, with the name the layout uses for it. Made by Publish.
template <class F>
struct TPublishedEntry {
  std::string Name;
  // Members: stores the component in the member; false when its class does
  // not fit the member's type.
  std::function<bool(F&, TComponent*)> Assign;
  const std::type_info* MemberType = nullptr;
  // Handlers: a plain one or a key handler.
  void (F::*Method)(TObject*) = nullptr;
  void (F::*KeyMethod)(TObject*, Word&, TShiftState) = nullptr;
};

// A published component member: the layout's component of that name is
// stored in it once the layout is read.
template <class F, class T>
TPublishedEntry<F> Publish(std::string Name, T* F::*Member) {
  static_assert(std::is_base_of_v<TComponent, T>, "a published member points to a component");
  TPublishedEntry<F> entry;
  entry.Name = std::move(Name);
  entry.Assign = [Member](F& Form, TComponent* Component) {
    T* typed = dynamic_cast<T*>(Component);
    if (typed == nullptr) return false;
    Form.*Member = typed;
    return true;
  };
  entry.MemberType = &typeid(T);
  return entry;
}

// A published handler: the layout binds events to it by its name.
template <class F>
TPublishedEntry<F> Publish(std::string Name, void (F::*Method)(TObject*)) {
  TPublishedEntry<F> entry;
  entry.Name = std::move(Name);
  entry.Method = Method;
  return entry;
}

// A published key handler (OnKeyDown = FormKeyDown).
template <class F>
TPublishedEntry<F> Publish(std::string Name, void (F::*Method)(TObject*, Word&, TShiftState)) {
  TPublishedEntry<F> entry;
  entry.Name = std::move(Name);
  entry.KeyMethod = Method;
  return entry;
}

// Layout text handed over directly (tests, generated layouts), with the file
// name that error messages give.
struct TLayoutText {
  std::string Text;
  std::string FileName = "layout";
};

// A top-level window built from a layout. Its widget is created hidden; the
// first show raises OnActivate once.
//
// OnKeyDown gets each key pressed in the window that has a virtual-key code.
// With KeyPreview (False unless the layout or code sets it) the form gets
// every such key before the control that has the focus, and a handler that
// sets Key to 0 keeps it from that control; without it the form gets only
// the keys pressed while no control of it has the focus. Keys that a
// caption's mnemonic takes (Alt+letter) go to their control alone.
class TForm : public TComponent {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // The class the layout's first line states ("TFPrincipal"); "TForm"
  // before a layout is read.
  std::string ClassName() const override;

  // The window's widget, for tests and for the layer.
  QWidget* Widget() const { return widget_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string Value);

  // Shows the window (its first show raises OnActivate, queued) and makes
  // it the active window.
  void Show();
  void Hide();
  // Closes the window. On the main window while Application->Run is
  // running, the application terminates: Run returns after the current
  // event. Otherwise the window is hidden.
  void Close();
  bool Visible() const;

  // The height of the client area in screen pixels; setting it grows or
  // shrinks the window at its bottom edge and keeps it on the screen.
  int ClientHeight() const;
  void SetClientHeight(int Value);

  // The design resolution the layout states (96 unless stated) and the
  // scale applied to positions, sizes and the font.
  int PixelsPerInch() const { return pixels_per_inch_; }
  double Scale() const { return scale_; }

  // Reads the form's own layout properties; throws EReadError for unknown
  // ones or bad values.
  void ReadProperty(const std::string& Property, const TPropertyValue& Value) override;
  bool KeyPreview() const { return key_preview_; }
  void SetKeyPreview(bool Value);

  // Accepts OnActivate; throws EReadError for other events.
  void SetEvent(const std::string& Event, TNotifyEvent Handler) override;
  // Accepts OnKeyDown; throws EReadError for other events.
  void SetKeyEvent(const std::string& Event, TKeyEvent Handler) override;

 protected:
  // Builds the form from the layout in the Qt resource or file at
  // ResourcePath and binds the published table. Throws EReadError for a
  // layout that cannot be read or a name that does not resolve, and lets
  // through what a component's Loaded throws (a table that cannot open).
  template <class F>
  void InitInheritedComponent(const std::string& ResourcePath,
                              std::initializer_list<TPublishedEntry<F>> Table) {
    ReadLayoutResource(ResourcePath, Bindings(Table));
  }
  // The same from layout text.
  template <class F>
  void InitInheritedComponent(const TLayoutText& Layout,
                              std::initializer_list<TPublishedEntry<F>> Table) {
    ReadLayoutText(Layout.Text, Layout.FileName, Bindings(Table));
  }

 private:
  friend class TApplication;
  friend class TFormWidget;
  friend class TKeyFilter;

  // A published entry with the form bound in.
  struct TBinding {
    std::string Name;
    std::function<bool(TComponent*)> Assign;  // members
    const std::type_info* MemberType = nullptr;
    TNotifyEvent Handler;  // handlers
    TKeyEvent KeyHandler;  // key handlers
  };

  template <class F>
  std::vector<TBinding> Bindings(std::initializer_list<TPublishedEntry<F>> Table) {
    F& form = static_cast<F&>(*this);
    std::vector<TBinding> bindings;
    bindings.reserve(Table.size());
    for (const TPublishedEntry<F>& entry : Table) {
      TBinding binding;
      binding.Name = entry.Name;
      if (entry.Method != nullptr) {
        auto method = entry.Method;
        binding.Handler = [&form, method](TObject* Sender) { (form.*method)(Sender); };
      } else if (entry.KeyMethod != nullptr) {
        auto method = entry.KeyMethod;
        binding.KeyHandler = [&form, method](TObject* Sender, Word& Key, TShiftState Shift) {
          (form.*method)(Sender, Key, Shift);
        };
      } else {
        auto assign = entry.Assign;
        binding.Assign = [&form, assign](TComponent* Component) { return assign(form, Component); };
        binding.MemberType = entry.MemberType;
      }
      bindings.push_back(std::move(binding));
    }
    return bindings;
  }

  void ReadLayoutResource(const std::string& ResourcePath, std::vector<TBinding> Bindings);
  void ReadLayoutText(const std::string& Text, const std::string& FileName,
                      std::vector<TBinding> Bindings);
  void ApplyFormProperties();
  void FirstShown();
  void WidgetClosed();
  void FitOuterSize();
  void KeepOnScreen();
  // Raises OnKeyDown for the key when it has a code; true when the handler
  // took the key (set it to 0).
  bool KeyDown(int QtKey, int Modifiers);

  QWidget* widget_;
  std::string class_name_ = "TForm";
  std::string caption_;
  TNotifyEvent on_activate_;
  TKeyEvent on_key_down_;
  bool key_preview_ = false;
  QObject* key_filter_ = nullptr;  // on the application once OnKeyDown is bound
  bool shown_once_ = false;
  bool outer_size_fitted_ = false;
  int added_height_ = 0;  // by SetClientHeight, beyond the layout's height
  int pixels_per_inch_ = 96;
  double scale_ = 1.0;
  // The form's layout properties, applied once the whole layout is read.
  struct TDesign {
    std::optional<int> Left, Top, Width, Height, ClientWidth, ClientHeight;
    int FontHeight = -11;
    std::optional<int> FontSize;
    std::string FontName = "MS Sans Serif";
    std::vector<std::string> FontStyle;
    std::optional<TPropertyValue> FontColor, Color;
    bool SystemMenu = true, Minimize = true, Maximize = true;
  } design_;
};

// The application: creates the forms, runs the event loop, and reports
// exceptions in the error box.
class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;
  std::string ClassName() const override { return "TApplication"; }

  // Creates the Qt application when none exists yet and sets the classic
  // style, palette and font, and the windows' icon from the program's
  // resource MAINICON (the Qt resource ":/MAINICON") when it has one.
  void Initialize();

  // Creates a form of class F owned by the application (new F(this)) and
  // stores it in Reference; the first form created becomes the main
  // window. What F's constructor throws passes through, Reference unchanged.
  template <class F>
  void CreateForm(F*& Reference) {
    EnsureInitialized();
    F* form = new F(this);
    Reference = form;
    FormCreated(form);
  }

  // Shows the main window and runs the event loop until the application
  // terminates; returns at once when there is no main window.
  void Run();
  // Ends the event loop of Run after the current event.
  void Terminate();
  // True while Run's event loop is running.
  bool Running() const { return running_; }

  // Shows the error box with the exception's message and returns when the
  // user closes it.
  void ShowException(const std::exception* E);

  // The first form created and not yet destroyed, or null.
  TForm* MainForm() const { return main_form_; }
  // The title of message and error boxes: the one set, or else the
  // program's file name.
  std::string Title() const;
  // Sets the title; a program sets its project's name ("Kestrova").
  void SetTitle(std::string Value);

 private:
  friend class TForm;
  friend int StartProgram(int, char**, int (*)(HINSTANCE, HINSTANCE, LPSTR, int));

  void EnsureInitialized();
  static void DestroyFormsAtQtExit();
  void FormCreated(TForm* Form);
  void FormDestroyed(TForm* Form);
  void Shutdown();

  TForm* main_form_ = nullptr;
  bool running_ = false;
  bool owns_qt_application_ = false;
  std::string title_;
};

// The application object, valid from program start.
extern TApplication* Application;

// Registers the control classes with the class registry (once); forms call
// it before reading a layout. A program whose layouts hold other components
// (the table components) registers their classes itself.
void RegisterFormClasses();

// Calls Handler, catching what it throws: an exception is shown in the error
// box (Application->ShowException) and the program goes on.
void GuardedCall(const std::function<void()>& Handler);

}  // namespace vcl
