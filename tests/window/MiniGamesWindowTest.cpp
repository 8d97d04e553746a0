#include "engine/app/CApplication.h"
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/core/CScopedEvent.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/main/GameStart.h"
#include "game/minigames/GMiniCompletedScene.h"
#include "game/minigames/GMiniGameAuctionScene.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/WindowWaits.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace quellbay {
namespace {

using namespace korvix;

using korvix::test::runPassesUntil;

bool takeShot(CApplication* application, const char* name)
{
	int originX = 0, originY = 0;
	if (!application->getWindowSystem()->getClientOrigin(application->getWindowHandle(), originX, originY))
		return false;
	std::filesystem::create_directories(WINDOW_SHOTS_FOLDER);
	const std::string shot = std::string(WINDOW_SHOTS_FOLDER) + "/" + name + ".png";
	const irr::core::dimension2du size = application->getVideoDriver()->getScreenSize();
	const std::string take = "import -window root png:- | convert - -crop " + std::to_string(size.Width) + "x" +
		std::to_string(size.Height) + "+" + std::to_string(originX) + "+" + std::to_string(originY) + " +repage " + shot;
	return std::system(take.c_str()) == 0;
}

void pressZone(GMiniGameAuctionScene* auction, int zone)
{
	BaseNode* game = auction->findChild(NameId("Scene"), 1);
	game = game ? game->findChild(NameId("Game"), 1) : nullptr;
	BaseNode* control = game ? game->findChild(NameId("Zone" + std::to_string(zone + 1)), 1) : nullptr;
	ASSERT_TRUE(control);
	CScopedEvent<CEventControlActivated> event(control);
	auction->onEvent(event.get());
}

// The auction reached through the level loading scene in a real window: the
// prompt, a round in play with a score trail, then its results; each picture
// kept to look at.
TEST(MiniGamesWindowTest, TheAuctionAndItsResultsAreShown)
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
	profiles->addProfile(L"Ann");
	profiles->setActiveProfile(profiles->getProfileCount() - 1);
	profiles->getActiveProfile()->setInt("LevelIndex", 23);
	application->beginLoop();
	SceneManager* scenes = game->getMainSceneManager();
	auto settledOn = [&](int typeId) {
		SceneNode* active = scenes->getActiveScene();
		return active && active->isKindOf(typeId) && !scenes->isInTransition(active);
	};
	ASSERT_TRUE(runPassesUntil(application.get(), [&] { return settledOn(EGT_MAIN_MENU_SCENE); }))
		<< "the main menu did not open";
	auto* loading = nodeCast<GLoadingLevelScene>(scenes->getActiveScene()->openSceneFile(
		"scenes/LoadingLevelScene.kscn", false, NameId("NavFrom"), NameId("NavTo")));
	ASSERT_TRUE(loading);
	loading->setLevelName("minigame_auction");
	ASSERT_TRUE(runPassesUntil(application.get(), [&] {
		auto* auction = nodeCast<GMiniGameAuctionScene>(scenes->getActiveScene());
		return auction && auction->getIntroPhase() == GMiniGameScene::EIP_PROMPT_SHOWN &&
			auction->getIntroPhaseTime() > 400;
	})) << "the auction did not show its prompt";
	auto* auction = nodeCast<GMiniGameAuctionScene>(scenes->getActiveScene());
	ASSERT_TRUE(auction);
	EXPECT_TRUE(takeShot(application.get(), "minigame_auction_prompt"));

	pressZone(auction, 0);
	for (int i = 0; i < 3; ++i) {
		const auto& values = auction->getZoneValues();
		pressZone(auction, static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin()));
	}
	ASSERT_TRUE(runPassesUntil(application.get(), [&] { return auction->getElapsedTime() >= 2500; }));
	EXPECT_EQ(auction->getScore(), 45);
	EXPECT_TRUE(takeShot(application.get(), "minigame_auction_play"));

	auction->finishGame();
	ASSERT_TRUE(runPassesUntil(application.get(), [&] {
		auto* results = nodeCast<GMiniCompletedScene>(scenes->getActiveScene());
		return results && settledOn(EGT_MINI_COMPLETED_SCENE) && results->getCountPhase() == GMiniCompletedScene::ECP_IDLE;
	})) << "the results did not count up";
	EXPECT_TRUE(takeShot(application.get(), "minigame_results"));
	application->closeDevice();
	game->shutdown();
}

} // namespace
} // namespace quellbay
