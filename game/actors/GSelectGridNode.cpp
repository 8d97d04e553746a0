/*
 * Caches the grid's line vertices and rebuilds them lazily: getLines() compares the current Bounds
 * and CellSize with those of the last build. A new grid colour needs no rebuild, as it is written
 * into the cached vertices. The background depends on the tint and is made afresh at each draw, in
 * a buffer of its own so that the cached lines survive.
 */
#include "game/actors/GSelectGridNode.h"

#include "engine/core/CLogger.h"
#include "engine/core/MathHelpers.h"
#include "engine/video/CVideoDevice.h"

namespace quellbay {

using namespace korvix;

namespace {

GSelectGridNode& asGrid(BaseNode& node) { return static_cast<GSelectGridNode&>(node); }
const GSelectGridNode& asGrid(const BaseNode& node) { return static_cast<const GSelectGridNode&>(node); }

} // namespace

KORVIX_PROPERTY_TABLE(GSelectGridNode, BaseNode,
	table.push_back({"GridColor",
		[](BaseNode& node, const IPropertyData* value) { asGrid(node).setGridColor(propertyToColor(value)); },
		[](const BaseNode& node) { return makePropertyData(asGrid(node).getGridColor()); }});
	table.push_back({"FillColor",
		[](BaseNode& node, const IPropertyData* value) { asGrid(node).setFillColor(propertyToColor(value)); },
		[](const BaseNode& node) { return makePropertyData(asGrid(node).getFillColor()); }});
	table.push_back({"CellSize",
		[](BaseNode& node, const IPropertyData* value) { asGrid(node).setCellSize(propertyToVector2d(value)); },
		[](const BaseNode& node) { return makePropertyData(asGrid(node).getCellSize()); }}))

KORVIX_PROPERTY_FILE_TABLE(GSelectGridNode, BaseNode,
	table.push_back({"GridColor",
		[](const BaseNode& node) { return unlessEqual(asGrid(node).getGridColor(), irr::video::SColor(0)); },
		[](BaseNode& node, const IPropertyData* value) { asGrid(node).setGridColor(propertyToColor(value)); }});
	table.push_back({"FillColor",
		[](const BaseNode& node) { return unlessEqual(asGrid(node).getFillColor(), irr::video::SColor(0)); },
		[](BaseNode& node, const IPropertyData* value) { asGrid(node).setFillColor(propertyToColor(value)); }});
	// left out at the default, so that a size of 0, 0 is kept over a save and load
	table.push_back({"CellSize",
		[](const BaseNode& node) { return unlessEqual(asGrid(node).getCellSize(), GSelectGridNode::DefaultCellSize); },
		[](BaseNode& node, const IPropertyData* value) { asGrid(node).setCellSize(propertyToVector2d(value)); }}))

const irr::core::vector2df GSelectGridNode::DefaultCellSize(40.f, 40.f);

GSelectGridNode::GSelectGridNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner)
{
	// joined only now, so that the parent sees a whole grid
	if (parent)
		parent->addChild(this);
}

void GSelectGridNode::setGridColor(irr::video::SColor colour)
{
	// Both steps are needed: the member colours lines added later, while the buffer call below
	// recolours those already built.
	GridColor = colour;
	// the lines take the colour itself, whatever the tint
	Lines.setColour(colour);
}

bool GSelectGridNode::addLine(float x0, float y0, float x1, float y1)
{
	// Room for both ends is checked before either is added, so the vertex count stays even and no
	// line is left half made.
	if (Lines.getVertexCount() + 2 > GFlatShapeBuffer::MaxVertices) {
		// The flag is not reset by a rebuild, so a grid whose Bounds are animated does not repeat
		// the warning each time.
		if (!CutLogged) {
			CutLogged = true;
			getLogger()->logWithSource(
				"Selection grid: more lines than 16-bit indices reach; the grid is cut short", "GSelectGridNode",
				ELL_WARNING);
		}
		return false;
	}
	Lines.addVertex(x0, y0, GridColor);
	Lines.addVertex(x1, y1, GridColor);
	return true;
}

