#include "engine/core/TextConversion.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

// The byte forms that files use: UTF-16 and UTF-32 in both orders, ISO 8859-1.
TEST(TextConversionBytesTest, Decoding)
{
	using Decoder = std::wstring (*)(const void*, size_t);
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
	EXPECT_EQ(fromUtf16LE(nullptr, 4), L"");
	EXPECT_EQ(fromUtf8("a\xC3\xA9z", 3), L"a\u00E9");
}

TEST(TextConversionBytesTest, Utf16LEEncoding)
{
	std::string bytes = "x";
	appendUtf16LE(bytes, L"A\u00E9\U0001F600\xD800");
	EXPECT_EQ(bytes, std::string("xA\0\xE9\0\x3D\xD8\x00\xDE\xFD\xFF", 11));
	EXPECT_EQ(fromUtf16LE(bytes.data() + 1, bytes.size() - 1), L"A\u00E9\U0001F600\uFFFD");
}

} // namespace
} // namespace korvix
