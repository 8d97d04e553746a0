/*
 * Feeds small building files to the configuration reader and checks what the building objects
 * answer afterwards. readBuildings wraps the inner XML of each building into a complete file and
 * loads it, and properties makes the typed rows inside; the tests then look buildings up by name
 * and query them. Getters that take a level can adjust the stored value by that level's modifiers,
 * and with a null level they answer it as stored. Further tests cover active features, clones,
 * duplicate names, rows of the wrong kind and files that end early.
 */
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

using namespace korvix;
using namespace quellbay;

namespace {

// A file with the buildings, each given as the content of its "Building" element.
CSmartPointer<GBuildingsConfiguration> readBuildings(const std::vector<std::string>& buildings, bool* result = nullptr)
{
	// The building texts go in as they are, without escaping, so each must be well-formed XML. The
	// test of a cut file builds its text itself.
	std::string text = "<?xml version=\"1.0\"?>\n<BuildingsConfiguration>";
	for (const std::string& building : buildings)
		text += "<Building>" + building + "</Building>";
	text += "</BuildingsConfiguration>";
	auto configuration = CSmartPointer<GBuildingsConfiguration>::adopt(new GBuildingsConfiguration());
	// The reader's owner lives only until the return, so the tests query the configuration after
	// the reader is gone.
	test::CLevelXml xml(text);
	const bool loaded = configuration->load(xml.reader());
	if (result)
		*result = loaded;
	return configuration;
}

// The tag of a row in "more" (int, float, string, vector2d) gives the kind of its value, which
// matters because numeric and vector properties do not accept another kind. The rows land in the
// same block as the name.
std::string properties(const std::string& name, const std::string& more = "")
{
	return "<Properties><string Name=\"Name\" Value=\"" + name + "\"/>" + more + "</Properties>";
}

} // namespace

// Rows left out fall back to defaults that are not all zero, for example 5000 for the build time
// and 10 for the materials. Changing a default changes every building whose file leaves that row
// out.
TEST(GBuildingsConfigurationTest, ANameAloneGivesTheDefaults)
{
	bool loaded = false;
	auto buildings = readBuildings({properties("Bare")}, &loaded);
	EXPECT_TRUE(loaded);
	// An unknown name gives null, so the lookup is asserted before the getters use the pointer.
	const GBuildingConfiguration* bare = buildings->find(NameId("Bare"));
	ASSERT_TRUE(bare);
	EXPECT_TRUE(bare->getDisplayName().empty());
	EXPECT_TRUE(bare->getDescription().empty());
	EXPECT_FLOAT_EQ(bare->getPreviewScale(), 0.75f);
	EXPECT_TRUE(bare->getBuiltSoundCueName().isEmpty());
	EXPECT_TRUE(bare->getSelectedSoundCueName().isEmpty());
	EXPECT_TRUE(bare->getNextLevelName().isEmpty());
	EXPECT_TRUE(bare->getButtonTemplate().isEmpty());
	EXPECT_EQ(bare->getLevel(), 0);
	EXPECT_EQ(bare->getType(), 0);
	EXPECT_FLOAT_EQ(bare->getBuildTime(), 5000.f);
	EXPECT_FLOAT_EQ(bare->getRepairTime(), 2000.f);
	EXPECT_FLOAT_EQ(bare->getDestroyTime(), 1500.f);
	EXPECT_FLOAT_EQ(bare->getServeTime(), 2000.f);
	EXPECT_FLOAT_EQ(bare->getServiceTripTime(), 2000.f);
	EXPECT_EQ(bare->getProvidedService(), 0);
	EXPECT_EQ(bare->getServeArea(), irr::core::vector2df(0.f, 0.f));
	EXPECT_EQ(bare->getBoostedServeArea(), irr::core::vector2df(0.f, 0.f));
	EXPECT_FLOAT_EQ(bare->getIncome(), 0.f);
	EXPECT_FLOAT_EQ(bare->getCost(), 0.f);
	EXPECT_FLOAT_EQ(bare->getBuildMaterialsCost(nullptr), 10.f);
	EXPECT_EQ(bare->getBuildWorkersCost(nullptr), 1);
	EXPECT_FLOAT_EQ(bare->getRepairMaterialsCost(nullptr), 10.f);
	EXPECT_EQ(bare->getRepairWorkersCost(nullptr), 1);
	EXPECT_EQ(bare->getDestroyWorkersCost(nullptr), 1);
	EXPECT_EQ(bare->getGuestsCount(nullptr), 0);
	EXPECT_EQ(bare->getLevelModifiers(), nullptr);
	EXPECT_TRUE(bare->getActiveFeatures().empty());
	EXPECT_EQ(bare->getActiveFeature(0), nullptr);
	EXPECT_EQ(buildings->find(NameId("Missing")), nullptr);
}

