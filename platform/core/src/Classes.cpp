// SPDX-License-Identifier: MIT
#include "vcl/Classes.h"

#include <algorithm>
#include <map>

#include "vcl/SysUtils.h"

namespace vcl {
namespace {

// Checks layout values against the kind a property expects, keeps the ownership lists of
// components and creates components by class name. A component joins its owner's list when
// constructed and leaves it when destroyed, and both lookup and teardown work on that list.
// Factories sit in one shared map, so a class must be registered before it is created. Value
// mismatches, unknown classes and the default streaming methods all throw EReadError.
[[noreturn]] void WrongKind(const std::string& property, const char* wanted) {
  throw EReadError("Valor inválido para a propriedade " + property + ": esperava-se " + wanted);
}

// The map is built on the first call, so a registration made during static initialization finds it
// ready.
std::map<std::string, TComponentFactory>& Registry() {
  static std::map<std::string, TComponentFactory> registry;
  return registry;
}

}  // namespace

int TPropertyValue::AsInteger(const std::string& Property) const {
  if (Kind != TKind::Integer) WrongKind(Property, "um número inteiro");
  // The value is held in 64 bits; without this check 2147483648 would not survive the cast to int.
  if (Integer < INT32_MIN || Integer > INT32_MAX) WrongKind(Property, "um inteiro de 32 bits");
  return static_cast<int>(Integer);
}

bool TPropertyValue::AsBoolean(const std::string& Property) const {
  if (Kind != TKind::Boolean) WrongKind(Property, "True ou False");
  return Boolean;
}

const std::string& TPropertyValue::AsString(const std::string& Property) const {
  if (Kind != TKind::String) WrongKind(Property, "um texto entre aspas");
  return Text;
}

const std::string& TPropertyValue::AsIdentifier(const std::string& Property) const {
  if (Kind != TKind::Identifier) WrongKind(Property, "um identificador");
  return Text;
}

const std::vector<std::string>& TPropertyValue::AsSet(const std::string& Property) const {
  if (Kind != TKind::Set) WrongKind(Property, "um conjunto entre colchetes");
  return Items;
}

const std::vector<std::string>& TPropertyValue::AsStringList(const std::string& Property) const {
  if (Kind != TKind::StringList) WrongKind(Property, "uma lista de textos entre parênteses");
  return Items;
}

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  // Appending keeps creation order, which FindComponent and DestroyComponents depend on.
  if (owner_ != nullptr) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_ != nullptr) {
    auto& siblings = owner_->components_;
    // A component deleted directly must leave the list, or its owner would delete it again.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TComponent::DestroyComponents() {
  // The list is read afresh on each pass because a destructor may remove siblings from it.
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    // Already popped, the component needs no owner; null makes its destructor skip the list
    // search.
    last->owner_ = nullptr;
    delete last;
  }
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  // Searches direct children only; with duplicate names the earliest created wins.
  for (TComponent* component : components_) {
    if (component->Name() == AName) return component;
  }
  return nullptr;
}

void TComponent::SetParentComponent(TComponent* Parent) {
  throw EReadError(ClassName() + " " + Name() + " não pode ficar dentro de " + Parent->ClassName() +
                   " " + Parent->Name());
}

void TComponent::ReadProperty(const std::string& Property, const TPropertyValue&) {
  throw EReadError("A classe " + ClassName() + " não tem a propriedade " + Property +
                   " (componente " + Name() + ")");
}

void TComponent::SetEvent(const std::string& Event, TNotifyEvent) {
  throw EReadError("A classe " + ClassName() + " não tem o evento " + Event + " (componente " +
                   Name() + ")");
}

void TComponent::SetKeyEvent(const std::string& Event, TKeyEvent) {
  throw EReadError("A classe " + ClassName() + " não tem o evento de tecla " + Event +
                   " (componente " + Name() + ")");
}

void RegisterClass(const std::string& ClassName, TComponentFactory Factory) {
  Registry()[ClassName] = std::move(Factory);
}

TComponent* CreateComponent(const std::string& ClassName, TComponent* Owner) {
  auto found = Registry().find(ClassName);
  // Using find avoids inserting an empty factory for an unknown name.
  if (found == Registry().end()) throw EReadError("Classe desconhecida: " + ClassName);
  return found->second(Owner);
}

}  // namespace vcl
