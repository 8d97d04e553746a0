/*
 * Sells upgrades for the score earned over all levels, keeping no separate balance: the money is
 * the sum of the scores minus the prices of the bought upgrades. The profile's "BoughtUpgrades"
 * list is therefore the source of truth; buy() extends it, then updateHighlights() and
 * refreshShop() derive marks, money, button states and achievement progress from it. Arrival runs
 * the same refresh and prepares a tutorial, which starts when the transition has finished and is
 * closed at the latest on leaving.
 */
#include "game/frontend/GShopScene.h"

#include "engine/app/CApplication.h"
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/CLogger.h"
#include "engine/core/StringHelpers.h"
#include "engine/core/TextConversion.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/TextNode.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GDeveloperMode.h"
#include "game/app/GGameApplication.h"
#include "game/frontend/GShopButton.h"
#include "game/level/GAchievementsTracker.h"
#include "game/play/GAchievementUnlockedScene.h"
#include "game/play/GTutorial.h"
#include "game/level/GProfileNumberList.h"
#include "game/level/GUpgrade.h"
#include "game/level/GUpgradesConfiguration.h"

#include <algorithm>
#include <limits>

namespace quellbay {

using namespace korvix;

namespace {

constexpr int VirtualKeyU = 85;
// over every button of the shop
constexpr float InfoDepth = 1000;
constexpr float HighlightDepth = 10;

struct SGroupEntry
{
	const char* Name;
	int Group;
};

// the purchases each of the achievements 0 to 3 counts
constexpr SGroupEntry UpgradeGroups[] = {
	{"Camping", 0}, {"Hostel", 0}, {"GuestHouse", 0}, {"BusinessHotel", 0}, {"HotelN5", 0}, {"HotelN6", 0},
	{"Cafe", 1}, {"CityMall", 1}, {"AquaPark", 1},
	{"Statue", 2}, {"Garden", 2}, {"Memorial", 2},
	{"TruckStation", 3}, {"REAgency", 3}, {"PRAgency", 3},
};

// the building buttons whose second feature takes their place once bought
constexpr const char* PairNames[][2] = {
	{"AquaPark", "AquaParkFeature2"},
	{"TruckStation", "TruckStationFeature2"},
	{"REAgency", "REAgencyFeature2"},
};

bool named(const BaseNode* node, const char* name) { return node && node->getName() == NameId(name); }

CProfile* activeProfile() { return getProfileManager() ? getProfileManager()->getActiveProfile() : nullptr; }

GUpgradesConfiguration* upgrades() { return gGameApplication ? gGameApplication->getUpgradesConfiguration() : nullptr; }

// Null without a configuration, without a button, or when the configuration has no upgrade of the
// button's name; callers treat all three as nothing to sell.
const GUpgrade* upgradeOf(const GShopButton* button)
{
	const GUpgradesConfiguration* configuration = upgrades();
	return configuration && button ? configuration->find(button->getUpgradeName()) : nullptr;
}

bool contains(const std::vector<NameId>& names, NameId name)
{
	return std::find(names.begin(), names.end(), name) != names.end();
}

// Limits instead of wrapping: a sum of 4,000,000,000 becomes 2,147,483,647.
int32_t clampToInt(int64_t value)
{
	return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
		std::numeric_limits<int32_t>::max()));
}

} // namespace

GShopScene::GShopScene(const ContentId& id, BaseNode* parent, INodeOwner* owner) : GBaseSceneNode(id, parent, owner) {}

// A tutorial may still be open when the scene is destroyed without a finished transition away from
// it.
GShopScene::~GShopScene() { endTutorial(); }

// Returns -1 for an upgrade that no purchase achievement counts, such as the second features in
// PairNames.
int GShopScene::groupOf(NameId upgradeName)
{
	for (const SGroupEntry& entry : UpgradeGroups) {
		if (upgradeName == NameId(entry.Name))
			return entry.Group;
	}
	return -1;
}

