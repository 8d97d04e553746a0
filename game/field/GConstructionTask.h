#pragma once

#include "engine/core/CEventMap.h"
#include "engine/core/CSmartPointer.h"
#include "engine/sound/CSoundCue.h"
#include "game/field/GBusVisitTask.h"
#include "game/level/GBuildingConfiguration.h"

#include <string>

namespace korvix {
class CEventSceneChildrenStateEnded;
}

namespace quellbay {

// A building going up or an upgrade: a helicopter brings the cargo, a bus the
// crew, and a site over the place runs its stages while the bar fills. Three
// step counters run side by side; each is moved before the call it waits on.
class GConstructionTask : public GBusVisitTask
{
	KORVIX_DECLARE_EVENT_MAP();

public:
	static constexpr float ExtraTimeMs = 1500.f;

	GConstructionTask(GGameLevelScene* level, GBuildingNode* place, GBuildingConfiguration* configuration,
		korvix::BaseNode* cargoLayer, korvix::TemplateCollectionNode* templates, GLevelPath* carPath,
		float materials, int32_t workers);
	~GConstructionTask() override;

	float getProgress() const override;
	bool update(uint32_t elapsedMs) override;
	void abort() override;
	void onLeave() override;

	int32_t getHelicopterState() const { return HelicopterState; }
	int32_t getBusState() const { return BusState; }
	int32_t getSiteState() const { return SiteState; }
	int32_t getPhase() const { return Phase; }
	float getElapsed() const { return Elapsed; }
	float getTotal() const { return Total; }
	const std::string& getDirectionName() const { return DirectionName; }
	GPathMovableNode* getHelicopter() const { return Helicopter.get(); }
	korvix::BaseNode* getSite() const { return Site.get(); }
	korvix::BaseNode* getCargo() const { return Cargo.get(); }
	korvix::BaseNode* getStarEffect() const { return StarEffect.get(); }

protected:
	void onNodeStateDone(korvix::BaseNode* node, korvix::NameId state) override;

private:
	bool onChildrenStateEnded(korvix::CEventSceneChildrenStateEnded* event);
	void startHelicopter(korvix::TemplateCollectionNode* templates);
	void startSite(korvix::TemplateCollectionNode* templates);
	void swapSelector(korvix::TemplateCollectionNode* templates);
	void updateHelicopter();
	void updateBus(uint32_t elapsedMs);
	void updateSite(uint32_t elapsedMs);
	void setHelicopterChildren(const std::string& suffix);
	void setSiteChildren(const char* name);
	void showTemplateParts(bool visible);
	void removeSite();
	// The new look, the finish events, the stars: the job's end, once.
	void finishBuilding();
	void removeStarEffect();
	// A node's own children-state ends reach only that node: the task listens there.
	void listenTo(korvix::BaseNode* node);
	void removeListened(korvix::BaseNode* node);
	bool isWorkReady() const { return HelicopterState >= 7 && BusState >= 7; }

	korvix::CSmartPointer<GBuildingConfiguration> Configuration;
	korvix::CSmartPointer<GPathMovableNode> Helicopter;
	std::string DirectionName;
	korvix::CSmartPointer<korvix::BaseNode> Cargo;
	korvix::CSmartPointer<korvix::BaseNode> Site;
	korvix::CSmartPointer<korvix::BaseProgressBarNode> SiteBar;
	korvix::CSmartPointer<korvix::BaseNode> StarEffect;
	korvix::CSmartPointer<korvix::CSoundCue> HelicopterSound;
	int32_t HelicopterState = 0;
	int32_t BusState = 0;
	int32_t SiteState = 0;
	int32_t Phase = 0;
	float Materials = 0.f;
	int32_t Workers = 0;
	float Elapsed = 0.f;
	float Total = 0.f;
	bool HasSite = false;
	bool Finished = false;
};

} // namespace quellbay
