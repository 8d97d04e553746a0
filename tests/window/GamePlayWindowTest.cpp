#include "engine/app/CApplication.h"
#include "engine/app/CProfileManager.h"
#include "engine/core/CScopedEvent.h"
#include "engine/nodes/TabSceneNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GGameEvents.h"
#include "game/play/GGamePlayScene.h"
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

// A game in a real window over a fresh data folder, its player made.
struct SWindowGame
{
	korvix::test::CTemporaryFolder Data;
	korvix::test::CScopedEnvironment Home{"XDG_DATA_HOME", Data.path().c_str()};
	CSmartPointer<CApplication> Application;
	CSmartPointer<CProfileManager> Profiles;
	CSmartPointer<GGameApplication> Game;

	~SWindowGame()
	{
		if (Application)
			Application->closeDevice();
		if (Game)
			Game->shutdown();
	}

	// Up to the play screen of that level, its objectives closed and some passes run.
	::testing::AssertionResult enter(const char* levelName)
	{
		Data.writeFile("Brenmoor/Quellbay/profile.dat",
			"<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters><bool Name=\"FullScreen\" Value=\"false\"/>"
			"</Parameters></CommonProfile></Profiles>\n");
		destroyProfileManager();
		SApplicationParameters parameters;
		parameters.DriverType = EDT_OPENGL_DRIVER;
		Application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
		if (!Application)
			return ::testing::AssertionFailure() << "no window could be made: is an X server running?";
		Profiles = CSmartPointer<CProfileManager>::adopt(new CProfileManager(Application->getFileSystem(), Application->getSettings()));
		Profiles->addProfile(L"Marina");
		Profiles->setActiveProfile(Profiles->getProfileCount() - 1);
		Game = CSmartPointer<GGameApplication>::adopt(new GGameApplication(makeGameStart(), Application.get()));
		if (!Game->init(BUILT_ASSETS_FOLDER))
			return ::testing::AssertionFailure() << "the game did not start";
		Application->beginLoop();
		SceneManager* scenes = Game->getMainSceneManager();
		if (!runPassesUntil(Application.get(), [&] {
				SceneNode* active = scenes->getActiveScene();
				return active && active->isKindOf(EGT_MAIN_MENU_SCENE) && !scenes->isInTransition(active);
			}))
			return ::testing::AssertionFailure() << "the main menu did not open";
		SceneNode* opened = scenes->getActiveScene()->openSceneFile("scenes/LoadingLevelScene.kscn", false,
			NameId("NavFrom"), NameId("NavTo"));
		if (!opened || !opened->isKindOf(EGT_LOADING_LEVEL_SCENE))
			return ::testing::AssertionFailure() << "the loading scene did not open";
		static_cast<GLoadingLevelScene*>(opened)->setLevelName(levelName);
		// the objectives dialog opens over the play screen once it has settled; closed, the level plays
		if (!runPassesUntil(Application.get(), [&] {
				SceneNode* active = scenes->getActiveScene();
				return active && active->isKindOf(EGT_LEVEL_OBJECTIVES_SCENE) && !scenes->isInTransition(active);
			}))
			return ::testing::AssertionFailure() << "the objectives did not open over the play screen";
		scenes->getActiveScene()->closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo"));
		if (!runPassesUntil(Application.get(), [&] {
				SceneNode* active = scenes->getActiveScene();
				return active && active->isKindOf(EGT_GAME_PLAY_SCENE) && !scenes->isInTransition(active);
			}))
			return ::testing::AssertionFailure() << "the play screen did not come back";
		pass(20);
		return ::testing::AssertionSuccess();
	}

	void pass(int count)
	{
		int passes = 0;
		runPassesUntil(Application.get(), [&] { return ++passes > count; });
	}

	GGamePlayScene* playScreen() const { return static_cast<GGamePlayScene*>(Game->getMainSceneManager()->getActiveScene()); }

	// What the window shows, as that file of the window shots' folder.
	bool shoot(const std::string& name) const
	{
		int originX = 0, originY = 0;
		if (!Application->getWindowSystem()->getClientOrigin(Application->getWindowHandle(), originX, originY))
			return false;
		std::filesystem::create_directories(WINDOW_SHOTS_FOLDER);
		const std::string shot = std::string(WINDOW_SHOTS_FOLDER) + "/" + name;
		const irr::core::dimension2du size = Application->getVideoDriver()->getScreenSize();
		const std::string take = "import -window root png:- | convert - -crop " + std::to_string(size.Width) + "x" +
			std::to_string(size.Height) + "+" + std::to_string(originX) + "+" + std::to_string(originY) + " +repage " + shot;
		return std::system(take.c_str()) == 0;
	}
};

// The sample level entered through the loading scene in a real window: the
// play field under the panel, its picture kept to look at.
TEST(GamePlayWindowTest, TheSampleLevelPlaysUnderThePanel)
{
	SWindowGame game;
	ASSERT_TRUE(game.enter("level1"));
	EXPECT_TRUE(game.shoot("game_play_level1.png"));
}

// A building of the player selected: the building tab with its information,
// its feature buttons and the hint, kept to look at.
TEST(GamePlayWindowTest, ASelectedBuildingFillsTheBuildingTab)
{
	SWindowGame game;
	ASSERT_TRUE(game.enter("level2"));
	GGamePlayScene* screen = game.playScreen();
	GGameLevelScene* level = screen->getLevel();
	ASSERT_TRUE(level && !level->getBuildings().empty());
	GBuildingNode* place = level->getBuildings().front().get();
	place->setConfiguration(game.Game->getBuildingsConfiguration()->find(NameId("Statue")), false);
	place->setOwned(true);
	place->setFocused(true);
	screen->onEvent(CScopedEvent<GBuildingSelectionEvent>(place, nullptr).get());
	game.pass(30);
	EXPECT_EQ(screen->getActionsTabs()->getActiveTabIndex(), GGamePlayScene::ET_BUILDING);
	EXPECT_TRUE(game.shoot("game_play_building_selected.png"));
}

} // namespace
} // namespace quellbay
