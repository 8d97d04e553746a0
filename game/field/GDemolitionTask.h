#pragma once

#include "engine/sound/CSoundCue.h"
#include "game/field/GBusVisitTask.h"
#include "game/level/GBuildingConfiguration.h"

namespace quellbay {

// Tears a building down: DestroyTime of work counted x BuildTimeM on the
// empty-place look. An abort brings the previous configuration back.
class GDemolitionTask : public GBusVisitTask
{
public:
	GDemolitionTask(GGameLevelScene* level, GBuildingNode* place, korvix::BaseNode* cargoLayer,
		korvix::TemplateCollectionNode* templates, GLevelPath* carPath);
	~GDemolitionTask() override;

	float getProgress() const override;
	bool update(uint32_t elapsedMs) override;
	// Nothing without a previous configuration on the place.
	void abort() override;

	float getRemaining() const { return Remaining; }
	int32_t getWorkers() const { return Workers; }

private:
	std::string settingSuffix() const;
	void stopStartSound();

	korvix::CSmartPointer<GBuildingConfiguration> Configuration;
	// the looping "Destroying" played when there is no bus, stopped at the end
	korvix::CSmartPointer<korvix::CSoundCue> StartSound;
	int32_t Workers = 0;
	float Remaining = 0.f;
};

} // namespace quellbay
