#include "engine/app/CApplication.h"
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/core/CScopedEvent.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/nodes/TabSceneNode.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GDeveloperMode.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GGameEvents.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GTutorial.h"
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
	// as the main menu's new game sets it, so that the level's basic buildings are allowed
	if (CProfile* player = getProfileManager()->getActiveProfile())
		if (player->getInt("LevelIndex") < 0)
			player->setInt("LevelIndex", 0);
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

GGamePlayScene* playScreen(test::CGameWindowBed& bed)
{
	return static_cast<GGamePlayScene*>(bed.game()->getMainSceneManager()->getActiveScene());
}

// A place of the player, of the named building, focused and selected on the play screen.
void selectOwnedPlace(test::CGameWindowBed& bed, GGamePlayScene* screen, GBuildingNode* place, const char* configuration)
{
	place->setConfiguration(bed.game()->getBuildingsConfiguration()->find(NameId(configuration)), false);
	place->setOwned(true);
	place->setFocused(true);
	screen->onEvent(CScopedEvent<GBuildingSelectionEvent>(place, nullptr).get());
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
	auto* screen = playScreen(bed);
	GGameLevelScene* level = screen->getLevel();
	ASSERT_TRUE(level && !level->getBuildings().empty());
	GBuildingNode* place = level->getBuildings().front().get();
	selectOwnedPlace(bed, screen, place, "Statue");
	runPasses(bed.application(), 30);
	EXPECT_EQ(screen->getActionsTabs()->getActiveTabIndex(), GGamePlayScene::ET_BUILDING);
	EXPECT_FALSE(bed.takeWindowShot("game_play_building_selected.png").empty());

	// the same place empty: the hotels' build list with its cards, the first previewed
	place->setConfiguration(bed.game()->getBuildingsConfiguration()->find(NameId("BuildingPlace")), false);
	screen->onEvent(CScopedEvent<GBuildingSelectionEvent>(place, place).get());
	EXPECT_TRUE(screen->openBuildCategory(GGamePlayScene::ET_HOTELS));
	screen->previewBuildItem(screen->getHotelsList(), 0);
	runPasses(bed.application(), 30);
	EXPECT_EQ(screen->getActionsTabs()->getActiveTabIndex(), GGamePlayScene::ET_HOTELS);
	EXPECT_FALSE(bed.takeWindowShot("game_play_build_list.png").empty());
}

// The costs of an upgrade the stock cannot pay, in red over the panel, and
// the bubble over a pointed place, kept to look at.
TEST(GamePlayWindowTest, ACostTooltipAndTheBubbleOverAPlace)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(enterLevel(bed, "level2"));
	auto* screen = playScreen(bed);
	GGameLevelScene* level = screen->getLevel();
	ASSERT_TRUE(level && level->getBuildings().size() > 1);
	GBuildingNode* selected = level->getBuildings().front().get();
	selectOwnedPlace(bed, screen, selected, "Camping1");
	runPasses(bed.application(), 10);
	// more materials than the level holds: the amount turns red, the workers stay white
	const float stock = level->getMaterials();
	screen->showMaterialsWorkersTooltip(irr::core::vector3df(300, 632, 0), L"%Hint_UpgradeBuildingTitle%",
		static_cast<int32_t>(stock) + 500, 1);
	GBuildingNode* pointed = level->getBuildings()[1].get();
	pointed->setConfiguration(bed.game()->getBuildingsConfiguration()->find(NameId("Hostel1")), false);
	pointed->setOwned(true);
	screen->onEvent(CScopedEvent<CEventControlHovered>(static_cast<BaseNode*>(nullptr), pointed).get());
	runPasses(bed.application(), 10);
	EXPECT_EQ(screen->getHoveredPlace(), pointed);
	EXPECT_FALSE(bed.takeWindowShot("game_play_cost_tooltip_and_bubble.png").empty());
}

// An empty place of the player and its hotels opened from the place tab: the
// build list with its way back, kept to look at.
TEST(GamePlayWindowTest, TheHotelsOfAnEmptyPlace)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(enterLevel(bed, "level2"));
	auto* screen = playScreen(bed);
	GGameLevelScene* level = screen->getLevel();
	ASSERT_TRUE(level && !level->getBuildings().empty());
	GBuildingNode* place = level->getBuildings().front().get();
	selectOwnedPlace(bed, screen, place, "BuildingPlace");
	runPasses(bed.application(), 10);
	auto hotels = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId(bed.game()->getContentManager(), "")));
	hotels->setName(NameId("HotelsButton"));
	EXPECT_TRUE(screen->onEvent(CScopedEvent<CEventControlActivated>(hotels.get()).get()));
	runPasses(bed.application(), 30);
	EXPECT_EQ(screen->getActionsTabs()->getActiveTabIndex(), GGamePlayScene::ET_HOTELS);
	EXPECT_FALSE(bed.takeWindowShot("game_play_hotels_of_a_place.png").empty());
}

// The first level's tutorial past its welcome: the hint's window with its
// text and skip button over the play field, an arrow at the empty plot.
TEST(GamePlayWindowTest, ATutorialHintPointsAtThePlotOverThePlayScreen)
{
	test::CGameWindowBed bed;
	// the window bed's player has no level index yet: the developer mode runs the tutorial anyway
	const bool developer = gDeveloperMode;
	gDeveloperMode = true;
	const ::testing::AssertionResult entered = enterLevel(bed, "level1");
	gDeveloperMode = developer;
	ASSERT_TRUE(entered);
	auto* screen = playScreen(bed);
	CSmartPointer<GTutorial> tutorial(screen->getTutorial());
	ASSERT_TRUE(tutorial);
	ASSERT_NE(tutorial->getWindow(), nullptr);
	EXPECT_EQ(tutorial->getCurrentIndex(), 0u);
	BaseNode* ok = tutorial->getWindow()->findChild(NameId("Button"), 1);
	ASSERT_NE(ok, nullptr);
	tutorial->onEvent(CScopedEvent<CEventControlActivated>(ok).get());
	runPasses(bed.application(), 30);
	EXPECT_EQ(tutorial->getCurrentIndex(), 1u);
	EXPECT_TRUE(tutorial->getWindow()->isVisible());
	EXPECT_TRUE(tutorial->getTextNode()->isVisible());
	EXPECT_TRUE(tutorial->getSkipButton()->isVisible());
	EXPECT_EQ(tutorial->getArrowLayer()->getChildCount(), 1u);
	// the window's fade in runs on the real clock
	EXPECT_TRUE(runPassesUntil(bed.application(), [&] { return tutorial->getWindow()->getAbsoluteTint().getAlpha() == 255; }));
	EXPECT_FALSE(bed.takeWindowShot("game_play_tutorial_hint.png").empty());
}

} // namespace
} // namespace quellbay
