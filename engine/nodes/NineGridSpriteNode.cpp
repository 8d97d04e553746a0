/*
 * Draws an atlas picture as a three by three grid of quads, whose corners keep their size while
 * the edges and the middle stretch with the bounds. collectRenderables enters the node in the
 * render list, and render then recomputes all nine quads from the current bounds, deltas,
 * transform and tint before it hands them to the batch. The constructor sets up what stays the
 * same between draws, so rebuildQuads writes only positions in X and Y, texture coordinates,
 * colours and the alignment flag.
 */
#include "engine/nodes/NineGridSpriteNode.h"

#include "engine/nodes/NodeMaterials.h"
#include "engine/video/TexelAlignment.h"
#include "engine/nodes/NodeProperties.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "engine/video/CVideoDevice.h"

namespace korvix {

namespace {

// Nodes that catch the pointer need a tint above this alpha.
constexpr uint32_t HitAlpha = 20;
const irr::core::vector2df DefaultDelta(10.f, 10.f);

NineGridSpriteNode& asNineGrid(BaseNode& node) { return static_cast<NineGridSpriteNode&>(node); }
const NineGridSpriteNode& asNineGrid(const BaseNode& node) { return static_cast<const NineGridSpriteNode&>(node); }

} // namespace

KORVIX_PROPERTY_TABLE(NineGridSpriteNode, BaseNode,
	table.push_back({"AtlasTexture",
		[](BaseNode& node, const IPropertyData* value) { asNineGrid(node).setAtlasTexture(propertyToAtlasTexture(value)); },
		[](const BaseNode& node) { return makePropertyData(asNineGrid(node).Texture.get()); }});
	table.push_back({"TopLeftDelta",
		[](BaseNode& node, const IPropertyData* value) { asNineGrid(node).setTopLeftDelta(propertyToVector2d(value)); },
		[](const BaseNode& node) { return makePropertyData(asNineGrid(node).TopLeftDelta); }});
	table.push_back({"BottomRightDelta",
		[](BaseNode& node, const IPropertyData* value) { asNineGrid(node).setBottomRightDelta(propertyToVector2d(value)); },
		[](const BaseNode& node) { return makePropertyData(asNineGrid(node).BottomRightDelta); }}))

KORVIX_PROPERTY_FILE_TABLE(NineGridSpriteNode, BaseNode,
	// loaded once the deltas are in place
	table.push_back({"AtlasTexture",
		[](const BaseNode& node) {
			const AtlasTexture* texture = asNineGrid(node).Texture.get();
			return texture ? makePropertyData(asNineGrid(node).Texture.get()) : CSmartPointer<IPropertyData>();
		},
		[](BaseNode& node, const IPropertyData* value) { asNineGrid(node).setAtlasTexture(propertyToAtlasTexture(value)); },
		true});
	table.push_back({"TopLeftDelta", [](const BaseNode& node) { return unlessEqual(asNineGrid(node).TopLeftDelta, DefaultDelta); },
		[](BaseNode& node, const IPropertyData* value) { asNineGrid(node).TopLeftDelta = propertyToVector2d(value); }});
	table.push_back({"BottomRightDelta",
		[](const BaseNode& node) { return unlessEqual(asNineGrid(node).BottomRightDelta, DefaultDelta); },
		[](BaseNode& node, const IPropertyData* value) { asNineGrid(node).BottomRightDelta = propertyToVector2d(value); }}))

NineGridSpriteNode::NineGridSpriteNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner), Material(makeSpriteMaterial())
{
	// the material never changes but for its texture, which joins the key when drawn
	const video::SMaterialKey key = video::makeMaterialKey(Material);
	for (video::SQuad& quad : Quads) {
		// Each quad points at the node's own Material, so the quads are good only while the node
		// lives and stays at its address.
		quad.Material = &Material;
		quad.MaterialKey = key;
		for (video::SQuadVertex& vertex : quad.Vertices) {
			// Z stays 0 from here on, since rebuildQuads sets only X and Y.
			vertex.Pos.set(0.f, 0.f, 0.f);
			vertex.Normal.set(0.f, 0.f, -1.f);
		}
	}
	// joined only now, so that the parent sees a whole nine-grid
	if (parent)
		parent->addChild(this);
}

NineGridSpriteNode::~NineGridSpriteNode() = default;

void NineGridSpriteNode::setAtlasTexture(AtlasTexture* texture)
{
	Texture = texture;
	// The order used in collectRenderables depends on the texture, so an entry made for the old
	// one must go.
	dropPlainEntry();
}

