#pragma once

#include "engine/nodes/ButtonNode.h"
#include "game/app/GameTypeIds.h"

#include <string>

namespace korvix {
class SpriteNode;
}

namespace quellbay {

// One level on the level map: a button that knows its level's name and shows,
// through its template's "Selector" and "Star" (with the sprites "Star" and
// "Platform"), what the map decided: selected, playable, upgrades bought,
// mini game, the star earned. The star group waves in its state "Wave".
class GMapLocationButton : public korvix::ButtonNode
{
	KORVIX_NODE_TYPE(GMapLocationButton, EGT_MAP_LOCATION_BUTTON, ButtonNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr const char* NormalPlatform = "scenes/images/Map/Platform.png";
	static constexpr const char* GreyPlatform = "scenes/images/Map/Platform(Grey).png";
	static constexpr const char* RedPlatform = "scenes/images/Map/Platform(Red).png";
	static constexpr const char* GreenPlatform = "scenes/images/Map/Platform(Green).png";
	static constexpr const char* SilverStar = "scenes/images/Map/SilverStar.png";
	static constexpr const char* GoldStar = "scenes/images/Map/GoldStar.png";

	explicit GMapLocationButton(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	const std::string& getAssociatedLevelName() const { return AssociatedLevelName; }
	void setAssociatedLevelName(const std::string& name) { AssociatedLevelName = name; }

	void onLoaded() override {}
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	void setEnabled(bool enabled) override;
	void bindTemplateParts() override;

	void setSelected(bool selected);
	// Only for an enabled location: normal platform, or red with something left to buy.
	void setUpgradesBought(bool bought);
	// Only for an enabled location: the green platform.
	void setMiniGame(bool miniGame);
	// 2 gold, 1 silver, anything else no picture.
	void setStar(int kind);
	// Starts "Wave" on the star group at that fraction of its first element.
	void startWave(float phase);

	korvix::BaseNode* getSelector() const { return Selector; }
	korvix::BaseNode* getStarGroup() const { return StarGroup; }
	korvix::SpriteNode* getStarSprite() const { return StarSprite; }
	korvix::SpriteNode* getPlatform() const { return Platform; }

private:
	void showPicture(korvix::SpriteNode* sprite, const char* path);

	std::string AssociatedLevelName;
	// template children, found again at every template application (no references)
	korvix::BaseNode* Selector = nullptr;
	korvix::BaseNode* StarGroup = nullptr;
	korvix::SpriteNode* StarSprite = nullptr;
	korvix::SpriteNode* Platform = nullptr;
};

} // namespace quellbay
