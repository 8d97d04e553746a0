#include "engine/app/CApplication.h"
#include "engine/app/CProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/main/GameStart.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/WindowWaits.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace quellbay {
namespace {

using namespace korvix;

using korvix::test::runPassesUntil;

// The sample level entered through the loading scene in a real window: the
// play field under the panel, its picture kept to look at.
TEST(GamePlayWindowTest, TheSampleLevelPlaysUnderThePanel)
{
	korvix::test::CTemporaryFolder data;
	korvix::test::CScopedEnvironment home("XDG_DATA_HOME", data.path().c_str());
	data.writeFile("Brenmoor/Quellbay/profile.dat",
		"<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters><bool Name=\"FullScreen\" Value=\"false\"/>"
		"</Parameters></CommonProfile></Profiles>\n");
	destroyProfileManager();
	SApplicationParameters parameters;
	parameters.DriverType = EDT_OPENGL_DRIVER;
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	ASSERT_TRUE(application) << "no window could be made: is an X server running?";
	auto profiles = CSmartPointer<CProfileManager>::adopt(
		new CProfileManager(application->getFileSystem(), application->getSettings()));
	profiles->addProfile(L"Marina");
	profiles->setActiveProfile(profiles->getProfileCount() - 1);
	auto game = CSmartPointer<GGameApplication>::adopt(new GGameApplication(makeGameStart(), application.get()));
	ASSERT_TRUE(game->init(BUILT_ASSETS_FOLDER));
	application->beginLoop();
	SceneManager* scenes = game->getMainSceneManager();
	ASSERT_TRUE(runPassesUntil(application.get(), [&] {
		SceneNode* active = scenes->getActiveScene();
		return active && active->isKindOf(EGT_MAIN_MENU_SCENE) && !scenes->isInTransition(active);
	})) << "the main menu did not open";

	SceneNode* opened = scenes->getActiveScene()->openSceneFile("scenes/LoadingLevelScene.kscn", false,
		NameId("NavFrom"), NameId("NavTo"));
	ASSERT_TRUE(opened && opened->isKindOf(EGT_LOADING_LEVEL_SCENE));
	static_cast<GLoadingLevelScene*>(opened)->setLevelName("level1");
	// the objectives dialog opens over the play screen once it has settled; closed, the level plays
	ASSERT_TRUE(runPassesUntil(application.get(), [&] {
		SceneNode* active = scenes->getActiveScene();
		return active && active->isKindOf(EGT_LEVEL_OBJECTIVES_SCENE) && !scenes->isInTransition(active);
	})) << "the objectives did not open over the play screen";
	ASSERT_TRUE(scenes->getActiveScene()->closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo")));
	ASSERT_TRUE(runPassesUntil(application.get(), [&] {
		SceneNode* active = scenes->getActiveScene();
		return active && active->isKindOf(EGT_GAME_PLAY_SCENE) && !scenes->isInTransition(active);
	})) << "the play screen did not come back";
	int passes = 0;
	runPassesUntil(application.get(), [&] { return ++passes > 20; });

	int originX = 0, originY = 0;
	ASSERT_TRUE(application->getWindowSystem()->getClientOrigin(application->getWindowHandle(), originX, originY));
	std::filesystem::create_directories(WINDOW_SHOTS_FOLDER);
	const std::string shot = std::string(WINDOW_SHOTS_FOLDER) + "/game_play_level1.png";
	const irr::core::dimension2du size = application->getVideoDriver()->getScreenSize();
	const std::string take = "import -window root png:- | convert - -crop " + std::to_string(size.Width) + "x" +
		std::to_string(size.Height) + "+" + std::to_string(originX) + "+" + std::to_string(originY) + " +repage " + shot;
	EXPECT_EQ(std::system(take.c_str()), 0);
	application->closeDevice();
	game->shutdown();
}

} // namespace
} // namespace quellbay
