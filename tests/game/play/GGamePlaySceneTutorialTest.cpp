/*
 * Loads a play screen and a level through a test bed and checks when a tutorial is made, started,
 * skipped, ended and let go. The tutorial XML has to be on disk before the level is loaded,
 * because loadLevel decides from the player's profile and the developer flag whether a tutorial
 * exists. Once the objectives dialog is closed the tutorial runs on the bed's ticks, so the tests
 * advance time before they look for the next hint or for the removal. The last two tests count
 * event listeners and references to find anything that still holds a tutorial after its level has
 * gone.
 */
#include "game/play/GGamePlayScene.h"

#include "engine/app/CApplication.h"
#include "engine/app/CProfile.h"
#include "engine/scene/BaseNode.h"
#include "game/app/GDeveloperMode.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GGameEventPosting.h"
#include "game/level/GGameEvents.h"
#include "game/play/GTutorial.h"
#include "game/play/GTutorialHints.h"
#include "tests/game/play/TutorialFixtures.h"
#include "tests/support/CCapturingLogSink.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CTutorialBed;
using test::tutorialOf;

// A paused welcome, a tip and a hint that waits for "HotelsButton".
const std::string SampleTutorial = tutorialOf(
	"<Hint MessageBox=\"true\"><Text Value=\"welcome\"/><Actions><Action Type=\"GeneratePauseRequest\"/></Actions></Hint>"
	"<Hint Tip=\"true\"><Text Value=\"tip\"/><Actions><Action Type=\"ControlPress\" Controls=\"HotelsButton\"/></Actions></Hint>"
	"<Hint><Text Value=\"hint\"/><Actions><Action Type=\"ControlPress\" Controls=\"HotelsButton\"/></Actions></Hint>");

// One row of the decision table: the profile settings and the developer flag going in, then what
// the play screen must make of them.
struct SDecision
{
	const char* Name;
	bool TutorialOn;
	int TutorialLevel;
	// Weighed against TutorialLevel: 0 with 0 turns the hints off, while -1 with 0 and 1 with 3
	// leave them on.
	int LevelIndex;
	bool Developer;
	bool TipsOn;
	// When false the test ends after checking that no tutorial exists, so HintsOff and TipsOff of
	// such a row are not looked at.
	bool Made;
	bool HintsOff;
	bool TipsOff;
};

class GGamePlaySceneTutorialDecisionTest : public ::testing::TestWithParam<SDecision>
{
};

TEST_P(GGamePlaySceneTutorialDecisionTest, TheProfileAndTheLevelDecideWhatRuns)
{
	const SDecision& row = GetParam();
	CTutorialBed bed;
	// a hint that cannot end warns when the file is read at all
	bed.writeLevelTutorial(tutorialOf("<Hint Tip=\"true\"><Text Value=\"t\"/></Hint><Hint><Text Value=\"h\"/></Hint>"));
	bed.player()->setBool("ShowTutorialOn", row.TutorialOn);
	bed.player()->setInt("ShowTutorialLevel", row.TutorialLevel);
	bed.player()->setInt("LevelIndex", row.LevelIndex);
	bed.player()->setBool("ShowTipsOn", row.TipsOn);
	const bool developer = gDeveloperMode;
	// The flag has to be set before loading, where the choice is made: the developer row expects
	// its hints on although the old value is back by the time they are checked.
	gDeveloperMode = row.Developer;
	// Opened before anything is loaded, so a warning given while the tutorial file is read ends up
	// in this log.
	korvix::test::CScopedLogCapture log;
	auto screen = bed.loadPlayScreen();
	auto level = bed.loadLevelScene("levels/level2/");
	ASSERT_TRUE(screen && level && screen->loadLevel("levels/level2/", level.get()));
	gDeveloperMode = developer;
	GTutorial* tutorial = screen->getTutorial();
	ASSERT_EQ(tutorial != nullptr, row.Made);
	bool read = false;
	for (const auto& line : log.sink().Lines)
		read = read || line.Source == "levels/level2/Tutorial.xml";
	// A tutorial that is not wanted must not cost a file read either, so the warning may appear
	// only in rows where one is made.
	EXPECT_EQ(read, row.Made);
	if (!tutorial)
		return;
	EXPECT_EQ(tutorial->getTarget(), level.get());
	EXPECT_EQ(tutorial->areTutorialHintsDisabled(), row.HintsOff);
	EXPECT_EQ(tutorial->areTipsDisabled(), row.TipsOff);
	// Locals go in reverse order, the level's handle before the screen's, so the tutorial that
	// targets this level is taken off first.
	screen->removeTutorial();
}