void GSelectGridNode::rebuildLines()
{
	Lines.clear();
	const irr::core::vector3df& bounds = getBounds();
	const float width = bounds.X;
	const float height = bounds.Y;
	// Recorded even when the grid ends up empty or cut short; otherwise it would count as stale
	// and be rebuilt at every draw.
	LinesBounds = bounds;
	LinesCellSize = CellSize;
	LinesBuilt = true;
	// a size of 0 or less would never move past the edge: no lines that way
	if (width >= 0.f && CellSize.X > 0.f) {
		// Each position is multiplied out in double instead of summed, so rounding errors do not
		// pile up. A width of 100 with cells of 40 gives x = 0, 40 and 80; a width of 80 gives the
		// same three, the last on the edge.
		for (uint32_t i = 0;; ++i) {
			const float x = static_cast<float>(static_cast<double>(i) * CellSize.X);
			// The negated comparison also stops on NaN, which 0 times an infinite cell size
			// yields. A full buffer ends the loop too, however small the cells are.
			if (!(x <= width) || !addLine(x, 0.f, x, height))
				break;
		}
	}
	// Horizontal lines come second, so they are the first to go missing when the buffer fills up.
	if (height >= 0.f && CellSize.Y > 0.f) {
		for (uint32_t i = 0;; ++i) {
			const float y = static_cast<float>(static_cast<double>(i) * CellSize.Y);
			if (!(y <= height) || !addLine(0.f, y, width, y))
				break;
		}
	}
}

bool GSelectGridNode::areLinesStale() const
{
	// Bounds change without marking anything dirty (an animation sets them as they are)
	return !LinesBuilt || LinesBounds != getBounds() || LinesCellSize != CellSize;
}

const GFlatShapeBuffer& GSelectGridNode::getLines()
{
	// The reference returned is to the member itself, so a later call may change the lines behind
	// it.
	if (areLinesStale())
		rebuildLines();
	return Lines;
}

void GSelectGridNode::collectRenderables(RenderList& list)
{
	if (!prepareRender())
		return;
	collectPlainEntry<GSelectGridNode>(list, getAbsoluteTint().getAlpha() != 0, 0);
}

void GSelectGridNode::render(video::CVideoDevice* device, const irr::core::rectf*)
{
	video::CQuadBatch* batch = device ? device->getQuadBatch() : nullptr;
	if (!batch)
		return;
	const irr::video::SColor tint = getAbsoluteTint();
	const irr::video::SColor fill = modulateColor(FillColor, tint);
	// Used only to decide whether to draw. A half-transparent tint leaves the lines at their full
	// GridColor; they vanish only when the combined alpha reaches 0.
	const irr::video::SColor lineTest = modulateColor(GridColor, tint);
	const irr::core::matrix4& world = getAbsoluteTransform();
	const float width = getBounds().X;
	const float height = getBounds().Y;
	if (fill.getAlpha() != 0) {
		Fill.clear();
		Fill.addVertex(0.f, 0.f, fill);
		Fill.addVertex(width, 0.f, fill);
		Fill.addVertex(width, height, fill);
		Fill.addVertex(0.f, height, fill);
		Fill.draw(batch, world, irr::scene::EPT_TRIANGLE_FAN, 2);
	}
	// Must precede the draw, since this call refreshes Lines; the draw then goes through the
	// member because the reference is const.
	const GFlatShapeBuffer& lines = getLines();
	// Two vertices make one line: bounds of 100 by 60 with cells of 40 give three vertical and two
	// horizontal lines, so 10 vertices and a count of 5.
	if (lineTest.getAlpha() != 0 && lines.getVertexCount() > 1)
		Lines.draw(batch, world, irr::scene::EPT_LINES, lines.getVertexCount() / 2);
}

void GSelectGridNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const auto* other = dynamic_cast<const GSelectGridNode*>(source);
	if (!other || other == this)
		return;
	// Goes through the setter so that lines already built here are recoloured; a different
	// CellSize is noticed at the next getLines().
	setGridColor(other->GridColor);
	FillColor = other->FillColor;
	CellSize = other->CellSize;
}

} // namespace quellbay
