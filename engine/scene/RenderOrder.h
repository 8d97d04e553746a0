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
	struct SLastKey
	{
		float Depth;
		uint32_t Order;
	};

	// Depth and order in one unsigned number that compares as the pair does
	// (lists without a NaN depth).
	struct SPackedKey
	{
		uint64_t Key;
		uint32_t Position;

		bool operator<(const SPackedKey& other) const { return Key < other.Key; }
	};

	bool sameAsLast(const RenderList& list) const;

	std::vector<SLastKey> LastKeys;
	std::vector<SPackedKey> PackedKeys;
	std::vector<uint32_t> Positions;
};

} // namespace korvix
