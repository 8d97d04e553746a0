#pragma once

#include "engine/video/IQuadBatchBackend.h"

#include <vector>

namespace korvix::test {

// Stands behind a quad batch in place of a driver and keeps every draw.
class CRecordingBatchBackend : public video::IQuadBatchBackend
{
public:
	struct SDraw
	{
		irr::video::SMaterial Material;
		irr::scene::E_PRIMITIVE_TYPE Type;
		uint32_t PrimitiveCount;
		std::vector<video::SQuadVertex> Vertices;
		std::vector<uint16_t> Indices;
		// the world transform the draw was made with
		irr::core::matrix4 World;
	};

	void begin2D() override { ++Begins; }
	void setMaterial(const irr::video::SMaterial& material) override { Material = material; }
	void drawIndexed(const video::SQuadVertex* vertices, uint32_t vertexCount, const uint16_t* indices,
		uint32_t primitiveCount, irr::scene::E_PRIMITIVE_TYPE type) override;
	uint32_t getMaximalPrimitiveCount() const override { return MaximalPrimitiveCount; }
	void setWorldTransform(const irr::core::matrix4& transform) override
	{
		World = transform;
		Transforms.push_back(transform);
	}

	// The vertex each index of a draw names, in index order.
	static std::vector<video::SQuadVertex> resolve(const SDraw& draw);
	// The first draw of triangles in that material; null when none.
	const SDraw* findTriangleDraw(irr::video::E_MATERIAL_TYPE material) const;

	int Begins = 0;
	irr::video::SMaterial Material;
	std::vector<SDraw> Draws;
	irr::core::matrix4 World;
	// every world transform set, in order
	std::vector<irr::core::matrix4> Transforms;
	uint32_t MaximalPrimitiveCount = 65535;
};

} // namespace korvix::test
