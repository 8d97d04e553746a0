#include "engine/properties/AtlasFrameName.h"

#include <climits>

namespace korvix {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

SAtlasFrameName splitAtlasFrameName(const std::string& name)
{
	SAtlasFrameName frame;
	const size_t dot = name.rfind('.');
	// the digits are read backwards from the end of the part before the suffix
	size_t end = 0;
	if (dot != std::string::npos && dot > 0) {
		frame.Suffix = name.substr(dot);
		end = dot;
	} else if (dot == 0) {
		// a "." only as the first character is no suffix, and stays in the prefix
		end = 1;
	}
	size_t digits = end;
	if (dot != 0) {
		while (digits > 0 && isDigit(name[digits - 1]))
			--digits;
	}
	frame.Prefix = name.substr(0, digits);
	if (digits == end)
		return frame;
	int64_t number = 0;
	for (size_t i = digits; i < end; ++i) {
		number = number * 10 + (name[i] - '0');
		if (number > INT_MAX)
			number = INT_MAX;
	}
	frame.Frame = static_cast<int32_t>(number);
	return frame;
}

std::string makeAtlasFrameName(const std::string& prefix, int64_t frame, const std::string& suffix)
{
	std::string digits = std::to_string(frame);
	if (digits.size() < 4)
		digits.insert(0, 4 - digits.size(), '0');
	digits.resize(4);
	return prefix + digits + suffix;
}

} // namespace korvix
