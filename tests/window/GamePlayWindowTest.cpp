#include "engine/app/CApplication.h"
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
#include "tests/support/WindowWaits.h"
#include "tests/window/CGameWindowBed.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;

using korvix::test::runPassesUntil;

void runPasses(CApplication* application, int count)
{
	int passes = 0;
	runPassesUntil(application, [&] { return ++passes > count; });
}

// Up to the play screen of that level, its objectives closed and some passes run.
::testing::AssertionResult enterLevel(test::CGameWindowBed& bed, const char* levelName)
{
	if (!bed.start())
		return ::testing::AssertionFailure() << "the game did not start";
	SceneManager* scenes = bed.game()->getMainSceneManager();
	if (!bed.runUntilSettledOn(EGT_MAIN_MENU_SCENE))
		return ::testing::AssertionFailure() << "the main menu did not open";
	SceneNode* opened = scenes->getActiveScene()->openSceneFile("scenes/LoadingLevelScene.kscn", false,
		NameId("NavFrom"), NameId("NavTo"));
	if (!opened || !opened->isKindOf(EGT_LOADING_LEVEL_SCENE))
		return ::testing::AssertionFailure() << "the loading scene did not open";
	static_cast<GLoadingLevelScene*>(opened)->setLevelName(levelName);
	// the objectives dialog opens over the play screen once it has settled; closed, the level plays
	if (!bed.runUntilSettledOn(EGT_LEVEL_OBJECTIVES_SCENE))
		return ::testing::AssertionFailure() << "the objectives did not open over the play screen";
	scenes->getActiveScene()->closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo"));
	if (!bed.runUntilSettledOn(EGT_GAME_PLAY_SCENE))
		return ::testing::AssertionFailure() << "the play screen did not come back";
	runPasses(bed.application(), 20);
	return ::testing::AssertionSuccess();
}

// The sample level entered through the loading scene in a real window: the
// play field under the panel, its picture kept to look at.
TEST(GamePlayWindowTest, TheSampleLevelPlaysUnderThePanel)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(enterLevel(bed, "level1"));
	EXPECT_FALSE(bed.takeWindowShot("game_play_level1.png").empty());
}

// A building of the player selected: the building tab with its information,
// its feature buttons and the hint, kept to look at.
TEST(GamePlayWindowTest, ASelectedBuildingFillsTheBuildingTab)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(enterLevel(bed, "level2"));
	auto* screen = static_cast<GGamePlayScene*>(bed.game()->getMainSceneManager()->getActiveScene());
	GGameLevelScene* level = screen->getLevel();
	ASSERT_TRUE(level && !level->getBuildings().empty());
	GBuildingNode* place = level->getBuildings().front().get();
	place->setConfiguration(bed.game()->getBuildingsConfiguration()->find(NameId("Statue")), false);
	place->setOwned(true);
	place->setFocused(true);
	screen->onEvent(CScopedEvent<GBuildingSelectionEvent>(place, nullptr).get());
	runPasses(bed.application(), 30);
	EXPECT_EQ(screen->getActionsTabs()->getActiveTabIndex(), GGamePlayScene::ET_BUILDING);
	EXPECT_FALSE(bed.takeWindowShot("game_play_building_selected.png").empty());
}

} // namespace
} // namespace quellbay
