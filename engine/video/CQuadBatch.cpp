/*
 * Collects quads and small indexed buffers that share a material and sends them to the backend in
 * few draws. Material, QuadMode and PrimitiveType describe what is collected, so the adding
 * methods flush before they change them; a full batch also forces a flush. Quads use an index list
 * built once, while buffers have their indices copied and shifted. Neither begin() nor the
 * destructor draws what is still collected, so the last add must be followed by a flush.
 */
#include "engine/video/CQuadBatch.h"

#include "engine/core/CLogger.h"

#include <cstring>

namespace korvix::video {

CQuadBatch::CQuadBatch(IQuadBatchBackend* backend)
	: Backend(backend), Vertices(new SQuadVertex[VertexCapacity]), BufferIndices(new uint16_t[IndexCapacity]),
	  QuadIndices(new uint16_t[IndexCapacity])
{
	// Two triangles per quad that share the diagonal from its first to its third corner: quad 2
	// gets 8, 9, 10 and 8, 10, 11. The pattern never changes, so quads only need their vertices
	// written.
	for (uint32_t quad = 0; quad < IndexCapacity / 6; ++quad) {
		const uint16_t first = static_cast<uint16_t>(quad * 4);
		uint16_t* indices = &QuadIndices[quad * 6];
		indices[0] = first;
		indices[1] = first + 1;
		indices[2] = first + 2;
		indices[3] = first;
		indices[4] = first + 2;
		indices[5] = first + 3;
	}
}

CQuadBatch::~CQuadBatch() = default;

void CQuadBatch::begin()
{
	if (Backend)
		Backend->begin2D();
	// Drops anything collected without drawing it. The world transform counts as identity from
	// here until setWorldTransform() says otherwise.
	PrimitiveCount = 0;
	VertexCount = 0;
	IndexCount = 0;
	LastQuadMaterial = nullptr;
	TexelAligned = true;
	WorldIsIdentity = true;
}

bool CQuadBatch::drawsNearest() const
{
	if (!QuadMode || !TexelAligned || !WorldIsIdentity)
		return false;
	// mip maps and bilinear filtering at one texel per pixel read the base
	// level's texel under each pixel, as nearest filtering does; trilinear and
	// anisotropic filters, a level bias or a texture matrix may not
	const irr::video::SMaterialLayer& layer = Material.TextureLayer[0];
	// Without bilinear filtering there is nothing to switch off, so the material goes out as it
	// is.
	return layer.BilinearFilter && !layer.TrilinearFilter && layer.AnisotropicFilter == 0 && layer.LODBias == 0 &&
		layer.getTextureMatrix().isIdentity();
}

void CQuadBatch::flush()
{
	if (PrimitiveCount > 0 && Backend) {
		if (drawsNearest()) {
			const bool mipMaps = Material.UseMipMaps;
			Material.TextureLayer[0].BilinearFilter = false;
			Material.UseMipMaps = false;
			Backend->setMaterial(Material);
			// Material is also what later quads are compared with; left altered, it would make the
			// same material look new and split the batch.
			Material.TextureLayer[0].BilinearFilter = true;
			Material.UseMipMaps = mipMaps;
		} else {
			Backend->setMaterial(Material);
		}
		Backend->drawIndexed(Vertices.get(), VertexCount, QuadMode ? QuadIndices.get() : BufferIndices.get(),
			PrimitiveCount, PrimitiveType);
	}
	PrimitiveCount = 0;
	VertexCount = 0;
	IndexCount = 0;
	// The address is a shortcut that holds only within one batch; after a draw the next quad is
	// compared by key or content again.
	LastQuadMaterial = nullptr;
	TexelAligned = true;
}

bool CQuadBatch::isCollectedMaterial(const irr::video::SMaterial& material, const SMaterialKey& key) const
{
	if (!QuadMode)
		return false;
	// The same address is taken as the same content, so a caller must not alter a material in
	// place between two quads of one batch.
	if (&material == LastQuadMaterial)
		return true;
	// between keyed materials the keys say it both ways
	if (key.isValid() && MaterialKey.isValid())
		return key == MaterialKey;
	// what tells most materials apart first, before the whole comparison
	if (material.TextureLayer[0].Texture != Material.TextureLayer[0].Texture ||
		material.MaterialType != Material.MaterialType)
		return false;
	return !(material != Material);
}

void CQuadBatch::startQuads(const irr::video::SMaterial& material, const SMaterialKey& key, bool texelAligned)
{
	if (!isCollectedMaterial(material, key)) {
		// Must come before the assignments, because flush() draws the old quads with the old
		// Material and mode.
		flush();
		Material = material;
		MaterialKey = key;
		QuadMode = true;
		PrimitiveType = irr::scene::EPT_TRIANGLES;
	} else if (key.isValid()) {
		// an equal material: its key is the collected one's
		MaterialKey = key;
	}
	LastQuadMaterial = &material;
	// one draw holds at most 1023 quads
	if (VertexCount + 4 >= VertexCapacity)
		flush();
	// Set after any flush, which resets the flag, so this quad counts towards the batch it joins.
	// One unaligned quad makes the whole batch keep its filters.
	TexelAligned = TexelAligned && texelAligned;
}

// Reserves room for four vertices, which the caller must fill before the next flush. It does not
// check for space: startQuads() has to run first.
SQuadVertex* CQuadBatch::appendQuad()
{
	SQuadVertex* target = &Vertices[VertexCount];
	VertexCount += 4;
	IndexCount += 6;
	PrimitiveCount += 2;
	return target;
}

void CQuadBatch::addQuad(const SQuad& quad)
{
	if (!quad.Material)
		return;
	startQuads(*quad.Material, quad.MaterialKey, quad.TexelAligned);
	// plain data: one block copy, not twelve member assignments
	std::memcpy(static_cast<void*>(appendQuad()), quad.Vertices, sizeof quad.Vertices);
}

void CQuadBatch::addQuadFromCorners(const irr::video::SMaterial* material, const irr::core::vector2df corners[4],
	const irr::core::vector2df textureCoordinates[4], float depth, irr::video::SColor colour)
{
	if (!material)
		return;
	// With no key the material is compared by address or content, and as the corners may lie
	// anywhere the batch counts as unaligned and keeps its filtering.
	startQuads(*material, SMaterialKey(), false);
	SQuadVertex* vertices = appendQuad();
	for (int i = 0; i < 4; ++i) {
		SQuadVertex& vertex = vertices[i];
		vertex.Pos.set(corners[i].X, corners[i].Y, depth);
		vertex.Normal.set(0.0f, 0.0f, -1.0f);
		vertex.Color = colour;
		vertex.TCoords = textureCoordinates[i];
	}
}

void CQuadBatch::setWorldTransform(const irr::core::matrix4& transform)
{
	// What is collected so far was meant for the old transform, so it is drawn before the change.
	flush();
	WorldIsIdentity = transform.isIdentity();
	if (Backend)
		Backend->setWorldTransform(transform);
}

void CQuadBatch::setBackend(IQuadBatchBackend* backend)
{
	// Sends the collected geometry to the old backend while it is still set.
	flush();
	Backend = backend;
}

bool CQuadBatch::checkBuffer(const SVertexBuffer& buffer) const
{
	CLogger* logger = getLogger();
	if (buffer.IndexType != irr::video::EIT_16BIT) {
		logger->log("Quad batch: a buffer with 32-bit indices cannot be drawn; ignored.", ELL_WARNING);
		return false;
	}
	const uint64_t needed = getIndicesNeeded(buffer.PrimitiveType, buffer.PrimitiveCount);
	if (needed == 0 || needed > buffer.Indices.size()) {
		logger->log("Quad batch: a buffer has fewer indices than its primitive count needs; ignored.", ELL_WARNING);
		return false;
	}
	const size_t vertexCount = buffer.Vertices.size();
	// Checks the whole index list, even entries beyond what the primitive count needs, since
	// addBuffer() copies all of them.
	for (uint16_t index : buffer.Indices) {
		if (index >= vertexCount) {
			logger->log("Quad batch: a buffer has an index past its vertices; ignored.", ELL_WARNING);
			return false;
		}
	}
	return true;
}

void CQuadBatch::drawAlone(const SVertexBuffer& buffer)
{
	// Keeps the drawing order: what was added earlier must appear beneath this buffer. It also
	// empties the batch, so the new state below describes no old vertices.
	flush();
	Material = buffer.Material;
	QuadMode = false;
	PrimitiveType = buffer.PrimitiveType;
	if (Backend) {
		Backend->setMaterial(Material);
		Backend->drawIndexed(buffer.Vertices.data(), static_cast<uint32_t>(buffer.Vertices.size()),
			buffer.Indices.data(), buffer.PrimitiveCount, buffer.PrimitiveType);
	}
}

void CQuadBatch::addBuffer(const SVertexBuffer* buffer)
{
	if (!buffer || buffer->PrimitiveCount == 0)
		return;
	if (Backend && buffer->PrimitiveCount >= Backend->getMaximalPrimitiveCount())
		return;
	if (!checkBuffer(*buffer))
		return;

	const uint32_t vertexCount = static_cast<uint32_t>(buffer->Vertices.size());
	const uint32_t indexCount = static_cast<uint32_t>(buffer->Indices.size());
	// The batch is kept strictly below both capacities, so a buffer that reaches either one could
	// not fit even after a flush.
	if (vertexCount >= VertexCapacity || indexCount >= IndexCapacity) {
		drawAlone(*buffer);
		return;
	}

	if (buffer->Material != Material || buffer->PrimitiveType != PrimitiveType || QuadMode) {
		flush();
		Material = buffer->Material;
		QuadMode = false;
		PrimitiveType = buffer->PrimitiveType;
	} else if (!isPrimitiveList(PrimitiveType)) {
		// two strips joined in one call would draw a band between them
		flush();
	}
	// The state set above still holds after this flush, so the buffer simply starts a new batch
	// with the same material.
	if (VertexCount + vertexCount >= VertexCapacity || IndexCount + indexCount >= IndexCapacity)
		flush();

	std::copy(buffer->Vertices.begin(), buffer->Vertices.end(), &Vertices[VertexCount]);
	uint16_t* target = &BufferIndices[IndexCount];
	// Indices count from the buffer's own first vertex, so they are moved to where its vertices
	// land: with 100 vertices already collected, index 3 becomes 103.
	const uint16_t offset = static_cast<uint16_t>(VertexCount);
	for (uint32_t i = 0; i < indexCount; ++i)
		target[i] = static_cast<uint16_t>(buffer->Indices[i] + offset);
	VertexCount += vertexCount;
	IndexCount += indexCount;
	PrimitiveCount += buffer->PrimitiveCount;
}

} // namespace korvix::video
