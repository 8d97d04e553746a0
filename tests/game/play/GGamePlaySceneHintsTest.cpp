/*
 * Checks the hint lines, cost tooltips and information bubbles of the play screen, together with
 * the hovered feature, place and configuration it remembers. A test builds its own
 * CPlayScreenLevel, usually selects a place, then either calls a show method directly or sends a
 * hover event through the fixture, and reads the text nodes back by path. Selection comes before
 * the hint or tooltip is asked for, because the same control gives different words for different
 * places. Expected texts in percent signs are compared as they stand, while the purchase hints are
 * compared as finished sentences. Table-driven suites cover the building hints, the cost tooltips
 * and the bubbles; the single tests cover sequences where an earlier step matters.
 */
#include "engine/app/CApplication.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/CScopedEvent.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/ControlNode.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GBuildingConfiguration.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GPurchaseOption.h"
#include "tests/game/field/FieldFixtures.h"
#include "tests/game/play/PlayScreenLevelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace quellbay {
namespace {

using namespace korvix;
using test::CPlayScreenLevel;

// Both values are laid out as alpha, red, green, blue, so Red is fully opaque with green and blue
// lowered to 0x88. The tooltip tests compare these exact numbers with the tint of the cost text.
constexpr uint32_t Red = 0xFFFF8888;
constexpr uint32_t White = 0xFFFFFFFF;

// A path that finds no text node gives "?", which no test expects, so a misspelt path fails as a
// readable mismatch instead of dereferencing null.
std::wstring textAt(CPlayScreenLevel& play, const std::string& path)
{
	TextNode* text = play.text(path);
	return text ? text->getText() : L"?";
}

// A missing node gives 0, which equals neither Red nor White, so it can't pass for a real tint.
uint32_t tintAt(CPlayScreenLevel& play, const std::string& path)
{
	TextNode* text = play.text(path);
	return text ? text->getTintColor().color : 0;
}

// The building-tab hint for a control over a selected place.
struct SBuildingHintCase
{
	// Becomes the test name through the generator at the end of the table, so it must be unique
	// and made of letters and digits only.
	const char* Label;
	const char* Selected;
	// Null means that nothing is pointed at, and the hint method is then called with a null
	// control.
	const char* Control;
	bool Enabled;
	// Passed to setProblem. In the table, 1 goes with a possible repair, 2 with a possible
	// cleaning, and 3 with the restore, build and excavate hints of the custom serve button.
	int32_t Problem;
	// Null leaves the control with the template it already has.
	const char* Template;
	// The value "before" stands for a call that must leave the hint alone, since the test writes
	// that word into the node first.
	const wchar_t* Hint;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its label; without
// it the struct would be printed as raw bytes.
void PrintTo(const SBuildingHintCase& row, std::ostream* stream) { *stream << row.Label; }

class GGamePlaySceneBuildingHintTest : public testing::TestWithParam<SBuildingHintCase>
{
};

TEST_P(GGamePlaySceneBuildingHintTest, TheHintFollowsTheControlAndTheBuilding)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	const SBuildingHintCase& row = GetParam();
	play.select(row.Selected);
	// The problem is set after the place is selected, so the row also needs the hint to follow the
	// building's present condition and not one remembered from the moment of selection.
	play.place(row.Selected)->setProblem(row.Problem);
	TextNode* hint = play.text("ActionsTabScene/Tab6/HintText");
	ASSERT_TRUE(hint);
	// A marker text separates "the hint was left alone" from "the hint was written as empty": the
	// Truck row with problem 0 expects the marker, the Aqua row without a control expects an empty
	// string.
	hint->setText(L"before");
	ControlNode* control = row.Control ? play.control(row.Control, row.Enabled) : nullptr;
	// The Sell and UnSell rows differ in nothing but this template name, so the two hints are told
	// apart by the template and not by the control's name.
	if (control && row.Template)
		control->setTemplateName(row.Template);
	play.screen()->showBuildingTabHint(control);
	EXPECT_EQ(hint->getText(), row.Hint);
}

// Rows come in groups that change one input at a time. RepairButton on Place1 gives the repair
// hint with problem 1 and enabled, the "cant" hint with problem 1 and disabled, and the "no
// repair" hint with problem 2 although it is enabled. CleanButton mirrors this with 1 and 2
// exchanged. CustomServeButton depends on the place as well: with problem 0, Place5 offers its
// show while Truck leaves the old text standing.
INSTANTIATE_TEST_SUITE_P(Rows, GGamePlaySceneBuildingHintTest,
	testing::Values(SBuildingHintCase{"NoControl", "Place1", nullptr, true, 0, nullptr, L"%Hint_BuildingTab%"},
		SBuildingHintCase{"NoControlOperatingWithoutFeatures", "Aqua", nullptr, true, 0, nullptr, L""},
		SBuildingHintCase{"NoControlWithAFeature", "Place5", nullptr, true, 0, nullptr, L"%Hint_BuildingTab%"},
		SBuildingHintCase{"Sell", "Place1", "SellButton", true, 0, nullptr, L"%Hint_BuildingSellButton%"},
		SBuildingHintCase{"UnSell", "Place1", "SellButton", true, 0, "Game_UnSellButton", L"%Hint_BuildingUnSellButton%"},
		SBuildingHintCase{"Upgrade", "Place1", "UpgradeButton", true, 0, nullptr, L"%Hint_BuildingTabUpgrade%"},
		SBuildingHintCase{"CantUpgrade", "Place1", "UpgradeButton", false, 0, nullptr, L"%Hint_BuildingTabCantUpgrade%"},
		SBuildingHintCase{"NoUpgradeAtTheTop", "Place2", "UpgradeButton", true, 0, nullptr, L"%Hint_BuildingTabNoUpgrade%"},
		SBuildingHintCase{"Repair", "Place1", "RepairButton", true, 1, nullptr, L"%Hint_BuildingTabRepare%"},
		SBuildingHintCase{"CantRepair", "Place1", "RepairButton", false, 1, nullptr, L"%Hint_BuildingTabCantRepare%"},
		SBuildingHintCase{"NoRepair", "Place1", "RepairButton", true, 2, nullptr, L"%Hint_BuildingTabNoRepare%"},
		SBuildingHintCase{"Clean", "Place1", "CleanButton", true, 2, nullptr, L"%Hint_BuildingTabClean%"},
		SBuildingHintCase{"CantClean", "Place1", "CleanButton", false, 2, nullptr, L"%Hint_BuildingTabCantClean%"},
		SBuildingHintCase{"NoClean", "Place1", "CleanButton", true, 1, nullptr, L"%Hint_BuildingTabNoClean%"},
		SBuildingHintCase{"Destroy", "Place1", "DestroyButton", true, 0, nullptr, L"%Hint_BuildingTabDestroy%"},
		SBuildingHintCase{"CantDestroy", "Place1", "DestroyButton", false, 0, nullptr, L"%Hint_BuildingTabCantDestroy%"},
		SBuildingHintCase{"RestoreType3", "Mall", "CustomServeButton", true, 3, nullptr, L"%Hint_BuildingTabRestoreFishingCenter%"},
		SBuildingHintCase{"CantRestoreType3", "Mall", "CustomServeButton", false, 3, nullptr,
			L"%Hint_BuildingTabCantRestoreFishingCenter%"},
		SBuildingHintCase{"BuildType4", "Truck", "CustomServeButton", true, 3, nullptr, L"%Hint_BuildingTabObservationBuild%"},
		SBuildingHintCase{"CantBuildType4", "Truck", "CustomServeButton", false, 3, nullptr,
			L"%Hint_BuildingTabObservationCantBuild%"},
		SBuildingHintCase{"ExcavateType5", "Place5", "CustomServeButton", true, 3, nullptr, L"%Hint_BuildingTabPyramidClean%"},
		SBuildingHintCase{"CantExcavateType5", "Place5", "CustomServeButton", false, 3, nullptr,
			L"%Hint_BuildingTabCantPyramidClean%"},
		SBuildingHintCase{"ShowType5", "Place5", "CustomServeButton", true, 0, nullptr, L"%Hint_BuildingTabPyramidShow%"},
		SBuildingHintCase{"CantShowType5", "Place5", "CustomServeButton", false, 0, nullptr, L"%Hint_BuildingTabCantPyramidShow%"},
		SBuildingHintCase{"BuildType6", "Estate", "CustomServeButton", true, 3, nullptr, L"%Hint_BuildingTabStationBuild%"},
		SBuildingHintCase{"CantBuildType6", "Estate", "CustomServeButton", false, 3, nullptr,
			L"%Hint_BuildingTabStationCantBuild%"},
		SBuildingHintCase{"BuildType7", "Aqua", "CustomServeButton", true, 3, nullptr, L"%Hint_BuildingTabHQBuild%"},
		SBuildingHintCase{"CantBuildType7", "Aqua", "CustomServeButton", false, 3, nullptr, L"%Hint_BuildingTabHQCantBuild%"},
		SBuildingHintCase{"CustomServeOtherwiseStays", "Truck", "CustomServeButton", true, 0, nullptr, L"before"},
		SBuildingHintCase{"LockedFeature", "Place1", "ActiveFeature1Button", true, 0, nullptr,
			L"%Hint_BuildingTabFeatureUnavailable%"},
		SBuildingHintCase{"LockedSecondFeature", "Place5", "ActiveFeature2Button", true, 0, nullptr,
			L"%Hint_BuildingTabFeatureUnavailable%"},
		SBuildingHintCase{"AnyOtherStays", "Place1", "MenuButton", true, 0, nullptr, L"before"}),
	[](const testing::TestParamInfo<SBuildingHintCase>& info) { return std::string(info.param.Label); });

// The hovered feature is a zero-based index, so ActiveFeature2Button gives 1 and
// ActiveFeature1Button gives 0; -1 means that no feature is pointed at.
TEST(GGamePlaySceneHintsTest, EveryBuildingTabHintResetsTheHoveredFeature)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	play.select("Place5");
	play.screen()->showBuildingTabHint(play.control("ActiveFeature2Button"));
	EXPECT_EQ(play.screen()->getHoveredFeature(), 1);
	play.screen()->showBuildingTabHint(play.control("ActiveFeature1Button"));
	EXPECT_EQ(play.screen()->getHoveredFeature(), 0);
	for (const char* other : {"UpgradeButton", "SellButton", "MenuButton"}) {
		// Pointing at a feature again in each turn brings the index back to 0. Without this, the
		// -1 left by the turn before would satisfy the check even if the next control reset
		// nothing.
		play.screen()->showBuildingTabHint(play.control("ActiveFeature1Button"));
		play.screen()->showBuildingTabHint(play.control(other));
		EXPECT_EQ(play.screen()->getHoveredFeature(), -1) << other;
	}
	play.screen()->showBuildingTabHint(play.control("ActiveFeature1Button"));
	// Pointing at nothing has to clear the index too, so it gets the same preparation as the other
	// controls.
	play.screen()->showBuildingTabHint(nullptr);
	EXPECT_EQ(play.screen()->getHoveredFeature(), -1);
}

