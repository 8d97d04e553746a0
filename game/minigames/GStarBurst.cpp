#include "game/minigames/GStarBurst.h"

#include "engine/nodes/SpawnerNode.h"
#include "game/actors/GShieldStarNode.h"
#include "game/actors/GTemplateLookup.h"

#include <algorithm>
#include <cmath>

namespace quellbay {

using namespace korvix;

SStarBurst SStarBurst::forBounds(const irr::core::vector3df& bounds)
{
	const float smaller = std::min(bounds.X, bounds.Y);
	const float start = smaller * 0.5f * 8.f + 80.f;
	const float end = start + 180.f;
	const float rate = std::max(MinimumRate, std::trunc(std::trunc(bounds.X + bounds.Y) * 1.5f));
	SStarBurst burst;
	burst.Accel1StartTimeRange = irr::core::vector2df(start, start);
	burst.Accel1EndTimeRange = irr::core::vector2df(end, end);
	burst.ObjectsPerSecRange = irr::core::vector2df(rate, rate);
	return burst;
}

void burstStarsAt(SpawnerNode* spawner, const BaseNode& object)
{
	if (!spawner)
		return;
	auto* star = nodeCast<GShieldStarNode>(findSceneTemplate(*spawner, NameId("HOFoundStarNode")));
	if (!star)
		return;
	CSmartPointer<BaseNode> hold(spawner);
	const SStarBurst burst = SStarBurst::forBounds(object.getBounds());
	star->setRange(GShieldStarNode::Accel1StartTimeRange, burst.Accel1StartTimeRange);
	star->setRange(GShieldStarNode::Accel1EndTimeRange, burst.Accel1EndTimeRange);
	spawner->setObjectsPerSecRange(burst.ObjectsPerSecRange);
	const irr::core::vector3df& bounds = object.getBounds();
	spawner->setPosition(object.getPosition() + irr::core::vector3df(bounds.X / 2.f, bounds.Y / 2.f, bounds.Z / 2.f));
	spawner->removeAllChildren();
	spawner->setState(NameId("On"), nullptr, NameId());
}

} // namespace quellbay
