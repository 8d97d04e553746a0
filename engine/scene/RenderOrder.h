#pragma once

#include "engine/scene/RenderEntry.h"

#include <cstdint>
#include <vector>

namespace korvix {

// The drawing order of a render list: ascending depth, then ascending order,
// exactly as Irrlicht's heap sort of the list arranges it (entries equal in
// both included). The heap sort runs over compact keys, and not at all when
// the depths and orders are those of the last list sorted.
class RenderOrder
{
public:
	// Positions in the list, in drawing order; valid until the next call.
	const std::vector<uint32_t>& sort(const RenderList& list);

private:
	// Depth and order in one unsigned number that compares as the pair does
	// (lists without a NaN depth), with the entry's position beside it.
	struct SWideKey
	{
		uint64_t Key;
		uint32_t Position;
	};

	struct SLastKey
	{
		float Depth;
		uint32_t Order;
	};

	bool sameAsLast(const RenderList& list) const;

	std::vector<SLastKey> LastKeys;
	// the depth-and-order number and the position in one word, where the
	// orders leave room for the position
	std::vector<uint64_t> NarrowKeys;
	std::vector<SWideKey> WideKeys;
	std::vector<uint32_t> Positions;
};

} // namespace korvix
