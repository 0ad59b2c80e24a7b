// SPDX-License-Identifier: MIT
// Components: ownership, names, and the streaming interface through which a
// form's declarative layout creates components and sets their properties.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

class TObject {
 public:
  virtual ~TObject() = default;
};

// An event handler that takes the component raising the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

using Word = std::uint16_t;

// The modifier keys held during a key event.
enum class TShiftStateItem : std::uint8_t { ssShift, ssAlt, ssCtrl };

// A set of modifier keys; empty when none is held.
class TShiftState {
 public:
  TShiftState() = default;
  TShiftState(std::initializer_list<TShiftStateItem> Items) {
    for (TShiftStateItem item : Items) Include(item);
  }
  bool Contains(TShiftStateItem Item) const { return (bits_ & Bit(Item)) != 0; }
  void Include(TShiftStateItem Item) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(Item)); }
  bool Empty() const { return bits_ == 0; }
  bool operator==(const TShiftState& Other) const { return bits_ == Other.bits_; }
  bool operator!=(const TShiftState& Other) const { return bits_ != Other.bits_; }

 private:
  static std::uint8_t Bit(TShiftStateItem Item) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(Item));
  }
  std::uint8_t bits_ = 0;
};

// A key handler: Key is the virtual-key code (VK_ESCAPE, 'A'); a handler
// that sets it to 0 keeps the key from the control that would get it.
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;

// A property value as a layout states it.
struct TPropertyValue {
  enum class TKind { Integer, Boolean, String, Identifier, Set, StringList };

  TKind Kind = TKind::Integer;
  std::int64_t Integer = 0;        // Integer
  bool Boolean = false;            // Boolean
  std::string Text;                // String (UTF-8) and Identifier
  std::vector<std::string> Items;  // Set members and StringList lines

  // Each accessor returns the value of its kind and throws EReadError naming
  // the property when the value is of another kind.
  int AsInteger(const std::string& Property) const;
  bool AsBoolean(const std::string& Property) const;
  const std::string& AsString(const std::string& Property) const;
  const std::string& AsIdentifier(const std::string& Property) const;
  const std::vector<std::string>& AsSet(const std::string& Property) const;
  const std::vector<std::string>& AsStringList(const std::string& Property) const;
};

// Base of every component. A component is owned by its Owner, which destroys
// it (last created first) when the owner is destroyed.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // Renames the component; a control also names its widget.
  virtual void SetName(std::string AName) { name_ = std::move(AName); }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int Index) const { return components_.at(Index); }
  // The owned component of that name, or null.
  TComponent* FindComponent(const std::string& AName) const;

  // The class name as the layout writes it ("TTable", "TPanel", ...).
  virtual std::string ClassName() const = 0;

  // Streaming, called by the layout reader in this order: SetParentComponent
  // (when the layout nests the component in another), ReadProperty once per
  // stated property, SetEvent once per bound event, and Loaded when the
  // component and everything nested in it is read. The defaults refuse every
  // property and event with EReadError, accept no parent, and do nothing on
  // Loaded.
  virtual void SetParentComponent(TComponent* Parent);
  // True for components that the layout places inside a parent even at the
  // top level (controls); the others get SetParentComponent only when the
  // layout nests them in another component.
  virtual bool HasParent() const { return false; }
  virtual void ReadProperty(const std::string& Property, const TPropertyValue& Value);
  virtual void SetEvent(const std::string& Event, TNotifyEvent Handler);
  // The same for events whose handler takes a key (OnKeyDown); the default
  // refuses every one with EReadError.
  virtual void SetKeyEvent(const std::string& Event, TKeyEvent Handler);
  virtual void Loaded() {}

 protected:
  // Destroys the owned components now, last created first. A derived class
  // whose owned components use its own resources calls it in its destructor.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
};

// Class registry: the layout reader creates components by class name.
using TComponentFactory = std::function<TComponent*(TComponent* Owner)>;

// Registers a class under its layout name; registering a name again replaces
// the factory.
void RegisterClass(const std::string& ClassName, TComponentFactory Factory);

// A new component of the registered class, owned by Owner; throws EReadError
// when no class of that name is registered.
TComponent* CreateComponent(const std::string& ClassName, TComponent* Owner);

// Registers T under T's ClassName() with a factory that calls new T(Owner).
template <class T>
void RegisterClass(const std::string& ClassName) {
  RegisterClass(ClassName, [](TComponent* Owner) -> TComponent* { return new T(Owner); });
}

}  // namespace vcl
