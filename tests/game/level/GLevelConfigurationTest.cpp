/*
 * Loads level descriptions from XML fragments and compares the resulting GLevelConfiguration with
 * expected values. readLevel builds the document and returns the object, and expectOffers compares
 * the purchase offers with two fixed tables, which the data never mentions because a Properties
 * block brings them in by itself. The tests go from defaults and a fully filled block to list
 * splitting, number parsing, mistyped keys, unknown list entries and cut input. The last one
 * checks computeRatingLevel against the default rating thresholds.
 */
#include "game/level/GLevelConfiguration.h"
#include "game/level/GRatingLevel.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace korvix;
using namespace quellbay;

namespace {

// The object comes back even when loading fails, so a caller that cares about success has to pass
// result.
CSmartPointer<GLevelConfiguration> readLevel(const std::string& body, bool* result = nullptr)
{
	auto level = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	test::CLevelXml xml("<?xml version=\"1.0\"?>\n<Level>" + body + "</Level>");
	const bool loaded = level->load(xml.reader());
	if (result)
		*result = loaded;
	return level;
}

// One expected row: what is bought, for how much, and how long it takes.
struct SOffer
{
	float Amount;
	float Price;
	float Time;
};

void expectOffers(const std::vector<CSmartPointer<GPurchaseOption>>& offers, const std::vector<SOffer>& table,
	size_t repeats)
{
	// A fatal failure here leaves only this helper, not the calling test, but it keeps the loop
	// from running over a list of the wrong size.
	ASSERT_EQ(offers.size(), table.size() * repeats);
	for (size_t i = 0; i < offers.size(); ++i) {
		// The table is expected to repeat as a whole, in order. With six rows and two repeats
		// there are twelve offers, and offer 7 is compared with row 1.
		const SOffer& expected = table[i % table.size()];
		EXPECT_FLOAT_EQ(offers[i]->getAmount(), expected.Amount) << i;
		EXPECT_FLOAT_EQ(offers[i]->getPrice(), expected.Price) << i;
		EXPECT_FLOAT_EQ(offers[i]->getTime(), expected.Time) << i;
	}
}

// Amount, price and time of the material offers; the price per unit falls from 100 for 125 units
// to 50 for 5000.
const std::vector<SOffer> MaterialsTable = {{125, 12500, 5000}, {250, 22500, 6000}, {500, 40000, 7000},
	{1000, 75000, 9000}, {2500, 150000, 10000}, {5000, 250000, 12000}};
// Worker offers in the same layout, again with a falling price per head: 50000 for one, 37500 each
// for four.
const std::vector<SOffer> WorkersTable = {{1, 50000, 5000}, {2, 90000, 7000}, {3, 125000, 10000}, {4, 150000, 12000}};

} // namespace

