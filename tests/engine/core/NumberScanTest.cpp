/*
 * Checks the lenient number scanners, which pull numbers out of free text and skip the rest.
 * scanNumbersW fills up to a given count of doubles; the vector and pair parsers take the first
 * numbers and put 0 for missing ones. parseIntList and strtol10W know only signed runs of digits,
 * the latter only at the very start of the text.
 */
#include "engine/core/NumberScan.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace korvix {
namespace {

TEST(NumberScanTest, PicksNumbersOutOfFreeText)
{
	// A point counts after a digit or a minus but not on its own: "-.5 .5" gives -0.5 and 5, and
	// "1.2.3" gives 1.2 and then 3.
	const struct
	{
		const wchar_t* Text;
		size_t Found;
		double First;
		double Second;
		double Third;
	} cases[] = {
		{L"-500,2.9", 2, -500, 2.9, 0},
		{L"7", 1, 7, 0, 0},
		{L"", 0, 0, 0, 0},
		{L"x", 0, 0, 0, 0},
		// "+" separates, so a plus-signed number reads as the number
		{L"+5;+6", 2, 5, 6, 0},
		// a lone "-" separates and the scan moves on
		{L"-", 0, 0, 0, 0},
		{L"- -;-x4", 1, 4, 0, 0},
		{L"--3", 1, -3, 0, 0},
		{L"5-3", 2, 5, -3, 0},
		{L"-.5 .5", 2, -0.5, 5, 0},
		{L"1.5e3;2E-2;3e+1", 3, 1500, 0.02, 30},
		// an "e" without digits after it is no exponent
		{L"2e;4e-", 2, 2, 4, 0},
		{L"1.2.3", 2, 1.2, 3, 0},
		{L"x=10 y=-20.25 z=0.125", 3, 10, -20.25, 0.125},
		// at most three are taken
		{L"1 2 3 4 5", 3, 1, 2, 3},
		// integers beyond float precision stay exact
		{L"16777217,123456789012", 2, 16777217.0, 123456789012.0, 0},
		{L"1e999,-1e999,1e-999", 3, INFINITY, -INFINITY, 0},
		{L"00012.50", 1, 12.5, 0, 0},
	};
	for (const auto& c : cases) {
		// Filled with -1, so the zeros expected in unused places show that the scan writes them
		// itself.
		double values[3] = {-1, -1, -1};
		EXPECT_EQ(scanNumbersW(c.Text, values, 3), c.Found) << c.Text;
		EXPECT_DOUBLE_EQ(values[0], c.First) << c.Text;
		EXPECT_DOUBLE_EQ(values[1], c.Second) << c.Text;
		EXPECT_DOUBLE_EQ(values[2], c.Third) << c.Text;
	}
}

TEST(NumberScanTest, VectorsAndPairsTakeTheFirstNumbers)
{
	EXPECT_EQ(parseVector2dW(L"12.5, -3"), irr::core::vector2df(12.5f, -3.f));
	EXPECT_EQ(parseVector2dW(L"4"), irr::core::vector2df(4.f, 0.f));
	EXPECT_EQ(parseVector2dW(L"1;2;3"), irr::core::vector2df(1.f, 2.f));
	EXPECT_EQ(parseVector3dW(L"1;2;3;4"), irr::core::vector3df(1.f, 2.f, 3.f));
	EXPECT_EQ(parseVector3dW(L"a1 b2"), irr::core::vector3df(1.f, 2.f, 0.f));

	// Fractions are cut toward zero, 2.9 to 2 and -2.9 to -2, and values out of range stop at the
	// int32 limits. 16777217 is 2^24 + 1, the first whole number a float cannot hold.
	const struct
	{
		const wchar_t* Text;
		int32_t First;
		int32_t Second;
	} ints[] = {
		{L"-500,2.9", -500, 2},
		{L"7", 7, 0},
		{L"-2.9,1e3", -2, 1000},
		{L"16777217,2147483647", 16777217, INT32_MAX},
		{L"3000000000,-3000000000", INT32_MAX, INT32_MIN},
		{L"1e999,-1e999", INT32_MAX, INT32_MIN},
	};
	for (const auto& c : ints) {
		int32_t first = 1;
		int32_t second = 1;
		parseIntPairW(c.Text, first, second);
		EXPECT_EQ(first, c.First) << c.Text;
		EXPECT_EQ(second, c.Second) << c.Text;
	}
	float low = 1.f;
	float high = 1.f;
	parseFloatPairW(L"100.5;250.25", low, high);
	EXPECT_FLOAT_EQ(low, 100.5f);
	EXPECT_FLOAT_EQ(high, 250.25f);
	// NaN has no nearest limit to stop at, so it becomes 0.
	EXPECT_EQ(saturateToInt(NAN), 0);
}

TEST(NumberScanTest, IntListsReadSignedDigitRunsOnly)
{
	// A point or an "e" merely ends a run, so "1.5" gives 1 and 5. Each run is limited to the
	// int32 range by itself.
	const struct
	{
		const char* Text;
		std::vector<int32_t> Expected;
	} cases[] = {
		{"0;1;2", {0, 1, 2}},
		{"1.5", {1, 5}},
		{"1e3", {1, 3}},
		{"-3;-;4", {-3, 4}},
		{"12-3", {12, -3}},
		{"+7", {7}},
		{"", {}},
		{"-", {}},
		{"99999999999;-99999999999", {INT32_MAX, INT32_MIN}},
		{"2147483648;-2147483648", {INT32_MAX, INT32_MIN}},
	};
	for (const auto& c : cases) {
		EXPECT_EQ(parseIntList(c.Text), c.Expected) << c.Text;
		// The texts are ASCII, so widening them char by char is enough to hold the wide parser to
		// the same results.
		const std::string narrow(c.Text);
		EXPECT_EQ(parseIntListW(std::wstring(narrow.begin(), narrow.end())), c.Expected) << c.Text;
	}
	EXPECT_EQ(parseIntList("1 2 3 4", 2), (std::vector<int32_t>{1, 2}));
}

TEST(NumberScanTest, Strtol10ReadsTheIntegerAtTheStart)
{
	// Leading blanks are not skipped, unlike in wcstol: L" 5" gives 0.
	const struct
	{
		const wchar_t* Text;
		int32_t Expected;
	} cases[] = {
		{L"12", 12},
		{L"12abc", 12},
		{L"-4 five", -4},
		{L"+7", 7},
		{L"abc", 0},
		{L"", 0},
		{L"-", 0},
		{L" 5", 0},
		{L"1.9", 1},
		{L"99999999999", INT32_MAX},
		{L"-99999999999", INT32_MIN},
		{L"-2147483648", INT32_MIN},
	};
	for (const auto& c : cases)
		EXPECT_EQ(strtol10W(c.Text), c.Expected) << c.Text;
}

} // namespace
} // namespace korvix