// A running job takes precedence over the hint of the pointed control: UpgradeButton would
// otherwise give an upgrade hint here, as it does in the table above.
TEST(GGamePlaySceneHintsTest, WhileAJobRunsTheBuildingTabTellsTheJob)
{
	test::SLevelStart start;
	// The upgrade of Place1 costs 40 materials and 2 workers, so 100 and 3 let the press go
	// through.
	start.Materials = 100;
	start.Workers = 3;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	play.select("Place1");
	ASSERT_TRUE(play.press("UpgradeButton"));
	GBuildingNode* camping = play.place("Place1");
	// A state other than 0 shows that the press really started work; otherwise the job text below
	// would have nothing to describe.
	ASSERT_NE(camping->getState(), 0);
	std::wstring title;
	std::wstring job;
	play.screen()->getTaskTexts(camping, title, job);
	// The expected words are taken from the screen itself, so they must not be empty, or two empty
	// strings would count as a match.
	ASSERT_FALSE(job.empty());
	play.screen()->showBuildingTabHint(play.control("UpgradeButton"));
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab6/HintText"), job);
	EXPECT_EQ(play.screen()->getHoveredFeature(), -1);
}

// The rows of a table run in order on one screen. The closing MenuButton row of both tables
// expects the same text as the row before it, so take care when adding or moving rows near the
// end.
TEST(GGamePlaySceneHintsTest, PlaceBuyAndOfferHintsByControl)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	GGamePlayScene* screen = play.screen();
	struct SRow
	{
		const char* Control;
		// Read in the loop over the place rows only; the offer rows leave it null.
		const char* Template;
		const wchar_t* Hint;
	};
	const SRow placeRows[] = {{nullptr, nullptr, L"%Hint_BuildingPlace%"}, {"SellButton", nullptr, L"%Hint_BuildingPlaceSellButton%"},
		{"SellButton", "Game_UnSellButton", L"%Hint_BuildingPlaceUnSellButton%"}, {"HotelsButton", nullptr, L"%Hint_BuildingPlaceHotels%"},
		{"JoysButton", nullptr, L"%Hint_BuildingPlaceJoys%"}, {"FactoriesButton", nullptr, L"%Hint_BuildingPlaceFactories%"},
		{"MenuButton", nullptr, L"%Hint_BuildingPlaceFactories%"}};
	for (const SRow& row : placeRows) {
		ControlNode* control = row.Control ? play.control(row.Control) : nullptr;
		if (control && row.Template)
			control->setTemplateName(row.Template);
		screen->showPlaceHint(control);
		EXPECT_EQ(textAt(play, "ActionsTabScene/Tab10/HintText"), row.Hint) << (row.Control ? row.Control : "none");
	}
	const SRow offerRows[] = {{nullptr, nullptr, L"%Hint_BuyRequestTab%"},
		{"AcceptSellOfferButton", nullptr, L"%Hint_BuyRequestAcceptButton%"},
		{"DeclineSellOfferButton", nullptr, L"%Hint_BuyRequestDeclineButton%"}, {"MenuButton", nullptr, L"%Hint_BuyRequestDeclineButton%"}};
	for (const SRow& row : offerRows) {
		screen->showOfferTabHint(row.Control ? play.control(row.Control) : nullptr);
		EXPECT_EQ(textAt(play, "ActionsTabScene/Tab9/HintText"), row.Hint) << (row.Control ? row.Control : "none");
	}
}

