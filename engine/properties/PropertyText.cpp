/*
 * Parses and formats the numbers in property texts. The parsers walk the terminated wide string
 * with a pointer; the zero at its end is neither blank, digit nor sign, so every scan stops there.
 * Fallback values come from setting results before parsing, while the hexadecimal parser reports
 * failure and leaves its output alone.
 */
#include "engine/properties/PropertyText.h"

#include "engine/core/NumberText.h"
#include "engine/io/ParseNumber.h"

namespace korvix {

namespace {

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f' || c == L'\v'; }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int hexDigit(wchar_t c)
{
	if (isDigit(c))
		return c - L'0';
	if (c >= L'a' && c <= L'f')
		return c - L'a' + 10;
	if (c >= L'A' && c <= L'F')
		return c - L'A' + 10;
	return -1;
}

} // namespace

int32_t parsePropertyInt(const std::wstring& text)
{
	const wchar_t* p = text.c_str();
	while (isBlank(*p))
		++p;
	return io::parseIntW(p);
}

float parsePropertyFloat(const std::wstring& text)
{
	float value = 0.f;
	io::parseNumberW(text.c_str(), value);
	return value;
}

bool parsePropertyHex(const std::wstring& text, uint32_t& value)
{
	const wchar_t* p = text.c_str();
	while (isBlank(*p))
		++p;
	// Counts down over sign, prefix and digits together: "0x12345678" spends two on the prefix and
	// yields 0x123456. Eight digits at most also means the result cannot overflow 32 bits.
	int width = 8;
	bool negative = false;
	if (*p == L'-' || *p == L'+') {
		negative = *p == L'-';
		++p;
		--width;
	}
	bool number = false;
	if (width >= 2 && p[0] == L'0' && (p[1] == L'x' || p[1] == L'X')) {
		// the "0" alone is already a number
		number = true;
		p += 2;
		width -= 2;
	}
	uint32_t result = 0;
	for (; width > 0 && hexDigit(*p) >= 0; ++p, --width) {
		result = result * 16 + static_cast<uint32_t>(hexDigit(*p));
		number = true;
	}
	if (!number)
		return false;
	// The negative is taken modulo 2^32, so "-1" gives 0xFFFFFFFF.
	value = negative ? 0u - result : result;
	return true;
}

void parsePropertyFloatList(const std::wstring& text, float* values, int count)
{
	// Zeroed first because the scan may return early: "1;2" read with a count of 3 gives 1, 2, 0.
	for (int i = 0; i < count; ++i)
		values[i] = 0.f;
	const wchar_t* p = text.c_str();
	for (int i = 0; i < count; ++i) {
		while (*p && *p != L'-' && !isDigit(*p))
			++p;
		if (!*p)
			return;
		const wchar_t* next = io::parseNumberW(p, values[i]);
		// a number always takes its "-" or first digit
		p = next > p ? next : p + 1;
	}
}

std::string formatPropertyFloatList(const float* values, int count)
{
	std::string text;
	for (int i = 0; i < count; ++i) {
		if (i > 0)
			text += ';';
		text += formatFloat(values[i]);
	}
	return text;
}

} // namespace korvix
