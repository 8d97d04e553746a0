/*
 * Drives a play screen to the end of a level and checks what that leaves behind: the score and
 * time lists in the player's profile, the achievement counters and the scene on top of the stack.
 * Each test starts its own CPlayScreenLevel, then completes the level or raises an event or a
 * money check directly. The tracker is reached through the global application, so tests that
 * compare counters reset it first. Order matters: the level clock is moved before the win, and the
 * bed is advanced before the scene stack is read, because popups and results open on a later tick.
 */
#include "engine/app/CProfile.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GDeveloperMode.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GAchievementsTracker.h"
#include "game/level/GGameEvents.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GProfileNumberList.h"
#include "game/level/GPurchaseOption.h"
#include "tests/game/frontend/FrontEndFixtures.h"
#include "tests/game/play/PlayScreenLevelFixture.h"
#include "tests/support/CCapturingLogSink.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CPlayScreenLevel;

// Parses the profile's stored string into numbers, one entry per level index, so a test can
// compare whole lists: "900;5000" reads as 900 for level 0 and 5000 for level 1.
std::vector<int32_t> listOf(CPlayScreenLevel& play, const char* key)
{
	return GProfileNumberList::read(play.Bed.player()->getStringW(key));
}

// The level's play time brought to the limit, then ms beyond it.
void playUntilTheLimit(CPlayScreenLevel& play, uint32_t beyondMs)
{
	GGameLevelScene* level = play.level();
	// The configuration holds seconds while the level clock counts milliseconds, hence the factor
	// 1000.
	const uint32_t limit = static_cast<uint32_t>(level->getLevelConfiguration()->getLevelTime()) * 1000u;
	// A failed ASSERT leaves only this helper, not the test that called it, so the test would go
	// on with the clock unmoved.
	ASSERT_LT(level->getElapsedTime(), static_cast<float>(limit));
	// Ticks just the remaining time in one step. With a limit of 60000, 250 already elapsed and
	// beyondMs 1, the tick is 59751 and the clock ends at 60001.
	level->onTick(limit - static_cast<uint32_t>(level->getElapsedTime()) + beyondMs);
	ASSERT_EQ(level->getElapsedTime(), static_cast<float>(limit + beyondMs));
}

GAchievementsTracker* tracker() { return gGameApplication->getAchievementsTracker(); }

// The counters a step before their thresholds (or at 0 for -1).
void setProgress(std::initializer_list<std::pair<int, int>> counters)
{
	// The reset comes first because addProgress adds to what is there; counters not listed start
	// from 0.
	tracker()->reset();
	// Adds the difference between the wanted and the present value. For {4, 1} with a threshold of
	// 50 and progress 0 it adds 49, which leaves the counter one short.
	for (const auto& [index, below] : counters)
		tracker()->addProgress(index, tracker()->getThreshold(index) - below - tracker()->getProgress(index));
}

struct SScoreCase
{
	const char* Label;
	uint32_t BeyondMs;
	// True sends the developer key instead of calling completeLevel; Shift matters only then.
	bool ByKey;
	bool Shift;
	// The value expected both in the profile's list and as the level's score gain, as no earlier
	// score is stored.
	int32_t Stored;
};

// GoogleTest finds this by argument lookup and prints the label instead of the raw bytes of the
// row.
void PrintTo(const SScoreCase& row, std::ostream* stream) { *stream << row.Label; }

class GGamePlaySceneScoreTest : public testing::TestWithParam<SScoreCase>
{
};