// Either switch alone still makes a tutorial, with just the other kind of hint disabled. The last
// row has both off and developer mode on: that mode overrules the reached level in row three, but
// does not bring back what the player switched off.
INSTANTIATE_TEST_SUITE_P(Profiles, GGamePlaySceneTutorialDecisionTest,
	::testing::Values(SDecision{"ANewPlayer", true, -1, 0, false, true, true, false, false},
		SDecision{"TutorialLevelReached", true, 0, 0, false, true, true, true, false},
		SDecision{"TutorialLevelReachedInDeveloperMode", true, 0, 0, true, true, true, false, false},
		SDecision{"TutorialSwitchedOff", false, -1, 3, false, true, true, true, false},
		SDecision{"TipsSwitchedOff", true, 1, 3, false, false, true, false, true},
		SDecision{"BothOffReadsNothing", false, -1, 3, true, false, false, false, false}),
	[](const ::testing::TestParamInfo<SDecision>& info) { return std::string(info.param.Name); });

class GGamePlaySceneTutorialTest : public ::testing::Test
{
protected:
	// Writes the file first, since starting the bed loads the level. Pass false for
	// closeObjectives to keep the dialog open and see the tutorial still waiting. The result can
	// be null, so callers assert on it.
	GGamePlayScene* start(const std::string& tutorial, bool closeObjectives = true)
	{
		Bed.writeLevelTutorial(tutorial);
		return Bed.start("levels/level2/", closeObjectives);
	}

	CTutorialBed Bed;
};

TEST_F(GGamePlaySceneTutorialTest, TheTutorialStartsWhenTheObjectivesCloseAndEndsInTheTicks)
{
	GGamePlayScene* screen = start(tutorialOf("<Hint><Text Value=\"one\"/><Actions><Action Type=\"Timed\" Time=\"3000\"/></Actions></Hint>"), false);
	ASSERT_NE(screen, nullptr);
	GTutorial* tutorial = screen->getTutorial();
	ASSERT_NE(tutorial, nullptr);
	// the entry tick and the objectives dialog leave it waiting, its hint unshown
	EXPECT_FALSE(tutorial->isStarted());
	EXPECT_EQ(tutorial->getCurrentIndex(), 0u);
	Bed.closeDialog();
	EXPECT_TRUE(screen->isTutorialStarted());
	// Starting must keep the object made at load time; the raw pointer taken before the dialog
	// closed is used again below.
	ASSERT_EQ(screen->getTutorial(), tutorial);
	EXPECT_TRUE(tutorial->isStarted());
	EXPECT_TRUE(tutorial->getWindow()->isVisible());
	// the tips wait while a tutorial runs; the run-out removes it
	Bed.advance(3500);
	// 3500 is past the hint's Time of 3000 and leaves ticks for the removal. The raw tutorial
	// pointer must not be used from here on.
	EXPECT_EQ(screen->getTutorial(), nullptr);
}

TEST_F(GGamePlaySceneTutorialTest, ARefusedClickAlongTheWholeChainPlaysOnceAndThePlaceDoesNotAct)
{
	GGamePlayScene* screen = start(tutorialOf(
		"<Hint><Text Value=\"hotels\"/><Position Value=\"700, 150\"/><Actions><Action Type=\"ControlPress\" Controls=\"HotelsButton\"/></Actions></Hint>"));
	ASSERT_NE(screen, nullptr);
	ASSERT_NE(screen->getTutorial(), nullptr);
	GGameLevelScene* level = screen->getLevel();
	BaseNode* place = level->getBuildingsNode()->findChild(NameId("Place4"), 1);
	ASSERT_NE(place, nullptr);
	Bed.advance(100);
	// Called for its effect and not its result: cues played during the start must not be counted
	// with those of the click.
	Bed.cueCount("");
	const irr::core::vector3df at = place->getAbsoluteTransform().getTranslation();
	const auto pressed = [](korvix::test::CScopedLogCapture& log) {
		for (const auto& line : log.sink().Lines)
			if (line.Text == "Node was pressed" && line.Source == "Place4")
				return true;
		return false;
	};
	{
		// The block gives the first click its own capture, closed before the second one opens, so
		// neither search sees the other's lines.
		korvix::test::CScopedLogCapture log;
		Bed.click(static_cast<int>(at.X) + 60, static_cast<int>(at.Y) + 30);
		Bed.advance(100);
		EXPECT_EQ(Bed.cueCount("ButtonMissed"), 1);
		EXPECT_FALSE(pressed(log));
	}
	// without the tutorial the same click reaches the level
	screen->removeTutorial();
	korvix::test::CScopedLogCapture log;
	// The same point as before. That the place reacts now proves the first click was refused and
	// did not simply miss it.
	Bed.click(static_cast<int>(at.X) + 60, static_cast<int>(at.Y) + 30);
	Bed.advance(100);
	EXPECT_TRUE(pressed(log));
	EXPECT_EQ(Bed.cueCount("ButtonMissed"), 0);
}

