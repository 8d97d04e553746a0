/*
 * Drives the common part of the mini games from reading their XML to storing a result in the
 * player's profile. Two table-driven suites run one test body per row: one feeds XML to a bare
 * recording game, the other finishes a game against a prepared profile and compares the profile
 * afterwards. The single tests cover loading by level folder, the intro phases, and finishing with
 * no active player. Wherever scenes open, a bed supplies the scene stack and the clock, so a scene
 * or phase is checked only after enough time has been advanced.
 */
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/io/IXMLReader.h"
#include "engine/scene/SceneManager.h"
#include "game/minigames/GMiniCompletedScene.h"
#include "tests/game/level/LevelDataFixtures.h"
#include "tests/game/minigames/MiniGameFixtures.h"
#include "tests/support/CCapturingLogSink.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFinishingGame;
using test::CMiniGameBed;
using test::stateOf;

// Notes the elements offered to the game.
class CRecordingGame : public GMiniGameScene
{
	KORVIX_NODE_TYPE(CRecordingGame, EGT_MINI_GAME_SCENE, GMiniGameScene)
public:
	using GMiniGameScene::GMiniGameScene;
	// The base reader decides what arrives here: elements it consumes itself, such as
	// MaxLevelTime, must not show up in the record.
	void readGameElement(io::IXMLReader* reader) override
	{
		// The first name goes in bare and later ones follow a comma, so one string comparison
		// checks both the set and the order, as in "MiniGame,Group,Deep".
		Offered += (Offered.empty() ? L"" : L",") + reader->getNodeName();
	}
	std::wstring Offered;
};

struct SConfigurationCase
{
	// Becomes part of the test's name, so it must be unique in the table and hold only letters,
	// digits or underscores.
	const char* Name;
	const char* Xml;
	int MaxLevelTime;
	int ExpertScore;
	const wchar_t* Offered;
	// The expected return value: true when the closing MiniGame tag was reached, false when the
	// text ran out first.
	bool Whole;
};

class GMiniGameConfigurationTest : public testing::TestWithParam<SConfigurationCase>
{
};

TEST_P(GMiniGameConfigurationTest, ReadsTheCommonElementsAndOffersTheRest)
{
	const SConfigurationCase& row = GetParam();
	// No content manager and an empty name are enough here, since the configuration comes only
	// from the reader passed in below.
	auto game = CSmartPointer<CRecordingGame>::adopt(new CRecordingGame(ContentId(nullptr, "")));
	korvix::test::CLevelXml xml(row.Xml);
	EXPECT_EQ(game->readConfiguration(xml.reader()), row.Whole);
	EXPECT_EQ(game->getMaxLevelTime(), row.MaxLevelTime);
	EXPECT_EQ(game->getExpertScore(), row.ExpertScore);
	EXPECT_EQ(game->Offered, row.Offered);
}

// A zero in a row means the element was absent or held no value, so the initial 0 must survive. In
// StopsAtTheRootsEnd reading ends at the closing MiniGame tag although Root is still open, so the
// later MaxLevelTime of 1 is not taken and the limit stays 0.
INSTANTIATE_TEST_SUITE_P(Files, GMiniGameConfigurationTest,
	testing::Values(SConfigurationCase{"OnlyTheLimit", "<MiniGame><MaxLevelTime Value=\"60000\"/></MiniGame>", 60000, 0,
						L"MiniGame", true},
		SConfigurationCase{"NestedAtAnyDepth",
			"<MiniGame><Group><MaxLevelTime Value=\"5\"/><Deep><ExpertScore Value=\"7\"/></Deep></Group></MiniGame>", 5, 7,
			L"MiniGame,Group,Deep", true},
		// a missing "Value" keeps what was held
		SConfigurationCase{"ValueMissing",
			"<MiniGame><MaxLevelTime Value=\"9\"/><MaxLevelTime/><ExpertScore/></MiniGame>", 9, 0, L"MiniGame", true},
		SConfigurationCase{"UnknownElements", "<MiniGame><HintPaths Value=\"x\"/><Other/></MiniGame>", 0, 0,
			L"MiniGame,HintPaths,Other", true},
		SConfigurationCase{"StopsAtTheRootsEnd",
			"<Root><MiniGame><ExpertScore Value=\"3\"/></MiniGame><MaxLevelTime Value=\"1\"/></Root>", 0, 3,
			L"Root,MiniGame", true},
		SConfigurationCase{"NoRootEnd", "<MiniGame><MaxLevelTime Value=\"12\"/>", 12, 0, L"MiniGame", false}),
	[](const testing::TestParamInfo<SConfigurationCase>& info) { return std::string(info.param.Name); });

