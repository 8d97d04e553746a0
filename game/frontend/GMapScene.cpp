/*
 * Runs the level map, where the position of a button in LocationButtons is the level's index in
 * the profile, in the score lists and in LocationRecords. On entry onActiveSceneChanged reads the
 * profile, selects a location, builds the records and then refreshes buttons, hint panels and
 * "PlayButton" from them. Hovering fills and places one of six hint panels, and pressing a
 * location stores the choice and may open the shop. A map tutorial is made on entry, started when
 * the transition ends, advanced by onTick and settled when the map is left.
 */
#include "game/frontend/GMapScene.h"

#include "engine/app/CApplication.h"
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/CLogger.h"
#include "engine/core/StringHelpers.h"
#include "engine/core/TextConversion.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/scene/SceneManager.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/properties/PropertyData.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GDeveloperMode.h"
#include "game/app/GGameApplication.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/frontend/GMapLocationButton.h"
#include "game/level/GLevelScores.h"
#include "game/level/GPathComponent.h"
#include "game/level/GProfileNumberList.h"
#include "game/level/GUpgrade.h"
#include "game/level/GUpgradesConfiguration.h"
#include "game/play/GTutorial.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

namespace {

// Letter and digit keys carry their ASCII codes: 85 is 'U', 49 to 53 are '1' to '5'. onKeyUp
// relies on the digits being consecutive.
constexpr int VirtualKeyU = 85;
constexpr int VirtualKeyDigit1 = 49;
constexpr int VirtualKeyDigit5 = 53;
// drawn above the map
constexpr float HintDepth = 3000;
// SHintPlacement::Arrow must be one of these names, or placeLevelHint hides all three arrows.
constexpr const char* HintArrows[] = {"Arrow", "ArrowL", "ArrowR"};

bool named(const BaseNode* node, const char* name) { return node && node->getName() == NameId(name); }

CProfile* activeProfile() { return getProfileManager() ? getProfileManager()->getActiveProfile() : nullptr; }

// The expert score is tested first, so it wins when both are reached. With Score 500 and
// ExpertScore 900, a result of 950 gives 2, 600 gives 1 and 400 gives 0. A level with no stored
// score gives 0.
int starsFor(const GLevelScores::SEntry& entry, const std::vector<int32_t>& scores, size_t index)
{
	if (index >= scores.size())
		return 0;
	if (scores[index] >= entry.ExpertScore)
		return 2;
	return scores[index] >= entry.Score ? 1 : 0;
}

GLevelScores::SEntry scoresOf(const std::string& levelName)
{
	GLevelScores* scores = gGameApplication ? gGameApplication->getLevelScores() : nullptr;
	return scores ? scores->lookup(levelName) : GLevelScores::SEntry();
}

// The list may be shorter than the map, and is empty without a profile, so callers must check the
// index before reading.
std::vector<int32_t> profileNumbers(const char* key)
{
	const CProfile* profile = activeProfile();
	return profile ? GProfileNumberList::read(profile->getStringW(key)) : std::vector<int32_t>();
}

// An empty path takes the picture off the sprite, which is how an upgrade without a usable icon
// ends up blank.
void showSprite(SpriteNode* sprite, const std::string& path)
{
	if (!sprite)
		return;
	CContentManager* content = gGameApplication ? gGameApplication->getContentManager() : nullptr;
	auto texture =
		CSmartPointer<AtlasTexture>::adopt(content && !path.empty() ? content->loadAtlasTexture(path, false) : nullptr);
	sprite->setAtlasTexture(texture.get());
}

} // namespace

// The pivot is the point of the panel that lands on the location, so a larger pivot X moves the
// panel further left. Panels 1 and 2, those without upgrades, use their own pivots and go sideways
// only near the left and right edges. The others also go sideways for y below 250, split at x 512:
// panel 3 at (600, 200) gets pivot (238, 81) and "ArrowR", while panel 1 there gets (92, 133) and
// "Arrow".
GMapScene::SHintPlacement GMapScene::hintPlacementFor(int panel, float x, float y)
{
	using irr::core::vector2df;
	if (panel <= 2) {
		if (x < 100)
			return {vector2df(-52, 43), "ArrowL"};
		if (x > 924)
			return {vector2df(238, 43), "ArrowR"};
		return {vector2df(92, 133), "Arrow"};
	}
	if (y < 250)
		return x < 512 ? SHintPlacement{vector2df(-52, 81), "ArrowL"} : SHintPlacement{vector2df(238, 81), "ArrowR"};
	if (x < 100)
		return {vector2df(-52, 81), "ArrowL"};
	if (x > 924)
		return {vector2df(238, 81), "ArrowR"};
	return {vector2df(92, 219), "Arrow"};
}

