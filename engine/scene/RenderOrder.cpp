#include "engine/scene/RenderOrder.h"

#include <cmath>
#include <cstddef>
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

// The depth's bits as an unsigned number in the order of the depths.
uint32_t depthBits(float depth)
{
	// -0 compares equal to +0
	if (depth == 0.f)
		depth = 0.f;
	uint32_t bits;
	std::memcpy(&bits, &depth, sizeof bits);
	// negative floats order backwards by their bits: flip them all; positive ones above them
	return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

uint32_t bitWidth(uint32_t value)
{
	uint32_t width = 0;
	for (; value != 0; value >>= 1)
		++width;
	return width;
}

// Irrlicht's heapsink over the 1-based heap, found bottom-up: every larger
// child on the path down moves one level up, to the path's end; then the key
// climbs back while it is not below what was moved from there. Keys are
// totally ordered and every path of a heap descends, so it comes to rest where
// Irrlicht's sink stops it: the same moves, the same permutation, equal keys
// included.
template <class TKey, class TLess>
void sinkBottomUp(TKey* heap, int32_t element, int32_t max, TLess less)
{
	// a leaf stays where it is, unread
	if ((element << 1) >= max)
		return;
	const TKey key = heap[element];
	int32_t node = element;
	for (;;) {
		int32_t child = node << 1;
		if (child + 1 < max)
			// the right child where the left one is below it, as Irrlicht chooses
			child += less(heap[child], heap[child + 1]);
		else if (child >= max)
			break;
		heap[node] = heap[child];
		node = child;
	}
	// the parent now holds what stood at the node
	while (node != element && !less(key, heap[node >> 1])) {
		heap[node] = heap[node >> 1];
		node >>= 1;
	}
	heap[node] = key;
}

// irr::core::heapsort's steps, with its sink made bottom-up.
template <class TKey, class TLess>
void heapSort(TKey* keys, int32_t size, TLess less)
{
	TKey* heap = keys - 1;
	for (int32_t i = (size - 1) / 2; i >= 0; --i)
		sinkBottomUp(heap, i + 1, size + 1, less);
	for (int32_t i = size - 1; i > 0; --i) {
		const TKey top = keys[0];
		keys[0] = keys[i];
		keys[i] = top;
		sinkBottomUp(heap, 1, i + 1, less);
	}
}

} // namespace

bool RenderOrder::sameAsLast(const RenderList& list) const
{
	static_assert(sizeof(SLastKey) == 8 && offsetof(RenderEntry, Order) == offsetof(RenderEntry, SortKey) + 4,
		"an entry's depth and order are compared as one block");
	const uint32_t count = list.size();
	if (count != LastKeys.size())
		return false;
	const RenderEntry* entries = list.const_pointer();
	const SLastKey* last = LastKeys.data();
	for (uint32_t i = 0; i < count; ++i) {
		// bit for bit: equal bits compare the same way, whatever they hold
		if (std::memcmp(&entries[i].SortKey, &last[i], sizeof(SLastKey)) != 0)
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
	Positions.resize(count);
	bool anyNaN = false;
	uint32_t orders = 0;
	for (uint32_t i = 0; i < count; ++i) {
		LastKeys[i] = {list[i].SortKey, list[i].Order};
		anyNaN = anyNaN || std::isnan(list[i].SortKey);
		orders |= list[i].Order;
	}
	const uint32_t orderBits = bitWidth(orders);
	const uint32_t positionBits = count > 0 ? bitWidth(count - 1) : 0;
	if (anyNaN) {
		// no total order: Irrlicht's own sink, step for step
		std::vector<SPairKey> keys(count);
		for (uint32_t i = 0; i < count; ++i)
			keys[i] = {list[i].SortKey, list[i].Order, i};
		irr::core::heapsort(keys.data(), static_cast<irr::s32>(count));
		for (uint32_t i = 0; i < count; ++i)
			Positions[i] = keys[i].Position;
	} else if (32 + orderBits + positionBits <= 64) {
		// depth, order, position from the top bit down; compared above the position
		NarrowKeys.resize(count);
		for (uint32_t i = 0; i < count; ++i)
			NarrowKeys[i] = (((uint64_t(depthBits(list[i].SortKey)) << orderBits) | list[i].Order) << positionBits) | i;
		heapSort(NarrowKeys.data(), static_cast<int32_t>(count),
			[positionBits](uint64_t a, uint64_t b) { return (a >> positionBits) < (b >> positionBits); });
		const uint64_t positionMask = (uint64_t(1) << positionBits) - 1;
		for (uint32_t i = 0; i < count; ++i)
			Positions[i] = static_cast<uint32_t>(NarrowKeys[i] & positionMask);
	} else {
		WideKeys.resize(count);
		for (uint32_t i = 0; i < count; ++i)
			WideKeys[i] = {(uint64_t(depthBits(list[i].SortKey)) << 32) | list[i].Order, i};
		heapSort(WideKeys.data(), static_cast<int32_t>(count),
			[](const SWideKey& a, const SWideKey& b) { return a.Key < b.Key; });
		for (uint32_t i = 0; i < count; ++i)
			Positions[i] = WideKeys[i].Position;
	}
	return Positions;
}

} // namespace korvix
