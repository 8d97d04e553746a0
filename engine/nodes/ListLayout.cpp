/*
 * Turns item indexes into lines, window positions and element slots without touching any node.
 * Intermediate sums are 64-bit and are clamped on return, so extreme indexes cannot overflow.
 */
#include "engine/nodes/ListLayout.h"

#include <algorithm>

namespace korvix {

namespace {

// Sums and products of two 32-bit values, held within the 32-bit range.
int32_t clamp32(int64_t value)
{
	return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

SListLayout getLayout(int32_t orientation, int32_t columns, int32_t rows, int32_t itemCount)
{
	SListLayout layout;
	switch (orientation) {
	case 1: layout = {columns, 1, 0}; break;
	case 2: layout = {columns, rows, 0}; break;
	case 3: layout = {rows, columns, 0}; break;
	default: layout = {rows, 1, 0}; break;
	}
	// Rounds up: 10 items at 4 per line need 3 lines.
	if (itemCount > 0 && layout.ItemsPerLine > 0)
		layout.LinesNeeded = clamp32((int64_t(itemCount) + layout.ItemsPerLine - 1) / layout.ItemsPerLine);
	return layout;
}

int32_t wrapIndex(int32_t index, int32_t itemCount, bool circular)
{
	if (itemCount <= 0)
		return 0;
	if (index >= 0 && index < itemCount)
		return index;
	if (index >= itemCount)
		return circular ? index % itemCount : itemCount - 1;
	if (!circular)
		return 0;
	// The remainder keeps the sign of the index: with 5 items, -1 becomes 4, and -5 gives 0.
	const int32_t remainder = index % itemCount;
	return remainder == 0 ? 0 : remainder + itemCount;
}

int32_t clampTopItem(int32_t top, int32_t itemCount, bool circular, int32_t columns, int32_t rows,
	const SListLayout& layout)
{
	if (circular)
		return wrapIndex(top, itemCount, true);
	if (itemCount <= 0 || int64_t(columns) * rows <= 0 || top < 0)
		return 0;
	// With 10 items, 4 per line, 3 lines needed and 2 visible, the last top item is 4.
	const int64_t last = std::max<int64_t>(0, (int64_t(layout.LinesNeeded) - layout.VisibleLines) * layout.ItemsPerLine);
	return clamp32(std::min<int64_t>(top, last));
}

int32_t itemToSlot(int32_t item, int32_t topItem, int32_t elementCount, int32_t itemCount)
{
	if (itemCount <= 0)
		return -1;
	const int64_t windowEnd = int64_t(topItem) + elementCount;
	if (windowEnd < itemCount || (topItem <= item && item < itemCount))
		return clamp32(int64_t(item) - topItem);
	// The window runs past the end: 10 items, 4 elements and top 8 give a tail of 2, so item 1
	// sits in slot 4 + 1 - 2 = 3.
	const int64_t tail = windowEnd % itemCount;
	if (item >= 0 && item < tail)
		return clamp32(elementCount + item - tail);
	return -1;
}

} // namespace korvix
