#include "engine/app/CApplication.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "game/frontend/GComicsScene.h"
#include "game/frontend/GShopButton.h"
#include "game/frontend/GShopScene.h"
#include "game/play/GTutorial.h"
#include "tests/support/WindowWaits.h"
#include "tests/window/CGameWindowBed.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

namespace quellbay {
namespace {

using namespace korvix;

using korvix::test::runPassesUntil;

// A player four levels in: some upgrades bought, the next ones on sale, the
// later ones locked, five achievements earned.
const char* const PlayerFourLevelsIn =
	"<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters><bool Name=\"FullScreen\" Value=\"false\"/>"
	"</Parameters></CommonProfile><Profile Name=\"Ann\" Active=\"true\"><Parameters>"
	"<int Name=\"MaxUnlockedLevelIndex\" Value=\"4\"/><int Name=\"LevelIndex\" Value=\"4\"/>"
	"<string Name=\"Scores\" Value=\"6500;5100;7000;4800;2600\"/>"
	"<string Name=\"BoughtUpgrades\" Value=\"CheapMaterials;Hostel\"/>"
	"<string Name=\"AchievementsProgress\" Value=\"6;1;3;0;50;40;0;2500000;0;0;5;30\"/>"
	"<bool Name=\"ShowTutorialOn\" Value=\"false\"/>"
	"</Parameters></Profile></Profiles>\n";

// The same player after the second level, with the tutorials on.
const char* const PlayerAfterTheSecondLevel =
	"<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters><bool Name=\"FullScreen\" Value=\"false\"/>"
	"</Parameters></CommonProfile><Profile Name=\"Ann\" Active=\"true\"><Parameters>"
	"<int Name=\"MaxUnlockedLevelIndex\" Value=\"2\"/><int Name=\"LevelIndex\" Value=\"3\"/>"
	"<string Name=\"Scores\" Value=\"6500;5100;7000\"/>"
	"</Parameters></Profile></Profiles>\n";

struct SSceneShot
{
	const char* Scene;
	const char* Shot;
	const char* Profile = PlayerFourLevelsIn;
};

void PrintTo(const SSceneShot& shot, std::ostream* stream) { *stream << shot.Shot; }

class GameShopWindowTest : public testing::TestWithParam<SSceneShot>
{
};

// The shop (with the description of an upgrade on sale, and with its first
// tutorial), the achievements list and a comic panel in a real window, over the main menu; each picture
// is kept to look at.
TEST_P(GameShopWindowTest, TheSceneIsShown)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(bed.start(GetParam().Profile));
	CApplication* application = bed.application();
	SceneManager* scenes = bed.game()->getMainSceneManager();
	ASSERT_TRUE(runPassesUntil(application, [&] {
		SceneNode* active = scenes->getActiveScene();
		return active && active->isKindOf(EGT_MAIN_MENU_SCENE) && !scenes->isInTransition(active);
	})) << "the main menu did not open";

	SceneNode* scene = scenes->getActiveScene()->openSceneFile(GetParam().Scene, false, NameId("NavFrom"), NameId("NavTo"));
	ASSERT_TRUE(scene);
	ASSERT_TRUE(runPassesUntil(application, [&] { return scenes->getActiveScene() == scene && !scenes->isInTransition(scene); }))
		<< "the scene did not settle";
	auto* shop = nodeCast<GShopScene>(scene);
	if (shop && shop->getTutorial()) {
		ASSERT_TRUE(runPassesUntil(application, [&] { return shop->getTutorial()->getWindow() != nullptr; }));
	} else if (shop) {
		auto* onSale = nodeCast<GShopButton>(scene->findChild(NameId("Scene"), 1)->findChild(NameId("ShopButtons"), 1)->findChild(NameId("CityMall"), 1));
		ASSERT_TRUE(onSale);
		EXPECT_TRUE(onSale->isEnabled());
		onSale->setHovered(true);
		shop->showInfo(onSale);
	}
	if (auto* comic = nodeCast<GComicsScene>(scene)) {
		// the first panel with its caption and first bubble
		ASSERT_TRUE(runPassesUntil(application, [&] {
			return comic->getTextIndex() >= 1 && comic->getTexts()[1]->getAbsoluteTint().getAlpha() == 255;
		}));
	}
	for (int pass = 0; pass < 40; ++pass)
		application->runPass();
	EXPECT_FALSE(bed.takeWindowShot(std::string(GetParam().Shot) + ".png").empty());
	application->closeDevice();
	bed.game()->shutdown();
}

INSTANTIATE_TEST_SUITE_P(Scenes, GameShopWindowTest,
	testing::Values(SSceneShot{"scenes/ShopScene.kscn", "game_shop"},
		SSceneShot{"scenes/AchievementsScene.kscn", "game_achievements"},
		SSceneShot{"scenes/ComicsScene1.kscn", "game_comic"},
		SSceneShot{"scenes/ComicsScene2.kscn", "game_comic2"},
		SSceneShot{"scenes/ComicsScene3.kscn", "game_comic3"},
		SSceneShot{"scenes/ShopScene.kscn", "game_shop_tutorial", PlayerAfterTheSecondLevel}),
	[](const testing::TestParamInfo<SSceneShot>& info) { return std::string(info.param.Shot); });

} // namespace
} // namespace quellbay
