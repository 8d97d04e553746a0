#pragma once

#include <cstdint>

namespace quellbay {

// Two switches for tests and headless runs, read from the environment at
// start-up and off when unset:
//   QUELLBAY_RANDOM_SEED=N     seeds the random stream with N instead of the clock
//   QUELLBAY_VIDEO_DRIVER=null draws with the null driver whatever the profile says

// True with the seed when QUELLBAY_RANDOM_SEED holds a whole number.
bool getSeedOverride(uint32_t& seed);
// True when QUELLBAY_VIDEO_DRIVER is "null".
bool isNullVideoDriverForced();

} // namespace quellbay
