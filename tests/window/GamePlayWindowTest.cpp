#include "engine/app/CApplication.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "tests/support/WindowWaits.h"
#include "tests/window/CGameWindowBed.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;

using korvix::test::runPassesUntil;

// The sample level entered through the loading scene in a real window: the
// play field under the panel, its picture kept to look at.
TEST(GamePlayWindowTest, TheSampleLevelPlaysUnderThePanel)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(bed.start());
	CApplication* application = bed.application();
	GGameApplication* game = bed.game();
	SceneManager* scenes = game->getMainSceneManager();
	ASSERT_TRUE(bed.runUntilSettledOn(EGT_MAIN_MENU_SCENE)) << "the main menu did not open";

	SceneNode* opened = scenes->getActiveScene()->openSceneFile("scenes/LoadingLevelScene.kscn", false,
		NameId("NavFrom"), NameId("NavTo"));
	ASSERT_TRUE(opened && opened->isKindOf(EGT_LOADING_LEVEL_SCENE));
	static_cast<GLoadingLevelScene*>(opened)->setLevelName("level1");
	// the objectives dialog opens over the play screen once it has settled; closed, the level plays
	ASSERT_TRUE(bed.runUntilSettledOn(EGT_LEVEL_OBJECTIVES_SCENE)) << "the objectives did not open over the play screen";
	ASSERT_TRUE(scenes->getActiveScene()->closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo")));
	ASSERT_TRUE(bed.runUntilSettledOn(EGT_GAME_PLAY_SCENE)) << "the play screen did not come back";
	int passes = 0;
	runPassesUntil(application, [&] { return ++passes > 20; });

	EXPECT_FALSE(bed.takeWindowShot("game_play_level1.png").empty());
	application->closeDevice();
	game->shutdown();
}

} // namespace
} // namespace quellbay