std::vector<NameId> GShopScene::boughtList(const CProfile& profile)
{
	std::vector<NameId> names;
	// each name once, as the level applies each once: a free upgrade also
	// written into the list, or a name repeated by hand, is no second purchase
	auto append = [&names](NameId name) {
		if (!name.isEmpty() && !contains(names, name))
			names.push_back(name);
	};
	for (NameId name : splitList(profile.getString("BoughtUpgrades")))
		append(name);
	if (const GUpgradesConfiguration* configuration = upgrades()) {
		for (const auto& [name, upgrade] : configuration->getUpgrades()) {
			// Free upgrades count as bought without being in the profile. They add nothing to the
			// money spent but do count towards their achievement group.
			if (upgrade->getPrice() == 0)
				append(upgrade->getName());
		}
	}
	return names;
}

int32_t GShopScene::totalScore(const CProfile& profile)
{
	// Summed in 64 bits, so that the limit is applied once to the final sum and not to wrapped
	// partial sums.
	int64_t total = 0;
	for (int32_t score : GProfileNumberList::read(profile.getStringW("Scores")))
		total += score;
	return clampToInt(total);
}

void GShopScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	BaseNode* scene = findPart(this, NameId("Scene"));
	ShopButtonsNode = findPart(scene, NameId("ShopButtons"));
	if (ShopButtonsNode) {
		for (uint32_t i = 0; i < ShopButtonsNode->getChildCount(); ++i) {
			// Only direct children are collected. The raw pointers are used by each later refresh,
			// so the buttons must live as long as this scene uses them.
			if (auto* button = nodeCast<GShopButton>(ShopButtonsNode->getChild(i)))
				Buttons.push_back(button);
		}
	}
	for (size_t i = 0; i < 3; ++i) {
		// These buttons are normally in Buttons as well, where they get their state; the pair only
		// decides which of the two is visible. A pair with a missing half is skipped in
		// showPairs().
		Pairs[i].Building = findPart<GShopButton>(ShopButtonsNode, NameId(PairNames[i][0]));
		Pairs[i].Feature = findPart<GShopButton>(ShopButtonsNode, NameId(PairNames[i][1]));
	}
	ScoreText = findPart<TextNode>(scene, NameId("ScoreText"));
	InfoPanel = findPart(scene, NameId("Hint1Node"));
	HighlightTemplate = findPart(scene, NameId("ShopButtonHLNode"));
}

void GShopScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

// Derives everything from the profile in a fixed order: first the money, which the buttons are
// compared with, then the buttons, then the pairs that read the buttons' state, and last the
// achievements. Without an active profile nothing changes.
void GShopScene::refreshShop(bool saveAchievements)
{
	CProfile* profile = activeProfile();
	if (!profile)
		return;
	const int32_t total = totalScore(*profile);
	const int32_t maxUnlocked = profile->getInt("MaxUnlockedLevelIndex");
	const std::vector<NameId> bought = boughtList(*profile);
	const GUpgradesConfiguration* configuration = upgrades();
	int64_t spent = 0;
	int counts[GroupCount] = {};
	for (NameId name : bought) {
		const GUpgrade* upgrade = configuration ? configuration->find(name) : nullptr;
		// A listed name that the configuration does not know costs nothing and counts for no
		// achievement.
		if (!upgrade)
			continue;
		spent += upgrade->getPrice();
		const int group = groupOf(name);
		if (group >= 0)
			++counts[group];
	}
	// With scores of 50,000 and upgrades bought for 12,000 and 8,000, 30,000 remain. The result
	// can be negative, for instance after the developer key in onKeyUp() has listed all upgrades
	// regardless of cost.
	Money = clampToInt(static_cast<int64_t>(total) - spent);
	if (ScoreText) {
		CApplication* application = findApplication();
		const CTextDictionary* dictionary = application ? application->getTextDictionary() : nullptr;
		const std::wstring money = formatThousands(Money, L',');
		ScoreText->setText(dictionary ? dictionary->format("Shop_ScoreTxt", money) : money);
	}
	for (GShopButton* button : Buttons) {
		const GUpgrade* upgrade = upgradeOf(button);
		if (upgrade && upgrade->isOffered(maxUnlocked)) {
			button->setLocked(false);
			const bool isBought = contains(bought, upgrade->getName());
			// The price may equal the money: with 30,000 left, an upgrade for 30,000 can be bought
			// and one for 30,001 cannot.
			button->setEnabled(!isBought && upgrade->getPrice() <= Money);
			button->setPrice(upgrade->getPrice());
			button->setBought(isBought);
		} else {
			// An upgrade that is unknown or not yet offered ends up here, even if the profile
			// lists it as bought; its price was still counted above.
			button->setBought(false);
			button->setPrice(0);
			button->setEnabled(false);
			button->setLocked(true);
		}
	}
	showPairs();

	GAchievementsTracker* tracker = gGameApplication ? gGameApplication->getAchievementsTracker() : nullptr;
	if (!tracker)
		return;
	// Keeps the scene alive while pop-ups are opened from the loop below.
	CSmartPointer<BaseNode> self(this);
	bool changed = false;
	for (int i = 0; i < GroupCount; ++i) {
		// The tracker is moved to the counted value rather than increased per purchase, so
		// repeating the refresh adds nothing. A count of 3 against a progress of 2 gives 1; a
		// count of 1 against 2 gives -1.
		const int32_t difference = clampToInt(static_cast<int64_t>(counts[i]) - tracker->getProgress(i));
		if (difference == 0)
			continue;
		changed = true;
		if (tracker->addProgress(i, difference))
			showAchievementUnlocked(i);
	}
	// buy() passes true, so that the progress is saved after a purchase even if it moved no
	// achievement.
	if (changed || saveAchievements)
		tracker->saveProgress();
}

