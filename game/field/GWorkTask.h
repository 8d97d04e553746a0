#pragma once

#include "game/field/GBusVisitTask.h"
#include "game/level/GBuildingConfiguration.h"

namespace quellbay {

// A crew's job of a set length on the place (repair, cleaning): the bus
// visit, the workers shown on the place, the bar, then the class's finish
// event and the workers given back.
class GWorkTask : public GBusVisitTask
{
public:
	float getProgress() const override;
	bool update(uint32_t elapsedMs) override;
	// The problem back, materials and workers given back.
	void abort() override;

	float getTotal() const { return Total; }
	float getElapsed() const { return Elapsed; }

protected:
	GWorkTask(GGameLevelScene* level, GBuildingNode* place, korvix::BaseNode* cargoLayer,
		korvix::TemplateCollectionNode* templates, GLevelPath* carPath, float materials, int32_t workers);

	virtual void onWorkStarted();
	virtual void onWorkFinished();
	virtual void onWorkAborted();

	korvix::CSmartPointer<GBuildingConfiguration> Configuration;

private:
	float Materials = 0.f;
	int32_t Workers = 0;
	float Total = 0.f;
	float Elapsed = 0.f;
};

} // namespace quellbay