int GMapScene::locationOfObligatoryLevel(int32_t obligatoryLevel)
{
	// far beyond any map; keeps the arithmetic below in range
	if (obligatoryLevel < 1 || obligatoryLevel > GProfileNumberList::MaxEntries)
		return -1;
	const int level = obligatoryLevel - 1;
	// One mini game follows each run of seven levels, so one index is added per full seven. Level
	// 7 gives 6 + 0 = 6, level 8 gives 7 + 1 = 8 and passes over mini game location 7, and level
	// 15 gives 14 + 2 = 16.
	return level + level / 7;
}

std::string GMapScene::iconPathFor(const std::string& upgradeName)
{
	// The name becomes part of a path, so it is checked before it is joined to the folder. The
	// empty result makes showSprite clear the icon.
	if (!isPlainPathComponent(upgradeName)) {
		getLogger()->logWithSource("Upgrade name unusable as an icon file", upgradeName.c_str(), ELL_WARNING);
		return std::string();
	}
	return IconFolder + upgradeName + ".png";
}

GMapScene::GMapScene(const ContentId& id, BaseNode* parent, INodeOwner* owner) : GBaseSceneNode(id, parent, owner) {}

GMapScene::~GMapScene() { hideTutorial(); }

void GMapScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	BaseNode* scene = findChild(NameId("Scene"), 1);
	if (!scene)
		return;
	if (BaseNode* buttons = scene->findChild(NameId("LocationButtons"), 1)) {
		// Child order defines the level index. Children of other types are skipped and do not take
		// up an index.
		for (uint32_t i = 0; i < buttons->getChildCount(); ++i) {
			if (auto* location = nodeCast<GMapLocationButton>(buttons->getChild(i)))
				LocationButtons.push_back(location);
		}
	}
	PlayButton = nodeCast<ControlNode>(scene->findChild(NameId("PlayButton"), 1));
	// The nodes are named "LevelHint1Node" to "LevelHint6Node"; a missing one stays null and its
	// panel is not shown.
	for (int i = 0; i < HintPanelCount; ++i)
		LevelHints[i] = scene->findChild(NameId(("LevelHint" + std::to_string(i + 1) + "Node").c_str()), 1);
}

void GMapScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

BaseNode* GMapScene::getLevelHint(int panel) const
{
	return panel >= 1 && panel <= HintPanelCount ? LevelHints[panel - 1] : nullptr;
}

// The upper bound is one past the last index, so a result must be checked before it is used to
// index: with 32 locations, a stored 99 comes back as 32. Without a profile the value is 0.
int32_t GMapScene::clampedProfileIndex(const char* key) const
{
	const CProfile* profile = activeProfile();
	const int32_t value = profile ? profile->getInt(key) : 0;
	return std::clamp<int32_t>(value, -1, static_cast<int32_t>(LocationButtons.size()));
}

// Compares addresses only, so null or a control that is no location gives -1.
int GMapScene::indexOf(const BaseNode* button) const
{
	auto found = std::find(LocationButtons.begin(), LocationButtons.end(), button);
	return found == LocationButtons.end() ? -1 : static_cast<int>(found - LocationButtons.begin());
}

// True also for an index outside the records and for a location without upgrades, since all_of
// holds for an empty list. It reads LocationRecords, so buildLocationRecords has to run first.
bool GMapScene::allUpgradesBought(int index) const
{
	if (index < 0 || index >= static_cast<int>(LocationRecords.size()))
		return true;
	const SLocationRecord& record = LocationRecords[index];
	return std::all_of(record.UpgradeBought.begin(), record.UpgradeBought.end(), [](bool bought) { return bought; });
}