void GShopScene::showPairs()
{
	for (const SPair& pair : Pairs) {
		if (!pair.Building || !pair.Feature)
			continue;
		// A locked building has its price set to 0, hence the separate test that keeps it visible.
		// Unlocked, it stays while it is unbought and costs something, say 5,000; once bought or
		// free it gives way to its feature.
		const bool buildingShown =
			pair.Building->isLocked() || (!pair.Building->isBought() && pair.Building->getPrice() > 0);
		pair.Building->setVisible(buildingShown);
		pair.Feature->setVisible(!buildingShown);
	}
}

void GShopScene::updateHighlights()
{
	CProfile* profile = activeProfile();
	if (!HighlightTemplate || !profile)
		return;
	const int32_t levelIndex = profile->getInt("LevelIndex");
	const std::vector<NameId> bought = boughtList(*profile);
	for (GShopButton* button : Buttons) {
		BaseNode* mark = findPart(button, NameId("ShopButtonHLNode"));
		const GUpgrade* upgrade = upgradeOf(button);
		// The mark appears one level early: an upgrade of level 5 is marked from effective level
		// number 4. Both sides are widened first, so that subtracting 1 cannot overflow.
		if (upgrade && static_cast<int64_t>(effectiveLevelNumber(levelIndex)) >=
				static_cast<int64_t>(upgrade->getLevel()) - 1) {
			// The mark is looked up by name before cloning, so a button that already has one keeps
			// it and repeated calls do not pile up copies.
			if (!mark)
				mark = HighlightTemplate->clone(button, nullptr);
			if (!mark)
				continue;
			mark->setPosition(irr::core::vector3df(0, 0, HighlightDepth));
			// Needed because the template is hidden on arrival, and a clone may start out hidden
			// like it.
			mark->setVisible(true);
			// Held during the state change, so that the mark stays valid even if the change takes
			// it off the button.
			CSmartPointer<BaseNode> keep(mark);
			mark->setState(NameId(contains(bought, upgrade->getName()) ? "Off" : "On"), nullptr, NameId());
		} else if (mark) {
			CSmartPointer<BaseNode> keep(mark);
			mark->setState(NameId("Off"), nullptr, NameId());
		}
	}
}

void GShopScene::hideInfo()
{
	CApplication* application = findApplication();
	// Tied to the dictionary just as showInfo() is: without one, neither method touches the panel.
	if (InfoPanel && application && application->getTextDictionary())
		InfoPanel->setVisible(false);
}

