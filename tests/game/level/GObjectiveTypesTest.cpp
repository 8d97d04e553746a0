/*
 * Checks the objective types against a level filled by hand. XML attributes go through
 * createObjective and read, and the finished objective is then asked whether it is complete and
 * what texts it shows. CFakeLevel supplies the facts through IObjectiveLevel, so a test can change
 * a value between two calls and see the answer change. The concurrent-features objective also
 * remembers being met until it is reset. The text test needs a running application with a filled
 * dictionary.
 */
#include "engine/app/CApplication.h"
#include "engine/content/CTextDictionary.h"
#include "game/level/GBuildingConfiguration.h"
#include "game/level/GObjective.h"
#include "game/level/IObjectiveLevel.h"
#include "tests/game/level/LevelDataFixtures.h"
#include "tests/game/support/CGameBed.h"

#include <functional>
#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

// Goes through the configuration's own load, so the reader has to stand on the Building element
// first. Tests pass level 0 for a lot, which must not count as a building.
CSmartPointer<GBuildingConfiguration> building(const char* name, int level = 1)
{
	korvix::test::CLevelXml xml(std::string("<?xml version=\"1.0\"?>\n<BuildingsConfiguration><Building><Properties>"
											"<string Name=\"Name\" Value=\"") +
		name + "\"/><int Name=\"Level\" Value=\"" + std::to_string(level) +
		"\"/></Properties></Building></BuildingsConfiguration>");
	auto configuration = CSmartPointer<GBuildingConfiguration>::adopt(new GBuildingConfiguration());
	EXPECT_TRUE(xml.advanceTo(L"Building"));
	configuration->load(xml.reader());
	return configuration;
}

// The Type attribute picks the class, then read takes the rest from the same element, so the
// reader must not move in between.
CSmartPointer<GObjective> objective(const std::string& attributes)
{
	korvix::test::CLevelXml xml("<?xml version=\"1.0\"?>\n<Objectives><Objective " + attributes + "/></Objectives>");
	EXPECT_TRUE(xml.advanceTo(L"Objective"));
	auto made = CSmartPointer<GObjective>::adopt(createObjective(xml.reader()->getAttributeValue(L"Type")));
	EXPECT_TRUE(made) << attributes;
	if (made)
		made->read(xml.reader());
	return made;
}

// A level of hand-set facts.
class CFakeLevel : public IObjectiveLevel
{
public:
	float getMoney() const override { return Money; }
	float getIncome() const override { return Income; }
	int32_t getWorkersTotal() const override { return WorkersTotal; }
	int32_t getGuests() const override { return Guests; }
	const std::vector<GHistoryRecord>& getHistory() const override { return History; }
	size_t getObjectivePlaceCount() const override { return Places.size(); }
	SObjectivePlace getObjectivePlace(size_t index) const override { return Places[index]; }

	// An owned, whole place showing the configuration.
	SObjectivePlace& add(const char* place, const CSmartPointer<GBuildingConfiguration>& configuration)
	{
		// A place stores a plain pointer, so the level holds a reference to keep the configuration
		// alive.
		Held.push_back(configuration);
		SObjectivePlace facts;
		facts.Name = NameId(place);
		facts.Owned = true;
		facts.Configuration = configuration.get();
		Places.push_back(facts);
		// This refers into Places and may dangle once another add grows the vector, so finish
		// setting up a place before adding the next.
		return Places.back();
	}

	float Money = 0.f;
	float Income = 0.f;
	int32_t WorkersTotal = 0;
	int32_t Guests = 0;
	std::vector<GHistoryRecord> History;
	std::vector<SObjectivePlace> Places;
	std::vector<CSmartPointer<GBuildingConfiguration>> Held;
};

TEST(ObjectiveTypes, TheEightTypesAndNoOther)
{
	for (const wchar_t* type : {L"Money", L"Income", L"Workers", L"GuestsCount", L"HaveTypedBuildingsCount",
			 L"HaveEachTypeBuildingsCount", L"TypedHistoryActionsCount", L"HaveConcurrentFeatures"}) {
		auto made = CSmartPointer<GObjective>::adopt(createObjective(type));
		EXPECT_TRUE(made);
	}
	// Type names are case-sensitive and must match in full: "Guests" is not "GuestsCount".
	for (const wchar_t* type : {L"money", L"", L"Guests"})
		EXPECT_EQ(createObjective(type), nullptr);
}

