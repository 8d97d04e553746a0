#pragma once

namespace korvix::io {

// The number parsing of every text form (XML attributes, property values).
// Independent of the locale: "." is the only decimal mark.

// An optional "-" (a "+" gives 0), integer digits, an optional "." and fraction
// digits, an optional exponent ("e" or "E" and an integer). No blanks are
// skipped; parsing stops at the first character that does not fit. Answers the
// position after the number; out is 0 for a null text.
const wchar_t* parseNumberW(const wchar_t* text, float& out);

// An optional "-" or "+" and decimal digits; out-of-range values saturate,
// no digits give 0.
int parseIntW(const wchar_t* text);

// The integer form of a number text: parsed as parseNumberW would, truncated
// toward zero, but exact over the whole int range ("12.9" gives 12, "-3.5"
// gives -3, "1e3" gives 1000); out-of-range values saturate.
int parseNumberAsIntW(const wchar_t* text);

} // namespace korvix::io
