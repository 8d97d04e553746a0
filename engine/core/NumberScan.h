#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <vector2d.h>
#include <vector3d.h>

namespace korvix {

// Numbers picked out of free attribute text ("10, -5", "1000;2000", "x=3 y=4").
// A digit or "-" starts a number: an optional "-", digits, an optional "."
// and fraction digits, an optional exponent ("e" or "E", a sign, digits).
// Every other character separates, "+" and a "-" without digits after it
// too. Independent of the locale.

// Reads up to maxCount numbers into out; the slots without a number are 0.
// Out-of-range numbers give +-infinity or 0. Answers how many were found.
size_t scanNumbersW(const std::wstring& text, double* out, size_t maxCount);

// Cut toward zero; saturated at the int range (0 for NaN).
int32_t saturateToInt(double value);

// The first two (three) numbers of the text; missing ones are 0.
irr::core::vector2df parseVector2dW(const std::wstring& text);
irr::core::vector3df parseVector3dW(const std::wstring& text);
// The first two numbers cut toward zero: ranges of milliseconds.
void parseIntPairW(const std::wstring& text, int32_t& first, int32_t& second);
void parseFloatPairW(const std::wstring& text, float& first, float& second);

// Every run of an optional "-" and digits is one integer ("1.5" gives 1 and
// 5); everything else separates. Saturated at the int range. At most
// maxCount numbers are taken.
std::vector<int32_t> parseIntList(const std::string& text, size_t maxCount = 4096);
std::vector<int32_t> parseIntListW(const std::wstring& text, size_t maxCount = 4096);

// An optional sign and the decimal digits at the very start of the text; 0
// when there are none; saturated at the int range.
int32_t strtol10W(const std::wstring& text);

} // namespace korvix
