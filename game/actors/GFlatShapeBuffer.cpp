#include "game/actors/GFlatShapeBuffer.h"

#include "engine/core/MathHelpers.h"
#include "engine/video/CQuadBatch.h"

namespace quellbay {

using namespace korvix;

namespace {

// Vertex colours only: no texture, lighting, shading or depth.
irr::video::SMaterial makeFlatShapeMaterial()
{
	irr::video::SMaterial material;
	material.MaterialType = irr::video::EMT_TRANSPARENT_VERTEX_ALPHA;
	material.GouraudShading = false;
	material.Lighting = false;
	material.ZWriteEnable = false;
	material.ZBuffer = irr::video::ECFN_NEVER;
	return material;
}

} // namespace

GFlatShapeBuffer::GFlatShapeBuffer() { Buffer.Material = makeFlatShapeMaterial(); }

bool GFlatShapeBuffer::addVertex(float x, float y, irr::video::SColor colour)
{
	if (isFull())
		return false;
	video::SQuadVertex vertex;
	vertex.Pos.set(x, y, 0.f);
	vertex.Normal.set(0.f, 0.f, -1.f);
	vertex.Color = colour;
	vertex.TCoords.set(0.f, 0.f);
	Buffer.Vertices.push_back(vertex);
	return true;
}

void GFlatShapeBuffer::setColour(irr::video::SColor colour)
{
	for (video::SQuadVertex& vertex : Buffer.Vertices)
		vertex.Color = colour;
}

void GFlatShapeBuffer::draw(video::CQuadBatch* batch, const irr::core::matrix4& world,
	irr::scene::E_PRIMITIVE_TYPE type, uint32_t primitiveCount)
{
	if (!batch || primitiveCount == 0)
		return;
	// the batch reads every index: exactly one per vertex, 0 to n - 1
	const size_t count = Buffer.Vertices.size();
	const size_t had = Buffer.Indices.size();
	Buffer.Indices.resize(count);
	for (size_t i = had; i < count; ++i)
		Buffer.Indices[i] = static_cast<uint16_t>(i);
	Buffer.PrimitiveType = type;
	Buffer.PrimitiveCount = primitiveCount;
	// the depth only orders the entries; the 2D projection would clip a deep one
	irr::core::matrix4 flat = world;
	flat[14] = 0.f;
	batch->setWorldTransform(flat);
	batch->addBuffer(&Buffer);
	batch->setWorldTransform(identityMatrix());
}

} // namespace quellbay