TEST(ObjectiveTypes, TheThresholds)
{
	struct SCase
	{
		const char* Attributes;
		float Money, Income;
		int32_t Workers, Guests;
		bool Complete;
	};
	// Each pair of rows tests the value itself, which counts as met, and one just below it. The
	// failing rows for Income, Workers and GuestsCount also set another fact high, to show that
	// the objective reads its own.
	const SCase cases[] = {
		{"Type=\"Money\" Value=\"100\"", 100.f, 0.f, 0, 0, true},
		{"Type=\"Money\" Value=\"100\"", 99.9f, 0.f, 0, 0, false},
		{"Type=\"Income\" Value=\"50\"", 0.f, 50.f, 0, 0, true},
		{"Type=\"Income\" Value=\"50\"", 1000.f, 49.f, 0, 0, false},
		{"Type=\"Workers\" Value=\"4\"", 0.f, 0.f, 4, 0, true},
		{"Type=\"Workers\" Value=\"4\"", 0.f, 0.f, 3, 9, false},
		{"Type=\"GuestsCount\" Value=\"20\"", 0.f, 0.f, 0, 20, true},
		{"Type=\"GuestsCount\" Value=\"20\"", 0.f, 0.f, 30, 19, false},
	};
	for (const SCase& row : cases) {
		CFakeLevel level;
		level.Money = row.Money;
		level.Income = row.Income;
		level.WorkersTotal = row.Workers;
		level.Guests = row.Guests;
		EXPECT_EQ(objective(row.Attributes)->isComplete(level), row.Complete) << row.Attributes << " " << row.Money;
	}
}

TEST(ObjectiveTypes, TypedBuildingsCountThePlacesThatPass)
{
	struct SCase
	{
		const char* What;
		const char* Attributes;
		std::function<void(CFakeLevel&)> Set;
		int Count;
	};
	// An owned Camp, a Camp nobody owns and an owned Cafe. Asking for Camp gives 2, or 1 with
	// MustOwn; MustOwn with no kind gives 2, from Place1 and Place3.
	const auto camps = [](CFakeLevel& level) {
		level.add("Place1", building("Camp"));
		level.add("Place2", building("Camp")).Owned = false;
		level.add("Place3", building("Cafe"));
	};
	const SCase cases[] = {
		{"MustOwn missing counts places nobody owns", "BuildingTypes=\"Camp\"", camps, 2},
		{"MustOwn", "BuildingTypes=\"Camp\" MustOwn=\"true\"", camps, 1},
		{"MustOwn not exactly true", "BuildingTypes=\"Camp\" MustOwn=\"True\"", camps, 2},
		{"any kind", "MustOwn=\"true\"", camps, 2},
		{"a place named", "PlaceNames=\"Place3\"", camps, 1},
		{"for sale, in a job or broken do not count with MustOwn", "MustOwn=\"true\"",
			[](CFakeLevel& level) {
				// Place1 to Place3 each fail for a single reason, so just Place4 is left.
				level.add("Place1", building("Camp")).ForSale = true;
				level.add("Place2", building("Camp")).State = 3;
				level.add("Place3", building("Camp")).Problem = 2;
				level.add("Place4", building("Camp"));
			},
			1},
		{"under upgrade with its previous configuration", "BuildingTypes=\"Camp\"",
			[](CFakeLevel& level) {
				// With State 1 the previous configuration decides: this place shows Camp2 but
				// still counts as a Camp.
				SObjectivePlace& upgrading = level.add("Place1", building("Camp2"));
				upgrading.State = 1;
				level.Held.push_back(building("Camp"));
				upgrading.PreviousConfiguration = level.Held.back().get();
				SObjectivePlace& building_ = level.add("Place2", building("Camp"));
				building_.State = 1;
				// The reverse case: the place shows a Camp, but it was a lot of level 0 before, so
				// it does not count yet.
				level.Held.push_back(building("Lot", 0));
				building_.PreviousConfiguration = level.Held.back().get();
			},
			1},
		{"being demolished does not count", "",
			[](CFakeLevel& level) { level.add("Place1", building("Camp")).State = 2; }, 0},
		{"Level 0 does not count", "", [](CFakeLevel& level) { level.add("Place1", building("Lot", 0)); }, 0},
		{"income bonus", "MinIncomeBonus=\"10\"",
			[](CFakeLevel& level) {
				level.add("Place1", building("Camp")).IncomeBonus = 10.f;
				level.add("Place2", building("Camp")).IncomeBonus = 9.f;
				// with a bonus and no kinds, a place being demolished counts
				SObjectivePlace& going = level.add("Place3", building("Camp"));
				going.IncomeBonus = 20.f;
				going.State = 2;
			},
			2},
		{"served guests", "MinServedGuests=\"5\"",
			[](CFakeLevel& level) {
				level.add("Place1", building("Camp")).ServedGuests = 5;
				level.add("Place2", building("Camp")).ServedGuests = 4;
			},
			1},
	};
	for (const SCase& row : cases) {
		SCOPED_TRACE(row.What);
		CFakeLevel level;
		row.Set(level);
		CSmartPointer<GObjective> counted =
			objective(std::string("Type=\"HaveTypedBuildingsCount\" Value=\"2\" ") + row.Attributes);
		EXPECT_EQ(counted->isComplete(level), row.Count >= 2);
		EXPECT_EQ(counted->progressText(level), std::to_wstring(row.Count) + L"/2");
	}
}

