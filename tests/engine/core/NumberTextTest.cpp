/*
 * Checks number formatting that matches the C locale, and strict reading. The scan functions read
 * within a given length and answer how many characters they took, 0 if no number in range stands
 * at the start; the parse functions accept only a text that is a number as a whole. The wide forms
 * are held to the same behaviour.
 */
#include "engine/core/NumberText.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

namespace korvix {
namespace {

TEST(NumberTextTest, FormatsLikeTheCLocale)
{
	EXPECT_EQ(formatFloat(0.0), "0.000000");
	EXPECT_EQ(formatFloat(1.5), "1.500000");
	// -2.25 is exact in binary, so this is a true tie and goes to the even digit.
	EXPECT_EQ(formatFloat(-2.25, 1), "-2.2");
	EXPECT_EQ(formatFloat(1234567.0, 0), "1234567");
	EXPECT_EQ(formatFloat(0.1, 3), "0.100");
	EXPECT_EQ(formatFloat(1e20, 2), "100000000000000000000.00");
	EXPECT_EQ(formatFloat(INFINITY), "inf");
	// the C library in the C locale is the reference
	for (const double value : {-1e308, 123.456, 5e-7, -0.0, 0.5, 1.5, 2.5, 1.0 / 3.0}) {
		for (const int decimals : {0, 2, 6, 17}) {
			// The longest case is -1e308 with 17 decimals: sign, 309 digits, point, 17 digits and
			// terminator make 329 characters.
			char expected[400];
			std::snprintf(expected, sizeof(expected), "%.*f", decimals, value);
			EXPECT_EQ(formatFloat(value, decimals), expected) << value << " " << decimals;
		}
	}
	EXPECT_EQ(formatFloatW(3.5, 2), L"3.50");

	EXPECT_EQ(formatHex(0), "00000000");
	EXPECT_EQ(formatHex(0xdeadBEEF), "deadbeef");
	// The second argument is a least width: shorter values are filled with zeros, longer ones are
	// not cut.
	EXPECT_EQ(formatHex(0xff, 4), "00ff");
	EXPECT_EQ(formatHex(0x12345, 2), "12345");
}

TEST(NumberTextTest, ScanTakesTheNumberAtTheStart)
{
	// Taken includes leading blanks: "  -2.5e2 px" takes 2 + 6 = 8. A comma ends the number, and
	// an "e" without digits is left unread.
	const struct
	{
		const char* Text;
		size_t Taken;
		double Value;
	} cases[] = {
		{"1.5", 3, 1.5},
		{"  -2.5e2 px", 8, -250},
		{"+7", 2, 7},
		{"3,25", 1, 3},
		{".5", 2, 0.5},
		{"1e", 1, 1},
		{"abc", 0, 0},
		{"", 0, 0},
		{"-", 0, 0},
		{"+-1", 0, 0},
		{"+ 1", 0, 0},
		{"1e999", 0, 0},
	};
	for (const auto& entry : cases) {
		double value = 0;
		EXPECT_EQ(scanFloat(entry.Text, std::strlen(entry.Text), value), entry.Taken) << entry.Text;
		EXPECT_EQ(value, entry.Value) << entry.Text;
	}
	// the length bounds the read: no terminator needed
	double value = 0;
	EXPECT_EQ(scanFloat("12345", 2, value), 2u);
	EXPECT_EQ(value, 12);
	EXPECT_EQ(scanFloat(nullptr, 4, value), 0u);
}

TEST(NumberTextTest, ScanIntRefusesOverflow)
{
	const struct
	{
		const char* Text;
		size_t Taken;
		int32_t Value;
	} cases[] = {
		{"42", 2, 42},
		{" -17;", 4, -17},
		{"2147483647", 10, INT32_MAX},
		{"-2147483648", 11, INT32_MIN},
		{"2147483648", 0, 5},
		{"1.9", 1, 1},
		{"x1", 0, 5},
	};
	for (const auto& entry : cases) {
		// 5 marks an untouched output: "2147483648" is one past the limit, so nothing is taken and
		// the 5 stays.
		int32_t value = 5;
		EXPECT_EQ(scanInt(entry.Text, std::strlen(entry.Text), value), entry.Taken) << entry.Text;
		EXPECT_EQ(value, entry.Value) << entry.Text;
	}
}

TEST(NumberTextTest, ParseWantsTheWholeText)
{
	double number = 0;
	EXPECT_TRUE(parseFloat(" 2.5 ", number));
	EXPECT_EQ(number, 2.5);
	EXPECT_FALSE(parseFloat("2.5x", number));
	EXPECT_FALSE(parseFloat("", number));
	// The two refused texts left the earlier result in place.
	EXPECT_EQ(number, 2.5);

	int32_t integer = 0;
	EXPECT_TRUE(parseInt("-12", integer));
	EXPECT_EQ(integer, -12);
	EXPECT_FALSE(parseInt("12 13", integer));

	EXPECT_TRUE(parseFloatW(L"0.25", number));
	EXPECT_EQ(number, 0.25);
	// a non-ASCII character is no digit
	EXPECT_FALSE(parseFloatW(L"1\u0663", number));
	EXPECT_TRUE(parseIntW(L"+99", integer));
	EXPECT_EQ(integer, 99);

	const std::wstring wide = L"-3.5\u00e9";
	EXPECT_EQ(scanFloatW(wide.data(), wide.size(), number), 4u);
	EXPECT_EQ(number, -3.5);
	EXPECT_EQ(scanIntW(L"77\u4e00", 3, integer), 2u);
	EXPECT_EQ(integer, 77);
}

} // namespace
} // namespace korvix
