#pragma once

#include <cstdint>
#include <string>

namespace korvix {

// The number forms of the property kinds' texts; none depends on the locale.

// Leading blanks, an optional sign and decimal digits up to the first other
// character; no digits give 0, values beyond the int range saturate.
int32_t parsePropertyInt(const std::wstring& text);
// parseNumberW over the text: no blanks, no "+"; anything else gives 0.
float parsePropertyFloat(const std::wstring& text);
// As scanf's "%8x": blanks, then at most eight characters of an optional sign,
// an optional "0x" and hexadecimal digits. False when no number is there.
bool parsePropertyHex(const std::wstring& text, uint32_t& value);

// The list form of colorf, vector and rect values: each number starts at the
// next "-" or digit, everything else separates; missing numbers are 0.
void parsePropertyFloatList(const std::wstring& text, float* values, int count);
// The numbers with six decimals each, joined by ";".
std::string formatPropertyFloatList(const float* values, int count);

} // namespace korvix
