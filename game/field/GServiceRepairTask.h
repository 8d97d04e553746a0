#pragma once

#include "game/field/GBusVisitTask.h"
#include "game/level/GBuildingConfiguration.h"

namespace quellbay {

// The service a needy building gets (problem 5): a bus drives to it, the
// visit lasts its RepairTime (real time) while the bar runs against its
// ServeTime, then the bus drives back the same way. It cannot be aborted.
class GServiceRepairTask : public GBusVisitTask
{
public:
	GServiceRepairTask(GGameLevelScene* level, GBuildingNode* place, korvix::BaseNode* cargoLayer,
		korvix::TemplateCollectionNode* templates, GLevelPath* carPath);

	// Against ServeTime, kept within 0..1.
	float getProgress() const override;
	bool update(uint32_t elapsedMs) override;

	float getRemaining() const { return Remaining; }

private:
	korvix::CSmartPointer<GBuildingConfiguration> Configuration;
	float Remaining = 0.f;
};

} // namespace quellbay
