#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/scene/BaseNode.h"
#include "engine/video/SQuadVertex.h"

namespace korvix {

// One atlas texture over the Bounds as a 3 x 3 grid: the corners keep their
// size, the edges stretch along one axis, the centre along both. The column
// widths and row heights at the sides are TopLeftDelta and BottomRightDelta,
// in pixels of the picture and of the node alike. The quads are built when
// the node is drawn.
class NineGridSpriteNode : public BaseNode
{
	KORVIX_NODE_TYPE(NineGridSpriteNode, ENT_NINE_GRID_SPRITE_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr int QuadCount = 9;

	explicit NineGridSpriteNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~NineGridSpriteNode() override;

	// Holds the atlas texture; null draws nothing.
	void setAtlasTexture(AtlasTexture* texture);
	// Lent.
	AtlasTexture* getAtlasTexture() const { return Texture.get(); }
	void setTopLeftDelta(const irr::core::vector2df& delta) { TopLeftDelta = delta; }
	const irr::core::vector2df& getTopLeftDelta() const { return TopLeftDelta; }
	void setBottomRightDelta(const irr::core::vector2df& delta) { BottomRightDelta = delta; }
	const irr::core::vector2df& getBottomRightDelta() const { return BottomRightDelta; }

	const irr::video::SMaterial& getMaterial() const { return Material; }
	// Screen space, row by row from the top left; as last built.
	const video::SQuad& getQuad(int index) const { return Quads[index]; }
	void rebuildQuads();

	// --- BaseNode
	void collectRenderables(RenderList& list) override;
	void render(video::CVideoDevice* device, const irr::core::rectf* clip) override;
	bool hitTest(const irr::core::vector3df& point) override;
	void copyFrom(const BaseNode* source, INodeOwner* owner) override;

private:
	CSmartPointer<AtlasTexture> Texture;
	irr::video::SMaterial Material;
	video::SQuad Quads[QuadCount];
	irr::core::vector2df TopLeftDelta{10.f, 10.f};
	irr::core::vector2df BottomRightDelta{10.f, 10.f};
};

} // namespace korvix
