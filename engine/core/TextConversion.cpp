#include "engine/core/TextConversion.h"

#include <cstdint>
#include <cstring>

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

// Joins surrogate pairs; lone surrogates become U+FFFD. Never more
// characters than units, each written after its units are read.
template <class UnitAt>
size_t decodeUtf16(size_t count, UnitAt unitAt, wchar_t* out)
{
	wchar_t* target = out;
	for (size_t i = 0; i < count; ++i) {
		const char32_t unit = unitAt(i);
		if (unit < 0xD800 || unit > 0xDFFF) {
			*target++ = static_cast<wchar_t>(unit);
			continue;
		}
		if (unit <= 0xDBFF && i + 1 < count) {
			const char32_t next = unitAt(i + 1);
			if (next >= 0xDC00 && next <= 0xDFFF) {
				*target++ = static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
				++i;
				continue;
			}
		}
		*target++ = static_cast<wchar_t>(ReplacementCharacter);
	}
	return static_cast<size_t>(target - out);
}

template <class UnitAt>
size_t decodeUtf32(size_t count, UnitAt unitAt, wchar_t* out)
{
	for (size_t i = 0; i < count; ++i) {
		const char32_t c = unitAt(i);
		out[i] = static_cast<wchar_t>(c > 0x10FFFF || isSurrogate(c) ? ReplacementCharacter : c);
	}
	return count;
}

// A string of room characters, cut to what decode wrote.
template <class Decode>
std::wstring decodeToString(size_t room, Decode decode)
{
	std::wstring out(room, L'\0');
	out.resize(decode(out.data()));
	return out;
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

std::wstring fromUtf8(const std::string& text) { return fromUtf8(text.data(), text.size()); }

std::wstring fromUtf8(const char* text, size_t size)
{
	if (!text)
		return std::wstring();
	return decodeToString(size, [&](wchar_t* out) {
		return decodeUtf8(reinterpret_cast<const unsigned char*>(text), size, out);
	});
}

size_t decodeUtf8(const unsigned char* text, size_t size, wchar_t* out)
{
	constexpr uint64_t HighBits = 0x8080808080808080ull;
	wchar_t* target = out;
	size_t i = 0;
	while (i < size) {
		// ASCII runs, eight bytes at a time
		uint64_t block = HighBits;
		if (i + 8 <= size)
			std::memcpy(&block, text + i, 8);
		if ((block & HighBits) == 0) {
			for (size_t k = 0; k < 8; ++k)
				target[k] = static_cast<wchar_t>(text[i + k]);
			target += 8;
			i += 8;
			continue;
		}
		const unsigned char lead = text[i];
		size_t length = 0;
		char32_t c = 0;
		char32_t minimum = 0;
		if (lead < 0x80) {
			*target++ = static_cast<wchar_t>(lead);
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
			const unsigned char next = text[i + k];
			if ((next & 0xC0) != 0x80)
				valid = false;
			else
				c = (c << 6) | (next & 0x3F);
		}
		if (valid && (c < minimum || c > 0x10FFFF || isSurrogate(c)))
			valid = false;
		if (!valid) {
			*target++ = static_cast<wchar_t>(ReplacementCharacter);
			++i;
			continue;
		}
		*target++ = static_cast<wchar_t>(c);
		i += length;
	}
	return static_cast<size_t>(target - out);
}

std::wstring fromUtf8(const char* text) { return text ? fromUtf8(std::string(text)) : std::wstring(); }

std::wstring fromUtf16(const char16_t* units, size_t count)
{
	return decodeToString(
	    count, [&](wchar_t* out) { return decodeUtf16(count, [units](size_t i) -> char32_t { return units[i]; }, out); });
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

size_t decodeUtf16LE(const unsigned char* b, size_t size, wchar_t* out)
{
	return decodeUtf16(size / 2, [b](size_t i) -> char32_t { return b[2 * i] | (b[2 * i + 1] << 8); }, out);
}

size_t decodeUtf16BE(const unsigned char* b, size_t size, wchar_t* out)
{
	return decodeUtf16(size / 2, [b](size_t i) -> char32_t { return (b[2 * i] << 8) | b[2 * i + 1]; }, out);
}

size_t decodeUtf32LE(const unsigned char* b, size_t size, wchar_t* out)
{
	return decodeUtf32(
	    size / 4,
	    [b](size_t i) -> char32_t {
		    const unsigned char* u = b + 4 * i;
		    return char32_t(u[0]) | (char32_t(u[1]) << 8) | (char32_t(u[2]) << 16) | (char32_t(u[3]) << 24);
	    },
	    out);
}

size_t decodeUtf32BE(const unsigned char* b, size_t size, wchar_t* out)
{
	return decodeUtf32(
	    size / 4,
	    [b](size_t i) -> char32_t {
		    const unsigned char* u = b + 4 * i;
		    return char32_t(u[3]) | (char32_t(u[2]) << 8) | (char32_t(u[1]) << 16) | (char32_t(u[0]) << 24);
	    },
	    out);
}

size_t decodeLatin1(const unsigned char* b, size_t size, wchar_t* out)
{
	for (size_t i = 0; i < size; ++i)
		out[i] = static_cast<wchar_t>(b[i]);
	return size;
}

namespace {

// A byte form decoded into a string, from a pointer that may be null.
std::wstring fromBytes(const void* bytes, size_t size, size_t room,
                       size_t (*decode)(const unsigned char*, size_t, wchar_t*))
{
	if (!bytes)
		return std::wstring();
	return decodeToString(room, [&](wchar_t* out) { return decode(static_cast<const unsigned char*>(bytes), size, out); });
}

} // namespace

std::wstring fromUtf16LE(const void* bytes, size_t size) { return fromBytes(bytes, size, size / 2, decodeUtf16LE); }
std::wstring fromUtf16BE(const void* bytes, size_t size) { return fromBytes(bytes, size, size / 2, decodeUtf16BE); }
std::wstring fromUtf32LE(const void* bytes, size_t size) { return fromBytes(bytes, size, size / 4, decodeUtf32LE); }
std::wstring fromUtf32BE(const void* bytes, size_t size) { return fromBytes(bytes, size, size / 4, decodeUtf32BE); }
std::wstring fromLatin1(const void* bytes, size_t size) { return fromBytes(bytes, size, size, decodeLatin1); }

void appendUtf16LE(std::string& out, std::wstring_view text)
{
	out.reserve(out.size() + 2 * text.size());
	auto appendUnit = [&out](char32_t unit) {
		out += static_cast<char>(unit & 0xFF);
		out += static_cast<char>(unit >> 8);
	};
	for (wchar_t wide : text) {
		char32_t c = static_cast<char32_t>(wide);
		if (c > 0x10FFFF || isSurrogate(c))
			c = ReplacementCharacter;
		if (c >= 0x10000) {
			c -= 0x10000;
			appendUnit(0xD800 + (c >> 10));
			appendUnit(0xDC00 + (c & 0x3FF));
		} else {
			appendUnit(c);
		}
	}
}

} // namespace korvix
