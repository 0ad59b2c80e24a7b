// SPDX-License-Identifier: MIT
// The reader of the classic form text format: a tree of objects with their
// property values, as a form's declarative layout states them, and the
// reader that turns such a tree into components.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"

namespace vcl {

// One "Name = value" line (or lines, for a string list) of a layout object.
struct TLayoutProperty {
  std::string Name;  // may be dotted: "Font.Name", "Lines.Strings"
  TPropertyValue Value;
  int Line = 0;  // where the name stands, counted from 1
};

// One "object Name: Class ... end" block with what it nests, in file order.
struct TLayoutObject {
  std::string Name;
  std::string ClassName;
  int Line = 0;
  std::vector<TLayoutProperty> Properties;
  std::vector<TLayoutObject> Children;
};

// Reads a whole layout: exactly one root object, UTF-8 text, "//" comments.
// Throws EReadError "<FileName>, linha <n>: <cause>" on the first fault.
TLayoutObject ParseLayout(std::string_view Text, const std::string& FileName);

// Builds components from a parsed layout under a root component (a form):
// every nested object becomes a component of its registered class, owned by
// the root and named as in the layout; its properties are read and its
// events bound to the handlers by name. Every fault throws EReadError
// "<FileName>, linha <n>: <cause>". The reader keeps references to FileName
// and Handlers: both outlive it.
class TReader {
 public:
  // A published method: a plain handler or a key handler, one of the two.
  struct THandler {
    TNotifyEvent Notify;
    TKeyEvent Key;
  };
  using THandlers = std::map<std::string, THandler>;

  TReader(TComponent& Root, const std::string& FileName, const THandlers& Handlers);

  // Reads the object's properties into Component: "OnX = Name" binds the
  // event OnX to the handler Name (through SetKeyEvent for a key handler,
  // SetEvent for the others), anything else goes to ReadProperty.
  void ReadProperties(TComponent& Component, const TLayoutObject& Object);
  // Creates the objects nested in Object as components inside Parent, depth
  // first, with their properties and their own nested objects.
  void ReadChildren(TComponent& Parent, const TLayoutObject& Object);
  // The components created so far, in layout order.
  const std::vector<TComponent*>& Created() const { return created_; }

  [[noreturn]] void Fail(int Line, const std::string& Cause) const;

 private:
  void ReadComponent(TComponent& Parent, const TLayoutObject& Object);

  TComponent& root_;
  const std::string& file_name_;
  const THandlers& handlers_;
  std::vector<TComponent*> created_;
};

}  // namespace vcl
