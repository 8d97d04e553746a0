/*
 * Draws one atlas picture as a textured quad and tells whether a point hits an opaque pixel of it.
 * The quad is kept ready in absolute coordinates: updateQuad rebuilds it when the transform,
 * texture or stretch mode changes, and updateAbsoluteTint colours it. Drawing then only puts in
 * the current texture and hands the quad to the batch. updateQuad also leaves DrawnRect and
 * DrawnUV behind, and hitTest reads them to get from a point back to an image pixel. The material
 * key is derived from Material and has to be rebuilt after a change to it.
 */
#include "engine/nodes/SpriteNode.h"

#include "engine/nodes/NodeMaterials.h"
#include "engine/nodes/NodeProperties.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataInt.h"
#include "engine/properties/PropertyData.h"
#include "engine/video/CVideoDevice.h"
#include "engine/video/MaterialTypes.h"
#include "engine/video/TexelAlignment.h"

#include <cmath>
#include <utility>

namespace korvix {

namespace {

// Nodes that catch the pointer need a tint above this alpha.
constexpr uint32_t HitAlpha = 20;
// Wrap modes 0 to 4 are accepted by setWrapType.
constexpr int32_t WrapModeCount = 5;

// An unchecked cast: the table rows that use it must be given a SpriteNode.
SpriteNode& asSprite(BaseNode& node) { return static_cast<SpriteNode&>(node); }
const SpriteNode& asSprite(const BaseNode& node) { return static_cast<const SpriteNode&>(node); }

// One axis of the quad: the picture from start to end, with its texture
// coordinates from low to high, by the stretch mode.
void placeAxis(int32_t mode, float offset, float pivot, float picture, float& bound, float& start, float& end,
	float& low, float& high)
{
	// The pivot moves the picture towards the low end, the atlas offset towards the high end:
	// offset 4 and pivot 10 start it at -6.
	start = offset - pivot;
	if (mode == SpriteNode::ESTRETCH_BOUNDS) {
		// Equals start plus bound, so the picture is scaled to the length of the bounds, though
		// shifted with its start: start -6 and bound 100 end at 94.
		end = bound - (pivot - offset);
		return;
	}
	// Equals start plus picture, the natural size. A mode that matches no branch below keeps this
	// and may reach past the bounds.
	end = picture - (pivot - offset);
	// Here the bounds take the picture's size rather than the other way round; updateQuad passes
	// the new value on to the node. Cropping needs a picture size above 0 because it divides by
	// it.
	if (mode == SpriteNode::ESTRETCH_FOLLOW) {
		bound = picture;
	} else if (mode == SpriteNode::ESTRETCH_CROP && picture > 0.f) {
		// The part before 0 is cut from the quad and, in proportion, from the texture coordinates.
		// A picture of 100 that starts at -20 with coordinates 0 to 1 gets low 0.2 and start 0.
		if (start < 0.f) {
			low += (high - low) * (-start / picture);
			start = 0.f;
		}
		if (end > bound) {
			high -= (high - low) * ((end - bound) / picture);
			end = bound;
		}
	}
}

} // namespace

// Values set through these rows pass through the setters, while some rows of the file table below
// write the field directly. Fields stored that way show only after the next updateQuad, such as
// the one in setAtlasTexture.
KORVIX_PROPERTY_TABLE(SpriteNode, BaseNode,
	table.push_back({"ImageStretchX",
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).setImageStretchX(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asSprite(node).StretchX); }});
	table.push_back({"ImageStretchY",
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).setImageStretchY(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asSprite(node).StretchY); }});
	table.push_back({"ImagePivotPoint",
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).setImagePivotPoint(propertyToVector2d(value)); },
		[](const BaseNode& node) { return makePropertyData(asSprite(node).ImagePivotPoint); }});
	table.push_back({"WrapType",
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).setWrapType(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asSprite(node).getWrapType()); }});
	table.push_back({"FlipX",
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).setFlipX(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asSprite(node).FlipX); }});
	table.push_back({"FlipY",
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).setFlipY(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asSprite(node).FlipY); }});
	table.push_back({"BlendType",
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).setBlendType(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asSprite(node).BlendType); }});
	table.push_back({"AtlasTexture",
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).setAtlasTexture(propertyToAtlasTexture(value)); },
		[](const BaseNode& node) { return makePropertyData(asSprite(node).Texture.get()); }}))

