/*
 * Builds a GLevelUnlockSet from an upgrades configuration, an optional level and a level index,
 * then checks which buildings, features and modifier lists it unlocks. The bought upgrades are not
 * passed in: build picks them up from the active player's profile, so the profile bed has to be
 * set up before the call. Each build replaces the result of the one before, which lets a single
 * set serve all the rows of the table.
 */
#include "engine/app/CProfile.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelUnlockSet.h"
#include "game/level/GUpgradesConfiguration.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace korvix;
using namespace quellbay;

namespace {

// Two free upgrades (one from effective level 7 on) and two to buy (one from
// effective level 8 on); Pier is not a building of the level.
const char* const Upgrades = "<?xml version=\"1.0\"?>\n<UpgradesConfiguration>"
							 "<Upgrade><Name Value=\"Free\"/><Price Value=\"0\"/>"
							 "<AllowsBuilding Value=\"Camping1\"/>"
							 "<AllowsBuildingFeature Building=\"Camping1\" FeatureIndex=\"2\"/>"
							 "<LevelModifiers><Modifier Type=\"MaterialPriceM\" Value=\"0.9\"/></LevelModifiers>"
							 "</Upgrade>"
							 "<Upgrade><Name Value=\"Late\"/><Price Value=\"0\"/><Level Value=\"7\"/>"
							 "<AllowsBuilding Value=\"Garden\"/></Upgrade>"
							 "<Upgrade><Name Value=\"Hostel\"/><Price Value=\"100\"/>"
							 "<AllowsBuilding Value=\"Hostel1\"/><AllowsBuilding Value=\"Pier\"/>"
							 "<AllowsBuilding Value=\"Camping1\"/>"
							 "<AllowsBuildingFeature Building=\"Hostel1\" FeatureIndex=\"3\"/></Upgrade>"
							 "<Upgrade><Name Value=\"Cafe\"/><Price Value=\"50\"/><Level Value=\"8\"/>"
							 "<AllowsBuilding Value=\"Cafe\"/></Upgrade>"
							 "</UpgradesConfiguration>";

// The set hides repeats, so the caller compares the size of the original list as well.
std::set<std::string> names(const std::vector<NameId>& list)
{
	std::set<std::string> texts;
	for (const NameId& name : list)
		texts.insert(name.toString());
	return texts;
}

// A multiset keeps repeats, so a feature granted twice fails the comparison.
std::multiset<std::string> features(const GLevelUnlockSet& set)
{
	std::multiset<std::string> texts;
	// The index is one less than FeatureIndex in the XML: 2 is stored as 1, and 3 as 2.
	for (const GUpgrade::SBuildingFeature& feature : set.getAllowedFeatures())
		texts.insert(feature.Building.toString() + " " + std::to_string(feature.FeatureIndex));
	return texts;
}

} // namespace

