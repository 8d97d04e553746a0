#pragma once

#include "engine/video/CVideoDevice.h"
#include "engine/video/IQuadBatchBackend.h"

#include <cstdint>

namespace korvix::test {

// Hands the batch's calls on to the video device, counting its draws and
// quads on the way: what a bench reports of a real driver's frame.
class CCountingBatchBackend : public video::IQuadBatchBackend
{
public:
	explicit CCountingBatchBackend(video::CVideoDevice* device) : Device(device) {}
	void begin2D() override { Device->begin2D(); }
	void setMaterial(const irr::video::SMaterial& material) override { Device->setMaterial(material); }
	void drawIndexed(const video::SQuadVertex* vertices, uint32_t vertexCount, const uint16_t* indices,
		uint32_t primitiveCount, irr::scene::E_PRIMITIVE_TYPE type) override
	{
		++Draws;
		Quads += primitiveCount / 2;
		Device->drawIndexed(vertices, vertexCount, indices, primitiveCount, type);
	}
	uint32_t getMaximalPrimitiveCount() const override { return Device->getMaximalPrimitiveCount(); }
	void setWorldTransform(const irr::core::matrix4& transform) override { Device->setWorldTransform(transform); }

	video::CVideoDevice* Device;
	int64_t Draws = 0;
	int64_t Quads = 0;
};

} // namespace korvix::test
