#pragma once

#include "game/field/GBuildingTask.h"
#include "game/level/GBuildingConfiguration.h"

namespace quellbay {

// A provider busy serving another building for its service trip time (real
// time): a bar over it, then the provider ready again. It listens to nothing
// and cannot be aborted.
class GServiceTask : public GBuildingTask
{
public:
	GServiceTask(GGameLevelScene* level, GBuildingNode* place, korvix::TemplateCollectionNode* templates);

	float getProgress() const override;
	bool update(uint32_t elapsedMs) override;

	float getRemaining() const { return Remaining; }

private:
	korvix::CSmartPointer<GBuildingConfiguration> Configuration;
	float Remaining = 0.f;
	bool Finished = false;
};

} // namespace quellbay