TEST(GLevelUnlockSetTest, TheUpgradesInForceAtALevel)
{
	auto upgrades = CSmartPointer<GUpgradesConfiguration>::adopt(new GUpgradesConfiguration());
	test::CLevelXml xml(Upgrades);
	ASSERT_TRUE(upgrades->load(xml.reader()));
	auto level = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	test::CLevelXml levelXml("<Level><Properties><string Name=\"AvailableBuildingsForBuild\" "
							 "Value=\"Camping1;Hostel1;Cafe;Garden\"/></Properties></Level>");
	level->load(levelXml.reader());

	const struct
	{
		const char* Name;
		// A semicolon list of upgrade names. Blanks around a name, empty entries, repeats and
		// unknown names must do no harm, as in " Cafe ;" and "Free;Free;Unknown".
		const char* Bought; // null: no active player
		// Compared with an upgrade's Level after one is taken off. Cafe needs 8, so index 8 gives
		// 7 and is too early, while index 9 gives 8 and unlocks it. A negative index unlocks
		// nothing, not even the free upgrade.
		int32_t LevelIndex;
		// False passes no level to build, which turns the building filter off, so Hostel then
		// yields Pier as well.
		bool WithLevel;
		std::set<std::string> Available;
		std::multiset<std::string> Features;
		// Names of the upgrades expected to be in force, including those that have no modifiers.
		std::vector<const char*> Modifiers;
	} cases[] = {
		{"no player: the free ones", nullptr, 0, true, {"Camping1"}, {"Camping1 1"}, {"Free"}},
		{"index 7 is effective level 6", nullptr, 7, true, {"Camping1"}, {"Camping1 1"}, {"Free"}},
		{"index 8 is effective level 7", nullptr, 8, true, {"Camping1", "Garden"}, {"Camping1 1"}, {"Free", "Late"}},
		{"bought, filtered by the level", "Hostel", 0, true, {"Camping1", "Hostel1"}, {"Camping1 1", "Hostel1 2"},
			{"Free", "Hostel"}},
		{"without a level every building", "Hostel", 0, false, {"Camping1", "Hostel1", "Pier"},
			{"Camping1 1", "Hostel1 2"}, {"Free", "Hostel"}},
		{"bought but not yet in force", "Cafe", 8, true, {"Camping1", "Garden"}, {"Camping1 1"}, {"Free", "Late"}},
		{"bought and in force", " Cafe ;", 9, true, {"Camping1", "Garden", "Cafe"}, {"Camping1 1"},
			{"Free", "Late", "Cafe"}},
		{"free and bought twice apply once", "Free;Free;Unknown", 0, true, {"Camping1"}, {"Camping1 1"},
			{"Free"}},
		{"a negative index", "Hostel", -5, true, {}, {}, {}},
	};
	auto set = CSmartPointer<GLevelUnlockSet>::adopt(new GLevelUnlockSet());
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		// The bed is made anew for each row so that one row's player and purchases do not reach
		// the next.
		test::CProfileBed profiles;
		if (c.Bought)
			profiles.addActivePlayer()->setString("BoughtUpgrades", c.Bought);
		set->build(upgrades.get(), c.WithLevel ? level.get() : nullptr, c.LevelIndex);
		EXPECT_EQ(names(set->getAvailableBuildings()), c.Available);
		EXPECT_EQ(set->getAvailableBuildings().size(), c.Available.size());
		EXPECT_EQ(features(*set), c.Features);
		// each list is the upgrade's own, once
		std::set<const GLevelModifiers*> expected;
		for (const char* name : c.Modifiers) {
			// Of the four upgrades just Free has LevelModifiers, so a row with several names still
			// expects one list.
			if (upgrades->find(NameId(name))->getLevelModifiers())
				expected.insert(upgrades->find(NameId(name))->getLevelModifiers());
		}
		std::set<const GLevelModifiers*> lists;
		for (const auto& list : set->getModifierLists())
			lists.insert(list.get());
		EXPECT_EQ(lists, expected);
		// The sets of pointers would hide a list added twice; the sizes show it.
		EXPECT_EQ(set->getModifierLists().size(), expected.size());
		for (const std::string& building : c.Available)
			EXPECT_TRUE(set->isBuildingAvailable(NameId(building))) << building;
		EXPECT_FALSE(set->isBuildingAvailable(NameId("Statue")));
	}
}

TEST(GLevelUnlockSetTest, FeatureZeroIsAlwaysAllowed)
{
	auto upgrades = CSmartPointer<GUpgradesConfiguration>::adopt(new GUpgradesConfiguration());
	test::CLevelXml xml(Upgrades);
	ASSERT_TRUE(upgrades->load(xml.reader()));
	test::CProfileBed profiles;
	auto set = CSmartPointer<GLevelUnlockSet>::adopt(new GLevelUnlockSet());
	// Feature 0 needs no upgrade and no build, so even a set that was never built allows it for an
	// unknown building.
	EXPECT_TRUE(set->isFeatureAllowed(NameId("Anything"), 0));
	EXPECT_FALSE(set->isFeatureAllowed(NameId("Camping1"), 1));

	// No player is active here, so the free upgrades alone apply.
	set->build(upgrades.get(), nullptr, 0);
	EXPECT_TRUE(set->isFeatureAllowed(NameId("Camping1"), 0));
	EXPECT_TRUE(set->isFeatureAllowed(NameId("Camping1"), 1));
	EXPECT_FALSE(set->isFeatureAllowed(NameId("Camping1"), 2));
	EXPECT_FALSE(set->isFeatureAllowed(NameId("Hostel1"), 1));
	EXPECT_FALSE(set->isFeatureAllowed(NameId("Hostel1"), 2));

	// without a configuration nothing is unlocked
	set->build(nullptr, nullptr, 0);
	EXPECT_TRUE(set->getAvailableBuildings().empty());
	EXPECT_TRUE(set->getModifierLists().empty());
	EXPECT_FALSE(set->isFeatureAllowed(NameId("Camping1"), 1));
	EXPECT_TRUE(set->isFeatureAllowed(NameId("Camping1"), 0));
}
