/*
 * Keeps clouds drifting over the cargo layer. The constructor listens to that layer and spawns the
 * first ones; update advances them and counts down to the next. When a cloud's "MovingTo" ends,
 * the layer's event brings it to onNodeStateDone, which removes it. A cloud is held both in Clouds
 * and in the base's clone list, and an arrival has to clear both.
 */
#include "game/field/GCloudsTask.h"

#include "engine/core/CRandom.h"
#include "engine/core/MathHelpers.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

// Listening starts before the first spawn, so no route's end is missed. SpawnCountdown begins at
// 0, so the first update adds a fourth cloud to these three.
GCloudsTask::GCloudsTask(BaseNode* cargoLayer, TemplateCollectionNode* templates)
	: GBuildingTask(nullptr, nullptr, cargoLayer), Templates(templates)
{
	listenToCargoLayer();
	for (int i = 0; i < 3; ++i)
		spawnCloud();
}

void GCloudsTask::spawnCloud()
{
	CRandom* random = getRandom();
	BaseNode* cargoLayer = getCargoLayer();
	if (!Templates || !cargoLayer || !random)
		return;
	static const char* const names[] = {"Cloud1", "Cloud2", "Cloud3"};
	BaseNode* source = Templates->getTemplate(NameId(names[random->next() % 3]));
	if (!nodeCast<GPathMovableNode>(source))
		return;
	irr::core::vector2df start;
	// Half start beyond the right edge at a height up to 550, the rest 50 above the top.
	if (random->next() & 1)
		start.set(1074.f, 550.f * random->nextFloat());
	else
		start.set(1024.f * random->nextFloat(), -50.f);
	// Turned by -210 degrees, the 1500 long vector becomes about (-1299, 750): left and down.
	irr::core::vector2df direction(1500.f, 0.f);
	rotateVector2dDegrees(direction, -210);
	const float velocity = 30.f + static_cast<float>(random->next() % 10);
	CSmartPointer<GPathMovableNode> cloud(nodeCast<GPathMovableNode>(source->clone(cargoLayer, nullptr)));
	if (!cloud)
		return;
	// Both lists get the cloud before it starts, so even a route that ends at once finds it there.
	Clouds.push_back(cloud);
	keepClone(cloud.get());
	cloud->setVisible(true);
	cloud->setVelocity(velocity);
	cloud->start({start, start + direction}, NameId("MovingTo"), false, false);
	++Spawned;
}

bool GCloudsTask::update(uint32_t elapsedMs)
{
	if (!Templates)
		return false;
	CSmartPointer<IEventListener> self(this);
	// an arrival takes the cloud out of the list meanwhile
	std::vector<CSmartPointer<GPathMovableNode>> clouds = Clouds;
	for (const CSmartPointer<GPathMovableNode>& cloud : clouds)
		cloud->advance(elapsedMs);
	const auto elapsed = static_cast<int32_t>(elapsedMs);
	if (elapsed < SpawnCountdown) {
		SpawnCountdown -= elapsed;
	} else {
		// Adding keeps what was left: 5 becomes 10005. A long step still spawns a single cloud.
		SpawnCountdown += 10000;
		spawnCloud();
	}
	return true;
}

void GCloudsTask::onNodeStateDone(BaseNode* node, NameId state)
{
	if (state != NameId("MovingTo"))
		return;
	// Other figures on the layer end "MovingTo" too; a node not in Clouds is ignored.
	auto found = std::find_if(Clouds.begin(), Clouds.end(),
		[node](const CSmartPointer<GPathMovableNode>& cloud) { return cloud.get() == node; });
	if (found == Clouds.end())
		return;
	CSmartPointer<GPathMovableNode> cloud = *found;
	Clouds.erase(found);
	removeClone(cloud.get());
	++Arrived;
}

} // namespace quellbay
