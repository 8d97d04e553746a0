/*
 * Presses the controls of the play screen on a running level and checks the level, the tooltips,
 * the tabs and the scene stack. A table of rows drives one parameterized test, which builds a
 * level, makes the selection, shows a tooltip, presses, and then asks the row's own predicate
 * about the outcome. The flow tests after it cover cases that need more steps or another way in.
 * The answer of a press and its effect are checked separately, because a press can answer true and
 * change nothing.
 */
#include "engine/core/CScopedEvent.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/TabSceneNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GPurchaseOption.h"
#include "tests/game/play/PlayScreenLevelFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quellbay {
namespace {

using namespace korvix;
using test::CPlayScreenLevel;

// A press of a control with a selection (null: none) and what it leads to.
struct SPressCase
{
	// Also used as the test's name, so it must be unique among the rows and hold only characters
	// that GoogleTest accepts in a name.
	const char* Label;
	const char* Control;
	const char* Selected;
	// a tooltip shown before the press ("GameMenu/..."), or null
	const char* Tooltip;
	// Read only when Tooltip is set. False means the tooltip must still be visible after the
	// press, as it is when the operation is refused.
	bool TooltipHidden;
	// What the press returns, not whether the operation took place: an upgrade at the top answers
	// true and the materials stay at 100.
	bool Result;
	// what the level shows after the press
	std::function<bool(CPlayScreenLevel&)> Seen;
};

// GoogleTest finds this by argument lookup and prints the label; without it a failing row would be
// shown as raw bytes.
void PrintTo(const SPressCase& press, std::ostream* stream) { *stream << press.Label; }

class GGamePlaySceneActionsTest : public testing::TestWithParam<SPressCase>
{
};

TEST_P(GGamePlaySceneActionsTest, ThePressCallsTheLevelOperationOfItsRow)
{
	// The rows rely on these amounts: an upgrade can start with them, and materials below 100 mean
	// it was paid for, while exactly 100 means nothing was taken.
	test::SLevelStart start;
	start.Materials = 100;
	start.Workers = 3;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	const SPressCase& press = GetParam();
	play.select(press.Selected);
	// Makes sure the row starts from the selection it names; for a null name nothing may be
	// selected.
	ASSERT_EQ(play.level()->getSelectedBuilding(), press.Selected ? play.place(press.Selected) : nullptr);
	BaseNode* tooltip = press.Tooltip ? play.node(press.Tooltip) : nullptr;
	if (press.Tooltip) {
		ASSERT_TRUE(tooltip) << press.Tooltip;
		// Shown by hand, so that a tooltip found hidden afterwards was hidden by the press.
		tooltip->setVisible(true);
	}
	EXPECT_EQ(play.press(press.Control), press.Result);
	if (tooltip)
		EXPECT_EQ(tooltip->isVisible(), !press.TooltipHidden);
	EXPECT_TRUE(press.Seen(play));
}

// State 0 is a place with no job running; the rows take any other state as the sign that a job has
// started.
bool stateOf(CPlayScreenLevel& play, const char* place, int32_t state) { return play.place(place)->getState() == state; }

// Rows of refused operations still expect true, with the tooltip left visible; false is expected
// for accepting or declining an offer, skipping the tutorial and an unknown control. Money equal
// to 10000 is the untouched starting amount.
INSTANTIATE_TEST_SUITE_P(Rows, GGamePlaySceneActionsTest,
	testing::Values(
		SPressCase{"UpgradeStartsAndHidesItsCosts", "UpgradeButton", "Place1", "MaterialsWorkersTooltipNode", true, true,
			[](CPlayScreenLevel& play) { return !stateOf(play, "Place1", 0) && play.level()->getMaterials() < 100; }},
		SPressCase{"UpgradeAtTheTopDoesNothing", "UpgradeButton", "Place2", "MaterialsWorkersTooltipNode", false, true,
			[](CPlayScreenLevel& play) { return stateOf(play, "Place2", 0) && play.level()->getMaterials() == 100; }},
		SPressCase{"UpgradeWithoutSelection", "UpgradeButton", nullptr, "MaterialsWorkersTooltipNode", false, true,
			[](CPlayScreenLevel& play) { return play.level()->getMaterials() == 100; }},
		SPressCase{"DestroyStartsAndHidesTheWorkers", "DestroyButton", "Place1", "WorkersInfoNode", true, true,
			[](CPlayScreenLevel& play) { return !stateOf(play, "Place1", 0); }},
		SPressCase{"RepairOfANeverBrokenBuildingFails", "RepairButton", "Place1", "MaterialsWorkersTooltipNode", false, true,
			[](CPlayScreenLevel& play) { return stateOf(play, "Place1", 0); }},
		SPressCase{"CleanOfACleanBuildingFails", "CleanButton", "Place1", "MaterialsWorkersTooltipNode", false, true,
			[](CPlayScreenLevel& play) { return stateOf(play, "Place1", 0); }},
		SPressCase{"SellPutsTheOwnedUpForSale", "SellButton", "Place1", nullptr, false, true,
			[](CPlayScreenLevel& play) { return play.place("Place1")->isForSale(); }},
		SPressCase{"SellOfSomeoneElsesDoesNothing", "SellButton", "Place4", nullptr, false, true,
			[](CPlayScreenLevel& play) { return !play.place("Place4")->isForSale(); }},
		SPressCase{"BuyOfANotForSaleBuildingFails", "BuyButton", "Place4", "MoneyInfoNode", false, true,
			[](CPlayScreenLevel& play) { return !play.place("Place4")->isOwned() && play.level()->getMoney() == 10000; }},
		SPressCase{"AbortOfAnIdlePlaceDoesNothing", "AbortButton", "Place1", nullptr, false, true,
			[](CPlayScreenLevel& play) { return stateOf(play, "Place1", 0); }},
		SPressCase{"AcceptWithoutAnOfferAnswersFalse", "AcceptSellOfferButton", "Place1", nullptr, false, false,
			[](CPlayScreenLevel& play) { return play.place("Place1")->isOwned(); }},
		SPressCase{"DeclineAnswersFalse", "DeclineSellOfferButton", "Place1", nullptr, false, false,
			[](CPlayScreenLevel& play) { return play.place("Place1")->isOwned(); }},
		SPressCase{"SkipTutorialAnswersFalse", "SkipTutorialButton", nullptr, nullptr, false, false,
			[](CPlayScreenLevel&) { return true; }},
		SPressCase{"HotelsOpenTheirTab", "HotelsButton", "Place3", nullptr, false, true,
			[](CPlayScreenLevel& play) { return play.screen()->getActionsTabs()->getActiveTabIndex() == GGamePlayScene::ET_HOTELS; }},
		SPressCase{"JoysOpenTheirTab", "JoysButton", "Place3", nullptr, false, true,
			[](CPlayScreenLevel& play) { return play.screen()->getActionsTabs()->getActiveTabIndex() == GGamePlayScene::ET_JOYS; }},
		SPressCase{"FactoriesOpenTheirTab", "FactoriesButton", "Place3", nullptr, false, true,
			[](CPlayScreenLevel& play) {
				return play.screen()->getActionsTabs()->getActiveTabIndex() == GGamePlayScene::ET_FACTORIES;
			}},
		SPressCase{"BackToBuildShowsThePlace", "BackToBuildButton", "Place3", nullptr, false, true,
			[](CPlayScreenLevel& play) { return play.screen()->getActionsTabs()->getActiveTabIndex() == GGamePlayScene::ET_PLACE; }},
		SPressCase{"CustomServeWithoutSelectionStillAnswersTrue", "CustomServeButton", nullptr, nullptr, false, true,
			[](CPlayScreenLevel& play) { return play.level()->getMoney() == 10000; }},
		SPressCase{"AnyOtherControlIsNotHandled", "NoSuchButton", "Place1", "MoneyInfoNode", false, false,
			[](CPlayScreenLevel& play) { return stateOf(play, "Place1", 0); }}),
	[](const testing::TestParamInfo<SPressCase>& info) { return std::string(info.param.Label); });

TEST(GGamePlaySceneActionsFlowTest, BuyingAPlaceForSaleMakesItTheirsAndHidesThePrice)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	// Place4 is not for sale at the start, and a row above shows that buying it then fails, so it
	// is put on the market first.
	play.place("Place4")->setForSale(true);
	play.select("Place4");
	BaseNode* price = play.node("MoneyInfoNode");
	price->setVisible(true);
	EXPECT_TRUE(play.press("BuyButton"));
	EXPECT_TRUE(play.place("Place4")->isOwned());
	EXPECT_LT(play.level()->getMoney(), 10000.f);
	EXPECT_FALSE(price->isVisible());
	// selected again: the tab of an owned building
	EXPECT_EQ(play.screen()->getActionsTabs()->getActiveTabIndex(), GGamePlayScene::ET_BUILDING);
}

