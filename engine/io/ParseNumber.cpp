#include "engine/io/ParseNumber.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace korvix::io {

namespace {

constexpr uint32_t LargestExactAccumulator = 429496718; // times 10 plus 9 still fits in 32 bits
constexpr int MaxFractionDigits = 15;

const float NegativePowersOfTen[MaxFractionDigits + 1] = {0.f,    1e-1f,  1e-2f,  1e-3f,  1e-4f,  1e-5f,
                                                          1e-6f,  1e-7f,  1e-8f,  1e-9f,  1e-10f, 1e-11f,
                                                          1e-12f, 1e-13f, 1e-14f, 1e-15f};

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Digits as an unsigned 32-bit integer while that is exact, then in single
// precision until the value leaves the float range. At most maxDigits digits
// are taken into the value; further digits are consumed.
const wchar_t* parseDigits(const wchar_t* p, float& value, int maxDigits = INT_MAX)
{
	uint32_t exact = 0;
	int taken = 0;
	while (isDigit(*p) && exact <= LargestExactAccumulator && taken < maxDigits) {
		exact = exact * 10 + static_cast<uint32_t>(*p - L'0');
		++p;
		++taken;
	}
	value = static_cast<float>(exact);
	while (isDigit(*p) && taken < maxDigits) {
		value = value * 10.f + static_cast<float>(*p - L'0');
		++p;
		++taken;
		if (value > FLT_MAX)
			return p;
	}
	while (isDigit(*p) && taken >= maxDigits)
		++p;
	return p;
}

// parseIntW, also answering where it stopped.
const wchar_t* parseInt(const wchar_t* p, int& out)
{
	out = 0;
	if (!p)
		return p;
	bool negative = false;
	if (*p == L'-' || *p == L'+') {
		negative = *p == L'-';
		++p;
	}
	// One more than INT_MAX in magnitude, so that INT_MIN is exact.
	const int64_t limit = negative ? -int64_t(INT_MIN) : int64_t(INT_MAX);
	int64_t value = 0;
	while (isDigit(*p)) {
		if (value < limit)
			value = std::min<int64_t>(value * 10 + (*p - L'0'), limit);
		++p;
	}
	out = static_cast<int>(negative ? -value : value);
	return p;
}

} // namespace

const wchar_t* parseNumberW(const wchar_t* text, float& out)
{
	out = 0.f;
	if (!text)
		return text;
	const wchar_t* p = text;
	const bool negative = *p == L'-';
	if (negative)
		++p;
	else if (*p == L'+')
		return p;
	float value = 0.f;
	p = parseDigits(p, value);
	if (*p == L'.') {
		++p;
		const wchar_t* fractionBegin = p;
		float fraction = 0.f;
		p = parseDigits(p, fraction, MaxFractionDigits);
		const long digits = std::min<long>(p - fractionBegin, MaxFractionDigits);
		value += fraction * NegativePowersOfTen[digits];
	}
	if (*p == L'e' || *p == L'E') {
		int exponent = 0;
		p = parseInt(p + 1, exponent);
		// 0 times an overflowing power would be NaN
		if (value != 0.f)
			value *= std::pow(10.f, static_cast<float>(std::clamp(exponent, -64, 64)));
	}
	out = negative ? -value : value;
	return p;
}

int parseIntW(const wchar_t* text)
{
	int value = 0;
	parseInt(text, value);
	return value;
}

int parseNumberAsIntW(const wchar_t* text)
{
	if (!text)
		return 0;
	const wchar_t* p = text;
	const bool negative = *p == L'-';
	if (negative)
		++p;
	else if (*p == L'+')
		return 0;
	// Integer digits exactly (saturating a little above the int range), the
	// rest only when an exponent can move it into the integer part.
	constexpr int64_t Saturated = int64_t(1) << 40;
	int64_t integer = 0;
	while (isDigit(*p)) {
		if (integer < Saturated)
			integer = integer * 10 + (*p - L'0');
		++p;
	}
	double value = static_cast<double>(integer);
	bool exact = true;
	if (*p == L'.') {
		++p;
		double scale = 0.1;
		for (; isDigit(*p); ++p, scale *= 0.1)
			value += (*p - L'0') * scale;
		exact = false;
	}
	if (*p == L'e' || *p == L'E') {
		int exponent = 0;
		parseInt(p + 1, exponent);
		if (value != 0.0)
			value *= std::pow(10.0, static_cast<double>(std::clamp(exponent, -64, 64)));
		exact = false;
	}
	if (negative)
		value = -value, integer = -integer;
	if (exact)
		return static_cast<int>(std::clamp<int64_t>(integer, INT_MIN, INT_MAX));
	value = std::trunc(value);
	if (value >= static_cast<double>(INT_MAX))
		return INT_MAX;
	if (value <= static_cast<double>(INT_MIN))
		return INT_MIN;
	return static_cast<int>(value);
}

} // namespace korvix::io