bool GMapScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	if (event->getToScene() != this)
		return false;
	// Holds a reference so that the scene outlives the calls made below.
	CSmartPointer<BaseNode> self(this);
	if (CContentManager* content = gGameApplication ? gGameApplication->getContentManager() : nullptr)
		content->releaseUnusedContent();
	CApplication* application = findApplication();
	if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr)
		sounds->playCue(NameId("MenuMusic"), true, 0);

	int32_t levelIndex = clampedProfileIndex("LevelIndex");
	const int32_t count = static_cast<int32_t>(LocationButtons.size());
	// The clamp lets the count itself through, so it is pulled back to the last location. A value
	// of -1 is kept and selects nothing.
	if (count > 0 && levelIndex >= count)
		levelIndex = count - 1;
	CProfile* profile = activeProfile();
	SelectedLocation = nullptr;
	float phase = 0;
	for (int32_t i = 0; i < count; ++i) {
		GMapLocationButton* location = LocationButtons[i];
		const bool selected = i == levelIndex;
		if (selected) {
			SelectedLocation = location;
			// Keeps the stored name in step with the selected index; nothing is saved to disk at
			// this point.
			if (profile)
				profile->setString("LevelName", location->getAssociatedLevelName());
		}
		location->setSelected(selected);
		location->startWave(phase);
		phase += 0.2f;
		// Neighbours start a fifth of the wave apart: 0, 0.2, 0.4, 0.6, 0.8, then 0 again. The
		// limit lies just under 1 because adding 0.2f five times need not give exactly 1.
		if (phase >= 0.999f)
			phase = 0;
	}
	// The order matters from here on. The old tutorial is closed before a new one takes its place,
	// and the records are built before the buttons, and last the play button, ask
	// allUpgradesBought.
	hideTutorial();
	prepareTutorial(event->getFromScene(), clampedProfileIndex("MaxUnlockedLevelIndex"));
	buildLocationRecords();
	refreshLocationButtons();
	showLevelHint(nullptr);
	if (PlayButton)
		PlayButton->setEnabled(allUpgradesBought(levelIndex));
	return true;
}

void GMapScene::buildLocationRecords()
{
	// Starts from fresh records, so upgrades are not added twice when the map is entered again.
	LocationRecords.assign(LocationButtons.size(), SLocationRecord());
	const int32_t max = clampedProfileIndex("MaxUnlockedLevelIndex");
	const std::vector<int32_t> scores = profileNumbers("Scores");
	const std::vector<int32_t> times = profileNumbers("Times");
	for (size_t i = 0; i < LocationButtons.size(); ++i) {
		const GLevelScores::SEntry entry = scoresOf(LocationButtons[i]->getAssociatedLevelName());
		SLocationRecord& record = LocationRecords[i];
		// The stored index counts as finished itself; the location after it is the next one to
		// play.
		record.Finished = static_cast<int32_t>(i) <= max;
		if (record.Finished)
			record.Time = i < times.size() ? times[i] : 0;
		else
			record.Time = std::clamp<int32_t>(entry.Time, 0, INT32_MAX / 1000) * 1000;
		record.Stars = starsFor(entry, scores, i);
	}
	const CProfile* profile = activeProfile();
	const std::vector<NameId> bought =
		profile ? splitList(profile->getString("BoughtUpgrades")) : std::vector<NameId>();
	const GUpgradesConfiguration* upgrades = gGameApplication ? gGameApplication->getUpgradesConfiguration() : nullptr;
	// Without a configuration the upgrade lists stay empty, and allUpgradesBought then answers
	// true for every location.
	if (!upgrades)
		return;
	for (const auto& [name, upgrade] : upgrades->getUpgrades()) {
		const int location = locationOfObligatoryLevel(upgrade->getObligatoryLevel());
		if (location < 0 || location >= static_cast<int>(LocationRecords.size()))
			continue;
		// Both lists grow together, so entry k of one belongs to entry k of the other. The upgrade
		// pointers are borrowed from the configuration and must not outlive it.
		LocationRecords[location].Upgrades.push_back(upgrade.get());
		LocationRecords[location].UpgradeBought.push_back(
			std::find(bought.begin(), bought.end(), upgrade->getName()) != bought.end());
	}
}

