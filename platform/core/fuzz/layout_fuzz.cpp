// SPDX-License-Identifier: MIT
// libFuzzer target of the layout reader: any input either parses or fails
// with EReadError; nothing else may escape and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vcl/Layout.h"
#include "vcl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  try {
    vcl::ParseLayout(std::string_view(reinterpret_cast<const char*>(Data), Size), "fuzz.dfm");
  } catch (const vcl::EReadError&) {
  }
  return 0;
}
