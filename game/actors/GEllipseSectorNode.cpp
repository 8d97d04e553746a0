/*
 * Draws a filled ellipse sector as one triangle fan. The property tables and copyFrom set colour,
 * angles and step count; render then rebuilds the fan through buildVertices and hands it to the
 * quad batch. Nothing is cached between draws, so setters need no dirty flag, and a moved or
 * rescaled node is right at its next render. Shape holds the latest fan, and its vertices already
 * include the node's position and scale.
 */
#include "game/actors/GEllipseSectorNode.h"

#include "engine/core/CLogger.h"
#include "engine/core/MathHelpers.h"
#include "engine/video/CVideoDevice.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

// Unchecked casts for the table rows below, which must be given nodes of this type.
GEllipseSectorNode& asSector(BaseNode& node) { return static_cast<GEllipseSectorNode&>(node); }
const GEllipseSectorNode& asSector(const BaseNode& node) { return static_cast<const GEllipseSectorNode&>(node); }

// The angle cut toward zero and reduced into 0..359.
int32_t wholeDegrees(double angle)
{
	// The remainder keeps the sign of the angle: -90 stays -90 and becomes 270 below, while 360
	// becomes 0.
	int64_t degrees = static_cast<int64_t>(angle) % 360;
	if (degrees < 0)
		degrees += 360;
	return static_cast<int32_t>(degrees);
}

} // namespace

KORVIX_PROPERTY_TABLE(GEllipseSectorNode, BaseNode,
	table.push_back({"FillColor",
		[](BaseNode& node, const IPropertyData* value) { asSector(node).setFillColor(propertyToColor(value)); },
		[](const BaseNode& node) { return makePropertyData(asSector(node).getFillColor()); }});
	table.push_back({"Angle1",
		[](BaseNode& node, const IPropertyData* value) { asSector(node).setAngle1(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asSector(node).getAngle1()); }});
	table.push_back({"Angle2",
		[](BaseNode& node, const IPropertyData* value) { asSector(node).setAngle2(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asSector(node).getAngle2()); }});
	table.push_back({"MaxVerticesCount",
		[](BaseNode& node, const IPropertyData* value) { asSector(node).setMaxVerticesCount(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asSector(node).getMaxVerticesCount()); }}))

KORVIX_PROPERTY_FILE_TABLE(GEllipseSectorNode, BaseNode,
	table.push_back({"FillColor",
		[](const BaseNode& node) {
			// Compares with the constants the header initialises the fields from, so both follow a
			// changed default.
			return unlessEqual(asSector(node).getFillColor(), irr::video::SColor(GEllipseSectorNode::DefaultFillColor));
		},
		[](BaseNode& node, const IPropertyData* value) { asSector(node).setFillColor(propertyToColor(value)); }});
	table.push_back({"Angle1",
		[](const BaseNode& node) { return unlessEqual(asSector(node).getAngle1(), GEllipseSectorNode::DefaultAngle1); },
		[](BaseNode& node, const IPropertyData* value) { asSector(node).setAngle1(propertyToInt(value)); }});
	table.push_back({"Angle2",
		[](const BaseNode& node) { return unlessEqual(asSector(node).getAngle2(), GEllipseSectorNode::DefaultAngle2); },
		[](BaseNode& node, const IPropertyData* value) { asSector(node).setAngle2(propertyToInt(value)); }});
	table.push_back({"MaxVerticesCount",
		[](const BaseNode& node) {
			return unlessEqual(asSector(node).getMaxVerticesCount(), GEllipseSectorNode::DefaultMaxVerticesCount);
		},
		[](BaseNode& node, const IPropertyData* value) { asSector(node).setMaxVerticesCount(propertyToInt(value)); }}))

GEllipseSectorNode::GEllipseSectorNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner)
{
	// joined only now, so that the parent sees a whole sector
	if (parent)
		parent->addChild(this);
}

