/*
 * Checks how upgrades are read from XML and how their price and level numbers decide whether they
 * are bought, in force or on offer. The tests pass a short body to a helper that wraps it in the
 * root element, loads it and hands back the configuration, and then they look upgrades up by name.
 * Reading is covered with complete, sparse, duplicate and cut input, and the level rules with
 * tables of level indices placed around the points where the answers change.
 */
#include "game/level/GUpgradesConfiguration.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

using namespace korvix;
using namespace quellbay;

namespace {

// The result of load() goes out through the optional pointer, so a test that does not care about
// it can leave it out.
CSmartPointer<GUpgradesConfiguration> readUpgrades(const std::string& body, bool* result = nullptr)
{
	auto upgrades = CSmartPointer<GUpgradesConfiguration>::adopt(new GUpgradesConfiguration());
	test::CLevelXml xml("<?xml version=\"1.0\"?>\n<UpgradesConfiguration>" + body + "</UpgradesConfiguration>");
	const bool loaded = upgrades->load(xml.reader());
	if (result)
		*result = loaded;
	return upgrades;
}

} // namespace

TEST(GUpgradesConfigurationTest, ReadsTheChildElementsOfAnUpgrade)
{
	bool loaded = false;
	auto upgrades = readUpgrades("<Upgrade><Name Value=\"Bigger\"/><Info Value=\"%Upgrade_Bigger%\"/>"
								 "<Price Value=\"2500.75\"/><Level Value=\"3\"/><ObligatoryLevel Value=\"4\"/>"
								 "<AllowsBuilding Value=\"Hostel1\"/><AllowsBuilding Value=\"Cafe\"/>"
								 "<AllowsBuildingFeature Building=\"Cafe\" FeatureIndex=\"1\"/>"
								 "<AllowsBuildingFeature Building=\"Statue\"/>"
								 "<AllowsBuildingFeature Building=\"Pier\" FeatureIndex=\"-2147483648\"/>"
								 "<LevelModifiers><Modifier Type=\"MaterialPriceM\" Value=\"0.9\"/></LevelModifiers>"
								 "<Unknown Value=\"1\"/></Upgrade>"
								 "<Upgrade><Name Value=\"Plain\"/></Upgrade>",
		&loaded);
	EXPECT_TRUE(loaded);
	ASSERT_EQ(upgrades->getUpgrades().size(), 2u);
	const GUpgrade* bigger = upgrades->find(NameId("Bigger"));
	ASSERT_TRUE(bigger);
	EXPECT_EQ(bigger->getInfo(), L"%Upgrade_Bigger%");
	// The fraction is cut off, not rounded: 2500.75 gives 2500.
	EXPECT_EQ(bigger->getPrice(), 2500);
	EXPECT_EQ(bigger->getLevel(), 3);
	EXPECT_EQ(bigger->getObligatoryLevel(), 4);
	// Repeated elements add up, in the order in which they are written.
	EXPECT_EQ(bigger->getAllowsBuilding(), (std::vector<NameId>{NameId("Hostel1"), NameId("Cafe")}));
	ASSERT_EQ(bigger->getAllowsBuildingFeature().size(), 3u);
	EXPECT_EQ(bigger->getAllowsBuildingFeature()[0].Building, NameId("Cafe"));
	// The XML counts features from 1 and the stored index from 0, so a written 1 becomes 0. A
	// missing index goes through the same step, from 0 to -1, and the lowest int has nothing below
	// it to go to.
	EXPECT_EQ(bigger->getAllowsBuildingFeature()[0].FeatureIndex, 0);
	// a missing index is stored as -1
	EXPECT_EQ(bigger->getAllowsBuildingFeature()[1].FeatureIndex, -1);
	// the lowest index stays the lowest rather than wrapping round
	EXPECT_EQ(bigger->getAllowsBuildingFeature()[2].FeatureIndex, INT32_MIN);
	ASSERT_TRUE(bigger->getLevelModifiers());
	EXPECT_EQ(bigger->getLevelModifiers()->getCount(), 1u);

	const GUpgrade* plain = upgrades->find(NameId("Plain"));
	ASSERT_TRUE(plain);
	// An upgrade with nothing but a name gets these defaults. Its list of level modifiers exists
	// even when it is empty, whereas a missing ObligatoryLevel becomes -1 rather than 0.
	EXPECT_EQ(plain->getPrice(), 0);
	EXPECT_EQ(plain->getLevel(), 0);
	EXPECT_EQ(plain->getObligatoryLevel(), -1);
	EXPECT_TRUE(plain->getInfo().empty());
	ASSERT_TRUE(plain->getLevelModifiers());
	EXPECT_EQ(plain->getLevelModifiers()->getCount(), 0u);
	EXPECT_EQ(upgrades->find(NameId("Missing")), nullptr);
}

