/*
 * Plays the auction mini-game in a real window from its loading scene to its results, keeping a
 * picture of the prompt, the play and the counted results. Zones are pressed by sending activation
 * events to the auction scene, and the choice of zone follows the values the auction reports.
 * Between steps the test runs passes until the scene reaches the state the next picture needs.
 */
#include "engine/app/CApplication.h"
#include "engine/core/CScopedEvent.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/minigames/GMiniCompletedScene.h"
#include "game/minigames/GMiniGameAuctionScene.h"
#include "tests/support/WindowWaits.h"
#include "tests/window/CGameWindowBed.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;

using korvix::test::runPassesUntil;

// Zones count from 0 here but their nodes are named from 1, so zone 0 presses "Zone1". A failed
// assertion leaves only this helper; the calling test goes on.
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
	test::CGameWindowBed bed;
	// a player at the auction's place on the map
	ASSERT_TRUE(bed.start(
		"<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters><bool Name=\"FullScreen\" Value=\"false\"/>"
		"</Parameters></CommonProfile><Profile Name=\"Ann\" Active=\"true\"><Parameters>"
		"<int Name=\"LevelIndex\" Value=\"23\"/></Parameters></Profile></Profiles>\n"));
	CApplication* application = bed.application();
	GGameApplication* game = bed.game();
	SceneManager* scenes = game->getMainSceneManager();
	ASSERT_TRUE(bed.runUntilSettledOn(EGT_MAIN_MENU_SCENE)) << "the main menu did not open";
	auto* loading = nodeCast<GLoadingLevelScene>(scenes->getActiveScene()->openSceneFile(
		"scenes/LoadingLevelScene.kscn", false, NameId("NavFrom"), NameId("NavTo")));
	ASSERT_TRUE(loading);
	loading->setLevelName("minigame_auction");
	ASSERT_TRUE(runPassesUntil(application, [&] {
		auto* auction = nodeCast<GMiniGameAuctionScene>(scenes->getActiveScene());
		return auction && auction->getIntroPhase() == GMiniGameScene::EIP_PROMPT_SHOWN &&
			auction->getIntroPhaseTime() > 400;
	})) << "the auction did not show its prompt";
	// Fetched again because the pointer inside the wait's lambda ends with each call.
	auto* auction = nodeCast<GMiniGameAuctionScene>(scenes->getActiveScene());
	ASSERT_TRUE(auction);
	EXPECT_FALSE(bed.takeWindowShot("minigame_auction_prompt.png").empty());

	pressZone(auction, 0);
	for (int i = 0; i < 3; ++i) {
		// Read again before each press, as a press may change the values. The position of the
		// largest is the zone: 10, 30, 20 gives 1, which presses "Zone2", and among equals the
		// first wins.
		const auto& values = auction->getZoneValues();
		pressZone(auction, static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin()));
	}
	// This is the auction's total elapsed time, not time since the last press.
	ASSERT_TRUE(runPassesUntil(application, [&] { return auction->getElapsedTime() >= 2500; }));
	EXPECT_EQ(auction->getScore(), 45);
	EXPECT_FALSE(bed.takeWindowShot("minigame_auction_play.png").empty());

	auction->finishGame();
	ASSERT_TRUE(runPassesUntil(application, [&] {
		auto* results = nodeCast<GMiniCompletedScene>(scenes->getActiveScene());
		// An idle count alone is not enough: the results scene must also be active and settled, so
		// that the picture shows the final figures.
		return results && bed.isSettledOn(EGT_MINI_COMPLETED_SCENE) && results->getCountPhase() == GMiniCompletedScene::ECP_IDLE;
	})) << "the results did not count up";
	EXPECT_FALSE(bed.takeWindowShot("minigame_results.png").empty());
	application->closeDevice();
	game->shutdown();
}

} // namespace
} // namespace quellbay
