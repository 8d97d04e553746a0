#pragma once

#include "game/field/GBusVisitTask.h"
#include "game/level/GBuildingConfiguration.h"

namespace quellbay {

// Brings a building that needs restoring back into use: BuildTime of work
// counted x BuildTimeM, the place's "Restoring" animation timed to what is
// left and timed again when BuildTimeM changes.
class GRestoringTask : public GBusVisitTask
{
public:
	GRestoringTask(GGameLevelScene* level, GBuildingNode* place, korvix::BaseNode* cargoLayer,
		korvix::TemplateCollectionNode* templates, GLevelPath* carPath, float materials, int32_t workers);

	float getProgress() const override;
	bool update(uint32_t elapsedMs) override;
	// Problem 3 back, "CancelRestoring", materials and workers given back.
	void abort() override;

	float getRemaining() const { return Remaining; }

private:
	// Every "Restoring" key-frame animator of more than one frame the
	// place's children reach gets frame 1 at what is left at this speed; a
	// speed of 0 keeps the lengths.
	void retimeAnimation();

	korvix::CSmartPointer<GBuildingConfiguration> Configuration;
	float Speed = 1.f;
	float Materials = 0.f;
	int32_t Workers = 0;
	float Remaining = 0.f;
};

} // namespace quellbay