TEST(GGamePlaySceneActionsFlowTest, AbortEndsARunningJobAndTheHover)
{
	test::SLevelStart start;
	start.Materials = 100;
	start.Workers = 3;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	play.select("Place1");
	ASSERT_TRUE(play.press("UpgradeButton"));
	// Without a job known to be running, the state 0 expected after the abort would prove nothing.
	ASSERT_NE(play.place("Place1")->getState(), 0);
	// The hover is on another place than the one being upgraded, so the abort has to clear it
	// whichever place it is on.
	play.hover(play.place("Place2"));
	ASSERT_TRUE(play.screen()->getHoveredPlace());
	EXPECT_TRUE(play.press("AbortButton"));
	EXPECT_EQ(play.place("Place1")->getState(), 0);
	EXPECT_FALSE(play.screen()->getHoveredPlace());
	EXPECT_FALSE(play.screen()->getHoveredConfiguration());
}

TEST(GGamePlaySceneActionsFlowTest, DialogsOpenOverThePlayScreen)
{
	const std::pair<const char*, const char*> dialogs[] = {{"MenuButton", "GInGameMenuScene"}, {"HelpButton", "GHelpScene"},
		{"GoalsButton", "GLevelObjectivesScene"}};
	// Each dialog gets a new level, so none opens over the one before.
	for (const auto& [button, scene] : dialogs) {
		CPlayScreenLevel play;
		ASSERT_TRUE(play.screen());
		play.press(button);
		play.Bed.advance(300);
		// Searching backwards from position 0 can match only at the start, so this tests a prefix:
		// the dialog on top with the play screen directly under it.
		EXPECT_EQ(play.Bed.sceneStack().rfind(std::string(scene) + " > GGamePlayScene", 0), 0u) << play.Bed.sceneStack();
	}
}

