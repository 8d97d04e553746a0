// The first level of the built content on the null driver, every place built,
// owned and busy (features running, a buyer's period counting): one 50 ms tick
// of every place, one render pass of the level's scene manager, and the
// building tasks' steps.
// Counter: ticks or passes per second.
#include "engine/app/CApplication.h"
#include "engine/core/CTimerManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GCleaningTask.h"
#include "game/field/GDemolitionTask.h"
#include "game/field/GGameLevelScene.h"
#include "game/field/GRepairTask.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GGameEventPosting.h"
#include "game/level/GGameEvents.h"
#include "game/level/GLevelConfiguration.h"
#include "tests/game/support/CLevelBed.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <vector>

using namespace korvix;
using namespace quellbay;

namespace {

// The first level shown on the game test kit and every place at work.
struct SBusyLevel
{
	SBusyLevel()
	{
		Level = Bed.loadLevel("levels/level2");
		if (!Level)
			return;
		Bed.show(Level.get());
		GBuildingsConfiguration* buildings = Bed.game()->getBuildingsConfiguration();
		const char* const built[] = {"Camping3", "Statue", "Hostel1", "Garden", "Cafe", "CityMall"};
		size_t i = 0;
		for (const CSmartPointer<GBuildingNode>& place : Level->getBuildings()) {
			place->setOwned(true);
			place->setConfiguration(buildings->find(NameId(built[i++ % 6])), false);
			place->setProblem(0);
			place->activateFeature(0);
		}
		Level->getBuildings().front()->setForSale(true);
		// a letter over every building that may take one
		Level->recalculate();
		Level->getLevelConfiguration()->getModifierValues().CanReceiveMoneyLetters = true;
		for (size_t n = 0; n < Level->getBuildings().size(); ++n)
			sendGameEvent(Level.get(), new GLetterRequestEvent({}, {}, {10.f, 20.f}, {1e9f, 1e9f}));
	}

	quellbay::test::CLevelBed Bed;
	CSmartPointer<GGameLevelScene> Level;
};

void BM_PlaceTicks(benchmark::State& state)
{
	SBusyLevel bed;
	if (!bed.Level) {
		state.SkipWithError("the first level does not load");
		return;
	}
	const std::vector<CSmartPointer<GBuildingNode>> places = bed.Level->getBuildings();
	for (auto _ : state) {
		for (const CSmartPointer<GBuildingNode>& place : places)
			place->onTick(GBuildingNode::TickIntervalMs);
	}
	state.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
		benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlaceTicks);

void BM_LevelRenderPass(benchmark::State& state)
{
	SBusyLevel bed;
	if (!bed.Level) {
		state.SkipWithError("the first level does not load");
		return;
	}
	video::CVideoDevice* device = bed.Bed.application()->getVideoDevice();
	irr::video::IVideoDriver* driver = bed.Bed.application()->getVideoDriver();
	SceneManager* scenes = bed.Bed.game()->getLevelSceneManager();
	for (auto _ : state) {
		driver->beginScene(true, true, irr::video::SColor(0));
		scenes->render(device);
		if (video::CQuadBatch* batch = device->getQuadBatch())
			batch->flush();
		driver->endScene();
	}
	state.counters["passes_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
		benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelRenderPass);

// One 20 ms tick of the level's scene timers: the level's step, the places'
// ticks and the random events.
void BM_LevelTick(benchmark::State& state)
{
	SBusyLevel bed;
	if (!bed.Level || !bed.Level->getSceneTimerManager()) {
		state.SkipWithError("the first level does not load");
		return;
	}
	CTimerManager* timers = bed.Level->getSceneTimerManager();
	state.counters["letters_shown"] = static_cast<double>(bed.Level->getLetters().size());
	for (auto _ : state)
		timers->update(GGameLevelScene::TickIntervalMs);
	state.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
		benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelTick);
// Repairs and cleanings on the places and a demolition on the last, each a
// bus on the level's car path towards its place, all stepped by 20 ms; a job
// that ends starts again. Counter: steps of every task per second.
void BM_BuildingTaskSteps(benchmark::State& state)
{
	SBusyLevel bed;
	if (!bed.Level) {
		state.SkipWithError("the first level does not load");
		return;
	}
	GGameLevelScene* level = bed.Level.get();
	TemplateCollectionNode* templates = bed.Bed.game()->getLevelSceneManager()->getTemplateCollection();
	const std::vector<CSmartPointer<GBuildingNode>> places = level->getBuildings();
	auto startJob = [&](size_t index) -> CSmartPointer<GBuildingTask> {
		GBuildingNode* place = places[index].get();
		GLevelPaths* paths = level->getLevelPaths();
		GLevelPath* path = paths ? paths->getRandomCarPath(place->getName()) : nullptr;
		GBuildingTask* task = nullptr;
		if (index + 1 == places.size())
			task = new GDemolitionTask(level, place, level->getCargosNode(), templates, path);
		else if (index % 2)
			task = new GCleaningTask(level, place, level->getCargosNode(), templates, path, 1.f, 1);
		else
			task = new GRepairTask(level, place, level->getCargosNode(), templates, path, 1.f, 1);
		return CSmartPointer<GBuildingTask>::adopt(task);
	};
	std::vector<CSmartPointer<GBuildingTask>> tasks;
	for (size_t i = 0; i < places.size(); ++i)
		tasks.push_back(startJob(i));
	for (auto _ : state) {
		for (size_t i = 0; i < tasks.size(); ++i) {
			if (tasks[i]->update(20))
				continue;
			tasks[i]->leave();
			tasks[i] = startJob(i);
		}
	}
	for (const CSmartPointer<GBuildingTask>& task : tasks)
		task->leave();
	state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
		benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildingTaskSteps);

} // namespace
