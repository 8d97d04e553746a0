/*
 * Sends a cloud along a random "Clouds" way at one speed, fixed when it starts, since it does
 * nothing of its own on a tick.
 */
#include "game/frontend/GMainMenuCloudNode.h"

#include "engine/core/CRandom.h"
#include "game/frontend/MainMenuFigureRules.h"
#include "game/level/GLevelPaths.h"

namespace quellbay {

using namespace korvix;

GMainMenuCloudNode::GMainMenuCloudNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GMainMenuFigureNode(id, parent, owner, irr::core::vector2df(5.f, 5.f))
{
}

GLevelPath* GMainMenuCloudNode::chooseRoute(GLevelPaths& paths) const { return paths.getRandomCarPath(NameId("Clouds")); }

void GMainMenuCloudNode::startOnRoute(const std::vector<irr::core::vector2df>& points)
{
	if (!start(points, NameId(), false, false))
		return;
	setBaseVelocity(cloudVelocity(getBaseVelocity(), getY()));
	setVelocity(getBaseVelocity());
	// Comes after the speed is set, so the 10 to 120 seconds of head start run at the cloud's own
	// pace.
	if (countStartedAhead(CloudsStartedAhead, StartedAheadLimit))
		advance(static_cast<uint32_t>(getRandom()->range(10000, 120000)));
}

} // namespace quellbay
