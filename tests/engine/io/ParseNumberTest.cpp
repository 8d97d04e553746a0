/*
 * Pins down, by tables of wide strings, where number parsing stops and what it yields when the
 * text is empty, malformed, null or out of range.
 */
#include "engine/io/ParseNumber.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace korvix::io {
namespace {

TEST(ParseNumberTest, ParseNumberW)
{
	// Consumed is the distance from the start to the returned end, and 0 means no number was
	// found. A leading space or plus is refused here. "7e" takes both characters although no
	// exponent follows, while "1,5" stops at the comma.
	const struct
	{
		const wchar_t* Text;
		float Value;
		size_t Consumed;
	} cases[] = {
	    {L"1.5e2", 150.f, 5},
	    {L"+5", 0.f, 0},
	    {L" 5", 0.f, 0},
	    {L"-0.25", -0.25f, 5},
	    {L"3", 3.f, 1},
	    {L"12.9", 12.9f, 4},
	    {L"5.", 5.f, 2},
	    {L".5", 0.5f, 2},
	    {L"1E-3", 0.001f, 4},
	    {L"2e+2", 200.f, 4},
	    {L"7e", 7.f, 2},
	    {L"12.5abc", 12.5f, 4},
	    {L"4294967295", 4294967295.f, 10},
	    {L"123456789012345678901234567890", 1.23456789e29f, 30},
	    {L"0.123456789012345678", 0.123456789f, 20},
	    {L"0e99", 0.f, 4},
	    {L"", 0.f, 0},
	    {L"abc", 0.f, 0},
	    {L"1,5", 1.f, 1},
	};
	for (const auto& c : cases) {
		// Starting at -1 shows that a failed parse writes 0 and does not leave the variable alone.
		float value = -1.f;
		const wchar_t* end = parseNumberW(c.Text, value);
		EXPECT_FLOAT_EQ(value, c.Value) << testing::PrintToString(std::wstring(c.Text));
		EXPECT_EQ(static_cast<size_t>(end - c.Text), c.Consumed) << testing::PrintToString(std::wstring(c.Text));
	}
	float value = -1.f;
	EXPECT_EQ(parseNumberW(nullptr, value), nullptr);
	EXPECT_EQ(value, 0.f);
}

TEST(ParseNumberTest, ParseIntW)
{
	// Unlike the float parser, this one accepts a leading plus. Values beyond the range stop at
	// its ends: 2147483648 gives INT_MAX.
	const struct
	{
		const wchar_t* Text;
		int Value;
	} cases[] = {
	    {L"123", 123},         {L"+7", 7},           {L"-7", -7},
	    {L"", 0},              {L"abc", 0},          {L"-", 0},
	    {L"12x", 12},          {L" 1", 0},           {L"2147483647", INT_MAX},
	    {L"2147483648", INT_MAX}, {L"99999999999999999999", INT_MAX}, {L"-2147483648", INT_MIN},
	    {L"-2147483649", INT_MIN}, {L"007", 7},
	};
	for (const auto& c : cases)
		EXPECT_EQ(parseIntW(c.Text), c.Value) << testing::PrintToString(std::wstring(c.Text));
	EXPECT_EQ(parseIntW(nullptr), 0);
}

} // namespace
} // namespace korvix::io
