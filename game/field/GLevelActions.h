#pragma once

#include <cstdint>

namespace korvix {
class TemplateCollectionNode;
}

namespace quellbay {

class GBuildingConfiguration;
class GBuildingNode;
class GBuildingTask;
class GGameLevelScene;
class GLevelPath;
class GPurchaseOption;

// The player's actions on a level: each checks its conditions, pays, starts
// the job's task and tells the play screen. A refused action changes nothing;
// none takes money, materials or workers below 0, and none puts a second job
// on a place that runs one.
class GLevelActions
{
public:
	explicit GLevelActions(GGameLevelScene& level) : Level(level) {}

	bool canAffordBuilding(const GBuildingConfiguration* configuration) const;
	bool canBuyBuilding(const GBuildingNode* place) const;

	bool build(GBuildingNode* place, GBuildingConfiguration* configuration);
	bool upgradeBuilding(GBuildingNode* place);
	bool demolishBuilding(GBuildingNode* place);
	bool repairBuilding(GBuildingNode* place);
	bool cleanBuilding(GBuildingNode* place);
	bool restoreBuilding(GBuildingNode* place);
	bool requestService(GBuildingNode* place);
	bool activateFeature(GBuildingNode* place, int32_t index);
	bool buyBuilding(GBuildingNode* place);
	bool acceptBuyRequest(GBuildingNode* place);
	bool buyMaterials(const GPurchaseOption* offer);
	bool trainWorkers(const GPurchaseOption* offer);

	// The first owned, operating-ready place providing that service, in the level's order.
	GBuildingNode* findProvider(int32_t service) const;
	// Owned places needing a service nobody provides lose that need.
	void clearNeedsWithoutProvider();

private:
	// A configured, owned place with a building (Level not 0) and no job running.
	bool isIdleBuilding(const GBuildingNode* place) const;
	bool hasStock(float money, float materials, int32_t workers) const;
	void pay(float money, float materials, int32_t workers);
	bool startConstruction(GBuildingNode* place, GBuildingConfiguration* configuration);
	void startTask(GBuildingNode* place, GBuildingTask* task, int32_t state);
	korvix::TemplateCollectionNode* templates() const;
	GLevelPath* carPathTo(const GBuildingNode* place) const;

	GGameLevelScene& Level;
};

} // namespace quellbay
