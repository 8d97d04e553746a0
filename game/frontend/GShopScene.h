#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/app/GBaseSceneNode.h"

#include <string>
#include <vector>

namespace korvix {
class CProfile;
class TextNode;
}

namespace quellbay {

class GShopButton;
class GTutorial;

// The shop between levels: one GShopButton per upgrade on sale under
// "Scene"/"ShopButtons". The money is never stored: it is the sum of the best
// level scores minus the prices of what was bought. The shop decides for each
// button whether it is offered, bought and affordable, sells on a click (saved
// at once), keeps the four purchase achievements up to date, shows a
// description beside the button under the pointer and marks the upgrades that
// matter for the next level. On the visits after the second and the seventh
// level a shop tutorial runs once. Upgrades are looked up by name at each use:
// the developer-mode reload replaces them.
class GShopScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GShopScene, EGT_SHOP_SCENE, GBaseSceneNode)
public:
	static constexpr const char* PopUpFile = "scenes/AchievementUnlockedScene.kscn";
	static constexpr const char* Tutorial1File = "scenes/ShopTutorial1.xml";
	static constexpr const char* Tutorial2File = "scenes/ShopTutorial2.xml";
	static constexpr int GroupCount = 4;

	explicit GShopScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GShopScene() override;

	// The achievement (0 to 3) counting purchases of that upgrade; -1 for none.
	static int groupOf(korvix::NameId upgradeName);
	// The player's "BoughtUpgrades" names followed by the free upgrades', each
	// name once.
	static std::vector<korvix::NameId> boughtList(const korvix::CProfile& profile);
	// The sum of the player's best scores, kept at the int range.
	static int32_t totalScore(const korvix::CProfile& profile);

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onTick(uint32_t milliseconds) override;
	bool onKeyUp(korvix::CEventSystemKeyUp* event) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onSceneTransitionFinished(korvix::CEventSceneTransitionFinished* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	bool onControlHovered(korvix::CEventControlHovered* event) override;
	bool onControlUnhovered(korvix::CEventControlUnhovered* event) override;

	void refreshShop(bool saveAchievements);
	void updateHighlights();
	void showInfo(GShopButton* button);
	bool showAchievementUnlocked(int achievement);
	void endTutorial();

	int32_t getMoney() const { return Money; }
	const std::vector<GShopButton*>& getButtons() const { return Buttons; }
	korvix::BaseNode* getInfoPanel() const { return InfoPanel; }
	korvix::BaseNode* getHighlightTemplate() const { return HighlightTemplate; }
	const std::string& getTutorialFlagKey() const { return TutorialFlagKey; }
	GTutorial* getTutorial() const { return Tutorial.get(); }

private:
	struct SPair
	{
		GShopButton* Building = nullptr;
		GShopButton* Feature = nullptr;
	};

	void hideInfo();
	void goBack();
	void buy(GShopButton* button);
	void showPairs();
	// The tutorial of this visit, made and registered but not started.
	void prepareTutorial();
	bool isShopButton(const korvix::BaseNode* control) const;

	int32_t Money = 0;
	// nodes of the scene's own tree, found once when it is loaded
	korvix::BaseNode* ShopButtonsNode = nullptr;
	std::vector<GShopButton*> Buttons;
	SPair Pairs[3];
	korvix::TextNode* ScoreText = nullptr;
	korvix::BaseNode* InfoPanel = nullptr;
	korvix::BaseNode* HighlightTemplate = nullptr;
	korvix::CSmartPointer<GTutorial> Tutorial;
	std::string TutorialFlagKey;
};

} // namespace quellbay
