/*
 * Follows a place through being put up for sale, with its timers, prices, offers, icons and sound
 * cues. An owned place waits for a buyer, shows an offer for a while and, if it goes unanswered,
 * waits again; a place not owned is offered by the market for one period and then withdrawn. The
 * fixture calls updateSale() by hand in steps of 50 ms and fixes the periods, so the tests can
 * name the exact tick at which something happens.
 */
#include "tests/game/field/FieldFixtures.h"

#include "engine/nodes/TextNode.h"
#include "game/actors/GEllipseSectorNode.h"
#include "game/level/GGameEvents.h"
#include "tests/support/CScopedRandom.h"

#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

const char* const Periods = "<vector2d Name=\"BuildingsSellTime\" Value=\"1500;1500\"/>"
							"<vector2d Name=\"BuildingsBuyRequestTime\" Value=\"1000;1000\"/>"
							"<vector2d Name=\"BuildingsBuyRequestTimeWaiting\" Value=\"2000;2000\"/>"
							"<vector2d Name=\"BuildingsBuyRequestPriceMultiplier\" Value=\"0.87;0.87\"/>";

// The first level's hostel at 10000 with periods of the test's own.
class BuildingSale : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(bed.loadSoundPack());
		// The fixture keeps this pointer because tests change the modifier values through it after
		// the place has been given the configuration.
		periods = makeLevelConfiguration(Periods);
		place = bed.placeAs("Place3",
			makeBuilding("<string Name=\"Name\" Value=\"Villa\"/><int Name=\"Level\" Value=\"1\"/>"
						 "<float Name=\"SellPrice\" Value=\"10000\"/>"),
			true);
		place->setLevelConfiguration(periods.get());
		// Drops the cues raised during the setup, so a test sees those of its own actions.
		bed.Cues.take();
	}

	// One tick is 50 ms, so tick(20) makes 1000 ms.
	void tick(int count)
	{
		for (int i = 0; i < count; ++i)
			place->updateSale(50);
	}
	std::wstring priceShown() const { return place->getPriceText() ? place->getPriceText()->getText() : L""; }
	// the dial's sector of the node's "Progress"
	GEllipseSectorNode* sectorOf(BaseNode* node) const
	{
		// A missing node or dial ends in null, which the tests catch with ASSERT_TRUE before they
		// read the angle.
		BaseNode* dial = node ? node->findChild(NameId("Progress"), 1) : nullptr;
		return dial ? nodeCast<GEllipseSectorNode>(dial->getChild(1)) : nullptr;
	}
	std::vector<std::string> cues()
	{
		// The bed runs for a moment first, so that cues raised just before are there to be
		// collected.
		bed.run(10);
		return bed.Cues.take();
	}

	CFieldBed bed;
	CSmartPointer<GLevelConfiguration> periods;
	GBuildingNode* place = nullptr;
};

// The percentages are added together before they are applied to the SellPrice of 10000. An owned
// place uses the owned bonus alone, so +20 gives 12000 whether it is for sale or not. Not owned
// but for sale, it gets the discount of 10: 9000. Not for sale, +50 and -10 make +40 and 14000,
// while a bonus of -50 is ignored and leaves 9000.
TEST_F(BuildingSale, PricesFollowOwnershipSaleAndModifiers)
{
	struct SCase
	{
		bool Owned;
		bool ForSale;
		float OwnedBonus, Discount, NotForSaleBonus;
		float Price;
	};
	const SCase cases[] = {
		{true, false, 20, 0, 0, 12000},
		{true, true, 20, 50, 50, 12000},
		{false, true, 20, 10, 50, 9000},
		{false, false, 0, 10, 50, 14000},
		{false, false, 0, 10, -50, 9000},
		{false, false, 0, 0, 0, 10000},
	};
	GLevelModifierValues& values = periods->getModifierValues();
	for (const SCase& row : cases) {
		SCOPED_TRACE(std::to_string(row.Owned) + std::to_string(row.ForSale) + " " + std::to_string(row.Price));
		place->setOwned(row.Owned);
		place->setForSale(row.ForSale);
		values.OwnedBuildingPriceBonus = row.OwnedBonus;
		values.BuyBuildingPriceDiscount = row.Discount;
		values.BuyNotForSaleBuildingPriceBonus = row.NotForSaleBonus;
		EXPECT_FLOAT_EQ(place->getPrice(), row.Price);
	}
	// another configuration's price is its own
	EXPECT_FLOAT_EQ(place->getPrice(bed.game()->getBuildingsConfiguration()->find(NameId("Hostel1"))), 4500.f);
}

// 20 ticks make 1000 ms, which is not yet past the period; the 21st brings the offer. The count
// then starts from zero for the 2000 ms of the offer: 20 ticks fill half the dial, 180 degrees,
// and 21 more reach 2050 ms and end it.
TEST_F(BuildingSale, ABuyerOffersWholeThousands)
{
	periods->getModifierValues().OwnedBuildingPriceBonus = 20.f;
	place->setForSale(true);
	EXPECT_EQ(cues(), std::vector<std::string>{"ForSale"});
	EXPECT_EQ(place->getSaleTimer(), 1000);
	EXPECT_EQ(priceShown(), L"$12,000");
	tick(20);
	EXPECT_FALSE(place->hasBuyRequest()) << "the period ends after, not at, its length";
	tick(1);
	EXPECT_TRUE(place->hasBuyRequest());
	EXPECT_TRUE(place->getPhoneIcon()->isVisible());
	EXPECT_EQ(cues(), std::vector<std::string>{"BuyRequest"});
	// 12000 x 0.87 = 10440: ten thousand
	EXPECT_EQ(place->getOfferPrice(), 10000);
	EXPECT_EQ(priceShown(), L"$10,000");
	EXPECT_EQ(place->getSaleTimer(), 2000);
	tick(20);
	GEllipseSectorNode* sector = sectorOf(place->getPhoneIcon());
	ASSERT_TRUE(sector);
	EXPECT_EQ(sector->getAngle2(), 180);
	// unanswered, the offer lapses and a new period begins
	tick(21);
	EXPECT_FALSE(place->hasBuyRequest());
	EXPECT_FALSE(place->getPhoneIcon()->isVisible());
	EXPECT_TRUE(place->isForSale());
	EXPECT_EQ(place->getSaleTimer(), 1000);
	EXPECT_EQ(priceShown(), L"$12,000");
}