void GShopScene::showInfo(GShopButton* button)
{
	CApplication* application = findApplication();
	const CTextDictionary* dictionary = application ? application->getTextDictionary() : nullptr;
	if (!InfoPanel || !dictionary)
		return;
	const GUpgrade* upgrade = upgradeOf(button);
	if (!upgrade) {
		InfoPanel->setVisible(false);
		return;
	}
	const irr::core::vector3df& position = button->getPosition();
	// Placed at the middle of the button's width: a button at X 200 with a bounds X of 80 puts the
	// panel at 240. InfoDepth sets its Z.
	InfoPanel->setPosition(irr::core::vector3df(position.X + button->getBounds().X / 2, position.Y, InfoDepth));
	InfoPanel->setVisible(true);
	if (TextNode* title = findPart<TextNode>(InfoPanel, NameId("Title")))
		title->setText(dictionary->format("Shop_Cost", formatThousands(upgrade->getPrice(), L',')));
	if (TextNode* info = findPart<TextNode>(InfoPanel, NameId("Info")))
		info->setText(upgrade->getInfo());
}

bool GShopScene::showAchievementUnlocked(int achievement)
{
	CContentManager* content = getContentId().getOwner();
	// The smart pointer takes over the loaded scene, so the early return releases it too. A file
	// whose root is of another type is treated like one that failed to load.
	auto loaded = CSmartPointer<BaseNode>::adopt(content ? content->loadScene(PopUpFile) : nullptr);
	auto* popUp = nodeCast<GAchievementUnlockedScene>(loaded.get());
	if (!popUp) {
		getLogger()->logWithSource("Achievement pop-up not opened", PopUpFile, ELL_WARNING);
		return false;
	}
	popUp->setAchievement(achievement);
	playCue("AchievementUnlocked");
	return openScene(popUp, true, NameId("NavFrom"), NameId("NavTo"));
}

void GShopScene::prepareTutorial()
{
	const CProfile* profile = activeProfile();
	if (!profile || !profile->getBool("ShowTutorialOn"))
		return;
	const int32_t maxUnlocked = profile->getInt("MaxUnlockedLevelIndex");
	const char* path = nullptr;
	// Exact matches, not minimums: a player whose highest unlocked index has already moved from 2
	// to 3 no longer gets the first tutorial. The key kept here tells the leaving code which flag
	// to clear.
	if (maxUnlocked == 2 && profile->getBool("ShowTutorialShop1")) {
		path = Tutorial1File;
		TutorialFlagKey = "ShowTutorialShop1";
	} else if (maxUnlocked == 7 && profile->getBool("ShowTutorialShop2")) {
		path = Tutorial2File;
		TutorialFlagKey = "ShowTutorialShop2";
	}
	if (!path)
		return;
	// a file that cannot be opened still clears the flag on leaving: the player is not asked again
	Tutorial = GTutorial::openFileOn(this, findPart(this, NameId("Scene")), path);
}

// Also called when no tutorial is open, for example on the first arrival.
void GShopScene::endTutorial() { GTutorial::closeOn(this, Tutorial); }

void GShopScene::goBack() { closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo")); }

bool GShopScene::isShopButton(const BaseNode* control) const
{
	// onControlPressed() relies on this type test for its static_cast. The parent test keeps out
	// shop buttons placed elsewhere in the scene.
	return control && ShopButtonsNode && control->getParent() == ShopButtonsNode &&
		nodeCast<GShopButton>(const_cast<BaseNode*>(control));
}

void GShopScene::buy(GShopButton* button)
{
	CProfile* profile = activeProfile();
	const GUpgrade* upgrade = upgradeOf(button);
	// Compares with the money of the last refreshShop(). Nothing is deducted here; the refresh
	// below works out the new amount from the longer list.
	if (!profile || !upgrade || upgrade->getPrice() > Money)
		return;
	std::string list = profile->getString("BoughtUpgrades");
	// The separator goes only between names: "Cafe" followed by "Garden" gives "Cafe;Garden".
	if (!list.empty())
		list += ";";
	list += upgrade->getName().toString();
	profile->setString("BoughtUpgrades", list);
	// Both calls read the list back from the profile, so it must be stored before them.
	updateHighlights();
	refreshShop(true);
}

bool GShopScene::onTick(uint32_t milliseconds)
{
	GBaseSceneNode::onTick(milliseconds);
	// A false result from update() means the tutorial is over, so it is closed at once and not
	// updated on the next tick.
	if (Tutorial && !Tutorial->update(milliseconds))
		endTutorial();
	return true;
}

bool GShopScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	if (event->getToScene() != this)
		return false;
	CSmartPointer<BaseNode> self(this);
	if (HighlightTemplate)
		HighlightTemplate->setVisible(false);
	updateHighlights();
	refreshShop(false);
	hideInfo();
	// An earlier tutorial is closed first, because prepareTutorial() overwrites the pointer.
	endTutorial();
	prepareTutorial();
	return true;
}