TEST_P(GGamePlaySceneScoreTest, TheExpertScoreNeedsTheTime)
{
	test::SLevelStart start;
	// Index 2 makes the lists grow to three entries, the two unplayed levels before it filled with
	// 0.
	start.LevelIndex = 2;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	tracker()->reset();
	playUntilTheLimit(play, GetParam().BeyondMs);
	if (GetParam().ByKey) {
		// The flag is global, so it is on only around this one event. EXPECT rather than ASSERT
		// keeps a failure from returning before it is switched off again.
		gDeveloperMode = true;
		EXPECT_TRUE(play.screen()->onEvent(CScopedEvent<CEventSystemKeyUp>(L'e', 'E', GetParam().Shift, false).get()));
		gDeveloperMode = false;
		EXPECT_TRUE(play.screen()->isForceCompleted());
	} else {
		EXPECT_TRUE(play.screen()->completeLevel(false));
	}
	EXPECT_EQ(listOf(play, "Scores"), (std::vector<int32_t>{0, 0, GetParam().Stored}));
	EXPECT_EQ(listOf(play, "Times"), (std::vector<int32_t>{0, 0, static_cast<int32_t>(play.level()->getElapsedTime())}));
	EXPECT_EQ(play.level()->getScoreGain(), static_cast<float>(GetParam().Stored));
	// Winning level 2 records index 2 as unlocked, while the next level to play becomes 3.
	EXPECT_EQ(play.Bed.player()->getInt("MaxUnlockedLevelIndex"), 2);
	EXPECT_EQ(play.Bed.player()->getInt("LevelIndex"), 3);
	EXPECT_EQ(play.Bed.player()->getInt("ShowTutorialLevel"), 2);
	// a first win counts, and only an expert score counts as expert
	EXPECT_EQ(tracker()->getProgress(10), 1);
	EXPECT_EQ(tracker()->getProgress(11), GetParam().Stored == 2000 ? 1 : 0);
	play.Bed.advance(400);
	EXPECT_EQ(play.Bed.Cues.count("LevelCompleted"), 1);
	// Searching backwards from position 0 can match only at the start, so the result is 0 exactly
	// when the stack text begins with this prefix.
	EXPECT_EQ(play.Bed.sceneStack().rfind("GLevelCompletedScene > GGamePlayScene", 0), 0u) << play.Bed.sceneStack();
}

// The limit itself still counts as in time: 0 ms beyond gives 2000 and 1 ms beyond gives 1000.
// With shift, the key gives 1000 even within the time.
INSTANTIATE_TEST_SUITE_P(Times, GGamePlaySceneScoreTest,
	testing::Values(SScoreCase{"WithinTheTime", 0, false, false, 2000}, SScoreCase{"OneMsOver", 1, false, false, 1000},
		SScoreCase{"KeyWithinTheTime", 0, true, false, 2000}, SScoreCase{"ShiftKeySkipsTheTime", 0, true, true, 1000}),
	[](const testing::TestParamInfo<SScoreCase>& info) { return std::string(info.param.Label); });

TEST(GGamePlaySceneLevelEndTest, ThePopupsComeFirstInTheirOrderThenTheResults)
{
	test::SLevelStart start;
	start.LevelIndex = 1;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	// Both counters stand one below their thresholds, so this single win reaches both and two
	// popups have to queue.
	setProgress({{10, 1}, {11, 1}});
	// early: the expert score
	play.screen()->completeLevel(false);
	std::vector<std::wstring> shown;
	// Three rounds are enough for two popups and the results scene, which ends the loop at the
	// break. A third popup would show up as an extra name.
	for (int step = 0; step < 3; ++step) {
		play.Bed.advance(400);
		SceneNode* top = play.Bed.game()->getMainSceneManager()->getActiveScene();
		ASSERT_TRUE(top);
		if (!top->isKindOf(EGT_ACHIEVEMENT_UNLOCKED_SCENE))
			break;
		// one at a time
		EXPECT_EQ(play.Bed.sceneStack().rfind("GAchievementUnlockedScene > GGamePlayScene", 0), 0u) << play.Bed.sceneStack();
		auto* name = nodeCast<TextNode>(test::childAt(top, "Scene/AchName"));
		shown.push_back(name ? name->getText() : L"?");
		BaseNode* ok = test::childAt(top, "Scene/OkButton");
		ASSERT_TRUE(ok);
		// Activating the OK button lets the next round find the following scene on top.
		EXPECT_TRUE(top->onEvent(CScopedEvent<CEventControlActivated>(ok).get()));
	}
	// the expert counter (index 11) first, then the levels won (index 10)
	EXPECT_EQ(shown, (std::vector<std::wstring>{L"%Achievements_12Name%", L"%Achievements_11Name%"}));
	EXPECT_GE(play.Bed.Cues.count("AchievementUnlocked"), 2);
	EXPECT_EQ(play.Bed.sceneStack().rfind("GLevelCompletedScene > GGamePlayScene", 0), 0u) << play.Bed.sceneStack();
	EXPECT_TRUE(play.screen()->getPendingAchievements().empty());
}

