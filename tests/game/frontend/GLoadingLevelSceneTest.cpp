#include "engine/app/CProfileManager.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/frontend/GMainMenuScene.h"
#include "tests/game/frontend/FrontEndFixtures.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;
using test::CMapStandIn;

// The loading scene opened over a map stand-in and handed the level's name;
// the pack holds the test's level folders and scenes.
struct SLoadingRun
{
	explicit SLoadingRun(const std::string& levelName)
	{
		// Two folders that fail at different stages: "third" has a scene that loads but whose root
		// is a plain BaseNode and no level, "empty" exists without a Level.kscn.
		Pack.writeFile("levels/third/Level.kscn", "<?xml version=\"1.0\"?>\n<SceneNode Type=\"BaseNode\"/>\n");
		Pack.writeFile("levels/empty/Info.txt", "no scene");
		Bed.application()->getFileSystem()->addArchive(Pack.path());
		Opener = Bed.showStandIn<CMapStandIn>();
		SceneNode* opened = Opener->openSceneFile("scenes/LoadingLevelScene.kscn", false, NameId("NavFrom"), NameId("NavTo"));
		// Stays null if the file does not open or gives another class, so each test asserts on it
		// before calling runToIdle, which uses it unchecked.
		Loading = opened && opened->isKindOf(EGT_LOADING_LEVEL_SCENE) ? static_cast<GLoadingLevelScene*>(opened) : nullptr;
		if (Loading)
			Loading->setLevelName(levelName);
	}

	// Runs in 10 ms steps until the loading scene is idle again (or a limit),
	// noting each bar value shown and the elapsed time of each stage change.
	void runToIdle(int limitMs = 3000)
	{
		// No real stage, so the first poll always records the stage the run starts in.
		int stage = -1;
		for (int elapsed = 0; elapsed < limitMs; elapsed += 10) {
			Bed.advance(10);
			if (Loading->getStage() != stage) {
				stage = Loading->getStage();
				Stages.push_back(stage);
				// Taken before this pass's 10 ms are added, so a change seen in the first pass is
				// noted as 0. Differences between two entries are not affected.
				StageTimes.push_back(elapsed);
			}
			if (Bars.empty() || Bars.back() != Loading->getShownProgress())
				Bars.push_back(Loading->getShownProgress());
			// The first pass never ends the loop, so a scene that has not yet left idle gets
			// another step.
			if (stage == GLoadingLevelScene::ES_IDLE && elapsed > 0)
				break;
		}
		// Lets the transition that follows the last stage finish before a test compares the scene
		// stack.
		Bed.advance(600);
	}

	// The order of these members matters: they are destroyed from the bottom up, so the opener is
	// released before the bed, and the bed goes while its pack folder and the log capture still
	// exist.
	korvix::test::CScopedLogCapture Log;
	korvix::test::CTemporaryFolder Pack;
	CFrontEndBed Bed;
	CSmartPointer<CMapStandIn> Opener;
	// Holds no reference, unlike Opener; it must not be read once the loader has been closed and
	// dropped.
	GLoadingLevelScene* Loading = nullptr;
	std::vector<int> Stages;
	std::vector<int> StageTimes;
	std::vector<float> Bars;
};

struct SLoadingFailure
{
	const char* Label;
	const char* LevelName;
	const char* GamePlayScene; // written to the pack when set
	const char* LogLine;
	std::vector<int> Stages;
	std::vector<float> Bars;
};

// Makes GoogleTest print the label of a failing case instead of the raw bytes of the struct.
void PrintTo(const SLoadingFailure& failure, std::ostream* stream) { *stream << failure.Label; }

class GLoadingLevelFailureTest : public testing::TestWithParam<SLoadingFailure>
{
};

