// The reader of the classic form text format: a tree of objects with their
// property values, as a form's declarative layout states them.
#pragma once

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

}  // namespace vcl