TEST(GLevelConfigurationTest, AnEmptyBlockGivesTheDefaultsAndTheOffersOnce)
{
	auto fresh = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	// Before any load the number is -1 and there are no offers; reading a block turns the number
	// into 0 and adds the offers.
	EXPECT_EQ(fresh->getLevelNumber(), -1);
	EXPECT_TRUE(fresh->getMaterialsOffers().empty());

	bool loaded = false;
	auto level = readLevel("<Properties/>", &loaded);
	EXPECT_TRUE(loaded);
	EXPECT_TRUE(level->getName().empty());
	// The number is derived from the name, and an empty name gives 0 rather than the -1 of an
	// unread level.
	EXPECT_EQ(level->getLevelNumber(), 0);
	EXPECT_EQ(level->getSettingIndex(), 1);
	EXPECT_EQ(level->getDayLength(), 60);
	// Here -1 is the default of a key that was left out, unlike the scores, which default to 0.
	EXPECT_EQ(level->getLevelTime(), -1);
	EXPECT_EQ(level->getScore(), 0);
	EXPECT_EQ(level->getExpertScore(), 0);
	EXPECT_FLOAT_EQ(level->getInitMoney(), 0.f);
	EXPECT_EQ(level->getInitWorkersCount(), 0);
	EXPECT_TRUE(level->getUnlockLevels().empty());
	EXPECT_TRUE(level->getAvailableBuildingsForBuild().empty());
	EXPECT_EQ(level->getBuildingsSellTime(), irr::core::vector2df(10000.f, 60000.f));
	EXPECT_EQ(level->getBuildingsBuyRequestTime(), irr::core::vector2df(10000.f, 60000.f));
	EXPECT_EQ(level->getBuildingsBuyRequestTimeWaiting(), irr::core::vector2df(10000.f, 20000.f));
	EXPECT_EQ(level->getBuildingsBuyRequestPriceMultiplier(), irr::core::vector2df(0.8f, 1.f));
	EXPECT_TRUE(level->isRatingOn());
	EXPECT_TRUE(level->isClockOn());
	EXPECT_TRUE(level->isBuildingLevelOn());
	EXPECT_TRUE(level->isBuildingPlaceLuckinessOn());
	EXPECT_TRUE(level->isSellOn());
	EXPECT_FALSE(level->isNotOwnedDecorationsDirty());
	EXPECT_FALSE(level->getModifierValues().CanReceiveMoneyLetters);
	// Two thresholds exist without any data for them; the rating test at the end builds on these
	// values.
	EXPECT_EQ(level->getRatingThresholds(), (std::vector<int32_t>{0, 50}));
	// Both lists must exist even when the document has neither element, because the next lines
	// dereference them.
	ASSERT_TRUE(level->getObjectives() && level->getRandomEvents());
	EXPECT_EQ(level->getObjectives()->getCount(), 0u);
	EXPECT_EQ(level->getRandomEvents()->getCount(), 0u);
	expectOffers(level->getMaterialsOffers(), MaterialsTable, 1);
	expectOffers(level->getWorkersOffers(), WorkersTable, 1);

	// a second block appends the offers again
	auto twice = readLevel("<Properties/><Properties><int Name=\"DayLength\" Value=\"30\"/></Properties>");
	expectOffers(twice->getMaterialsOffers(), MaterialsTable, 2);
	expectOffers(twice->getWorkersOffers(), WorkersTable, 2);
	// The second block adds to the offers but still sets ordinary keys, so the later DayLength is
	// in force.
	EXPECT_EQ(twice->getDayLength(), 30);
}

