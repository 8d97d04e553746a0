#include "engine/core/TextConversion.h"

namespace korvix {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

void appendUtf8(std::string& out, char32_t c)
{
	if (c > 0x10FFFF || isSurrogate(c))
		c = ReplacementCharacter;
	if (c < 0x80) {
		out += static_cast<char>(c);
	} else if (c < 0x800) {
		out += static_cast<char>(0xC0 | (c >> 6));
		out += static_cast<char>(0x80 | (c & 0x3F));
	} else if (c < 0x10000) {
		out += static_cast<char>(0xE0 | (c >> 12));
		out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (c & 0x3F));
	} else {
		out += static_cast<char>(0xF0 | (c >> 18));
		out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
		out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
		out += static_cast<char>(0x80 | (c & 0x3F));
	}
}

} // namespace

std::string toUtf8(const std::wstring& text)
{
	std::string out;
	out.reserve(text.size());
	for (wchar_t c : text)
		appendUtf8(out, static_cast<char32_t>(c));
	return out;
}

std::string toUtf8(const wchar_t* text) { return text ? toUtf8(std::wstring(text)) : std::string(); }

std::wstring fromUtf8(const std::string& text)
{
	std::wstring out;
	out.reserve(text.size());
	const size_t size = text.size();
	size_t i = 0;
	while (i < size) {
		const unsigned char lead = static_cast<unsigned char>(text[i]);
		size_t length = 0;
		char32_t c = 0;
		char32_t minimum = 0;
		if (lead < 0x80) {
			out += static_cast<wchar_t>(lead);
			++i;
			continue;
		} else if ((lead & 0xE0) == 0xC0) {
			length = 2;
			c = lead & 0x1F;
			minimum = 0x80;
		} else if ((lead & 0xF0) == 0xE0) {
			length = 3;
			c = lead & 0x0F;
			minimum = 0x800;
		} else if ((lead & 0xF8) == 0xF0) {
			length = 4;
			c = lead & 0x07;
			minimum = 0x10000;
		}
		bool valid = length != 0 && i + length <= size;
		for (size_t k = 1; valid && k < length; ++k) {
			const unsigned char next = static_cast<unsigned char>(text[i + k]);
			if ((next & 0xC0) != 0x80)
				valid = false;
			else
				c = (c << 6) | (next & 0x3F);
		}
		if (valid && (c < minimum || c > 0x10FFFF || isSurrogate(c)))
			valid = false;
		if (!valid) {
			out += static_cast<wchar_t>(ReplacementCharacter);
			++i;
			continue;
		}
		out += static_cast<wchar_t>(c);
		i += length;
	}
	return out;
}

std::wstring fromUtf8(const char* text) { return text ? fromUtf8(std::string(text)) : std::wstring(); }

std::wstring fromUtf16(const char16_t* units, size_t count)
{
	std::wstring out;
	out.reserve(count);
	for (size_t i = 0; i < count; ++i) {
		const char32_t unit = units[i];
		if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
			out += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
			++i;
		} else if (isSurrogate(unit)) {
			out += static_cast<wchar_t>(ReplacementCharacter);
		} else {
			out += static_cast<wchar_t>(unit);
		}
	}
	return out;
}

std::u16string toUtf16(const std::wstring& text)
{
	std::u16string out;
	out.reserve(text.size());
	for (wchar_t wide : text) {
		char32_t c = static_cast<char32_t>(wide);
		if (c > 0x10FFFF || isSurrogate(c))
			c = ReplacementCharacter;
		if (c >= 0x10000) {
			c -= 0x10000;
			out += static_cast<char16_t>(0xD800 + (c >> 10));
			out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
		} else {
			out += static_cast<char16_t>(c);
		}
	}
	return out;
}

} // namespace korvix