void GMapScene::refreshLocationButtons()
{
	const int32_t max = clampedProfileIndex("MaxUnlockedLevelIndex");
	const std::vector<int32_t> scores = profileNumbers("Scores");
	for (size_t i = 0; i < LocationButtons.size(); ++i) {
		GMapLocationButton* location = LocationButtons[i];
		const int index = static_cast<int>(i);
		// One location beyond the stored index is open: with a stored 2, indices 0 to 3 are
		// enabled and 4 onwards are grey.
		if (index > max + 1) {
			location->setEnabled(false);
		} else {
			location->setEnabled(true);
			// Must follow setEnabled, which resets the platform picture and decides whether this
			// call has an effect.
			location->setUpgradesBought(allUpgradesBought(index));
		}
		// Comes last so that green replaces the normal or red platform; a disabled location
		// ignores the call and stays grey.
		if (isMiniGameLocation(index))
			location->setMiniGame(true);
		location->setStar(starsFor(scoresOf(location->getAssociatedLevelName()), scores, i));
	}
}

void GMapScene::hideAllHints()
{
	for (BaseNode* panel : LevelHints) {
		if (panel)
			panel->setVisible(false);
	}
}

// A null button hides every panel. Otherwise one panel is shown and the others are left alone;
// hiding the previous one is up to onControlUnhovered.
void GMapScene::showLevelHint(GMapLocationButton* button)
{
	const int found = indexOf(button);
	const size_t index = found < 0 ? 0 : static_cast<size_t>(found);
	if (!button || index >= LocationRecords.size()) {
		hideAllHints();
		return;
	}
	const SLocationRecord& record = LocationRecords[index];
	const size_t upgrades = record.Upgrades.size();
	// Panels come in pairs by upgrade count: 1 and 2 for none, 3 and 4 for one, 5 and 6 for two or
	// more, the even one for a finished location. One upgrade on a finished level gives 3 + 1 = 4.
	const int panelNumber = (upgrades == 0 ? 1 : upgrades == 1 ? 3 : 5) + (record.Finished ? 1 : 0);
	BaseNode* panel = getLevelHint(panelNumber);
	if (!panel)
		return;
	panel->setVisible(true);
	const irr::core::vector3df& position = button->getPosition();
	placeLevelHint(panelNumber, irr::core::vector2df(position.X, position.Y));
	fillHint(panel, panelNumber, button, record);
}

// One routine serves all six panels: each part is looked up by name and skipped where the panel
// lacks it.
void GMapScene::fillHint(BaseNode* panel, int, GMapLocationButton* button, const SLocationRecord& record)
{
	CApplication* application = findApplication();
	CTextDictionary* dictionary = application ? application->getTextDictionary() : nullptr;
	auto text = [panel](const char* name) { return nodeCast<TextNode>(panel->findChild(NameId(name), 1)); };
	auto sprite = [panel](const char* name) { return nodeCast<SpriteNode>(panel->findChild(NameId(name), 1)); };
	if (TextNode* level = text("LevelText"))
		level->setText(button->getText());
	if (TextNode* time = text("TimeText")) {
		// A negative stored time is raised to 0, as the unsigned cast would otherwise turn it into
		// a huge one.
		const std::wstring shown = formatMinutesSeconds(static_cast<uint32_t>(std::max<int32_t>(record.Time, 0)));
		if (record.Finished)
			time->setText(shown);
		else
			time->setText(dictionary ? dictionary->format("Map_ExpertTime", shown) : shown);
	}
	if (TextNode* rank = text("RankText"))
		rank->setText(record.Stars == 2 ? L"%Map_RankExpert%" : L"%Map_RankGamer%");
	const char* placeTexts[] = {"Place1Text", "Place2Text"};
	const char* placeSigns[] = {"Place1Sign", "Place2Sign"};
	const char* icons[] = {"Icon1", "Icon2"};
	// The panel names the first two upgrades only, while allUpgradesBought still counts any
	// further ones.
	for (size_t k = 0; k < 2; ++k) {
		if (k < record.Upgrades.size()) {
			const std::string name = record.Upgrades[k]->getName().toString();
			if (TextNode* place = text(placeTexts[k]))
				place->setText(dictionary ? dictionary->lookup(name) : fromUtf8(name));
			showSprite(sprite(icons[k]), iconPathFor(name));
		}
		if (k < record.UpgradeBought.size())
			showSprite(sprite(placeSigns[k]), record.UpgradeBought[k] ? "scenes/images/Map/O.png" : "scenes/images/Map/N.png");
	}
}

