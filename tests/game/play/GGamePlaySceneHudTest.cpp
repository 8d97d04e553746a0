/*
 * Checks what the play screen writes into its top bars, rating, level information tab and goal
 * lists, and that an open tooltip follows the money. Starting money, stock, rating and goals are
 * put into an SLevelStart before the CPlayScreenLevel is built from it. The tests then call
 * refreshHud, fillLevelInfoTab or fillGoals and read the nodes back. After a change to the running
 * level, refreshHud comes before the next reading.
 */
#include "engine/core/CScopedEvent.h"
#include "engine/nodes/BaseProgressBarNode.h"
#include "engine/nodes/CheckBoxNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/ControlNode.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GObjective.h"
#include "game/level/GPurchaseOption.h"
#include "tests/game/frontend/FrontEndFixtures.h"
#include "tests/game/play/PlayScreenLevelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quellbay {
namespace {

using namespace korvix;
using test::CPlayScreenLevel;

// Lives in the unnamed namespace, so it can't clash at link time with a function of the same name
// in another test. "?" marks a path without a text node.
std::wstring textAt(CPlayScreenLevel& play, const std::string& path)
{
	TextNode* text = play.text(path);
	return text ? text->getText() : L"?";
}

// One owned place without a building on it, so no guests arrive and nothing shifts the starting
// rating that the rating rows rely on.
const char* const EmptyPlaceOnly = "<SceneNode Type=\"GBuildingNode\"><Properties><string Name=\"Name\" Value=\"Place1\"/>"
								   "<vector3d Name=\"Position\" Value=\"400;400;400\"/><vector3d Name=\"Bounds\" Value=\"120;60;0\"/>"
								   "<bool Name=\"IsOwnedByThePlayer\" Value=\"true\"/>"
								   "<string Name=\"TemplateName\" Value=\"BuildingPlace\"/></Properties></SceneNode>";

TEST(GGamePlaySceneHudTest, TheTopBarsShowMoneyCutAndTheStock)
{
	test::SLevelStart start;
	// A fraction close to one tells cutting from rounding: rounding would show $1,234,568.
	start.Money = 1234567.9f;
	start.Materials = 30;
	start.Workers = 3;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	BaseNode* moneyNode = play.node("MoneyNode");
	TextNode* money = moneyNode ? nodeCast<TextNode>(moneyNode->findChild(NameId("MoneyText"), 1)) : nullptr;
	ASSERT_TRUE(money);
	// cut, not rounded
	EXPECT_EQ(money->getText(), L"$1,234,567");
	TextNode* income = nodeCast<TextNode>(moneyNode->findChild(NameId("IncomeText"), 1));
	ASSERT_TRUE(income);
	// rfind with start position 0 can only match at the very beginning, so this tests the prefix
	// and leaves the amount open.
	EXPECT_EQ(income->getText().rfind(L"$", 0), 0u) << income->getText();
	EXPECT_EQ(textAt(play, "MaterialsAmountTabText"), L"30");
	EXPECT_EQ(textAt(play, "WorkersAmountTabText"), L"3/3");
	// a demolition takes a worker of the three ever owned
	play.select("Place1");
	ASSERT_TRUE(play.press("DestroyButton"));
	// The bar is brought up to date by hand, so the reading doesn't depend on a frame having
	// passed. The first number falls to 2 while the total stays 3.
	play.screen()->refreshHud();
	EXPECT_EQ(textAt(play, "WorkersAmountTabText"), L"2/3");
}

struct SRatingCase
{
	const char* Label;
	float Rating;
	// BarMax is the width of the current level and BarValue the part of it already gained, not the
	// total rating.
	float BarMax;
	float BarValue;
	int FullStars;
};

void PrintTo(const SRatingCase& row, std::ostream* stream) { *stream << row.Label; }

class GGamePlaySceneRatingTest : public testing::TestWithParam<SRatingCase>
{
};

TEST_P(GGamePlaySceneRatingTest, TheBarRunsFromOneLevelToTheNextAndTheStarsCountTheLevel)
{
	test::SLevelStart start;
	start.InitRating = GetParam().Rating;
	start.Places = EmptyPlaceOnly;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	ASSERT_EQ(play.level()->getRating(), GetParam().Rating);
	play.screen()->refreshHud();
	play.Bed.advance(20);
	auto* bar = nodeCast<BaseProgressBarNode>(play.node("RatingNode/ProgressBar"));
	ASSERT_TRUE(bar);
	EXPECT_EQ(bar->getMaxValue(), GetParam().BarMax);
	EXPECT_EQ(bar->getValue(), GetParam().BarValue);
	// Star names count from 1 and the index from 0. With FullStars 2, indices 0 and 1 check Star1
	// and Star2 as full and the rest as empty, in the top bar and in the information tab alike.
	for (int i = 0; i < 6; ++i)
		for (const char* row : {"RatingNode/Star", "ActionsTabScene/Tab8/RatingNode/Star"}) {
			BaseNode* star = play.node(row + std::to_string(i + 1));
			ASSERT_TRUE(star) << row << i;
			EXPECT_EQ(test::stateOf(star), i < GetParam().FullStars ? "Full" : "Empty") << row << i;
		}
	EXPECT_EQ(textAt(play, "RatingNode/ProgressBarText"), L"0 guests");
}

// A level is 50 wide here: 120 is two full levels plus 20, hence two stars and a bar at 20 of 50.
// Exactly 50 already belongs to level one, with an empty bar. Below zero the bar keeps a maximum
// of 1 and a value of 0, so its range never becomes empty or negative.
INSTANTIATE_TEST_SUITE_P(Ratings, GGamePlaySceneRatingTest,
	// the default thresholds 0 and 50
	testing::Values(SRatingCase{"LevelTwo", 120, 50, 20, 2}, SRatingCase{"LevelOneStart", 50, 50, 0, 1},
		SRatingCase{"LevelZero", 10, 50, 10, 0}, SRatingCase{"BelowLevelZero", -10, 1, 0, 0}),
	[](const testing::TestParamInfo<SRatingCase>& info) { return std::string(info.param.Label); });

TEST(GGamePlaySceneHudTest, TheLevelInformationTabTellsTheTotals)
{
	CPlayScreenLevel play;
	ASSERT_TRUE(play.screen());
	play.screen()->fillLevelInfoTab();
	const GGameLevelScene* level = play.level();
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab8/LevelText"), L"7");
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab8/MoneyText"), L"Money: $10,000");
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab8/GuestsText"), L"Guests: " + std::to_wstring(level->getGuests()));
	// Only the opening words are checked for the possible guests and the incomes, as their amounts
	// depend on the buildings in the level.
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab8/PossibleGuestsText").rfind(L"Possible guests: ", 0), 0u);
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab8/PossibleIncomeText").rfind(L"Possible income: $", 0), 0u);
	EXPECT_EQ(textAt(play, "ActionsTabScene/Tab8/IncomeText").rfind(L"Income: $", 0), 0u);
}

TEST(GGamePlaySceneHudTest, ACompletedGoalLosesItsProgressAndIsTickedInBothLists)
{
	test::SLevelStart start;
	// the workers goal first: open; the money goal second: met at once
	start.Objectives = "<Objective Type=\"Workers\" Value=\"4\"/><Objective Type=\"Money\" Value=\"5000\"/>";
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	play.screen()->refreshHud();
	const GObjectives* objectives = play.level()->getLevelConfiguration()->getObjectives();
	const std::vector<CheckBoxNode*>& panel = play.screen()->getGoalChecks();
	ASSERT_FALSE(panel.empty());
	// An open goal shows its progress in brackets after its text; the expected string is put
	// together from the same objective, so it follows the level's real numbers.
	EXPECT_EQ(panel[0]->getText(),
		objectives->getObjective(0)->infoText(true) + L" (" + objectives->getObjective(0)->progressText(*play.level()) + L")");
	EXPECT_FALSE(panel[0]->isChecked());
	auto* info1 = nodeCast<CheckBoxNode>(play.node("ActionsTabScene/Tab8/GoalsNode/Goal1"));
	auto* info2 = nodeCast<CheckBoxNode>(play.node("ActionsTabScene/Tab8/GoalsNode/Goal2"));
	ASSERT_TRUE(info1 && info2);
	EXPECT_FALSE(info1->isChecked());
	EXPECT_TRUE(info2->isChecked());
	// the information tab never shows progress; its boxes beyond the goals are hidden
	EXPECT_EQ(info2->getText(), objectives->getObjective(1)->infoText(true));
	EXPECT_FALSE(play.node("ActionsTabScene/Tab8/GoalsNode/Goal3")->isVisible());

	// A second level with the default goals puts a goal that is already met first in the panel, to
	// show that the bracketed progress disappears there too.
	test::SLevelStart moneyFirst;
	CPlayScreenLevel met(moneyFirst);
	ASSERT_TRUE(met.screen());
	met.screen()->refreshHud();
	const std::vector<CheckBoxNode*>& metPanel = met.screen()->getGoalChecks();
	EXPECT_EQ(metPanel[0]->getText(), met.level()->getLevelConfiguration()->getObjectives()->getObjective(0)->infoText(true));
	EXPECT_TRUE(metPanel[0]->isChecked());
}

// Three goals go into four boxes. A box starts where the one above it starts, plus that box's
// caption height, plus a gap of 1 with progress or 4 without. From a top of 10 and a caption of
// 20, the second box lands at 31 or 34.
TEST(GGamePlaySceneHudTest, GoalsStackByTheHeightOfTheirTexts)
{
	test::SLevelStart start;
	start.Objectives = "<Objective Type=\"Workers\" Value=\"4\"/><Objective Type=\"Money\" Value=\"5000\"/>"
					   "<Objective Type=\"GuestsCount\" Value=\"20\"/>";
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	std::vector<CheckBoxNode*> boxes;
	for (const char* name : {"Goal1", "Goal2", "Goal3", "Goal4"})
		boxes.push_back(nodeCast<CheckBoxNode>(play.node(std::string("ActionsTabScene/Tab8/GoalsNode/") + name)));
	ASSERT_TRUE(boxes[3]);
	// Read before the first fill, since both passes must leave the first box where it was.
	const float top = boxes[0]->getPosition().Y;
	auto captionHeight = [](CheckBoxNode* box) {
		const TextNode* caption = findPart<TextNode>(box->getTemplateRoot(), NameId("Text"));
		// A missing caption gives a height far below zero, which the check for a positive height
		// in the loop turns into a failure.
		return caption ? caption->getTextHeight() : -1000.f;
	};
	for (bool progress : {true, false}) {
		play.screen()->fillGoals(boxes, play.level()->getLevelConfiguration()->getObjectives(), progress);
		const float gap = progress ? 1 : 4;
		EXPECT_EQ(boxes[0]->getPosition().Y, top);
		ASSERT_GT(captionHeight(boxes[0]), 0);
		EXPECT_EQ(boxes[1]->getPosition().Y, top + captionHeight(boxes[0]) + gap);
		EXPECT_EQ(boxes[2]->getPosition().Y, boxes[1]->getPosition().Y + captionHeight(boxes[1]) + gap);
		EXPECT_FALSE(boxes[3]->isVisible());
	}
	// more goals than boxes: the first ones only
	std::vector<CheckBoxNode*> two(boxes.begin(), boxes.begin() + 2);
	// The marker shows that a box outside the passed list isn't written to, although a third goal
	// exists.
	boxes[2]->setText(L"untouched");
	play.screen()->fillGoals(two, play.level()->getLevelConfiguration()->getObjectives(), false);
	EXPECT_EQ(boxes[2]->getText(), L"untouched");
}

TEST(GGamePlaySceneHudTest, ABoxWithoutTemplateOrCaptionTakesNoRoom)
{
	test::SLevelStart start;
	start.Objectives = "<Objective Type=\"Workers\" Value=\"4\"/><Objective Type=\"Money\" Value=\"5000\"/>"
					   "<Objective Type=\"GuestsCount\" Value=\"20\"/>";
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	ContentId id(play.Bed.game()->getContentManager(), "");
	auto bare = CSmartPointer<CheckBoxNode>::adopt(new CheckBoxNode(id));
	bare->setPosition(irr::core::vector3df(0, 40, 0));
	auto second = CSmartPointer<CheckBoxNode>::adopt(new CheckBoxNode(id));
	auto third = CSmartPointer<CheckBoxNode>::adopt(new CheckBoxNode(id));
	third->setPosition(irr::core::vector3df(5, 99, 1));
	// Without captions neither height nor gap is added: all three boxes share Y 40, where a gap
	// alone would move the second to 41. The third keeps its X of 5 and Z of 1, so only the height
	// is rewritten.
	play.screen()->fillGoals({bare.get(), second.get(), third.get()}, play.level()->getLevelConfiguration()->getObjectives(), true);
	// the column starts at the first box even without its template, and nothing adds height
	EXPECT_EQ(second->getPosition().Y, 40);
	EXPECT_EQ(third->getPosition(), irr::core::vector3df(5, 40, 1));
	EXPECT_TRUE(third->isVisible());
}

TEST(GGamePlaySceneHudTest, AnOpenTooltipIsRecolouredWhenTheMoneyChanges)
{
	// This first level serves only to read the price, which the starting money of the second level
	// is built on.
	CPlayScreenLevel probe;
	ASSERT_TRUE(probe.screen());
	const float price = std::floor(probe.place("Place4")->getPrice() + 0.5f);
	test::SLevelStart start;
	start.Money = price + 100;
	CPlayScreenLevel play(start);
	ASSERT_TRUE(play.screen());
	play.select("Place4");
	play.hover(play.control("BuyButton"));
	TextNode* amount = play.text("MoneyInfoNode/MoneyText");
	ASSERT_TRUE(amount);
	EXPECT_EQ(amount->getTintColor().color, 0xFFFFFFFF);
	// The order costs 200 and the player has 100 more than the price, so afterwards the money lies
	// 100 below it and the tint must change.
	auto order = CSmartPointer<GPurchaseOption>::adopt(new GPurchaseOption(1, 200, 1000));
	ASSERT_TRUE(play.level()->buyMaterials(order.get()));
	ASSERT_LT(play.level()->getMoney(), price);
	play.screen()->refreshHud();
	// The control isn't hovered again, so the new colour has to come from refreshHud while the
	// tooltip stays open with the same title.
	EXPECT_TRUE(play.node("MoneyInfoNode")->isVisible());
	EXPECT_EQ(amount->getTintColor().color, 0xFFFF8888);
	EXPECT_EQ(play.screen()->getTooltipTitle(), L"%Hint_BuyBuildingTitle%");
}

} // namespace
} // namespace quellbay
