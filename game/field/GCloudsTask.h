#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/actors/GPathMovableNode.h"
#include "game/field/GBuildingTask.h"

#include <vector>

namespace quellbay {

// Clouds drifting slowly from the top or the right edge to the lower left of
// the play field, a new one about every 10 s. Belongs to no place and never
// ends while it has its templates.
class GCloudsTask : public GBuildingTask
{
public:
	GCloudsTask(korvix::BaseNode* cargoLayer, korvix::TemplateCollectionNode* templates);

	float getProgress() const override { return 0.f; }
	bool update(uint32_t elapsedMs) override;

	const std::vector<korvix::CSmartPointer<GPathMovableNode>>& getClouds() const { return Clouds; }
	int32_t getSpawnCountdown() const { return SpawnCountdown; }
	int32_t getSpawned() const { return Spawned; }
	int32_t getArrived() const { return Arrived; }

protected:
	void onNodeStateDone(korvix::BaseNode* node, korvix::NameId state) override;

private:
	void spawnCloud();

	korvix::CSmartPointer<korvix::TemplateCollectionNode> Templates;
	std::vector<korvix::CSmartPointer<GPathMovableNode>> Clouds;
	int32_t SpawnCountdown = 0;
	int32_t Spawned = 0;
	int32_t Arrived = 0;
};

} // namespace quellbay
