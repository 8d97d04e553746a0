/*
 * Checks conversion between wide strings, UTF-8 and UTF-16 against fixed values, where malformed
 * input turns into U+FFFD instead of failing the call.
 */
#include "engine/core/TextConversion.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

TEST(TextConversion, Utf8RoundTripsEveryPlane)
{
	const std::wstring text = L"a\u00e9\u20ac\U0001F600z";
	EXPECT_EQ(toUtf8(text), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z");
	EXPECT_EQ(fromUtf8(toUtf8(text)), text);
}

TEST(TextConversion, InvalidUtf8BecomesReplacementCharacters)
{
	struct SCase
	{
		const char* Input;
		std::wstring Expected;
	};
	// Each refused byte gives its own U+FFFD, so the three bytes of the encoded surrogate give
	// three.
	const SCase cases[] = {
		{"\xff", L"\ufffd"},
		{"a\xc3", L"a\ufffd"},             // cut short
		{"\xc0\xaf", L"\ufffd\ufffd"},     // overlong
		{"\xed\xa0\x80", L"\ufffd\ufffd\ufffd"}, // encoded surrogate
		{"\xf4\x90\x80\x80", L"\ufffd\ufffd\ufffd\ufffd"}, // above U+10FFFF
	};
	for (const auto& c : cases)
		EXPECT_EQ(fromUtf8(c.Input), c.Expected) << c.Input;
}

TEST(TextConversion, Utf16JoinsPairsAndReplacesLoneSurrogates)
{
	// The pair joins as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the 0x41 after it is a plain A.
	const char16_t pair[] = {0xD83D, 0xDE00, 0x41};
	EXPECT_EQ(fromUtf16(pair, 3), L"\U0001F600A");
	const char16_t lone[] = {0xDC00, 0x41, 0xD800};
	EXPECT_EQ(fromUtf16(lone, 3), L"\ufffdA\ufffd");
	EXPECT_EQ(toUtf16(L"\U0001F600"), std::u16string(u"\U0001F600"));
	EXPECT_EQ(toUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xef\xbf\xbd");
}

} // namespace
} // namespace korvix
