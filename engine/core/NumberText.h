#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvix {

// Numbers to text and back, always with "." as the decimal point and without
// grouping, whatever the process locale says.

// Like "%.*f" in the C locale.
std::string formatFloat(double value, int decimals = 6);
std::wstring formatFloatW(double value, int decimals = 6);
// Like "%0*x": lower-case digits, padded with zeros to the width.
std::string formatHex(uint32_t value, int width = 8);

// Reads a number at the start of the text: leading blanks and one sign ("+" or
// "-") are allowed; decimal digits with an optional fraction and exponent, or
// "inf"/"nan". Answers the count of characters taken, 0 when there is no
// number there or it is out of range (the value is then left unchanged).
size_t scanFloat(const char* text, size_t length, double& value);
size_t scanInt(const char* text, size_t length, int32_t& value);
size_t scanFloatW(const wchar_t* text, size_t length, double& value);
size_t scanIntW(const wchar_t* text, size_t length, int32_t& value);

// The whole text is one number, blanks allowed around it.
bool parseFloat(const std::string& text, double& value);
bool parseInt(const std::string& text, int32_t& value);
bool parseFloatW(const std::wstring& text, double& value);
bool parseIntW(const std::wstring& text, int32_t& value);

} // namespace korvix
