// SPDX-License-Identifier: MIT
// Test helper: day numbers of calendar dates as Paradox Date fields count them.
#pragma once

#include <cstdint>

namespace testdates {

// Day number of a proleptic Gregorian date, 1 = 0001-01-01.
constexpr std::int64_t Days(std::int64_t Y, unsigned M, unsigned D) {
  Y -= M <= 2;
  const std::int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
  const auto Yoe = static_cast<unsigned>(Y - Era * 400);
  const unsigned Doy = (153 * (M > 2 ? M - 3 : M + 9) + 2) / 5 + D - 1;
  const unsigned Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
  // Days since 1970-01-01, shifted so that 0001-01-01 is 1.
  return Era * 146097 + static_cast<std::int64_t>(Doe) - 719468 + 719163;
}

static_assert(Days(1, 1, 1) == 1);
static_assert(Days(1970, 1, 1) == 719163);

}  // namespace testdates
