/*
 * Opens the in-game menu on top of a full stack of scenes and presses its buttons, then reads from
 * the stack, the level scene manager and the level timers what each press left behind. SMenuRun
 * builds that stack from the bottom up, with a running level whose timers are switched off. Most
 * presses are followed by a longer advance, since scenes open and close over time. The last test
 * turns the help's pages without any level.
 */
#include "engine/core/CTimerManager.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/TabSceneNode.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GGameApplication.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/play/GHelpScene.h"
#include "game/play/GInGameMenuScene.h"
#include "tests/game/play/PlayFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace quellbay {
namespace {

using namespace korvix;
using test::CDialogBed;
using test::childAt;
using test::stateOf;

// The in-game menu over a play screen (a stand-in) over the loading scene.
struct SMenuRun
{
	// Opens the scenes bottom first, as each one goes over the active one. Fatal gtest assertions
	// cannot be used in a constructor, so a failed step leaves a null pointer, which the tests
	// assert on.
	explicit SMenuRun(bool fromMainMenu)
	{
		Bed.addActivePlayer(L"Ann");
		if (fromMainMenu) {
			Bed.showStandIn<GBaseSceneNode>();
			Bed.openOver("scenes/MainMenuScene.kscn");
			Bed.openOver("scenes/MapScene.kscn");
		} else {
			Bed.showStandIn<test::CMapStandIn>();
		}
		SceneNode* opened = Bed.active()->openSceneFile("scenes/LoadingLevelScene.kscn", false, NameId("NavFrom"), NameId("NavTo"));
		Loading = opened && opened->isKindOf(EGT_LOADING_LEVEL_SCENE) ? static_cast<GLoadingLevelScene*>(opened) : nullptr;
		if (Loading)
			Loading->setLevelName("level1");
		// the play screen opens before the loading scene's first stage
		Bed.advance(300);
		Bed.openOver("scenes/Stand.kscn");
		Level = test::makeLevel(Bed, test::SLevelValues());
		Bed.game()->getLevelSceneManager()->showScene(Level.get());
		// Switched off here so that a later isEnabled check proves that leaving the level switched
		// the timers on again.
		Bed.game()->getLevelTimerManager()->setEnabled(false);
		Menu = Bed.openOver("scenes/InGameMenuScene.kscn", true);
	}

