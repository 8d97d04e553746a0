#pragma once

#include <cstdint>

namespace korvix {

constexpr int GammaRampSize = 256;

// One channel's 16-bit ramp from its gamma, a relative brightness and a
// relative contrast (0 leaves each unchanged; brightness 1 adds a quarter of
// the range, contrast towards 2 steepens the ramp).
void calculateGammaRamp(uint16_t* ramp, float gamma, float brightness, float contrast);

// The gamma that a ramp stands for; 1 when the ramp tells nothing.
float calculateGammaFromRamp(const uint16_t* ramp);

} // namespace korvix
