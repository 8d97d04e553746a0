/*
 * Keeps the vertex and index arrays of particle quads at least as large as the particle count
 * needs. Depth and indices are written once, when a quad is added, and texture coordinates again
 * when the picture changes; positions and colours are left to the caller.
 */
#include "engine/nodes/ParticleQuads.h"

namespace korvix {

namespace {

void setQuadUVs(video::SQuadVertex* quad, const irr::core::rectf& uv)
{
	quad[0].TCoords.set(uv.UpperLeftCorner.X, uv.UpperLeftCorner.Y);
	quad[1].TCoords.set(uv.LowerRightCorner.X, uv.UpperLeftCorner.Y);
	quad[2].TCoords.set(uv.LowerRightCorner.X, uv.LowerRightCorner.Y);
	quad[3].TCoords.set(uv.UpperLeftCorner.X, uv.LowerRightCorner.Y);
}

} // namespace

void growParticleQuads(video::SVertexBuffer& buffer, size_t count, const irr::core::rectf& uv)
{
	// Follows the count down as well, so spare quads stay stored but undrawn: 3 particles in a
	// buffer of 10 quads give 6 triangles.
	buffer.PrimitiveCount = static_cast<uint32_t>(2 * count);
	const size_t vertices = 4 * count;
	const size_t indices = 6 * count;
	if (buffer.Vertices.size() < vertices) {
		// Growing from 2 quads to 5 starts at 8 / 4 = 2 and leaves quads 0 and 1 as they are.
		const size_t firstQuad = buffer.Vertices.size() / 4;
		buffer.Vertices.resize(vertices);
		for (size_t quad = firstQuad; quad < count; ++quad) {
			video::SQuadVertex* corners = &buffer.Vertices[4 * quad];
			for (int corner = 0; corner < 4; ++corner)
				corners[corner].Pos.Z = 0.f;
			setQuadUVs(corners, uv);
		}
	}
	if (buffer.Indices.size() < indices) {
		const size_t firstIndexedQuad = buffer.Indices.size() / 6;
		buffer.Indices.resize(indices);
		for (size_t quad = firstIndexedQuad; quad < count; ++quad) {
			const uint16_t base = static_cast<uint16_t>(4 * quad);
			uint16_t* index = &buffer.Indices[6 * quad];
			index[0] = base;
			index[1] = static_cast<uint16_t>(base + 1);
			index[2] = static_cast<uint16_t>(base + 2);
			index[3] = base;
			index[4] = static_cast<uint16_t>(base + 2);
			index[5] = static_cast<uint16_t>(base + 3);
		}
	}
}

void setParticleQuadUVs(video::SVertexBuffer& buffer, const irr::core::rectf& uv)
{
	// Spare quads are included, since growParticleQuads does not rewrite them when they come back
	// into use.
	for (size_t quad = 0; quad + 4 <= buffer.Vertices.size(); quad += 4)
		setQuadUVs(&buffer.Vertices[quad], uv);
}

} // namespace korvix