TEST(GBuildingsConfigurationTest, ReadsEveryProperty)
{
	// The values differ from the defaults wherever the test above checks one, so a row that was
	// ignored would show.
	auto buildings = readBuildings({properties("Hostel2",
		"<string Name=\"DisplayName\" Value=\"%Building_Hostel%\"/>"
		"<stringw Name=\"Description\" Value=\"Beds\"/>"
		"<int Name=\"FullDescription\" Value=\"7\"/>"
		"<float Name=\"PreviewScale\" Value=\"0.5\"/>"
		"<string Name=\"BuiltSoundCueName\" Value=\"Built\"/>"
		"<string Name=\"SelectedSoundCueName\" Value=\"Picked\"/>"
		"<string Name=\"NextLevelName\" Value=\"Hostel3\"/>"
		"<int Name=\"Level\" Value=\"2\"/>"
		"<int Name=\"Type\" Value=\"1\"/>"
		"<string Name=\"ButtonTemplate\" Value=\"HostelButton\"/>"
		"<float Name=\"BuildTime\" Value=\"8000\"/>"
		"<float Name=\"RepairTime\" Value=\"3000\"/>"
		"<float Name=\"DestroyTime\" Value=\"2500\"/>"
		"<vector2d Name=\"ServeArea\" Value=\"100;80\"/>"
		"<float Name=\"ServeAreaIncomeBonus\" Value=\"5\"/>"
		"<float Name=\"BrokenServeAreaIncomeBonus\" Value=\"-5\"/>"
		"<float Name=\"ServeTime\" Value=\"4000\"/>"
		"<float Name=\"ServeIncome\" Value=\"12\"/>"
		"<float Name=\"ServeBoostedIncome\" Value=\"3\"/>"
		"<float Name=\"Income\" Value=\"150\"/>"
		"<float Name=\"SellPrice\" Value=\"9000\"/>"
		"<float Name=\"Cost\" Value=\"12000\"/>"
		"<float Name=\"BuildMaterialsCost\" Value=\"40\"/>"
		"<int Name=\"BuildWorkersCost\" Value=\"3\"/>"
		"<float Name=\"RepairMaterialsCost\" Value=\"15\"/>"
		"<int Name=\"RepairWorkersCost\" Value=\"2\"/>"
		"<int Name=\"DestroyWorkersCost\" Value=\"4\"/>"
		"<int Name=\"GuestsCount\" Value=\"20\"/>")});
	const GBuildingConfiguration* hostel = buildings->find(NameId("Hostel2"));
	ASSERT_TRUE(hostel);
	EXPECT_EQ(hostel->getDisplayName(), "%Building_Hostel%");
	EXPECT_EQ(hostel->getDescription(), L"Beds");
	// text fields take the text of any kind
	EXPECT_EQ(hostel->getFullDescription(), L"7");
	EXPECT_FLOAT_EQ(hostel->getPreviewScale(), 0.5f);
	EXPECT_EQ(hostel->getBuiltSoundCueName(), NameId("Built"));
	EXPECT_EQ(hostel->getSelectedSoundCueName(), NameId("Picked"));
	EXPECT_EQ(hostel->getNextLevelName(), NameId("Hostel3"));
	EXPECT_EQ(hostel->getLevel(), 2);
	EXPECT_EQ(hostel->getType(), 1);
	EXPECT_EQ(hostel->getButtonTemplate(), NameId("HostelButton"));
	EXPECT_FLOAT_EQ(hostel->getBuildTime(), 8000.f);
	EXPECT_FLOAT_EQ(hostel->getRepairTime(), 3000.f);
	EXPECT_FLOAT_EQ(hostel->getDestroyTime(), 2500.f);
	EXPECT_EQ(hostel->getServeArea(), irr::core::vector2df(100.f, 80.f));
	// No BoostedServeArea row is given, so the boosted area answers the plain serve area, 100 by
	// 80.
	EXPECT_EQ(hostel->getBoostedServeArea(), irr::core::vector2df(100.f, 80.f));
	EXPECT_FLOAT_EQ(hostel->getServeAreaIncomeBonus(), 5.f);
	EXPECT_FLOAT_EQ(hostel->getBrokenServeAreaIncomeBonus(), -5.f);
	EXPECT_FLOAT_EQ(hostel->getServeTime(), 4000.f);
	// The trip time has no row here and keeps its default of 2000; it does not follow the
	// ServeTime of 4000.
	EXPECT_FLOAT_EQ(hostel->getServiceTripTime(), 2000.f);
	EXPECT_FLOAT_EQ(hostel->getServeIncome(), 12.f);
	EXPECT_FLOAT_EQ(hostel->getServeBoostedIncome(), 3.f);
	EXPECT_FLOAT_EQ(hostel->getIncome(), 150.f);
	EXPECT_FLOAT_EQ(hostel->getSellPrice(), 9000.f);
	EXPECT_FLOAT_EQ(hostel->getCost(), 12000.f);
	EXPECT_FLOAT_EQ(hostel->getBuildMaterialsCost(nullptr), 40.f);
	EXPECT_EQ(hostel->getBuildWorkersCost(nullptr), 3);
	EXPECT_FLOAT_EQ(hostel->getRepairMaterialsCost(nullptr), 15.f);
	EXPECT_EQ(hostel->getRepairWorkersCost(nullptr), 2);
	EXPECT_EQ(hostel->getDestroyWorkersCost(nullptr), 4);
	EXPECT_EQ(hostel->getGuestsCount(nullptr), 20);
}

