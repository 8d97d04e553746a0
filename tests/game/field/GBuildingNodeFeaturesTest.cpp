/*
 * Checks the timed features of a place: activation, the active and recharging phases, the income
 * paid meanwhile and the icon that shows the phase. The fixture puts a mall between two neighbours
 * and calls the mall's own tick by hand, moving the recorder's clock along with it, so event times
 * can be compared exactly. The last test fills icons made of bare nodes and needs no level.
 */
#include "tests/game/field/FieldFixtures.h"

#include "engine/nodes/SpriteNode.h"
#include "game/field/GFeatureIconFill.h"
#include "game/level/GGameEvents.h"

#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

// A shop whose sale pays a quarter of guests x 4 in each of its steps.
const char* const MallProperties =
	"<string Name=\"Name\" Value=\"Mall\"/><int Name=\"Level\" Value=\"1\"/><int Name=\"Type\" Value=\"1\"/>"
	"<vector2d Name=\"ServeArea\" Value=\"300;100\"/><float Name=\"ServeIncome\" Value=\"1\"/>"
	"<float Name=\"ServeBoostedIncome\" Value=\"4\"/>";
// Feature 0 boosts income for 12 s and recharges for 6 s. Feature 1 has no length and no effect,
// which isolates the phase changes.
const char* const MallFeatures =
	"<ActiveFeature DurationTime=\"12000\" RechargeTime=\"6000\"><Feature Type=\"BoostIncome\"/></ActiveFeature>"
	"<ActiveFeature DurationTime=\"0\" RechargeTime=\"0\"/>";
// ten guests next door
const char* const HutProperties = "<string Name=\"Name\" Value=\"Hut\"/><int Name=\"Level\" Value=\"1\"/>"
								  "<int Name=\"Type\" Value=\"1\"/><int Name=\"GuestsCount\" Value=\"10\"/>";

class BuildingFeatures : public testing::Test
{
protected:
	void SetUp() override
	{
		// Place1 (150, 400) and Place3 (430, 400) lie in the mall's area at Place2 (290, 400)
		bed.placeAs("Place1", makeBuilding(HutProperties), false);
		// The lot names no guests, so the ten served come from the hut.
		bed.placeAs("Place3", makeBuilding("<string Name=\"Name\" Value=\"Lot\"/>"), false);
		mall = bed.placeAs("Place2", makeBuilding(MallProperties, MallFeatures), true);
		ASSERT_TRUE(mall);
		ASSERT_TRUE(mall->isOperating());
		// The amounts in the tests rest on this count: 10 guests x 4 make 40 for one activation,
		// paid in four parts of 10.
		ASSERT_EQ(mall->getServedGuests(mall->getConfiguration()), 10);
		bed.Recorder->Events.clear();
	}

	// The place's own 50 ms ticks, the recorder's clock following.
	void tick(int count)
	{
		for (int i = 0; i < count; ++i) {
			// Moved before the tick, so an event of the first tick is noted at 50.
			bed.Recorder->NowMs += 50;
			mall->onTick(50);
		}
	}

	CFieldBed bed;
	GBuildingNode* mall = nullptr;
};

TEST_F(BuildingFeatures, AnIncomeFeaturePaysInQuartersAndRechargesOnFiftyMillisecondTicks)
{
	mall->activateFeature(0);
	EXPECT_EQ(mall->getFeatureState(0), GFeatureState::ES_ACTIVE);
	EXPECT_FLOAT_EQ(mall->getFeaturesIncome(), 40.f);
	// 360 ticks, just enough for 12000 ms active and 6000 ms recharging.
	tick(18000 / 50);
	std::vector<std::pair<int, int>> timeline;
	for (const auto& event : bed.Recorder->Events) {
		timeline.emplace_back(event.TypeId, event.AtMs);
		EXPECT_EQ(event.Building.get(), mall);
		if (event.TypeId == GFeatureIncomeEvent::TypeId)
			EXPECT_FLOAT_EQ(event.Amount, 10.f);
	}
	// Three payments fall within the active time and the fourth comes at its end, ahead of the
	// stop event of the same tick, so the full 40 is paid. The last event marks the end of the
	// recharge, 6000 ms after the stop. The order within a tick is part of the check.
	const std::vector<std::pair<int, int>> expected = {{4106, 3050}, {4106, 7100}, {4106, 11150}, {4106, 12000},
		{4107, 12000}, {4105, 18000}};
	EXPECT_EQ(timeline, expected);
	EXPECT_EQ(bed.Recorder->Events[4].FeatureIndex, 0);
	EXPECT_EQ(mall->getFeatureState(0), GFeatureState::ES_READY);
	EXPECT_FLOAT_EQ(mall->getFeaturesIncome(), 0.f);
}

TEST_F(BuildingFeatures, ProgressRunsDownWhileActiveAndUpWhileRecharging)
{
	mall->activateFeature(0);
	tick(60);
	// 60 ticks are 3000 ms, which leaves 9000 of the 12000.
	EXPECT_FLOAT_EQ(mall->getFeatureProgress(0), 9000.f / 12000.f);
	// 180 ticks finish the active time and 30 more go 1500 ms into the recharge. With 4500 of 6000
	// ms left, the progress is 0.25.
	tick(12000 / 50 - 60 + 30);
	EXPECT_EQ(mall->getFeatureState(0), GFeatureState::ES_RECHARGING);
	EXPECT_FLOAT_EQ(mall->getFeatureProgress(0), 1.f - 4500.f / 6000.f);
	// a second activation while it recharges changes nothing
	mall->activateFeature(0);
	EXPECT_EQ(mall->getFeatureState(0), GFeatureState::ES_RECHARGING);
}

