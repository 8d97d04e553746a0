/*
 * Checks small text helpers: times as minutes and seconds, integers with a thousands separator,
 * lists joined by semicolons, concatenation of a literal and a string, and shared empty strings.
 */
#include "engine/core/StringHelpers.h"

#include <climits>
#include <gtest/gtest.h>

namespace korvix {
namespace {

TEST(StringHelpersTest, FormatMinutesSeconds)
{
	// Part seconds are cut, not rounded. UINT32_MAX holds 4294967 whole seconds, which is 71582 x
	// 60 + 47.
	const struct
	{
		uint32_t Milliseconds;
		const wchar_t* Text;
	} cases[] = {
		{0, L"00:00"},
		{999, L"00:00"},
		{59999, L"00:59"},
		{60000, L"01:00"},
		{600000, L"10:00"},
		{3599999, L"59:59"},
		// an hour and more keeps counting minutes
		{3725000, L"62:05"},
		{UINT32_MAX, L"71582:47"},
	};
	for (const auto& entry : cases)
		EXPECT_EQ(formatMinutesSeconds(entry.Milliseconds), entry.Text) << entry.Milliseconds;
}

TEST(StringHelpersTest, FormatThousands)
{
	// The sign does not count as a digit, so -123 gets no separator. INT32_MIN is here because its
	// magnitude does not fit in int32_t.
	const struct
	{
		int32_t Value;
		wchar_t Separator;
		const wchar_t* Text;
	} cases[] = {
		{0, L',', L"0"},
		{999, L',', L"999"},
		{1000, L',', L"1,000"},
		{100000, L',', L"100,000"},
		{1234567, L',', L"1,234,567"},
		{-123, L',', L"-123"},
		{-1234, L',', L"-1,234"},
		{-123456, L',', L"-123,456"},
		{INT32_MAX, L'.', L"2.147.483.647"},
		{INT32_MIN, L'.', L"-2.147.483.648"},
		{1234, L'\u00a0', L"1\u00a0234"},
	};
	for (const auto& entry : cases)
		EXPECT_EQ(formatThousands(entry.Value, entry.Separator), entry.Text) << entry.Value;
}

TEST(StringHelpersTest, JoinList)
{
	EXPECT_EQ(joinList({}), "");
	EXPECT_EQ(joinList({"a"}), "a");
	EXPECT_EQ(joinList({"a", "b"}), "a;b");
	// An empty entry keeps its place between two separators.
	EXPECT_EQ(joinList({"a", "", "c"}), "a;;c");
}

TEST(StringHelpersTest, ConcatKeepsOrderAndTakesNull)
{
	EXPECT_EQ(concat("ab", std::string("cd")), "abcd");
	EXPECT_EQ(concat(std::string("ab"), "cd"), "abcd");
	EXPECT_EQ(concatW(L"ab", std::wstring(L"cd")), L"abcd");
	EXPECT_EQ(concatW(std::wstring(L"ab"), L"cd"), L"abcd");
	// Null counts as empty text; building a std::string from it would be undefined.
	EXPECT_EQ(concat(nullptr, std::string("x")), "x");
	EXPECT_EQ(concatW(std::wstring(L"x"), nullptr), L"x");
}

TEST(StringHelpersTest, EmptyStringsAreShared)
{
	EXPECT_TRUE(emptyString().empty());
	// The same address each time lets callers return the empty string by reference.
	EXPECT_EQ(&emptyString(), &emptyString());
	EXPECT_TRUE(emptyStringW().empty());
	EXPECT_EQ(&emptyStringW(), &emptyStringW());
}

} // namespace
} // namespace korvix
