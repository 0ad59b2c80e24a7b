// SPDX-License-Identifier: MIT
#include "vcl/Rtl.h"

#include <cstdint>
#include <utility>

namespace vcl::rtl {
namespace {

// A 32-bit linear congruential generator in the manner of the classic
// run-time libraries; the high 31 bits of the state are the value.
std::uint32_t state = 1;
std::function<std::time_t()> clock;

}  // namespace

void srand(unsigned Seed) { state = Seed; }

long _lrand() {
  state = state * 22695477u + 1u;
  return static_cast<long>(state >> 1);
}

std::time_t time(std::time_t* Timer) {
  const std::time_t now = clock ? clock() : std::time(nullptr);
  if (Timer != nullptr) *Timer = now;
  return now;
}

void SetClock(std::function<std::time_t()> Clock) { clock = std::move(Clock); }

}  // namespace vcl::rtl
