// SPDX-License-Identifier: MIT
#include "vcl/SysUtils.h"

namespace vcl {

std::string IntToStr(int Value) { return std::to_string(Value); }

}  // namespace vcl