TEST(GMiniGameSceneTest, TheLevelsConfigurationLoadsAndAMissingOneIsLogged)
{
	CMiniGameBed bed;
	auto loaded = CSmartPointer<BaseNode>::adopt(
		bed.game()->getContentManager()->loadScene(std::string(CMiniGameBed::AuctionFolder) + "Level.kscn"));
	auto* game = nodeCast<GMiniGameScene>(loaded.get());
	ASSERT_TRUE(game);
	// The copy must be of the concrete auction class; a copy made as the plain base would fail the
	// cast below.
	auto auctionCopy = CSmartPointer<CContent>::adopt(game->clone());
	EXPECT_TRUE(nodeCast<GMiniGameAuctionScene>(dynamic_cast<BaseNode*>(auctionCopy.get())));
	auto base = CSmartPointer<CRecordingGame>::adopt(new CRecordingGame(ContentId(nullptr, "")));
	EXPECT_EQ(base->clone(), nullptr) << "only the games are made";
	{
		// The block limits the capture to the failing load, so a message from elsewhere in the
		// test cannot satisfy the check.
		korvix::test::CScopedLogCapture capture;
		EXPECT_FALSE(game->loadConfiguration("levels/nowhere/"));
		EXPECT_TRUE(capture.contains("Unable to find configuration for the minigame", ELL_ERROR));
		// The failing load runs before the good one on the same game. The limit is still 0 here,
		// which also shows that loading the scene file alone does not read the configuration.
		EXPECT_EQ(game->getMaxLevelTime(), 0);
	}
	EXPECT_TRUE(game->loadConfiguration(CMiniGameBed::AuctionFolder));
	EXPECT_EQ(game->getMaxLevelTime(), 60000);
	EXPECT_EQ(game->getExpertScore(), 600);
}

TEST(GMiniGameSceneTest, ThePromptComesAfterItsDelayAndTheFirstActionAfterItStartsPlay)
{
	CMiniGameBed bed;
	// The game is opened from the active scene, so one has to be on the stack first.
	bed.showStandIn<GBaseSceneNode>();
	auto loaded = CSmartPointer<BaseNode>::adopt(
		bed.game()->getContentManager()->loadScene(std::string(CMiniGameBed::AuctionFolder) + "Level.kscn"));
	auto* game = nodeCast<GMiniGameAuctionScene>(loaded.get());
	ASSERT_TRUE(game);
	BaseNode* linet = test::childAt(game, "Scene/UI/Linet");
	BaseNode* prompt = test::childAt(game, "Scene/UI/LinetText");
	ASSERT_TRUE(linet && prompt);
	ASSERT_TRUE(game->loadConfiguration(CMiniGameBed::AuctionFolder));
	ASSERT_TRUE(bed.game()->getMainSceneManager()->getActiveScene()->openScene(game, true, NameId("NavFrom"), NameId("NavTo")));
	// phase 0 and 1: actions are ignored
	EXPECT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_PROMPT_HIDDEN);
	EXPECT_EQ(prompt->getTintColor().getAlpha(), 0u);
	// Refused presses must leave both the phase and the round alone; otherwise an impatient click
	// would skip the prompt or use up a round.
	EXPECT_FALSE(bed.press(game, "Scene/Game/Zone1"));
	EXPECT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_PROMPT_HIDDEN);
	EXPECT_EQ(game->getRound(), 0);
	// the timer starts when the opening transition has ended (200 ms), the prompt 300 ms later
	bed.advance(480);
	EXPECT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_PROMPT_HIDDEN);
	// 480 ms was 20 short of the 500 at which the prompt is due; this step brings the total to
	// 520. Testing both sides catches a delay that starts with the opening instead of after it.
	bed.advance(40);
	EXPECT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_PROMPT_SHOWN);
	EXPECT_EQ(stateOf(prompt), "Appear");
	// phase 2: the action only starts play
	EXPECT_FALSE(bed.press(game, "Scene/Game/Zone1"));
	EXPECT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_PLAYING);
	// The zone pressed is a valid one, so a round of 0 shows that the press was spent on the
	// prompt and not also played.
	EXPECT_EQ(game->getRound(), 0);
	EXPECT_EQ(game->getScore(), 0);
	EXPECT_EQ(stateOf(linet), "Disappear");
	EXPECT_EQ(stateOf(prompt), "Disappear");
	bed.advance(400);
	// phase 3: actions play, and the prompt is not sent away again
	prompt->setState(NameId("Appear"), nullptr, NameId());
	// The prompt was put back to Appear by hand, so a second dismissal would be visible as
	// Disappear in the last check.
	EXPECT_FALSE(bed.press(game, "Scene/Game/Zone2"));
	EXPECT_EQ(game->getRound(), 1);
	EXPECT_EQ(stateOf(prompt), "Appear");
}

// One finish: the profile before, the result of the game, and the profile and gain expected after
// it.
struct SFinishCase
{
	const char* Name;
	// Also the position of this level's entry in both number lists, counted from 0.
	int LevelIndex;
	int MaxUnlocked;
	// Numbers separated by semicolons, one per level; a list may be shorter than the level index.
	const wchar_t* Scores;
	const wchar_t* Times;
	int Score;
	uint32_t Elapsed;
	int LevelIndexAfter;
	int MaxUnlockedAfter;
	const wchar_t* ScoresAfter;
	const wchar_t* TimesAfter;
	// How far the score beats the stored best, 0 when it does not. A level without an entry counts
	// as 0.
	uint32_t Gain;
};

