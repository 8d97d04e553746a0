/*
 * Opens each of six dialogs from the running game's main menu, waits until it can be photographed
 * and saves the picture. No pixels are compared: a run passes when the dialog opens, settles and
 * gives a shot. The loading scene takes its own path, being waited for by its stage instead of by
 * the end of its transition.
 */
#include "engine/app/CApplication.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/play/GAchievementUnlockedScene.h"
#include "tests/support/WindowWaits.h"
#include "tests/window/CGameWindowBed.h"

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

// GoogleTest finds this by argument type; without it a failing case would be described by the
// struct's raw bytes.
void PrintTo(const SDialogShot& shot, std::ostream* stream) { *stream << shot.Shot; }

class GameDialogsWindowTest : public testing::TestWithParam<SDialogShot>
{
};

// Each dialog opened over the main menu in a real window, its picture kept to
// look at; the dialogs over a level keep the menu where it is below them.
TEST_P(GameDialogsWindowTest, TheDialogIsShownOverTheMainMenu)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(bed.start());
	CApplication* application = bed.application();
	GGameApplication* game = bed.game();
	SceneManager* scenes = game->getMainSceneManager();
	ASSERT_TRUE(bed.runUntilSettledOn(EGT_MAIN_MENU_SCENE)) << "the main menu did not open";

	const bool loading = std::string(GetParam().Scene) == "scenes/LoadingLevelScene.kscn";
	SceneNode* dialog = scenes->getActiveScene()->openSceneFile(GetParam().Scene, !loading,
		NameId(loading ? "NavFrom" : "NoTransTo"), NameId("NavTo"));
	ASSERT_TRUE(dialog);
	// Stays null for the other dialogs, and so also selects which condition the wait below uses.
	auto* loadingScene = loading && dialog->isKindOf(EGT_LOADING_LEVEL_SCENE) ? static_cast<GLoadingLevelScene*>(dialog) : nullptr;
	if (loadingScene)
		loadingScene->setLevelName("level1");
	if (dialog->isKindOf(EGT_ACHIEVEMENT_UNLOCKED_SCENE))
		static_cast<GAchievementUnlockedScene*>(dialog)->setAchievement(4);
	// The comparison is >= so that a pass which has already gone beyond the stage still ends the
	// wait.
	ASSERT_TRUE(runPassesUntil(application, [&] {
		if (loadingScene)
			return loadingScene->getStage() >= GLoadingLevelScene::ES_IDENTIFY_LEVEL;
		return settledOn(game, dialog);
	})) << "the dialog did not settle";
	// EXPECT rather than ASSERT, so that the device is closed and the game shut down even when no
	// shot was made.
	EXPECT_FALSE(bed.takeWindowShot(std::string(GetParam().Shot) + ".png").empty());
	application->closeDevice();
	game->shutdown();
}

// The shot name doubles as the test's name suffix, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dialogs, GameDialogsWindowTest,
	testing::Values(SDialogShot{"scenes/LoadingLevelScene.kscn", "dialog_loading_level"},
		SDialogShot{"scenes/LevelCompletedScene.kscn", "dialog_level_completed"},
		SDialogShot{"scenes/LevelObjectivesScene.kscn", "dialog_level_objectives"},
		SDialogShot{"scenes/InGameMenuScene.kscn", "dialog_in_game_menu"},
		SDialogShot{"scenes/HelpScene.kscn", "dialog_help"},
		SDialogShot{"scenes/AchievementUnlockedScene.kscn", "dialog_achievement_unlocked"}),
	[](const testing::TestParamInfo<SDialogShot>& info) { return std::string(info.param.Shot); });

} // namespace
} // namespace quellbay
