// Hints, tooltips and the pointer's hover over the panel and the field.
#include "game/play/GGamePlayScene.h"

#include "engine/app/CApplication.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/NumberScan.h"
#include "engine/core/StringHelpers.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/ControlNode.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GActiveFeature.h"
#include "game/level/GBuildingConfiguration.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GPurchaseOption.h"

#include <algorithm>
#include <cmath>

using namespace korvix;

namespace quellbay {

namespace {

// Colours are ARGB. Full white is the normal tint; the other keeps alpha and red at 255 and lowers
// green and blue to 0x88, which is 136, giving a light red.
constexpr uint32_t CanPayTint = 0xFFFFFFFF;
constexpr uint32_t CannotPayTint = 0xFFFF8888;
// The costs tooltips take X from the hovered control but share this Y, so they appear at one
// height whichever button is hovered.
constexpr float TooltipY = 632;
// showBuildingInformation() keeps the X of its bubble between these two values.
constexpr float BubbleMinX = 38;
constexpr float BubbleMaxX = 846;
constexpr float BubbleZ = 100;

// Null for a missing parent, a missing child or a child that is not a text node. setText() and
// tint() accept that null, so a scene without one of the texts simply skips it.
TextNode* textOf(const BaseNode* parent, const char* name)
{
	return parent ? nodeCast<TextNode>(parent->findChild(NameId(name), 1)) : nullptr;
}

// Null without an application. The methods below that need texts test this before they change
// anything, so a tooltip does not become visible half filled.
const CTextDictionary* dictionary()
{
	CApplication* application = findApplication();
	return application ? application->getTextDictionary() : nullptr;
}

void setText(TextNode* node, const std::wstring& text)
{
	if (node)
		node->setText(text);
}

// Sets a colour in both cases, because the node is used again: a text left red by an earlier cost
// has to turn white for one that can be paid.
void tint(TextNode* node, bool cannotPay)
{
	if (node)
		node->setTintColor(irr::video::SColor(cannotPay ? CannotPayTint : CanPayTint));
}

// False for a null control, so a branch that passed this test may use the control without a
// further check.
bool named(const ControlNode* control, const char* name) { return control && control->getName() == NameId(name); }

// The button is named "SellButton" in both forms, and only its template tells them apart. The
// control must not be null; callers ask named() first.
bool isUnSell(const ControlNode* control) { return control->getTemplateName() == NameId("Game_UnSellButton"); }

// The keys of a button that can be used now or not.
const wchar_t* byEnabled(const ControlNode* control, const wchar_t* enabled, const wchar_t* disabled)
{
	return control->isEnabled() ? enabled : disabled;
}

// The "CustomServeButton" hint by configuration Type and problem: enabled and
// disabled texts; null where the hint stays.
struct SCustomServeHint
{
	int32_t Type;
	// Compared with getProblem() == 3, so a row with false stands for every other problem value,
	// including none.
	bool ProblemThree;
	const wchar_t* Enabled;
	const wchar_t* Disabled;
};

// Type 5 has two rows because it also has texts for when problem 3 is absent. Type 3 without
// problem 3 matches no row, and the hint keeps its text.
const SCustomServeHint CustomServeHints[] = {
	{3, true, L"%Hint_BuildingTabRestoreFishingCenter%", L"%Hint_BuildingTabCantRestoreFishingCenter%"},
	{4, true, L"%Hint_BuildingTabObservationBuild%", L"%Hint_BuildingTabObservationCantBuild%"},
	{5, true, L"%Hint_BuildingTabPyramidClean%", L"%Hint_BuildingTabCantPyramidClean%"},
	{5, false, L"%Hint_BuildingTabPyramidShow%", L"%Hint_BuildingTabCantPyramidShow%"},
	{6, true, L"%Hint_BuildingTabStationBuild%", L"%Hint_BuildingTabStationCantBuild%"},
	{7, true, L"%Hint_BuildingTabHQBuild%", L"%Hint_BuildingTabHQCantBuild%"},
};

// The title of the "CustomServeButton" costs by configuration Type.
std::wstring customServeTitle(int32_t type)
{
	// Types 4, 6 and 7 share one title; types outside 3 to 7 get an empty one.
	switch (type) {
	case 3:
		return L"%Hint_BuildingTabRestore%";
	case 4:
	case 6:
	case 7:
		return L"%Hint_BuildingTabBuild%";
	case 5:
		return L"%Hint_BuildingTabExcavate%";
	default:
		return std::wstring();
	}
}

// A feature button's hint: locked, recharging, active or its own text.
std::wstring featureHint(const GBuildingNode* b, const GBuildingConfiguration* c, int32_t index)
{
	// The order decides: a locked feature is reported as unavailable whatever its state, then
	// state 2 and state 1 have their own texts. Other states show the feature's text, or nothing
	// when the configuration has no such feature. The building must not be null, the configuration
	// may be.
	if (!b->isFeatureUnlocked(index))
		return L"%Hint_BuildingTabFeatureUnavailable%";
	const int32_t state = b->getFeatureState(index);
	if (state == 2)
		return L"%Hint_BuildingTabFeatureRecharging%";
	if (state == 1)
		return L"%Hint_BuildingTabFeatureActive%";
	const GActiveFeature* feature = c ? c->getActiveFeature(index) : nullptr;
	return feature ? feature->getButtonInfoText() : std::wstring();
}

int32_t roundedPrice(float price) { return saturateToInt(std::floor(price + 0.5f)); }

} // namespace

// Null means there is nothing to upgrade to: no configuration, no buildings table or no next level
// name. The "UpgradeButton" then gets its no-upgrade hint and no costs tooltip.
const GBuildingConfiguration* GGamePlayScene::nextConfiguration(const GBuildingConfiguration* configuration) const
{
	const GBuildingsConfiguration* buildings = gGameApplication ? gGameApplication->getBuildingsConfiguration() : nullptr;
	if (!configuration || !buildings || configuration->getNextLevelName().isEmpty())
		return nullptr;
	return buildings->find(configuration->getNextLevelName());
}

// --- hints

void GGamePlayScene::showPlaceHint(ControlNode* control)
{
	// Looked up on each call instead of being kept in a member. Null for the control asks for the
	// tab's general text; a control without a branch here leaves the text as it is.
	TextNode* hint = textOf(PlaceTab, "HintText");
	if (!hint || !dictionary())
		return;
	if (!control)
		hint->setText(L"%Hint_BuildingPlace%");
	else if (named(control, "SellButton"))
		hint->setText(isUnSell(control) ? L"%Hint_BuildingPlaceUnSellButton%" : L"%Hint_BuildingPlaceSellButton%");
	else if (named(control, "HotelsButton"))
		hint->setText(L"%Hint_BuildingPlaceHotels%");
	else if (named(control, "JoysButton"))
		hint->setText(L"%Hint_BuildingPlaceJoys%");
	else if (named(control, "FactoriesButton"))
		hint->setText(L"%Hint_BuildingPlaceFactories%");
}

void GGamePlayScene::showBuildingTabHint(ControlNode* control)
{
	if (!BuildingHint || !dictionary())
		return;
	// Cleared on every call that gets here and set again only in the feature branch, so while a
	// task runs or another button is hovered no feature counts as hovered.
	HoveredFeature = -1;
	GBuildingNode* b = Level ? Level->getSelectedBuilding() : nullptr;
	const GBuildingConfiguration* c = b ? b->getConfiguration() : nullptr;
	// A running task outranks the control: in states other than 0 and 4 the hint is the task's,
	// whichever button the pointer is on.
	if (b && b->getState() != 0 && b->getState() != 4) {
		std::wstring title;
		std::wstring hint;
		getTaskTexts(b, title, hint);
		BuildingHint->setText(hint);
	} else if (!control) {
		// An operating building of type 3 or above without active features gets an empty hint.
		// Type 5 with no features is quiet, while type 2 still shows the general text.
		const bool quiet = b && c && c->getType() >= 3 && b->isOperating() && c->getActiveFeatures().empty();
		BuildingHint->setText(quiet ? L"" : L"%Hint_BuildingTab%");
	} else if (named(control, "SellButton")) {
		BuildingHint->setText(isUnSell(control) ? L"%Hint_BuildingUnSellButton%" : L"%Hint_BuildingSellButton%");
	} else if (named(control, "UpgradeButton")) {
		// A missing next configuration is tested before the button's enabled state, so a building
		// at its last level reads as having no upgrade rather than as one that cannot be paid for.
		if (!nextConfiguration(c))
			BuildingHint->setText(L"%Hint_BuildingTabNoUpgrade%");
		else
			BuildingHint->setText(byEnabled(control, L"%Hint_BuildingTabUpgrade%", L"%Hint_BuildingTabCantUpgrade%"));
	} else if (named(control, "RepairButton")) {
		// Only problem 1 gives a repair text; without it the hint says there is nothing to repair,
		// whether the button is enabled or not. "CleanButton" works the same way with problem 2.
		BuildingHint->setText(b && b->getProblem() == 1
				? byEnabled(control, L"%Hint_BuildingTabRepare%", L"%Hint_BuildingTabCantRepare%")
				: L"%Hint_BuildingTabNoRepare%");
	} else if (named(control, "CleanButton")) {
		BuildingHint->setText(b && b->getProblem() == 2
				? byEnabled(control, L"%Hint_BuildingTabClean%", L"%Hint_BuildingTabCantClean%")
				: L"%Hint_BuildingTabNoClean%");
	} else if (named(control, "DestroyButton")) {
		BuildingHint->setText(byEnabled(control, L"%Hint_BuildingTabDestroy%", L"%Hint_BuildingTabCantDestroy%"));
	} else if (named(control, "CustomServeButton")) {
		// The row must match both the type and whether problem 3 is present. If none does, the
		// text set before remains.
		if (b && c)
			for (const SCustomServeHint& row : CustomServeHints)
				if (row.Type == c->getType() && row.ProblemThree == (b->getProblem() == 3)) {
					BuildingHint->setText(byEnabled(control, row.Enabled, row.Disabled));
					break;
				}
	} else if (named(control, "ActiveFeature1Button") || named(control, "ActiveFeature2Button")) {
		const int32_t index = named(control, "ActiveFeature1Button") ? 0 : 1;
		if (b)
			BuildingHint->setText(featureHint(b, c, index));
		// Set even when no building is selected, since it follows the pointer and not the
		// feature's state.
		HoveredFeature = index;
	}
	// Runs after every branch, also for a control that left the hint alone, so the building's
	// description follows each change of hover. Configuration and building may both be null here.
	if (BaseNode* info = BuildingTab ? BuildingTab->findChild(NameId("BuildingInfoNode"), 1) : nullptr)
		fillBuildingInfo(info, c, b, true);
}

void GGamePlayScene::showBuyTabHint(ControlNode* control)
{
	TextNode* hint = textOf(BuyTab, "HintText");
	if (!hint || !dictionary())
		return;
	if (!control) {
		hint->setText(L"%Hint_BuyTab%");
		return;
	}
	GBuildingNode* b = Level ? Level->getSelectedBuilding() : nullptr;
	// Past this test Level is not null, because b was read from it; the money comparison below
	// relies on that.
	if (!named(control, "BuyButton") || !b)
		return;
	const GLevelConfiguration* configuration = levelConfiguration();
	const float bonus = configuration ? configuration->getModifierValues().BuyNotForSaleBuildingPriceBonus : 0;
	// A place that is not for sale can be bought only with a bonus of at least 1. With bonus 0 the
	// first text appears whatever the player owns; with bonus 1 the price decides. Without a level
	// configuration the bonus counts as 0.
	if (!b->isForSale() && bonus < 1)
		hint->setText(L"%Hint_CantBuyNotForSaleButton%");
	else
		hint->setText(b->getPrice(nullptr) <= Level->getMoney() ? L"%Hint_BuyButton%" : L"%Hint_CantBuyButton%");
}

// Follows showPlaceHint(): null gives the general text, the two offer buttons have their own, and
// other controls change nothing.
void GGamePlayScene::showOfferTabHint(ControlNode* control)
{
	TextNode* hint = textOf(OfferTab, "HintText");
	if (!hint || !dictionary())
		return;
	if (!control)
		hint->setText(L"%Hint_BuyRequestTab%");
	else if (named(control, "AcceptSellOfferButton"))
		hint->setText(L"%Hint_BuyRequestAcceptButton%");
	else if (named(control, "DeclineSellOfferButton"))
		hint->setText(L"%Hint_BuyRequestDeclineButton%");
}

// The enabled flag matters only together with an option; without one the general text is shown.
// These texts are built through the dictionary here, because amount and price have to be put into
// them.
void GGamePlayScene::showMaterialsHint(const GPurchaseOption* option, bool enabled)
{
	const CTextDictionary* texts = dictionary();
	if (!MaterialsHint || !texts)
		return;
	if (!option) {
		MaterialsHint->setText(texts->lookup("Hint_MaterialsTab"));
		return;
	}
	const GLevelConfiguration* configuration = levelConfiguration();
	// The level's modifier scales the listed price, with 1 when there is no configuration: a price
	// of 200 with factor 0.5 is shown as 100. The disabled text leaves the price out.
	const float factor = configuration ? configuration->getModifierValues().MaterialPriceM : 1;
	const std::wstring amount = formatThousands(saturateToInt(option->getAmount()), L',');
	if (enabled)
		MaterialsHint->setText(
			texts->format("Hint_MaterialsBuy", amount, formatThousands(saturateToInt(option->getPrice() * factor), L',')));
	else
		MaterialsHint->setText(texts->format("Hint_MaterialsCantBuy", amount));
}

void GGamePlayScene::showWorkersHint(const GPurchaseOption* option, bool enabled)
{
	const CTextDictionary* texts = dictionary();
	if (!WorkersHint || !texts)
		return;
	if (!option) {
		WorkersHint->setText(texts->lookup("Hint_WorkersTab"));
		return;
	}
	const GLevelConfiguration* configuration = levelConfiguration();
	const float factor = configuration ? configuration->getModifierValues().WorkerPriceM : 1;
	// Unlike the amount of materials, the number of workers is written without a thousands
	// separator; only the price gets one.
	const std::wstring count = std::to_wstring(saturateToInt(option->getAmount()));
	if (enabled)
		WorkersHint->setText(
			texts->format("Hint_WorkersBuy", count, formatThousands(saturateToInt(option->getPrice() * factor), L',')));
	else
		WorkersHint->setText(texts->format("Hint_WorkersCantBuy", count));
}

// --- tooltips

void GGamePlayScene::showMaterialsWorkersTooltip(const irr::core::vector3df& position, const std::wstring& title,
	int32_t materials, int32_t workers)
{
	const CTextDictionary* texts = dictionary();
	if (!MaterialsWorkersTooltip || !texts)
		return;
	// The title and value slots are shared by the tooltips, so they describe the one shown last.
	// Here A holds materials and B workers; the money tooltip uses B for its comparison flag and C
	// for the amount.
	TooltipTitle = title;
	TooltipValueA = materials;
	TooltipValueB = workers;
	MaterialsWorkersTooltip->setVisible(true);
	MaterialsWorkersTooltip->setPosition(position);
	TextNode* materialsText = textOf(MaterialsWorkersTooltip, "MaterialsText");
	setText(materialsText, L"x " + std::to_wstring(materials));
	// Red only when the stock is smaller than the cost: 5 in stock for a cost of 5 stays white, 4
	// turns red. Without a level the text stays white. Materials are compared as floats, workers
	// below as whole numbers.
	tint(materialsText, Level && Level->getMaterials() < static_cast<float>(materials));
	TextNode* workersText = textOf(MaterialsWorkersTooltip, "WorkersText");
	setText(workersText, L"x " + std::to_wstring(workers));
	tint(workersText, Level && Level->getWorkers() < workers);
	// The title arrives as a key between percent signs, and is stored above in that form and
	// resolved only for display.
	setText(textOf(MaterialsWorkersTooltip, "NameText"), texts->resolve(title));
}

void GGamePlayScene::showMoneyTooltip(const irr::core::vector3df& position, const std::wstring& title,
	bool compareWithMoney, int32_t amount)
{
	const CTextDictionary* texts = dictionary();
	if (!MoneyTooltip || !texts)
		return;
	TooltipTitle = title;
	// The flag is stored as 1 or 0 so that showing the tooltip again keeps the same rule for its
	// tint.
	TooltipValueB = compareWithMoney ? 1 : 0;
	TooltipValueC = amount;
	MoneyTooltip->setVisible(true);
	MoneyTooltip->setPosition(position);
	TextNode* moneyText = textOf(MoneyTooltip, "MoneyText");
	setText(moneyText, L"x " + texts->format("MoneyDollar", formatThousands(amount, L',')));
	// Without the comparison the amount is never tinted red, however little money there is; a sale
	// price uses this.
	tint(moneyText, compareWithMoney && Level && Level->getMoney() < static_cast<float>(amount));
	setText(textOf(MoneyTooltip, "NameText"), texts->resolve(title));
}

void GGamePlayScene::showWorkersTooltip(const irr::core::vector3df& position, const std::wstring& title, int32_t workers)
{
	const CTextDictionary* texts = dictionary();
	if (!WorkersTooltip || !texts)
		return;
	TooltipTitle = title;
	// Workers go into slot B, the same slot as in the materials and workers tooltip.
	TooltipValueB = workers;
	WorkersTooltip->setVisible(true);
	WorkersTooltip->setPosition(position);
	TextNode* workersText = textOf(WorkersTooltip, "WorkersText");
	setText(workersText, L"x " + std::to_wstring(workers));
	tint(workersText, Level && Level->getWorkers() < workers);
	setText(textOf(WorkersTooltip, "NameText"), texts->resolve(title));
}

// Needs no dictionary, since the text is passed on as it comes. Only the title slot is written;
// the three values keep what an earlier tooltip left there.
void GGamePlayScene::showFeatureTooltip(const irr::core::vector3df& position, const std::wstring& text)
{
	if (!FeatureTooltip)
		return;
	TooltipTitle = text;
	FeatureTooltip->setVisible(true);
	FeatureTooltip->setPosition(position);
	setText(textOf(FeatureTooltip, "NameText"), text);
}

void GGamePlayScene::showBuildingInformation(const GBuildingConfiguration* c, GBuildingNode* p)
{
	const CTextDictionary* texts = dictionary();
	if (!Level || !texts || !c || !p)
		return;
	// Decides whether there is anything to tell: type 0 needs a level above 0, other types need
	// income from serving. When this fails the method returns without touching either bubble.
	const bool shows = c->getType() == 0 ? c->getLevel() > 0 : c->getServeIncome() > 0;
	// An owned place uses the bubble with income and guests, another one the bubble for guests.
	BaseNode* node = p->isOwned() ? IncomeGuestsInfo : GuestsInfo;
	if (!shows || !node)
		return;
	const irr::core::vector3df place = p->getPosition();
	node->setVisible(true);
	// Only X is limited: a place at X 10 gets its bubble at 38, one at 900 at 846, and one at 400
	// keeps 400. Y is the place's own.
	node->setPosition(irr::core::vector3df(std::clamp(place.X, BubbleMinX, BubbleMaxX), place.Y, BubbleZ));
	setText(textOf(node, "NameText"), texts->lookup(c->getDisplayName()));
	std::wstring income;
	std::wstring guests;
	// With a level of 0 both strings stay empty. Income is filled in only for an owned place.
	if (c->getLevel() > 0) {
		if (p->isOwned())
			income = texts->format("MoneyDollar", p->formatIncomeText(nullptr));
		// Type 0 takes its guests from the configuration and the level's settings. Other types ask
		// the place how many it serves with the given configuration, which is passed along because
		// it need not be the place's own.
		if (c->getType() == 0)
			guests = texts->format("GuestsSign", std::to_wstring(c->getGuestsCount(levelConfiguration())));
		else if (c->getServeIncome() > 0)
			guests = texts->format("GuestsSign", std::to_wstring(p->getServedGuests(c, true)));
	}
	setText(textOf(node, "IncomeText"), L"x " + income);
	setText(textOf(node, "GuestsText"), L"x " + guests);
}

// --- pointer

bool GGamePlayScene::onControlHovered(CEventControlHovered* event)
{
	if (GBaseSceneNode::onControlHovered(event))
		return true;
	// The bubble of the place hovered before goes first; if the pointer is now on a place,
	// showBuildingInformation() shows it again with new content.
	hideGuestsInfo();
	BaseNode* hovered = event->getSecond();
	if (!hovered)
		return false;
	if (GBuildingNode* place = asBuildingNode(hovered)) {
		// The preview on the old place has to end before the pointer to it is replaced, as nothing
		// here could reach that place afterwards.
		if (HoveredPlace)
			HoveredPlace->previewConfiguration(nullptr);
		HoveredPlace = place;
		HoveredConfiguration = place->getConfiguration();
		showBuildingInformation(HoveredConfiguration.get(), place);
		highlightPlaces(HoveredConfiguration.get(), place);
		// Answered false although the hover was handled, unlike the buttons below, which end with
		// true.
		return false;
	}
	auto* control = nodeCast<ControlNode>(hovered);
	if (!control)
		return false;
	GBuildingNode* b = Level ? Level->getSelectedBuilding() : nullptr;
	const GBuildingConfiguration* c = b ? b->getConfiguration() : nullptr;
	const GLevelConfiguration* L = levelConfiguration();
	const irr::core::vector3df position(control->getPosition().X, TooltipY, 0);
	// Costs need both the building and its configuration. Without them most buttons still get
	// their hint but no tooltip.
	const bool known = b && c;
	if (named(control, "UpgradeButton")) {
		showBuildingTabHint(control);
		// The costs are those of the next configuration, not of the present one, since an upgrade
		// builds that one.
		if (const GBuildingConfiguration* next = known ? nextConfiguration(c) : nullptr)
			showMaterialsWorkersTooltip(position, L"%Hint_UpgradeBuildingTitle%", saturateToInt(next->getBuildMaterialsCost(L)),
				next->getBuildWorkersCost(L));
	} else if (named(control, "RepairButton")) {
		showBuildingTabHint(control);
		if (known)
			showMaterialsWorkersTooltip(position, L"%Hint_RepairBuildingTitle%", saturateToInt(c->getRepairMaterialsCost(L)),
				c->getRepairWorkersCost(L));
	} else if (named(control, "CleanButton")) {
		showBuildingTabHint(control);
		if (known)
			showWorkersTooltip(position, L"%Hint_CleanBuildingTitle%", c->getRepairWorkersCost(L));
	} else if (named(control, "DestroyButton")) {
		showBuildingTabHint(control);
		if (known)
			showWorkersTooltip(position, L"%Hint_DestroyBuildingTitle%", c->getDestroyWorkersCost(L));
	} else if (named(control, "BuyButton")) {
		if (known)
			showMoneyTooltip(position, L"%Hint_BuyBuildingTitle%", true, roundedPrice(b->getPrice(nullptr)));
		showBuyTabHint(control);
	} else if (named(control, "AcceptSellOfferButton") || named(control, "DeclineSellOfferButton")) {
		showOfferTabHint(control);
	} else if (named(control, "SellButton")) {
		// what a sale brings in is never out of reach
		if (known)
			showMoneyTooltip(position, L"%Hint_SaleBuildingTitle%", false, roundedPrice(b->getPrice(nullptr)));
		// A "SellButton" may sit on the place tab or on the building tab, so both hints are set;
		// each method writes only to its own text node.
		showPlaceHint(control);
		showBuildingTabHint(control);
	} else if (named(control, "ActiveFeature1Button") || named(control, "ActiveFeature2Button")) {
		showBuildingTabHint(control);
		const int32_t index = named(control, "ActiveFeature1Button") ? 0 : 1;
		const GActiveFeature* feature = known ? c->getActiveFeature(index) : nullptr;
		// The first feature shows its name even while locked, the second only once it is unlocked.
		// A missing feature or an empty name gives no tooltip.
		const std::wstring text = feature && (index == 0 || b->isFeatureUnlocked(index)) ? feature->getName() : std::wstring();
		if (!text.empty())
			showFeatureTooltip(position, text);
	} else if (named(control, "CustomServeButton")) {
		showBuildingTabHint(control);
		if (!known)
			return true;
		const GActiveFeature* feature = c->getActiveFeature(0);
		// Type 5 without problem 3 pays money to start its feature, so its cost is in money.
		// Otherwise the cost is in materials and workers: type 5 with problem 3 gets the
		// excavation title, type 4 the building title.
		if (c->getType() == 5 && b->getProblem() != 3 && feature)
			showMoneyTooltip(position, L"%Hint_ActivateFeatureTitle%", true, saturateToInt(feature->getMoneyCost()));
		else
			showMaterialsWorkersTooltip(position, customServeTitle(c->getType()), saturateToInt(c->getBuildMaterialsCost(L)),
				c->getBuildWorkersCost(L));
	} else if (named(control, "BackToBuildButton")) {
		// Going back concerns all three build tabs, so each gets its hint without a configuration;
		// resetBuildTabHints() is called when the pointer leaves the button.
		showBuildTabHint(ET_HOTELS, HotelsTab, nullptr, b);
		showBuildTabHint(ET_JOYS, JoysTab, nullptr, b);
		showBuildTabHint(ET_FACTORIES, FactoriesTab, nullptr, b);
	} else if (named(control, "HotelsButton") || named(control, "JoysButton") || named(control, "FactoriesButton")) {
		showPlaceHint(control);
	} else if (!named(control, "SkipTutorialButton")) {
		// Only unknown controls end here. "SkipTutorialButton" gets neither hint nor tooltip but
		// is still answered true.
		return false;
	}
	return true;
}

bool GGamePlayScene::onControlUnhovered(CEventControlUnhovered* event)
{
	if (GBaseSceneNode::onControlUnhovered(event))
		return true;
	// All four are hidden whichever control was left, so no record is needed of which button
	// opened which tooltip.
	for (BaseNode* tooltip : {MoneyTooltip, MaterialsWorkersTooltip, WorkersTooltip, FeatureTooltip})
		hideNode(tooltip);
	BaseNode* left = event->getFirst();
	if (!left)
		return false;
	if (GBuildingNode* place = asBuildingNode(left)) {
		hideGuestsInfo();
		// The hover is cleared before the highlight is reset, so neither the place nor its
		// configuration is still remembered as hovered.
		HoveredPlace = nullptr;
		HoveredConfiguration = nullptr;
		highlightPlaces(nullptr, nullptr);
		// The selected place keeps its serve area when the pointer leaves it; only the others lose
		// theirs.
		if (!Level || place != Level->getSelectedBuilding())
			place->showServeArea(nullptr);
		return false;
	}
	const NameId name = left->getName();
	auto is = [&name](const char* candidate) { return name == NameId(candidate); };
	// The counterpart of onControlHovered() and onListItemHovered(): each group of names returns
	// to its general text by passing null, and the build lists end their preview. A new button
	// with a hover hint needs a branch here too, or its text stays after the pointer has left.
	if (isBuildListName(name))
		endBuildPreview();
	else if (is("BuyMaterialsList"))
		showMaterialsHint(nullptr, false);
	else if (is("TrainWorkersList"))
		showWorkersHint(nullptr, false);
	else if (is("SellButton")) {
		// Both tabs are reset, because hovering the sell button set both hints.
		showPlaceHint(nullptr);
		showBuildingTabHint(nullptr);
	} else if (is("BuyButton"))
		showBuyTabHint(nullptr);
	else if (is("AcceptSellOfferButton") || is("DeclineSellOfferButton"))
		showOfferTabHint(nullptr);
	else if (is("UpgradeButton") || is("RepairButton") || is("CleanButton") || is("DestroyButton") || is("CustomServeButton")
		|| is("ActiveFeature1Button") || is("ActiveFeature2Button"))
		showBuildingTabHint(nullptr);
	else if (is("BackToBuildButton"))
		resetBuildTabHints();
	else if (is("HotelsButton") || is("JoysButton") || is("FactoriesButton"))
		showPlaceHint(nullptr);
	else
		return false;
	return true;
}

bool GGamePlayScene::onListItemHovered(CEventListItemHovered* event)
{
	if (GBaseSceneNode::onListItemHovered(event))
		return true;
	auto* list = nodeCast<ListNode>(event->getList());
	if (!list)
		return false;
	const NameId name = list->getName();
	const int32_t item = event->getItemIndex();
	if (isBuildListName(name)) {
		previewBuildItem(list, item);
		return true;
	}
	// Null for an item that carries no purchase option; the hint methods then show their general
	// text.
	const auto* option = dynamic_cast<const GPurchaseOption*>(list->getItemObject(item));
	if (name == NameId("BuyMaterialsList")) {
		// While a delivery is running the hint is left alone, so moving over the list does not
		// replace its text; the hover is answered true all the same. The workers' list does this
		// during training.
		if (!Level || !Level->isMaterialsDeliveryRunning())
			showMaterialsHint(option, list->isItemEnabled(item));
		return true;
	}
	if (name == NameId("TrainWorkersList")) {
		if (!Level || !Level->isWorkersTrainingRunning())
			showWorkersHint(option, list->isItemEnabled(item));
		return true;
	}
	return false;
}

} // namespace quellbay