	// Declared first and so destroyed last, after Level has dropped its reference.
	CDialogBed Bed;
	GLoadingLevelScene* Loading = nullptr;
	// Held by the run itself, so the pointer stays valid for comparison even after the level scene
	// manager lets the level go.
	CSmartPointer<GGameLevelScene> Level;
	SceneNode* Menu = nullptr;
};

TEST(GInGameMenuSceneTest, RestartEntersTheLoadingSceneAgainWithTheLevelLeft)
{
	SMenuRun run(false);
	ASSERT_TRUE(run.Loading && run.Menu);
	// The stack is listed from the top down. Stand.kscn, in the play screen's place, shows up as
	// GQuitConfirmationScene.
	ASSERT_EQ(run.Bed.sceneStack(), "GInGameMenuScene > GQuitConfirmationScene > GLoadingLevelScene > CMapStandIn");
	ASSERT_EQ(run.Loading->getStage(), GLoadingLevelScene::ES_WAITING);
	EXPECT_TRUE(run.Bed.press(run.Menu, "Scene/RestartButton"));
	EXPECT_EQ(run.Bed.game()->getLevelSceneManager()->getActiveScene(), nullptr);
	EXPECT_TRUE(run.Bed.game()->getLevelTimerManager()->isEnabled());
	// Only 10, against 600 in the other tests: a restart drops the menu and the play screen
	// without waiting for them to close.
	run.Bed.advance(10);
	EXPECT_EQ(run.Bed.sceneStack(), "GLoadingLevelScene > CMapStandIn");
	EXPECT_EQ(run.Loading->getStage(), GLoadingLevelScene::ES_WAITING);
	EXPECT_EQ(run.Loading->getShownProgress(), 0);
	// and it loads the level anew
	run.Bed.advance(780);
	// Tested with >= because the loading may already have gone on to a later stage by now.
	EXPECT_GE(run.Loading->getStage(), GLoadingLevelScene::ES_IDENTIFY_LEVEL);
}

TEST(GInGameMenuSceneTest, MainMenuGoesBackPastTheMapToTheMainMenu)
{
	SMenuRun run(true);
	ASSERT_TRUE(run.Menu);
	EXPECT_TRUE(run.Bed.press(run.Menu, "Scene/MainMenuButton"));
	run.Bed.advance(600);
	// Four scenes have gone: the menu, the play screen, the loading scene and the map. The base
	// node under the main menu remains.
	EXPECT_EQ(run.Bed.sceneStack(), "GMainMenuScene > GBaseSceneNode");
	EXPECT_EQ(run.Bed.game()->getLevelSceneManager()->getActiveScene(), nullptr);
	EXPECT_TRUE(run.Bed.game()->getLevelTimerManager()->isEnabled());
}

TEST(GInGameMenuSceneTest, ResumeGoesBackToThePlayScreenWithTheLevelKept)
{
	SMenuRun run(false);
	ASSERT_TRUE(run.Menu);
	EXPECT_TRUE(run.Bed.press(run.Menu, "Scene/ResumeButton"));
	run.Bed.advance(600);
	EXPECT_EQ(run.Bed.sceneStack(), "GQuitConfirmationScene > GLoadingLevelScene > CMapStandIn");
	EXPECT_EQ(run.Bed.game()->getLevelSceneManager()->getActiveScene(), run.Level.get());
}

TEST(GInGameMenuSceneTest, ExitGameOpensTheConfirmationWithTheMenuHeld)
{
	SMenuRun run(false);
	ASSERT_TRUE(run.Menu);
	EXPECT_TRUE(run.Bed.press(run.Menu, "Scene/ExitGameButton"));
	run.Bed.advance(600);
	SceneNode* quit = run.Bed.active();
	ASSERT_TRUE(quit && quit->isKindOf(EGT_QUIT_CONFIRMATION_SCENE));
	EXPECT_TRUE(run.Menu->isVisible());
	EXPECT_EQ(stateOf(childAt(run.Menu, "Scene")), "NoTransTo");
	EXPECT_TRUE(run.Bed.press(quit, "Scene/NoButton"));
	run.Bed.advance(600);
	EXPECT_EQ(run.Bed.active(), run.Menu);
	// Answering No must return to the menu and leave the application running.
	EXPECT_TRUE(run.Bed.application()->isRunning());
}

TEST(GInGameMenuSceneTest, HelpAndOptionsOpenOverTheMenu)
{
	SMenuRun run(false);
	ASSERT_TRUE(run.Menu);
	EXPECT_TRUE(run.Bed.press(run.Menu, "Scene/HelpButton"));
	run.Bed.advance(600);
	ASSERT_TRUE(run.Bed.active()->isKindOf(EGT_HELP_SCENE));
	EXPECT_TRUE(run.Menu->isVisible());
	EXPECT_TRUE(run.Bed.press(run.Bed.active(), "Scene/CloseButton"));
	run.Bed.advance(600);
	EXPECT_EQ(run.Bed.active(), run.Menu);
	// the options scene comes with its own class; the press is taken all the same
	EXPECT_TRUE(run.Bed.press(run.Menu, "Scene/OptionsButton"));
}

// The help's pages: Back and Next enabled only where there is a page to go to.
TEST(GHelpSceneTest, BackAndNextFollowThePage)
{
	CDialogBed bed;
	bed.addActivePlayer(L"Ann");
	bed.showStandIn<test::CMapStandIn>();
	SceneNode* opened = bed.openOver("scenes/HelpScene.kscn", true);
	ASSERT_TRUE(opened && opened->isKindOf(EGT_HELP_SCENE));
	auto* help = static_cast<GHelpScene*>(opened);
	ASSERT_TRUE(help->getTabScene() && help->getBackButton() && help->getNextButton());
	const int pages = help->getTabScene()->getTabsCount();
	ASSERT_EQ(pages, 5);
	// A lambda and not a value, so every check reads the tab that is active at that moment.
	auto page = [&] { return help->getTabScene()->getActiveTabIndex(); };
	EXPECT_EQ(page(), 0);
	EXPECT_FALSE(help->getBackButton()->isEnabled());
	EXPECT_TRUE(help->getNextButton()->isEnabled());
	// Back on the first page stays there
	bed.press(help, "Scene/BackButton");
	bed.advance(300);
	EXPECT_EQ(page(), 0);
	EXPECT_FALSE(help->getBackButton()->isEnabled());
	for (int next = 1; next < pages; ++next) {
		// Next returns false even when it turns the page, unlike the Close button below, so the
		// page index is what shows the effect.
		EXPECT_FALSE(bed.press(help, "Scene/NextButton"));
		bed.advance(300);
		EXPECT_EQ(page(), next);
		EXPECT_TRUE(help->getBackButton()->isEnabled()) << next;
		// With 5 pages Next stays enabled for indices 1 to 3; at index 4, 4 + 1 < 5 fails and it
		// goes off.
		EXPECT_EQ(help->getNextButton()->isEnabled(), next + 1 < pages) << next;
		// Tab names count from 1 and indices from 0, so index 1 is Tab2.
		EXPECT_TRUE(childAt(help, "Scene/TabScene/Tab" + std::to_string(next + 1))->isVisible()) << next;
	}
	// Next on the last page stays there
	bed.press(help, "Scene/NextButton");
	bed.advance(300);
	EXPECT_EQ(page(), pages - 1);
	bed.press(help, "Scene/BackButton");
	bed.advance(300);
	EXPECT_EQ(page(), pages - 2);
	EXPECT_TRUE(help->getNextButton()->isEnabled());
	EXPECT_TRUE(bed.press(help, "Scene/CloseButton"));
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "CMapStandIn");
}

} // namespace
} // namespace quellbay
