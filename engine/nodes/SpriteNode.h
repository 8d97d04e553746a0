#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/scene/BaseNode.h"
#include "engine/video/SQuadVertex.h"

namespace korvix {

// Shows one atlas texture as one quad: placed by the picture's offset and a
// pivot, stretched, cropped or followed by the Bounds per axis, mirrored, and
// blended normally or additively. The quad is kept in screen space and made
// again whenever the absolute transform is, so drawing only hands it over.
// Only opaque pixels of the drawn picture take pointer hits.
class SpriteNode : public BaseNode
{
	KORVIX_NODE_TYPE(SpriteNode, ENT_SPRITE_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	// ImageStretchX and ImageStretchY
	enum EStretch
	{
		ESTRETCH_NONE = 0,
		ESTRETCH_BOUNDS = 1,
		ESTRETCH_FOLLOW = 2,
		ESTRETCH_CROP = 3
	};

	explicit SpriteNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~SpriteNode() override;

	// Holds the atlas texture; null leaves the last quad and draws nothing.
	void setAtlasTexture(AtlasTexture* texture);
	// Lent.
	AtlasTexture* getAtlasTexture() const { return Texture.get(); }
	void setImageStretchX(int32_t mode);
	void setImageStretchY(int32_t mode);
	int32_t getImageStretchX() const { return StretchX; }
	int32_t getImageStretchY() const { return StretchY; }
	// The next three take effect at the next quad recomputation.
	void setImagePivotPoint(const irr::core::vector2df& pivot) { ImagePivotPoint = pivot; }
	const irr::core::vector2df& getImagePivotPoint() const { return ImagePivotPoint; }
	void setFlipX(bool flip) { FlipX = flip; }
	void setFlipY(bool flip) { FlipY = flip; }
	bool getFlipX() const { return FlipX; }
	bool getFlipY() const { return FlipY; }
	// 0 to 4 in Irrlicht's texture-clamp order; other values are ignored.
	void setWrapType(int32_t wrap);
	int32_t getWrapType() const { return Material.TextureLayer[0].TextureWrapU; }
	// 0 normal (material type 24), 1 additive (25); others count as 0.
	void setBlendType(int32_t blend);
	int32_t getBlendType() const { return BlendType; }

	const irr::video::SMaterial& getMaterial() const { return Material; }
	// Screen space; its material is set when it is drawn.
	const video::SQuad& getQuad() const { return Quad; }
	void updateQuad();

	// --- BaseNode
	void collectRenderables(RenderList& list) override;
	void render(video::CVideoDevice* device, const irr::core::rectf* clip) override;
	bool hitTest(const irr::core::vector3df& point) override;
	void updateAbsoluteTransform() override;
	void updateAbsoluteTint() override;
	void copyFrom(const BaseNode* source, INodeOwner* owner) override;

private:
	// after every change of the material
	void updateMaterialKey();
	void updateTexelAlignment(const TextureContent& content);

	// what drawing reads, together: the texture, the quad, then the material
	// (its first texture comes first)
	CSmartPointer<AtlasTexture> Texture;
	// the texture size the quad's texel alignment holds for
	irr::core::dimension2d<irr::u32> AlignedTextureSize;
	video::SQuad Quad;
	irr::video::SMaterial Material;
	int32_t BlendType = 0;
	irr::core::vector2df ImagePivotPoint{0.f, 0.f};
	int32_t StretchX = ESTRETCH_NONE;
	int32_t StretchY = ESTRETCH_NONE;
	bool FlipX = false;
	bool FlipY = false;
	// the last quad in node space and its texture coordinates (flips applied),
	// which the hit test inverts
	irr::core::rectf DrawnRect;
	irr::core::rectf DrawnUV;
};

// The node as a SpriteNode, or null (null in, null out).
SpriteNode* asSpriteNode(BaseNode* node);

} // namespace korvix