bool GShopScene::onSceneTransitionFinished(CEventSceneTransitionFinished* event)
{
	GBaseSceneNode::onSceneTransitionFinished(event);
	if (event->getToScene() == this) {
		if (Tutorial)
			Tutorial->start();
		return true;
	}
	if (event->getFromScene() != this)
		return false;
	// Set only when prepareTutorial() picked a tutorial on arrival. Clearing the profile's flag
	// after the scene has been left keeps that tutorial from appearing on the next visit.
	if (!TutorialFlagKey.empty()) {
		if (CProfile* profile = activeProfile()) {
			profile->setBool(TutorialFlagKey.c_str(), false);
			getProfileManager()->saveUserProfiles();
		}
		TutorialFlagKey.clear();
	}
	endTutorial();
	return true;
}

bool GShopScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	CSmartPointer<BaseNode> self(this);
	BaseNode* control = event->getControl();
	if (named(control, "BackButton")) {
		goBack();
		return true;
	}
	if (named(control, "SkipTutorialButton")) {
		if (Tutorial) {
			// Only stops it; the closing is left to onTick(), once update() returns false, or to
			// leaving the scene.
			Tutorial->stop();
			// every later tutorial too; saved with the next save of the profile
			if (CProfile* profile = activeProfile())
				profile->setBool("ShowTutorialOn", false);
		}
		return false;
	}
	if (!isShopButton(control))
		return false;
	auto* button = static_cast<GShopButton*>(control);
	// Checked before buy(), which itself looks only at the price and would append an owned upgrade
	// a second time.
	if (button->isEnabled() && !button->isBought())
		buy(button);
	return false;
}

bool GShopScene::onControlHovered(CEventControlHovered* event)
{
	GBaseSceneNode::onControlHovered(event);
	auto* button = nodeCast<GShopButton>(event->getSecond());
	if (!button)
		return false;
	showInfo(button);
	return true;
}

bool GShopScene::onControlUnhovered(CEventControlUnhovered* event)
{
	GBaseSceneNode::onControlUnhovered(event);
	// Hides the panel whichever control the pointer left; only the return value depends on it
	// having been a shop button.
	hideInfo();
	return nodeCast<GShopButton>(event->getFirst()) != nullptr;
}

bool GShopScene::onKeyUp(CEventSystemKeyUp* event)
{
	const int key = event->getKeyCode();
	// Handled before the base class, unlike in the other scenes here. The developer key replaces
	// the bought list with all configured upgrades, without comparing prices with the money.
	if (gDeveloperMode && key == VirtualKeyU) {
		CSmartPointer<BaseNode> self(this);
		const GUpgradesConfiguration* configuration = upgrades();
		CProfile* profile = activeProfile();
		if (profile && configuration) {
			std::string all;
			for (const auto& [name, upgrade] : configuration->getUpgrades()) {
				if (!all.empty())
					all += ";";
				all += upgrade->getName().toString();
			}
			profile->setString("BoughtUpgrades", all);
		}
		refreshShop(true);
		return true;
	}
	if (key == VK_ESCAPE) {
		CSmartPointer<BaseNode> self(this);
		goBack();
		return true;
	}
	return GBaseSceneNode::onKeyUp(event);
}

} // namespace quellbay
