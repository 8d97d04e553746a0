// One 20 ms tick of the play screen over levels/level2 on the null driver,
// a building of the player selected: the clock, the day bar and the tab
// that follows the selection; then the same with the selected place under
// construction and a materials delivery running, so that the building tab
// (its pictures found in the content cache) and the materials tab are
// filled again on every tick.
#include "game/field/GBuildingNode.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GGameEvents.h"
#include "engine/core/CScopedEvent.h"
#include "tests/game/support/CPlayScreenBed.h"

#include <benchmark/benchmark.h>

namespace {

using quellbay::GGamePlayScene;

void BM_PlayScreenTickWithASelectedBuilding(benchmark::State& state)
{
	quellbay::test::CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	if (!screen || screen->getLevel()->getBuildings().empty()) {
		state.SkipWithError("the play screen did not open levels/level2");
		return;
	}
	quellbay::GBuildingNode* place = screen->getLevel()->getBuildings().front().get();
	place->setConfiguration(bed.game()->getBuildingsConfiguration()->find(korvix::NameId("Camping1")), false);
	place->setOwned(true);
	place->setFocused(true);
	screen->onEvent(korvix::CScopedEvent<quellbay::GBuildingSelectionEvent>(place, nullptr).get());
	bed.advance(300);
	for (auto _ : state)
		benchmark::DoNotOptimize(screen->onTick(GGamePlayScene::TickIntervalMs));
}
BENCHMARK(BM_PlayScreenTickWithASelectedBuilding)->Unit(benchmark::kMicrosecond);

void BM_PlayScreenTickWithAJobAndADelivery(benchmark::State& state)
{
	quellbay::test::CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	if (!screen || screen->getLevel()->getBuildings().empty()) {
		state.SkipWithError("the play screen did not open its level");
		return;
	}
	quellbay::GGameLevelScene* level = screen->getLevel();
	quellbay::GBuildingNode* place = level->getBuildings().front().get();
	quellbay::GBuildingsConfiguration* buildings = bed.game()->getBuildingsConfiguration();
	place->setConfiguration(buildings->find(korvix::NameId("BuildingPlace")), false);
	place->setOwned(true);
	place->setFocused(true);
	if (!level->build(place, buildings->find(korvix::NameId("Camping1")))) {
		state.SkipWithError("the level could not build on its first place");
		return;
	}
	// long enough to outlast the measurement
	level->startMaterialsDelivery(1.0e9f, 500.f);
	screen->onEvent(korvix::CScopedEvent<quellbay::GBuildingSelectionEvent>(place, nullptr).get());
	bed.advance(300);
	for (auto _ : state)
		benchmark::DoNotOptimize(screen->onTick(GGamePlayScene::TickIntervalMs));
	if (place->getState() != quellbay::GBuildingNode::ES_CONSTRUCTION || !level->isMaterialsDeliveryRunning())
		state.SkipWithError("the job or the delivery ended during the measurement");
}
BENCHMARK(BM_PlayScreenTickWithAJobAndADelivery)->Unit(benchmark::kMicrosecond);

} // namespace