// Walks the buy tab through its cases in order: no control, a place that isn't for sale, then a
// place for sale with enough or too little money. The check for a place not for sale has to come
// before setForSale, as it relies on the state the level starts with.
TEST(GGamePlaySceneHintsTest, TheBuyHintComparesThePriceWithTheMoney)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	GBuildingNode* hostel = play.place("Place4");
	play.select("Place4");
	const std::string path = "ActionsTabScene/Tab7/HintText";
	play.screen()->showBuyTabHint(nullptr);
	EXPECT_EQ(textAt(play, path), L"%Hint_BuyTab%");
	play.screen()->showBuyTabHint(play.control("BuyButton"));
	EXPECT_EQ(textAt(play, path), L"%Hint_CantBuyNotForSaleButton%");
	hostel->setForSale(true);
	play.screen()->showBuyTabHint(play.control("BuyButton"));
	// The level starts with 10,000 in money. The expected hint is worked out from the building's
	// real price, so this line holds whichever side of that sum the price lies on.
	EXPECT_EQ(textAt(play, path), hostel->getPrice() <= 10000 ? L"%Hint_BuyButton%" : L"%Hint_CantBuyButton%");
	// a price the money just reaches, and one it does not
	for (const auto& [money, hint] : {std::pair<float, const wchar_t*>{hostel->getPrice(), L"%Hint_BuyButton%"},
			 std::pair<float, const wchar_t*>{hostel->getPrice() - 1, L"%Hint_CantBuyButton%"}}) {
		// The starting money is fixed before the screen is built, so both amounts need a level of
		// their own.
		test::SLevelStart start;
		// The cast drops any fraction, so the two cases meet the limit exactly when the price is a
		// whole number: a price of 500 would give 500, which can just buy, and 499, which can't.
		start.Money = static_cast<int>(money);
		CPlayScreenLevel priced(start);
		ASSERT_TRUE(priced.screen());
		priced.place("Place4")->setForSale(true);
		priced.select("Place4");
		// The amounts were derived from the building in the first level; they only sit on the
		// limit if the building in this level costs the same.
		ASSERT_EQ(priced.place("Place4")->getPrice(), hostel->getPrice());
		priced.screen()->showBuyTabHint(priced.control("BuyButton"));
		EXPECT_EQ(textAt(priced, path), hint) << money;
	}
}

