#pragma once

#include "engine/video/SMaterialKey.h"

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
	// the material's key, kept up to date by the quad's owner; without one the
	// batch compares the material whole
	SMaterialKey MaterialKey;
	// set by the owner when isTexelAligned holds for the quad and its texture
	bool TexelAligned = false;
	SQuadVertex Vertices[4];
};

} // namespace korvix::video
