/*
 * Scans text for up to four integers, skipping whatever cannot start a number; "4, -8.5 x 20"
 * gives 4, -8, 20, 0.
 */
#include "engine/nodes/ParseRectInts.h"

#include "engine/io/ParseNumber.h"

namespace korvix {

std::array<int32_t, 4> parseRectInts(const std::wstring& text)
{
	std::array<int32_t, 4> values{0, 0, 0, 0};
	const wchar_t* p = text.c_str();
	for (int32_t& value : values) {
		while (*p && *p != L'-' && !(*p >= L'0' && *p <= L'9'))
			++p;
		if (!*p)
			break;
		value = io::parseNumberAsIntW(p);
		// The second parse only finds where the number ends.
		float ignored = 0.f;
		const wchar_t* next = io::parseNumberW(p, ignored);
		// a number always takes its "-" or first digit
		p = next > p ? next : p + 1;
	}
	return values;
}

} // namespace korvix
