#pragma once

#include <S3DVertex.h>
#include <SMaterial.h>

namespace korvix::video {

// Vertex kind 0 of the batch: Irrlicht's standard vertex (position, normal,
// colour, texture coordinate), handed to the driver as it is.
using SQuadVertex = irr::video::S3DVertex;

// A prepared quad: its material (borrowed), then the corners top-left,
// top-right, bottom-right, bottom-left.
struct SQuad
{
	const irr::video::SMaterial* Material = nullptr;
	SQuadVertex Vertices[4];
};

} // namespace korvix::video
