/*
 * Converts between wide text of one code point per wchar_t and UTF-8, UTF-16, UTF-32 and ISO
 * 8859-1. Each decoder alternates between two paths: a block routine widens runs that need no
 * checking, and when it stops, a scalar loop handles a block's worth of units with full validation
 * before blocks are tried again. The raw decoders write into a buffer and answer the count; the
 * string forms give them a string of the largest possible size and cut it afterwards. Both paths
 * must agree on every input, because which one sees a unit depends only on its position and
 * neighbours.
 */
#include "engine/core/TextConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvix {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The lead byte tells the length and each following byte carries six bits: U+20AC gives 0xE2,
// 0x82, 0xAC.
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
// characters than units, each written after its units are read. plainUnits(i,
// target) widens a run of units from unit i that needs no decoding and answers
// how many it took.
template <class UnitAt, class PlainUnits>
size_t decodeUtf16(size_t count, UnitAt unitAt, PlainUnits plainUnits, wchar_t* out)
{
	wchar_t* target = out;
	size_t i = 0;
	while (i < count) {
		// This may be 0. The scalar loop below still consumes at least one unit, so the outer loop
		// always ends.
		const size_t plain = plainUnits(i, target);
		i += plain;
		target += plain;
		// a block's worth one unit at a time, then blocks again
		for (const size_t stop = std::min(count, i + 8); i < stop; ++i) {
			const char32_t unit = unitAt(i);
			if (unit < 0xD800 || unit > 0xDFFF) {
				*target++ = static_cast<wchar_t>(unit);
				continue;
			}
			// The bound is count, not stop: a pair may straddle the end of the scalar run, and i
			// then ends one past stop.
			if (unit <= 0xDBFF && i + 1 < count) {
				// 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. If the next
				// unit is no low surrogate, only this one is replaced and the next is decoded on
				// its own.
				const char32_t next = unitAt(i + 1);
				if (next >= 0xDC00 && next <= 0xDFFF) {
					*target++ = static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
					++i;
					continue;
				}
			}
			*target++ = static_cast<wchar_t>(ReplacementCharacter);
		}
	}
	return static_cast<size_t>(target - out);
}

// One character per unit, valid or not, so i indexes input and output alike and the answer is
// count.
template <class UnitAt, class PlainUnits>
size_t decodeUtf32(size_t count, UnitAt unitAt, PlainUnits plainUnits, wchar_t* out)
{
	size_t i = 0;
	while (i < count) {
		i += plainUnits(i, out + i);
		for (const size_t stop = std::min(count, i + 4); i < stop; ++i) {
			const char32_t c = unitAt(i);
			out[i] = static_cast<wchar_t>(c > 0x10FFFF || isSurrogate(c) ? ReplacementCharacter : c);
		}
	}
	return count;
}

// A string of room characters, cut to what decode wrote.
template <class Decode>
std::wstring decodeToString(size_t room, Decode decode)
{
	// room must be an upper bound on what decode writes, since decode gets no size to check
	// against; the resize then only shrinks.
	std::wstring out(room, L'\0');
	out.resize(decode(out.data()));
	return out;
}

// Runs of plain characters, a block at a time: each answers how many bytes
// it took (0 when the block at hand is not plain), having written one
// character per unit. Every block is loaded before its characters are stored.
#if defined(__SSE2__)
// Sixteen bytes below 0x80 (UTF-8), or any sixteen bytes (ISO 8859-1).
size_t widenBytes(const unsigned char* in, size_t size, wchar_t* out, bool asciiOnly)
{
	const __m128i zero = _mm_setzero_si128();
	size_t i = 0;
	for (; i + 16 <= size; i += 16, out += 16) {
		const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
		// The mask gathers the top bit of each byte, so it is nonzero as soon as one byte is 0x80
		// or above. The whole block is then left to the scalar loop.
		if (asciiOnly && _mm_movemask_epi8(bytes) != 0)
			break;
		// Interleaving with zero widens bytes to 16 bits here and to 32 bits in the stores below,
		// which relies on a 32-bit wchar_t.
		const __m128i low = _mm_unpacklo_epi8(bytes, zero);
		const __m128i high = _mm_unpackhi_epi8(bytes, zero);
		_mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(low, zero));
		_mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(low, zero));
		_mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpacklo_epi16(high, zero));
		_mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm_unpackhi_epi16(high, zero));
	}
	return i;
}