TEST_F(BuildingFeatures, AFeatureWithoutLengthEndsOnTheNextTick)
{
	mall->activateFeature(1);
	// With a length of 0 there is nothing to divide by, and the progress reads 0.
	EXPECT_FLOAT_EQ(mall->getFeatureProgress(1), 0.f);
	tick(1);
	EXPECT_EQ(mall->getFeatureState(1), GFeatureState::ES_RECHARGING);
	tick(1);
	EXPECT_EQ(mall->getFeatureState(1), GFeatureState::ES_READY);
	// Each phase still takes a tick of its own, and no income event comes between the two.
	EXPECT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4107, 4105}));
}

TEST_F(BuildingFeatures, IndicesOutsideTheFeaturesAreRefused)
{
	// The mall has features 0 and 1, so 2 is the first index past the end.
	for (int index : {-1, 2, 5}) {
		SCOPED_TRACE(index);
		mall->activateFeature(index);
		// A wrong index reads as recharging, not as ready, so a caller that looks for a ready
		// feature will not pick it.
		EXPECT_EQ(mall->getFeatureState(index), GFeatureState::ES_RECHARGING);
		EXPECT_FLOAT_EQ(mall->getFeatureProgress(index), 1.f);
		EXPECT_FALSE(mall->isFeatureUnlocked(index));
	}
	EXPECT_EQ(mall->getFeatureState(0), GFeatureState::ES_READY);
	tick(10);
	EXPECT_TRUE(bed.Recorder->Events.empty());
}

TEST_F(BuildingFeatures, NothingAdvancesWhileThePlaceIsNotOperating)
{
	mall->activateFeature(0);
	mall->setForSale(true);
	ASSERT_FALSE(mall->isOperating());
	tick(100);
	// The 5000 ms that went by are not counted. The time left is held at 12000, and the first tick
	// after the sale is called off takes 50 from it.
	EXPECT_FLOAT_EQ(mall->getFeatureProgress(0), 1.f);
	mall->setForSale(false);
	tick(1);
	EXPECT_FLOAT_EQ(mall->getFeatureProgress(0), 11950.f / 12000.f);
}

TEST_F(BuildingFeatures, ThePausedLevelStopsThePlacesClock)
{
	mall->activateFeature(0);
	// The test calls the tick itself, so the place has to heed the pause on its own and cannot
	// rely on the level to hold ticks back.
	bed.Level->setPaused(true);
	const int sinceWork = mall->getTimeSinceWork();
	tick(100);
	EXPECT_EQ(mall->getTimeSinceWork(), sinceWork);
	EXPECT_FLOAT_EQ(mall->getFeatureProgress(0), 1.f);
	bed.Level->setPaused(false);
	tick(1);
	EXPECT_EQ(mall->getTimeSinceWork(), sinceWork + 50);
}

TEST_F(BuildingFeatures, TheIconsFillShowsTheFeaturesPhase)
{
	BaseNode* icon = mall->getFeatureIcon(0);
	ASSERT_TRUE(icon);
	EXPECT_TRUE(icon->isVisible());
	// The order of the children matters: the first sprite is the empty part, the second the full
	// one.
	auto* empty = nodeCast<SpriteNode>(icon->getChild(0));
	auto* full = nodeCast<SpriteNode>(icon->getChild(1));
	ASSERT_TRUE(empty && full);
	mall->activateFeature(0);
	tick(6000 / 50);
	// half of the active time left: 13 px empty
	EXPECT_EQ(empty->getBounds(), irr::core::vector3df(28, 13, 0));
	EXPECT_EQ(full->getBounds(), irr::core::vector3df(28, 13, 0));
	// The full part starts where the empty one ends, and its image pivot moves down by the same 13
	// px; together they make up the 26 px of the icon.
	EXPECT_EQ(full->getPosition(), irr::core::vector3df(0, 13, 0.01f));
	EXPECT_EQ(full->getImagePivotPoint(), irr::core::vector2df(0, 13));
	EXPECT_EQ(full->getImageStretchY(), 3);
	EXPECT_EQ(empty->getImageStretchY(), 3);
}

TEST(FeatureIconFill, FractionsAsTheEmptyPartsHeight)
{
	struct SCase
	{
		float Fraction;
		float Empty;
		bool FullShown;
	};
	// The empty height follows 26 x (1 - fraction), so one half gives 13. It is held at 3 for a
	// fraction of 1 and at 22 for 0.01, so a sliver of each part stays in view. At 0 or below the
	// full part is hidden and the empty one takes all 26.
	for (const SCase& row : {SCase{1.f, 3.f, true}, SCase{0.5f, 13.f, true}, SCase{0.01f, 22.f, true},
			 SCase{0.f, 26.f, false}, SCase{-1.f, 26.f, false}}) {
		SCOPED_TRACE(row.Fraction);
		auto icon = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
		auto* empty = icon->addNewChild<SpriteNode>();
		auto* full = icon->addNewChild<SpriteNode>();
		showFeatureIconFill(icon.get(), row.Fraction);
		EXPECT_EQ(empty->getBounds(), irr::core::vector3df(28, row.Empty, 0));
		EXPECT_EQ(full->isVisible(), row.FullShown);
		if (row.FullShown)
			EXPECT_EQ(full->getBounds(), irr::core::vector3df(28, 26 - row.Empty, 0));
	}
	// fewer than two sprites: nothing is touched
	auto lone = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	auto* only = lone->addNewChild<SpriteNode>();
	const irr::core::vector3df before = only->getBounds();
	showFeatureIconFill(lone.get(), 0.5f);
	EXPECT_EQ(only->getBounds(), before);
	// A null icon is accepted; the check is only that the call returns.
	showFeatureIconFill(nullptr, 0.5f);
}

} // namespace
} // namespace quellbay::test
