#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/video/IQuadBatchBackend.h"
#include "engine/video/SVertexBuffer.h"

#include <SColor.h>
#include <vector2d.h>
#include <memory>

namespace korvix::video {

// The one batch of 2D drawing per video device: quads (and whole buffers) that
// share a material are drawn with one indexed call; a change of material or
// mode, or full arrays, flush what was collected. Nothing is allocated while
// drawing. A quad's material is compared whole with the collected one unless
// it is the very object of the last quad (a material is not changed between
// two of its quads without a flush) or both have a key. A draw of quads that
// are all texel-aligned, with a material filtered bilinearly only and no
// transform, is made with nearest filtering and no mip maps: the same pixels,
// filled faster.
class CQuadBatch : public CRefCounted
{
public:
	static constexpr uint32_t VertexCapacity = 4096;
	static constexpr uint32_t IndexCapacity = 6144;

	// The back end is borrowed and must outlive the batch.
	explicit CQuadBatch(IQuadBatchBackend* backend);
	~CQuadBatch() override;

	// Sets up the 2D state and forgets what was collected, without drawing it.
	virtual void begin();
	virtual void end() { flush(); }
	virtual void flush();
	// A null material is ignored.
	virtual void addQuad(const SQuad& quad);
	virtual void addQuadFromCorners(const irr::video::SMaterial* material, const irr::core::vector2df corners[4],
		const irr::core::vector2df textureCoordinates[4], float depth, irr::video::SColor colour);
	// Appends the buffer's geometry with its material and primitive type. A
	// buffer too large for the arrays is drawn on its own; 32-bit indices,
	// indices past the vertices and too few indices for the count are refused.
	virtual void addBuffer(const SVertexBuffer* buffer);
	// Draws what was collected, then sets the transform of what follows.
	virtual void setWorldTransform(const irr::core::matrix4& transform);
	// Borrowed, must outlive the batch; what was collected is drawn first.
	void setBackend(IQuadBatchBackend* backend);

	uint32_t getVertexCount() const { return VertexCount; }
	uint32_t getPrimitiveCount() const { return PrimitiveCount; }
	bool isQuadMode() const { return QuadMode; }

private:
	bool isCollectedMaterial(const irr::video::SMaterial& material, const SMaterialKey& key) const;
	void startQuads(const irr::video::SMaterial& material, const SMaterialKey& key, bool texelAligned);
	bool drawsNearest() const;
	// The next four vertices of the arrays, to be written by the caller.
	SQuadVertex* appendQuad();
	bool checkBuffer(const SVertexBuffer& buffer) const;
	void drawAlone(const SVertexBuffer& buffer);

	IQuadBatchBackend* Backend;
	irr::video::SMaterial Material;
	// the material object of the last quad, while it is the collected one
	const irr::video::SMaterial* LastQuadMaterial = nullptr;
	// the collected material's key, if it has one
	SMaterialKey MaterialKey;
	// every quad collected since the last draw is texel-aligned
	bool TexelAligned = true;
	bool WorldIsIdentity = true;
	irr::scene::E_PRIMITIVE_TYPE PrimitiveType = irr::scene::EPT_TRIANGLES;
	bool QuadMode = true;
	uint32_t PrimitiveCount = 0;
	uint32_t VertexCount = 0;
	uint32_t IndexCount = 0;
	std::unique_ptr<SQuadVertex[]> Vertices;
	std::unique_ptr<uint16_t[]> BufferIndices;
	std::unique_ptr<uint16_t[]> QuadIndices;
};

} // namespace korvix::video
