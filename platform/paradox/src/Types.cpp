// SPDX-License-Identifier: MIT
// Names and classes of the Paradox field types.
#include "paradox/Types.h"

#include <cstdio>

namespace paradox {

// Gives field types a readable name for messages and tells which of them are blob types. Both
// functions are plain switches without shared state. A value outside the listed enumerators still
// gets a name, built from its number.
std::string TypeName(FieldType Type) {
  switch (Type) {
    case FieldType::Alpha:
      return "Alpha";
    case FieldType::Date:
      return "Date";
    case FieldType::Short:
      return "Short";
    case FieldType::Long:
      return "Long";
    case FieldType::Money:
      return "Money";
    case FieldType::Number:
      return "Number";
    case FieldType::Logical:
      return "Logical";
    case FieldType::Memo:
      return "Memo";
    case FieldType::Binary:
      return "Binary";
    case FieldType::FormattedMemo:
      return "Formatted memo";
    case FieldType::Ole:
      return "OLE";
    case FieldType::Graphic:
      return "Graphic";
    case FieldType::Time:
      return "Time";
    case FieldType::Timestamp:
      return "Timestamp";
    case FieldType::AutoIncrement:
      return "Autoincrement";
    case FieldType::Bcd:
      return "BCD";
    case FieldType::Bytes:
      return "Bytes";
  }
  // Sixteen bytes hold the longest result for a 32-bit value: "type 0x" is 7 characters, plus 8
  // hex digits and the terminator. A value of 0x1F gives "type 0x1F".
  char Buffer[16];
  std::snprintf(Buffer, sizeof Buffer, "type 0x%02X", static_cast<unsigned>(Type));
  return Buffer;
}

// Unlisted values count as not being blobs.
bool IsBlob(FieldType Type) {
  switch (Type) {
    case FieldType::Memo:
    case FieldType::Binary:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
      return true;
    default:
      return false;
  }
}

}  // namespace paradox
