/*
 * Copies each draw's vertices and indices together with the material and world transform set last,
 * so a draw can be examined after the caller's arrays are gone.
 */
#include "tests/support/CRecordingBatchBackend.h"

#include "engine/video/SVertexBuffer.h"

namespace korvix::test {

void CRecordingBatchBackend::drawIndexed(const video::SQuadVertex* vertices, uint32_t vertexCount,
	const uint16_t* indices, uint32_t primitiveCount, irr::scene::E_PRIMITIVE_TYPE type)
{
	SDraw draw{Material, type, primitiveCount, {vertices, vertices + vertexCount}, {}, World};
	// The caller passes no index count; it follows from the type, as 2 separate triangles take 6
	// indices.
	const uint64_t indexCount = video::getIndicesNeeded(type, primitiveCount);
	draw.Indices.assign(indices, indices + indexCount);
	Draws.push_back(std::move(draw));
}

std::vector<video::SQuadVertex> CRecordingBatchBackend::resolve(const SDraw& draw)
{
	std::vector<video::SQuadVertex> result;
	// An index past the vertices gives a default vertex, so the result keeps one entry per index:
	// 0, 1, 9 with 4 vertices still gives 3.
	for (uint16_t index : draw.Indices)
		result.push_back(index < draw.Vertices.size() ? draw.Vertices[index] : video::SQuadVertex());
	return result;
}

const CRecordingBatchBackend::SDraw* CRecordingBatchBackend::findTriangleDraw(irr::video::E_MATERIAL_TYPE material) const
{
	for (const SDraw& draw : Draws)
		if (draw.Material.MaterialType == material && draw.Type == irr::scene::EPT_TRIANGLES)
			return &draw;
	return nullptr;
}

} // namespace korvix::test