TEST(ObjectiveTypes, EachTypeCountsEveryKindUpToTheValue)
{
	CFakeLevel level;
	level.add("Place1", building("Cafe"));
	level.add("Place2", building("Cafe"));
	level.add("Place3", building("Cafe"));
	CSmartPointer<GObjective> each =
		objective("Type=\"HaveEachTypeBuildingsCount\" BuildingTypes=\"Cafe;Garden\" Value=\"2\" MustOwn=\"true\"");
	EXPECT_FALSE(each->isComplete(level));
	// A kind adds no more than Value, so three Cafes give 2 and Garden gives 0. The goal is 2
	// kinds times 2.
	EXPECT_EQ(each->progressText(level), L"2/4");
	// Not owned, so it adds nothing under MustOwn; Garden stands at 1 after Place5 and needs
	// Place6.
	level.add("Place4", building("Garden")).Owned = false;
	level.add("Place5", building("Garden"));
	EXPECT_FALSE(each->isComplete(level));
	level.add("Place6", building("Garden"));
	EXPECT_TRUE(each->isComplete(level));
	EXPECT_EQ(each->progressText(level), L"4/4");
	// no kinds: met at once
	EXPECT_TRUE(objective("Type=\"HaveEachTypeBuildingsCount\" Value=\"3\"")->isComplete(CFakeLevel()));
}

TEST(ObjectiveTypes, HistoryActionsCountTheMatchingRecords)
{
	CFakeLevel level;
	// A record is an action, a building and a place. Without an Action attribute the records with
	// action 0 are counted, which is why Camp2 gives 2 of its 3 records and the empty row gives 3
	// of 4.
	level.History = {{0, NameId("Camp2"), NameId("Place1")}, {1, NameId("Camp2"), NameId("Place1")},
		{0, NameId("Camp2"), NameId("Place2")}, {0, NameId("Cafe"), NameId("Place1")}};
	struct SCase
	{
		const char* Attributes;
		int Count;
	};
	const SCase cases[] = {
		{"BuildingTypes=\"Camp2\"", 2},
		{"BuildingTypes=\"Camp2\" Action=\"1\"", 1},
		{"PlaceNames=\"Place1\"", 2},
		{"", 3},
		{"Action=\"4\"", 0},
	};
	for (const SCase& row : cases) {
		CSmartPointer<GObjective> actions =
			objective(std::string("Type=\"TypedHistoryActionsCount\" Value=\"2\" ") + row.Attributes);
		EXPECT_EQ(actions->progressText(level), std::to_wstring(row.Count) + L"/2") << row.Attributes;
		EXPECT_EQ(actions->isComplete(level), row.Count >= 2) << row.Attributes;
	}
}

