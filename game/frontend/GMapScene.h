#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/app/GBaseSceneNode.h"

#include <array>
#include <string>
#include <vector>
#include <vector2d.h>

namespace korvix {
class ControlNode;
}

namespace quellbay {

class GMapLocationButton;
class GTutorial;
class GUpgrade;

// The level map between levels: one location button per level in play order,
// each showing whether it can be played, its star and whether its upgrades are
// bought; a hint panel beside the location under the pointer; "PlayButton"
// loads the chosen level, and a location with an upgrade left opens the shop.
// The first and the second map tutorial run once per player each: their
// profile key is cleared when the map is left after the tutorial ran out.
class GMapScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GMapScene, EGT_MAP_SCENE, GBaseSceneNode)
public:
	static constexpr int HintPanelCount = 6;
	static constexpr const char* ShopFile = "scenes/ShopScene.kscn";
	static constexpr const char* LoadingFile = "scenes/LoadingLevelScene.kscn";
	static constexpr const char* IconFolder = "scenes/images/Map/Icons/";
	static constexpr const char* Tutorial1File = "scenes/MapTutorial1.xml";
	static constexpr const char* Tutorial2File = "scenes/MapTutorial2.xml";

	struct SLocationRecord
	{
		bool Finished = false;
		int Stars = 0;
		int32_t Time = 0;
		std::vector<bool> UpgradeBought;
		std::vector<GUpgrade*> Upgrades;
	};

	// Where a hint panel goes beside a location at (x, y): its pivot and the
	// one arrow shown. panel counts from 1.
	struct SHintPlacement
	{
		irr::core::vector2df Pivot;
		const char* Arrow = "Arrow";
	};
	static SHintPlacement hintPlacementFor(int panel, float x, float y);
	// The location of an upgrade's ObligatoryLevel (an effective level number,
	// the mini games skipped); -1 for none.
	static int locationOfObligatoryLevel(int32_t obligatoryLevel);
	static bool isMiniGameLocation(int index) { return index == 7 || index == 15 || index == 23 || index == 31; }
	// The icon of an upgrade; empty (logged) for a name that is no plain file name.
	static std::string iconPathFor(const std::string& upgradeName);

	explicit GMapScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GMapScene() override;

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onKeyDown(korvix::CEventSystemKeyDown* event) override;
	bool onKeyUp(korvix::CEventSystemKeyUp* event) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onSceneTransitionFinished(korvix::CEventSceneTransitionFinished* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	bool onControlHovered(korvix::CEventControlHovered* event) override;
	bool onControlUnhovered(korvix::CEventControlUnhovered* event) override;
	bool onTick(uint32_t milliseconds) override;

	void buildLocationRecords();
	void refreshLocationButtons();
	void showLevelHint(GMapLocationButton* button);
	void placeLevelHint(int panel, const irr::core::vector2df& position);
	bool allUpgradesBought(int index) const;
	// Ends and drops the map tutorial.
	void hideTutorial();
	GTutorial* getTutorial() const { return Tutorial.get(); }
	const std::string& getTutorialKey() const { return TutorialKey; }

	const std::vector<GMapLocationButton*>& getLocationButtons() const { return LocationButtons; }
	const std::vector<SLocationRecord>& getLocationRecords() const { return LocationRecords; }
	GMapLocationButton* getSelectedLocation() const { return SelectedLocation; }
	korvix::ControlNode* getPlayButton() const { return PlayButton; }
	korvix::BaseNode* getLevelHint(int panel) const;

	// A profile number as the map may use it: -1 to the number of locations.
	int32_t clampedProfileIndex(const char* key) const;

private:
	void hideAllHints();
	int indexOf(const korvix::BaseNode* button) const;
	void chooseLocation(int index);
	void openLoadingFor(GMapLocationButton* location);
	void closeBack();
	// The map tutorial due on this entry, made but not started.
	void prepareTutorial(const korvix::BaseNode* left, int32_t maxUnlocked);
	void fillHint(korvix::BaseNode* panel, int panelNumber, GMapLocationButton* button, const SLocationRecord& record);

	std::vector<GMapLocationButton*> LocationButtons;
	GMapLocationButton* SelectedLocation = nullptr;
	korvix::ControlNode* PlayButton = nullptr;
	std::array<korvix::BaseNode*, HintPanelCount> LevelHints{};
	std::vector<SLocationRecord> LocationRecords;
	korvix::CSmartPointer<GTutorial> Tutorial;
	// the profile key of the map tutorial opened last
	std::string TutorialKey;
};

} // namespace quellbay
