/*
 * Converts numbers to text and back through to_chars and from_chars, which ignore the locale. The
 * scan functions read a prefix and answer how far they got; the parse functions build on them and
 * also demand that nothing but blanks follows. Wide text is first narrowed to its ASCII prefix,
 * one character for one, so counts and lengths hold for both forms.
 */
#include "engine/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace korvix {

std::string formatFloat(double value, int decimals)
{
	// A negative count would otherwise be taken by to_chars as a request for its default
	// precision.
	decimals = std::clamp(decimals, 0, 60);
	// wide enough for the largest double in fixed notation with 60 decimals
	char buffer[400];
	// The longest result has a sign, 309 integer digits, a point and 60 decimals: 371 characters.
	// No terminator is written, so the end comes from result.ptr.
	const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
	if (result.ec != std::errc())
		return std::string();
	return std::string(buffer, result.ptr);
}

std::wstring formatFloatW(double value, int decimals)
{
	const std::string text = formatFloat(value, decimals);
	// The text is pure ASCII, so widening each character on its own is enough.
	return std::wstring(text.begin(), text.end());
}

std::string formatHex(uint32_t value, int width)
{
	char buffer[16];
	const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, 16);
	std::string digits(buffer, result.ptr);
	width = std::clamp(width, 0, 64);
	// The width is a minimum: 255 gives "00ff" at width 4 and still "ff" at width 1.
	if (static_cast<int>(digits.size()) < width)
		digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
	return digits;
}

namespace {

bool isBlank(wchar_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Blanks and a "+" that from_chars does not take; "-" it takes itself.
size_t skipToNumber(const char* text, size_t length, bool& plus)
{
	size_t at = 0;
	while (at < length && isBlank(text[at]))
		++at;
	plus = at < length && text[at] == '+';
	if (plus) {
		++at;
		// "+-1" is no number
		if (at < length && text[at] == '-')
			return length + 1;
	}
	return at;
}

// Shared by the float and integer readers. The answer counts from the start of the text, blanks
// and sign included: " +42px" gives 4. Since a successful read takes at least one character, 0 is
// free to mean failure.
template <class T, class Parse>
size_t scan(const char* text, size_t length, T& value, Parse parse)
{
	if (!text)
		return 0;
	bool plus = false;
	const size_t at = skipToNumber(text, length, plus);
	// Also catches the length + 1 that skipToNumber answers for "+-".
	if (at >= length)
		return 0;
	// Parsed into a local, so that value changes only on success.
	T parsed{};
	const auto result = parse(text + at, text + length, parsed);
	if (result.ec != std::errc())
		return 0;
	value = parsed;
	return static_cast<size_t>(result.ptr - text);
}

size_t scanFloatNarrow(const char* text, size_t length, double& value)
{
	return scan(text, length, value, [](const char* first, const char* last, double& out) {
		return std::from_chars(first, last, out, std::chars_format::general);
	});
}

size_t scanIntNarrow(const char* text, size_t length, int32_t& value)
{
	return scan(text, length, value,
		[](const char* first, const char* last, int32_t& out) { return std::from_chars(first, last, out, 10); });
}

// A number is ASCII: the wide text is narrowed up to its first other character.
std::string narrowPrefix(const wchar_t* text, size_t length)
{
	std::string narrow;
	if (!text)
		return narrow;
	narrow.reserve(std::min<size_t>(length, 64));
	// Stops at a null character as well. The > 0 test also rejects negative values where wchar_t
	// is signed.
	for (size_t i = 0; i < length && text[i] > 0 && text[i] < 0x80; ++i)
		narrow += static_cast<char>(text[i]);
	return narrow;
}

// Blanks before the number are skipped by the scanner, those after it here: " 42 " scans to 3, and
// the last blank brings at to the size of 4. The caller's value stays untouched on failure.
template <class T, class Scan>
bool parseWhole(const std::string& text, T& value, Scan scanner)
{
	T parsed{};
	size_t at = scanner(text.data(), text.size(), parsed);
	if (at == 0)
		return false;
	while (at < text.size() && isBlank(text[at]))
		++at;
	if (at != text.size())
		return false;
	value = parsed;
	return true;
}

} // namespace

size_t scanFloat(const char* text, size_t length, double& value) { return scanFloatNarrow(text, length, value); }

size_t scanInt(const char* text, size_t length, int32_t& value) { return scanIntNarrow(text, length, value); }

size_t scanFloatW(const wchar_t* text, size_t length, double& value)
{
	const std::string narrow = narrowPrefix(text, length);
	return scanFloatNarrow(narrow.data(), narrow.size(), value);
}

size_t scanIntW(const wchar_t* text, size_t length, int32_t& value)
{
	const std::string narrow = narrowPrefix(text, length);
	return scanIntNarrow(narrow.data(), narrow.size(), value);
}

bool parseFloat(const std::string& text, double& value) { return parseWhole(text, value, scanFloatNarrow); }

bool parseInt(const std::string& text, int32_t& value) { return parseWhole(text, value, scanIntNarrow); }

bool parseFloatW(const std::wstring& text, double& value)
{
	const std::string narrow = narrowPrefix(text.data(), text.size());
	// Narrowing stops at the first non-ASCII character, so without the size check "12" followed by
	// such a character would pass as 12.
	return narrow.size() == text.size() && parseFloat(narrow, value);
}

bool parseIntW(const std::wstring& text, int32_t& value)
{
	const std::string narrow = narrowPrefix(text.data(), text.size());
	return narrow.size() == text.size() && parseInt(narrow, value);
}

} // namespace korvix
