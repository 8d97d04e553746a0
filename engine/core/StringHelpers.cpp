/*
 * Builds small texts: joins that take null C strings, lists, times and grouped numbers. Every
 * function returns a new string except the two that hand out a shared empty one, created on first
 * call and kept until the process ends.
 */
#include "engine/core/StringHelpers.h"

namespace korvix {

// Never destroyed: references to them may still be read from exit hooks.
const std::string& emptyString()
{
	static const std::string* empty = new std::string();
	return *empty;
}

const std::wstring& emptyStringW()
{
	static const std::wstring* empty = new std::wstring();
	return *empty;
}

// A null text counts as empty, so constructing a std::string from null is avoided.
std::string concat(const char* text, const std::string& string) { return (text ? std::string(text) : std::string()) + string; }

std::string concat(const std::string& string, const char* text) { return text ? string + text : string; }

std::wstring concatW(const wchar_t* text, const std::wstring& string)
{
	return (text ? std::wstring(text) : std::wstring()) + string;
}

std::wstring concatW(const std::wstring& string, const wchar_t* text) { return text ? string + text : string; }

std::string joinList(const std::vector<std::string>& strings)
{
	std::string joined;
	for (size_t i = 0; i < strings.size(); ++i) {
		if (i > 0)
			joined += ';';
		joined += strings[i];
	}
	return joined;
}

namespace {

// Pads only values below 10; 100 and above keep all their digits.
void appendTwoDigits(std::wstring& text, uint32_t value)
{
	if (value < 10)
		text += L'0';
	text += std::to_wstring(value);
}

} // namespace

std::wstring formatMinutesSeconds(uint32_t milliseconds)
{
	std::wstring text;
	appendTwoDigits(text, milliseconds / 60000);
	text += L':';
	// Whole seconds left after the minutes: 3725000 ms gives 62 and 5, so "62:05".
	appendTwoDigits(text, (milliseconds / 1000) % 60);
	return text;
}

std::wstring formatThousands(int32_t value, wchar_t separator)
{
	// the magnitude in 64 bits, so the most negative value has one too
	const int64_t wide = value;
	const uint64_t magnitude = static_cast<uint64_t>(wide < 0 ? -wide : wide);
	const std::wstring digits = std::to_wstring(magnitude);

	std::wstring text;
	if (value < 0)
		text += L'-';
	for (size_t i = 0; i < digits.size(); ++i) {
		// digits.size() - i digits are still to come, so 1234567 gets separators before indexes 1
		// and 4: 1,234,567.
		if (i > 0 && (digits.size() - i) % 3 == 0)
			text += separator;
		text += digits[i];
	}
	return text;
}

} // namespace korvix