TEST_F(BuildingSale, PeriodsAreDrawnAndCutToWholeMilliseconds)
{
	auto drawn = makeLevelConfiguration("<vector2d Name=\"BuildingsBuyRequestTime\" Value=\"10000;60000\"/>");
	place->setLevelConfiguration(drawn.get());
	korvix::test::CScopedRandom random;
	// The prediction is taken from the twin before setForSale() makes its own draw, so both start
	// at the same point of the random sequence. The cast cuts the fraction off.
	const int expected = static_cast<int>(random.twin().rangeFloat(10000.f, 60000.f));
	place->setForSale(true);
	EXPECT_EQ(place->getSaleTimer(), expected);
	// The local configuration ends with this test body while the place lives on in the fixture, so
	// the fixture's own one goes back in.
	place->setLevelConfiguration(periods.get());
}

// The 5 extra ticks put 250 ms on the clock of the open offer, so the zero afterwards shows that
// declining restarts the count. The price shown returns from the offer to the asking price.
TEST_F(BuildingSale, ADeclinedOfferStartsANewPeriod)
{
	place->setForSale(true);
	tick(21);
	ASSERT_TRUE(place->hasBuyRequest());
	tick(5);
	place->declineBuyRequest();
	EXPECT_FALSE(place->hasBuyRequest());
	EXPECT_EQ(place->getSaleElapsed(), 0);
	EXPECT_EQ(place->getSaleTimer(), 1000);
	EXPECT_EQ(priceShown(), L"$10,000");
}

// No buyer calls for a place that is not owned; the dial on its sign runs through one period
// instead. 24 ticks are 1200 of 1500 ms, or 288 of 360 degrees, and by then the TimedActionEnd cue
// has been raised. 7 more reach 1550 ms, past the period, and the place is withdrawn.
TEST_F(BuildingSale, TheMarketsOfferEndsByItself)
{
	place->setOwned(false);
	place->setForSale(true);
	BaseNode* sign = place->getForSaleNode();
	ASSERT_TRUE(sign);
	EXPECT_TRUE(sign->isVisible());
	EXPECT_TRUE(sign->findChild(NameId("Progress"), 1)->isVisible());
	EXPECT_TRUE(sign->findChild(NameId("Bg"), 1)->isVisible());
	EXPECT_EQ(place->getSaleTimer(), 1500);
	tick(24);
	GEllipseSectorNode* sector = sectorOf(sign);
	ASSERT_TRUE(sector);
	EXPECT_EQ(sector->getAngle2(), 288);
	EXPECT_EQ(cues(), (std::vector<std::string>{"ForSale", "TimedActionEnd"}));
	tick(7);
	EXPECT_FALSE(place->isForSale());
	EXPECT_FALSE(sign->isVisible());
	EXPECT_FALSE(place->hasBuyRequest());
}

// 100 ticks are 5000 ms, longer than any period the fixture sets, yet without a level
// configuration the sale neither ends nor brings a buyer.
TEST_F(BuildingSale, NothingRunsWithoutALevelConfiguration)
{
	auto loose = CSmartPointer<GBuildingNode>::adopt(new GBuildingNode(ContentId()));
	loose->setOwned(true);
	loose->setForSale(true);
	for (int i = 0; i < 100; ++i)
		loose->updateSale(50);
	EXPECT_TRUE(loose->isForSale());
	EXPECT_FALSE(loose->hasBuyRequest());
}

// resetSale() clears the problem along with the sale, while the record of who serves the guests
// stays as it was.
TEST_F(BuildingSale, AResetEndsTheSaleAndTheProblemButNotTheClaims)
{
	GBuildingNode* server = bed.place("Place1");
	place->setServedBy(NameId("Kiosk"), server);
	place->setForSale(true);
	place->setProblem(GBuildingNode::EP_DIRTY);
	place->resetSale();
	EXPECT_FALSE(place->isForSale());
	EXPECT_FALSE(place->hasBuyRequest());
	EXPECT_EQ(place->getProblem(), 0);
	EXPECT_EQ(place->getServedBy(NameId("Kiosk")), server);
}

// declineBuyRequest() asks for a refresh even when no offer is open, provided that the place has
// the focus.
TEST_F(BuildingSale, ThePanelIsAskedToRefreshOnlyForTheSelectedPlace)
{
	place->declineBuyRequest();
	EXPECT_TRUE(bed.Recorder->Events.empty());
	place->setFocused(true);
	// Events that come from taking the focus are dropped here, so those checked below belong to
	// the decline.
	bed.Recorder->Events.clear();
	place->declineBuyRequest();
	// the level hears it from "Buildings"' listeners and again as the parent of "Buildings"
	ASSERT_FALSE(bed.Recorder->Events.empty());
	for (const auto& event : bed.Recorder->Events) {
		EXPECT_EQ(event.TypeId, GBuildingSelectionEvent::TypeId);
		EXPECT_EQ(event.Building.get(), place);
	}
	place->setFocused(false);
}

} // namespace
} // namespace quellbay::test
