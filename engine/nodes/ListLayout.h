#pragma once

#include <cstdint>

namespace korvix {

// The index arithmetic of a list or grid of items shown through a window of
// elements, as plain functions of plain values.

// Orientations: 0 vertical list, 1 horizontal list, 2 grid filled column by
// column, 3 grid filled row by row.
struct SListLayout
{
	// lines the elements show at once
	int32_t VisibleLines = 0;
	int32_t ItemsPerLine = 0;
	// lines the items need, the last one possibly part-filled
	int32_t LinesNeeded = 0;
};

SListLayout getLayout(int32_t orientation, int32_t columns, int32_t rows, int32_t itemCount);

// The index within 0..itemCount - 1: wrapped around when circular, else held
// at the ends; 0 without items.
int32_t wrapIndex(int32_t index, int32_t itemCount, bool circular);

// The first item to show: wrapped when circular; otherwise no further than
// the point where the last line is shown, and 0 without items or elements.
int32_t clampTopItem(int32_t top, int32_t itemCount, bool circular, int32_t columns, int32_t rows,
	const SListLayout& layout);

// The element slot that shows the item for a window starting at topItem:
// the item's distance from topItem (the caller checks it against the element
// count), or, for the wrapped tail of a circular window, its slot there; -1
// when no slot shows it.
int32_t itemToSlot(int32_t item, int32_t topItem, int32_t elementCount, int32_t itemCount);

} // namespace korvix
