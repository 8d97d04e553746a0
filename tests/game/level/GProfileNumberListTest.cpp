/*
 * Turns text into int32 lists and back with GProfileNumberList, then grows a list by index, with
 * MaxEntries as the limit for both reading and growing.
 */
#include "game/level/GProfileNumberList.h"

#include <gtest/gtest.h>

using namespace quellbay;

namespace {

struct SReadCase
{
	const wchar_t* Text;
	std::vector<int32_t> Numbers;
};

class GProfileNumberListReadTest : public testing::TestWithParam<SReadCase>
{
};

TEST_P(GProfileNumberListReadTest, ReadsTheNumbersCutTowardZero)
{
	EXPECT_EQ(GProfileNumberList::read(GetParam().Text), GetParam().Numbers);
}

// Junk is skipped: "x9" gives 9, a lone "-" gives nothing, and in "--3" the second minus belongs
// to the 3. 2E-1 is 0.2 and is cut to 0, and a number too large for int32 stops at its maximum.
INSTANTIATE_TEST_SUITE_P(Texts, GProfileNumberListReadTest,
	testing::Values(SReadCase{L"", {}}, SReadCase{L"10;20", {10, 20}},
		// a comma and a blank separate like ";", the fraction belongs to its number
		SReadCase{L"5, 7.9;-2", {5, 7, -2}}, SReadCase{L"-7.9", {-7}}, SReadCase{L"1.5e3;2E-1", {1500, 0}},
		SReadCase{L"+4;x9;-;--3", {4, 9, -3}}, SReadCase{L";;", {}}, SReadCase{L"99999999999", {2147483647}}));

TEST(GProfileNumberListTest, WritesJoinedWithSemicolons)
{
	EXPECT_EQ(GProfileNumberList::write({}), L"");
	EXPECT_EQ(GProfileNumberList::write({0}), L"0");
	EXPECT_EQ(GProfileNumberList::write({5, 7, -2}), L"5;7;-2");
	EXPECT_EQ(GProfileNumberList::write(GProfileNumberList::read(L"10; 20 ,0")), L"10;20;0");
}

TEST(GProfileNumberListTest, ReadingStopsAtTheBound)
{
	std::wstring text;
	for (int i = 0; i < GProfileNumberList::MaxEntries + 10; ++i)
		text += std::to_wstring(i) + L";";
	const std::vector<int32_t> numbers = GProfileNumberList::read(text);
	ASSERT_EQ(numbers.size(), static_cast<size_t>(GProfileNumberList::MaxEntries));
	// The surplus is dropped from the end, so the last number kept is MaxEntries - 1.
	EXPECT_EQ(numbers.back(), GProfileNumberList::MaxEntries - 1);
}

TEST(GProfileNumberListTest, ExtendsWithZerosOnlyWithinTheBound)
{
	std::vector<int32_t> numbers{10, 20};
	// The argument is an index, not a size: reaching index 3 takes four entries.
	EXPECT_TRUE(GProfileNumberList::extendTo(numbers, 3));
	EXPECT_EQ(numbers, (std::vector<int32_t>{10, 20, 0, 0}));
	EXPECT_TRUE(GProfileNumberList::extendTo(numbers, 1));
	EXPECT_EQ(numbers.size(), 4u);
	EXPECT_TRUE(GProfileNumberList::extendTo(numbers, GProfileNumberList::MaxEntries - 1));
	EXPECT_EQ(numbers.size(), static_cast<size_t>(GProfileNumberList::MaxEntries));

	std::vector<int32_t> untouched{1};
	// Adding one to 2147483647 would overflow int32, so the bound must be checked on the index
	// itself.
	for (const int32_t index : {-1, GProfileNumberList::MaxEntries, 2147483647}) {
		EXPECT_FALSE(GProfileNumberList::extendTo(untouched, index)) << index;
		EXPECT_EQ(untouched, std::vector<int32_t>{1});
	}
}

} // namespace