TEST(GBuildingsConfigurationTest, ProvidedServiceAndBoostedServeArea)
{
	// Only 4 and 5 are kept as a provided service; the other numbers tried, on both sides of that
	// range and below zero, read as 0.
	const struct
	{
		const char* Service;
		int Expected;
	} services[] = {{"3", 0}, {"4", 4}, {"5", 5}, {"6", 0}, {"-4", 0}, {"0", 0}};
	for (const auto& c : services) {
		auto buildings =
			readBuildings({properties("S", std::string("<int Name=\"ProvidedService\" Value=\"") + c.Service + "\"/>")});
		EXPECT_EQ(buildings->find(NameId("S"))->getProvidedService(), c.Expected) << c.Service;
	}

	// The plain area stands in when the row is missing or both parts are zero. One part other than
	// zero is enough to make the row count, and then it is taken whole: 0;25 gives 0 by 25, with
	// no 60 filled in for the width.
	const struct
	{
		const char* Boosted;
		irr::core::vector2df Expected;
	} areas[] = {
		{nullptr, {60.f, 40.f}},
		{"0;0", {60.f, 40.f}},
		{"0;25", {0.f, 25.f}},
		{"150;90", {150.f, 90.f}},
	};
	for (const auto& c : areas) {
		std::string more = "<vector2d Name=\"ServeArea\" Value=\"60;40\"/>";
		if (c.Boosted)
			more += std::string("<vector2d Name=\"BoostedServeArea\" Value=\"") + c.Boosted + "\"/>";
		auto buildings = readBuildings({properties("A", more)});
		EXPECT_EQ(buildings->find(NameId("A"))->getBoostedServeArea(), c.Expected) << (c.Boosted ? c.Boosted : "none");
	}
}