void GEllipseSectorNode::addPoint(
	double angle, float centreX, float centreY, float radiusX, float radiusY, irr::video::SColor colour)
{
	// (1, 0) turned by d gives (cos d, sin d): sine for x, cosine for y, clockwise from the top
	irr::core::vector2df turn(1.f, 0.f);
	// Rounding down to whole degrees places a step at 11.25 on 11. With more than 360 steps per
	// turn, neighbouring points can coincide.
	rotateVector2dDegrees(turn, wholeDegrees(angle));
	Shape.addVertex(centreX + radiusX * turn.Y, centreY - radiusY * turn.X, colour);
}

// With the defaults the step is 11.25: 32 points from 0 to 348.75, then 360, which lands on the
// top again and closes the disc. With the centre that makes 34 vertices. If Angle2 is not above
// Angle1, the loop adds nothing and just the centre and the end point remain.
void GEllipseSectorNode::buildVertices()
{
	Shape.clear();
	const irr::core::matrix4& transform = getAbsoluteTransform();
	const irr::core::vector3df scale = transform.getScale();
	const irr::core::vector3df translation = transform.getTranslation();
	const irr::core::vector3df& bounds = getBounds();
	// Half the scaled size. The translation is the top left corner, so bounds 100 wide at scale 2
	// and x 50 give a radius of 100 and a centre at 150.
	const float radiusX = bounds.X * scale.X * 0.5f;
	const float radiusY = bounds.Y * scale.Y * 0.5f;
	const float centreX = translation.X + radiusX;
	const float centreY = translation.Y + radiusY;
	const irr::video::SColor colour = modulateColor(FillColor, getAbsoluteTint());
	Shape.addVertex(centreX, centreY, colour);

	// a step of 360 / 0 or of a negative size would never reach Angle2
	const int32_t steps = MaxVerticesCount > 0 ? MaxVerticesCount : 1;
	const double step = 360.0 / steps;
	const double end = Angle2;
	// one vertex is kept for Angle2 itself
	const uint32_t room = GFlatShapeBuffer::MaxVertices - 1;
	for (uint64_t i = 0;; ++i) {
		// Multiplied out from Angle1 rather than summed, so rounding errors do not pile up over
		// many steps.
		const double angle = Angle1 + static_cast<double>(i) * step;
		if (!(angle < end))
			break;
		if (Shape.getVertexCount() >= room) {
			// The vertices are rebuilt on each render, so without this flag the warning would
			// repeat every frame. It is not reset, even when the settings change.
			if (!CutLogged) {
				CutLogged = true;
				getLogger()->logWithSource(
					"Ellipse sector: more steps than 16-bit indices reach; the sector is cut short", "GEllipseSectorNode",
					ELL_WARNING);
			}
			break;
		}
		addPoint(angle, centreX, centreY, radiusX, radiusY, colour);
	}
	addPoint(end, centreX, centreY, radiusX, radiusY, colour);
}

void GEllipseSectorNode::collectRenderables(RenderList& list)
{
	if (!prepareRender())
		return;
	// The flag looks at the inherited tint alone; a FillColor with zero alpha does not clear it.
	collectPlainEntry<GEllipseSectorNode>(list, getAbsoluteTint().getAlpha() != 0, 0);
}

void GEllipseSectorNode::render(video::CVideoDevice* device, const irr::core::rectf*)
{
	video::CQuadBatch* batch = device ? device->getQuadBatch() : nullptr;
	if (!batch)
		return;
	buildVertices();
	const uint32_t count = Shape.getVertexCount();
	// Fewer than three vertices make no triangle, and count - 2 below would be zero or wrap
	// around, being unsigned.
	if (count < 3)
		return;
	// the points are in screen coordinates already
	Shape.draw(batch, identityMatrix(), irr::scene::EPT_TRIANGLE_FAN, count - 2);
}

void GEllipseSectorNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const auto* other = dynamic_cast<const GEllipseSectorNode*>(source);
	if (!other || other == this)
		return;
	// Shape and CutLogged stay the target's own: the fan is rebuilt at render, and each node logs
	// its own cut.
	FillColor = other->FillColor;
	Angle1 = other->Angle1;
	Angle2 = other->Angle2;
	MaxVerticesCount = other->MaxVerticesCount;
}

} // namespace quellbay
