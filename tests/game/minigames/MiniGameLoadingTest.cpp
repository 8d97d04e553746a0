#include "engine/app/CProfile.h"
#include "engine/core/CLogger.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/level/GProfileNumberList.h"
#include "game/minigames/GMiniCompletedScene.h"
#include "game/minigames/GMiniGameHidden2Scene.h"
#include "game/minigames/GMiniGameHiddenScene.h"
#include "tests/game/minigames/HiddenObjectFixtures.h"
#include "tests/game/minigames/MiniGameFixtures.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CMapStandIn;
using test::CMiniGameBed;

// The loading scene over a map stand-in, handed a level; the pack holds a
// mini game without its configuration.
struct SMiniGameLoading
{
	explicit SMiniGameLoading(const std::string& levelName)
	{
		// The file is written before the folder is added as an archive, and both come before the
		// loader is given a level name. No configuration goes with it, which is what the bare_game
		// test relies on.
		Pack.writeFile("levels/bare_game/Level.kscn",
			"<?xml version=\"1.0\"?>\n<SceneNode Type=\"GMiniGameAuctionScene\"/>\n");
		Bed.application()->getFileSystem()->addArchive(Pack.path());
		Map = Bed.showStandIn<CMapStandIn>();
		SceneNode* opened = Map->openSceneFile("scenes/LoadingLevelScene.kscn", false, NameId("NavFrom"), NameId("NavTo"));
		Loading = nodeCast<GLoadingLevelScene>(opened);
		if (Loading)
			Loading->setLevelName(levelName);
	}

	// The game opened by the loading scene, its transition run; the ms from
	// the level scene's load to the game's opening in stageGap.
	GMiniGameScene* runToGame()
	{
		int loadedAt = -1;
		// At most 300 ticks of 10 ms, so a loader that gets stuck ends in null rather than an
		// endless loop.
		for (int elapsed = 0; elapsed < 3000; elapsed += 10) {
			Bed.advance(10);
			// Only the first tick in this stage is noted; later ticks in it must not move the
			// start of the gap.
			if (loadedAt < 0 && Loading->getStage() == GLoadingLevelScene::ES_IDENTIFY_LEVEL)
				loadedAt = elapsed;
			auto* game = nodeCast<GMiniGameScene>(Bed.game()->getMainSceneManager()->getActiveScene());
			if (game) {
				// With the stage first seen at 500 and the game active at 530, for example, the
				// gap is 30. It is measured in steps of 10 ms.
				StageGap = elapsed - loadedAt;
				Bed.advance(600);
				return game;
			}
		}
		return nullptr;
	}

	// Members are built in this order and destroyed in reverse: the log capture covers the bed's
	// whole life, and the temporary folder outlasts the bed that reads from it.
	korvix::test::CScopedLogCapture Log;
	korvix::test::CTemporaryFolder Pack;
	CMiniGameBed Bed;
	CSmartPointer<CMapStandIn> Map;
	// Not owned, and null if the scene failed to open, so tests assert it before running.
	GLoadingLevelScene* Loading = nullptr;
	int StageGap = -1;
};

TEST(MiniGameLoadingTest, TheGameOpensOneStageAfterItsSceneOverTheVisibleLoader)
{
	SMiniGameLoading run("minigame_auction");
	ASSERT_TRUE(run.Loading);
	GMiniGameScene* game = run.runToGame();
	ASSERT_TRUE(game);
	EXPECT_EQ(run.StageGap, 30) << "one tick of the loading scene";
	EXPECT_EQ(run.Bed.sceneStack(), "GMiniGameAuctionScene > GLoadingLevelScene > CMapStandIn");
	EXPECT_TRUE(run.Loading->isVisible());
	// The loader stays below the game, but must be idle and have let go of the level scene, or it
	// could open the game again.
	EXPECT_EQ(run.Loading->getStage(), GLoadingLevelScene::ES_IDLE);
	EXPECT_EQ(run.Loading->getShownProgress(), 100.f);
	EXPECT_EQ(run.Loading->getLevelScene(), nullptr);
	EXPECT_EQ(game->getMaxLevelTime(), 60000);
	EXPECT_FALSE(run.Log.contains("Unable to find configuration for the minigame"));
}

TEST(MiniGameLoadingTest, AGameWithoutItsConfigurationOpensAllTheSame)
{
	SMiniGameLoading run("bare_game");
	ASSERT_TRUE(run.Loading);
	GMiniGameScene* game = run.runToGame();
	ASSERT_TRUE(game);
	EXPECT_TRUE(run.Log.contains("Unable to find configuration for the minigame", ELL_ERROR));
	// The missing file leaves the limit at its initial 0 and does not stop the game from opening.
	EXPECT_EQ(game->getMaxLevelTime(), 0);
	EXPECT_EQ(run.Bed.sceneStack(), "GMiniGameAuctionScene > GLoadingLevelScene > CMapStandIn");
}

