/*
 * Paints a timer's progress on a dial made of child nodes. Each call turns the fraction into one
 * whole angle, used for both the sector and the hand so that they agree, and picks the colour from
 * the fraction. Between calls only the sector's current state tells whether the alert has begun.
 */
#include "game/actors/GTimerDial.h"

#include "engine/app/CApplication.h"
#include "engine/scene/State.h"
#include "engine/sound/CSoundManager.h"
#include "game/actors/GEllipseSectorNode.h"

#include <cmath>
#include <cstdint>

namespace quellbay {

using namespace korvix;

namespace {

const irr::video::SColor DialGreen(0xFF00FF00u);
const irr::video::SColor DialYellow(0xFFFFFF00u);
const irr::video::SColor DialRed(0xFFFF0000u);

// From start to target by t: target x t + start x (1 - t).
irr::video::SColor between(irr::video::SColor start, irr::video::SColor target, float t)
{
	return target.getInterpolated(start, t);
}

bool isCurrentState(const BaseNode& node, const NameId& name)
{
	const State* current = node.getCurrentState();
	return current && current->getName() == name;
}

void playCue(const char* name)
{
	CApplication* application = findApplication();
	if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr)
		sounds->playCue(NameId(name), false, 0);
}

// floor(fraction x 360 + 0.5), held inside the integers
int32_t wholeAngle(float fraction)
{
	// Worked out in double and clamped before the cast, as casting a value outside int32_t is
	// undefined.
	const double angle = std::floor(static_cast<double>(fraction) * 360.0 + 0.5);
	if (angle <= static_cast<double>(INT32_MIN))
		return INT32_MIN;
	return angle >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(angle);
}

} // namespace

void showTimerDial(BaseNode* node, float fraction)
{
	if (!node || node->getChildCount() < 3)
		return;
	// the fraction of a timer of length 0 may be no number: shown as none gone
	if (std::isnan(fraction))
		fraction = 0.f;
	// 0.25 gives 90 degrees, and the sector colour below is then halfway from green to yellow.
	const int32_t angle = wholeAngle(fraction);
	if (auto* sector = nodeCast<GEllipseSectorNode>(node->getChild(1))) {
		sector->setAngle2(angle);
		sector->setFillColor(angle <= 180 ? between(DialGreen, DialYellow, 2.f * fraction)
										  : between(DialYellow, DialRed, 2.f * (fraction - 0.5f)));
		const NameId alert("Alert");
		// The state check stops the cue from replaying on each call past 0.75.
		if (fraction > 0.75f && !isCurrentState(*sector, alert)) {
			playCue("TimedActionEnd");
			sector->setState(alert, nullptr, NameId());
		}
	}
	// Turned even when child 1 is no sector node.
	BaseNode* hand = node->getChild(2);
	hand->setRotation(irr::core::vector3df(0.f, 0.f, static_cast<float>(angle)));
}

} // namespace quellbay