TEST(GGamePlaySceneLevelEndTest, AReplayKeepsTheBetterScoreAndTheFasterTime)
{
	test::SLevelStart start;
	start.LevelIndex = 1;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	// Level 1 already holds a score too high to beat and a time far slower than this win, so one
	// entry must stay and the other must change.
	play.Bed.player()->setStringW("Scores", L"900;5000");
	play.Bed.player()->setStringW("Times", L"0;999999999");
	play.Bed.player()->setInt("MaxUnlockedLevelIndex", 4);
	play.Bed.player()->setInt("LevelIndex", 1);
	tracker()->reset();
	play.screen()->completeLevel(true);
	EXPECT_EQ(listOf(play, "Scores"), (std::vector<int32_t>{900, 5000}));
	EXPECT_EQ(listOf(play, "Times"), (std::vector<int32_t>{0, static_cast<int32_t>(play.level()->getElapsedTime())}));
	// The gain is what the win adds over the stored score, so a result below 5000 brings nothing.
	EXPECT_EQ(play.level()->getScoreGain(), 0.f);
	// an earlier level: the map's choice stays
	EXPECT_EQ(play.Bed.player()->getInt("MaxUnlockedLevelIndex"), 4);
	EXPECT_EQ(play.Bed.player()->getInt("LevelIndex"), 1);
	// A level that already has a score is no first win, so the counter stays at 0.
	EXPECT_EQ(tracker()->getProgress(10), 0);
}

TEST(GGamePlaySceneLevelEndTest, ALevelWithoutScoresStoresNoneAndFeedsNoCounter)
{
	test::SLevelStart start;
	start.Score = 0;
	start.ExpertScore = 0;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	tracker()->reset();
	play.screen()->completeLevel(false);
	// A level without scores still gets its list entry, with 0 in it.
	EXPECT_EQ(listOf(play, "Scores"), std::vector<int32_t>{0});
	EXPECT_EQ(tracker()->getProgress(10), 0);
	EXPECT_EQ(tracker()->getProgress(11), 0);
	EXPECT_EQ(play.level()->getScoreGain(), 0.f);
}

TEST(GGamePlaySceneLevelEndTest, ASecondWinOnOnePlayScreenStaysWithTheLevelPlayed)
{
	test::SLevelStart start;
	start.LevelIndex = 3;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	play.Bed.player()->setInt("MaxUnlockedLevelIndex", 2);
	play.screen()->completeLevel(true);
	EXPECT_EQ(play.Bed.player()->getInt("LevelIndex"), 4);
	EXPECT_EQ(play.Bed.player()->getInt("MaxUnlockedLevelIndex"), 3);
	// The second win must work from the level played (3), not from the profile's LevelIndex, which
	// is already 4; otherwise the index would move on to 5.
	play.screen()->completeLevel(true);
	EXPECT_EQ(play.Bed.player()->getInt("LevelIndex"), 4);
	EXPECT_EQ(play.Bed.player()->getInt("MaxUnlockedLevelIndex"), 3);
	EXPECT_EQ(listOf(play, "Scores").size(), 4u);
	EXPECT_EQ(listOf(play, "Times").size(), 4u);
}

TEST(GGamePlaySceneLevelEndTest, AnIndexOutOfRangeStoresNothingAndSaysSo)
{
	// One index below the range, the first one past its end, and the largest int, for which adding
	// 1 would overflow.
	for (int index : {-1, GProfileNumberList::MaxEntries, 2147483647}) {
		test::SLevelStart start;
		start.LevelIndex = index;
		CPlayScreenLevel play(start);
		ASSERT_TRUE(play.screen()) << index;
		// Capturing begins after the level has started, so the count below covers the win and
		// nothing before it.
		korvix::test::CScopedLogCapture log;
		play.screen()->completeLevel(true);
		EXPECT_TRUE(play.Bed.player()->getStringW("Scores").empty()) << index;
		EXPECT_TRUE(play.Bed.player()->getStringW("Times").empty()) << index;
		EXPECT_EQ(play.Bed.player()->getInt("LevelIndex"), index);
		size_t lines = 0;
		// Counting the matching lines, instead of looking for one, also catches a message logged
		// twice.
		for (const auto& line : log.sink().Lines)
			lines += line.Text.find("Level result not stored") != std::string::npos;
		EXPECT_EQ(lines, 1u) << index;
		// the results still open
		play.Bed.advance(400);
		EXPECT_EQ(play.Bed.sceneStack().rfind("GLevelCompletedScene", 0), 0u) << play.Bed.sceneStack();
	}
}

