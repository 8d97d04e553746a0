/*
 * Walks a figure along a random pedestrian route, with size and pace taken from its height on the
 * screen. After the start and on every tick under way the scale follows from y and the pace from
 * the scale. The heading picks the "Up" or "Down" picture at once, as that does not depend on
 * size.
 */
#include "game/frontend/GMainMenuPedestrianNode.h"

#include "engine/core/CRandom.h"
#include "game/frontend/MainMenuFigureRules.h"
#include "game/level/GLevelPaths.h"

namespace quellbay {

using namespace korvix;

namespace {

constexpr float HeadStartVelocity = 3.f;

GMainMenuFigureNode& asFigure(BaseNode& node) { return static_cast<GMainMenuFigureNode&>(node); }

} // namespace

KORVIX_PROPERTY_TABLE(GMainMenuPedestrianNode, GMainMenuFigureNode,
	table.push_back({"InitialVelocityRange",
		[](BaseNode& node, const IPropertyData* value) { asFigure(node).setInitialVelocityRange(propertyToVector2d(value)); },
		[](const BaseNode& node) {
			return makePropertyData(static_cast<const GMainMenuFigureNode&>(node).getInitialVelocityRange());
		}}));

GMainMenuPedestrianNode::GMainMenuPedestrianNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GMainMenuFigureNode(id, parent, owner, irr::core::vector2df(2.f, 3.f))
{
}

GLevelPath* GMainMenuPedestrianNode::chooseRoute(GLevelPaths& paths) const { return paths.getRandomPedestrianPath(); }

void GMainMenuPedestrianNode::setDirection(const irr::core::vector2df& heading)
{
	// A level heading, with Y at 0, counts as down.
	WalkingDown = !(heading.Y < 0.f);
	showBodyState(NameId(WalkingDown ? "Down" : "Up"));
}

void GMainMenuPedestrianNode::startOnRoute(const std::vector<irr::core::vector2df>& points)
{
	if (!start(points, NameId(), false, false))
		return;
	// the head start is walked at a fixed pace; the tick sets the real one
	setVelocity(HeadStartVelocity);
	// 20 to 50 seconds at 3 pixels per second are 60 to 150 pixels of way.
	if (countStartedAhead(PedestriansStartedAhead, StartedAheadLimit))
		advance(static_cast<uint32_t>(getRandom()->range(20000, 50000)));
	tickUpdate();
}

void GMainMenuPedestrianNode::tickUpdate()
{
	const float scale = pedestrianScaleAt(getY());
	setScale(irr::core::vector3df(scale, scale, 1.f));
	// Starts from the base velocity each time, so the scaling does not pile up.
	setVelocity(pedestrianVelocity(getBaseVelocity(), scale));
	updateAbsoluteTransform();
}

} // namespace quellbay