KORVIX_PROPERTY_FILE_TABLE(SpriteNode, BaseNode,
	table.push_back({"ImageStretchX",
		[](const BaseNode& node) {
			// NONE and FOLLOW give no value to save; BOUNDS and CROP do.
			const int32_t mode = asSprite(node).StretchX;
			return valueIf(mode != ESTRETCH_NONE && mode != ESTRETCH_FOLLOW, mode);
		},
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).setImageStretchX(propertyToInt(value)); }});
	table.push_back({"ImageStretchY",
		[](const BaseNode& node) {
			const int32_t mode = asSprite(node).StretchY;
			return valueIf(mode != ESTRETCH_NONE && mode != ESTRETCH_FOLLOW, mode);
		},
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).setImageStretchY(propertyToInt(value)); }});
	table.push_back({"ImagePivotPoint",
		[](const BaseNode& node) {
			// A pivot is saved as soon as one of its axes differs from 0.
			const irr::core::vector2df& pivot = asSprite(node).ImagePivotPoint;
			return valueIf(pivot.X != 0.f || pivot.Y != 0.f, pivot);
		},
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).ImagePivotPoint = propertyToVector2d(value); }});
	table.push_back({"WrapType",
		[](const BaseNode& node) {
			// Clamp is the mode left out when saving, so 0 is written like the other modes.
			const int32_t wrap = asSprite(node).getWrapType();
			return valueIf(wrap != irr::video::ETC_CLAMP, wrap);
		},
		[](BaseNode& node, const IPropertyData* value) {
			// another int is ignored, another kind reads as 0
			asSprite(node).setWrapType(dynamic_cast<const CPropertyDataInt*>(value) ? propertyToInt(value) : 0);
		}});
	table.push_back({"FlipX", [](const BaseNode& node) { return unlessEqual(asSprite(node).FlipX, false); },
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).FlipX = propertyToBool(value); }});
	table.push_back({"FlipY", [](const BaseNode& node) { return unlessEqual(asSprite(node).FlipY, false); },
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).FlipY = propertyToBool(value); }});
	table.push_back({"BlendType", [](const BaseNode& node) { return unlessEqual(asSprite(node).BlendType, 0); },
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).setBlendType(propertyToInt(value)); }});
	table.push_back({"AtlasTexture",
		[](const BaseNode& node) {
			// A sprite without a texture gives an empty pointer, not data that holds null.
			const AtlasTexture* texture = asSprite(node).Texture.get();
			return texture ? makePropertyData(asSprite(node).Texture.get()) : CSmartPointer<IPropertyData>();
		},
		[](BaseNode& node, const IPropertyData* value) { asSprite(node).setAtlasTexture(propertyToAtlasTexture(value)); }}))

SpriteNode::SpriteNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner), Material(makeSpriteMaterial())
{
	// updateQuad writes only X and Y of a position, so the depth of 1 and the normal set here stay
	// for the life of the node.
	for (video::SQuadVertex& vertex : Quad.Vertices) {
		vertex.Pos.set(0.f, 0.f, 1.f);
		vertex.Normal.set(0.f, 0.f, -1.f);
	}
	// Makes the key match the initial material, as wrap and blend may never be set.
	updateMaterialKey();
	// joined only now, so that the parent sees a whole sprite
	if (parent)
		parent->addChild(this);
}

SpriteNode::~SpriteNode() = default;

SpriteNode* asSpriteNode(BaseNode* node) { return nodeCast<SpriteNode>(node); }

void SpriteNode::setAtlasTexture(AtlasTexture* texture)
{
	// Null is allowed: the old quad stays as it was, but render and hitTest stop at the missing
	// texture.
	Texture = texture;
	// The render list order is worked out from the texture, so an entry made with the former one
	// must not stay.
	dropPlainEntry();
	if (Texture)
		updateQuad();
}

void SpriteNode::setImageStretchX(int32_t mode)
{
	// The mode is not range checked; placeAxis treats an unknown one like NONE. In FOLLOW mode the
	// rebuild can change the node's bounds too.
	StretchX = mode;
	updateQuad();
}

void SpriteNode::setImageStretchY(int32_t mode)
{
	StretchY = mode;
	updateQuad();
}

void SpriteNode::setWrapType(int32_t wrap)
{
	// A value out of range keeps the old mode. The check must come before the cast to u8, which
	// would turn 256 into 0.
	if (wrap < 0 || wrap >= WrapModeCount)
		return;
	// Both axes get the same mode.
	Material.TextureLayer[0].TextureWrapU = static_cast<irr::u8>(wrap);
	Material.TextureLayer[0].TextureWrapV = static_cast<irr::u8>(wrap);
	updateMaterialKey();
}

