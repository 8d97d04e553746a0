#pragma once

#include "game/field/GBuildingTask.h"
#include "game/level/GBuildingConfiguration.h"

namespace quellbay {

// A feature of a Type 3 or higher building: the place is busy (state 5) for
// the feature's active period, with a bar over it.
class GFeatureTask : public GBuildingTask
{
public:
	GFeatureTask(GGameLevelScene* level, GBuildingNode* place, korvix::BaseNode* cargoLayer,
		korvix::TemplateCollectionNode* templates, int32_t index);

	float getProgress() const override;
	bool update(uint32_t elapsedMs) override;

	int32_t getFeatureIndex() const { return Index; }

private:
	korvix::CSmartPointer<GBuildingConfiguration> Configuration;
	int32_t Index = 0;
	bool Finished = false;
};

} // namespace quellbay
