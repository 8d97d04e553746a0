/*
 * Drives the results scene of a finished mini game through its counting and its closing.
 * openResults stacks four scenes, letting 600 ms pass after each of the two middle ones opens, and
 * returns with the results scene just opened. The tests then advance the bed's time and read the
 * phase, the counters and the texts, or press a button or key and look at the scenes that remain.
 */
#include "engine/content/CContentManager.h"
#include "engine/app/CProfile.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/SceneManager.h"
#include "game/minigames/GMiniCompletedScene.h"
#include "tests/game/minigames/MiniGameFixtures.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFinishingGame;
using test::CMiniGameBed;

// The stack a finished game has: base > loading stand-in > game > results.
GMiniCompletedScene* openResults(CMiniGameBed& bed, uint32_t elapsed, uint32_t gain)
{
	bed.showStandIn<GBaseSceneNode>();
	SceneNode* base = bed.game()->getMainSceneManager()->getActiveScene();
	auto loader = CSmartPointer<GBaseSceneNode>::adopt(new GBaseSceneNode(ContentId(bed.game()->getContentManager(), "")));
	auto game = CSmartPointer<CFinishingGame>::adopt(new CFinishingGame(ContentId(bed.game()->getContentManager(), "")));
	EXPECT_TRUE(base->openScene(loader.get(), true, NameId("NavFrom"), NameId("NavTo")));
	bed.advance(600);
	EXPECT_TRUE(loader->openScene(game.get(), true, NameId("NavFrom"), NameId("NavTo")));
	bed.advance(600);
	auto loaded = CSmartPointer<BaseNode>::adopt(bed.game()->getContentManager()->loadScene(GMiniGameScene::ResultsScenePath));
	// A scene of another type gives null, which the tests check before they go on.
	auto* results = nodeCast<GMiniCompletedScene>(loaded.get());
	if (!results)
		return nullptr;
	results->setResults(60000, elapsed, gain);
	bed.Cues.take();
	// No time passes after this opening, so a test starts at the very beginning of the transition,
	// with the counters still at 0.
	EXPECT_TRUE(game->openScene(results, true, NameId("NavFrom"), NameId("NavTo")));
	// The local pointers let go here, and from now on the open scenes keep the results alive for
	// the test.
	return results;
}

// A missing node gives a marker text, so the comparison fails with a readable message instead of
// using a null pointer.
std::wstring textAt(SceneNode* scene, const char* path)
{
	auto* text = nodeCast<TextNode>(test::childAt(scene, path));
	return text ? text->getText() : L"<missing>";
}

TEST(GMiniCompletedSceneTest, BothCountersReachTheirTargetsOnOneTick)
{
	CMiniGameBed bed;
	bed.addActivePlayer(L"Ann");
	GMiniCompletedScene* results = openResults(bed, 42000, 12345);
	ASSERT_TRUE(results);
	EXPECT_EQ(results->getCountPhase(), GMiniCompletedScene::ECP_WAITING);
	EXPECT_EQ(textAt(results, "Scene/ScoreNode/Text"), L"- Total score: 0");
	EXPECT_EQ(textAt(results, "Scene/TimeNode/Text"), L"- Your time: 00:00");
	EXPECT_EQ(textAt(results, "Scene/DoneText"), L"Well done, Ann! The guests will be back next summer.");
	bool together = false;
	// At most 300 steps of 10 ms, so a count that never ends fails after 3 seconds of the bed's
	// time instead of looping forever.
	for (int step = 0; step < 300 && results->getCountPhase() != GMiniCompletedScene::ECP_IDLE; ++step) {
		const bool timeDone = results->getShownTime() >= 42000;
		const bool scoreDone = results->getShownScore() >= 12345;
		// Checked before every step: either both counters have reached their targets or neither
		// has, although 42000 and 12345 are far apart.
		EXPECT_EQ(timeDone, scoreDone) << "one counter ended before the other";
		together = timeDone && scoreDone;
		bed.advance(10);
	}
	EXPECT_TRUE(together || results->getCountPhase() == GMiniCompletedScene::ECP_IDLE);
	EXPECT_EQ(results->getCountPhase(), GMiniCompletedScene::ECP_IDLE);
	// transition 200 ms, a 100 ms wait, then 1/0.75 s of counting
	EXPECT_GT(results->getActiveTime(), 1300u);
	// The wait and the counting take 100 + 1333 = 1433 ms, which lies between the bounds. With the
	// 200 ms transition added it would be 1633 and too long.
	EXPECT_LT(results->getActiveTime(), 1600u);
	EXPECT_EQ(textAt(results, "Scene/ScoreNode/Text"), L"- Total score: 12,345");
	EXPECT_EQ(textAt(results, "Scene/TimeNode/Text"), L"- Your time: 00:42");
	EXPECT_EQ(bed.Cues.count("AchievementUnlocked"), 1);
}