void GMapScene::placeLevelHint(int panel, const irr::core::vector2df& position)
{
	BaseNode* node = getLevelHint(panel);
	if (!node)
		return;
	const SHintPlacement placement = hintPlacementFor(panel, position.X, position.Y);
	// The pivot chosen for this spot is set together with the location's own position, so the
	// panel's offset comes from the pivot alone.
	node->setPivotPoint(placement.Pivot);
	node->setPosition(irr::core::vector3df(position.X, position.Y, HintDepth));
	for (const char* arrow : HintArrows) {
		if (BaseNode* child = node->findChild(NameId(arrow), 1))
			child->setVisible(std::string(arrow) == placement.Arrow);
	}
}

bool GMapScene::onControlHovered(CEventControlHovered* event)
{
	GBaseSceneNode::onControlHovered(event);
	auto* location = nodeCast<GMapLocationButton>(event->getSecond());
	if (!location)
		return false;
	location->setSelected(true);
	showLevelHint(location);
	return true;
}

bool GMapScene::onControlUnhovered(CEventControlUnhovered* event)
{
	GBaseSceneNode::onControlUnhovered(event);
	// Done before the type check, so leaving any control clears the hints.
	hideAllHints();
	auto* location = nodeCast<GMapLocationButton>(event->getFirst());
	if (!location)
		return false;
	// The chosen location keeps its selector when the pointer moves away.
	if (location != SelectedLocation)
		location->setSelected(false);
	return true;
}

void GMapScene::closeBack() { closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo")); }

void GMapScene::openLoadingFor(GMapLocationButton* location)
{
	if (!location || location->getAssociatedLevelName().empty()) {
		getLogger()->log("Location without a level name: nothing to play", ELL_WARNING);
		return;
	}
	// A copy, so the name does not depend on the button while the new scene is being opened.
	const std::string levelName = location->getAssociatedLevelName();
	SceneNode* loading = openSceneFile(LoadingFile, false, NameId("NavFrom"), NameId("NavTo"));
	// The kind is checked because the static_cast does not check it; a failed open leaves null and
	// the name is not passed on.
	if (loading && loading->isKindOf(EGT_LOADING_LEVEL_SCENE))
		static_cast<GLoadingLevelScene*>(loading)->setLevelName(levelName);
}

// The index must be valid, as it is used unchecked; onControlPressed gets it from indexOf and
// turns -1 away.
void GMapScene::chooseLocation(int index)
{
	GMapLocationButton* location = LocationButtons[index];
	if (CProfile* profile = activeProfile()) {
		profile->setInt("LevelIndex", index);
		profile->setString("LevelName", location->getAssociatedLevelName());
		getProfileManager()->saveUserProfiles();
	}
	// The old selector goes off before the new one comes on, so pressing the chosen location again
	// leaves it selected.
	if (SelectedLocation)
		SelectedLocation->setSelected(false);
	SelectedLocation = location;
	location->setSelected(true);
	if (!PlayButton)
		return;
	PlayButton->setEnabled(allUpgradesBought(index));
	// An upgrade still to be bought has just disabled the button, and the player is sent to the
	// shop.
	if (!PlayButton->isEnabled())
		openSceneFile(ShopFile, false, NameId("NavFrom"), NameId("NavTo"));
}

// "ShowTutorialOn" switches both tutorials. The first is due at a stored index of 0, the second at
// 2 unless the player comes from the shop. TutorialKey is set before the file is opened and is
// read again when the map is left.
void GMapScene::prepareTutorial(const BaseNode* left, int32_t maxUnlocked)
{
	const CProfile* profile = activeProfile();
	if (!profile || !profile->getBool("ShowTutorialOn"))
		return;
	const char* path = nullptr;
	if (maxUnlocked == 0 && profile->getBool("ShowTutorialMap1")) {
		path = Tutorial1File;
		TutorialKey = "ShowTutorialMap1";
	} else if (maxUnlocked == 2 && (!left || !left->isKindOf(EGT_SHOP_SCENE)) && profile->getBool("ShowTutorialMap2")) {
		path = Tutorial2File;
		TutorialKey = "ShowTutorialMap2";
	}
	if (!path)
		return;
	// a file that cannot be opened still clears the key on leaving: the player is not asked again
	Tutorial = GTutorial::openFileOn(this, findChild(NameId("Scene"), 1), path);
}

void GMapScene::hideTutorial() { GTutorial::closeOn(this, Tutorial); }

bool GMapScene::onTick(uint32_t milliseconds)
{
	GBaseSceneNode::onTick(milliseconds);
	// Dropping a tutorial that has run out matters beyond memory: an empty Tutorial with
	// TutorialKey set is what onSceneTransitionFinished takes as shown.
	if (Tutorial && !Tutorial->update(milliseconds))
		hideTutorial();
	return true;
}

bool GMapScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	// Opening or closing scenes below may drop other references to this one, so one is held until
	// the handler returns.
	CSmartPointer<BaseNode> self(this);
	const BaseNode* control = event->getControl();
	if (named(control, "SkipTutorialButton")) {
		if (Tutorial) {
			Tutorial->stop();
			// Skipping turns off the switch for both tutorials, not just the key of this one.
			if (CProfile* profile = activeProfile())
				profile->setBool("ShowTutorialOn", false);
		}
		return false;
	}
	if (named(control, "BackButton")) {
		closeBack();
		return true;
	}
	if (named(control, "ShopButton")) {
		openSceneFile(ShopFile, false, NameId("NavFrom"), NameId("NavTo"));
		return true;
	}
	if (named(control, "PlayButton")) {
		if (gGameApplication)
			gGameApplication->onLevelBreak(std::string());
		if (SelectedLocation)
			openLoadingFor(SelectedLocation);
		return true;
	}
	const int index = indexOf(control);
	if (index < 0)
		return false;
	chooseLocation(index);
	return true;
}

