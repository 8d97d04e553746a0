#pragma once

#include "game/minigames/GMiniGameAuctionScene.h"
#include "tests/game/frontend/FrontEndFixtures.h"

#include <string>
#include <vector>

namespace quellbay::test {

// A mini game whose result the test sets.
class CFinishingGame : public GMiniGameScene
{
	KORVIX_NODE_TYPE(CFinishingGame, EGT_MINI_GAME_SCENE, GMiniGameScene)
public:
	using GMiniGameScene::GMiniGameScene;
	void setResult(int score, uint32_t elapsed)
	{
		Score = score;
		ElapsedTime = elapsed;
	}
	using GMiniGameScene::takePlayingAction;
};

// The front-end bed with the mini games' atlases loaded, as the start-up does.
class CMiniGameBed : public CFrontEndBed
{
public:
	static constexpr const char* AuctionFolder = "levels/minigame_auction/";
	static constexpr const char* HiddenFolder = "levels/minigame_hidden1/";
	static constexpr const char* Hidden2Folder = "levels/minigame_hidden2/";
	CMiniGameBed();
	// A scene of the class below a loading stand-in below the auction, which
	// read its configuration (the level's own when configuration is empty);
	// the opening transition run.
	template <class TBottom = GBaseSceneNode>
	GMiniGameAuctionScene* openAuction(const std::string& configuration = std::string())
	{
		showStandIn<TBottom>();
		return openAuctionOverActive(configuration);
	}
	GMiniGameAuctionScene* openAuctionOverActive(const std::string& configuration);
	// The game of the folder, as openAuction opens the auction.
	template <class TGame>
	TGame* openGame(const std::string& folder, const std::string& configuration = std::string())
	{
		showStandIn<GBaseSceneNode>();
		return korvix::nodeCast<TGame>(openGameOverActive(folder, configuration));
	}
	GMiniGameScene* openGameOverActive(const std::string& folder, const std::string& configuration);

private:
	std::vector<korvix::CSmartPointer<korvix::CContent>> Held;
};

} // namespace quellbay::test