TEST(GMiniCompletedSceneTest, ZeroResultsGoIdleOnTheFirstCountingTick)
{
	CMiniGameBed bed;
	GMiniCompletedScene* results = openResults(bed, 0, 0);
	ASSERT_TRUE(results);
	// the 200 ms transition, then the 100 ms wait of 30 ms ticks
	bed.advance(200 + 120);
	// Three ticks of 30 ms make 90 and do not fill the wait, the fourth makes 120 and does. With
	// both targets at 0, one more tick must be enough to end the counting.
	EXPECT_NE(results->getCountPhase(), GMiniCompletedScene::ECP_WAITING);
	bed.advance(30);
	EXPECT_EQ(results->getCountPhase(), GMiniCompletedScene::ECP_IDLE);
	EXPECT_EQ(textAt(results, "Scene/ScoreNode/Text"), L"- Total score: 0");
	// without a player the name is empty
	EXPECT_EQ(textAt(results, "Scene/DoneText"), L"Well done, ! The guests will be back next summer.");
}

TEST(GMiniCompletedSceneTest, APercentInTheNameIsShownNotLookedUp)
{
	CMiniGameBed bed;
	bed.addActivePlayer(L"50%Done%");
	GMiniCompletedScene* results = openResults(bed, 1000, 10);
	ASSERT_TRUE(results);
	bed.advance(600);
	auto* done = nodeCast<TextNode>(test::childAt(results, "Scene/DoneText"));
	ASSERT_TRUE(done);
	// The shown text is read instead of the set one, because a lookup of the part between the
	// percent signs would show only there.
	EXPECT_NE(done->getShownText().find(L"50%Done%"), std::wstring::npos);
}

enum class ELeave
{
	Ok,
	Enter,
	Escape
};

class GMiniCompletedLeaveTest : public testing::TestWithParam<ELeave>
{
};

TEST_P(GMiniCompletedLeaveTest, GoesBackPastTheGameAndTheLoadingScene)
{
	CMiniGameBed bed;
	GMiniCompletedScene* results = openResults(bed, 1000, 10);
	ASSERT_TRUE(results);
	bed.advance(600);
	// Sets up a level that is on screen with its timers stopped, so that leaving the results has
	// something to clear and to start again.
	auto level = CSmartPointer<GBaseSceneNode>::adopt(new GBaseSceneNode(ContentId(bed.game()->getContentManager(), "")));
	bed.game()->getLevelSceneManager()->showScene(level.get());
	bed.game()->getLevelTimerManager()->setEnabled(false);
	bool taken = false;
	if (GetParam() == ELeave::Ok)
		taken = bed.press(results, "Scene/OkButton");
	else
		taken = bed.keyUpAt(results, GetParam() == ELeave::Enter ? VK_RETURN : VK_ESCAPE);
	EXPECT_TRUE(taken);
	// The level scene is gone and its timers run as soon as the input is handled, before any time
	// passes. The 600 ms below are for the scenes, where one input has to take away the results,
	// the game and the loading scene.
	EXPECT_EQ(bed.game()->getLevelSceneManager()->getActiveScene(), nullptr);
	EXPECT_TRUE(bed.game()->getLevelTimerManager()->isEnabled());
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GBaseSceneNode");
}

INSTANTIATE_TEST_SUITE_P(Ways, GMiniCompletedLeaveTest, testing::Values(ELeave::Ok, ELeave::Enter, ELeave::Escape),
	[](const testing::TestParamInfo<ELeave>& info) {
		// GoogleTest puts this into the test's name, so it must be unique for each value and free
		// of spaces.
		return std::string(info.param == ELeave::Ok ? "OkButton" : info.param == ELeave::Enter ? "Enter" : "Escape");
	});

TEST(GMiniCompletedSceneTest, OtherKeysAndControlsStay)
{
	CMiniGameBed bed;
	GMiniCompletedScene* results = openResults(bed, 1000, 10);
	ASSERT_TRUE(results);
	bed.advance(600);
	EXPECT_FALSE(bed.keyUpAt(results, VK_SPACE));
	EXPECT_FALSE(bed.press(results, "Scene/DoneText"));
	bed.advance(600);
	// The stack is listed from the top down, and all four scenes must still be there after the
	// time in which a leave would have finished.
	EXPECT_EQ(bed.sceneStack(), "GMiniCompletedScene > CFinishingGame > GBaseSceneNode > GBaseSceneNode");
}

} // namespace
} // namespace quellbay
