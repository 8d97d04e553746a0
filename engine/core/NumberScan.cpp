/*
 * Picks numbers out of loosely formatted text. The floating-point parsers share scanNumbersW,
 * which looks for the start of a number and lets readNumber consume it; the pair and vector
 * functions then convert the doubles. Integer lists go through parseIntRuns instead, which knows
 * neither fractions nor exponents, and strtol10W reads only at the very start. Integer results are
 * saturated, not wrapped.
 */
#include "engine/core/NumberScan.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace korvix {

namespace {

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The number starting at text[at] (a digit, or a "-" that has digits after
// it); at moves past it.
double readNumber(const std::wstring& text, size_t& at)
{
	// The number is copied into plain ASCII, without its minus sign, so that from_chars can
	// convert it whatever the locale.
	std::string digits;
	const size_t size = text.size();
	bool negative = false;
	if (text[at] == L'-') {
		negative = true;
		++at;
	}
	// digits of the integer part after its leading zeros: tell an overflow from an underflow
	long long magnitude = 0;
	bool leading = true;
	while (at < size && isDigit(text[at])) {
		// Leading zeros are dropped and not counted: "007" leaves the digit 7 and a magnitude of
		// 1.
		if (leading && text[at] == L'0') {
			++at;
			continue;
		}
		leading = false;
		++magnitude;
		digits += static_cast<char>(text[at++]);
	}
	// Reached for "0" or "-.5", where no integer digit was kept; from_chars then sees "0" or
	// "0.5".
	if (digits.empty())
		digits = "0";
	if (at + 1 < size && text[at] == L'.' && isDigit(text[at + 1])) {
		digits += '.';
		++at;
		while (at < size && isDigit(text[at]))
			digits += static_cast<char>(text[at++]);
	} else if (at < size && text[at] == L'.') {
		// A point without digits after it still belongs to the number, so "1.e3" reads as 1000.
		++at;
	}
	if (at < size && (text[at] == L'e' || text[at] == L'E')) {
		// A separate index looks ahead: in "2em" no digit follows the "e", so at stays on it and
		// the result is 2.
		size_t next = at + 1;
		const bool signedExponent = next < size && (text[next] == L'-' || text[next] == L'+');
		if (signedExponent)
			++next;
		if (next < size && isDigit(text[next])) {
			std::string exponent = signedExponent && text[at + 1] == L'-' ? "-" : "";
			while (next < size && isDigit(text[next]))
				exponent += static_cast<char>(text[next++]);
			digits += 'e';
			digits += exponent;
			long long exponentValue = 0;
			const auto [end, error] =
				std::from_chars(exponent.data(), exponent.data() + exponent.size(), exponentValue);
			(void)end;
			// An exponent too long even for long long becomes a huge value of the same sign,
			// halved to leave room for adding the magnitude.
			if (error != std::errc())
				exponentValue = exponent[0] == '-' ? LLONG_MIN / 2 : LLONG_MAX / 2;
			// Capped before the addition, so the sum cannot overflow.
			magnitude = exponentValue > LLONG_MAX / 2 - magnitude ? LLONG_MAX / 2 : magnitude + exponentValue;
			at = next;
		}
	}
	double value = 0.0;
	const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
	(void)end;
	// from_chars reports too large and too small alike. "1e400" has magnitude 1 + 400 = 401 and
	// becomes infinity; "1e-400" has 1 - 400 = -399 and becomes 0.
	if (error == std::errc::result_out_of_range)
		value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
	return negative ? -value : value;
}

} // namespace

size_t scanNumbersW(const std::wstring& text, double* out, size_t maxCount)
{
	// Cleared up front, so callers may pass an uninitialised array and ignore the count.
	for (size_t i = 0; i < maxCount; ++i)
		out[i] = 0.0;
	size_t found = 0;
	size_t at = 0;
	const size_t size = text.size();
	while (at < size && found < maxCount) {
		const wchar_t c = text[at];
		// The minus needs a digit, or a point and a digit, behind it. This guarantees that
		// readNumber moves at forward on each call.
		const bool startsNumber = isDigit(c) ||
			(c == L'-' && at + 1 < size &&
			 (isDigit(text[at + 1]) || (text[at + 1] == L'.' && at + 2 < size && isDigit(text[at + 2]))));
		if (!startsNumber) {
			++at;
			continue;
		}
		out[found++] = readNumber(text, at);
	}
	return found;
}

int32_t saturateToInt(double value)
{
	if (std::isnan(value))
		return 0;
	// Both limits are exact as doubles. The comparisons also catch the infinities and keep the
	// cast below in range, where it would otherwise be undefined.
	if (value >= static_cast<double>(INT32_MAX))
		return INT32_MAX;
	if (value <= static_cast<double>(INT32_MIN))
		return INT32_MIN;
	return static_cast<int32_t>(value);
}

irr::core::vector2df parseVector2dW(const std::wstring& text)
{
	double values[2];
	scanNumbersW(text, values, 2);
	return irr::core::vector2df(static_cast<float>(values[0]), static_cast<float>(values[1]));
}

irr::core::vector3df parseVector3dW(const std::wstring& text)
{
	double values[3];
	scanNumbersW(text, values, 3);
	return irr::core::vector3df(
		static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]));
}