TEST(ObjectiveTypes, ConcurrentFeaturesNeedDifferentPlacesAndLatch)
{
	// The x cuts the minus sign off from the digit, so the indices read as 0 and 1.
	CSmartPointer<GObjective> both = objective(
		"Type=\"HaveConcurrentFeatures\" BuildingTypes=\"Statue;Statue;Cafe\" FeatureIndices=\"0, -x1\"");
	CFakeLevel level;
	// Both features are active here, but one place can stand for one pair only, so the progress is
	// 1/2.
	level.add("Place1", building("Statue")).ActiveFeatures = 0b11;
	// the pairs are cut to two: (Statue 0), (Statue 1)
	EXPECT_FALSE(both->isComplete(level));
	EXPECT_EQ(both->progressText(level), L"1/2");
	// Bit 1 alone: Place2 covers feature 1, which leaves Place1 for feature 0.
	level.add("Place2", building("Statue")).ActiveFeatures = 0b10;
	EXPECT_TRUE(both->isComplete(level));
	// A problem takes Place2 out of the live count. The progress text falls back, but isComplete
	// keeps its earlier yes until the reset.
	level.Places[1].Problem = 1;
	EXPECT_EQ(both->progressText(level), L"1/2");
	EXPECT_TRUE(both->isComplete(level));
	both->reset();
	EXPECT_FALSE(both->isComplete(level));
}

TEST(ObjectiveTypes, TheTextsComeFromTheDictionary)
{
	CGameBed bed;
	// The objectives are given no dictionary, so the application must be up before they are asked
	// for text.
	ASSERT_TRUE(bed.init());
	CTextDictionary* texts = bed.application()->getTextDictionary();
	ASSERT_TRUE(texts);
	// "#p" marks where the number goes; this pattern wraps amounts of money, so 1,500 becomes
	// "$1,500" in the progress text.
	texts->set("MoneyDollar", L"$#p");
	texts->set("Obj_Income", L"income #p");
	texts->set("Obj_IncomeFull", L"full income #p");
	texts->set("Obj_Workers", L"workers #p");
	texts->set("Obj_HaveGuests", L"guests #p");
	texts->set("Obj_Mine", L"mine");
	CFakeLevel level;
	level.Money = 1234.5f;
	level.Income = 999.4f;
	level.WorkersTotal = 3;
	level.Guests = 12;
	struct SCase
	{
		const char* Attributes;
		std::wstring Info, Full, Progress, Hint;
	};
	// Targets are cut and current amounts are rounded: 30000.9 shows as $30,000, 1234.5 as $1,235
	// and 999.4 as $999. Money gets thousands separators, while a count such as 1500 workers does
	// not. The hint keys were not set above, so they come back unchanged with their percent signs.
	const SCase cases[] = {
		{"Type=\"Money\" Value=\"30000.9\" InfoStr=\"%Obj_Mine%\"", L"mine", L"mine", L"$1,235/$30,000",
			L"%GamePlay_CompleteHintMoney%"},
		{"Type=\"Income\" Value=\"1500.7\"", L"income 1,500", L"full income 1,500", L"$999/$1,500",
			L"%GamePlay_CompleteHintIncome%"},
		{"Type=\"Workers\" Value=\"1500\"", L"workers 1500", L"workers 1500", L"3/1500",
			L"%GamePlay_CompleteHintWorkers%"},
		{"Type=\"GuestsCount\" Value=\"20\"", L"guests 20", L"guests 20", L"12/20", L"%GamePlay_CompleteHintGuests%"},
		{"Type=\"HaveTypedBuildingsCount\" Value=\"2\" InfoStr=\"%Obj_Mine%\"", L"mine", L"mine", L"0/2", L""},
	};
	for (const SCase& row : cases) {
		CSmartPointer<GObjective> shown = objective(row.Attributes);
		EXPECT_EQ(shown->infoText(false), row.Info) << row.Attributes;
		EXPECT_EQ(shown->infoText(true), row.Full) << row.Attributes;
		EXPECT_EQ(shown->progressText(level), row.Progress) << row.Attributes;
		EXPECT_EQ(shown->hintText(), row.Hint) << row.Attributes;
	}
}

} // namespace
} // namespace quellbay::test