TEST_P(GLoadingLevelFailureTest, AFailingStageLogsAndGoesBackToTheOpener)
{
	SLoadingRun run(GetParam().LevelName);
	if (GetParam().GamePlayScene)
		run.Pack.writeFile("scenes/GamePlayScene.kscn", GetParam().GamePlayScene);
	ASSERT_TRUE(run.Loading);
	EXPECT_EQ(run.Bed.sceneStack(), "GLoadingLevelScene > CMapStandIn");
	run.runToIdle();
	EXPECT_EQ(run.Stages, GetParam().Stages);
	EXPECT_EQ(run.Bars, GetParam().Bars);
	EXPECT_TRUE(run.Log.contains(GetParam().LogLine, ELL_ERROR)) << GetParam().LogLine;
	EXPECT_EQ(run.Bed.sceneStack(), "CMapStandIn");
	// The level's scene manager must be left empty too, even when the level itself had already
	// loaded.
	EXPECT_EQ(run.Bed.game()->getLevelSceneManager()->getActiveScene(), nullptr);
}

// The run waits, fails in its second stage and falls back to idle. The bar has reached 10 by then,
// and failing shows no further value.
const std::vector<int> FailsAtLoading = {1, 2, 0};
const std::vector<float> BarToTen = {0, 10};

// The further a case gets, the longer its lists: "third" loads and so shows 50 before it is
// refused. Names that are empty, consist of dots or contain a slash or backslash fail in the same
// stage as a missing folder, but with a log line of their own, which tells a refused name from a
// file not found.
INSTANTIATE_TEST_SUITE_P(Stages, GLoadingLevelFailureTest,
	testing::Values(SLoadingFailure{"NoLevelScene", "empty", nullptr, "Unable to load level scene", FailsAtLoading, BarToTen},
		SLoadingFailure{"NoSuchFolder", "nowhere", nullptr, "Unable to load level scene", FailsAtLoading, BarToTen},
		SLoadingFailure{"ThirdClass", "third", nullptr, "Unable to identify level scene", {1, 2, 3, 0}, {0, 10, 50}},
		// no player: the play screen cannot bind the level
		SLoadingFailure{"NoPlayerToBind", "level1", nullptr, "Unable to bind the level to the play screen",
			{1, 2, 3, 4, 5, 0}, {0, 10, 50, 60, 80}},
		SLoadingFailure{"EmptyName", "", nullptr, "Unusable level name", FailsAtLoading, BarToTen},
		SLoadingFailure{"ParentFolder", "../levels/level2", nullptr, "Unusable level name", FailsAtLoading, BarToTen},
		SLoadingFailure{"DotsOnly", "..", nullptr, "Unusable level name", FailsAtLoading, BarToTen},
		SLoadingFailure{"Slash", "level1/..", nullptr, "Unusable level name", FailsAtLoading, BarToTen},
		SLoadingFailure{"Backslash", "level1\\x", nullptr, "Unusable level name", FailsAtLoading, BarToTen}),
	[](const testing::TestParamInfo<SLoadingFailure>& info) { return std::string(info.param.Label); });

TEST(GLoadingLevelSceneTest, StagesRunOneATickAfterHalfASecondOfFocus)
{
	SLoadingRun run("level1");
	ASSERT_TRUE(run.Loading);
	// The stage that binds the level needs an active player; without one this run would end like
	// the NoPlayerToBind case.
	run.Bed.addActivePlayer(L"Ann");
	run.runToIdle();
	ASSERT_EQ(run.Stages, (std::vector<int>{1, 2, 3, 4, 5, 0}));
	EXPECT_EQ(run.Bars.back(), 100);
	// the play screen holds the level; the loader stays below it, hidden
	// (the objectives dialog opens over it at once)
	EXPECT_NE(run.Bed.sceneStack().find("GGamePlayScene > GLoadingLevelScene > CMapStandIn"), std::string::npos)
		<< run.Bed.sceneStack();
	EXPECT_FALSE(run.Loading->isVisible());
	BaseNode* level = run.Bed.game()->getLevelSceneManager()->getActiveScene();
	EXPECT_TRUE(level && level->isKindOf(EGT_GAME_LEVEL_SCENE));
	// The loader gives up both pointers once the play screen has taken over.
	EXPECT_EQ(run.Loading->getPlayScreen(), nullptr);
	EXPECT_EQ(run.Loading->getLevelScene(), nullptr);
	// the transition (200 ms) and 500 ms of focus, then one stage per 30 ms tick
	EXPECT_GE(run.StageTimes[1], 700);
	EXPECT_LE(run.StageTimes[1], 760);
	EXPECT_EQ(run.StageTimes[2] - run.StageTimes[1], 30);
	EXPECT_EQ(run.StageTimes[3] - run.StageTimes[2], 30);
}