class GMiniGameFinishTest : public testing::TestWithParam<SFinishCase>
{
};

TEST_P(GMiniGameFinishTest, StoresTheResultOnceAndOpensTheResults)
{
	const SFinishCase& row = GetParam();
	CMiniGameBed bed;
	CProfile* player = bed.addActivePlayer(L"Ann");
	player->setInt("LevelIndex", row.LevelIndex);
	player->setInt("MaxUnlockedLevelIndex", row.MaxUnlocked);
	player->setStringW("Scores", row.Scores);
	player->setStringW("Times", row.Times);
	auto game = bed.showStandIn<CFinishingGame>();
	game->setResult(row.Score, row.Elapsed);
	// Capturing starts before the first finish, because that is the call that reports an index it
	// cannot store.
	korvix::test::CScopedLogCapture capture;
	game->finishGame();
	EXPECT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_FINISHED);
	EXPECT_FALSE(game->takePlayingAction()) << "nothing plays after the end";
	// a second finish stores nothing more
	game->setResult(row.Score + 1000, row.Elapsed + 1);
	// The score is now 1000 higher and the time 1 ms longer, so a repeated store would change both
	// lists and the gain checked below.
	game->finishGame();
	// Lets the transition end, so that the results scene is the active one when it is fetched.
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GMiniCompletedScene > CFinishingGame");
	auto* results = nodeCast<GMiniCompletedScene>(bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(results);
	EXPECT_EQ(results->getScoreGain(), row.Gain);
	EXPECT_EQ(player->getInt("LevelIndex"), row.LevelIndexAfter);
	EXPECT_EQ(player->getInt("MaxUnlockedLevelIndex"), row.MaxUnlockedAfter);
	EXPECT_EQ(player->getStringW("Scores"), row.ScoresAfter);
	EXPECT_EQ(player->getStringW("Times"), row.TimesAfter);
	// Valid indices run from 0 to 255. Comparing for equality below also makes sure that rows in
	// range log no such message.
	const bool outOfRange = row.LevelIndex < 0 || row.LevelIndex >= 256;
	EXPECT_EQ(capture.contains("Mini game result not stored: level index out of range"), outOfRange);
}

// FirstWin has index 3 above the unlocked 1: the lists are padded with zeros up to entry 3, the
// unlocked index becomes 3 and the level index moves on to 4. On a replay both indices stay.
// Scores keep the best, while times take the latest even if slower, as 42000 to 50000 shows.
// LooseNumberText reads 7.9 as 7 and is written back tidied, though 3 gains nothing. HugeIndex
// must be refused before a list is grown to that size.
INSTANTIATE_TEST_SUITE_P(Profiles, GMiniGameFinishTest,
	testing::Values(SFinishCase{"FirstWin", 3, 1, L"10;20", L"", 35, 42000, 4, 3, L"10;20;0;35", L"0;0;0;42000", 35},
		SFinishCase{"ReplayLowerAndSlower", 3, 3, L"10;20;0;35", L"0;0;0;42000", 30, 50000, 3, 3, L"10;20;0;35",
			L"0;0;0;50000", 0},
		SFinishCase{"ReplayBetterAndFaster", 3, 3, L"10;20;0;35", L"0;0;0;42000", 50, 1000, 3, 3, L"10;20;0;50",
			L"0;0;0;1000", 15},
		SFinishCase{"EqualToTheBest", 0, 0, L"35", L"9", 35, 8000, 0, 0, L"35", L"8000", 0},
		SFinishCase{"LooseNumberText", 1, 5, L"5, 7.9;-2", L"1;2;3", 3, 10, 1, 5, L"5;7;-2", L"1;10;3", 0},
		SFinishCase{"IndexBelowZero", -1, 0, L"1", L"2", 40, 10, -1, 0, L"1", L"2", 0},
		SFinishCase{"IndexAboveTheBound", 256, 0, L"1", L"2", 40, 10, 256, 0, L"1", L"2", 0},
		SFinishCase{"HugeIndex", 2147483647, 0, L"", L"", 40, 10, 2147483647, 0, L"", L"", 0}),
	[](const testing::TestParamInfo<SFinishCase>& info) { return std::string(info.param.Name); });

TEST(GMiniGameSceneTest, WithoutAPlayerTheResultsOpenWithNoGain)
{
	CMiniGameBed bed;
	// No player is added to the bed, so there is no profile to compare with or write to.
	auto game = bed.showStandIn<CFinishingGame>();
	game->setResult(90, 3000);
	game->finishGame();
	bed.advance(600);
	auto* results = nodeCast<GMiniCompletedScene>(bed.game()->getMainSceneManager()->getActiveScene());
	ASSERT_TRUE(results);
	// A score of 90 would be a gain of 90 on an empty profile; without one the results scene still
	// opens, but reports 0.
	EXPECT_EQ(results->getScoreGain(), 0u);
	EXPECT_EQ(bed.sceneStack(), "GMiniCompletedScene > CFinishingGame");
}

} // namespace
} // namespace quellbay
