// levels/level2 of the built content on the null driver, timed in two set-ups:
// - with its figures moving (the neutral traffic on both roads, the gulls, the
//   circling gull and the walkers): one simulation step and one render pass,
//   the same with the rain falling at the weather's full particle count, and
//   three places kept busy with constructions;
// - with every place built, owned and busy (features running, a buyer's
//   period counting): one 50 ms tick of every place, one render pass of the
//   level's scene manager, one tick of the level's scene timers and the
//   building tasks' steps (counters: ticks or passes per second).
#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/core/CTimerManager.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/scene/RenderEntry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"
#include "game/actors/GWeatherParticlesNode.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GCarTrafficController.h"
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

// Iterations of the state as a figure per second.
benchmark::Counter perSecond(const benchmark::State& state)
{
	return benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// --- the level with its figures moving
// The level shown and run for a while, so that the roads are busy.
struct SRunningLevel
{
	SRunningLevel()
	{
		Level = Bed.loadLevel("levels/level2");
		if (!Level)
			return;
		Bed.show(Level.get());
		for (int i = 0; i < 500; ++i)
			step();
	}
	void step()
	{
		Level->onTick(GGameLevelScene::TickIntervalMs);
		Bed.advance(GGameLevelScene::TickIntervalMs);
		pass();
	}
	size_t pass()
	{
		List.set_used(0);
		Level->collectRenderables(List);
		return List.size();
	}
	quellbay::test::CLevelBed Bed;
	korvix::CSmartPointer<GGameLevelScene> Level;
	korvix::RenderList List;
};

void BM_LevelStepWithFigures(benchmark::State& state)
{
	SRunningLevel running;
	if (!running.Level) {
		state.SkipWithError("levels/level2 did not load");
		return;
	}
	for (auto _ : state)
		running.step();
	state.counters["cars"] = static_cast<double>(running.Level->getTraffic()->getCars().size());
}
BENCHMARK(BM_LevelStepWithFigures)->Unit(benchmark::kMicrosecond);

void BM_LevelRenderPassWithFigures(benchmark::State& state)
{
	SRunningLevel running;
	if (!running.Level) {
		state.SkipWithError("levels/level2 did not load");
		return;
	}
	size_t entries = 0;
	for (auto _ : state)
		benchmark::DoNotOptimize(entries = running.pass());
	state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_LevelRenderPassWithFigures)->Unit(benchmark::kMicrosecond);

// The level with rain over it, its list full: every tick renews the quads
// of 2048 particles.
struct SRainingLevel : SRunningLevel
{
	SRainingLevel()
	{
		if (!Level)
			return;
		korvix::CContentManager* content = Level->getContentId().getOwner();
		auto rain = korvix::CSmartPointer<quellbay::GWeatherParticlesNode>::adopt(
			new quellbay::GWeatherParticlesNode(korvix::ContentId(content, "")));
		rain->setConfigurationFilename("levels/common/Effects/Rain.xml");
		auto atlas = korvix::CSmartPointer<korvix::AtlasTexture>::adopt(content->loadAtlasTexture("particles/Rain.png", false));
		rain->setAtlasTexture(atlas.get());
		// born faster than they fall off the screen: the list stays full
		rain->editSettings().PPS = 4000;
		rain->setPosition({0.f, 0.f, 5000.f});
		Level->addChild(rain.get());
		Rain = rain.get();
		for (int i = 0; i < 100; ++i)
			step();
	}
	quellbay::GWeatherParticlesNode* Rain = nullptr;
};

void BM_LevelStepInTheRain(benchmark::State& state)
{
	SRainingLevel running;
	if (!running.Rain || running.Rain->getParticleCount() == 0) {
		state.SkipWithError("levels/level2 or its rain did not load");
		return;
	}
	for (auto _ : state)
		running.step();
	state.counters["particles"] = static_cast<double>(running.Rain->getParticleCount());
}
BENCHMARK(BM_LevelStepInTheRain)->Unit(benchmark::kMicrosecond);

void BM_LevelRenderPassInTheRain(benchmark::State& state)
{
	SRainingLevel running;
	if (!running.Rain || running.Rain->getParticleCount() == 0) {
		state.SkipWithError("levels/level2 or its rain did not load");
		return;
	}
	size_t entries = 0;
	for (auto _ : state)
		benchmark::DoNotOptimize(entries = running.pass());
	state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_LevelRenderPassInTheRain)->Unit(benchmark::kMicrosecond);
// Three places kept busy while the money lasts: built up, upgraded to the top and demolished again,
// each job with its helicopter, bus and site on the level's own step.
void BM_LevelStepWithConstructions(benchmark::State& state)
{
	SRunningLevel running;
	if (!running.Level) {
		state.SkipWithError("levels/level2 did not load");
		return;
	}
	GGameLevelScene& level = *running.Level;
	std::vector<quellbay::GBuildingNode*> places;
	for (const char* name : {"Place1", "Place4", "Place5"})
		if (quellbay::GBuildingNode* place = running.Bed.place(name)) {
			place->setOwned(true);
			places.push_back(place);
		}
	int64_t started = 0;
	const auto& offers = level.getLevelConfiguration()->getMaterialsOffers();
	for (auto _ : state) {
		// materials keep coming, so that the jobs go on
		if (!offers.empty() && !level.isMaterialsDeliveryRunning())
			level.buyMaterials(offers.front().get());
		for (quellbay::GBuildingNode* place : places) {
			if (place->getState() != quellbay::GBuildingNode::ES_IDLE || !place->getConfiguration())
				continue;
			quellbay::GBuildingConfiguration* camping =
				level.getBuildingsConfiguration()->find(korvix::NameId("Camping1"));
			const bool done = place->getConfiguration()->getLevel() == 0 ? level.build(place, camping)
																		  : (level.upgradeBuilding(place) ||
																				level.demolishBuilding(place));
			started += done ? 1 : 0;
		}
		running.step();
	}
	state.counters["jobs"] = static_cast<double>(started);
}
BENCHMARK(BM_LevelStepWithConstructions)->Unit(benchmark::kMicrosecond);

// --- the level with every place at work

// The level shown on the game test kit and every place at work.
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
		state.SkipWithError("levels/level2 does not load");
		return;
	}
	const std::vector<CSmartPointer<GBuildingNode>> places = bed.Level->getBuildings();
	for (auto _ : state) {
		for (const CSmartPointer<GBuildingNode>& place : places)
			place->onTick(GBuildingNode::TickIntervalMs);
	}
	state.counters["ticks_per_second"] = perSecond(state);
}
BENCHMARK(BM_PlaceTicks);

