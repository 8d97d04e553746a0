#pragma once

#include <cstdint>
#include <irrArray.h>

namespace korvix {

class BaseNode;

// One node to draw. The scene manager sorts a list ascending by depth, then by
// order, and calls each node's render.
struct RenderEntry
{
	BaseNode* Node = nullptr;
	// the z translation of the node's absolute transform
	float SortKey = 0.f;
	// chosen by the node that adds the entry; 0 for a clipped group
	uint32_t Order = 0;

	bool operator<(const RenderEntry& other) const
	{
		return SortKey < other.SortKey || (SortKey == other.SortKey && Order < other.Order);
	}
};

// An Irrlicht array, so that the scene manager sorts it with its heap sort.
using RenderList = irr::core::array<RenderEntry>;

} // namespace korvix