void parseIntPairW(const std::wstring& text, int32_t& first, int32_t& second)
{
	double values[2];
	scanNumbersW(text, values, 2);
	first = saturateToInt(values[0]);
	second = saturateToInt(values[1]);
}

void parseFloatPairW(const std::wstring& text, float& first, float& second)
{
	double values[2];
	scanNumbersW(text, values, 2);
	first = static_cast<float>(values[0]);
	second = static_cast<float>(values[1]);
}

namespace {

// One body for narrow and wide text. A minus directly before a digit always counts as a sign, so
// "10-20" gives 10 and -20, and "--5" gives -5.
template <class TChar>
std::vector<int32_t> parseIntRuns(const std::basic_string<TChar>& text, size_t maxCount)
{
	std::vector<int32_t> numbers;
	const size_t size = text.size();
	size_t at = 0;
	while (at < size && numbers.size() < maxCount) {
		const bool negative = text[at] == TChar('-');
		const size_t first = negative ? at + 1 : at;
		if (first >= size || text[first] < TChar('0') || text[first] > TChar('9')) {
			++at;
			continue;
		}
		// 64 bits hold one digit more than the guard lets through: at most 2147483648 * 10 + 9.
		// The limit of INT32_MAX + 1 lets "-2147483648" come out exactly.
		int64_t value = 0;
		at = first;
		while (at < size && text[at] >= TChar('0') && text[at] <= TChar('9')) {
			// saturate once past the int range: further digits only make it bigger
			if (value <= int64_t(INT32_MAX) + 1)
				value = value * 10 + (text[at] - TChar('0'));
			++at;
		}
		if (negative)
			value = -value;
		numbers.push_back(value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value));
	}
	return numbers;
}

} // namespace

std::vector<int32_t> parseIntList(const std::string& text, size_t maxCount) { return parseIntRuns(text, maxCount); }

std::vector<int32_t> parseIntListW(const std::wstring& text, size_t maxCount) { return parseIntRuns(text, maxCount); }

// Blanks are not skipped: "-12px" gives -12, while " 12" gives 0.
int32_t strtol10W(const std::wstring& text)
{
	size_t at = 0;
	bool negative = false;
	if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) {
		negative = text[0] == L'-';
		at = 1;
	}
	int64_t value = 0;
	for (; at < text.size() && isDigit(text[at]); ++at) {
		if (value <= int64_t(INT32_MAX) + 1)
			value = value * 10 + (text[at] - L'0');
	}
	if (negative)
		value = -value;
	return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

} // namespace korvix
