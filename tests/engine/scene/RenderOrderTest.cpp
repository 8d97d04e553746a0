#include "engine/scene/RenderOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using namespace korvix;

namespace {

// Entries stand for nodes by their position; the nodes are never touched.
BaseNode* fakeNode(uint32_t position) { return reinterpret_cast<BaseNode*>(uintptr_t(position + 1) * 16); }
uint32_t positionOf(const BaseNode* node) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(node) / 16 - 1); }

RenderList makeList(const std::vector<std::pair<float, uint32_t>>& keys)
{
	RenderList list;
	for (uint32_t i = 0; i < keys.size(); ++i)
		list.push_back({fakeNode(i), keys[i].first, keys[i].second});
	return list;
}

// The order Irrlicht's own heap sort of the entries gives.
std::vector<uint32_t> heapSortOrder(RenderList list)
{
	list.sort();
	std::vector<uint32_t> positions;
	for (uint32_t i = 0; i < list.size(); ++i)
		positions.push_back(positionOf(list[i].Node));
	return positions;
}

std::vector<std::pair<float, uint32_t>> randomKeys(std::mt19937& random, size_t count, int depths, int orders)
{
	std::vector<std::pair<float, uint32_t>> keys;
	for (size_t i = 0; i < count; ++i)
		keys.emplace_back(static_cast<float>(static_cast<int>(random() % depths) - depths / 2) * 0.5f,
			static_cast<uint32_t>(random() % orders));
	return keys;
}

} // namespace

// Equal entries come out in the heap sort's order, not the collection's: every
// list must give exactly its permutation.
TEST(RenderOrderTest, GivesTheHeapSortsPermutation)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	const std::vector<std::vector<std::pair<float, uint32_t>>> cases = {
		{{1.f, 0}, {0.f, 0}},
		{{2.f, 7}, {2.f, 7}, {2.f, 7}, {2.f, 7}, {2.f, 7}},
		{{1.f, 3}, {1.f, 1}, {1.f, 2}, {0.f, 9}, {1.f, 1}},
		{{-0.f, 2}, {0.f, 1}, {-0.f, 1}, {0.f, 2}, {-1.f, 0}},
		{{-3.5f, 0}, {inf, 0}, {-inf, 4}, {1e-40f, 0}, {-1e-40f, 0}, {0.f, 0xFFFFFFFFu}},
		{{1.f, 0}, {nan, 0}, {0.f, 0}, {nan, 1}, {-1.f, 2}, {1.f, 0}},
	};
	for (size_t c = 0; c < cases.size(); ++c) {
		RenderOrder order;
		const RenderList list = makeList(cases[c]);
		EXPECT_EQ(order.sort(list), heapSortOrder(list)) << "case " << c;
	}
	std::mt19937 random(11);
	for (auto [count, depths, orders] : {std::tuple<size_t, int, int>{64, 3, 2}, {1000, 10, 4}, {5000, 400, 30}}) {
		RenderOrder order;
		const RenderList list = makeList(randomKeys(random, count, depths, orders));
		EXPECT_EQ(order.sort(list), heapSortOrder(list)) << count << " entries";
	}
}

// The order of the last list is kept only while depths and orders are the same.
TEST(RenderOrderTest, SortsAgainWhenAKeyChanges)
{
	std::mt19937 random(5);
	auto keys = randomKeys(random, 300, 8, 3);
	RenderOrder order;
	const RenderList first = makeList(keys);
	EXPECT_EQ(order.sort(first), heapSortOrder(first));
	EXPECT_EQ(order.sort(first), heapSortOrder(first));

	auto changedDepth = keys;
	changedDepth[17].first += 100.f;
	auto changedOrder = keys;
	changedOrder[3].second += 1;
	auto negativeZero = keys;
	negativeZero[0] = {0.f, 0};
	auto negativeZeroToo = negativeZero;
	negativeZeroToo[0].first = -0.f;
	auto shorter = keys;
	shorter.pop_back();
	for (const auto* next : {&changedDepth, &changedOrder, &negativeZero, &negativeZeroToo, &shorter, &keys}) {
		const RenderList list = makeList(*next);
		EXPECT_EQ(order.sort(list), heapSortOrder(list));
	}
}

// Lists whose orders and length fill the 64 bits of a one-word key exactly, go
// one bit over it, or leave room: many equal entries, depths of both signs,
// orders up to the largest of each case.
TEST(RenderOrderTest, KeysOfEveryWidthGiveTheHeapSortsPermutation)
{
	struct SCase
	{
		size_t Count;
		uint32_t LargestOrder;
	};
	const std::vector<SCase> cases = {
		{1, 5},
		{2, 0},
		{1024, (1u << 22) - 1},
		{1025, (1u << 21) - 1},
		{1025, 1u << 21},
		{1024, 1u << 22},
		{3000, 0xFFFFFFFFu},
	};
	std::mt19937 random(23);
	for (const SCase& c : cases) {
		auto keys = randomKeys(random, c.Count, 6, 3);
		for (auto& key : keys)
			key.second = key.second == 2 ? c.LargestOrder : key.second;
		keys.back().second = c.LargestOrder;
		RenderOrder order;
		const RenderList list = makeList(keys);
		EXPECT_EQ(order.sort(list), heapSortOrder(list)) << c.Count << " entries, orders up to " << c.LargestOrder;
	}
}
