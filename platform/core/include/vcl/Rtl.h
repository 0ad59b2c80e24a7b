// SPDX-License-Identifier: MIT
// The run-time library's pseudo-random generator and clock, with a seam that
// lets tests fix the clock.
#pragma once

#include <ctime>
#include <functional>

namespace vcl::rtl {

// Seeds the generator; the same seed gives the same sequence of _lrand values.
void srand(unsigned Seed);

// The generator's next value, from 0 to 2^31 - 1.
long _lrand();

// Calendar time in seconds, from the clock in force (the system clock unless a
// test replaced it); also stored in *Timer when Timer is not null.
std::time_t time(std::time_t* Timer);

// Replaces the clock that time() reads; an empty function restores the
// system clock. For tests.
void SetClock(std::function<std::time_t()> Clock);

}  // namespace vcl::rtl
