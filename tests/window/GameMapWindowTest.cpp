#include "engine/app/CApplication.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "game/frontend/GMapLocationButton.h"
#include "game/frontend/GMapScene.h"
#include "tests/window/CGameWindowBed.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;

// A player with four finished levels on the map in a real window, the hints of
// the second and third locations shown; the picture is kept to look at.
TEST(GameMapWindowTest, TheMapShowsItsLocationsAndAHintBesideOne)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(bed.start(
		"<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters><bool Name=\"FullScreen\" Value=\"false\"/>"
		"</Parameters></CommonProfile><Profile Name=\"Ann\" Active=\"true\"><Parameters>"
		"<int Name=\"MaxUnlockedLevelIndex\" Value=\"3\"/><int Name=\"LevelIndex\" Value=\"4\"/>"
		"<string Name=\"Scores\" Value=\"2500;2100;3000;100\"/><string Name=\"Times\" Value=\"200000;310000;280000;400000\"/>"
		"</Parameters></Profile></Profiles>\n"));
	CApplication* application = bed.application();
	GGameApplication* game = bed.game();

	SceneManager* scenes = game->getMainSceneManager();
	ASSERT_TRUE(bed.runUntilSettledOn(EGT_MAIN_MENU_SCENE)) << "the main menu did not open";
	scenes->getActiveScene()->openSceneFile("scenes/MapScene.kscn", false, NameId("NavFrom"), NameId("NavTo"));
	ASSERT_TRUE(bed.runUntilSettledOn(EGT_MAP_SCENE)) << "the map did not open";
	auto* map = static_cast<GMapScene*>(scenes->getActiveScene());
	ASSERT_GE(map->getLocationButtons().size(), 2u);
	// the hint as the pointer resting on the second location shows it, its arrow down
	map->showLevelHint(map->getLocationButtons()[1]);
	BaseNode* hint = map->getLevelHint(2);
	ASSERT_TRUE(hint);
	EXPECT_TRUE(hint->isVisible());
	// and the third's, with its two upgrades, beside it: no room above the top row
	ASSERT_GE(map->getLocationButtons().size(), 3u);
	map->showLevelHint(map->getLocationButtons()[2]);
	BaseNode* upgradesHint = map->getLevelHint(6);
	ASSERT_TRUE(upgradesHint);
	EXPECT_TRUE(upgradesHint->isVisible());
	for (int pass = 0; pass < 20; ++pass)
		application->runPass();

	EXPECT_FALSE(bed.takeWindowShot("game_level_map.png").empty());
	game->shutdown();
}

} // namespace
} // namespace quellbay
