/*
 * Drives a car along a random "Path" way and lets its height on the screen decide the rest. The
 * base class asks for the route, hands over its points and ticks the car; each tick turns y into a
 * scale, and the scale into speed, picture and sound. The heading only sets a flag that the next
 * tick reads.
 */
#include "game/frontend/GMainMenuCarNode.h"

#include "engine/app/CApplication.h"
#include "engine/core/CRandom.h"
#include "engine/sound/CSoundManager.h"
#include "game/frontend/MainMenuFigureRules.h"
#include "game/level/GLevelPaths.h"

namespace quellbay {

using namespace korvix;

namespace {

GMainMenuFigureNode& asFigure(BaseNode& node) { return static_cast<GMainMenuFigureNode&>(node); }

} // namespace

KORVIX_PROPERTY_TABLE(GMainMenuCarNode, GMainMenuFigureNode,
	table.push_back({"InitialVelocityRange",
		[](BaseNode& node, const IPropertyData* value) { asFigure(node).setInitialVelocityRange(propertyToVector2d(value)); },
		[](const BaseNode& node) {
			return makePropertyData(static_cast<const GMainMenuFigureNode&>(node).getInitialVelocityRange());
		}}));

GMainMenuCarNode::GMainMenuCarNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GMainMenuFigureNode(id, parent, owner, irr::core::vector2df(80.f, 82.f))
{
}

GLevelPath* GMainMenuCarNode::chooseRoute(GLevelPaths& paths) const { return paths.getRandomCarPath(NameId("Path")); }

void GMainMenuCarNode::setDirection(const irr::core::vector2df& heading)
{
	// the tick shows it with the car's size
	DrivingDown = !(heading.Y < 0.f);
}

void GMainMenuCarNode::startOnRoute(const std::vector<irr::core::vector2df>& points)
{
	// A refused start leaves the counter alone, so a later car can still take the head start.
	if (!start(points, NameId(), false, false))
		return;
	// still at the mover's own 100 pixels per second here
	if (countStartedAhead(CarsStartedAhead, StartedAheadLimit)) {
		// At that speed 1000 to 8000 ms put the car about 100 to 800 pixels along its way.
		advance(static_cast<uint32_t>(getRandom()->range(1000, 8000)));
		// already on its way in: it arrives without a sound
		if (DrivingDown)
			SoundPlayed = true;
	}
	tickUpdate();
}

void GMainMenuCarNode::tickUpdate()
{
	const float scale = carScaleAt(getY());
	setScale(irr::core::vector3df(scale, scale, 1.f));
	// Worked out from the base velocity each time, so the scaling does not build up from tick to
	// tick.
	setVelocity(carVelocity(getBaseVelocity(), scale));
	showBodyState(carStateName(DrivingDown, carSizeDigit(scale)));
	if (SoundPlayed)
		return;
	const char* cue = nullptr;
	if (!DrivingDown && getY() < 800.f)
		cue = "MainMenuCarOut";
	else if (DrivingDown && scale > 0.6f)
		cue = "MainMenuCarTo";
	if (!cue)
		return;
	// Set before the sound manager is looked up: without one the cue is not tried again.
	SoundPlayed = true;
	CApplication* application = findApplication();
	if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr)
		sounds->playCue(NameId(cue), false, 0);
}

} // namespace quellbay
