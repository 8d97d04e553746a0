#include "engine/app/CProfileManager.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GGameApplication.h"
#include "game/level/GComicsConfiguration.h"
#include "game/play/GLevelCompletedScene.h"
#include "tests/game/level/LevelDataFixtures.h"
#include "tests/game/play/PlayFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace quellbay {
namespace {

using namespace korvix;
using test::CDialogBed;
using test::childAt;
using test::SLevelValues;

// Gives "?" when the node is not a text node, so the comparison fails with a readable value and no
// null pointer is followed.
std::wstring lineText(SceneNode* results, const std::string& line)
{
	auto* text = nodeCast<TextNode>(childAt(results, "Scene/" + line + "/Text"));
	return text ? text->getText() : L"?";
}

// The results opened over a loading scene and a play screen (stand-ins) on
// whatever the bed shows, handed the level as the play screen does.
GLevelCompletedScene* openResults(CDialogBed& bed, GGameLevelScene* level)
{
	// Opened twice on purpose: the first stands for the loading scene, the second for the play
	// screen, both of which must be gone after the results.
	bed.openOver("scenes/Stand.kscn");
	bed.openOver("scenes/Stand.kscn");
	SceneNode* active = bed.active();
	SceneNode* opened = active->openSceneFile("scenes/LevelCompletedScene.kscn", true, NameId("NavFrom"), NameId("NavTo"));
	// The kind is checked before the cast; a scene of another kind gives null, which the callers
	// assert on.
	auto* results = opened && opened->isKindOf(EGT_LEVEL_COMPLETED_SCENE) ? static_cast<GLevelCompletedScene*>(opened) : nullptr;
	if (results)
		results->setLevelScene(level);
	return results;
}

// One level and the lines expected for it. Completion and Bonus hold only the figures; the test
// puts the label text in front.
struct SResultsLines
{
	const char* Label;
	SLevelValues Level;
	const wchar_t* Completion;
	const wchar_t* Bonus;
	bool TimeLinesShown;
	bool ScoreLinesShown;
	// Height of the line that shows which layout was chosen: the completion score where score
	// lines are shown, otherwise the expert time.
	float ScoreLineY;
};

// gtest finds this by argument lookup and prints the label for a failing row; without it the
// struct would come out as raw bytes.
void PrintTo(const SResultsLines& lines, std::ostream* stream) { *stream << lines.Label; }

class GLevelCompletedLinesTest : public testing::TestWithParam<SResultsLines>
{
};

TEST_P(GLevelCompletedLinesTest, TheLinesShowTheScoreGainSplitAndTheLevelsLayout)
{
	CDialogBed bed;
	bed.addActivePlayer(L"Ann");
	bed.showStandIn<test::CMapStandIn>();
	auto level = test::makeLevel(bed, GetParam().Level);
	GLevelCompletedScene* results = openResults(bed, level.get());
	ASSERT_TRUE(results);
	EXPECT_EQ(lineText(results, "TimeScoreNode"), std::wstring(L"- Completion score: ") + GetParam().Completion);
	EXPECT_EQ(lineText(results, "ExpertScoreNode"), std::wstring(L"- Bonus score: ") + GetParam().Bonus);
	EXPECT_EQ(lineText(results, "ExpertTimeNode"), L"- Expert time: 05:00");
	for (const char* line : {"ExpertTimeNode", "TimeNode"})
		EXPECT_EQ(childAt(results, std::string("Scene/") + line)->isVisible(), GetParam().TimeLinesShown) << line;
	for (const char* line : {"TimeScoreNode", "ExpertScoreNode", "ScoreNode"})
		EXPECT_EQ(childAt(results, std::string("Scene/") + line)->isVisible(), GetParam().ScoreLinesShown) << line;
	// A hidden line says nothing about the layout, so the position is taken from one this level
	// does show.
	const BaseNode* moved = childAt(results, GetParam().ScoreLinesShown ? "Scene/TimeScoreNode" : "Scene/ExpertTimeNode");
	EXPECT_FLOAT_EQ(moved->getPosition().Y, GetParam().ScoreLineY);
}

// Sets only the name and the gain. The rest keeps the defaults of SLevelValues, among them the
// score that the gain is split against.
SLevelValues levelOf(const wchar_t* name, float gain)
{
	SLevelValues values;
	values.Name = name;
	values.ScoreGain = gain;
	return values;
}

// The split works against a score of 1,000. A gain of 12345 gives 1,000 and the remaining 11,345
// as bonus, a gain of exactly 1000 leaves a bonus of 0, and 800.5 does not reach the score, so
// completion is 0 and the bonus 800. The layout goes by the number that starts the name, so "3
// Dunes" counts as level 3: levels 1 and 3 hide the time lines, 4 shows everything and 35 hides
// the score lines.
INSTANTIATE_TEST_SUITE_P(Levels, GLevelCompletedLinesTest,
	testing::Values(SResultsLines{"GainBelowScore", levelOf(L"12 Harbour", 800.5f), L"0", L"800", true, true, 198},
		SResultsLines{"GainAboveScore", levelOf(L"12 Harbour", 12345.f), L"1,000", L"11,345", true, true, 198},
		SResultsLines{"GainEqualsScore", levelOf(L"12 Harbour", 1000.f), L"1,000", L"0", true, true, 198},
		SResultsLines{"LevelOne", levelOf(L"1", 1500.f), L"1,000", L"500", false, true, 126},
		SResultsLines{"LevelThree", levelOf(L"3 Dunes", 1500.f), L"1,000", L"500", false, true, 126},
		SResultsLines{"LevelFour", levelOf(L"4", 1500.f), L"1,000", L"500", true, true, 198},
		SResultsLines{"LevelThirtyFive", levelOf(L"35", 1500.f), L"1,000", L"500", true, false, 145}),
	[](const testing::TestParamInfo<SResultsLines>& info) { return std::string(info.param.Label); });

TEST(GLevelCompletedSceneTest, TheTotalCountsUpWithGroupsAndTheCuesFollowTheFocusedTime)
{
	CDialogBed bed;
	// The name contains something shaped like a text key, to show that it is not replaced. Its
	// percent signs come back doubled in the text below.
	bed.addActivePlayer(L"Ann %Quit_Yes%");
	bed.showStandIn<test::CMapStandIn>();
	// 1234567 is below 2^24, so a float holds it exactly and the total can be checked to the last
	// digit.
	auto level = test::makeLevel(bed, levelOf(L"12", 1234567.f));
	GLevelCompletedScene* results = openResults(bed, level.get());
	ASSERT_TRUE(results);
	EXPECT_EQ(lineText(results, "ScoreNode"), L"- Total score: 0");
	auto* done = nodeCast<TextNode>(childAt(results, "Scene/DoneText"));
	ASSERT_TRUE(done);
	// the name is shown as it is, not looked up
	EXPECT_EQ(done->getText(), L"Well done, Ann %%Quit_Yes%%! The guests will be back next summer.");
	bed.advance(200 + 100 + 700);
	EXPECT_EQ(results->getCountState(), GLevelCompletedScene::ECS_COUNTING);
	const std::wstring midway = lineText(results, "ScoreNode");
	// Checked only against both ends, as the value in between depends on how the ticks fall.
	EXPECT_NE(midway, L"- Total score: 0");
	EXPECT_NE(midway, L"- Total score: 1,234,567");
	bed.advance(800);
	// 1800 after opening the count is over. The achievement cue is still missing here, has come by
	// 2400, and the menu music follows by 5400.
	EXPECT_EQ(results->getCountState(), GLevelCompletedScene::ECS_IDLE);
	EXPECT_EQ(lineText(results, "ScoreNode"), L"- Total score: 1,234,567");
	EXPECT_FALSE((bed.Cues.count("AchievementUnlocked") > 0));
	bed.advance(600);
	EXPECT_TRUE((bed.Cues.count("AchievementUnlocked") > 0));
	EXPECT_FALSE((bed.Cues.count("MenuMusic") > 0));
	bed.advance(3000);
	EXPECT_TRUE((bed.Cues.count("MenuMusic") > 0));
}

TEST(GLevelCompletedSceneTest, ConfirmingMidCountLeavesAtOnce)
{
	// 0 stands for the OK button; the other two values are keys released on the scene. All three
	// must leave in the same way.
	for (int key : {0, int(VK_ESCAPE), int(VK_RETURN)}) {
		CDialogBed bed;
		bed.addActivePlayer(L"Ann")->setInt("LevelIndex", 4);
		bed.showStandIn<test::CMapStandIn>();
		auto level = test::makeLevel(bed, levelOf(L"12", 5000.f));
		GLevelCompletedScene* results = openResults(bed, level.get());
		ASSERT_TRUE(results);
		// Keeps the scene alive after it has left the stack, so its count state can still be read
		// at the end.
		CSmartPointer<SceneNode> held(results);
		bed.advance(200 + 100 + 300);
		ASSERT_EQ(results->getCountState(), GLevelCompletedScene::ECS_COUNTING);
		if (key)
			EXPECT_TRUE(bed.keyUpAt(results, key));
		else
			EXPECT_TRUE(bed.press(results, "Scene/OkButton"));
		bed.advance(600);
		EXPECT_EQ(bed.sceneStack(), "CMapStandIn") << key;
		// the count stopped where it was
		EXPECT_EQ(results->getCountState(), GLevelCompletedScene::ECS_COUNTING) << key;
	}
}

// How the stack below the results looks and what the profile holds.
struct SFinish
{
	const char* Label;
	bool FromMainMenu;   // else from the map
	bool MapOnTheWay;    // a map between the main menu and the loading scene
	const wchar_t* LevelName;
	// The value before finishing. Level 5 with 4 here opens its comic; level 4 with 5 here is a
	// replay and opens none.
	int MaxUnlocked;
	int LevelIndex;
	bool ShowFinalCredits;
	// Listed from the top scene down, as sceneStack() prints it.
	const char* StackAfter;
	bool CreditsFlagAfter;
};

void PrintTo(const SFinish& finish, std::ostream* stream) { *stream << finish.Label; }

class GLevelCompletedFinishTest : public testing::TestWithParam<SFinish>
{
};

// Each row sets up the profile and the stack, finishes the level and compares what is left. Level
// 1 reached straight from the main menu has no map below it, so a map is opened and the comic goes
// on top. Level 35 goes to the main menu while ShowFinalCredits is set and clears that flag; with
// the flag already false it returns to the map like other levels.
TEST_P(GLevelCompletedFinishTest, FinishingGoesDownTheStackAndOpensWhatIsDue)
{
	const SFinish& run = GetParam();
	CDialogBed bed;
	CProfile* player = bed.addActivePlayer(L"Ann");
	player->setInt("MaxUnlockedLevelIndex", run.MaxUnlocked);
	player->setInt("LevelIndex", run.LevelIndex);
	player->setBool("ShowFinalCredits", run.ShowFinalCredits);
	// Comics exist for 1, 5 and 35 only, so a row can expect one just for these.
	korvix::test::CLevelXml comics("<?xml version=\"1.0\"?>\n<ComicsConfiguration>"
		"<Comics><Level Value=\"1\"/><ScenePath Value=\"scenes/comics/Comic.kscn\"/></Comics>"
		"<Comics><Level Value=\"5\"/><ScenePath Value=\"scenes/comics/Comic.kscn\"/></Comics>"
		"<Comics><Level Value=\"35\"/><ScenePath Value=\"scenes/comics/Comic.kscn\"/></Comics>"
		"</ComicsConfiguration>\n");
	ASSERT_TRUE(bed.game()->getComicsConfiguration()->load(comics.reader()));
	if (run.FromMainMenu) {
		bed.showStandIn<GBaseSceneNode>();
		ASSERT_TRUE(bed.openOver("scenes/MainMenuScene.kscn"));
		if (run.MapOnTheWay)
			ASSERT_TRUE(bed.openOver("scenes/MapScene.kscn"));
	} else {
		bed.showStandIn<test::CMapStandIn>();
	}
	auto level = test::makeLevel(bed, levelOf(run.LevelName, 2000.f));
	// the level shown on the level scene manager, as the play screen has it
	bed.game()->getLevelSceneManager()->showScene(level.get());
	// Off beforehand, so the last check shows that finishing turned the timers on again.
	bed.game()->getLevelTimerManager()->setEnabled(false);
	GLevelCompletedScene* results = openResults(bed, level.get());
	ASSERT_TRUE(results);
	bed.advance(600);
	// Called directly, after the opening has had time to run; the button and the keys are covered
	// by the test above.
	results->finish();
	bed.advance(1000);
	EXPECT_EQ(bed.sceneStack(), run.StackAfter);
	EXPECT_EQ(player->getBool("ShowFinalCredits"), run.CreditsFlagAfter);
	// The level must be off its scene manager whichever way out was taken, to the map, to the main
	// menu or to a comic.
	EXPECT_EQ(bed.game()->getLevelSceneManager()->getActiveScene(), nullptr);
	EXPECT_TRUE(bed.game()->getLevelTimerManager()->isEnabled());
}

// the comic of the pack prints as the credits scene standing in for it
INSTANTIATE_TEST_SUITE_P(Stacks, GLevelCompletedFinishTest,
	testing::Values(
		SFinish{"FirstLevelFromTheMainMenuOpensTheMapAndItsComic", true, false, L"1", 0, 1, true,
			"GCreditsScene > GMapScene > GMainMenuScene > GBaseSceneNode", true},
		SFinish{"FirstLevelReplayedFromTheMapReturnsToThatMap", false, false, L"1", 1, 1, true, "CMapStandIn", true},
		SFinish{"ALaterLevelOpensItsComicOverTheMap", false, false, L"5", 4, 5, true, "GCreditsScene > CMapStandIn", true},
		SFinish{"AnEarlierLevelReplayedOpensNoComic", false, false, L"2", 6, 3, true, "CMapStandIn", true},
		SFinish{"TheHighestFinishedLevelReplayedOpensNoComic", false, false, L"4", 5, 5, true, "CMapStandIn", true},
		SFinish{"TheLastLevelReachesTheMainMenuOnce", true, true, L"35", 34, 35, true,
			"GMainMenuScene > GBaseSceneNode", false},
		SFinish{"TheLastLevelAgainIsLikeAnyLevel", false, false, L"35", 35, 35, false, "CMapStandIn", false}),
	[](const testing::TestParamInfo<SFinish>& info) { return std::string(info.param.Label); });

} // namespace
} // namespace quellbay