TEST(GLoadingLevelSceneTest, TheBarIsSizedByTheStageValue)
{
	SLoadingRun run("third");
	ASSERT_TRUE(run.Loading);
	BaseNode* background = test::childAt(run.Loading, "Scene/ProgressBg");
	BaseNode* bar = test::childAt(run.Loading, "Scene/Progress");
	ASSERT_TRUE(background && bar);
	// The transition, the focus time and one and a half ticks: this stops in the identify stage,
	// where the bar's value is 50 of 100 and its width half the background's.
	run.Bed.advance(200 + 500 + 45);
	ASSERT_EQ(run.Loading->getStage(), GLoadingLevelScene::ES_IDENTIFY_LEVEL);
	EXPECT_FLOAT_EQ(bar->getBounds().X, background->getBounds().X * 0.5f);
	EXPECT_FLOAT_EQ(bar->getBounds().Y, background->getBounds().Y);
}

TEST(GLoadingLevelSceneTest, EnteringAgainStartsOver)
{
	SLoadingRun run("level1");
	ASSERT_TRUE(run.Loading);
	run.Bed.advance(200 + 500 + 45);
	ASSERT_EQ(run.Loading->getStage(), GLoadingLevelScene::ES_IDENTIFY_LEVEL);
	// A dialog on top takes the focus away in the middle of the stages.
	SceneNode* over = run.Loading->openSceneFile("scenes/QuitConfirmationScene.kscn", false, NameId("NavFrom"), NameId("NavTo"));
	ASSERT_TRUE(over);
	run.Bed.advance(600);
	// left: its stages wait
	EXPECT_EQ(run.Loading->getStage(), GLoadingLevelScene::ES_IDENTIFY_LEVEL);
	ASSERT_TRUE(over->closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo")));
	// A single short step after the dialog closes is enough: the reset happens on entering and
	// does not wait for the transition.
	run.Bed.advance(10);
	EXPECT_EQ(run.Loading->getStage(), GLoadingLevelScene::ES_WAITING);
	EXPECT_EQ(run.Loading->getShownProgress(), 0);
	EXPECT_FLOAT_EQ(test::childAt(run.Loading, "Scene/Progress")->getBounds().X, 0);
	// Polling starts only here, so the list holds the second run alone. No player was added, so it
	// ends at the binding stage, which gives the same list of stages as a complete load.
	run.runToIdle();
	EXPECT_EQ(run.Stages, (std::vector<int>{1, 2, 3, 4, 5, 0}));
}

TEST(GLoadingLevelSceneTest, NewGameWithoutAFinishedLevelHandsTheFirstLevel)
{
	CFrontEndBed bed;
	// -1 stands for a player without a finished level, for whom New Game goes to the loader
	// directly.
	bed.addActivePlayer(L"Ann")->setInt("MaxUnlockedLevelIndex", -1);
	bed.showStandIn<GBaseSceneNode>();
	SceneNode* menu = bed.open("scenes/MainMenuScene.kscn");
	ASSERT_TRUE(menu && bed.press(menu, "Scene/NewGameButton"));
	// Read without advancing the clock: the loader is the active scene as soon as the press
	// returns, with the level's name already set.
	SceneNode* active = bed.game()->getMainSceneManager()->getActiveScene();
	ASSERT_TRUE(active && active->isKindOf(EGT_LOADING_LEVEL_SCENE));
	EXPECT_EQ(static_cast<GLoadingLevelScene*>(active)->getLevelName(), "level1");
}

} // namespace
} // namespace quellbay
