#pragma once

#include "engine/video/SVertexBuffer.h"

#include <SColor.h>
#include <cstdint>
#include <matrix4.h>

namespace korvix::video {
class CQuadBatch;
}

namespace quellbay {

// The untextured geometry of a shape node (a sector, a box, grid lines): its
// vertices in drawing order, handed whole to the quad batch under a world
// transform, so that the shapes join the batch's order and make no driver call
// of their own. The storage is kept from draw to draw.
class GFlatShapeBuffer
{
public:
	// what 16-bit indices reach
	static constexpr uint32_t MaxVertices = 65536;

	GFlatShapeBuffer();

	// Empties the vertices, keeping their storage.
	void clear() { Buffer.Vertices.clear(); }
	// False, and nothing added, once MaxVertices are there.
	bool addVertex(float x, float y, irr::video::SColor colour);
	uint32_t getVertexCount() const { return static_cast<uint32_t>(Buffer.Vertices.size()); }
	bool isFull() const { return getVertexCount() >= MaxVertices; }
	void setColour(irr::video::SColor colour);

	// The vertices in order (indices 0 to n - 1) as primitiveCount primitives
	// of the type, under the world transform; the batch's transform is the
	// identity again afterwards. Nothing without a batch.
	void draw(korvix::video::CQuadBatch* batch, const irr::core::matrix4& world, irr::scene::E_PRIMITIVE_TYPE type,
		uint32_t primitiveCount);

	const korvix::video::SVertexBuffer& getBuffer() const { return Buffer; }

private:
	korvix::video::SVertexBuffer Buffer;
};

} // namespace quellbay