TEST_F(GGamePlaySceneTutorialTest, SkippingSwitchesOffTheKindShownSavesItAndResumesThePausedLevel)
{
	GGamePlayScene* screen = start(SampleTutorial);
	ASSERT_NE(screen, nullptr);
	GTutorial* tutorial = screen->getTutorial();
	ASSERT_NE(tutorial, nullptr);
	GGameLevelScene* level = screen->getLevel();
	EXPECT_TRUE(level->isPaused());
	korvix::test::CScopedLogCapture log;
	// during the welcome, a tutorial hint: the tutorial is off, the tips stay on
	EXPECT_FALSE(screen->skipTutorial());
	EXPECT_FALSE(level->isPaused());
	EXPECT_TRUE(tutorial->areTutorialHintsDisabled());
	EXPECT_FALSE(tutorial->areTipsDisabled());
	EXPECT_FALSE(Bed.player()->getBool("ShowTutorialOn"));
	EXPECT_TRUE(Bed.player()->getBool("ShowTipsOn"));
	// Skipping only disables the kind of hint; it takes a tick to move from the welcome, index 0,
	// to the tip, index 1.
	Bed.advance(40);
	ASSERT_EQ(screen->getTutorial(), tutorial);
	EXPECT_EQ(tutorial->getCurrentIndex(), 1u);
	EXPECT_TRUE(tutorial->isCurrentHintTip());
	// during the tip: the tips go too, and the last hint with them
	EXPECT_FALSE(screen->skipTutorial());
	EXPECT_FALSE(Bed.player()->getBool("ShowTipsOn"));
	EXPECT_TRUE(log.sink().Lines.empty() || !log.contains("Unable to save the profile after skipping the tutorial"));
	Bed.advance(100);
	// The third hint waits for a button nobody presses. It is a tutorial hint, a kind already off
	// since the first skip, so the tutorial runs out without it.
	EXPECT_EQ(screen->getTutorial(), nullptr);
	EXPECT_FALSE(screen->skipTutorial());
}

TEST_F(GGamePlaySceneTutorialTest, AHundredLevelsStartedAndLeftLeaveNoRegistrationBehind)
{
	Bed.writeLevelTutorial(SampleTutorial);
	CApplication* application = Bed.application();
	const size_t before = application->getEventListenerCount();
	for (int run = 0; run < 100; ++run) {
		auto screen = Bed.loadPlayScreen();
		auto level = Bed.loadLevelScene("levels/level2/");
		ASSERT_TRUE(screen && level && screen->loadLevel("levels/level2/", level.get()));
		// A counted reference of the test's own keeps the tutorial alive after the screen and the
		// level are gone, so its count and window can still be asked for.
		CSmartPointer<GTutorial> tutorial(screen->getTutorial());
		ASSERT_TRUE(tutorial);
		// the shown level's timer manager, then the tutorial
		ASSERT_EQ(application->getEventListenerCount(), before + 1) << run;
		tutorial->start();
		ASSERT_EQ(application->getEventListenerCount(), before + 2) << run;
		// Odd runs remove the tutorial explicitly, even runs leave that to the screen's
		// destruction; both ways must end with the same counts.
		if (run % 2)
			screen->removeTutorial();
		screen = nullptr;
		level = nullptr;
		// no list of the screen, the level, the tabs or the places holds it
		ASSERT_EQ(tutorial->getReferenceCount(), 1) << run;
		ASSERT_EQ(application->getEventListenerCount(), before) << run;
		ASSERT_EQ(tutorial->getWindow(), nullptr);
	}
}

TEST_F(GGamePlaySceneTutorialTest, ALevelBoundAgainLeavesNothingOfTheOldTutorialOnTheOldLevel)
{
	Bed.writeLevelTutorial(SampleTutorial);
	auto screen = Bed.loadPlayScreen();
	auto first = Bed.loadLevelScene("levels/level2/");
	ASSERT_TRUE(screen && first && screen->loadLevel("levels/level2/", first.get()));
	CSmartPointer<GTutorial> old(screen->getTutorial());
	ASSERT_TRUE(old);
	// The first level stays alive in its own variable, so the old tutorial has to be released by
	// the new binding and not by that level's destruction.
	auto second = Bed.loadLevelScene("levels/level2/");
	ASSERT_TRUE(second && screen->loadLevel("levels/level2/", second.get()));
	// Comparing addresses is sound because the old tutorial is still held and its memory cannot be
	// reused for the new one.
	ASSERT_NE(screen->getTutorial(), old.get());
	ASSERT_TRUE(screen->getTutorial());
	EXPECT_EQ(screen->getTutorial()->getTarget(), second.get());
	// neither the first level nor its places ask the old tutorial any more
	EXPECT_EQ(old->getReferenceCount(), 1);
	EXPECT_EQ(old->getWindow(), nullptr);
	screen->removeTutorial();
}

} // namespace
} // namespace quellbay
