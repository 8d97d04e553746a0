/*
 * Draws a box as a triangle fan for the fill and four separate lines for the border. Both are
 * built in the same Shape buffer at every draw, so changes of size, colour or tint need no
 * invalidation. Both colours are combined with the node's tint first, and a part whose resulting
 * alpha is 0 is skipped.
 */
#include "game/actors/GRectangleNode.h"

#include "engine/core/MathHelpers.h"
#include "engine/video/CVideoDevice.h"

namespace quellbay {

using namespace korvix;

namespace {

GRectangleNode& asRectangle(BaseNode& node) { return static_cast<GRectangleNode&>(node); }
const GRectangleNode& asRectangle(const BaseNode& node) { return static_cast<const GRectangleNode&>(node); }

} // namespace

// Files leave out a colour equal to SColor(0), which is also what the members start with; changing
// one default without the other would alter what a missing row loads as.
KORVIX_PROPERTY_TABLE(GRectangleNode, BaseNode,
	table.push_back({"BorderColor",
		[](BaseNode& node, const IPropertyData* value) { asRectangle(node).setBorderColor(propertyToColor(value)); },
		[](const BaseNode& node) { return makePropertyData(asRectangle(node).getBorderColor()); }});
	table.push_back({"FillColor",
		[](BaseNode& node, const IPropertyData* value) { asRectangle(node).setFillColor(propertyToColor(value)); },
		[](const BaseNode& node) { return makePropertyData(asRectangle(node).getFillColor()); }}))

KORVIX_PROPERTY_FILE_TABLE(GRectangleNode, BaseNode,
	table.push_back({"BorderColor",
		[](const BaseNode& node) { return unlessEqual(asRectangle(node).getBorderColor(), irr::video::SColor(0)); },
		[](BaseNode& node, const IPropertyData* value) { asRectangle(node).setBorderColor(propertyToColor(value)); }});
	table.push_back({"FillColor",
		[](const BaseNode& node) { return unlessEqual(asRectangle(node).getFillColor(), irr::video::SColor(0)); },
		[](BaseNode& node, const IPropertyData* value) { asRectangle(node).setFillColor(propertyToColor(value)); }}))

GRectangleNode::GRectangleNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner)
{
	// joined only now, so that the parent sees a whole rectangle
	if (parent)
		parent->addChild(this);
}

void GRectangleNode::collectRenderables(RenderList& list)
{
	if (!prepareRender())
		return;
	// Only the tint's alpha is tested here; the two colours are judged in render(), after the tint
	// is applied.
	collectPlainEntry<GRectangleNode>(list, getAbsoluteTint().getAlpha() != 0, 0);
}

void GRectangleNode::render(video::CVideoDevice* device, const irr::core::rectf*)
{
	video::CQuadBatch* batch = device ? device->getQuadBatch() : nullptr;
	if (!batch)
		return;
	const irr::video::SColor tint = getAbsoluteTint();
	const irr::video::SColor fill = modulateColor(FillColor, tint);
	const irr::video::SColor border = modulateColor(BorderColor, tint);
	const float width = getBounds().X;
	const float height = getBounds().Y;
	const irr::core::matrix4& world = getAbsoluteTransform();
	// Corners go round the perimeter, as a fan needs: four vertices give triangles 0-1-2 and
	// 0-2-3, hence the count of 2. Bounds of 100 by 50 fill from 1 to 100 across and 1 to 50 down.
	if (fill.getAlpha() != 0) {
		Shape.clear();
		Shape.addVertex(1.f, 1.f, fill);
		Shape.addVertex(width, 1.f, fill);
		Shape.addVertex(width, height, fill);
		Shape.addVertex(1.f, height, fill);
		Shape.draw(batch, world, irr::scene::EPT_TRIANGLE_FAN, 2);
	}
	if (border.getAlpha() != 0) {
		// at normal scale the top edge reaches one pixel further left, closing the corner
		const float left = world.getScale().X > 0.9f ? 0.f : 1.f;
		// Five entries close the loop of four edges. The last is (1, 1) rather than a repeat of
		// the first, so only the top edge gets the longer reach.
		const irr::core::vector2df corners[5] = {{left, 1.f}, {width, 1.f}, {width, height}, {1.f, height}, {1.f, 1.f}};
		// Shape may still hold the fill's four vertices, which would otherwise be drawn as lines.
		Shape.clear();
		for (int line = 0; line < 4; ++line) {
			// A line list shares no vertices between lines, so inner corners are added twice: 8
			// vertices for 4 lines.
			Shape.addVertex(corners[line].X, corners[line].Y, border);
			Shape.addVertex(corners[line + 1].X, corners[line + 1].Y, border);
		}
		Shape.draw(batch, world, irr::scene::EPT_LINES, 4);
	}
}

void GRectangleNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	// A null source or another node type gives null here, and then only the BaseNode part has been
	// copied.
	const auto* other = dynamic_cast<const GRectangleNode*>(source);
	if (!other || other == this)
		return;
	BorderColor = other->BorderColor;
	FillColor = other->FillColor;
}

} // namespace quellbay
