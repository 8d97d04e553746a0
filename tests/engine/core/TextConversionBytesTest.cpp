/*
 * Checks the decoding of file bytes into wide text and the writing of UTF-16LE. The from functions
 * return a string, while the decode functions write into the caller's buffer and answer the number
 * of characters. A lone surrogate or a value above the code range becomes one U+FFFD, and a unit
 * cut off by the end of the input is dropped.
 */
#include "engine/core/TextConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace korvix {
namespace {

// The byte forms that files use: UTF-16 and UTF-32 in both orders, ISO 8859-1.
TEST(TextConversionBytesTest, Decoding)
{
	using Decoder = std::wstring (*)(const void*, size_t);
	// The byte strings contain zeros, so each is built with its length; a bare literal would end
	// at the first zero. U+1F600 is the surrogate pair D83D DE00, which little endian stores as 3D
	// D8 00 DE. Some literals are split so that a following "A" is not read as part of the hex
	// escape.
	const struct
	{
		const char* Name;
		Decoder Decode;
		std::string Bytes;
		std::wstring Expected;
	} cases[] = {
	    {"UTF-16LE pair", fromUtf16LE, std::string("A\0\x3D\xD8\x00\xDE", 6), L"A\U0001F600"},
	    {"UTF-16BE pair", fromUtf16BE, std::string("\0A\xD8\x3D\xDE\x00", 6), L"A\U0001F600"},
	    {"UTF-16LE lone high surrogate", fromUtf16LE, std::string("\x3D\xD8" "A\0", 4), L"\uFFFDA"},
	    {"UTF-16LE lone low surrogate", fromUtf16LE, std::string("\x00\xDE", 2), L"\uFFFD"},
	    {"UTF-16LE high surrogate at the end", fromUtf16LE, std::string("\x3D\xD8", 2), L"\uFFFD"},
	    {"UTF-16LE odd byte dropped", fromUtf16LE, std::string("A\0B", 3), L"A"},
	    {"UTF-32LE", fromUtf32LE, std::string("\x00\xF6\x01\x00" "A\0\0\0", 8), L"\U0001F600A"},
	    {"UTF-32BE", fromUtf32BE, std::string("\x00\x01\xF6\x00\0\0\0A", 8), L"\U0001F600A"},
	    {"UTF-32LE above the code range", fromUtf32LE, std::string("\0\0\x11\0", 4), L"\uFFFD"},
	    {"UTF-32LE surrogate", fromUtf32LE, std::string("\x00\xD8\0\0", 4), L"\uFFFD"},
	    {"UTF-32LE partial unit dropped", fromUtf32LE, std::string("A\0\0\0B\0", 6), L"A"},
	    {"ISO 8859-1", fromLatin1, std::string("\xE9\xFF" "a", 3), L"\u00E9\u00FFa"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.Decode(c.Bytes.data(), c.Bytes.size()), c.Expected) << c.Name;
	// Null gives an empty text even with a length other than zero.
	EXPECT_EQ(fromUtf16LE(nullptr, 4), L"");
	EXPECT_EQ(fromUtf8("a\xC3\xA9z", 3), L"a\u00E9");
}

// Long texts go by blocks of plain characters: one character that needs
// decoding, at every place around the block edges, and the same decoded over
// the bytes themselves, as the XML reader does with a file it reads.
TEST(TextConversionBytesTest, LongTextsAtEveryBlockPosition)
{
	using BlockDecoder = size_t (*)(const unsigned char*, size_t, wchar_t*);
	const struct
	{
		const char* Name;
		BlockDecoder Decode;
		int UnitSize;
		bool BigEndian;
		std::string Special;
		std::wstring Decoded;
	} cases[] = {
	    {"UTF-8 two bytes", decodeUtf8, 1, false, "\xC3\xA9", L"\u00E9"},
	    {"UTF-8 four bytes", decodeUtf8, 1, false, "\xF0\x9F\x98\x80", L"\U0001F600"},
	    {"UTF-8 lead byte alone", decodeUtf8, 1, false, "\xC3", L"\uFFFD"},
	    {"ISO 8859-1", decodeLatin1, 1, false, "\xE9", L"\u00E9"},
	    {"UTF-16LE pair", decodeUtf16LE, 2, false, std::string("\x3D\xD8\x00\xDE", 4), L"\U0001F600"},
	    {"UTF-16LE lone surrogate", decodeUtf16LE, 2, false, std::string("\x3D\xD8", 2), L"\uFFFD"},
	    {"UTF-16BE pair", decodeUtf16BE, 2, true, std::string("\xD8\x3D\xDE\x00", 4), L"\U0001F600"},
	    {"UTF-16BE above the Latin range", decodeUtf16BE, 2, true, std::string("\x20\xAC", 2), L"\u20AC"},
	    {"UTF-32LE", decodeUtf32LE, 4, false, std::string("\x00\xF6\x01\x00", 4), L"\U0001F600"},
	    {"UTF-32LE above the code range", decodeUtf32LE, 4, false, std::string("\0\0\x11\0", 4), L"\uFFFD"},
	    {"UTF-32BE", decodeUtf32BE, 4, true, std::string("\x00\x01\xF6\x00", 4), L"\U0001F600"},
	    {"UTF-32BE surrogate", decodeUtf32BE, 4, true, std::string("\0\0\xDC\x00", 4), L"\uFFFD"},
	};
	// ASCII only, so each character is one unit in all the encodings below. Its 41 characters
	// leave at least 7 after the special one at the last position, 34.
	const std::wstring plain = L"<Node Name=\"sprite_12\" X=\"12.5\" Y=\"-40\"/>";
	// Writes each character as a single unit, which is enough for plain. With two bytes, 'A'
	// becomes 00 41 in big endian and 41 00 in little endian.
	auto encode = [](const std::wstring& text, int unitSize, bool bigEndian) {
		std::string bytes;
		for (wchar_t c : text)
			for (int i = 0; i < unitSize; ++i)
				bytes += static_cast<char>(static_cast<uint32_t>(c) >> (8 * (bigEndian ? unitSize - 1 - i : i)));
		return bytes;
	};
	for (const auto& c : cases) {
		for (size_t at = 0; at <= 34; ++at) {
			const std::string bytes = encode(plain.substr(0, at), c.UnitSize, c.BigEndian) + c.Special +
			                          encode(plain.substr(at), c.UnitSize, c.BigEndian);
			const std::wstring expected = plain.substr(0, at) + c.Decoded + plain.substr(at);
			const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());

			// One place per input byte is enough, as no character comes from less than one byte.
			std::vector<wchar_t> out(bytes.size());
			out.resize(c.Decode(in, bytes.size(), out.data()));
			EXPECT_EQ(std::wstring(out.begin(), out.end()), expected) << c.Name << " at " << at;

			// The bytes lie at the very end of the buffer while the output starts at its front.
			// Each byte read yields at most one wchar_t, so thanks to the one extra place the
			// output for the bytes read so far ends at least one wchar_t before the next unread
			// byte. A decoder that writes ahead of what it has read would spoil its own input.
			std::vector<wchar_t> shared(bytes.size() + 1);
			unsigned char* tail = reinterpret_cast<unsigned char*>(shared.data() + shared.size()) - bytes.size();
			std::copy(bytes.begin(), bytes.end(), tail);
			const size_t length = c.Decode(tail, bytes.size(), shared.data());
			EXPECT_EQ(std::wstring(shared.data(), length), expected) << c.Name << " over its bytes at " << at;
		}
	}
}

TEST(TextConversionBytesTest, Utf16LEEncoding)
{
	// The text already there must stay in front: 1 byte for it, then 2 + 2 + 4 + 2 make 11.
	std::string bytes = "x";
	appendUtf16LE(bytes, L"A\u00E9\U0001F600\xD800");
	EXPECT_EQ(bytes, std::string("xA\0\xE9\0\x3D\xD8\x00\xDE\xFD\xFF", 11));
	// Starts after the "x". The lone surrogate does not survive the round trip, since it was
	// written as U+FFFD.
	EXPECT_EQ(fromUtf16LE(bytes.data() + 1, bytes.size() - 1), L"A\u00E9\U0001F600\uFFFD");
}

} // namespace
} // namespace korvix