TEST(GUpgradesConfigurationTest, FirstOfTwoNamesStaysAndUnnamedOnesShareTheEmptyName)
{
	test::CScopedLogCapture capture;
	auto upgrades = readUpgrades("<Upgrade><Name Value=\"Twin\"/><Price Value=\"1\"/></Upgrade>"
								 "<Upgrade><Name Value=\"Twin\"/><Price Value=\"2\"/></Upgrade>"
								 "<Upgrade><Price Value=\"3\"/></Upgrade><Upgrade><Price Value=\"4\"/></Upgrade>");
	EXPECT_EQ(upgrades->find(NameId("Twin"))->getPrice(), 1);
	// Upgrades without a name are filed under the empty one, where again the first stays, the one
	// at price 3. Four elements therefore leave two upgrades.
	ASSERT_TRUE(upgrades->find(NameId()));
	EXPECT_EQ(upgrades->find(NameId())->getPrice(), 3);
	EXPECT_EQ(upgrades->getUpgrades().size(), 2u);
	EXPECT_TRUE(capture.contains("Upgrades configuration: a second upgrade named 'Twin' is left out", ELL_WARNING));

	// reloading replaces every upgrade; cut input keeps what was read
	auto again = CSmartPointer<GUpgradesConfiguration>::adopt(new GUpgradesConfiguration());
	test::CLevelXml cut("<UpgradesConfiguration><Upgrade><Name Value=\"Cut\"/></Upgrade><Upgrade>");
	// The input breaks off inside the second upgrade. load() answers false, yet the first one,
	// which was complete, can still be found.
	EXPECT_FALSE(again->load(cut.reader()));
	EXPECT_TRUE(again->find(NameId("Cut")));
	test::CLevelXml whole("<UpgradesConfiguration></UpgradesConfiguration>");
	// The same object is loaded a second time, so an empty list has to clear out the upgrade named
	// Cut.
	EXPECT_TRUE(again->load(whole.reader()));
	EXPECT_TRUE(again->getUpgrades().empty());
}

TEST(GUpgradesConfigurationTest, EffectiveLevelNumbersAndTheRulesOnThem)
{
	// Every eighth index, that is 7, 15 and 23, repeats the number of the one before it. All rows
	// fit Index - (Index + 1) / 8 in whole division: 15 gives 15 - 2 = 13 and 16 gives 16 - 2 =
	// 14.
	const struct
	{
		int32_t Index;
		int32_t Effective;
	} numbers[] = {{0, 0}, {6, 6}, {7, 6}, {8, 7}, {14, 13}, {15, 13}, {16, 14}, {23, 20}};
	for (const auto& c : numbers)
		EXPECT_EQ(effectiveLevelNumber(c.Index), c.Effective) << c.Index;

	auto upgrades = readUpgrades("<Upgrade><Name Value=\"Free\"/><Level Value=\"7\"/></Upgrade>"
								 "<Upgrade><Name Value=\"Paid\"/><Price Value=\"100\"/><ObligatoryLevel Value=\"5\"/>"
								 "</Upgrade>");
	const GUpgrade* free = upgrades->find(NameId("Free"));
	const GUpgrade* paid = upgrades->find(NameId("Paid"));
	ASSERT_TRUE(free && paid);
	// An upgrade without a price counts as bought even when the list is empty; a paid one needs
	// its own name in the list, and other names do not help.
	EXPECT_TRUE(free->isBought({}));
	EXPECT_FALSE(paid->isBought({}));
	EXPECT_FALSE(paid->isBought({NameId("Free")}));
	EXPECT_TRUE(paid->isBought({NameId("Other"), NameId("Paid")}));

	// The free upgrade has Level 7 and waits for the effective number, so index 7, which is
	// effectively 6, is too early and index 8 is the first in force. The paid one has
	// ObligatoryLevel 5 and is already offered at index 4, one below that number, and stays on
	// offer afterwards.
	const struct
	{
		int32_t Index;
		bool FreeInForce;
		bool PaidOffered;
	} rules[] = {{0, false, false}, {3, false, false}, {4, false, true}, {7, false, true}, {8, true, true}};
	for (const auto& c : rules) {
		EXPECT_EQ(free->isInForce(free->isBought({}), c.Index), c.FreeInForce) << c.Index;
		EXPECT_EQ(paid->isOffered(c.Index), c.PaidOffered) << c.Index;
		// An upgrade that is not bought is in force at no index in the table, however high.
		EXPECT_FALSE(paid->isInForce(false, c.Index));
	}
	// a missing ObligatoryLevel means always offered
	EXPECT_TRUE(free->isOffered(0));
}