TEST(GGamePlaySceneHintsTest, PurchaseHintsTellAmountAndPrice)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	GGamePlayScene* screen = play.screen();
	// The fractions show that the hints cut and don't round: 1500.9 must appear as 1,500 and
	// 2500.7 as $2,500, where rounding would give 1,501 and $2,501.
	auto option = CSmartPointer<GPurchaseOption>::adopt(new GPurchaseOption(1500.9f, 2500.7f, 1000));
	const CTextDictionary* texts = play.Bed.application()->getTextDictionary();
	// Without an option the method falls back to the tab's own hint, whatever is passed as the
	// second argument in the later calls. With an option, that argument decides between the offer
	// and the "not enough money" sentence.
	screen->showMaterialsHint(nullptr, true);
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab4/HintText"), texts->lookup("Hint_MaterialsTab"));
	screen->showMaterialsHint(option.get(), true);
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab4/HintText"), L"Order 1,500 materials for $2,500.");
	screen->showMaterialsHint(option.get(), false);
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab4/HintText"), L"Not enough money for 1,500 materials.");
	screen->showWorkersHint(nullptr, true);
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab5/HintText"), texts->lookup("Hint_WorkersTab"));
	// a count of workers is written without groups
	screen->showWorkersHint(option.get(), true);
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab5/HintText"), L"Train 1500 workers for $2,500.");
	screen->showWorkersHint(option.get(), false);
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab5/HintText"), L"Not enough money to train 1500 workers.");
}