TEST(GLevelConfigurationTest, ReadsTheKeysOfItsBlock)
{
	// Nearly every value differs from its default and the switches are all flipped, so a key that
	// was not read shows up as a failed check.
	auto level = readLevel("<Properties>"
		"<stringw Name=\"Name\" Value=\"3\"/>"
		"<string Name=\"Description\" Value=\"%Level3_Description%\"/>"
		"<int Name=\"SettingIndex\" Value=\"4\"/>"
		"<int Name=\"LevelTime\" Value=\"300\"/>"
		"<int Name=\"Score\" Value=\"1000\"/>"
		"<int Name=\"ExpertScore\" Value=\"2000\"/>"
		"<int Name=\"DayLength\" Value=\"45\"/>"
		"<float Name=\"InitMoney\" Value=\"50000\"/>"
		"<float Name=\"InitRating\" Value=\"10\"/>"
		"<float Name=\"InitMaterialsCount\" Value=\"100\"/>"
		"<int Name=\"InitWorkersCount\" Value=\"3\"/>"
		"<float Name=\"IncomeBonus1\" Value=\"10\"/>"
		"<float Name=\"IncomeBonus2\" Value=\"-10\"/>"
		"<string Name=\"PyramidIncomeBonusPlaces\" Value=\"Place1;Place2\"/>"
		"<float Name=\"StationIncomeBonus1\" Value=\"5\"/>"
		"<float Name=\"StationIncomeBonus2\" Value=\"7\"/>"
		"<string Name=\"StationIncomeBonus1BuildingTypes\" Value=\"Camping1\"/>"
		"<string Name=\"StationIncomeBonus2BuildingTypes\" Value=\"Hostel1;Hostel2\"/>"
		"<vector2d Name=\"BuildingsSellTime\" Value=\"5000;9000\"/>"
		"<vector2d Name=\"BuildingsBuyRequestTime\" Value=\"1000;2000\"/>"
		"<vector2d Name=\"BuildingsBuyRequestTimeWaiting\" Value=\"3000;4000\"/>"
		"<vector2d Name=\"BuildingsBuyRequestPriceMultiplier\" Value=\"0.5;1.5\"/>"
		"<bool Name=\"IsRatingOn\" Value=\"false\"/>"
		"<bool Name=\"IsClockOn\" Value=\"false\"/>"
		"<bool Name=\"IsBuildingLevelOn\" Value=\"false\"/>"
		"<bool Name=\"IsBuildingPlaceLuckinessOn\" Value=\"false\"/>"
		"<bool Name=\"IsSellOn\" Value=\"false\"/>"
		"<bool Name=\"IsNotOwnedDecorationsDirty\" Value=\"true\"/>"
		"</Properties>");
	EXPECT_EQ(level->getName(), L"3");
	EXPECT_EQ(level->getLevelNumber(), 3);
	// The text between percent signs comes back untouched; loading does not replace it.
	EXPECT_EQ(level->getDescription(), L"%Level3_Description%");
	EXPECT_EQ(level->getSettingIndex(), 4);
	EXPECT_EQ(level->getLevelTime(), 300);
	EXPECT_EQ(level->getScore(), 1000);
	EXPECT_EQ(level->getExpertScore(), 2000);
	EXPECT_EQ(level->getDayLength(), 45);
	EXPECT_FLOAT_EQ(level->getInitMoney(), 50000.f);
	EXPECT_FLOAT_EQ(level->getInitRating(), 10.f);
	EXPECT_FLOAT_EQ(level->getInitMaterialsCount(), 100.f);
	EXPECT_EQ(level->getInitWorkersCount(), 3);
	EXPECT_FLOAT_EQ(level->getIncomeBonus1(), 10.f);
	// Bonuses may be negative and are not clamped to zero.
	EXPECT_FLOAT_EQ(level->getIncomeBonus2(), -10.f);
	// A semicolon separates the names, and their order in the text is kept.
	EXPECT_EQ(level->getPyramidIncomeBonusPlaces(), (std::vector<NameId>{NameId("Place1"), NameId("Place2")}));
	EXPECT_FLOAT_EQ(level->getStationIncomeBonus1(), 5.f);
	EXPECT_FLOAT_EQ(level->getStationIncomeBonus2(), 7.f);
	EXPECT_EQ(level->getStationIncomeBonus1BuildingTypes(), (std::vector<NameId>{NameId("Camping1")}));
	EXPECT_EQ(level->getStationIncomeBonus2BuildingTypes(), (std::vector<NameId>{NameId("Hostel1"), NameId("Hostel2")}));
	EXPECT_EQ(level->getBuildingsSellTime(), irr::core::vector2df(5000.f, 9000.f));
	EXPECT_EQ(level->getBuildingsBuyRequestTime(), irr::core::vector2df(1000.f, 2000.f));
	EXPECT_EQ(level->getBuildingsBuyRequestTimeWaiting(), irr::core::vector2df(3000.f, 4000.f));
	EXPECT_EQ(level->getBuildingsBuyRequestPriceMultiplier(), irr::core::vector2df(0.5f, 1.5f));
	EXPECT_FALSE(level->isRatingOn());
	EXPECT_FALSE(level->isClockOn());
	EXPECT_FALSE(level->isBuildingLevelOn());
	EXPECT_FALSE(level->isBuildingPlaceLuckinessOn());
	EXPECT_FALSE(level->isSellOn());
	EXPECT_TRUE(level->isNotOwnedDecorationsDirty());
}