void SpriteNode::setBlendType(int32_t blend)
{
	// Any value but 1 becomes 0, so BlendType and the material type cannot disagree: 1 adds to the
	// background, 0 blends by alpha.
	BlendType = blend == 1 ? 1 : 0;
	Material.MaterialType = BlendType == 1 ? video::EMT_TRANS_ALPHACH_VERTEXALPHA_ADD : video::EMT_TRANS_ALPHACH_VERTEXALPHA;
	updateMaterialKey();
}

void SpriteNode::updateMaterialKey()
{
	// the texture joins the key when the quad is drawn
	Quad.MaterialKey = video::makeMaterialKey(Material);
}

void SpriteNode::updateTexelAlignment(const TextureContent& content)
{
	// The size is remembered because the result holds for that size only; render compares it to
	// notice a change.
	AlignedTextureSize = content.getTextureSize();
	Quad.TexelAligned = video::isTexelAligned(Quad.Vertices, AlignedTextureSize);
}

void SpriteNode::updateQuad()
{
	// Without content there is no picture size to work with, so the bounds, the drawn rectangle
	// and the vertices keep their old values.
	if (!Texture || !Texture->getTextureContent())
		return;
	const irr::core::rectf& uv = Texture->getUVRect();
	// Copies, because cropping and flipping change them while the atlas entry must stay untouched.
	float uL = uv.UpperLeftCorner.X, vT = uv.UpperLeftCorner.Y;
	float uR = uv.LowerRightCorner.X, vB = uv.LowerRightCorner.Y;
	const irr::core::vector2df picture = Texture->getPictureSize();
	const irr::core::vector2df& offset = Texture->getOffset();
	irr::core::vector3df bounds = getBounds();
	float left, right, top, bottom;
	placeAxis(StretchX, offset.X, ImagePivotPoint.X, picture.X, bounds.X, left, right, uL, uR);
	placeAxis(StretchY, offset.Y, ImagePivotPoint.Y, picture.Y, bounds.Y, top, bottom, vT, vB);
	// Only FOLLOW changes the local bounds, so in the other modes setBounds is not called.
	if (bounds != getBounds())
		setBounds(bounds);
	// Flipping comes after cropping and swaps coordinates only: the quad stays in place and the
	// part left by the crop is mirrored. Coordinates 0 to 0.6 run from 0.6 to 0.
	if (FlipX)
		std::swap(uL, uR);
	if (FlipY)
		std::swap(vT, vB);
	// Kept in local coordinates, before the transform, because hitTest brings its point into the
	// same space.
	DrawnRect = irr::core::rectf(left, top, right, bottom);
	DrawnUV = irr::core::rectf(uL, vT, uR, vB);

	const irr::core::vector2df corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
	const irr::core::vector2df uvs[4] = {{uL, vT}, {uR, vT}, {uR, vB}, {uL, vB}};
	// Elements 12 and 13 hold the translation, and the local Z counts as 0. With a scale of 2 and
	// a move by (10, 5), the corner (3, 4) lands on (16, 13).
	const float* m = getAbsoluteTransform().pointer();
	for (int i = 0; i < 4; ++i) {
		video::SQuadVertex& vertex = Quad.Vertices[i];
		vertex.Pos.X = corners[i].X * m[0] + corners[i].Y * m[4] + m[12];
		vertex.Pos.Y = corners[i].X * m[1] + corners[i].Y * m[5] + m[13];
		vertex.TCoords = uvs[i];
	}
	// Must follow the loop, since the alignment is judged from the finished vertices.
	updateTexelAlignment(*Texture->getTextureContent());
}

void SpriteNode::updateAbsoluteTransform()
{
	// The base call comes first because updateQuad reads the absolute transform it computes.
	BaseNode::updateAbsoluteTransform();
	updateQuad();
}

void SpriteNode::updateAbsoluteTint()
{
	// The vertices take the tint computed by this call. updateQuad leaves colours alone, so a move
	// needs no new tint.
	BaseNode::updateAbsoluteTint();
	for (video::SQuadVertex& vertex : Quad.Vertices)
		vertex.Color = getAbsoluteTint();
}

void SpriteNode::collectRenderables(RenderList& list)
{
	if (!prepareRender())
		return;
	// An absent order is passed on as false with 0, so collectPlainEntry is called in that case
	// too.
	const std::optional<uint32_t> order = atlasEntryOrder(Texture.get(), getAbsoluteTint());
	collectPlainEntry<SpriteNode>(list, order.has_value(), order.value_or(0));
}