// The same hover event is sent twice, before and after a delivery starts. The first proves that
// the list and its item work, so the unchanged text after the second can only come from the
// delivery.
TEST(GGamePlaySceneHintsTest, ARunningDeliveryKeepsItsHintWhileTheListIsPointedAt)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	auto list = CSmartPointer<ListNode>::adopt(new ListNode(ContentId(play.Bed.game()->getContentManager(), "")));
	// The list is made by hand and isn't part of the screen's scene; this name is what marks it as
	// the list of materials.
	list->setName(NameId("BuyMaterialsList"));
	list->setItemCount(1);
	auto option = CSmartPointer<GPurchaseOption>::adopt(new GPurchaseOption(10, 100, 1000));
	list->setItemObject(0, option.get());
	TextNode* hint = play.text("ActionsTabScene/Tab4/HintText");
	// The scoped event is a temporary that lives until the end of the full expression, so the raw
	// pointer from get() stays valid throughout onEvent.
	EXPECT_TRUE(play.screen()->onEvent(CScopedEvent<CEventListItemHovered>(list.get(), 0).get()));
	EXPECT_EQ(hint->getText(), L"Order 10 materials for $100.");
	play.level()->startMaterialsDelivery(5000, 10);
	// The marker stands in for a delivery text. Had the hover written anything, even the same
	// order sentence as before, the marker would be gone.
	hint->setText(L"on the way");
	// The event still counts as handled although the hint isn't touched.
	EXPECT_TRUE(play.screen()->onEvent(CScopedEvent<CEventListItemHovered>(list.get(), 0).get()));
	EXPECT_EQ(hint->getText(), L"on the way");
	// leaving the list shows the tab's own hint again
	EXPECT_TRUE(play.unhover(list.get()));
	EXPECT_EQ(hint->getText(), play.Bed.application()->getTextDictionary()->lookup("Hint_MaterialsTab"));
}

// A costs tooltip over a pointed button, tinted against the stock.
struct STooltipCase
{
	const char* Label;
	const char* Selected;
	const char* Control;
	// Materials and Workers are the starting stock that the cost is compared with.
	int Materials;
	int Workers;
	const char* Node;
	// Name of the text inside Node; the test joins the two with a slash to get the full path.
	const char* Text;
	const wchar_t* Shown;
	uint32_t Tint;
};

