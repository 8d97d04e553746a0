#include "engine/app/CApplication.h"
#include "engine/app/CProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "game/frontend/GMapLocationButton.h"
#include "game/frontend/GMapScene.h"
#include "game/main/GameStart.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/WindowTestParameters.h"
#include "tests/support/WindowWaits.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace quellbay {
namespace {

using namespace korvix;

using korvix::test::runPassesUntil;

bool mapTakesInput(GGameApplication* game)
{
	SceneManager* scenes = game->getMainSceneManager();
	SceneNode* active = scenes ? scenes->getActiveScene() : nullptr;
	return active && active->isKindOf(EGT_MAP_SCENE) && !scenes->isInTransition(active);
}

// A player with four finished levels on the map in a real window, the hint of
// the second location shown; the picture is kept to look at.
TEST(GameMapWindowTest, TheMapShowsItsLocationsAndAHintBesideOne)
{
	korvix::test::CTemporaryFolder data;
	korvix::test::CScopedEnvironment home("XDG_DATA_HOME", data.path().c_str());
	data.writeFile("Brenmoor/Quellbay/profile.dat",
		"<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters><bool Name=\"FullScreen\" Value=\"false\"/>"
		"</Parameters></CommonProfile><Profile Name=\"Ann\" Active=\"true\"><Parameters>"
		"<int Name=\"MaxUnlockedLevelIndex\" Value=\"3\"/><int Name=\"LevelIndex\" Value=\"4\"/>"
		"<string Name=\"Scores\" Value=\"2500;2100;3000;100\"/><string Name=\"Times\" Value=\"200000;310000;280000;400000\"/>"
		"</Parameters></Profile></Profiles>\n");
	destroyProfileManager();
	SApplicationParameters parameters;
	parameters.DriverType = EDT_OPENGL_DRIVER;
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	ASSERT_TRUE(application) << "no window could be made: is an X server running?";
	auto profiles = CSmartPointer<CProfileManager>::adopt(
		new CProfileManager(application->getFileSystem(), application->getSettings()));
	auto game = CSmartPointer<GGameApplication>::adopt(new GGameApplication(makeGameStart(), application.get()));
	ASSERT_TRUE(game->init(BUILT_ASSETS_FOLDER));
	application->beginLoop();

	SceneManager* scenes = game->getMainSceneManager();
	ASSERT_TRUE(runPassesUntil(application.get(), [&] {
		SceneNode* active = scenes->getActiveScene();
		return active && active->isKindOf(EGT_MAIN_MENU_SCENE) && !scenes->isInTransition(active);
	})) << "the main menu did not open";
	scenes->getActiveScene()->openSceneFile("scenes/MapScene.kscn", false, NameId("NavFrom"), NameId("NavTo"));
	ASSERT_TRUE(runPassesUntil(application.get(), [&] { return mapTakesInput(game.get()); })) << "the map did not open";
	auto* map = static_cast<GMapScene*>(scenes->getActiveScene());
	ASSERT_GE(map->getLocationButtons().size(), 2u);
	// the hint as the pointer resting on the second location shows it
	map->showLevelHint(map->getLocationButtons()[1]);
	BaseNode* hint = map->getLevelHint(2);
	ASSERT_TRUE(hint);
	EXPECT_TRUE(hint->isVisible());
	for (int pass = 0; pass < 20; ++pass)
		application->runPass();

	int originX = 0, originY = 0;
	ASSERT_TRUE(application->getWindowSystem()->getClientOrigin(application->getWindowHandle(), originX, originY));
	std::filesystem::create_directories(WINDOW_SHOTS_FOLDER);
	const std::string shot = std::string(WINDOW_SHOTS_FOLDER) + "/game_level_map.png";
	const irr::core::dimension2du size = application->getVideoDriver()->getScreenSize();
	const std::string take = "import -window root png:- | convert - -crop " + std::to_string(size.Width) + "x" +
		std::to_string(size.Height) + "+" + std::to_string(originX) + "+" + std::to_string(originY) + " +repage " + shot;
	EXPECT_EQ(std::system(take.c_str()), 0);
	game->shutdown();
}

} // namespace
} // namespace quellbay
