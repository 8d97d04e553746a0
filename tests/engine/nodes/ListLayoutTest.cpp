#include "engine/nodes/ListLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace korvix;

namespace {

TEST(ListLayoutTest, LayoutPerOrientation)
{
	struct SCase
	{
		int32_t Orientation, Columns, Rows, Items;
		int32_t Visible, PerLine, Needed;
	};
	const SCase cases[] = {
		{0, 3, 4, 10, 4, 1, 10},
		{1, 3, 4, 10, 3, 1, 10},
		{2, 3, 4, 10, 3, 4, 3},
		{3, 3, 4, 10, 4, 3, 4},
		{3, 3, 4, 12, 4, 3, 4},
		{3, 3, 4, 13, 4, 3, 5},
		{2, 3, 4, 0, 3, 4, 0},
		{0, 1, 1, -3, 1, 1, 0},
		{3, 0, 4, 5, 4, 0, 0},
		{7, 3, 4, 10, 4, 1, 10},
		{3, 1, 1, INT32_MAX, 1, 1, INT32_MAX},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE("orientation " + std::to_string(c.Orientation) + ", " + std::to_string(c.Items) + " items");
		const SListLayout layout = getLayout(c.Orientation, c.Columns, c.Rows, c.Items);
		EXPECT_EQ(layout.VisibleLines, c.Visible);
		EXPECT_EQ(layout.ItemsPerLine, c.PerLine);
		EXPECT_EQ(layout.LinesNeeded, c.Needed);
	}
}

TEST(ListLayoutTest, WrapIndex)
{
	struct SCase
	{
		int32_t Index, Items;
		bool Circular;
		int32_t Expected;
	};
	const SCase cases[] = {
		{3, 0, true, 0},
		{-1, -2, false, 0},
		{0, 5, true, 0},
		{4, 5, false, 4},
		{5, 5, true, 0},
		{12, 5, true, 2},
		{5, 5, false, 4},
		{99, 5, false, 4},
		{-1, 5, true, 4},
		{-5, 5, true, 0},
		{-6, 5, true, 4},
		{-1, 5, false, 0},
		{INT32_MIN, 5, true, 2},
		{INT32_MAX, 5, true, 2},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(std::to_string(c.Index) + " of " + std::to_string(c.Items) + (c.Circular ? " circular" : ""));
		EXPECT_EQ(wrapIndex(c.Index, c.Items, c.Circular), c.Expected);
	}
}

TEST(ListLayoutTest, ClampTopItem)
{
	struct SCase
	{
		int32_t Top, Items;
		bool Circular;
		int32_t Orientation, Columns, Rows;
		int32_t Expected;
	};
	const SCase cases[] = {
		// a vertical list of 3 rows over 10 items: the last page starts at 7
		{5, 10, false, 0, 1, 3, 5},
		{8, 10, false, 0, 1, 3, 7},
		{-2, 10, false, 0, 1, 3, 0},
		{12, 10, true, 0, 1, 3, 2},
		{-1, 10, true, 0, 1, 3, 9},
		// everything fits: always 0
		{2, 3, false, 0, 1, 5, 0},
		{2, 0, false, 0, 1, 5, 0},
		{2, 10, false, 0, 0, 5, 0},
		// a grid of 3 columns x 2 rows filled row by row over 10 items (4 lines):
		// the last page starts at line 2
		{9, 10, false, 3, 3, 2, 6},
		// filled column by column: lines are columns of 2 items, 5 lines needed
		{9, 10, false, 2, 3, 2, 4},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE("top " + std::to_string(c.Top) + " of " + std::to_string(c.Items) + " orientation " +
			std::to_string(c.Orientation));
		const SListLayout layout = getLayout(c.Orientation, c.Columns, c.Rows, c.Items);
		EXPECT_EQ(clampTopItem(c.Top, c.Items, c.Circular, c.Columns, c.Rows, layout), c.Expected);
	}
}

TEST(ListLayoutTest, ItemToSlotIncludingTheCircularTail)
{
	struct SCase
	{
		int32_t Item, Top, Elements, Items;
		int32_t Expected;
	};
	const SCase cases[] = {
		{0, 0, 3, 0, -1},
		{1, 0, 3, 10, 1},
		{5, 4, 3, 10, 1},
		// not shown: the caller sees the distance lies outside 0..2
		{9, 4, 3, 10, 5},
		{1, 4, 3, 10, -3},
		// items 4, 0, 1 shown by a circular window of 3 over 5 items from item 4
		{4, 4, 3, 5, 0},
		{0, 4, 3, 5, 1},
		{1, 4, 3, 5, 2},
		{2, 4, 3, 5, -1},
		{3, 4, 3, 5, -1},
		{-1, 4, 3, 5, -1},
		// the window reaches exactly the end
		{0, 2, 3, 5, -1},
		{4, 2, 3, 5, 2},
		// more elements than items
		{2, 0, 8, 3, 2},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE("item " + std::to_string(c.Item) + " top " + std::to_string(c.Top) + " of " +
			std::to_string(c.Items));
		EXPECT_EQ(itemToSlot(c.Item, c.Top, c.Elements, c.Items), c.Expected);
	}
}

} // namespace