void SpriteNode::render(video::CVideoDevice* device, const irr::core::rectf*)
{
	TextureContent* content = Texture ? Texture->getTextureContent() : nullptr;
	video::CQuadBatch* batch = device ? device->getQuadBatch() : nullptr;
	// the texture is read now: a new device may have replaced it
	if (!content || !content->getTexture() || !batch)
		return;
	// The key was made without regard to this texture, so its texture field is set to match the
	// material; an invalid key is left alone.
	Material.setTexture(0, content->getTexture());
	Quad.Material = &Material;
	if (Quad.MaterialKey.isValid())
		Quad.MaterialKey.Texture = content->getTexture();
	// a new device may have made the texture in another size
	if (content->getTextureSize() != AlignedTextureSize)
		updateTexelAlignment(*content);
	batch->addQuad(Quad);
}

bool SpriteNode::hitTest(const irr::core::vector3df& point)
{
	// The node's own tint counts here, not the absolute one it is drawn with. An alpha of 20
	// misses, 21 can hit.
	if (!canBeHit() || !isVisible() || getTintColor().getAlpha() <= HitAlpha)
		return false;
	TextureContent* content = Texture ? Texture->getTextureContent() : nullptr;
	if (!content)
		return false;
	// The point is brought into the node's local space. A transform without an inverse, such as a
	// scale of 0, leaves the point as it is.
	irr::core::matrix4 inverse;
	if (!getAbsoluteTransform().getInverse(inverse))
		inverse.makeIdentity();
	irr::core::vector3df local(point);
	inverse.transformVect(local);
	const float width = DrawnRect.LowerRightCorner.X - DrawnRect.UpperLeftCorner.X;
	const float height = DrawnRect.LowerRightCorner.Y - DrawnRect.UpperLeftCorner.Y;
	// Stops an empty or reversed rectangle, and a NaN, before the divisions.
	if (!(width > 0.f) || !(height > 0.f))
		return false;
	const float fx = (local.X - DrawnRect.UpperLeftCorner.X) / width;
	const float fy = (local.Y - DrawnRect.UpperLeftCorner.Y) / height;
	// The low edge belongs to the sprite and the high edge does not, so two sprites that share an
	// edge do not both claim it.
	if (!(fx >= 0.f && fx < 1.f && fy >= 0.f && fy < 1.f))
		return false;
	const irr::core::dimension2d<irr::u32>& image = content->getImageSize();
	// the image pixel under the point; a mirrored axis runs from its high end,
	// so its pixel is the one just below the coordinate
	const auto pixel = [](float from, float to, float fraction, irr::u32 size) {
		// Take a size of 64. Coordinates 0 to 0.5 at fraction 0.25 give 8, pixel 8. Mirrored, 0.5
		// to 0 at fraction 0 gives 32, where rounding down would name a pixel outside the picture;
		// rounding up and subtracting 1 gives 31.
		const float at = (from + (to - from) * fraction) * static_cast<float>(size);
		return static_cast<int32_t>(to >= from ? std::floor(at) : std::ceil(at) - 1.f);
	};
	const int32_t x = pixel(DrawnUV.UpperLeftCorner.X, DrawnUV.LowerRightCorner.X, fx, image.Width);
	const int32_t y = pixel(DrawnUV.UpperLeftCorner.Y, DrawnUV.LowerRightCorner.Y, fy, image.Height);
	// A transparent pixel is no hit, although the point lies inside the rectangle.
	return content->isImagePixelOpaque(x, y);
}

void SpriteNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const auto* other = nodeCast<SpriteNode>(const_cast<BaseNode*>(source));
	if (!other)
		return;
	StretchX = other->StretchX;
	StretchY = other->StretchY;
	// The wrap modes are written straight into the material, so the key has to be rebuilt after
	// them.
	Material.TextureLayer[0].TextureWrapU = other->Material.TextureLayer[0].TextureWrapU;
	Material.TextureLayer[0].TextureWrapV = other->Material.TextureLayer[0].TextureWrapV;
	updateMaterialKey();
	FlipX = other->FlipX;
	FlipY = other->FlipY;
	ImagePivotPoint = other->ImagePivotPoint;
	setBlendType(other->BlendType);
	// Set after the stretch, flip and pivot fields, because this call builds the quad from them.
	// The texture is shared with the source, while the vertices come from this node's own
	// transform and bounds.
	setAtlasTexture(other->Texture.get());
	updateQuad();
}

} // namespace korvix