// Keeps failure messages to the row's label, as for the building hints.
void PrintTo(const STooltipCase& row, std::ostream* stream) { *stream << row.Label; }

class GGamePlaySceneTooltipTest : public testing::TestWithParam<STooltipCase>
{
};

TEST_P(GGamePlaySceneTooltipTest, TheCostIsRedWhenTheStockCannotPayIt)
{
	const STooltipCase& row = GetParam();
	test::SLevelStart start;
	start.Materials = row.Materials;
	start.Workers = row.Workers;
	// Money stays the same in all rows, so the tint can only change with materials and workers.
	start.Money = 100;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	play.select(row.Selected);
	ControlNode* control = play.control(row.Control);
	// Hovering a control is reported as handled, unlike hovering a place in the bubble test below.
	EXPECT_TRUE(play.hover(control));
	BaseNode* node = play.node(row.Node);
	ASSERT_TRUE(node);
	EXPECT_TRUE(node->isVisible());
	// at the control, on the panel's edge
	EXPECT_EQ(node->getPosition(), irr::core::vector3df(control->getPosition().X, 632, 0));
	const std::string text = std::string(row.Node) + "/" + row.Text;
	EXPECT_EQ(textAt(play, text), row.Shown);
	EXPECT_EQ(tintAt(play, text), row.Tint);
	EXPECT_TRUE(play.unhover(control));
	EXPECT_FALSE(node->isVisible());
}

// The pairs sit on both sides of the limit while the other resource is sufficient: 39 materials
// against 40 is red and 40 is white; 1 worker against 2 is red and 2 is white. A stock equal to
// the cost therefore pays it, which the DestroyButton row repeats with 1 worker against 1.
// CleanButton and DestroyButton cost workers only and use a different tooltip node.
INSTANTIATE_TEST_SUITE_P(Rows, GGamePlaySceneTooltipTest,
	testing::Values(
		// Camping2 costs 40 materials and 2 workers
		STooltipCase{"UpgradeMaterialsShort", "Place1", "UpgradeButton", 39, 2, "MaterialsWorkersTooltipNode", "MaterialsText",
			L"x 40", Red},
		STooltipCase{"UpgradeMaterialsEnough", "Place1", "UpgradeButton", 40, 2, "MaterialsWorkersTooltipNode", "MaterialsText",
			L"x 40", White},
		STooltipCase{"UpgradeWorkersShort", "Place1", "UpgradeButton", 40, 1, "MaterialsWorkersTooltipNode", "WorkersText", L"x 2",
			Red},
		STooltipCase{"UpgradeWorkersEnough", "Place1", "UpgradeButton", 40, 2, "MaterialsWorkersTooltipNode", "WorkersText", L"x 2",
			White},
		STooltipCase{"RepairCosts", "Place1", "RepairButton", 4, 1, "MaterialsWorkersTooltipNode", "MaterialsText", L"x 5", Red},
		STooltipCase{"CleanWorkers", "Place1", "CleanButton", 0, 0, "WorkersInfoNode", "WorkersText", L"x 1", Red},
		STooltipCase{"DestroyWorkers", "Place1", "DestroyButton", 0, 1, "WorkersInfoNode", "WorkersText", L"x 1", White},
		STooltipCase{"CustomServeBuildCosts", "Truck", "CustomServeButton", 100, 5, "MaterialsWorkersTooltipNode", "MaterialsText",
			L"x 80", White}),
	[](const testing::TestParamInfo<STooltipCase>& info) { return std::string(info.param.Label); });

