// The main loop's allocations at the game's resting main menu: the real game
// on the game test kit runs through the logos and the start-up loading to the
// menu, and every operator new of the main thread over a run of frames once
// the menu has settled is counted (AllocationCounter).
#include "engine/app/CProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "tests/engine/alloc/AllocationCounter.h"
#include "tests/game/support/CGameBed.h"

#include <gtest/gtest.h>
#include <sstream>

namespace quellbay {
namespace {

using namespace korvix;

// scene time to the menu, at most: the logos take seconds, the loading less
constexpr int MenuDeadlineMs = 60000;
// after the menu's own transition: its figures have set off and turned round
constexpr int RestMs = 5000;
// Frames counted: 10 ms each, one update and one draw
constexpr int CountedFrames = 100;

std::string describe(const korvix::test::SAllocationCount& count)
{
	std::ostringstream text;
	text << count.Count << " allocations, " << count.Bytes << " bytes; the first of";
	for (size_t i = 0; i < count.Count && i < count.FirstSizes.size(); ++i)
		text << " " << count.FirstSizes[i];
	text << " bytes (break on korvix::test::onCountedAllocation to see where)";
	return text.str();
}

TEST(MainMenuAllocation, TheRestingMainMenuAllocatesNothingPerFrame)
{
	test::CGameBed bed;
	ASSERT_TRUE(bed.init());
	ASSERT_TRUE(bed.loadSoundPack());
	// a player who has played before: no name entry covers the menu
	CProfileManager* profiles = getProfileManager();
	profiles->addProfile(L"Ann");
	profiles->setActiveProfile(profiles->getProfileCount() - 1);
	SceneManager* scenes = bed.game()->getMainSceneManager();
	SceneNode* menu = bed.advanceToScene(L"GMainMenuScene", MenuDeadlineMs);
	ASSERT_TRUE(menu) << "the main menu was not reached: " << bed.sceneStack();
	bed.advance(RestMs);
	ASSERT_EQ(scenes->getActiveScene(), menu);

	korvix::test::CAllocationCounter counter;
	counter.start();
	bed.advance(CountedFrames * 10);
	const korvix::test::SAllocationCount count = counter.stop();
	EXPECT_EQ(scenes->getActiveScene(), menu);
	EXPECT_EQ(count.Count, 0u) << describe(count);
}

} // namespace
} // namespace quellbay