TEST(GBuildingsConfigurationTest, CostsAfterTheLevelModifiers)
{
	// Both buildings have 10 guests but differ in Type, because the guest factor reaches only one
	// of them.
	auto buildings = readBuildings({
		properties("Hotel", "<int Name=\"Type\" Value=\"0\"/><int Name=\"BuildWorkersCost\" Value=\"3\"/>"
							"<int Name=\"DestroyWorkersCost\" Value=\"1\"/><int Name=\"RepairWorkersCost\" Value=\"2\"/>"
							"<int Name=\"GuestsCount\" Value=\"10\"/>"),
		properties("Joy", "<int Name=\"Type\" Value=\"1\"/><int Name=\"GuestsCount\" Value=\"10\"/>"),
	});
	const GBuildingConfiguration* hotel = buildings->find(NameId("Hotel"));
	const GBuildingConfiguration* joy = buildings->find(NameId("Joy"));
	ASSERT_TRUE(hotel && joy);
	auto level = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	// WorkersCostA is subtracted and the result is held at 1 or more: 3 - 1 gives 2, 3 - 100 gives
	// 1, and -1 raises the cost to 4. A half is not rounded up here: 3 - 1.5 gives 1. GuestsCountM
	// multiplies and rounds to the nearest whole number, halves going up: 10 * 1.25 = 12.5 gives
	// 13 and 10 * 1.24 = 12.4 gives 12. Guests have no lower limit of 1, so a factor of 0 gives 0.
	const struct
	{
		float WorkersCostA;
		float GuestsCountM;
		int Build;
		int Destroy;
		int HotelGuests;
	} cases[] = {
		{0.f, 1.f, 3, 1, 10},
		{2.5f, 1.25f, 1, 1, 13},
		{1.5f, 1.24f, 1, 1, 12},
		{1.f, 0.f, 2, 1, 0},
		{-1.f, 2.f, 4, 2, 20},
		{100.f, 0.5f, 1, 1, 5},
	};
	for (const auto& c : cases) {
		// The getters use the modifiers as they are at the call, so one level object can serve all
		// rows. Both values are set on each pass so that nothing of the previous row remains.
		level->getModifierValues().WorkersCostA = c.WorkersCostA;
		level->getModifierValues().GuestsCountM = c.GuestsCountM;
		EXPECT_EQ(hotel->getBuildWorkersCost(level.get()), c.Build) << c.WorkersCostA;
		EXPECT_EQ(hotel->getDestroyWorkersCost(level.get()), c.Destroy) << c.WorkersCostA;
		// Repair workers stay at 2 in every row: neither modifier touches them.
		EXPECT_EQ(hotel->getRepairWorkersCost(level.get()), 2) << c.WorkersCostA;
		EXPECT_EQ(hotel->getGuestsCount(level.get()), c.HotelGuests) << c.GuestsCountM;
		// Joy has Type 1 and keeps its 10 guests whatever the factor is.
		EXPECT_EQ(joy->getGuestsCount(level.get()), 10) << c.GuestsCountM;
		EXPECT_EQ(hotel->getBuildWorkersCost(nullptr), 3);
		EXPECT_EQ(hotel->getGuestsCount(nullptr), 10);
	}
}

