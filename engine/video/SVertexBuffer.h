#pragma once

#include "engine/video/SQuadVertex.h"

#include <EPrimitiveTypes.h>
#include <SVertexIndex.h>
#include <cstdint>
#include <vector>

namespace korvix::video {

// Geometry with its own indices, for the particle and shape nodes: unlike an
// Irrlicht 1.8 mesh buffer it carries its primitive type and count.
struct SVertexBuffer
{
	irr::video::SMaterial Material;
	irr::scene::E_PRIMITIVE_TYPE PrimitiveType = irr::scene::EPT_TRIANGLES;
	std::vector<SQuadVertex> Vertices;
	// 16-bit indices are what the batch draws; 32-bit ones are refused.
	irr::video::E_INDEX_TYPE IndexType = irr::video::EIT_16BIT;
	std::vector<uint16_t> Indices;
	std::vector<uint32_t> Indices32;
	uint32_t PrimitiveCount = 0;

	uint32_t getIndexCount() const
	{
		return static_cast<uint32_t>(IndexType == irr::video::EIT_16BIT ? Indices.size() : Indices32.size());
	}
};

// The indices that count primitives of the type need; 0 for an unknown type.
uint64_t getIndicesNeeded(irr::scene::E_PRIMITIVE_TYPE type, uint32_t primitiveCount);
// Lists can be joined into one draw call; strips, fans, loops and polygons cannot.
bool isPrimitiveList(irr::scene::E_PRIMITIVE_TYPE type);

} // namespace korvix::video