// Eight UTF-16 units without surrogates.
size_t widenUtf16(const unsigned char* in, size_t size, wchar_t* out, bool bigEndian)
{
	const __m128i zero = _mm_setzero_si128();
	// The surrogates 0xD800 to 0xDFFF are exactly the units whose top five bits are 11011, so one
	// mask and one comparison find them.
	const __m128i surrogateMask = _mm_set1_epi16(static_cast<short>(0xF800));
	const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
	size_t i = 0;
	for (; i + 16 <= size; i += 16, out += 8) {
		__m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
		// Swapped before the test, which needs the units' real values.
		if (bigEndian)
			units = _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8));
		if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, surrogateMask), surrogate)) != 0)
			break;
		_mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(units, zero));
		_mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(units, zero));
	}
	return i;
}

// Four UTF-32 units that are valid code points.
size_t copyUtf32(const unsigned char* in, size_t size, wchar_t* out, bool bigEndian)
{
	// Selects one inner byte for the swap below: the outer bytes move by 24 bits, and the inner
	// ones move by 8 and are masked to drop their neighbours.
	const __m128i byteMask = _mm_set1_epi32(0xFF00);
	const __m128i planeLimit = _mm_set1_epi32(0x10);
	const __m128i surrogate = _mm_set1_epi32(0xD800 >> 11);
	size_t i = 0;
	for (; i + 16 <= size; i += 16, out += 4) {
		__m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
		if (bigEndian)
			units = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(units, 24), _mm_srli_epi32(units, 24)),
			                     _mm_or_si128(_mm_and_si128(_mm_slli_epi32(units, 8), _mm_slli_epi32(byteMask, 8)),
			                                  _mm_and_si128(_mm_srli_epi32(units, 8), byteMask)));
		// The comparison is signed, but after the shift a unit is at most 0xFFFF, so one with its
		// top bit set still counts as too large.
		const __m128i abovePlanes = _mm_cmpgt_epi32(_mm_srli_epi32(units, 16), planeLimit);
		// 0xD800 and 0xDFFF both give 0x1B when shifted by 11, and no value outside that range
		// does.
		const __m128i surrogates = _mm_cmpeq_epi32(_mm_srli_epi32(units, 11), surrogate);
		if (_mm_movemask_epi8(_mm_or_si128(abovePlanes, surrogates)) != 0)
			break;
		_mm_storeu_si128(reinterpret_cast<__m128i*>(out), units);
	}
	return i;
}
#else
// Without SSE2 no run is ever plain, and the scalar loops do all the work with the same result.
size_t widenBytes(const unsigned char*, size_t, wchar_t*, bool) { return 0; }
size_t widenUtf16(const unsigned char*, size_t, wchar_t*, bool) { return 0; }
size_t copyUtf32(const unsigned char*, size_t, wchar_t*, bool) { return 0; }
#endif

} // namespace

std::string toUtf8(const std::wstring& text)
{
	std::string out;
	// Exact for ASCII text; other characters take more bytes and may make the string grow.
	out.reserve(text.size());
	// The cast is unsigned, so a negative wchar_t becomes a huge value and is replaced like any
	// other invalid one.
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
	// Each character consumes at least one byte, so size characters are room enough.
	return decodeToString(size, [&](wchar_t* out) {
		return decodeUtf8(reinterpret_cast<const unsigned char*>(text), size, out);
	});
}

size_t decodeUtf8(const unsigned char* text, size_t size, wchar_t* out)
{
	wchar_t* target = out;
	size_t i = 0;
	while (i < size) {
		const size_t plain = widenBytes(text + i, size - i, target, true);
		i += plain;
		target += plain;
		// a block's worth one character at a time, then blocks again
		for (const size_t stop = std::min(size, i + 16); i < stop;) {
			const unsigned char lead = text[i];
			size_t length = 0;
			char32_t c = 0;
			// The smallest value that needs this length. Longer spellings are refused: 0xC0 0x80
			// decodes to 0, below 0x80.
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
			// length is still 0 for a stray continuation byte or a lead of 0xF8 and above; a
			// sequence cut off by the end of the text fails here too, before any byte past it is
			// read.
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
				// Only the lead is skipped and the bytes after it are tried afresh. 0xE2 0x82 at
				// the end gives two replacements, while 0xE2 followed by 'A' gives one and keeps
				// the 'A'.
				++i;
				continue;
			}
			*target++ = static_cast<wchar_t>(c);
			// May pass stop, but not size, as checked above.
			i += length;
		}
	}
	return static_cast<size_t>(target - out);
}

