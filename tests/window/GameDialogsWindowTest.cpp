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

bool settledOn(GGameApplication* game, SceneNode* scene)
{
	SceneManager* scenes = game->getMainSceneManager();
	return scenes->getActiveScene() == scene && !scenes->isInTransition(scene);
}

struct SDialogShot
{
	const char* Scene;
	const char* Shot;
};

void PrintTo(const SDialogShot& shot, std::ostream* stream) { *stream << shot.Shot; }

class GameDialogsWindowTest : public testing::TestWithParam<SDialogShot>
{
};

// Each dialog opened over the main menu in a real window, its picture kept to
// look at; the dialogs over a level keep the menu where it is below them.
TEST_P(GameDialogsWindowTest, TheDialogIsShownOverTheMainMenu)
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
	auto game = CSmartPointer<GGameApplication>::adopt(new GGameApplication(makeGameStart(), application.get()));
	ASSERT_TRUE(game->init(BUILT_ASSETS_FOLDER));
	application->beginLoop();
	SceneManager* scenes = game->getMainSceneManager();
	auto menuSettled = [&] {
		SceneNode* active = scenes->getActiveScene();
		return active && active->isKindOf(EGT_MAIN_MENU_SCENE) && !scenes->isInTransition(active);
	};
	ASSERT_TRUE(runPassesUntil(application.get(), menuSettled)) << "the main menu did not open";

	const bool loading = std::string(GetParam().Scene) == "scenes/LoadingLevelScene.kscn";
	SceneNode* dialog = scenes->getActiveScene()->openSceneFile(GetParam().Scene, !loading,
		NameId(loading ? "NavFrom" : "NoTransTo"), NameId("NavTo"));
	ASSERT_TRUE(dialog);
	auto* loadingScene = loading && dialog->isKindOf(EGT_LOADING_LEVEL_SCENE) ? static_cast<GLoadingLevelScene*>(dialog) : nullptr;
	if (loadingScene)
		loadingScene->setLevelName("level1");
	ASSERT_TRUE(runPassesUntil(application.get(), [&] {
		if (loadingScene)
			return loadingScene->getStage() >= GLoadingLevelScene::ES_IDENTIFY_LEVEL;
		return settledOn(game.get(), dialog);
	})) << "the dialog did not settle";
	int originX = 0, originY = 0;
	ASSERT_TRUE(application->getWindowSystem()->getClientOrigin(application->getWindowHandle(), originX, originY));
	std::filesystem::create_directories(WINDOW_SHOTS_FOLDER);
	const std::string shot = std::string(WINDOW_SHOTS_FOLDER) + "/" + GetParam().Shot + ".png";
	const irr::core::dimension2du size = application->getVideoDriver()->getScreenSize();
	const std::string take = "import -window root png:- | convert - -crop " + std::to_string(size.Width) + "x" +
		std::to_string(size.Height) + "+" + std::to_string(originX) + "+" + std::to_string(originY) + " +repage " + shot;
	EXPECT_EQ(std::system(take.c_str()), 0);
	application->closeDevice();
	game->shutdown();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, GameDialogsWindowTest,
	testing::Values(SDialogShot{"scenes/LoadingLevelScene.kscn", "dialog_loading_level"},
		SDialogShot{"scenes/LevelCompletedScene.kscn", "dialog_level_completed"},
		SDialogShot{"scenes/LevelObjectivesScene.kscn", "dialog_level_objectives"},
		SDialogShot{"scenes/InGameMenuScene.kscn", "dialog_in_game_menu"},
		SDialogShot{"scenes/HelpScene.kscn", "dialog_help"}),
	[](const testing::TestParamInfo<SDialogShot>& info) { return std::string(info.param.Shot); });

} // namespace
} // namespace quellbay