TEST(GBuildingsConfigurationTest, FeaturesAndModifierLists)
{
	// The three active features are a full one, one with only RechargeTime and one whose
	// DurationTime is not a number. The building's own modifier list and those inside a feature
	// use the same tag and must be kept apart.
	auto buildings = readBuildings({properties("Park") +
		"<LevelModifiers><Modifier Type=\"AquaParkIncomeBonus\" Value=\"10\"/></LevelModifiers>"
		"<ActiveFeature ButtonName=\"BoostButton\" DurationTime=\"20000\" MoneyCost=\"500\" Name=\"%Feature_Boost%\" "
		"InfoText=\"Info\" ButtonInfoText=\"Hint\"><Feature Type=\"BoostIncome\"/><Feature Type=\"Other\"/>"
		"<LevelModifiers><Modifier Type=\"PRIncomeBonus\" Value=\"1\"/></LevelModifiers>"
		"<LevelModifiers><Modifier Type=\"PRIncomeBonus\" Value=\"2\"/><Modifier Type=\"BuildTimeM\" Value=\"2\"/>"
		"</LevelModifiers></ActiveFeature>"
		"<ActiveFeature RechargeTime=\"5000\"/>"
		"<ActiveFeature DurationTime=\"abc\"/>"});
	const GBuildingConfiguration* park = buildings->find(NameId("Park"));
	ASSERT_TRUE(park);
	ASSERT_TRUE(park->getLevelModifiers());
	EXPECT_EQ(park->getLevelModifiers()->getCount(), 1u);
	ASSERT_EQ(park->getActiveFeatures().size(), 3u);

	const GActiveFeature& boost = *park->getActiveFeature(0);
	EXPECT_EQ(boost.getButtonName(), NameId("BoostButton"));
	EXPECT_EQ(boost.getDurationTime(), 20000);
	// without RechargeTime the recharge lasts as long as the duration
	EXPECT_EQ(boost.getRechargeTime(), 20000);
	EXPECT_FLOAT_EQ(boost.getMoneyCost(), 500.f);
	EXPECT_EQ(boost.getName(), L"%Feature_Boost%");
	EXPECT_EQ(boost.getInfoText(), L"Info");
	EXPECT_EQ(boost.getButtonInfoText(), L"Hint");
	// Feature types come back in the order of the file.
	EXPECT_EQ(boost.getFeatureTypes(), (std::vector<NameId>{NameId("BoostIncome"), NameId("Other")}));
	EXPECT_TRUE(boost.hasFeatureType(NameId("BoostIncome")));
	EXPECT_FALSE(boost.hasFeatureType(NameId("BoostServeArea")));
	// a second list replaces the first
	ASSERT_TRUE(boost.getLevelModifiers());
	// The first list had one modifier and the second has two, so appending instead of replacing
	// would give 3.
	EXPECT_EQ(boost.getLevelModifiers()->getCount(), 2u);

	const GActiveFeature& plain = *park->getActiveFeature(1);
	// A missing DurationTime gives 15000, while the text abc in the third feature gives 0, not
	// that default. With no RechargeTime of its own, the third feature's recharge follows its
	// duration and is 0 too.
	EXPECT_EQ(plain.getDurationTime(), 15000);
	EXPECT_EQ(plain.getRechargeTime(), 5000);
	EXPECT_FLOAT_EQ(plain.getMoneyCost(), 0.f);
	EXPECT_TRUE(plain.getButtonName().isEmpty());
	EXPECT_EQ(plain.getLevelModifiers(), nullptr);
	EXPECT_EQ(park->getActiveFeature(2)->getDurationTime(), 0);
	EXPECT_EQ(park->getActiveFeature(2)->getRechargeTime(), 0);
	// Both ends are tried: 3 is one past the last feature, and a negative index must answer null
	// as well.
	EXPECT_EQ(park->getActiveFeature(3), nullptr);
	EXPECT_EQ(park->getActiveFeature(-1), nullptr);

	// a copy shares the modifier lists and keeps every field
	auto copy = CSmartPointer<GBuildingConfiguration>::adopt(park->clone());
	EXPECT_EQ(copy->getName(), NameId("Park"));
	// This compares pointers, not contents: a change made to the list would show in both the
	// building and its copy.
	EXPECT_EQ(copy->getLevelModifiers(), park->getLevelModifiers());
	ASSERT_EQ(copy->getActiveFeatures().size(), 3u);
	EXPECT_EQ(copy->getActiveFeature(0)->getLevelModifiers(), boost.getLevelModifiers());
	EXPECT_EQ(copy->getActiveFeature(0)->getFeatureTypes(), boost.getFeatureTypes());
	EXPECT_FLOAT_EQ(copy->getServiceTripTime(), 2000.f);
}