// Ends at the first zero character; the overload with a size keeps zeros inside the text.
std::wstring fromUtf8(const char* text) { return text ? fromUtf8(std::string(text)) : std::wstring(); }

std::wstring fromUtf16(const char16_t* units, size_t count)
{
	// The block step always answers 0 here, so each unit goes through the scalar loop.
	return decodeToString(count, [&](wchar_t* out) {
		return decodeUtf16(
		    count, [units](size_t i) -> char32_t { return units[i]; }, [](size_t, wchar_t*) { return size_t(0); },
		    out);
	});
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
			// Leaves 20 bits, ten for each half: U+1F600 becomes 0xF600, giving 0xD83D and 0xDE00.
			c -= 0x10000;
			out += static_cast<char16_t>(0xD800 + (c >> 10));
			out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
		} else {
			out += static_cast<char16_t>(c);
		}
	}
	return out;
}

namespace {

// decodeUtf16 counts units and widenUtf16 counts bytes, hence the 2 * i going in and the / 2
// coming out. An odd last byte is outside size / 2 units and is never decoded.
template <bool BigEndian>
size_t decodeUtf16Bytes(const unsigned char* b, size_t size, wchar_t* out)
{
	return decodeUtf16(
	    size / 2,
	    [b](size_t i) -> char32_t {
		    const unsigned char* u = b + 2 * i;
		    return BigEndian ? (u[0] << 8) | u[1] : u[0] | (u[1] << 8);
	    },
	    [b, size](size_t i, wchar_t* target) { return widenUtf16(b + 2 * i, size - 2 * i, target, BigEndian) / 2; },
	    out);
}

template <bool BigEndian>
size_t decodeUtf32Bytes(const unsigned char* b, size_t size, wchar_t* out)
{
	return decodeUtf32(
	    size / 4,
	    [b](size_t i) -> char32_t {
		    const unsigned char* u = b + 4 * i;
		    // Each byte is widened to char32_t first, since shifting a promoted int by 24 could
		    // reach its sign bit.
		    return BigEndian ? char32_t(u[3]) | (char32_t(u[2]) << 8) | (char32_t(u[1]) << 16) | (char32_t(u[0]) << 24)
		                     : char32_t(u[0]) | (char32_t(u[1]) << 8) | (char32_t(u[2]) << 16) | (char32_t(u[3]) << 24);
	    },
	    [b, size](size_t i, wchar_t* target) { return copyUtf32(b + 4 * i, size - 4 * i, target, BigEndian) / 4; },
	    out);
}

} // namespace

size_t decodeUtf16LE(const unsigned char* b, size_t size, wchar_t* out) { return decodeUtf16Bytes<false>(b, size, out); }
size_t decodeUtf16BE(const unsigned char* b, size_t size, wchar_t* out) { return decodeUtf16Bytes<true>(b, size, out); }
size_t decodeUtf32LE(const unsigned char* b, size_t size, wchar_t* out) { return decodeUtf32Bytes<false>(b, size, out); }
size_t decodeUtf32BE(const unsigned char* b, size_t size, wchar_t* out) { return decodeUtf32Bytes<true>(b, size, out); }

size_t decodeLatin1(const unsigned char* b, size_t size, wchar_t* out)
{
	// No byte value is refused, so blocks stop only when fewer than 16 bytes remain; the loop
	// below finishes the tail.
	const size_t plain = widenBytes(b, size, out, false);
	for (size_t i = plain; i < size; ++i)
		out[i] = static_cast<wchar_t>(b[i]);
	return size;
}

namespace {

// A byte form decoded into a string, from a pointer that may be null.
std::wstring fromBytes(const void* bytes, size_t size, size_t room,
                       size_t (*decode)(const unsigned char*, size_t, wchar_t*))
{
	// Checked before room is allocated, so null gives an empty text whatever the size.
	if (!bytes)
		return std::wstring();
	// room counts characters while size counts bytes; callers divide by the unit's width.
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
	// Two bytes per character is the least needed; each surrogate pair adds two more.
	out.reserve(out.size() + 2 * text.size());
	// Low byte first. unit must fit in 16 bits, which the split into surrogates below ensures.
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
