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
class GLevelModifierValues;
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
	bool isOwnedPlace(const GBuildingNode* place) const;
	// A configured place the player does not own: one to buy.
	bool isPlaceOnOffer(const GBuildingNode* place) const;
	// A configured, owned place with a building (Level not 0) and no job running.
	bool isIdleBuilding(const GBuildingNode* place) const;
	bool hasMoney(float money) const;
	bool hasStock(float money, float materials, int32_t workers) const;
	// The offer's price scaled by the level's factor into cost; false when there is
	// no offer or level, or the money does not cover it.
	bool offerCost(const GPurchaseOption* offer, float GLevelModifierValues::*priceFactor, float& cost) const;
	// Repair, cleaning and restoring: an idle building with that problem, its job
	// paid from the stock at the repair or the build costs.
	template <class TTask>
	bool startProblemJob(GBuildingNode* place, int32_t problem, bool atBuildCost, bool recalculate);
	void pay(float money, float materials, int32_t workers);
	bool startConstruction(GBuildingNode* place, GBuildingConfiguration* configuration);
	void startTask(GBuildingNode* place, GBuildingTask* task, int32_t state);
	korvix::TemplateCollectionNode* templates() const;
	GLevelPath* carPathTo(const GBuildingNode* place) const;

	GGameLevelScene& Level;
};

} // namespace quellbay