TEST(GBuildingsConfigurationTest, FirstOfTwoNamesStaysAndOtherKindsWarn)
{
	// The capture starts before the file is read, so that warnings logged while loading are in it.
	test::CScopedLogCapture capture;
	auto buildings = readBuildings({
		properties("Twin", "<int Name=\"Level\" Value=\"1\"/>"),
		properties("Twin", "<int Name=\"Level\" Value=\"2\"/>"),
		properties("Odd", "<float Name=\"Level\" Value=\"3\"/><int Name=\"Cost\" Value=\"100\"/>"
						  "<string Name=\"ServeArea\" Value=\"5;5\"/><float Name=\"PreviewScale\" Value=\"2\"/>"),
	});
	EXPECT_EQ(buildings->getConfigurations().size(), 2u);
	// Level 1 comes from the first Twin; a reader that overwrote it would answer 2.
	EXPECT_EQ(buildings->find(NameId("Twin"))->getLevel(), 1);
	EXPECT_TRUE(capture.contains("Buildings configuration: a second building named 'Twin' is left out", ELL_WARNING));

	// A row of the wrong kind is not converted, not even the int 100 for the float Cost. Zero is
	// also the default of these three properties, so the values alone could not tell a bad row
	// from a missing one; the warnings do.
	const GBuildingConfiguration* odd = buildings->find(NameId("Odd"));
	EXPECT_EQ(odd->getLevel(), 0);
	EXPECT_FLOAT_EQ(odd->getCost(), 0.f);
	EXPECT_EQ(odd->getServeArea(), irr::core::vector2df(0.f, 0.f));
	EXPECT_FLOAT_EQ(odd->getPreviewScale(), 2.f);
	EXPECT_TRUE(capture.contains("Building 'Odd': property 'Level' is float, not int; it reads as 0", ELL_WARNING));
	EXPECT_TRUE(capture.contains("Building 'Odd': property 'Cost' is int, not float; it reads as 0", ELL_WARNING));
	EXPECT_TRUE(
		capture.contains("Building 'Odd': property 'ServeArea' is string, not vector2d; it reads as 0", ELL_WARNING));
	// PreviewScale is a float row as expected, so it reads as 2 and must leave no warning.
	EXPECT_FALSE(test::anyLineMentions(capture, "'PreviewScale'"));
}

TEST(GBuildingsConfigurationTest, LoadAnswersWhetherTheFileWasWhole)
{
	auto buildings = CSmartPointer<GBuildingsConfiguration>::adopt(new GBuildingsConfiguration());
	// The text ends inside the second building, so load answers false, yet the building completed
	// before that point stays available.
	test::CLevelXml cut("<BuildingsConfiguration><Building>" + properties("Kept") + "</Building><Building>");
	EXPECT_FALSE(buildings->load(cut.reader()));
	EXPECT_TRUE(buildings->find(NameId("Kept")));

	// other elements are stepped over with their children; loading again replaces everything
	test::CLevelXml other("<BuildingsConfiguration><Other><Building>" + properties("Hidden") +
		"</Building></Other><Building/><Building>" + properties("Next") + "</Building></BuildingsConfiguration>");
	// A Building element without any content does not make the load fail.
	EXPECT_TRUE(buildings->load(other.reader()));
	EXPECT_FALSE(buildings->find(NameId("Kept")));
	EXPECT_FALSE(buildings->find(NameId("Hidden")));
	EXPECT_TRUE(buildings->find(NameId("Next")));
	// The empty Building element is still stored, and the empty name finds it.
	EXPECT_TRUE(buildings->find(NameId()));
	// A null reader counts as a failed load.
	EXPECT_FALSE(buildings->load(nullptr));
}
