#pragma once

#include "game/minigames/GMiniGameScene.h"

#include <array>
#include <cstdint>

namespace korvix {
class ControlNode;
class TextNode;
} // namespace korvix

namespace quellbay {

class GEllipseSectorNode;

// The auction: three zones ("Scene"/"Game"/"Zone1" to "Zone3") each show a pile
// of money; a click on the highest scores, any zone click deals a new round.
// The clock ("TimeLeft", "LongArrow", "Ellipse") runs from the first click of
// play; past the limit the game finishes with the points scored.
class GMiniGameAuctionScene : public GMiniGameScene
{
	KORVIX_NODE_TYPE(GMiniGameAuctionScene, EGT_MINI_GAME_AUCTION_SCENE, GMiniGameScene)
public:
	static constexpr uint32_t TickIntervalMs = 10;
	static constexpr int PointsPerRightChoice = 15;
	static constexpr float TrailVelocity = 300.f;
	static constexpr float TrailEndX = 860.f;
	static constexpr float TrailEndY = 737.f;
	static constexpr const char* MoneyFolder = "levels/minigame_auction/Money/";
	static constexpr int ZoneCount = 3;

	explicit GMiniGameAuctionScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	korvix::CContent* clone() override;
	void onLoaded() override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	void readGameElement(korvix::io::IXMLReader* reader) override;
	bool onTick(uint32_t milliseconds) override;

	void newRound();
	void showZoneValue(int zone, int value);

	const std::array<int, ZoneCount>& getZoneValues() const { return ZoneValues; }
	int getTopValue() const { return TopValue; }
	int getRound() const { return Round; }
	int getPoints() const { return Points; }

private:
	void showScore();
	void showClock();
	void leave();
	void launchTrail();
	int zoneIndexOf(const korvix::BaseNode* control) const;

	korvix::TextNode* TimeLeftText = nullptr;
	korvix::BaseNode* LongArrow = nullptr;
	GEllipseSectorNode* TimeSector = nullptr;
	korvix::TextNode* ScoreText = nullptr;
	std::array<korvix::ControlNode*, ZoneCount> Zones{};
	std::array<int, ZoneCount> ZoneValues{};
	int TopValue = 0;
	int Round = 0;
	int Points = 0;
};

} // namespace quellbay
