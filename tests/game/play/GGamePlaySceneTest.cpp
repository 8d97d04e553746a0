/*
 * Exercises how a play screen binds a level, runs it, stops it under dialogs and lets it go, and
 * how its tabs and build menu follow the selected place. The tests build on a CPlayScreenBed: a
 * screen comes either from loadPlayScreen() with an explicit loadLevel(), or from start(), which
 * brings it to the running state. Time moves on by advance(), so transitions, pending steps and
 * queued events show their result after a long enough advance. Screens of one bed share its level
 * scene manager, where the level bound last replaces the one before. Clock and selection rules run
 * as tables of cases, and the build lists are compared with the menu tables row by row.
 */
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/io/IFileSystem.h"
#include "engine/app/CApplication.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/TabSceneNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SceneManager.h"
#include "game/actors/GEllipseSectorNode.h"
#include "game/app/GDeveloperMode.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GGameEvents.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelUnlockSet.h"
#include "game/play/GBuildMenuTables.h"
#include "tests/game/support/CPlayScreenBed.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace quellbay {
namespace {

using namespace korvix;
using test::CPlayScreenBed;

// The qualified call takes SceneNode's own getTimerManager, whatever GGameLevelScene declares
// under that name. The result is borrowed and is null once the level has been taken off the level
// scenes, so a test that reads it later has to hold its own reference.
CTimerManager* levelTimers(GGameLevelScene* level) { return level->SceneNode::getTimerManager(); }

TEST(GGamePlaySceneLoadTest, WhatCannotBeBoundIsRefused)
{
	CPlayScreenBed bed;
	// The capture has to be in place before the first loadLevel, as the error text is looked up in
	// it afterwards.
	korvix::test::CScopedLogCapture log;
	auto screen = bed.loadPlayScreen();
	auto level = bed.loadLevelScene("levels/level2/");
	ASSERT_TRUE(screen && level);
	// Three separate refusals: an empty path, no level scene, and a path that has no
	// configuration. The checks after them show that a refused call leaves no half-bound state,
	// neither a level on the screen nor an active scene on the level scenes.
	EXPECT_FALSE(screen->loadLevel("", level.get()));
	EXPECT_FALSE(screen->loadLevel("levels/level2/", nullptr));
	EXPECT_FALSE(screen->loadLevel("levels/nowhere/", level.get()));
	EXPECT_TRUE(log.contains("Unable to find configuration for the level", ELL_ERROR));
	EXPECT_EQ(screen->getLevel(), nullptr);
	EXPECT_EQ(bed.game()->getLevelSceneManager()->getActiveScene(), nullptr);
	// a play screen without its panel binds nothing either
	auto bare = CSmartPointer<GGamePlayScene>::adopt(new GGamePlayScene(ContentId(bed.game()->getContentManager(), "")));
	// Path and level are good here, so the refusal can come from nothing but the screen, which was
	// made with an empty content id and not loaded from its scene file.
	EXPECT_FALSE(bare->loadLevel("levels/level2/", level.get()));
	// nor without a player
	getProfileManager()->setActiveProfile(-1);
	// The refusal is expected only if index -1 has really left no active profile, hence the query
	// before the call.
	if (!getProfileManager()->getActiveProfile())
		EXPECT_FALSE(screen->loadLevel("levels/level2/", level.get()));
}

TEST(GGamePlaySceneLoadTest, BindingGivesTheLevelItsDataAndTheScoresTableItsLimit)
{
	CPlayScreenBed bed;
	auto screen = bed.loadPlayScreen();
	auto level = bed.loadLevelScene("levels/level2/");
	ASSERT_TRUE(screen && level);
	ASSERT_TRUE(screen->loadLevel("levels/level2/", level.get()));
	EXPECT_EQ(screen->getLevel(), level.get());
	const GLevelConfiguration* configuration = level->getLevelConfiguration();
	ASSERT_TRUE(configuration);
	// a level without an entry: 0, 0 and 360 s, whatever the file says
	EXPECT_EQ(configuration->getScore(), 0);
	EXPECT_EQ(configuration->getExpertScore(), 0);
	EXPECT_EQ(configuration->getLevelTime(), 360);
	EXPECT_EQ(level->getBuildingsConfiguration(), bed.game()->getBuildingsConfiguration());
	EXPECT_TRUE(level->getUnlockSet());
	EXPECT_TRUE(level->getLevelPaths());
	EXPECT_FALSE(level->isPaused());
	// Binding alone makes the level the active level scene; the screen itself has not been entered
	// at this point.
	EXPECT_EQ(bed.game()->getLevelSceneManager()->getActiveScene(), level.get());
	// the tips window is placed under the panel, hidden
	ASSERT_TRUE(screen->getTipWindow());
	EXPECT_EQ(screen->getTipWindow()->getParent(), screen->getInternalScene());
	EXPECT_FALSE(screen->getTipWindow()->isVisible());
	EXPECT_EQ(screen->getTimeSector()->getAngle1(), 0);
}

TEST(GGamePlaySceneFlowTest, EnteringAttachesTheLevelAndFillsThePanel)
{
	CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	SceneManager* levelScenes = bed.game()->getLevelSceneManager();
	// Index 0 matters: the level scenes go in ahead of the panel's own children, not after them.
	EXPECT_EQ(screen->getInternalScene()->getChild(0), levelScenes);
	EXPECT_TRUE(screen->isEntered());
	EXPECT_EQ(screen->getMusicCue(), NameId("GameMusicSetting1"));
	// The limit of 360 s is shown as minutes and seconds: 360 / 60 = 6, remainder 0, so 06:00.
	EXPECT_EQ(screen->getTargetTimeText()->getText(), L"06:00");
	EXPECT_EQ(screen->getTimeText()->getText(), L"00:00");
	// the objectives step ran on the first tick after the opening
	EXPECT_EQ(screen->getPendingStep(), GGamePlayScene::EPS_NONE);
	EXPECT_TRUE(screen->isObjectivesShown());
	EXPECT_TRUE(levelTimers(screen->getLevel())->isEnabled());
}

TEST(GGamePlaySceneFlowTest, TheObjectivesOpenOnceOverTheOpenedPlayScreenAndTheLevelStands)
{
	CPlayScreenBed bed;
	// With false the bed leaves the objectives dialog open. The plain start() used elsewhere
	// returns with the dialog already gone and the level running.
	GGamePlayScene* screen = bed.start("levels/level2/", false);
	ASSERT_TRUE(screen);
	// rfind with position 0 can match at the start only, so this is a prefix test. The stack text
	// names the top scene first, and whatever lies below the named scenes does not matter. The
	// same form is used for the other stack checks.
	EXPECT_EQ(bed.sceneStack().rfind("GLevelObjectivesScene > GGamePlayScene", 0), 0u) << bed.sceneStack();
	EXPECT_TRUE(screen->isObjectivesShown());
	EXPECT_FALSE(levelTimers(screen->getLevel())->isEnabled());
	bed.closeDialog();
	EXPECT_EQ(bed.sceneStack().rfind("GGamePlayScene", 0), 0u) << bed.sceneStack();
	EXPECT_TRUE(levelTimers(screen->getLevel())->isEnabled());
	// the tutorial step ran on return; nothing opens again
	EXPECT_EQ(screen->getPendingStep(), GGamePlayScene::EPS_NONE);
	// Half a second more gives a wrongly repeated step the time to open a second dialog, which the
	// next check would see on top.
	bed.advance(500);
	EXPECT_EQ(bed.sceneStack().rfind("GGamePlayScene", 0), 0u) << bed.sceneStack();
}

TEST(GGamePlaySceneFlowTest, TheLevelMusicPlaysFromTheSoundSettingsUnderThePlayScreen)
{
	CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	bed.player()->setBool("MusicOn", true);
	// Cues noted during the start are taken out first, so that the counts below cover just what
	// applySoundSettings leads to.
	bed.Cues.take();
	bed.game()->applySoundSettings();
	bed.advance(10);
	EXPECT_EQ(bed.Cues.count("GameMusicSetting1"), 1);
	EXPECT_EQ(bed.Cues.count("MenuMusic"), 0);
}

TEST(GGamePlaySceneFlowTest, TheLevelStandsWhileADialogCoversIt)
{
	CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	bed.advance(100);
	SceneNode* dialog = screen->openSceneFile("scenes/QuitConfirmationScene.kscn", true, NameId("NavFrom"), NameId("NavTo"));
	ASSERT_TRUE(dialog);
	// The dialog needs time for its opening transition; the stack and the timers are read after
	// it.
	bed.advance(400);
	EXPECT_EQ(bed.sceneStack().rfind("GQuitConfirmationScene > GGamePlayScene", 0), 0u) << bed.sceneStack();
	EXPECT_FALSE(levelTimers(screen->getLevel())->isEnabled());
	EXPECT_FALSE(screen->isEntered());
	bed.closeDialog();
	// back on top: runs again, no second attach, no pending step
	EXPECT_TRUE(levelTimers(screen->getLevel())->isEnabled());
	EXPECT_TRUE(screen->isEntered());
	EXPECT_EQ(screen->getPendingStep(), GGamePlayScene::EPS_NONE);
	SceneManager* levelScenes = bed.game()->getLevelSceneManager();
	EXPECT_EQ(screen->getInternalScene()->getChild(0), levelScenes);
	// Looking at child 0 would miss a second attach at a later index, so the children equal to the
	// level scenes are counted. Each comparison adds 0 or 1, and the sum must be exactly 1.
	uint32_t attached = 0;
	for (uint32_t i = 0; i < screen->getInternalScene()->getChildCount(); ++i)
		attached += screen->getInternalScene()->getChild(i) == levelScenes;
	EXPECT_EQ(attached, 1u);
}

TEST(GGamePlaySceneFlowTest, TheLevelMusicStartsAfterTwoSecondsOnTop)
{
	CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	// If the start had already used up the delay, the moment the music begins could not be
	// observed.
	ASSERT_LT(screen->getActiveTime(), GGamePlayScene::MusicDelayMs);
	bed.Cues.take();
	// Steps of 10 ms stop close to the moment of the start. The 3000 ms cap ends the loop if the
	// music does not begin, and the assertion after it then fails.
	for (int waited = 0; waited < 3000 && !screen->isMusicStarted(); waited += 10)
		bed.advance(10);
	ASSERT_TRUE(screen->isMusicStarted());
	EXPECT_GE(screen->getActiveTime(), GGamePlayScene::MusicDelayMs);
	// The upper bound leaves two tick intervals of slack after the delay, so a start that comes
	// much too late fails as well as one that comes too early.
	EXPECT_LT(screen->getActiveTime(), GGamePlayScene::MusicDelayMs + 2 * GGamePlayScene::TickIntervalMs);
	// Two further seconds on top would reveal a second start of the same music.
	bed.advance(2000);
	EXPECT_EQ(bed.Cues.count("GameMusicSetting1"), 1);
	EXPECT_EQ(bed.Cues.count("MenuMusic"), 0);
}

// One row of the clock test: how much time is left, and whether the warning is expected for it.
struct SClockCase
{
	// Used for failure output and as the suffix of the test name, so it must be unique and made of
	// letters, digits or underscores.
	const char* Label;
	// seconds left on the clock when the limit is set; 0 sets no limit
	int32_t SecondsLeft;
	// Expected for the warning flag and, as 1 or 0, for the number of cues. The row without a
	// limit expects the warning too, so a limit of 0 is no exemption from it.
	bool AlmostEnd;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SClockCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SClockCase& clock, std::ostream* stream) { *stream << clock.Label; }

class GGamePlaySceneClockTest : public testing::TestWithParam<SClockCase>
{
};

TEST_P(GGamePlaySceneClockTest, TheWarningPlaysOnceBelowFifteenSecondsLeft)
{
	CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	GGameLevelScene* level = screen->getLevel();
	// the level runs under the screen: held on a whole second, so that the
	// seconds left are exact and the clock reads a time that stands still
	for (int waited = 0; waited < 2000 && static_cast<int32_t>(level->getElapsedTime()) % 1000 != 0; waited += 10)
		bed.advance(10);
	// The loop condition drops fractions: 1000.4 ms would pass it as 1000. The exact comparison
	// below rules that out. An elapsed time of 0 would also end the loop at once, hence the check
	// for more than 0.
	const int32_t elapsedSeconds = static_cast<int32_t>(level->getElapsedTime()) / 1000;
	ASSERT_GT(elapsedSeconds, 0);
	ASSERT_EQ(level->getElapsedTime(), elapsedSeconds * 1000.f);
	// Pausing comes before the limit is set, since the seconds left would otherwise shrink during
	// the advance below. The panel goes on updating while the level is paused, which is what the
	// test relies on.
	level->setPaused(true);
	// The limit is counted from the time already elapsed. With 1 s elapsed, the TenSeconds row
	// gives 1 + 10 = 11; the row with 0 keeps 0, meaning no limit.
	const int32_t limit = GetParam().SecondsLeft > 0 ? elapsedSeconds + GetParam().SecondsLeft : 0;
	level->getLevelConfiguration()->setLevelTime(limit);
	bed.Cues.take();
	bed.advance(200);
	// Confirms that the pause held, as the expected values below are all worked out from
	// elapsedSeconds.
	ASSERT_EQ(level->getElapsedTime(), elapsedSeconds * 1000.f);
	EXPECT_EQ(screen->isAlmostEndPlaying(), GetParam().AlmostEnd);
	EXPECT_EQ(bed.Cues.count("AlmostEnd"), GetParam().AlmostEnd ? 1 : 0);
	// The share of the limit that has passed, as part of a full turn. With 1 s of 11 s this is 360
	// / 11 = 32.73 degrees: the arrow turns by that value, while the sector takes the whole number
	// 32. Without a limit the angle is 0, which also avoids a division by zero.
	const float degrees = limit > 0 ? 360.f * static_cast<float>(elapsedSeconds) / static_cast<float>(limit) : 0.f;
	EXPECT_FLOAT_EQ(screen->getTimeArrow()->getRotation().Z, degrees);
	wchar_t shown[16];
	// The size is given in wide characters, not bytes, and includes the terminator.
	std::swprintf(shown, 16, L"%02d:%02d", elapsedSeconds / 60, elapsedSeconds % 60);
	EXPECT_EQ(screen->getTimeText()->getText(), std::wstring(shown));
	EXPECT_EQ(screen->getTimeSector()->getAngle1(), static_cast<int32_t>(degrees));
}

// The rows at 10 and 15 seconds frame the threshold: exactly 15 seconds left must still be silent,
// so the comparison is a strict one.
INSTANTIATE_TEST_SUITE_P(Limits, GGamePlaySceneClockTest,
	testing::Values(SClockCase{"NoLimit", 0, true}, SClockCase{"TenSeconds", 10, true},
		SClockCase{"FifteenSeconds", 15, false}, SClockCase{"SixMinutes", 360, false}),
	[](const testing::TestParamInfo<SClockCase>& info) { return std::string(info.param.Label); });

TEST(GGamePlaySceneKeysTest, TheCompletionKeyNeedsTheDeveloperMode)
{
	CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	// The flag is a global that outlives the bed, so the first half sets it explicitly and does
	// not trust its value on entry.
	gDeveloperMode = false;
	bed.keyUp('E');
	bed.advance(20);
	EXPECT_FALSE(screen->isForceCompleted());
	gDeveloperMode = true;
	bed.keyUp('E');
	bed.advance(20);
	// Switched off after the advance in which the key is handled, and before the check, so that
	// later tests do not inherit the developer mode.
	gDeveloperMode = false;
	EXPECT_TRUE(screen->isForceCompleted());
}

TEST(GGamePlaySceneFlowTest, AnInactiveWindowOpensTheInGameMenuAndStopsTheLevel)
{
	CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	bed.setWindowActive(false);
	bed.advance(400);
	EXPECT_EQ(bed.sceneStack().rfind("GInGameMenuScene > GGamePlayScene", 0), 0u) << bed.sceneStack();
	EXPECT_FALSE(levelTimers(screen->getLevel())->isEnabled());
	// The window is made active again, with some time to take effect, before the bed is torn down.
	bed.setWindowActive(true);
	bed.advance(50);
}

TEST(GGamePlaySceneKeysTest, EscOpensTheInGameMenu)
{
	CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	bed.keyUp(VK_ESCAPE);
	bed.advance(400);
	EXPECT_EQ(bed.sceneStack().rfind("GInGameMenuScene > GGamePlayScene", 0), 0u) << bed.sceneStack();
}

TEST(GGamePlaySceneFlowTest, ARestartMovesTheLevelScenesUnderTheNewestPlayScreen)
{
	CPlayScreenBed bed;
	// Holds an own reference, because the second start may drop the bed's hold on the first
	// screen, which is still inspected below.
	CSmartPointer<GGamePlayScene> first(bed.start());
	ASSERT_TRUE(first);
	GGamePlayScene* second = bed.start();
	ASSERT_TRUE(second);
	SceneManager* levelScenes = bed.game()->getLevelSceneManager();
	// Both screens use the same level scene manager. It must have moved to the new panel, and the
	// loop below checks that the old panel kept no entry for it.
	EXPECT_EQ(levelScenes->getParent(), second->getInternalScene());
	EXPECT_EQ(second->getInternalScene()->getChild(0), levelScenes);
	for (uint32_t i = 0; i < first->getInternalScene()->getChildCount(); ++i)
		EXPECT_NE(first->getInternalScene()->getChild(i), levelScenes);
	// the new level replaced the old one on the level scenes
	EXPECT_EQ(levelScenes->getActiveScene(), second->getLevel());
	EXPECT_NE(first->getLevel(), second->getLevel());
}

// A play screen that goes takes the level it shows off the level scenes at
// once, with the level's timer manager; none is left for a later tick.
TEST(GGamePlaySceneLifetimeTest, AHundredLevelsStartedAndLeftLeaveTheListenersAsBefore)
{
	CPlayScreenBed bed;
	CApplication* application = bed.application();
	SceneManager* levelScenes = bed.game()->getLevelSceneManager();
	// Taken before anything is bound. The test compares against this count, not a fixed number,
	// since the application has listeners of its own.
	const size_t before = application->getEventListenerCount();
	for (int run = 0; run < 100; ++run) {
		auto screen = bed.loadPlayScreen();
		auto level = bed.loadLevelScene("levels/level2/");
		ASSERT_TRUE(screen && level && screen->loadLevel("levels/level2/", level.get()));
		ASSERT_EQ(application->getEventListenerCount(), before + 1) << run;
		CTimerManager* timers = levelTimers(level.get());
		ASSERT_NE(timers, nullptr);
		// This extra reference keeps the timer manager alive after the screen has gone. Without it
		// the reference count read further down would come from a destroyed object.
		CSmartPointer<CTimerManager> heldTimers(timers);
		// Drops the test's reference to the screen. No advance follows, so the checks below hold
		// only if the clean-up happens within this assignment; the level itself is still held by
		// the local pointer.
		screen = nullptr;
		ASSERT_EQ(application->getEventListenerCount(), before) << run;
		EXPECT_EQ(levelScenes->getChildCount(), 0u) << run;
		EXPECT_EQ(levelScenes->getSceneTimerManagerCount(), 0u) << run;
		EXPECT_EQ(levelTimers(level.get()), nullptr) << run;
		// only this test holds the old timer manager now
		EXPECT_EQ(heldTimers->getReferenceCount(), 1) << run;
		// The loop calls no advance before its last run, so the clean-up of the earlier runs
		// cannot lean on one. The last run then checks that the queue empties and that the local
		// pointer is the level's one remaining owner.
		if (run == 99) {
			// what the level queued is delivered at the next tick, then nothing holds it
			bed.advance(20);
			EXPECT_EQ(levelScenes->getQueuedEventCount(), 0u);
			EXPECT_EQ(level->getReferenceCount(), 1);
		}
	}
	EXPECT_EQ(application->getEventListenerCount(), before);
}

TEST(GGamePlaySceneLifetimeTest, AnOlderScreenGoingLeavesTheLevelOfTheNewerShown)
{
	CPlayScreenBed bed;
	CApplication* application = bed.application();
	SceneManager* levelScenes = bed.game()->getLevelSceneManager();
	const size_t before = application->getEventListenerCount();
	auto older = bed.loadPlayScreen();
	auto newer = bed.loadPlayScreen();
	auto oldLevel = bed.loadLevelScene("levels/level2/");
	auto newLevel = bed.loadLevelScene("levels/level2/");
	ASSERT_TRUE(older && newer && oldLevel && newLevel);
	ASSERT_TRUE(older->loadLevel("levels/level2/", oldLevel.get()));
	ASSERT_TRUE(newer->loadLevel("levels/level2/", newLevel.get()));
	// The older screen's level is no longer the active one. Its clean-up must therefore touch its
	// own level alone and leave the newer level and its timers in place.
	older = nullptr;
	EXPECT_EQ(levelScenes->getActiveScene(), newLevel.get());
	EXPECT_NE(levelTimers(newLevel.get()), nullptr);
	// the old level leaves at the next tick, as any scene a show replaced
	bed.advance(20);
	// One listener above the starting count is the newer level's share; the replaced level must
	// have given up its own by now.
	EXPECT_EQ(application->getEventListenerCount(), before + 1);
	EXPECT_EQ(levelScenes->getChildCount(), 1u);
	newer = nullptr;
	EXPECT_EQ(application->getEventListenerCount(), before);
}

// A scene whose "Scene" lacks the state a dialog closes back with: the
// return still ends (event 38 reaches it), so steps that wait on it run.
TEST(GGamePlaySceneFlowTest, ADialogClosesBackOntoASceneWithoutNavBackTo)
{
	CPlayScreenBed bed;
	korvix::test::CTemporaryFolder pack;
	// The stub defines NavTo, a 100 ms fade-in, and NavFrom, but neither NavBackFrom nor
	// NavBackTo. Closing the dialog therefore asks the stub for a state it does not have.
	pack.writeFile("scenes/StubWithoutBackTo.kscn",
		"<?xml version=\"1.0\"?>\n<SceneNode Type=\"SceneNode\"><Properties><string Name=\"Name\" Value=\"Stub\"/>"
		"<vector3d Name=\"Bounds\" Value=\"1024;768;0\"/></Properties>"
		"<SceneNode Type=\"ControlNode\"><Properties><string Name=\"Name\" Value=\"Scene\"/></Properties><States>"
		"<State Name=\"NavTo\"><Animator Type=\"KeyFrame\" Name=\"Fade\"><Properties><color Name=\"TintColor\" Value=\"00ffffff\"/>"
		"</Properties><KeyFrame t=\"0\" Value0=\"00ffffff\"/><KeyFrame t=\"100\" Value0=\"ffffffff\"/></Animator></State>"
		"<State Name=\"NavFrom\"><Animator Type=\"KeyFrame\" Name=\"Fade\"><Properties><color Name=\"TintColor\" Value=\"ffffffff\"/>"
		"</Properties><KeyFrame t=\"0\" Value0=\"ffffffff\"/><KeyFrame t=\"100\" Value0=\"ffffffff\"/></Animator></State>"
		"</States></SceneNode></SceneNode>\n");
	// The folder has to be added to the file system before the stub is opened, since the scene is
	// asked for by its path inside the pack.
	bed.application()->getFileSystem()->addArchive(pack.path());
	SceneManager* scenes = bed.game()->getMainSceneManager();
	SceneNode* stub = bed.standIn()->openSceneFile("scenes/StubWithoutBackTo.kscn", false, NameId("NavFrom"), NameId("NavTo"));
	ASSERT_TRUE(stub);
	// Longer than the 100 ms fade of the stub, so the dialog opens over a scene that has settled.
	bed.advance(300);
	SceneNode* dialog = stub->openSceneFile("scenes/QuitConfirmationScene.kscn", true, NameId("NavFrom"), NameId("NavTo"));
	ASSERT_TRUE(dialog);
	bed.advance(400);
	ASSERT_EQ(scenes->getActiveScene(), dialog);
	ASSERT_TRUE(dialog->closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo")));
	int elapsed = 0;
	// Waits until the stub is active and also out of its transition; being active alone would not
	// prove that the return has ended. If it ends after 12 steps, elapsed is 120; a return that
	// hangs runs up to 400 and fails the check below.
	for (; elapsed < 400 && (scenes->getActiveScene() != stub || scenes->isInTransition(stub)); elapsed += 10)
		bed.advance(10);
	EXPECT_LT(elapsed, 400);
	EXPECT_EQ(scenes->getActiveScene(), stub);
}

// --- tabs

struct SSelectionCase
{
	const char* Label;
	const char* Configuration; // null: none
	bool Owned;
	bool ForSale;
	bool BuyRequest;
	// A tab index from the screen's ET_ values, compared both with the rule's result and with the
	// tab actually active.
	int32_t Tab;
};

void PrintTo(const SSelectionCase& selection, std::ostream* stream) { *stream << selection.Label; }

class GGamePlaySceneSelectionTest : public testing::TestWithParam<SSelectionCase>
{
};

TEST_P(GGamePlaySceneSelectionTest, TheTabFollowsTheSelection)
{
	CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	ASSERT_FALSE(screen->getLevel()->getBuildings().empty());
	// The first place of the level serves for all rows; its configuration and flags are
	// overwritten, so its original state plays no part.
	GBuildingNode* place = screen->getLevel()->getBuildings().front().get();
	const SSelectionCase& selection = GetParam();
	if (selection.Configuration) {
		const GBuildingConfiguration* configuration =
			bed.game()->getBuildingsConfiguration()->find(NameId(selection.Configuration));
		ASSERT_TRUE(configuration);
		place->setConfiguration(configuration, false);
	}
	place->setOwned(selection.Owned);
	place->setForSale(selection.ForSale);
	place->setBuyRequest(selection.BuyRequest);
	// The rule is checked by itself first, then through the event below, so a failure tells
	// whether the choice of the tab or the switch to it is wrong.
	EXPECT_EQ(GGamePlayScene::tabForSelection(place), selection.Tab);
	EXPECT_EQ(GGamePlayScene::tabForSelection(nullptr), GGamePlayScene::ET_INFO);
	// through the level's event, as the level posts it
	EXPECT_TRUE(screen->onEvent(CScopedEvent<GBuildingSelectionEvent>(place, nullptr).get()));
	bed.advance(300);
	EXPECT_EQ(screen->getActionsTabs()->getActiveTabIndex(), selection.Tab);
}

// The rows show which state wins. A place not owned goes to the buy tab. An offer needs both the
// sale and the request: for sale alone stays on the building tab. An empty place keeps its own tab
// even when it is for sale.
INSTANTIATE_TEST_SUITE_P(Rules, GGamePlaySceneSelectionTest,
	testing::Values(SSelectionCase{"NotOwned", "Camping1", false, false, false, GGamePlayScene::ET_BUY},
		SSelectionCase{"OfferWaiting", "Camping1", true, true, true, GGamePlayScene::ET_OFFER},
		SSelectionCase{"ForSaleWithoutOffer", "Camping1", true, true, false, GGamePlayScene::ET_BUILDING},
		SSelectionCase{"OwnedBuilding", "Camping1", true, false, false, GGamePlayScene::ET_BUILDING},
		SSelectionCase{"EmptyPlace", "BuildingPlace", true, false, false, GGamePlayScene::ET_PLACE},
		SSelectionCase{"EmptyPlaceForSale", "BuildingPlace", true, true, false, GGamePlayScene::ET_PLACE}),
	[](const testing::TestParamInfo<SSelectionCase>& info) { return std::string(info.param.Label); });

// --- build menu

TEST(GGamePlaySceneBuildMenuTest, TheListsShowEveryTypeLockedOrBuildable)
{
	CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	const GLevelUnlockSet* unlocks = screen->getLevel()->getUnlockSet();
	const GBuildingsConfiguration* buildings = bed.game()->getBuildingsConfiguration();
	// Pairs a list node with the table that fills it. Row i of the table belongs to item i of the
	// list, which the loop below depends on.
	const std::pair<ListNode*, const std::vector<SBuildMenuRow>*> lists[] = {
		{screen->getHotelsList(), &gHotelsMenu()}, {screen->getFactoriesList(), &gFactoriesMenu()},
		{screen->getJoysList(), &gJoysMenu()}};
	int locked = 0, buildable = 0;
	for (const auto& [list, rows] : lists) {
		ASSERT_TRUE(list);
		ASSERT_EQ(list->getItemCount(), static_cast<int32_t>(rows->size()));
		for (size_t i = 0; i < rows->size(); ++i) {
			const int32_t item = static_cast<int32_t>(i);
			GBuildingConfiguration* configuration = buildings->find((*rows)[i].Name);
			// A table may name a type that has no configuration. Such a row still takes up an
			// item, so that the later rows keep their index, but it counts as neither locked nor
			// buildable.
			if (!configuration) {
				// left as setItemCount made it
				EXPECT_EQ(list->getItemObject(item), nullptr);
				continue;
			}
			if (unlocks->isBuildingAvailable((*rows)[i].Name)) {
				++buildable;
				EXPECT_EQ(list->getItemObject(item), configuration);
				// the HUD refresh on entering leaves what cannot be afforded now disabled
				const GGameLevelScene* level = screen->getLevel();
				// A configuration of type 1 is allowed once per level: with one of that name
				// already standing, the item is disabled even if the money is there. Other types
				// depend on the money alone.
				EXPECT_EQ(list->isItemEnabled(item), level->canAffordBuilding(configuration)
						&& (configuration->getType() != 1 || level->countBuildingsOfType(configuration->getName()) == 0));
				EXPECT_EQ(list->getItem(item)->TemplateName, configuration->getButtonTemplate());
			} else {
				++locked;
				// A locked item carries no configuration, which is what firstBuildableItem uses to
				// skip it.
				EXPECT_EQ(list->getItemObject(item), nullptr);
				EXPECT_FALSE(list->isItemEnabled(item));
			}
		}
	}
	// Both branches must have been taken at least once; otherwise the loop could pass without
	// having checked one of them.
	EXPECT_GT(buildable, 0);
	EXPECT_GT(locked, 0);
}

TEST(GGamePlaySceneBuildMenuTest, CategoryButtonsFollowTheFirstTypeOfTheirTable)
{
	CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	const GLevelUnlockSet* unlocks = screen->getLevel()->getUnlockSet();
	BaseNode* placeTab = screen->getActionsTabs()->findChild(NameId("Tab10"), 1);
	ASSERT_TRUE(placeTab);
	const std::pair<const char*, const char*> buttons[] = {
		{"HotelsButton", "Camping1"}, {"JoysButton", "Cafe"}, {"FactoriesButton", "TruckStation"}};
	for (const auto& [name, first] : buttons) {
		auto* button = nodeCast<ControlNode>(placeTab->findChild(NameId(name), 1));
		ASSERT_TRUE(button) << name;
		// The first type alone decides: the button stays disabled while that type is locked, even
		// if a later row of the table is available.
		EXPECT_EQ(button->isEnabled(), unlocks->isBuildingAvailable(NameId(first))) << name;
	}
}

TEST(GGamePlaySceneBuildMenuTest, OpeningACategoryShowsItsTabAndHint)
{
	CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	const std::pair<int32_t, const wchar_t*> categories[] = {{GGamePlayScene::ET_HOTELS, L"%Hint_BuildTab_Hotels%"},
		{GGamePlayScene::ET_FACTORIES, L"%Hint_BuildTab_Factories%"}, {GGamePlayScene::ET_JOYS, L"%Hint_BuildTab_Joys%"}};
	for (const auto& [category, hint] : categories) {
		EXPECT_TRUE(screen->openBuildCategory(category));
		bed.advance(300);
		EXPECT_EQ(screen->getActionsTabs()->getActiveTabIndex(), category);
		// Tab nodes are numbered from 1 while the indices start at 0, so the tab with index 4
		// would be named Tab5.
		BaseNode* tab = screen->getActionsTabs()->findChild(NameId(("Tab" + std::to_string(category + 1)).c_str()), 1);
		auto* text = nodeCast<TextNode>(tab->findChild(NameId("HintText"), 1));
		ASSERT_TRUE(text);
		// The text is compared as the raw key between percent signs, not as a translated string.
		EXPECT_EQ(text->getText(), hint);
	}
}

// The selected place of the level with that configuration, found among its places.
GBuildingNode* selectPlace(CPlayScreenBed& bed, GGamePlayScene* screen, const char* configuration)
{
	// Takes the first place of the level and gives it the wanted configuration. A second call in
	// the same test therefore changes the same node and does not select another one.
	GBuildingNode* place = screen->getLevel()->getBuildings().front().get();
	place->setConfiguration(bed.game()->getBuildingsConfiguration()->find(NameId(configuration)), false);
	place->setOwned(true);
	place->setFocused(true);
	// Focusing the place is what should make it the level's selection. Null tells the caller that
	// the level did not take it.
	return screen->getLevel()->getSelectedBuilding() == place ? place : nullptr;
}

int32_t firstBuildableItem(ListNode* list)
{
	// Locked rows and rows without a configuration have no item object, so the first object found
	// marks a type that can be built. The result is -1 if there is none, and the caller has to
	// check for it before using the index.
	for (int32_t i = 0; i < list->getItemCount(); ++i)
		if (list->getItemObject(i))
			return i;
	return -1;
}

TEST(GGamePlaySceneBuildMenuTest, PointingAtAnItemPreviewsItOnAnEmptyPlaceOnly)
{
	CPlayScreenBed bed;
	GGamePlayScene* screen = bed.start();
	ASSERT_TRUE(screen);
	ListNode* hotels = screen->getHotelsList();
	const int32_t item = firstBuildableItem(hotels);
	ASSERT_GE(item, 0);
	// nothing selected: nothing previewed
	screen->previewBuildItem(hotels, item);
	EXPECT_EQ(screen->getHoveredPlace(), nullptr);

	GBuildingNode* place = selectPlace(bed, screen, "BuildingPlace");
	ASSERT_TRUE(place);
	screen->previewBuildItem(hotels, item);
	EXPECT_EQ(screen->getHoveredPlace(), place);
	EXPECT_EQ(screen->getHoveredConfiguration(), hotels->getItemObject(item));
	// The hint belongs to the tab around the list, so it is looked up from the list's parent.
	auto* hint = nodeCast<TextNode>(hotels->getParent()->findChild(NameId("HintText"), 1));
	ASSERT_TRUE(hint);
	EXPECT_NE(hint->getText().find(L"Click to build"), std::wstring::npos);
	// Ending the preview has to clear the place and the configuration and put the general hint of
	// the category back, as the next three checks require.
	screen->endBuildPreview();
	EXPECT_EQ(screen->getHoveredPlace(), nullptr);
	EXPECT_EQ(screen->getHoveredConfiguration(), nullptr);
	EXPECT_EQ(hint->getText(), L"%Hint_BuildTab_Hotels%");

	// a built place gets no preview
	selectPlace(bed, screen, "Camping1");
	// The preview was cleared above, so a null place afterwards shows that this call started none
	// for a building already standing.
	screen->previewBuildItem(hotels, item);
	EXPECT_EQ(screen->getHoveredPlace(), nullptr);
}

TEST(GBuildMenuTablesTest, TheTablesKeepTheirOrderAndRowCounts)
{
	EXPECT_EQ(gHotelsMenu().size(), 6u);
	EXPECT_EQ(gJoysMenu().size(), 6u);
	EXPECT_EQ(gFactoriesMenu().size(), 3u);
	// The order is part of the contract: list items are matched to rows by index, and the first
	// row decides whether the category button is enabled.
	EXPECT_EQ(gJoysMenu()[3].Name, NameId("Statue"));
	// Addresses are compared, so the lookup must return the shared table itself and not a copy.
	// Indices just outside the range, 3 and -1, give null.
	EXPECT_EQ(buildMenuOf(1), &gFactoriesMenu());
	EXPECT_EQ(buildMenuOf(3), nullptr);
	EXPECT_EQ(buildMenuOf(-1), nullptr);
}

} // namespace
} // namespace quellbay