TEST(GGamePlaySceneHintsTest, MoneyTooltipsRedOnlyWhenComparedWithTheMoney)
{
	test::SLevelStart start;
	start.Money = 100;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	const std::string amount = "MoneyInfoNode/MoneyText";
	play.select("Place4");
	play.hover(play.control("BuyButton"));
	// Adding 0.5 before the cast rounds a positive price to the nearest whole number: 250.4
	// becomes 250 and 250.5 becomes 251. The check after it makes sure that the price exceeds the
	// 100 in hand, without which red would be the wrong expectation.
	const int32_t price = static_cast<int32_t>(play.place("Place4")->getPrice() + 0.5f);
	ASSERT_GT(price, 100);
	EXPECT_EQ(tintAt(play, amount), Red);
	EXPECT_EQ(play.screen()->getTooltipTitle(), L"%Hint_BuyBuildingTitle%");
	// what a sale brings in is never out of reach, however poor the player
	play.select("Place1");
	play.hover(play.control("SellButton"));
	EXPECT_EQ(textAt(play, "MoneyInfoNode/NameText"), L"Sale price");
	EXPECT_EQ(tintAt(play, amount), White);
	// the pyramid's show costs its feature's money
	play.select("Place5");
	// With problem 3 the same button would excavate, as the hint table shows; 0 brings the place
	// into the condition in which it offers its show.
	play.place("Place5")->setProblem(0);
	play.hover(play.control("CustomServeButton"));
	EXPECT_EQ(play.screen()->getTooltipTitle(), L"%Hint_ActivateFeatureTitle%");
	EXPECT_TRUE(play.node("MoneyInfoNode")->isVisible());
}

// The hover is handled and the hint line explains why no upgrade is possible, but there is no next
// level whose costs a tooltip could list.
TEST(GGamePlaySceneHintsTest, UpgradeAtTheTopShowsNoTooltip)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	play.select("Place2");
	EXPECT_TRUE(play.hover(play.control("UpgradeButton")));
	EXPECT_FALSE(play.node("MaterialsWorkersTooltipNode")->isVisible());
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab6/HintText"), L"%Hint_BuildingTabNoUpgrade%");
}

// The bubble over a pointed place.
struct SBubbleCase
{
	const char* Label;
	const char* Place;
	// Owned places use IncomeGuestsInfoNode, places of someone else use GuestsInfoNode.
	const char* Node;
	// Expected horizontal position of the bubble, given by hand because it need not be the place's
	// own X.
	float X;
};

void PrintTo(const SBubbleCase& row, std::ostream* stream) { *stream << row.Label; }

class GGamePlaySceneBubbleTest : public testing::TestWithParam<SBubbleCase>
{
};

// Follows one place through pointing and leaving. The bubble takes its height from the place, its
// X from the row and a fixed depth of 100, and leaving must both hide it and clear the remembered
// place.
TEST_P(GGamePlaySceneBubbleTest, TheBubbleStaysOnTheScreen)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	GBuildingNode* place = play.place(GetParam().Place);
	// False means that the event isn't used up by the screen, even though the bubble appears.
	EXPECT_FALSE(play.hover(place));
	BaseNode* bubble = play.node(GetParam().Node);
	ASSERT_TRUE(bubble->isVisible());
	EXPECT_EQ(bubble->getPosition(), irr::core::vector3df(GetParam().X, place->getPosition().Y, 100));
	EXPECT_EQ(play.screen()->getHoveredPlace(), place);
	EXPECT_EQ(play.screen()->getHoveredConfiguration(), place->getConfiguration());
	EXPECT_FALSE(play.unhover(place));
	EXPECT_FALSE(bubble->isVisible());
	EXPECT_FALSE(play.screen()->getHoveredPlace());
}

INSTANTIATE_TEST_SUITE_P(Places, GGamePlaySceneBubbleTest,
	testing::Values(SBubbleCase{"FarLeft", "Left", "IncomeGuestsInfoNode", 38}, SBubbleCase{"FarRight", "Right", "IncomeGuestsInfoNode", 846},
		SBubbleCase{"Between", "Place1", "IncomeGuestsInfoNode", 150}, SBubbleCase{"SomeoneElses", "Place4", "GuestsInfoNode", 600}),
	[](const testing::TestParamInfo<SBubbleCase>& info) { return std::string(info.param.Label); });

