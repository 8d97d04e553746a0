/*
 * Moves a bicycle figure along a random route and keeps its size, speed and picture in step with
 * its position. setDirection records where the current segment leads in TargetHeading, and
 * tickUpdate turns ShownHeading towards it bit by bit, so corners are shown as turns and not as
 * jumps.
 */
#include "game/frontend/GMainMenuBikeNode.h"

#include "engine/core/CRandom.h"
#include "engine/core/MathHelpers.h"
#include "game/frontend/MainMenuFigureRules.h"
#include "game/level/GLevelPaths.h"

namespace quellbay {

using namespace korvix;

namespace {

// the picture shown is the one 10 degrees clockwise of the heading while it turns
constexpr int32_t ShownPictureOffsetDegrees = 10;

GMainMenuFigureNode& asFigure(BaseNode& node) { return static_cast<GMainMenuFigureNode&>(node); }

} // namespace

KORVIX_PROPERTY_TABLE(GMainMenuBikeNode, GMainMenuFigureNode,
	table.push_back({"InitialVelocityRange",
		[](BaseNode& node, const IPropertyData* value) { asFigure(node).setInitialVelocityRange(propertyToVector2d(value)); },
		[](const BaseNode& node) {
			return makePropertyData(static_cast<const GMainMenuFigureNode&>(node).getInitialVelocityRange());
		}}));

GMainMenuBikeNode::GMainMenuBikeNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GMainMenuFigureNode(id, parent, owner, irr::core::vector2df(50.f, 50.f))
{
}

GLevelPath* GMainMenuBikeNode::chooseRoute(GLevelPaths& paths) const { return paths.getRandomCarPath(NameId("Bike")); }

void GMainMenuBikeNode::showHeading(const irr::core::vector2df& heading)
{
	showBodyState(bikeStateForHeading(heading));
}

void GMainMenuBikeNode::setDirection(const irr::core::vector2df& heading)
{
	const irr::core::vector2df previous = TargetHeading;
	TargetHeading = heading;
	// A zero heading means that no segment was set before; later segments leave the picture to
	// tickUpdate.
	if (previous.X == 0.f && previous.Y == 0.f) {
		// the first segment is shown as it is, and the turns start from it
		ShownHeading = heading;
		showHeading(heading);
	}
	// Taken from the target heading at once, so the speed changes before the picture has finished
	// turning.
	SpeedFactor = bikeSpeedFactor(heading);
}

void GMainMenuBikeNode::startOnRoute(const std::vector<irr::core::vector2df>& points)
{
	// The velocity is set before advance moves the figure ahead by a random amount. If start
	// refuses the points, the figure is not advanced.
	setVelocity(getBaseVelocity());
	if (!start(points, NameId(), false, true))
		return;
	// bicycles are spread along their loop
	advance(static_cast<uint32_t>(getRandom()->range(1000, 5000)));
}

void GMainMenuBikeNode::tickUpdate()
{
	// The scale depends on the height on screen and so is worked out anew each tick; the velocity
	// uses the same value.
	const float scale = bikeScaleAt(getY());
	setScale(irr::core::vector3df(scale, scale, 1.f));
	setVelocity(bikeVelocity(getBaseVelocity(), scale, SpeedFactor));
	if (ShownHeading == TargetHeading)
		return;
	ShownHeading = turnBikeHeading(ShownHeading, TargetHeading);
	// A copy is rotated, so the 10 degrees affect only the picture and do not add up in
	// ShownHeading.
	irr::core::vector2df picture = ShownHeading;
	rotateVector2dDegrees(picture, ShownPictureOffsetDegrees);
	showHeading(picture);
}

} // namespace quellbay
