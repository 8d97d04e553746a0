// One simulation step and one render pass of levels/level2 with its figures
// moving: the neutral traffic on both roads, the gulls, the circling gull and
// the walkers, on the null driver over the built assets; and the same with
// the rain falling at the weather's full particle count.
#include "engine/content/CContentManager.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/scene/RenderEntry.h"
#include "game/actors/GWeatherParticlesNode.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GCarTrafficController.h"
#include "game/field/GGameLevelScene.h"
#include "tests/game/support/CLevelBed.h"

#include <benchmark/benchmark.h>

namespace {

using quellbay::GGameLevelScene;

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

} // namespace