TEST(GGamePlaySceneLevelEndTest, AProfileThatCannotBeSavedIsLogged)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	korvix::test::CScopedLogCapture log;
	{
		// files beyond a few bytes fail to write while the level ends
		rlimit previous{};
		getrlimit(RLIMIT_FSIZE, &previous);
		// A write beyond the limit raises SIGXFSZ, which ends the process by default. When it is
		// ignored, the write fails with an error the code can handle, so this has to come before
		// the limit is lowered.
		void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
		rlimit limit = previous;
		// Only the soft limit is lowered; with the hard limit untouched the process may raise it
		// again afterwards.
		limit.rlim_cur = 16;
		setrlimit(RLIMIT_FSIZE, &limit);
		play.screen()->completeLevel(true);
		// The limit holds for the whole process, so it is put back before the checks, whose own
		// output could otherwise be cut short.
		setrlimit(RLIMIT_FSIZE, &previous);
		std::signal(SIGXFSZ, previousHandler);
	}
	EXPECT_TRUE(log.contains("Level result: the profile could not be saved", ELL_ERROR));
	// the results open all the same
	play.Bed.advance(400);
	EXPECT_EQ(play.Bed.sceneStack().rfind("GLevelCompletedScene", 0), 0u) << play.Bed.sceneStack();
}

TEST(GGamePlaySceneLevelEndTest, MoneyCountersOnlyGrow)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	tracker()->reset();
	play.screen()->checkMoneyAchievements();
	for (int counter : {7, 8, 9})
		EXPECT_EQ(tracker()->getProgress(counter), 10000) << counter;
	auto order = CSmartPointer<GPurchaseOption>::adopt(new GPurchaseOption(1, 2500, 1000));
	// The purchase lowers the money after the counters have been set, so the second check must
	// leave them at the higher amount.
	ASSERT_TRUE(play.level()->buyMaterials(order.get()));
	play.screen()->checkMoneyAchievements();
	for (int counter : {7, 8, 9})
		EXPECT_EQ(tracker()->getProgress(counter), 10000) << counter;
	EXPECT_TRUE(play.screen()->getPendingAchievements().empty());
}

TEST(GGamePlaySceneLevelEndTest, AMoneyThresholdReachedOpensItsPopupAtOnce)
{
	test::SLevelStart start;
	start.Money = 2600000;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	tracker()->reset();
	play.screen()->checkMoneyAchievements();
	play.Bed.advance(400);
	EXPECT_EQ(play.Bed.sceneStack().rfind("GAchievementUnlockedScene > GGamePlayScene", 0), 0u) << play.Bed.sceneStack();
	// The counter takes the full amount of money held.
	EXPECT_EQ(tracker()->getProgress(7), 2600000);
}

TEST(GGamePlaySceneLevelEndTest, ANewBuildingFeedsTheBuilderCounters)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	// Counter 4 starts at 49 of 50, so the upgrade must leave it there and the new building must
	// complete it.
	setProgress({{4, 1}});
	GBuildingNode* camping = play.place("Place1");
	// an upgrade (Level 2) counts nothing
	GBuildingNode* upgraded = play.place("Place2");
	play.screen()->onEvent(CScopedEvent<GConstructionFinishedEvent>(upgraded, upgraded->getConfiguration()).get());
	EXPECT_EQ(tracker()->getProgress(4), 49);
	play.screen()->onEvent(CScopedEvent<GConstructionFinishedEvent>(camping, camping->getConfiguration()).get());
	EXPECT_EQ(tracker()->getProgress(4), 50);
	EXPECT_EQ(tracker()->getProgress(5), 1);
	EXPECT_EQ(tracker()->getProgress(6), 1);
	play.Bed.advance(400);
	EXPECT_EQ(play.Bed.sceneStack().rfind("GAchievementUnlockedScene > GGamePlayScene", 0), 0u) << play.Bed.sceneStack();
}

TEST(GGamePlaySceneLevelEndTest, IncomeBurstsOverOperatingBuildingsThatEarn)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	play.screen()->onEvent(CScopedEvent<GIncomeEvent>().get());
	for (const char* name : {"Place1", "Place2"}) {
		GBuildingNode* place = play.place(name);
		// Checked first, because the burst is expected only over places that operate and earn at
		// least 1.
		ASSERT_TRUE(place->isOperating() && place->getIncome() >= 1) << name;
		EXPECT_EQ(test::stateOf(place->getMoneyBurst()), "MoneyBurst") << name;
	}
	for (const char* name : {"Place3", "Place4"})
		EXPECT_NE(test::stateOf(play.place(name)->getMoneyBurst()), "MoneyBurst") << name;
	// a feature's income bursts over its place: the template is there
	GBuildingNode* agency = play.place("Place5");
	play.screen()->onEvent(CScopedEvent<GFeatureIncomeEvent>(agency, 100.f).get());
	EXPECT_EQ(test::stateOf(agency->getMoneyBurst()), "MoneyBurst");
}

} // namespace
} // namespace quellbay