TEST(GGamePlaySceneHintsTest, TheBubbleTellsNameIncomeAndGuests)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	const CTextDictionary* texts = play.Bed.application()->getTextDictionary();
	GBuildingNode* camping = play.place("Place1");
	play.hover(camping);
	// Compared with the dictionary and then with the literal word, so a lookup that fails in the
	// same way on both sides can't go unnoticed.
	EXPECT_EQ(textAt(play, "IncomeGuestsInfoNode/NameText"), texts->lookup(camping->getConfiguration()->getDisplayName()));
	EXPECT_EQ(textAt(play, "IncomeGuestsInfoNode/NameText"), L"Camping");
	EXPECT_EQ(textAt(play, "IncomeGuestsInfoNode/IncomeText"), L"x $" + camping->formatIncomeText());
	// a camping's guests are its configuration's
	EXPECT_EQ(textAt(play, "IncomeGuestsInfoNode/GuestsText"), L"x 8 guests");
	// someone else's place shows no income
	play.hover(play.place("Place4"));
	// The pointer goes straight from one place to the next without a leave event, so showing the
	// second bubble has to put away the first.
	EXPECT_FALSE(play.node("IncomeGuestsInfoNode")->isVisible());
	// Only the leading "x " remains: the text is written without an amount when the income isn't
	// to be told.
	EXPECT_EQ(textAt(play, "GuestsInfoNode/IncomeText"), L"x ");
	// an empty place has none
	play.hover(play.place("Place3"));
	EXPECT_FALSE(play.node("IncomeGuestsInfoNode")->isVisible());
	EXPECT_FALSE(play.node("GuestsInfoNode")->isVisible());
	// pointing at a control hides the bubble
	play.hover(play.place("Place1"));
	// Place1 is pointed at again just before this, because the empty place left both bubbles
	// hidden and the check below would otherwise prove nothing.
	play.hover(play.control("MenuButton"));
	EXPECT_FALSE(play.node("IncomeGuestsInfoNode")->isVisible());
}

TEST(GGamePlaySceneHintsTest, AServingPlaceOfLevelZeroShowsItsBubbleWithoutNumbers)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	// a configuration of another Type with Level 0 and a serve income
	auto levelZero = test::makeBuilding("<string Name=\"Name\" Value=\"Kiosk\"/><string Name=\"DisplayName\" Value=\"%Building_Cafe_Name%\"/>"
										"<int Name=\"Level\" Value=\"0\"/><int Name=\"Type\" Value=\"1\"/>"
										"<float Name=\"ServeIncome\" Value=\"5\"/>",
		"");
	// The configuration is passed separately from the place, so the numbers must come from the
	// level-zero one and not from the building standing on Place1. Its serve income of 5 is
	// deliberately absent from the expected text.
	play.screen()->showBuildingInformation(levelZero.get(), play.place("Place1"));
	EXPECT_TRUE(play.node("IncomeGuestsInfoNode")->isVisible());
	EXPECT_EQ(textAt(play, "IncomeGuestsInfoNode/IncomeText"), L"x ");
	EXPECT_EQ(textAt(play, "IncomeGuestsInfoNode/GuestsText"), L"x ");
}

// Place3 is empty, so its build lists can preview a building there. Hovering an item makes the
// selected place count as the hovered one, although no place was pointed at, and supplies a
// configuration to go with it.
TEST(GGamePlaySceneHintsTest, PointingAtABuildListPreviewsAndLeavingItEnds)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	play.select("Place3");
	ListNode* hotels = play.screen()->getHotelsList();
	ASSERT_TRUE(hotels);
	// The preview takes its configuration from an item, so the first entry must hold an object
	// before it is hovered.
	ASSERT_TRUE(hotels->getItemObject(0));
	EXPECT_TRUE(play.screen()->onEvent(CScopedEvent<CEventListItemHovered>(hotels, 0).get()));
	EXPECT_EQ(play.screen()->getHoveredPlace(), play.place("Place3"));
	EXPECT_TRUE(play.screen()->getHoveredConfiguration());
	EXPECT_TRUE(play.unhover(hotels));
	// Place and configuration have to be cleared together, or a later reader would find half of a
	// preview.
	EXPECT_FALSE(play.screen()->getHoveredPlace());
	EXPECT_FALSE(play.screen()->getHoveredConfiguration());
}

} // namespace
} // namespace quellbay
