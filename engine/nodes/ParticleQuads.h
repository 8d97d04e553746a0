#pragma once

#include "engine/video/SVertexBuffer.h"

#include <rect.h>

#include <cstddef>

namespace korvix {

// The quads of a particle buffer: four vertices and six indices a particle.

// Grows the buffer to the count's quads (never shrinks it): new quads get
// z 0 and the picture's texture coordinates, corner by corner (left, top),
// (right, top), (right, bottom), (left, bottom), and indices 4q, 4q+1, 4q+2,
// 4q, 4q+2, 4q+3. The primitive count becomes 2 x count.
void growParticleQuads(video::SVertexBuffer& buffer, size_t count, const irr::core::rectf& uv);
// Gives every quad already in the buffer the texture coordinates.
void setParticleQuadUVs(video::SVertexBuffer& buffer, const irr::core::rectf& uv);

} // namespace korvix