// From the loading scene through a whole game to its results and back to the map.
TEST(MiniGameLoadingTest, AnAuctionPlayedThroughStoresItsResultAndReturnsToTheMap)
{
	SMiniGameLoading run("minigame_auction");
	CProfile* player = run.Bed.addActivePlayer(L"Ann");
	// Index 23 with 23 already unlocked makes this a replay, so the level index stays and the
	// result goes to entry 23.
	player->setInt("LevelIndex", 23);
	player->setInt("MaxUnlockedLevelIndex", 23);
	ASSERT_TRUE(run.Loading);
	auto* auction = nodeCast<GMiniGameAuctionScene>(run.runToGame());
	ASSERT_TRUE(auction);
	// The transition time run by runToGame also covers the prompt's delay, so this press only
	// starts play and scores nothing.
	EXPECT_FALSE(run.Bed.press(auction, "Scene/UI/ScoreText"));
	for (int i = 0; i < 4; ++i) {
		// Fetched anew in each round, since the best zone can change after a press.
		const auto& values = auction->getZoneValues();
		const int top = static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin());
		// Zone names count from 1 while the values count from 0, so index 2 means Zone3.
		const std::string path = "Scene/Game/Zone" + std::to_string(top + 1);
		EXPECT_FALSE(run.Bed.press(auction, path));
	}
	run.Bed.advance(100);
	// The presses themselves take no game time; only advancing does.
	EXPECT_EQ(auction->getElapsedTime(), 100u);
	// the first tick past the minute ends the game
	run.Bed.advance(59900);
	// Exactly 60000 ms have been played, and the limit is not yet exceeded. The next 10 ms make it
	// 60010, the time found in the profile below.
	EXPECT_EQ(auction->getIntroPhase(), GMiniGameScene::EIP_PLAYING);
	run.Bed.advance(10);
	EXPECT_EQ(auction->getIntroPhase(), GMiniGameScene::EIP_FINISHED);
	run.Bed.advance(600);
	auto* results = nodeCast<GMiniCompletedScene>(run.Bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(results);
	EXPECT_EQ(results->getScoreGain(), 60u);
	const std::vector<int32_t> scores = GProfileNumberList::read(player->getStringW("Scores"));
	// The list was empty and is filled up to entry 23, giving 24 numbers.
	ASSERT_EQ(scores.size(), 24u);
	EXPECT_EQ(scores[23], 60);
	EXPECT_EQ(GProfileNumberList::read(player->getStringW("Times"))[23], 60010);
	EXPECT_TRUE(run.Bed.press(results, "Scene/OkButton"));
	run.Bed.advance(600);
	// Confirming the results closes the game and the loader as well, leaving only the map.
	EXPECT_EQ(run.Bed.sceneStack(), "CMapStandIn");
}


// The level folder's name and the profile entry its result goes to.
struct SHiddenRun
{
	const char* Level;
	int32_t LevelIndex;
};

class MiniGameLoadingHiddenTest : public testing::TestWithParam<SHiddenRun>
{
};

// From the loading scene, every object found by a click in the middle of
// its drawn bounds through the window, to the results and back to the map.
TEST_P(MiniGameLoadingHiddenTest, AHiddenObjectGamePlayedThroughStoresItsResultAndReturnsToTheMap)
{
	SMiniGameLoading run(GetParam().Level);
	CProfile* player = run.Bed.addActivePlayer(L"Ann");
	player->setInt("LevelIndex", GetParam().LevelIndex);
	player->setInt("MaxUnlockedLevelIndex", GetParam().LevelIndex);
	ASSERT_TRUE(run.Loading);
	GMiniGameScene* game = run.runToGame();
	ASSERT_TRUE(game);
	EXPECT_FALSE(run.Log.contains("Unable to find configuration for the minigame"));
	EXPECT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_PROMPT_SHOWN);
	// A click away from the objects dismisses the prompt; searching starts with the next one.
	run.Bed.click(5, 5);
	run.Bed.advance(10);
	ASSERT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_PLAYING);
	BaseNode* objects = test::childAt(game, "Scene/Game/HitObjects");
	ASSERT_TRUE(objects);
	// Null for the first kind of game, which decides below how the next object is picked.
	auto* second = nodeCast<GMiniGameHidden2Scene>(game);
	// The bound of 12 ends the loop if clicks stop finding anything; the phase check then fails.
	for (int found = 0; found < 12 && game->getIntroPhase() == GMiniGameScene::EIP_PLAYING; ++found) {
		// The second game accepts objects in its own search order, so the current item is asked
		// for. The first takes any order, so the first child of the group will do.
		BaseNode* next = second ? second->getSearchOrder()[second->getCurrentItem()].get() : objects->getChild(0);
		const test::SPixel at = test::centreOf(next);
		// The pointer is moved first, as a real mouse would be, so the click lands where the game
		// last saw it.
		run.Bed.mouseMove(at.X, at.Y);
		run.Bed.click(at.X, at.Y);
		run.Bed.advance(100);
	}
	EXPECT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_FINISHED);
	run.Bed.advance(600);
	auto* results = nodeCast<GMiniCompletedScene>(run.Bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(results);
	EXPECT_EQ(results->getScoreGain(), 600u);
	EXPECT_EQ(GProfileNumberList::read(player->getStringW("Scores"))[GetParam().LevelIndex], 600);
	EXPECT_TRUE(run.Bed.press(results, "Scene/OkButton"));
	run.Bed.advance(600);
	EXPECT_EQ(run.Bed.sceneStack(), "CMapStandIn");
}

// The level name doubles as the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Games, MiniGameLoadingHiddenTest,
	testing::Values(SHiddenRun{"minigame_hidden1", 7}, SHiddenRun{"minigame_hidden2", 15}),
	[](const testing::TestParamInfo<SHiddenRun>& info) { return std::string(info.param.Level); });

} // namespace
} // namespace quellbay
