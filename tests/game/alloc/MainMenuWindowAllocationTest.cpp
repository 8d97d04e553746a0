// The resting main menu in a real window through OpenGL (label "window"):
// what the null driver of the game test kit never shows, the driver's own
// allocations for what the game hands it, counted as in the headless test.
#include "engine/app/CApplication.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GGameApplication.h"
#include "tests/engine/alloc/AllocationCounter.h"
#include "tests/window/CGameWindowBed.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <irrlicht.h>
#include <sstream>

namespace quellbay {
namespace {

using namespace korvix;

// Runs the main loop's passes until the condition holds or the time is up.
bool runUntil(CApplication* application, const std::function<bool()>& condition, int seconds)
{
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
	while (application->isRunning() && !condition() && std::chrono::steady_clock::now() < end)
		application->runPass();
	return condition();
}

// The nodes below the node: a figure a spawner makes joins them and one whose
// way ended leaves them; making one allocates, so a counted second in which
// the town changed is no resting one.
uint32_t countDescendants(const korvix::BaseNode* node)
{
	uint32_t count = 0;
	for (uint32_t i = 0; i < node->getChildCount(); ++i)
		count += 1 + countDescendants(node->getChild(i));
	return count;
}

TEST(MainMenuWindowAllocation, TheRestingMainMenuAllocatesNothingThroughOpenGL)
{
	test::CGameWindowBed bed;
	// a window of the layout's size
	ASSERT_TRUE(bed.start());
	CApplication* application = bed.application();
	GGameApplication* game = bed.game();
	ASSERT_EQ(application->getVideoDriver()->getDriverType(), irr::video::EDT_OPENGL);

	SceneManager* scenes = game->getMainSceneManager();
	const auto menuRests = [&] {
		SceneNode* top = scenes->getActiveScene();
		return top && std::wstring(top->getTypeName()) == L"GMainMenuScene" && !scenes->isInTransition(top);
	};
	ASSERT_TRUE(runUntil(application, menuRests, 90)) << "the main menu did not open";
	// every figure has set off, and the driver has made what the menu's draws need
	const uint32_t restUntil = game->getRunTime() + 3000;
	ASSERT_TRUE(runUntil(application, [&] { return game->getRunTime() >= static_cast<int>(restUntil); }, 60));

	// the town's spawners run on the real clock: a second in which a figure
	// came or went (one may come as another goes, leaving the node count as it
	// was) is counted again, a few times at most; an allocation every frame
	// shows in every second
	korvix::test::SAllocationCount count;
	for (int attempt = 0; attempt < 8; ++attempt) {
		const uint32_t nodesBefore = countDescendants(scenes->getActiveScene());
		const int runTimeBefore = game->getRunTime();
		korvix::test::CAllocationCounter counter;
		// the software driver compiles a shader variant where a draw needs a new one
		counter.start({{}, {{"llvm::", "the software OpenGL driver's shader compiler"}}});
		const bool ran = runUntil(application, [&] { return game->getRunTime() >= runTimeBefore + 1000; }, 60);
		count = counter.stop();
		ASSERT_TRUE(ran) << "the menu did not run for a second of game time";
		if (count.Count == 0 && countDescendants(scenes->getActiveScene()) == nodesBefore)
			break;
	}
	EXPECT_TRUE(menuRests());
	std::ostringstream sizes;
	for (size_t i = 0; i < count.Count && i < count.FirstSizes.size(); ++i)
		sizes << " " << count.FirstSizes[i];
	EXPECT_EQ(count.Count, 0u) << "of" << sizes.str() << " bytes (break on korvix::test::onCountedAllocation)";

	application->closeDevice();
	game->shutdown();
}

} // namespace
} // namespace quellbay
