/*
 * Packs rectangles onto sheets by trying one sheet width after another. pack() sorts the
 * rectangles by height and lets fill() lay them out in rows for each candidate width, then keeps
 * the best layout. Whatever did not fit goes on to the next sheet, until nothing is left.
 */
#include "common/SheetPacker.h"

#include <algorithm>
#include <numeric>

namespace contenttools {

// The smallest power of two not below value: 200 gives 256, 256 stays 256, and values below 1 give
// 1.
int nextPowerOfTwo(int value)
{
	int power = 1;
	while (power < value)
		power *= 2;
	return power;
}

// Fills rows from left to right in the given order. Three 100x100 rectangles in width 256 land at
// (0,0), (100,0) and (0,100), and 200 is returned. The caller must size at like sizes, since it is
// indexed by rectangle.
int SheetPacker::fill(const std::vector<std::pair<int, int>>& sizes, const std::vector<int>& order, int width,
	int height, std::vector<int>& placed, std::vector<SPlacement>& at) const
{
	int shelfY = 0, shelfHeight = 0, x = 0, used = 0;
	for (int index : order) {
		const int w = sizes[size_t(index)].first, h = sizes[size_t(index)].second;
		if (w > width)
			continue;
		if (x + w > width) {
			shelfY += shelfHeight;
			x = 0;
			shelfHeight = 0;
		}
		// Skips this one but goes on, because a lower rectangle later in the order may still fit.
		if (shelfY + h > height)
			continue;
		// The sheet is appended after its layout is chosen, so the current count is already its
		// index.
		at[size_t(index)] = {int(Sheets.size()), x, shelfY};
		placed.push_back(index);
		x += w;
		shelfHeight = std::max(shelfHeight, h);
		used = std::max(used, shelfY + h);
	}
	return used;
}

bool SheetPacker::pack(const std::vector<std::pair<int, int>>& sizes)
{
	Placements.assign(sizes.size(), SPlacement());
	Sheets.clear();
	std::vector<int> remaining(sizes.size());
	std::iota(remaining.begin(), remaining.end(), 0);
	// This must precede the packing loop: an oversized rectangle would never be placed and the
	// loop would not end.
	for (const auto& size : sizes) {
		if (size.first > Limit || size.second > Limit || size.first < 1 || size.second < 1)
			return false;
	}
	// tallest first; ties keep the caller's order, so the result never depends on the sort
	std::stable_sort(remaining.begin(), remaining.end(),
		[&](int a, int b) { return sizes[size_t(a)].second > sizes[size_t(b)].second; });
	while (!remaining.empty()) {
		// the narrowest power-of-two width that takes everything left, else a full sheet
		int bestWidth = Limit, bestHeight = Limit;
		std::vector<int> bestPlaced;
		std::vector<SPlacement> bestAt;
		long bestArea = -1;
		// Halving from Limit gives power-of-two widths only if Limit is one itself. For three
		// 100x100 rectangles, 512x128, 256x256 and 128x512 have equal areas, and 256x256 wins as
		// the squarest.
		for (int width = Limit; width >= 1; width /= 2) {
			std::vector<int> placed;
			std::vector<SPlacement> at(sizes.size());
			const int used = fill(sizes, remaining, width, Limit, placed, at);
			if (placed.size() != remaining.size()) {
				// Not even the widest sheet takes everything, so this partial layout is used and
				// the rest waits for another sheet.
				if (bestArea < 0 && width == Limit) {
					bestPlaced = placed;
					bestAt = at;
					bestWidth = width;
					bestHeight = Limit;
				}
				break;
			}
			const int height = nextPowerOfTwo(used);
			const long area = long(width) * height;
			// the smallest sheet; of two as small, the squarer
			if (bestArea < 0 || area < bestArea ||
			    (area == bestArea && std::max(width, height) < std::max(bestWidth, bestHeight))) {
				bestArea = area;
				bestWidth = width;
				bestHeight = height;
				bestPlaced = placed;
				bestAt = at;
			}
		}
		// Copies just the rectangles placed now; the other entries of bestAt are defaults and
		// would overwrite earlier sheets.
		for (int index : bestPlaced)
			Placements[size_t(index)] = bestAt[size_t(index)];
		Sheets.push_back({bestWidth, bestHeight});
		std::vector<int> left;
		// Keeps the tallest-first order, so no new sort is needed.
		for (int index : remaining) {
			if (std::find(bestPlaced.begin(), bestPlaced.end(), index) == bestPlaced.end())
				left.push_back(index);
		}
		remaining = left;
	}
	return true;
}

} // namespace contenttools
