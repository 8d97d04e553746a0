#pragma once

#include "engine/video/SQuadVertex.h"

#include <EPrimitiveTypes.h>
#include <matrix4.h>
#include <cstdint>

namespace korvix::video {

// What the quad batch needs of a video driver. The video device is the real
// one; tests put a recording one behind the batch.
class IQuadBatchBackend
{
public:
	// Screen-sized orthographic projection and the 2D render states.
	virtual void begin2D() = 0;
	virtual void setMaterial(const irr::video::SMaterial& material) = 0;
	// An indexed draw with 16-bit indices and an explicit primitive count.
	virtual void drawIndexed(const SQuadVertex* vertices, uint32_t vertexCount, const uint16_t* indices,
		uint32_t primitiveCount, irr::scene::E_PRIMITIVE_TYPE type) = 0;
	virtual uint32_t getMaximalPrimitiveCount() const = 0;
	// The transform of what is drawn next (identity: screen pixels).
	virtual void setWorldTransform(const irr::core::matrix4& transform) = 0;

protected:
	~IQuadBatchBackend() = default;
};

} // namespace korvix::video
