#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/ITimerListener.h"
#include "engine/scene/SceneNode.h"
#include "game/actors/ILevelPathsHost.h"
#include "game/app/GameTypeIds.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelPaths.h"
#include "game/level/GLevelUnlockSet.h"

#include <cstdint>
#include <rect.h>
#include <string>
#include <vector>

namespace quellbay {

class GBuildingNode;
class GBuildingTask;
class GCarTrafficController;
class GLevelEventForwarder;

// The play field of one level: it holds the building places (the children of
// its "Buildings" node), the level's configuration and its stock, and runs on
// a 20 ms timer of its own scene. The play screen sets it up in order:
// buildings configuration, level configuration, unlock set, paths, pause.
class GGameLevelScene : public korvix::SceneNode, public korvix::ITimerListener, public ILevelPathsHost
{
	KORVIX_NODE_TYPE(GGameLevelScene, EGT_GAME_LEVEL_SCENE, korvix::SceneNode)
public:
	static constexpr uint32_t TickIntervalMs = 20;

	explicit GGameLevelScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GGameLevelScene() override;

	// --- set-up
	void setBuildingsConfiguration(GBuildingsConfiguration* configuration);
	// Start values, every place attached with the configuration its template
	// names, random events started, objectives reset.
	void setLevelConfiguration(GLevelConfiguration* configuration);
	void setUnlockSet(GLevelUnlockSet* unlockSet);
	// Also makes the neutral traffic of the paths, on the cargos node.
	void setLevelPaths(GLevelPaths* paths);
	void setPaused(bool paused) { Paused = paused; }
	bool isPaused() const { return Paused; }

	// Lets go of the places, the tasks, the random events and the traffic: what the level
	// does when it goes, also callable before (a closed level).
	void releasePlaces();

	// --- queries
	// The focused child of "Buildings" when it is a place, else null.
	GBuildingNode* getSelectedBuilding() const;
	// Owned places showing that Name, or being demolished from it.
	int32_t countBuildingsOfType(korvix::NameId name) const;

	// --- read access
	korvix::BaseNode* getBuildingsNode() const { return BuildingsNode.get(); }
	const std::vector<korvix::CSmartPointer<GBuildingNode>>& getBuildings() const { return Buildings; }
	korvix::BaseNode* getCargosNode() const { return CargosNode.get(); }
	GLevelConfiguration* getLevelConfiguration() const { return Configuration.get(); }
	GBuildingsConfiguration* getBuildingsConfiguration() const { return BuildingsConfiguration.get(); }
	GLevelUnlockSet* getUnlockSet() const { return UnlockSet.get(); }
	GLevelPaths* getLevelPaths() const override { return LevelPaths.get(); }
	GCarTrafficController* getTraffic() const { return Traffic.get(); }
	const irr::core::recti& getPlayFieldBounds() const { return PlayFieldBounds; }
	const std::vector<korvix::CSmartPointer<GBuildingTask>>& getTasks() const { return Tasks; }
	GBuildingNode* getSelected() const { return Selected; }
	GBuildingNode* getPreviouslySelected() const { return PreviouslySelected; }
	bool areObjectivesComplete() const { return ObjectivesComplete; }
	const std::wstring& getHint() const { return Hint; }
	float getElapsedTime() const { return ElapsedTime; }
	float getScoreGain() const { return ScoreGain; }
	void setScoreGain(float gain) { ScoreGain = gain; }
	float getDayTimer() const { return DayTimer; }
	float getRating() const { return Rating; }
	float getMoney() const { return Money; }
	float getIncome() const { return Income; }
	float getTotalIncome() const { return TotalIncome; }
	int32_t getGuests() const { return Guests; }
	int32_t getTotalGuests() const { return TotalGuests; }
	float getMaterials() const { return Materials; }
	int32_t getWorkers() const { return Workers; }
	int32_t getWorkersTotal() const { return WorkersTotal; }

	// --- BaseNode
	void onLoaded() override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	void attachPlaces();
	void releaseTraffic();

	korvix::CSmartPointer<korvix::BaseNode> BuildingsNode;
	std::vector<korvix::CSmartPointer<GBuildingNode>> Buildings;
	korvix::CSmartPointer<korvix::BaseNode> CargosNode;
	korvix::CSmartPointer<GLevelConfiguration> Configuration;
	korvix::CSmartPointer<GBuildingsConfiguration> BuildingsConfiguration;
	korvix::CSmartPointer<GLevelUnlockSet> UnlockSet;
	korvix::CSmartPointer<GLevelPaths> LevelPaths;
	korvix::CSmartPointer<GCarTrafficController> Traffic;
	// held by "Buildings"' post-listeners; it does not hold the level
	korvix::CSmartPointer<GLevelEventForwarder> Forwarder;
	irr::core::recti PlayFieldBounds{0, 0, 1024, 768};
	// not counted: places among Buildings, forgotten with them
	GBuildingNode* Selected = nullptr;
	GBuildingNode* PreviouslySelected = nullptr;
	bool Paused = false;
	bool ObjectivesComplete = false;
	std::wstring Hint;
	float ElapsedTime = 0.f;
	float ScoreGain = 0.f;
	float DayTimer = 0.f;
	float Rating = 0.f;
	float Money = 0.f;
	float Income = 0.f;
	float TotalIncome = 0.f;
	int32_t Guests = 0;
	int32_t TotalGuests = 0;
	float Materials = 0.f;
	int32_t Workers = 0;
	int32_t WorkersTotal = 0;
	std::vector<korvix::CSmartPointer<GBuildingTask>> Tasks;
};

} // namespace quellbay
