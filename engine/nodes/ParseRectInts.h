#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korvix {

// The pixel rectangle of an atlas entry, left, top, right, bottom: each number
// starts at a "-" or a digit and everything else separates; a number is read
// as a float and truncated toward zero, beyond the int range it saturates;
// missing numbers are 0.
std::array<int32_t, 4> parseRectInts(const std::wstring& text);

} // namespace korvix
