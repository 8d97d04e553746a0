// One frame of the game's resting main menu: a 10 ms update and a draw
// through the application's main loop, on the game test kit (the real game,
// the null video driver, the built assets). "allocs" is the number of
// operator new calls of the main thread per frame, counted by the test
// kit's allocation counter.
#include "engine/scene/SceneNode.h"
#include "tests/engine/alloc/AllocationCounter.h"
#include "tests/game/support/CGameBed.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int MenuDeadlineMs = 60000;
// the menu's figures have set off and every animation has started
constexpr int RestMs = 5000;

void BM_RestingMainMenuFrame(benchmark::State& state)
{
	quellbay::test::CGameBed bed;
	if (!bed.init() || !bed.loadSoundPack()) {
		state.SkipWithError("the game did not start");
		return;
	}
	if (!bed.advanceToScene(L"GMainMenuScene", MenuDeadlineMs)) {
		state.SkipWithError("the main menu was not reached");
		return;
	}
	bed.advance(RestMs);
	korvix::test::CAllocationCounter counter;
	counter.start();
	for (auto _ : state)
		bed.advance(10);
	const korvix::test::SAllocationCount count = counter.stop();
	state.counters["allocs"] = benchmark::Counter(static_cast<double>(count.Count), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RestingMainMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