TEST(GLevelConfigurationTest, UnlockLevelsStayRawAndNameListsAreTrimmed)
{
	auto level = readLevel("<Properties>"
		"<string Name=\"UnlockLevels\" Value=\" 2;;level3 \"/>"
		"<string Name=\"AvailableBuildingsForBuild\" Value=\" Camping1 ; ;Cafe\t;\"/>"
		"</Properties>");
	// Splitting at each semicolon keeps blanks and empty pieces, so " 2;;level3 " yields three
	// strings, the middle one empty.
	EXPECT_EQ(level->getUnlockLevels(), (std::vector<std::string>{" 2", "", "level3 "}));
	// Name lists are cleaned instead: the pieces " Camping1 ", " ", "Cafe" with a tab and the
	// empty tail leave just two names.
	EXPECT_EQ(level->getAvailableBuildingsForBuild(), (std::vector<NameId>{NameId("Camping1"), NameId("Cafe")}));
	EXPECT_TRUE(level->isBuildingAvailableForBuild(NameId("Cafe")));
	EXPECT_FALSE(level->isBuildingAvailableForBuild(NameId("Statue")));

	auto single = readLevel("<Properties><string Name=\"UnlockLevels\" Value=\"\"/></Properties>");
	// A present but empty value gives one empty string, whereas leaving the key out gives an empty
	// list, as the defaults test shows.
	EXPECT_EQ(single->getUnlockLevels(), (std::vector<std::string>{""}));
}

TEST(GLevelConfigurationTest, TheLevelNumberIsTheIntegerAtTheStartOfTheName)
{
	const struct
	{
		const char* Name;
		// Leading digits with an optional sign count and the rest is ignored: "7 Seaside" gives 7
		// and "-3x" gives -3. Text without a number at the start gives 0, and a number too large
		// for 32 bits stops at INT32_MAX.
		int32_t Expected;
	} cases[] = {{"12", 12}, {"7 Seaside", 7}, {"A1", 0}, {"-3x", -3}, {"", 0}, {"+5", 5}, {"99999999999", INT32_MAX}};
	for (const auto& c : cases) {
		// Name is a plain string property here and a stringw one in the full block test; both
		// kinds are accepted.
		auto level = readLevel(std::string("<Properties><string Name=\"Name\" Value=\"") + c.Name + "\"/></Properties>");
		EXPECT_EQ(level->getLevelNumber(), c.Expected) << c.Name;
	}
}

TEST(GLevelConfigurationTest, KeysOfAnotherKindReadZeroWithAWarning)
{
	test::CScopedLogCapture capture;
	auto level = readLevel("<Properties><string Name=\"Name\" Value=\"5\"/>"
						   "<float Name=\"DayLength\" Value=\"30\"/><int Name=\"IsClockOn\" Value=\"1\"/>"
						   "<float Name=\"BuildingsSellTime\" Value=\"1\"/><int Name=\"Description\" Value=\"8\"/>"
						   "</Properties>");
	// A key of the wrong kind does not fall back to its default: DayLength becomes 0, not 60, and
	// the clock goes off although it is on by default.
	EXPECT_EQ(level->getDayLength(), 0);
	EXPECT_FALSE(level->isClockOn());
	EXPECT_EQ(level->getBuildingsSellTime(), irr::core::vector2df(0.f, 0.f));
	// Text keys are the exception, as an int is taken over as its text.
	EXPECT_EQ(level->getDescription(), L"8");
	// The warning names the level, which is known at this point because Name comes first in the
	// block.
	EXPECT_TRUE(capture.contains("Level '5': property 'DayLength' is float, not int; it reads as 0", ELL_WARNING));
	EXPECT_TRUE(capture.contains("Level '5': property 'IsClockOn' is int, not bool; it reads as 0", ELL_WARNING));
	EXPECT_TRUE(capture.contains("Level '5': property 'BuildingsSellTime' is float, not vector2d; it reads as 0", ELL_WARNING));
	// Since the conversion to text is accepted, it must not leave a warning behind.
	EXPECT_FALSE(test::anyLineMentions(capture, "'Description'"));
}

