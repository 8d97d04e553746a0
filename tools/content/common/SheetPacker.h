#pragma once

#include <vector>

namespace contenttools {

// Places rectangles on as few sheets as it can, in shelves (rows of falling
// height). Sheets have power-of-two sides up to a limit; every rectangle must
// fit on an empty sheet.
class SheetPacker
{
public:
	struct SPlacement
	{
		int Sheet = 0;
		int X = 0, Y = 0;
	};
	struct SSheet
	{
		int Width = 0, Height = 0;
	};

	explicit SheetPacker(int limit) : Limit(limit) {}

	// sizes[i] = {width, height}; answers false when one is larger than the limit.
	bool pack(const std::vector<std::pair<int, int>>& sizes);

	const std::vector<SPlacement>& placements() const { return Placements; }
	const std::vector<SSheet>& sheets() const { return Sheets; }

private:
	// Packs the listed rectangles into one sheet of the width; answers the
	// height used, and the indices placed.
	int fill(const std::vector<std::pair<int, int>>& sizes, const std::vector<int>& order, int width, int height,
		std::vector<int>& placed, std::vector<SPlacement>& at) const;

	int Limit;
	std::vector<SPlacement> Placements;
	std::vector<SSheet> Sheets;
};

int nextPowerOfTwo(int value);

} // namespace contenttools