bool GMapScene::onSceneTransitionFinished(CEventSceneTransitionFinished* event)
{
	GBaseSceneNode::onSceneTransitionFinished(event);
	if (event->getToScene() == this) {
		const BaseNode* from = event->getFromScene();
		const int32_t levelIndex = clampedProfileIndex("LevelIndex");
		// the comic before a mini game goes straight on into it; the auction's
		// comic is opened by its own level
		if (from && from->isKindOf(EGT_COMICS_SCENE) && (levelIndex == 7 || levelIndex == 15 || levelIndex == 31)) {
			CSmartPointer<BaseNode> self(this);
			if (SelectedLocation && !SelectedLocation->getAssociatedLevelName().empty())
				openLoadingFor(SelectedLocation);
		} else if (Tutorial) {
			// The tutorial made on entry waits until the transition is over before it starts
			// running.
			Tutorial->start();
		}
		return true;
	}
	if (event->getFromScene() != this)
		return false;
	// a tutorial that ran out, or none made from an opened key, is not shown again
	CProfile* profile = activeProfile();
	// Has to be tested before hideTutorial below, which would make a tutorial still running look
	// like one that ran out. One cut short by leaving keeps its key and can come up again.
	if (!Tutorial && !TutorialKey.empty() && profile) {
		profile->setBool(TutorialKey, false);
		if (!profile->save())
			getLogger()->log("Unable to save the profile after the map tutorial", ELL_ERROR);
	}
	hideTutorial();
	return true;
}

bool GMapScene::onKeyUp(CEventSystemKeyUp* event)
{
	const int key = event->getKeyCode();
	if (gDeveloperMode && key >= VirtualKeyDigit1 && key <= VirtualKeyDigit5) {
		CSmartPointer<BaseNode> self(this);
		if (CContentManager* content = gGameApplication ? gGameApplication->getContentManager() : nullptr)
			content->releaseUnusedContent();
		// Key '3' has code 51, and 51 - 49 + 1 gives "scenes/ComicsScene3.kscn".
		const std::string path = "scenes/ComicsScene" + std::to_string(key - VirtualKeyDigit1 + 1) + ".kscn";
		openSceneFile(path, false, NameId("NavFrom"), NameId("NavTo"));
		return true;
	}
	if (key == VK_ESCAPE) {
		CSmartPointer<BaseNode> self(this);
		closeBack();
		return true;
	}
	return GBaseSceneNode::onKeyUp(event);
}

bool GMapScene::onKeyDown(CEventSystemKeyDown* event)
{
	if (gDeveloperMode && event->getKeyCode() == VirtualKeyU) {
		CProfile* profile = activeProfile();
		const int32_t max = clampedProfileIndex("MaxUnlockedLevelIndex");
		// Stops at the last index: with 32 locations the stored value goes no higher than 31.
		if (profile && max + 1 < static_cast<int32_t>(LocationButtons.size())) {
			profile->setInt("MaxUnlockedLevelIndex", max + 1);
			getProfileManager()->saveUserProfiles();
		}
		refreshLocationButtons();
		return true;
	}
	return GBaseSceneNode::onKeyDown(event);
}

} // namespace quellbay