TEST(GLevelConfigurationTest, ListsOfUnknownTypesAreSkippedWithAWarning)
{
	test::CScopedLogCapture capture;
	bool loaded = false;
	auto level = readLevel("<Objectives><Objective Type=\"NoSuchGoal\" Value=\"1\"><Properties/><Objective Type=\"Nested\"/></Objective>"
						   "</Objectives><RandomEvents><Event Type=\"NoSuchEvent\"/></RandomEvents>"
						   "<Other><Properties><int Name=\"DayLength\" Value=\"1\"/></Properties></Other>"
						   "<Properties><int Name=\"DayLength\" Value=\"90\"/></Properties>",
		&loaded);
	// Unknown types cost only their own entries; the load as a whole still succeeds.
	EXPECT_TRUE(loaded);
	EXPECT_EQ(level->getObjectives()->getCount(), 0u);
	EXPECT_EQ(level->getRandomEvents()->getCount(), 0u);
	EXPECT_TRUE(capture.contains("Objectives: unknown Type 'NoSuchGoal' is left out", ELL_WARNING));
	EXPECT_TRUE(capture.contains("Random events: unknown Type 'NoSuchEvent' is left out", ELL_WARNING));
	// The children of a skipped entry are skipped with it, so the nested objective is never looked
	// at and gives no warning.
	EXPECT_FALSE(capture.contains("Objectives: unknown Type 'Nested' is left out", ELL_WARNING));
	// the block inside the other element is stepped over, the one after the lists is read
	EXPECT_EQ(level->getDayLength(), 90);
	expectOffers(level->getMaterialsOffers(), MaterialsTable, 1);

	auto cut = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	test::CLevelXml xml("<Level><Properties><int Name=\"DayLength\" Value=\"20\"/></Properties>");
	EXPECT_FALSE(cut->load(xml.reader()));
	// Without the closing Level tag the load fails, but the block that was complete has already
	// been applied.
	EXPECT_EQ(cut->getDayLength(), 20);
}

TEST(GLevelConfigurationTest, RatingLevelsCountTheThresholdsCovered)
{
	auto level = readLevel("<Properties/>");
	EXPECT_EQ(level->getRatingThreshold(0), 0);
	EXPECT_EQ(level->getRatingThreshold(1), 50);
	// Indexes outside the list are clamped to its ends: 7 gives the last threshold, -1 the first.
	EXPECT_EQ(level->getRatingThreshold(7), 50);
	EXPECT_EQ(level->getRatingThreshold(-1), 0);
	const struct
	{
		float Rating;
		// The level is the index of the highest threshold reached, and past the list the steps go
		// on at a distance of 50. So 49.9 gives 0, 50 gives 1, 100 gives 2, and 1e9 / 50 gives
		// 20000000. Ratings below the first threshold give -1, and so does NaN.
		int32_t Expected;
	} cases[] = {
		{0.f, 0},
		{49.f, 0},
		{49.9f, 0},
		{50.f, 1},
		{99.f, 1},
		{100.f, 2},
		{149.f, 2},
		{-0.5f, -1},
		{-1000.f, -1},
		{1e9f, 20000000},
		// bounded: no endless count for ratings no loop could walk
		{1e30f, INT32_MAX},
		{INFINITY, INT32_MAX},
		{NAN, -1},
	};
	for (const auto& c : cases)
		EXPECT_EQ(computeRatingLevel(c.Rating, *level), c.Expected) << c.Rating;
}
