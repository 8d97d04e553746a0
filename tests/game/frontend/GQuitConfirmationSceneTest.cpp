/*
 * Opens the quit confirmation from the main menu's quit button and checks how it can be left: Yes
 * ends the application, No or Esc goes back to the menu, and Enter or a press on the question
 * changes nothing. The tests start from openQuit, which adds an active player before the menu
 * opens and then gives the confirmation time to become the active scene. Results are read from the
 * running flag and, where the application lives on, from the scene stack.
 */
#include "engine/core/VirtualKeyCodes.h"
#include "engine/scene/SceneManager.h"
#include "game/frontend/GMainMenuScene.h"
#include "game/frontend/GQuitConfirmationScene.h"
#include "tests/game/frontend/FrontEndFixtures.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;
using test::stateOf;

// The menu with the quit confirmation over it.
SceneNode* openQuit(CFrontEndBed& bed)
{
	bed.addActivePlayer(L"Ann");
	bed.showStandIn<GBaseSceneNode>();
	SceneNode* menu = bed.open("scenes/MainMenuScene.kscn");
	EXPECT_TRUE(menu && bed.press(menu, "Scene/QuitButton"));
	bed.advance(600);
	SceneNode* quit = bed.game()->getMainSceneManager()->getActiveScene();
	EXPECT_TRUE(quit && quit->isKindOf(EGT_QUIT_CONFIRMATION_SCENE));
	return quit;
}

TEST(GQuitConfirmationSceneTest, YesClosesTheApplication)
{
	CFrontEndBed bed;
	SceneNode* quit = openQuit(bed);
	ASSERT_TRUE(quit);
	// Counted once the scenes are up, so the check below measures just the one window that Yes
	// destroys.
	const int destroyed = bed.Windows->WindowsDestroyed;
	EXPECT_TRUE(bed.press(quit, "Scene/YesButton"));
	bed.advance(100);
	EXPECT_FALSE(bed.application()->isRunning());
	EXPECT_EQ(bed.Windows->WindowsDestroyed, destroyed + 1);
}

// "NoButton" and Esc alike.
class GQuitConfirmationBackTest : public testing::TestWithParam<bool>
{
};

TEST_P(GQuitConfirmationBackTest, NoGoesBackWithTheMenuUnmoved)
{
	CFrontEndBed bed;
	SceneNode* quit = openQuit(bed);
	ASSERT_TRUE(quit);
	if (GetParam())
		EXPECT_TRUE(bed.press(quit, "Scene/NoButton"));
	else
		EXPECT_TRUE(bed.keyUpAt(quit, VK_ESCAPE));
	// The menu is reached through the confirmation while that is still on the stack; the long
	// advance below closes it.
	SceneNode* menu = quit->getSceneBelow();
	ASSERT_TRUE(menu);
	// A short step, so that the menu's state is read before the return has finished.
	bed.advance(10);
	EXPECT_EQ(stateOf(menu->findChild(NameId("Scene"), 1)), "NoTransTo");
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GMainMenuScene > GBaseSceneNode");
	EXPECT_TRUE(bed.application()->isRunning());
}

INSTANTIATE_TEST_SUITE_P(Ways, GQuitConfirmationBackTest, testing::Values(true, false),
	[](const testing::TestParamInfo<bool>& info) { return std::string(info.param ? "NoButton" : "Escape"); });

TEST(GQuitConfirmationSceneTest, EnterAndOtherControlsDoNothing)
{
	CFrontEndBed bed;
	SceneNode* quit = openQuit(bed);
	ASSERT_TRUE(quit);
	EXPECT_FALSE(bed.keyUpAt(quit, VK_RETURN));
	EXPECT_FALSE(bed.press(quit, "Scene/Question"));
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GQuitConfirmationScene > GMainMenuScene > GBaseSceneNode");
	EXPECT_TRUE(bed.application()->isRunning());
}

} // namespace
} // namespace quellbay
