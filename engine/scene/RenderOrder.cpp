#include "engine/scene/RenderOrder.h"

#include <cmath>
#include <cstring>
#include <heapsort.h>

namespace korvix {

namespace {

// The pair compared as RenderEntry does, for lists with a NaN depth.
struct SPairKey
{
	float Depth;
	uint32_t Order;
	uint32_t Position;

	bool operator<(const SPairKey& other) const
	{
		return Depth < other.Depth || (Depth == other.Depth && Order < other.Order);
	}
};

uint64_t packKey(float depth, uint32_t order)
{
	// -0 compares equal to +0
	if (depth == 0.f)
		depth = 0.f;
	uint32_t bits;
	std::memcpy(&bits, &depth, sizeof bits);
	// negative floats order backwards by their bits: flip them all; positive ones above them
	bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
	return (uint64_t(bits) << 32) | order;
}

// Heap sort of the keys (the same comparisons, so the same permutation as the
// entries' own sort), then their positions.
template <class TKey>
void sortKeys(std::vector<TKey>& keys, std::vector<uint32_t>& positions)
{
	irr::core::heapsort(keys.data(), static_cast<irr::s32>(keys.size()));
	positions.resize(keys.size());
	for (size_t i = 0; i < keys.size(); ++i)
		positions[i] = keys[i].Position;
}

} // namespace

bool RenderOrder::sameAsLast(const RenderList& list) const
{
	if (list.size() != LastKeys.size())
		return false;
	for (uint32_t i = 0; i < list.size(); ++i) {
		// bit for bit: equal bits compare the same way, whatever they hold
		if (std::memcmp(&list[i].SortKey, &LastKeys[i].Depth, sizeof(float)) != 0 ||
			list[i].Order != LastKeys[i].Order)
			return false;
	}
	return true;
}

const std::vector<uint32_t>& RenderOrder::sort(const RenderList& list)
{
	if (sameAsLast(list))
		return Positions;
	const uint32_t count = list.size();
	LastKeys.resize(count);
	bool anyNaN = false;
	for (uint32_t i = 0; i < count; ++i) {
		LastKeys[i] = {list[i].SortKey, list[i].Order};
		anyNaN = anyNaN || std::isnan(list[i].SortKey);
	}
	if (anyNaN) {
		std::vector<SPairKey> keys(count);
		for (uint32_t i = 0; i < count; ++i)
			keys[i] = {list[i].SortKey, list[i].Order, i};
		sortKeys(keys, Positions);
	} else {
		PackedKeys.resize(count);
		for (uint32_t i = 0; i < count; ++i)
			PackedKeys[i] = {packKey(list[i].SortKey, list[i].Order), i};
		sortKeys(PackedKeys, Positions);
	}
	return Positions;
}

} // namespace korvix
