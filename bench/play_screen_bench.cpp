// One 20 ms tick of the play screen over levels/level2 on the null driver,
// a building of the player selected: the clock, the day bar and the tab
// that follows the selection.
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

} // namespace
