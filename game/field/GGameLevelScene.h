#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/ITimerListener.h"
#include "engine/scene/SceneNode.h"
#include "game/actors/ILevelPathsHost.h"
#include "game/app/GameTypeIds.h"
#include "engine/core/CEventMap.h"
#include "engine/scene/SceneEvents.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GGameEvents.h"
#include "game/level/GHistoryRecord.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelPaths.h"
#include "game/level/GLevelUnlockSet.h"
#include "game/level/IObjectiveLevel.h"

#include <cstdint>
#include <rect.h>
#include <string>
#include <vector>

namespace quellbay {

class GBuildingNode;
class GBuildingTask;
class GCarTrafficController;
class GLevelEventForwarder;
class GWeatherParticlesNode;

// The play field of one level: it holds the building places (the children of
// its "Buildings" node), the level's configuration and its stock, and runs on
// a 20 ms timer of its own scene. The play screen sets it up in order:
// buildings configuration, level configuration, unlock set, paths, pause.
class GGameLevelScene : public korvix::SceneNode,
						public korvix::ITimerListener,
						public ILevelPathsHost,
						public IObjectiveLevel
{
	KORVIX_NODE_TYPE(GGameLevelScene, EGT_GAME_LEVEL_SCENE, korvix::SceneNode)
	KORVIX_DECLARE_EVENT_MAP();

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

	// --- economy
	// Income, guests and rating anew from the places, the modifier values
	// first; then the objectives and the provided services.
	void recalculate();
	// Every objective met and no owned place broken, dirty or in a job of
	// state 3: one GLevelCompletedEvent; else the hint says what is left.
	void checkObjectives();
	void addHistory(uint8_t action, korvix::NameId building, korvix::NameId place);
	const std::vector<GHistoryRecord>& getHistory() const override { return History; }
	const std::vector<int32_t>& getProvidedServices() const { return ProvidedServices; }
	// A delivery of that many ms of play (scaled by the level's modifiers)
	// bringing the amount when it ends.
	void startMaterialsDelivery(float durationMs, float amount);
	void startWorkersTraining(float durationMs, int32_t amount);
	bool isMaterialsDeliveryRunning() const { return MaterialsCountdown >= 0.f; }
	bool isWorkersTrainingRunning() const { return WorkersCountdown >= 0.f; }
	float getMaterialsDeliveryTime() const { return MaterialsDeliveryTime; }
	float getMaterialsCountdown() const { return MaterialsCountdown; }
	float getWorkersTrainingTime() const { return WorkersTrainingTime; }
	float getWorkersCountdown() const { return WorkersCountdown; }
	// What the running delivery or training brings when it ends.
	float getMaterialsDeliveryAmount() const { return MaterialsAmount; }
	int32_t getWorkersTrainingAmount() const { return WorkersAmount; }
	// The part of the day gone, 0 to 1.
	float getDayElapsedPart() const;
	int32_t getRatingLevel() const;

	// Lets go of the places, the tasks, the random events and the traffic: what the level
	// does when it goes, also callable before (a closed level).
	void releasePlaces();
	// A running job, updated on every step until it ends (held).
	void addTask(GBuildingTask* task);

	// --- the player's actions (the rules live in GLevelActions)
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
	// Rain or snow, made on the first activation; null before.
	GWeatherParticlesNode* getWeather() const { return Weather.get(); }
	// ms the weather still falls
	int32_t getWeatherTime() const { return WeatherTimeMs; }
	const std::vector<korvix::CSmartPointer<korvix::BaseNode>>& getLetters() const { return Letters; }
	// The letter shown over the place; null when none.
	korvix::BaseNode* findLetter(const GBuildingNode* place) const;
	GBuildingNode* getSelected() const { return Selected; }
	GBuildingNode* getPreviouslySelected() const { return PreviouslySelected; }
	bool areObjectivesComplete() const { return ObjectivesComplete; }
	const std::wstring& getHint() const { return Hint; }
	// ms
	float getElapsedTime() const { return static_cast<float>(ElapsedMs); }
	float getScoreGain() const { return ScoreGain; }
	void setScoreGain(float gain) { ScoreGain = gain; }
	// seconds
	float getDayTimer() const { return static_cast<float>(DayTimerMs) * 0.001f; }
	float getRating() const { return Rating; }
	float getMoney() const override { return Money; }
	float getIncome() const override { return Income; }
	float getTotalIncome() const { return TotalIncome; }
	int32_t getGuests() const override { return Guests; }
	int32_t getTotalGuests() const { return TotalGuests; }
	float getMaterials() const { return Materials; }
	int32_t getWorkers() const { return Workers; }
	int32_t getWorkersTotal() const override { return WorkersTotal; }

	// --- IObjectiveLevel
	size_t getObjectivePlaceCount() const override { return Buildings.size(); }
	SObjectivePlace getObjectivePlace(size_t index) const override;

	// --- BaseNode
	void onLoaded() override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

protected:
	// --- event map
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event);
	bool onControlHovered(korvix::CEventControlHovered* event);
	bool onControlFocused(korvix::CEventControlFocused* event);
	bool onControlIgnored(korvix::CEvent* event);
	bool onControlActivated(korvix::CEventControlActivated* event);
	bool onConstructionFinished(GConstructionFinishedEvent* event);
	bool onRepairFinished(GRepairFinishedEvent* event);
	bool onCleaningFinished(GCleaningFinishedEvent* event);
	bool onServiceFinished(GServiceFinishedEvent* event);
	bool onFeatureReady(GFeatureReadyEvent* event);
	bool onFeatureIncome(GFeatureIncomeEvent* event);
	bool onFeatureStopped(GFeatureStoppedEvent* event);
	bool onDemolitionFinished(GDemolitionFinishedEvent* event);
	bool onResourcesReturned(GResourcesReturnedEvent* event);
	bool onSellRequest(GSellBuildingRequestEvent* event);
	bool onBrokenRequest(GBrokenBuildingRequestEvent* event);
	bool onDirtyRequest(GDirtyBuildingRequestEvent* event);
	bool onCafeRequest(GCafeBuildingRequestEvent* event);
	bool onLetterRequest(GLetterRequestEvent* event);
	bool onPauseRequest(GPauseRequestEvent* event);
	bool onOwnedBuildingQuery(GOwnedBuildingQueryEvent* event);
	bool onWeatherRequest(GWeatherRequestEvent* event);

private:
	friend class GLevelActions;
	void attachPlaces();
	void releaseTraffic();
	void recalculateModifiers();
	void rebuildProvidedServices();
	void updateTasks(uint32_t elapsedMs);
	void updateLetters(uint32_t elapsedMs);
	// The letter leaves the list playing that state; its place may take the focus again.
	void removeLetter(size_t index, const char* state);
	// A job's end: back to operating, worked on just now.
	void finishJob(GBuildingNode* place, int32_t history, bool worked);
	void postStateChanged();
	void sendStateChanged();
	void playCue(const char* name);
	void createWeather();
	// The places a request may pick, in the level's order.
	std::vector<GBuildingNode*> requestCandidates(const GBuildingRequestEvent& request,
		bool (*fits)(const GBuildingNode&)) const;
	static GBuildingNode* pickRandom(const std::vector<GBuildingNode*>& candidates);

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
	// whole ms: float seconds drift a step for some day lengths
	uint64_t ElapsedMs = 0;
	float ScoreGain = 0.f;
	uint64_t DayTimerMs = 0;
	float Rating = 0.f;
	float Money = 0.f;
	float Income = 0.f;
	float TotalIncome = 0.f;
	int32_t Guests = 0;
	int32_t TotalGuests = 0;
	float Materials = 0.f;
	int32_t Workers = 0;
	int32_t WorkersTotal = 0;
	float MaterialsDeliveryTime = 0.f;
	float MaterialsCountdown = -1.f;
	float MaterialsAmount = 0.f;
	float WorkersTrainingTime = 0.f;
	float WorkersCountdown = -1.f;
	int32_t WorkersAmount = 0;
	std::vector<korvix::CSmartPointer<GBuildingTask>> Tasks;
	std::vector<GHistoryRecord> History;
	std::vector<korvix::CSmartPointer<korvix::BaseNode>> Letters;
	// letters gone from the list, taken off their place once their last state has run
	std::vector<std::pair<korvix::CSmartPointer<korvix::BaseNode>, int32_t>> LeavingLetters;
	std::vector<int32_t> ProvidedServices;
	korvix::CSmartPointer<GWeatherParticlesNode> Weather;
	int32_t WeatherTimeMs = 0;
	// the activation set-up runs once per level
	bool ActivationSetUpDone = false;
};

} // namespace quellbay