void NineGridSpriteNode::rebuildQuads()
{
	TextureContent* content = Texture ? Texture->getTextureContent() : nullptr;
	if (!content)
		return;
	// the uvs are fractions of the image, whatever size the driver gave the texture
	const irr::core::dimension2d<irr::u32>& image = content->getImageSize();
	// Both sizes are divisors below.
	if (image.Width == 0 || image.Height == 0)
		return;
	const float width = static_cast<float>(image.Width);
	const float height = static_cast<float>(image.Height);
	const irr::core::rectf& uv = Texture->getUVRect();
	const irr::core::vector3df& bounds = getBounds();
	// Four cuts per axis bound three columns and three rows. With a width of 100 and deltas of 10,
	// the cuts are 0, 10, 90 and 100: the outer columns stay 10 wide and the middle one takes the
	// other 80.
	const float xs[4] = {0.f, TopLeftDelta.X, bounds.X - BottomRightDelta.X, bounds.X};
	const float ys[4] = {0.f, TopLeftDelta.Y, bounds.Y - BottomRightDelta.Y, bounds.Y};
	// The same deltas, divided by the image size, cut the picture, so one image pixel in a corner
	// covers one unit of the node. For an image 200 wide, uvs from 0 to 0.5 and deltas of 10, the
	// cuts are 0, 0.05, 0.45 and 0.5.
	const float us[4] = {uv.UpperLeftCorner.X, uv.UpperLeftCorner.X + TopLeftDelta.X / width,
		uv.LowerRightCorner.X - BottomRightDelta.X / width, uv.LowerRightCorner.X};
	const float vs[4] = {uv.UpperLeftCorner.Y, uv.UpperLeftCorner.Y + TopLeftDelta.Y / height,
		uv.LowerRightCorner.Y - BottomRightDelta.Y / height, uv.LowerRightCorner.Y};
	const float* m = getAbsoluteTransform().pointer();
	const irr::video::SColor colour = getAbsoluteTint();
	for (int row = 0; row < 3; ++row) {
		for (int column = 0; column < 3; ++column) {
			// Row by row: row 1, column 2 is quad 5. Neighbours take their shared corners from the
			// same cuts, so no gap opens between them.
			video::SQuad& quad = Quads[row * 3 + column];
			// top-left, top-right, bottom-right, bottom-left
			const int corners[4][2] = {{column, row}, {column + 1, row}, {column + 1, row + 1}, {column, row + 1}};
			for (int v = 0; v < 4; ++v) {
				const float x = xs[corners[v][0]], y = ys[corners[v][1]];
				video::SQuadVertex& vertex = quad.Vertices[v];
				// Elements 12 and 13 of the matrix are the translation; the local z is 0 and drops
				// out.
				vertex.Pos.X = m[0] * x + m[4] * y + m[12];
				vertex.Pos.Y = m[1] * x + m[5] * y + m[13];
				vertex.TCoords.set(us[corners[v][0]], vs[corners[v][1]]);
				vertex.Color = colour;
			}
			// Tested against the texture's size, not the image size that the uvs were worked out
			// from.
			quad.TexelAligned = video::isTexelAligned(quad.Vertices, content->getTextureSize());
		}
	}
}

void NineGridSpriteNode::collectRenderables(RenderList& list)
{
	if (!prepareRender())
		return;
	const std::optional<uint32_t> order = atlasEntryOrder(Texture.get(), getAbsoluteTint());
	collectPlainEntry<NineGridSpriteNode>(list, order.has_value(), order.value_or(0));
}

void NineGridSpriteNode::render(video::CVideoDevice* device, const irr::core::rectf*)
{
	TextureContent* content = Texture ? Texture->getTextureContent() : nullptr;
	video::CQuadBatch* batch = device ? device->getQuadBatch() : nullptr;
	// the texture is read now: a new device may have replaced it
	if (!content || !content->getTexture() || !batch)
		return;
	rebuildQuads();
	// The material and the keys must name the same texture before the quads are added. A key that
	// is not valid is left alone.
	Material.setTexture(0, content->getTexture());
	for (video::SQuad& quad : Quads) {
		if (quad.MaterialKey.isValid())
			quad.MaterialKey.Texture = content->getTexture();
		batch->addQuad(quad);
	}
}

bool NineGridSpriteNode::hitTest(const irr::core::vector3df& point)
{
	// The node's own tint counts here, not the absolute one used for drawing. An alpha of 20
	// misses and 21 can hit.
	return canBeHit() && isVisible() && getTintColor().getAlpha() > HitAlpha && isPointInside(point);
}

void NineGridSpriteNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	// The cast only serves the lookup; the source is not changed. When it is not a nine-grid, only
	// the base part is copied.
	const auto* other = nodeCast<NineGridSpriteNode>(const_cast<BaseNode*>(source));
	if (!other)
		return;
	TopLeftDelta = other->TopLeftDelta;
	BottomRightDelta = other->BottomRightDelta;
	// Both nodes then refer to the same atlas texture. The setter is used so that the plain entry
	// is dropped too.
	setAtlasTexture(other->Texture.get());
}

} // namespace korvix
