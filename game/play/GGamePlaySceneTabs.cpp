// The action panel's tabs: what each shows for the selected building.
#include "game/play/GGamePlayScene.h"

#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/StringHelpers.h"
#include "engine/nodes/BaseProgressBarNode.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TabSceneNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/ControlNode.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GPurchaseOption.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace korvix;

namespace quellbay {

namespace {

// Fills the action panel's tabs from the selected building, the level configuration and the text
// dictionary, and leaves a tab untouched when one it needs is missing. refreshAllTabs brings lists
// and tabs up to date after a change in stock, and buildFromList starts a construction and moves
// on to the building tab. fillBuildingInfo draws the information block shared by the place,
// building, buy and offer tabs. fillPurchaseList has to run before updateMaterialsTab and
// updateWorkersTab can price anything, as it attaches the options they read. Parts are looked up
// by name on each call.
template <class TNode = BaseNode>
TNode* partOf(const BaseNode* parent, const char* name)
{
	return findPart<TNode>(parent, NameId(name));
}

// This and the next three helpers accept null, so a part that partOf did not find can be passed on
// without a check.
void setText(TextNode* node, const std::wstring& text)
{
	if (node)
		node->setText(text);
}

void showIf(BaseNode* node, bool visible)
{
	if (node)
		node->setVisible(visible);
}

void enableIf(ControlNode* control, bool enabled)
{
	if (control)
		control->setEnabled(enabled);
}

void setTemplate(ControlNode* control, const char* name)
{
	if (control)
		control->setTemplateNameId(NameId(name));
}

// Rounds halves up, 1249.5 to 1250. The cast does not clamp, so the value has to fit the integer.
int32_t rounded(float value) { return static_cast<int32_t>(std::floor(value + 0.5f)); }

std::wstring grouped(int32_t value) { return formatThousands(value, L','); }

// The building must not be null; the button functions check it before they ask.
bool isReady(const GBuildingNode* building, int32_t feature)
{
	return building->getFeatureState(feature) == GFeatureState::ES_READY;
}

// The picture as a fresh atlas texture of the content manager; null when it does not load.
CSmartPointer<AtlasTexture> loadPicture(const std::string& path)
{
	// The smart pointer takes over the loaded reference. Callers pass its raw pointer straight
	// from a temporary, which ends with their statement, so the sprite has to hold a reference of
	// its own.
	CContentManager* content = gGameApplication ? gGameApplication->getContentManager() : nullptr;
	return CSmartPointer<AtlasTexture>::adopt(content ? content->loadAtlasTexture<AtlasTexture>(path, false) : nullptr);
}

// A running delivery or training: the bar fills as its countdown runs down.
void showCountdownBar(const BaseNode* progressNode, float total, float countdown)
{
	// With a total of 30 and 12 left on the countdown, the bar stands at 18 of 30.
	if (auto* bar = partOf<BaseProgressBarNode>(progressNode, "ProgressBar")) {
		bar->setMaxValue(total);
		bar->setValue(total - countdown);
	}
}

// Prices the purchase options of a list; none can be bought while the previous one still runs.
void updatePurchaseOptions(ListNode* list, bool running, float money, float priceFactor, CTextDictionary* dictionary,
	std::wstring (*amountText)(int32_t))
{
	for (int32_t i = 0; i < list->getItemCount(); ++i) {
		// The objects were attached by fillPurchaseList; an item that carries something else keeps
		// its state and texts.
		const auto* option = dynamic_cast<const GPurchaseOption*>(list->getItemObject(i));
		if (!option)
			continue;
		// A price of 200 with a factor of 1.5 costs 300, so 299 leaves the item disabled. The
		// comparison uses the exact price, while the text below shows it without its fraction.
		const float price = option->getPrice() * priceFactor;
		list->setItemEnabled(i, !running && money >= price);
		list->setItemText(i, 0, amountText(static_cast<int32_t>(option->getAmount())));
		list->setItemText(i, 1, dictionary->format("MoneyDollar", grouped(static_cast<int32_t>(price))));
	}
	list->updateElements();
}

// Exists as a function so that it can be passed as amountText: worker counts get no thousands
// separator, while material amounts use grouped.
std::wstring plainNumber(int32_t value) { return std::to_wstring(value); }

} // namespace

CTextDictionary* GGamePlayScene::textDictionary() const
{
	CApplication* application = findApplication();
	return application ? application->getTextDictionary() : nullptr;
}

// Visibility and enabling go together here. A button that should be visible but disabled therefore
// needs its setEnabled after this call, or showIf instead. Nodes that are not controls only change
// visibility.
void GGamePlayScene::showControl(BaseNode* node, bool shown)
{
	if (!node)
		return;
	node->setVisible(shown);
	if (auto* control = dynamic_cast<ControlNode*>(node))
		control->setEnabled(shown);
}

// --- the tab of the selection

void GGamePlayScene::fillPlaceTab()
{
	GBuildingNode* building = Level ? Level->getSelectedBuilding() : nullptr;
	const GLevelConfiguration* configuration = levelConfiguration();
	if (!PlaceTab || !configuration || !building || !building->getConfiguration())
		return;
	// One button both offers the building and takes the offer back, so its look follows isForSale.
	// Only the level's selling rule enables it here; setupHotelButtons also asks for a building
	// without problems.
	if (auto* sell = partOf<ControlNode>(PlaceTab, "SellButton")) {
		setTemplate(sell, building->isForSale() ? "Game_UnSellButton" : "Game_SellButton");
		sell->setEnabled(configuration->isSellOn());
	}
	fillBuildingInfo(partOf(PlaceTab, "BuildingInfoNode"), building->getConfiguration(), building, true);
}

// Shows at most one of four groups. A running task wins and shows the progress node; otherwise a
// hotel gets hotel or service buttons, types from ET_RESTORED upwards get the service buttons, and
// the remaining types the joy buttons.
void GGamePlayScene::fillBuildingTab()
{
	GBuildingNode* building = Level ? Level->getSelectedBuilding() : nullptr;
	GBuildingConfiguration* configuration = building ? building->getConfiguration() : nullptr;
	if (!BuildingTab || !BuildingProgressNode || !configuration || !levelConfiguration())
		return;
	BaseNode* hotelButtons = partOf(BuildingTab, "HotelButtonsNode");
	BaseNode* joyButtons = partOf(BuildingTab, "JoyButtonsNode");
	BaseNode* serviceButtons = partOf(BuildingTab, "CustomServiceButtonsNode");
	// Everything is hidden first, so no group of an earlier selection or state stays beside the
	// new one.
	for (BaseNode* node : {hotelButtons, joyButtons, serviceButtons, static_cast<BaseNode*>(BuildingProgressNode)})
		showControl(node, false);
	const int32_t state = building->getState();
	if (state != GBuildingNode::ES_IDLE && state != GBuildingNode::ES_SERVING) {
		// Construction, demolition and work can be aborted; any other running state, such as a
		// feature, shows its bar without the button.
		showIf(partOf(BuildingProgressNode, "AbortButton"),
			state == GBuildingNode::ES_CONSTRUCTION || state == GBuildingNode::ES_DEMOLITION || state == GBuildingNode::ES_WORK);
		if (auto* bar = partOf<BaseProgressBarNode>(BuildingProgressNode, "ProgressBar")) {
			// Task progress is taken as a fraction, so 0.25 fills a quarter of the bar.
			bar->setMaxValue(1.f);
			bar->setValue(building->getTaskProgress());
		}
		// Both start empty because getTaskTexts leaves them alone for a state it has no text for;
		// the old texts are then cleared instead of kept.
		std::wstring title;
		std::wstring hint;
		getTaskTexts(building, title, hint);
		setText(partOf<TextNode>(BuildingProgressNode, "Text"), title);
		setText(BuildingProgressHint, hint);
		setText(BuildingHint, std::wstring());
		showControl(BuildingProgressNode, true);
	} else if (configuration->getType() == GBuildingConfiguration::ET_HOTEL) {
		const int32_t problem = building->getProblem();
		// A broken hotel stays with the ordinary buttons because the repair button is one of them.
		// Other problems are handled through the single service button below.
		if (problem == GBuildingNode::EP_NONE || problem == GBuildingNode::EP_BROKEN) {
			if (hotelButtons) {
				setupHotelButtons(building, hotelButtons);
				showControl(hotelButtons, true);
			}
		} else if (serviceButtons) {
			// a dirty hotel or one that waits for a service asks for it here, whatever an
			// earlier building left on the button
			auto* serve = partOf<ControlNode>(serviceButtons, "CustomServeButton");
			if (problem == GBuildingNode::EP_NEEDS_SERVICE_5)
				setTemplate(serve, "Game_CafeOrderButton");
			showControl(serve, true);
			showControl(serviceButtons, true);
		}
	} else if (configuration->getType() >= GBuildingConfiguration::ET_RESTORED) {
		if (serviceButtons) {
			setupCustomServiceButtons(building, serviceButtons);
			showControl(serviceButtons, true);
		}
	} else if (joyButtons) {
		setupJoyButtons(building, joyButtons);
		showControl(joyButtons, true);
	}
	// Runs for every branch above, so the information is also current during a running task.
	fillBuildingInfo(partOf(BuildingTab, "BuildingInfoNode"), configuration, building, true);
}

void GGamePlayScene::setupHotelButtons(GBuildingNode* building, BaseNode* node)
{
	const GBuildingConfiguration* configuration = building ? building->getConfiguration() : nullptr;
	const GLevelConfiguration* level = levelConfiguration();
	if (!configuration || !node || !level)
		return;
	// Level 0 marks a place with nothing built on it, which can be neither upgraded nor destroyed.
	const bool built = configuration->getLevel() > 0;
	const int32_t problem = building->getProblem();
	if (auto* upgrade = partOf<ControlNode>(node, "UpgradeButton")) {
		const GBuildingsConfiguration* buildings = gGameApplication ? gGameApplication->getBuildingsConfiguration() : nullptr;
		const GBuildingConfiguration* next = buildings ? buildings->find(configuration->getNextLevelName()) : nullptr;
		upgrade->setVisible(built);
		// The price check is made for the next level's configuration, not the present one. A hotel
		// that is for sale or has a problem cannot be upgraded, whatever the stock.
		upgrade->setEnabled(!building->isForSale() && problem == GBuildingNode::EP_NONE && Level->canAffordBuilding(next));
	}
	if (auto* destroy = partOf<ControlNode>(node, "DestroyButton")) {
		destroy->setVisible(built);
		// Destroying takes free workers: a cost of 3 is met by exactly 3.
		destroy->setEnabled(configuration->getDestroyWorkersCost(level) <= Level->getWorkers());
	}
	if (auto* sell = partOf<ControlNode>(node, "SellButton")) {
		sell->setVisible(true);
		// A building with a problem cannot be put up for sale, even where the level allows
		// selling.
		sell->setEnabled(level->isSellOn() && problem == GBuildingNode::EP_NONE);
		setTemplate(sell, building->isForSale() ? "Game_UnSellButton" : "Game_SellButton");
	}
	// Only a broken hotel can be repaired, and materials and workers must both suffice. The button
	// is disabled otherwise, not hidden.
	enableIf(partOf<ControlNode>(node, "RepairButton"),
		problem == GBuildingNode::EP_BROKEN && configuration->getRepairMaterialsCost(level) <= Level->getMaterials()
			&& configuration->getRepairWorkersCost(level) <= Level->getWorkers());
	showControl(partOf(node, "CustomAction1Button"), false);
}

// The one button serves two purposes in a fixed order: restoring while that is needed, otherwise
// the first active feature once unlocked. With neither, it is hidden.
void GGamePlayScene::setupCustomServiceButtons(GBuildingNode* building, BaseNode* node)
{
	auto* serve = partOf<ControlNode>(node, "CustomServeButton");
	const GBuildingConfiguration* configuration = building ? building->getConfiguration() : nullptr;
	if (!serve || !configuration || !Level)
		return;
	if (building->getProblem() == GBuildingNode::EP_NEEDS_RESTORING) {
		// shown again: a building before may have hidden it
		serve->setVisible(true);
		setTemplate(serve, "Game_RestoreButton");
		// Restoring is checked against the building's own configuration, as there is no next level
		// to look up.
		serve->setEnabled(Level->canAffordBuilding(configuration));
		return;
	}
	const GActiveFeature* feature = configuration->getActiveFeature(0);
	if (feature && building->isFeatureUnlocked(0)) {
		serve->setVisible(true);
		serve->setTemplateNameId(feature->getButtonName());
		// Money and readiness are both needed. refreshHud comes back here through refreshAllTabs,
		// so the button follows the money while the tab is open.
		serve->setEnabled(Level->getMoney() >= feature->getMoneyCost() && isReady(building, 0));
		return;
	}
	serve->setVisible(false);
}

void GGamePlayScene::setupJoyButtons(GBuildingNode* building, BaseNode* node)
{
	const GBuildingConfiguration* configuration = building ? building->getConfiguration() : nullptr;
	const GLevelConfiguration* level = levelConfiguration();
	if (!configuration || !node || !level)
		return;
	if (auto* destroy = partOf<ControlNode>(node, "DestroyButton")) {
		destroy->setVisible(configuration->getLevel() > 0);
		destroy->setEnabled(configuration->getDestroyWorkersCost(level) <= Level->getWorkers());
	}
	// The sell button is hidden without condition; this group offers no sale.
	showIf(partOf(node, "SellButton"), false);
	// One active feature blocks both buttons, so two features of a building cannot be started side
	// by side.
	const bool canUse = building->getFeatureState(0) != GFeatureState::ES_ACTIVE
		&& building->getFeatureState(1) != GFeatureState::ES_ACTIVE;
	const size_t features = configuration->getActiveFeatures().size();
	auto* first = partOf<ControlNode>(node, "ActiveFeature1Button");
	if (first && features >= 1) {
		first->setVisible(true);
		// The template is set before the progress, since setFeatureButtonProgress works on the
		// sprites inside it.
		first->setTemplateNameId(configuration->getActiveFeature(0)->getButtonName());
		if (building->isFeatureUnlocked(0)) {
			first->setEnabled(canUse && isReady(building, 0));
			// The value -1 tells setFeatureButtonProgress that there is no recharge to draw.
			setFeatureButtonProgress(first, isReady(building, 0) ? -1.f : building->getFeatureProgress(0));
		} else {
			// A locked first feature keeps its own look and is only disabled, whereas a locked
			// second one gets a separate template and a lock picture.
			first->setEnabled(false);
		}
	} else {
		showIf(first, false);
	}
	auto* second = partOf<ControlNode>(node, "ActiveFeature2Button");
	if (second && features >= 2) {
		second->setVisible(true);
		auto* added = partOf<SpriteNode>(second, "AddImage");
		if (building->isFeatureUnlocked(1)) {
			second->setTemplateNameId(configuration->getActiveFeature(1)->getButtonName());
			second->setEnabled(canUse && isReady(building, 1));
			setFeatureButtonProgress(second, isReady(building, 1) ? -1.f : building->getFeatureProgress(1));
			// Removes the lock picture that was set while the feature was still locked.
			if (added)
				added->setAtlasTexture(nullptr);
		} else {
			setTemplate(second, "Game_U");
			// The picture's name is built from the display name: Zoo leads to
			// ZooFeature2ButtonLock.png, so a renamed building needs a renamed picture.
			if (added)
				added->setAtlasTexture(
					loadPicture("scenes/images/GameMenu/Buttons/" + configuration->getDisplayName() + "Feature2ButtonLock.png").get());
			second->setEnabled(false);
		}
	} else {
		showIf(second, false);
	}
	// Two buttons stand 121 apart, which leaves a gap of 2 at the width of 119. A single one moves
	// to 625, about the middle of 564 and 685.
	if (first && second && first->isVisible()) {
		if (second->isVisible()) {
			first->setPosition(irr::core::vector3df(564, 10, 0));
			second->setPosition(irr::core::vector3df(685, 10, 0));
		} else {
			first->setPosition(irr::core::vector3df(625, 10, 0));
		}
	}
	// Shown only for buildings whose serve area brings an income bonus. Cleaning is charged at the
	// repair costs, so it needs a dirty building and enough of both materials and workers.
	if (auto* clean = partOf<ControlNode>(node, "CleanButton")) {
		clean->setVisible(configuration->getServeAreaIncomeBonus() > 0.f);
		clean->setEnabled(building->getProblem() == GBuildingNode::EP_DIRTY
			&& configuration->getRepairMaterialsCost(level) <= Level->getMaterials()
			&& configuration->getRepairWorkersCost(level) <= Level->getWorkers());
	}
}

void GGamePlayScene::setFeatureButtonProgress(BaseNode* button, float value)
{
	auto* control = dynamic_cast<ControlNode*>(button);
	BaseNode* instance = control ? control->getTemplateRoot() : nullptr;
	// The sprites are found by position, cover first and fill second, so a button template has to
	// keep that order.
	if (!instance || instance->getChildCount() < 2)
		return;
	// the cover and the fill sprite of a 119 x 101 button
	auto* cover = nodeCast<SpriteNode>(instance->getChild(0));
	auto* fill = nodeCast<SpriteNode>(instance->getChild(1));
	if (!cover || !fill)
		return;
	constexpr float Width = 119.f;
	constexpr float Height = 101.f;
	cover->setImageStretchY(3);
	// A negative value means nothing is recharging: the cover takes the whole button and the fill
	// disappears.
	if (value < 0.f) {
		cover->setBounds(irr::core::vector3df(Width, Height, 0));
		fill->setVisible(false);
		return;
	}
	// The edge between cover and fill rises as the value grows: 0 puts it at 96, 0.5 at 50 and 1
	// at 5. For values from 0 to 1 neither part disappears, as at least 5 units remain for each.
	const float edge = std::floor((1.f - value) * 91.f) + 5.f;
	cover->setBounds(irr::core::vector3df(Width, edge, 0));
	fill->setVisible(true);
	fill->setPosition(irr::core::vector3df(0, edge, 0.01f));
	// The fill takes what the cover leaves, so the two heights add up to 101 again: an edge of 50
	// gives the fill 51.
	fill->setBounds(irr::core::vector3df(Width, Height - edge, 0));
	fill->setImagePivotPoint(irr::core::vector2df(0, edge));
	fill->setImageStretchY(3);
}

// Writes title and hint together or neither: without a configuration, a dictionary or a known
// state the caller's strings stay as they were.
void GGamePlayScene::getTaskTexts(GBuildingNode* building, std::wstring& title, std::wstring& hint)
{
	const GBuildingConfiguration* configuration = building ? building->getConfiguration() : nullptr;
	CTextDictionary* dictionary = textDictionary();
	if (!configuration || !dictionary)
		return;
	const int32_t type = configuration->getType();
	const char* titleKey = nullptr;
	switch (building->getState()) {
	case GBuildingNode::ES_CONSTRUCTION:
		// A level above 1 under construction is an upgrade; level 1 is a new building.
		titleKey = configuration->getLevel() > 1 ? "InProgress_Upgrade" : "InProgress_Building";
		break;
	case GBuildingNode::ES_DEMOLITION:
		titleKey = "InProgress_Destroy";
		break;
	case GBuildingNode::ES_WORK:
		// Types 3 to 7 have titles of their own, where 4, 6 and 7 borrow the one for building.
		// Work on any other type is titled as a repair.
		if (type == 3)
			titleKey = "FishingCenterInProgress";
		else if (type == 4 || type == 6 || type == 7)
			titleKey = "InProgress_Building";
		else if (type == 5)
			titleKey = "PyramidInProgress";
		else
			titleKey = "InProgress_Repare";
		break;
	case GBuildingNode::ES_FEATURE:
		titleKey = type == 5 ? "PyramidConfInProgress" : "InProgress_Feature";
		break;
	default:
		// Leaves before the lookup, so the key is set whenever the code below uses it.
		return;
	}
	title = dictionary->lookup(titleKey);
	// The hint's key is the title's key with Hint added, as in InProgress_DestroyHint. A new title
	// key therefore needs a second entry in the dictionary.
	hint = dictionary->lookup(std::string(titleKey) + "Hint");
}

void GGamePlayScene::fillBuyTab()
{
	GBuildingNode* building = Level ? Level->getSelectedBuilding() : nullptr;
	CTextDictionary* dictionary = textDictionary();
	if (!BuyTab || !levelConfiguration() || !building || !building->getConfiguration() || !dictionary)
		return;
	// Whether the building can be bought is left to the level; the price shown next is rounded and
	// plays no part in it.
	enableIf(partOf<ControlNode>(BuyTab, "BuyButton"), Level->canBuyBuilding(building));
	setText(partOf<TextNode>(BuyTab, "PriceText"), dictionary->format("MoneyDollar", grouped(rounded(building->getPrice()))));
	fillBuildingInfo(partOf(BuyTab, "BuildingInfoNode"), building->getConfiguration(), building, true);
}

void GGamePlayScene::fillOfferTab()
{
	GBuildingNode* building = Level ? Level->getSelectedBuilding() : nullptr;
	CTextDictionary* dictionary = textDictionary();
	if (!OfferTab || !levelConfiguration() || !building || !building->getConfiguration() || !dictionary)
		return;
	// Shows the offer made for the building, not the value from getPrice that the buy tab shows.
	setText(partOf<TextNode>(OfferTab, "OfferPriceText"), dictionary->format("MoneyDollar", grouped(building->getOfferPrice())));
	fillBuildingInfo(partOf(OfferTab, "BuildingInfoNode"), building->getConfiguration(), building, true);
}

// --- the building information block

void GGamePlayScene::fillBuildingInfo(BaseNode* info, const GBuildingConfiguration* configuration, GBuildingNode* building,
	bool fullDescription)
{
	// The configuration may differ from the one the building has now: price, income and served
	// guests are all asked for the configuration passed in. Ownership, features income and
	// problems always come from the building itself.
	CTextDictionary* dictionary = textDictionary();
	if (!dictionary || !info || !building || !configuration)
		return;
	auto* stats = partOf<TextNode>(info, "StatsText");
	BaseNode* afterUpgrade = partOf(info, "AfterUpgradeNode");
	BaseNode* broken = partOf(info, "BrokenNode");
	BaseNode* description = partOf(info, "DescriptionNode");
	// The optional parts are hidden first and shown again only where their conditions hold, so
	// nothing of the previous building remains.
	for (BaseNode* node : {static_cast<BaseNode*>(stats), afterUpgrade, broken, description})
		showIf(node, false);

	auto* name = partOf<TextNode>(info, "NameText");
	const std::wstring displayName = dictionary->lookup(configuration->getDisplayName());
	const std::wstring price = dictionary->format("MoneyDollar", grouped(rounded(building->getPrice(configuration))));
	if (name) {
		name->setText(displayName + L": " + price);
		// The line count is only known after the text is set. If name and price wrap together, the
		// price moves to a line of its own instead of breaking anywhere.
		if (name->getLineCount() > 1)
			name->setText(displayName + L":\n" + price);
	}

	const GLevelConfiguration* level = levelConfiguration();
	std::wstring statistics;
	if (configuration->getLevel() > 0 && stats) {
		const int32_t income = rounded(building->getIncome(configuration));
		const int32_t extra = rounded(building->getFeaturesIncome());
		// A negative income still gets its line, but a features income is appended only when it is
		// positive: 1200 and 300 show as 1,200 + the formatted 300.
		if (income != 0 || extra != 0) {
			std::wstring value = grouped(income);
			if (extra > 0)
				value += L" + " + dictionary->format("MoneyDollar", grouped(extra));
			statistics += dictionary->format("GamePlay_Income", value) + L"\n";
			stats->setVisible(true);
		}
		const int32_t base = configuration->getGuestsCount(nullptr);
		// Asked with the level, the count includes what the level changes; without it, the plain
		// value. With 40 and 50 the text shows 40 + 10.
		const int32_t total = configuration->getGuestsCount(level);
		if (base > 0) {
			std::wstring value = dictionary->format("GuestsSign", grouped(base));
			if (total != base)
				value += L" + " + dictionary->format("GuestsSign", grouped(total - base));
			statistics += dictionary->format("GamePlay_Guests", value) + L"\n";
		}
		if (configuration->getServeIncome() > 0.f) {
			// The flag asks for the boosted number. 12 served and 15 boosted show as 12 + 3.
			const int32_t served = building->getServedGuests(configuration, false);
			const int32_t boosted = building->getServedGuests(configuration, true);
			std::wstring value = dictionary->format("GuestsSign", std::to_wstring(served));
			if (boosted != served)
				value += L" + " + dictionary->format("GuestsSign", std::to_wstring(boosted - served));
			statistics += dictionary->format("GamePlay_ServedGuests", value) + L"\n";
		}
		// Set even when the text is empty, which clears old lines. It has to come before the
		// description is placed, because that reads the text height.
		stats->setText(statistics);
	}

	auto* descriptionText = partOf<TextNode>(description, "Text");
	if (descriptionText && !configuration->getDescription().empty()) {
		// The text of a hovered feature replaces the building's description; when no feature
		// matches, the full or the short description is used.
		const GActiveFeature* feature = configuration->getActiveFeature(HoveredFeature);
		if (feature)
			descriptionText->setText(feature->getInfoText());
		else
			descriptionText->setText(fullDescription ? configuration->getFullDescription() : configuration->getDescription());
		description->setVisible(true);
		// Only Y changes, always from the text above. With the statistics at Y 40 and 60 high, the
		// description goes to 94, or to 83 when its vertical alignment is 1. Without statistics it
		// follows 15 below the name, or 22 below the top of the statistics node when there is no
		// name.
		irr::core::vector3df position = description->getPosition();
		if (stats) {
			if (descriptionText->getTextVAlign() == 1)
				position.Y = stats->getPosition().Y + stats->getTextHeight() - 17.f;
			else if (statistics.empty())
				position.Y = name ? name->getPosition().Y + name->getTextHeight() + 15.f : stats->getPosition().Y + 22.f;
			else
				position.Y = stats->getPosition().Y + stats->getTextHeight() - 6.f;
		}
		description->setPosition(position);
	}

	if (building->isOwned()) {
		const GBuildingsConfiguration* buildings = Level ? Level->getBuildingsConfiguration() : nullptr;
		const GBuildingConfiguration* next = buildings ? buildings->find(configuration->getNextLevelName()) : nullptr;
		if (building->isOperating()) {
			// The preview of the next level appears only for operating hotels that have one; a
			// hotel at its last level finds no next configuration.
			if (configuration->getType() == GBuildingConfiguration::ET_HOTEL && next) {
				setText(partOf<TextNode>(partOf(afterUpgrade, "IncomeNode"), "Text"),
					dictionary->format("GamePlay_Income", grouped(rounded(building->getIncome(next)))));
				setText(partOf<TextNode>(partOf(afterUpgrade, "GuestsNode"), "Text"),
					dictionary->format("GamePlay_Guests", std::to_wstring(next->getGuestsCount(level))));
				// Both texts are filled before the node is shown.
				showIf(afterUpgrade, true);
			}
		} else if (building->getProblem() == GBuildingNode::EP_BROKEN) {
			showIf(broken, true);
		}
	}

	if (auto* preview = partOf<SpriteNode>(info, "Preview")) {
		// One setting has icons of its own, with _snow added to the building's name before the
		// extension.
		const bool snow = level && level->getSettingIndex() == 4;
		preview->setAtlasTexture(
			loadPicture("scenes/images/GameMenu/Icons/" + configuration->getName().toString() + (snow ? "_snow" : "") + ".png").get());
		// a hotel of level n shows n - 1 filled stars
		const bool stars = configuration->getType() == GBuildingConfiguration::ET_HOTEL && configuration->getLevel() > 0;
		// The child's index is the star's index: at level 3 the stars 0 and 1 are filled and star
		// 2 is empty. Other children are skipped but still use up an index.
		for (uint32_t i = 0; i < preview->getChildCount(); ++i) {
			auto* star = nodeCast<SpriteNode>(preview->getChild(i));
			if (!star)
				continue;
			if (!stars) {
				// Taking the texture away hides the star, so a building without stars does not
				// keep those of the hotel shown before.
				star->setAtlasTexture(nullptr);
				continue;
			}
			const bool filled = configuration->getLevel() > static_cast<int32_t>(i) + 1;
			star->setAtlasTexture(
				loadPicture(filled ? "levels/common/Stars/FilledStar.png" : "levels/common/Stars/EmptyStar.png").get());
		}
	}
}

// --- materials and workers

void GGamePlayScene::updateMaterialsTab()
{
	const GLevelConfiguration* configuration = levelConfiguration();
	CTextDictionary* dictionary = textDictionary();
	if (!MaterialsTab || !MaterialsProgressNode || !MaterialsButtonsNode || !configuration || !dictionary)
		return;
	// A running delivery shows its progress but keeps the list in view; updatePurchaseOptions
	// disables all its options until the delivery is over.
	const bool running = Level->isMaterialsDeliveryRunning();
	MaterialsProgressNode->setVisible(running);
	if (running) {
		showCountdownBar(MaterialsProgressNode, Level->getMaterialsDeliveryTime(), Level->getMaterialsCountdown());
		setText(partOf<TextNode>(MaterialsProgressNode, "Text"),
			dictionary->format("InProgress_PBMaterials", grouped(rounded(Level->getMaterialsDeliveryAmount()))));
		setText(MaterialsHint, L"%InProgress_MaterialsHint%");
	}
	auto* list = partOf<ListNode>(MaterialsButtonsNode, "BuyMaterialsList");
	if (!list)
		return;
	// The level's modifier scales every price, so offers can stay the same between levels that
	// differ in cost.
	updatePurchaseOptions(list, running, Level->getMoney(), configuration->getModifierValues().MaterialPriceM, dictionary, grouped);
}

void GGamePlayScene::updateWorkersTab()
{
	const GLevelConfiguration* configuration = levelConfiguration();
	CTextDictionary* dictionary = textDictionary();
	if (!WorkersTab || !WorkersProgressNode || !WorkersButtonsNode || !configuration || !dictionary)
		return;
	const bool running = Level->isWorkersTrainingRunning();
	WorkersProgressNode->setVisible(running);
	if (running) {
		showCountdownBar(WorkersProgressNode, Level->getWorkersTrainingTime(), Level->getWorkersCountdown());
		const int32_t count = Level->getWorkersTrainingAmount();
		// Exactly one worker in training takes the singular text; other counts take the plural.
		setText(partOf<TextNode>(WorkersProgressNode, "Text"),
			dictionary->format(count == 1 ? "InProgress_PBWorker" : "InProgress_PBWorkers", grouped(count)));
		setText(WorkersHint, L"%InProgress_WorkersHint%");
	}
	auto* list = partOf<ListNode>(WorkersButtonsNode, "TrainWorkersList");
	if (!list)
		return;
	// Same pricing as for materials, with the worker price modifier and plain amounts.
	updatePurchaseOptions(list, running, Level->getMoney(), configuration->getModifierValues().WorkerPriceM, dictionary, plainNumber);
}

// Sets up the items once from the level's offers: count, object and look. The enabled state,
// amount and price are left to updatePurchaseOptions. The look is the prefix with the item's
// number, so the third material offer uses Game_MaterialsButton3 and the seventh
// Game_MaterialsButton5.
void GGamePlayScene::fillPurchaseList(BaseNode* tab, BaseNode* progress, BaseNode* buttons, const char* listName,
	const char* templatePrefix, bool materials)
{
	const GLevelConfiguration* configuration = levelConfiguration();
	auto* list = partOf<ListNode>(buttons, listName);
	if (!tab || !progress || !list || !configuration || !textDictionary())
		return;
	const auto& options = materials ? configuration->getMaterialsOffers() : configuration->getWorkersOffers();
	// The count is set first because the calls in the loop address items by index.
	list->setItemCount(static_cast<int32_t>(options.size()));
	for (size_t i = 0; i < options.size(); ++i) {
		const auto item = static_cast<int32_t>(i);
		list->setItemObject(item, options[i].get());
		// the options past the fifth share the fifth's look
		list->setItemValue(item, NameId(templatePrefix + std::to_string(std::min<size_t>(i + 1, 5))));
	}
	list->updateElements();
	if (materials)
		showMaterialsHint(nullptr, false);
	else
		showWorkersHint(nullptr, false);
}

void GGamePlayScene::fillMaterialsList()
{
	fillPurchaseList(MaterialsTab, MaterialsProgressNode, MaterialsButtonsNode, "BuyMaterialsList", "Game_MaterialsButton", true);
}

void GGamePlayScene::fillWorkersList()
{
	fillPurchaseList(WorkersTab, WorkersProgressNode, WorkersButtonsNode, "TrainWorkersList", "Game_WorkersButton", false);
}

// Calls every function without asking which tab is open, as each returns by itself when its nodes
// or the selection are missing. fillPlaceTab is not among them, so a change in stock does not
// refill that tab.
void GGamePlayScene::refreshAllTabs()
{
	refreshBuildListAffordability(ET_HOTELS);
	refreshBuildListAffordability(ET_JOYS);
	refreshBuildListAffordability(ET_FACTORIES);
	updateMaterialsTab();
	updateWorkersTab();
	fillBuildingTab();
	fillBuyTab();
	fillOfferTab();
	fillLevelInfoTab();
}

// --- the build lists' part

void GGamePlayScene::refreshBuildListAffordability(int32_t category)
{
	ListNode* list = buildList(category);
	if (!list || !Level || !levelConfiguration())
		return;
	for (int32_t i = 0; i < list->getItemCount(); ++i) {
		const auto* configuration = dynamic_cast<const GBuildingConfiguration*>(list->getItemObject(i));
		if (!configuration)
			continue;
		// one factory of a kind per level
		const bool single = configuration->getType() == 1;
		// Type 1 buildings need more than the price: one already present under the same name
		// disables the item. The count goes by name, so a different building of that type remains
		// available.
		list->setItemEnabled(i, Level->canAffordBuilding(configuration)
				&& (!single || Level->countBuildingsOfType(configuration->getName()) == 0));
	}
	list->updateElements();
}

void GGamePlayScene::buildFromList(ListNode* list, int32_t item)
{
	// Only the build lists have a category; a negative one means the list belongs to something
	// else.
	if (categoryOf(list) < 0 || !Level)
		return;
	auto* configuration = dynamic_cast<GBuildingConfiguration*>(list->getItemObject(item));
	GBuildingNode* place = Level->getSelectedBuilding();
	if (!configuration || !place)
		return;
	// The level decides whether construction starts. On refusal the tooltip and the open tab stay
	// as they are.
	if (!Level->build(place, configuration))
		return;
	showIf(MaterialsWorkersTooltip, false);
	if (ActionsTabs)
		ActionsTabs->setActiveTab(ET_BUILDING, false);
	// Filled directly, so the tab shows the construction that has just begun without waiting for
	// the next refreshHud.
	fillBuildingTab();
}

bool GGamePlayScene::onControlFocusLost(CEventControlUnfocused* event)
{
	// The base class goes first, and an event it has handled is not looked at again.
	if (GBaseSceneNode::onControlFocusLost(event))
		return true;
	GBuildingNode* place = asBuildingNode(event->getFirst());
	// Focus lost by anything other than a building is reported as not handled.
	if (!place)
		return false;
	place->showServeArea(nullptr);
	return true;
}

} // namespace quellbay