void BM_LevelRenderPass(benchmark::State& state)
{
	SBusyLevel bed;
	if (!bed.Level) {
		state.SkipWithError("levels/level2 does not load");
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
	state.counters["passes_per_second"] = perSecond(state);
}
BENCHMARK(BM_LevelRenderPass);

// One 20 ms tick of the level's scene timers: the level's step, the places'
// ticks and the random events.
void BM_LevelTick(benchmark::State& state)
{
	SBusyLevel bed;
	if (!bed.Level || !bed.Level->getSceneTimerManager()) {
		state.SkipWithError("levels/level2 does not load");
		return;
	}
	CTimerManager* timers = bed.Level->getSceneTimerManager();
	state.counters["letters_shown"] = static_cast<double>(bed.Level->getLetters().size());
	for (auto _ : state)
		timers->update(GGameLevelScene::TickIntervalMs);
	state.counters["ticks_per_second"] = perSecond(state);
}
BENCHMARK(BM_LevelTick);
// Repairs and cleanings on the places and a demolition on the last, each a
// bus on the level's car path towards its place, all stepped by 20 ms; a job
// that ends starts again. Counter: steps of every task per second.
void BM_BuildingTaskSteps(benchmark::State& state)
{
	SBusyLevel bed;
	if (!bed.Level) {
		state.SkipWithError("levels/level2 does not load");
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
	state.counters["steps_per_second"] = perSecond(state);
}
BENCHMARK(BM_BuildingTaskSteps);

} // namespace