TEST(GGamePlaySceneActionsFlowTest, AFalseAnswerIsNotActedOnASecondTime)
{
	// the panel's own goals button clicked: its activation takes the route a
	// click takes, and nothing past the play screen opens the goals again
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	auto* goals = dynamic_cast<ControlNode*>(play.node("GoalsButton"));
	ASSERT_TRUE(goals);
	ASSERT_TRUE(goals->click());
	play.Bed.advance(600);
	const std::string stack = play.Bed.sceneStack();
	EXPECT_EQ(stack.rfind("GLevelObjectivesScene > GGamePlayScene", 0), 0u) << stack;
	// The search starts at 1 to pass over the dialog found at position 0; a match further on would
	// be a second copy lower in the stack.
	EXPECT_EQ(stack.find("GLevelObjectivesScene", 1), std::string::npos) << stack;
}

TEST(GGamePlaySceneActionsFlowTest, AnyPressClosesAShownTip)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	// level 7 with a goal left: the tip of what is left shows
	play.Bed.advance(100);
	BaseNode* tip = play.screen()->getTipWindow();
	ASSERT_TRUE(tip);
	ASSERT_TRUE(tip->isVisible());
	ASSERT_GT(play.screen()->getTipTimer(), 0);
	// This name has no control behind it, and its row above expects false, so the tip closes even
	// on a press that is not handled.
	play.press("NoSuchButton");
	EXPECT_EQ(play.screen()->getTipTimer(), 0);
	// The timer drops to 0 at once, but the window is checked only after more time has run, which
	// leaves room for it to hide gradually.
	play.Bed.advance(600);
	EXPECT_FALSE(tip->isVisible());
}

TEST(GGamePlaySceneActionsFlowTest, PurchaseListsBuyOnlyWithAnOption)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	// The list is made here and not taken from the screen's panels; it is passed to the screen
	// only as the sender of the events.
	auto list = CSmartPointer<ListNode>::adopt(new ListNode(ContentId(play.Bed.game()->getContentManager(), "")));
	list->setName(NameId("BuyMaterialsList"));
	list->setItemCount(2);
	auto option = CSmartPointer<GPurchaseOption>::adopt(new GPurchaseOption(50, 1000, 5000));
	// Only item 1 gets an option. Pressing item 0 must still answer true, but no delivery may
	// start.
	list->setItemObject(1, option.get());
	EXPECT_TRUE(play.screen()->onEvent(CScopedEvent<CEventListItemPressed>(list.get(), 0).get()));
	EXPECT_FALSE(play.level()->isMaterialsDeliveryRunning());
	EXPECT_TRUE(play.screen()->onEvent(CScopedEvent<CEventListItemPressed>(list.get(), 1).get()));
	EXPECT_TRUE(play.level()->isMaterialsDeliveryRunning());
	EXPECT_LT(play.level()->getMoney(), 10000.f);

	// The same list and option now start a training instead of a delivery, so it is the list's
	// name that picks the operation. An unknown name answers false even though item 1 has an
	// option.
	list->setName(NameId("TrainWorkersList"));
	EXPECT_TRUE(play.screen()->onEvent(CScopedEvent<CEventListItemPressed>(list.get(), 1).get()));
	EXPECT_TRUE(play.level()->isWorkersTrainingRunning());
	list->setName(NameId("SomeList"));
	EXPECT_FALSE(play.screen()->onEvent(CScopedEvent<CEventListItemPressed>(list.get(), 1).get()));
}

} // namespace
} // namespace quellbay
