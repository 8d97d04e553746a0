/*
 * Loads the game's own asset files and checks that they fit together: names used in one file exist
 * in another, the scores along the map pay for the upgrades it asks for, and each text key has an
 * entry in the dictionary. Files go through a common loader that also fails on any logged warning,
 * so the tests can go straight to the contents. Since the data itself is under test, a change to
 * an asset can break a test here without any change to the code.
 */
#include "engine/content/CTextDictionary.h"
#include "engine/core/TextConversion.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GComicsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelPaths.h"
#include "game/level/GLevelScores.h"
#include "game/level/GUpgradesConfiguration.h"
#include "tests/game/level/LevelDataFixtures.h"
#include "tests/support/CFileMapFileSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

using namespace korvix;
using namespace quellbay;

namespace {


// Loads one asset file through its reader: it answers true and warns of nothing.
template <class TReader>
CSmartPointer<TReader> loadSample(const std::string& path)
{
	// The bytes go to the reader with their byte-order mark still in front, so loading has to cope
	// with it. The capture is opened before load() because the messages are logged during that
	// call.
	const std::string bytes = test::readAssetFile(path);
	EXPECT_FALSE(bytes.empty()) << path;
	EXPECT_EQ(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0) << path << " starts without the byte-order mark";
	test::CScopedLogCapture capture;
	auto reader = CSmartPointer<TReader>::adopt(new TReader());
	test::CLevelXml xml(bytes);
	EXPECT_TRUE(reader->load(xml.reader())) << path;
	for (const auto& line : capture.sink().Lines) {
		EXPECT_LT(line.Level, ELL_WARNING) << path << ": " << line.Text;
	}
	return reader;
}

// The files that the dictionary test at the end searches for text keys. A key in a file missing
// from this list goes unchecked.
const char* const SampleFiles[] = {
	"levels/common/BuildingsConfiguration.xml",
	"levels/level2/LevelConfiguration.xml",
	"levels/level2/LevelPaths.xml",
	"levels/common/UpgradesConfiguration.xml",
	"levels/common/LevelScores.xml",
	"scenes/ComicsConfiguration.xml",
};

} // namespace

TEST(LevelContentTest, BuildingsHaveEveryKindTheGameTells)
{
	auto buildings = loadSample<GBuildingsConfiguration>("levels/common/BuildingsConfiguration.xml");
	const GBuildingConfiguration* place = buildings->find(NameId("BuildingPlace"));
	ASSERT_TRUE(place);
	EXPECT_EQ(place->getLevel(), 0);

	// a chain of three hotel levels
	const GBuildingConfiguration* camping = buildings->find(NameId("Camping1"));
	// Follows the next-level names from Camping1 upwards, and each step checks the pointer before
	// using it. At level 3 the pointer stays where it is, so that the line after the loop can
	// check that the chain ends there.
	for (int level = 1; level <= 3; ++level) {
		ASSERT_TRUE(camping) << level;
		EXPECT_EQ(camping->getType(), GBuildingConfiguration::ET_HOTEL);
		EXPECT_EQ(camping->getLevel(), level);
		camping = level < 3 ? buildings->find(camping->getNextLevelName()) : camping;
	}
	EXPECT_TRUE(camping->getNextLevelName().isEmpty());

	int hotels = 0;
	// Each flag needs just one building in the file to set it, whereas the EXPECT lines inside the
	// loops must hold for every building or feature they visit.
	bool servesGuests = false, decorationBonus = false, brokenBonus = false, restoredWithFeature = false;
	bool aquaBonus = false, provider = false, boostIncome = false, boostServeArea = false, featureModifiers = false;
	for (const auto& entry : buildings->getConfigurations()) {
		const GBuildingConfiguration& building = *entry.second;
		EXPECT_EQ(entry.first, building.getName());
		// Adds 1 only for a building of type 0 at level 1, so a chain of three levels counts once.
		hotels += building.getType() == 0 && building.getLevel() == 1;
		servesGuests |= building.getType() == 1 && building.getServeIncome() > 0.f;
		decorationBonus |= building.getType() == 2 && building.getServeAreaIncomeBonus() > 0.f;
		brokenBonus |= building.getType() == 2 && building.getBrokenServeAreaIncomeBonus() != 0.f;
		restoredWithFeature |= building.getType() == 3 && !building.getActiveFeatures().empty();
		provider |= building.getProvidedService() == 5;
		// A building may have no level modifiers, so the pointer is tested before the loop goes
		// through them.
		if (building.getType() == 7 && building.getLevelModifiers()) {
			for (size_t i = 0; i < building.getLevelModifiers()->getCount(); ++i)
				aquaBonus |= building.getLevelModifiers()->getModifier(i)->getKind() ==
					GLevelModifier::EK_AQUA_PARK_INCOME_BONUS;
		}
		for (const GActiveFeature& feature : building.getActiveFeatures()) {
			boostIncome |= feature.hasFeatureType(NameId("BoostIncome"));
			// The feature type alone is not enough: the boosted area must also differ from the
			// plain one, or the boost would change nothing.
			boostServeArea |= feature.hasFeatureType(NameId("BoostServeArea")) &&
				building.getBoostedServeArea() != building.getServeArea();
			featureModifiers |= feature.getLevelModifiers() && feature.getLevelModifiers()->getCount() > 0;
			EXPECT_FALSE(feature.getButtonName().isEmpty()) << building.getName().toString();
		}
	}
	EXPECT_GE(hotels, 2);
	EXPECT_TRUE(servesGuests);
	EXPECT_TRUE(decorationBonus);
	EXPECT_TRUE(brokenBonus);
	EXPECT_TRUE(restoredWithFeature);
	EXPECT_TRUE(aquaBonus);
	EXPECT_TRUE(provider);
	EXPECT_TRUE(boostIncome);
	EXPECT_TRUE(boostServeArea);
	EXPECT_TRUE(featureModifiers);
}

TEST(LevelContentTest, TheSecondLevelNamesWhatExists)
{
	auto buildings = loadSample<GBuildingsConfiguration>("levels/common/BuildingsConfiguration.xml");
	auto level = loadSample<GLevelConfiguration>("levels/level2/LevelConfiguration.xml");
	EXPECT_EQ(level->getName(), L"2");
	EXPECT_EQ(level->getLevelNumber(), 2);
	// Checked first, because the loop below would pass on an empty list without having looked at
	// anything.
	EXPECT_FALSE(level->getAvailableBuildingsForBuild().empty());
	for (const NameId& name : level->getAvailableBuildingsForBuild())
		EXPECT_TRUE(buildings->find(name)) << name.toString();
	// Both bonus lists may be empty, but a name that does appear has to be a known building.
	for (const auto* list : {&level->getStationIncomeBonus1BuildingTypes(), &level->getStationIncomeBonus2BuildingTypes()}) {
		for (const NameId& name : *list)
			EXPECT_TRUE(buildings->find(name)) << name.toString();
	}
	// An unlock entry must be a bare name: a dot or a slash of either kind would make it a file
	// name or a path.
	for (const std::string& unlock : level->getUnlockLevels())
		EXPECT_EQ(unlock.find_first_of("./\\"), std::string::npos) << unlock;

	auto paths = loadSample<GLevelPaths>("levels/level2/LevelPaths.xml");
	const std::vector<GLevelPath*> traffic = paths->getCarPaths(NameId("NeutralCar"));
	ASSERT_GE(traffic.size(), 2u);
	for (const GLevelPath* path : traffic) {
		// The maximum has to be strictly above the minimum; equal times would fail here.
		EXPECT_GT(path->getTimeMax(), path->getTimeMin());
		EXPECT_FALSE(path->getCars().empty());
		EXPECT_GE(path->getPoints().size(), 2u);
	}
	// every place the level names has a bus route
	for (const NameId& place : level->getPyramidIncomeBonusPlaces())
		EXPECT_EQ(paths->getCarPaths(place).size(), 1u) << place.toString();
	// Exactly one path for each of Place1 to Place6, whether or not the level uses the place for a
	// bonus.
	for (int i = 1; i <= 6; ++i)
		EXPECT_EQ(paths->getCarPaths(NameId("Place" + std::to_string(i))).size(), 1u) << i;
	bool bothWays = false, oneWay = false, spread = false;
	// Pedestrian paths can only be had by random pick here, so four draws for each path are made
	// to come across both kinds. The flags gather over all draws, and a single suitable point is
	// enough for the last one.
	for (size_t i = 0; i < paths->getPedestrianPathCount() * 4; ++i) {
		const GLevelPath* walk = paths->getRandomPedestrianPath();
		(walk->isBothWays() ? bothWays : oneWay) = true;
		for (const GLevelPathPoint& point : walk->getPoints())
			spread |= point.D1 > 0.f && point.D2 > 0.f;
	}
	EXPECT_TRUE(bothWays && oneWay && spread);
}

TEST(LevelContentTest, UpgradesScoresAndComicsLoad)
{
	auto buildings = loadSample<GBuildingsConfiguration>("levels/common/BuildingsConfiguration.xml");
	auto upgrades = loadSample<GUpgradesConfiguration>("levels/common/UpgradesConfiguration.xml");
	EXPECT_FALSE(upgrades->getUpgrades().empty());
	bool free = false, modifiers = false;
	for (const auto& entry : upgrades->getUpgrades()) {
		const GUpgrade& upgrade = *entry.second;
		EXPECT_FALSE(upgrade.getName().isEmpty());
		free |= upgrade.getPrice() == 0;
		// No null check is needed, since an upgrade read without modifiers still has an empty
		// list.
		modifiers |= upgrade.getLevelModifiers()->getCount() > 0;
		for (const NameId& name : upgrade.getAllowsBuilding())
			EXPECT_TRUE(buildings->find(name)) << name.toString();
		for (const GUpgrade::SBuildingFeature& feature : upgrade.getAllowsBuildingFeature()) {
			const GBuildingConfiguration* building = buildings->find(feature.Building);
			ASSERT_TRUE(building) << feature.Building.toString();
			// The stored index counts from 0, one below the number written in the XML, and must
			// point at a feature that the building really has.
			EXPECT_TRUE(building->getActiveFeature(feature.FeatureIndex)) << feature.Building.toString();
		}
	}
	EXPECT_TRUE(free);
	EXPECT_TRUE(modifiers);

	auto scores = loadSample<GLevelScores>("levels/common/LevelScores.xml");
	// Taken before the lookup, so that the comparison afterwards shows that asking for a score
	// does not add an entry.
	const size_t count = scores->getCount();
	EXPECT_GT(scores->lookup("level1").Score, 0);
	EXPECT_EQ(scores->getCount(), count);

	auto comics = loadSample<GComicsConfiguration>("scenes/ComicsConfiguration.xml");
	EXPECT_GE(comics->getCount(), 1u);
	for (const auto& [level, entry] : comics->getEntries()) {
		// the end-to-end run plays level index 1 without a comic
		EXPECT_NE(level, 1);
		// A comic must point at a scene file that can be read and is not empty.
		EXPECT_FALSE(test::readAssetFile(entry->getScenePath()).empty()) << entry->getScenePath();
	}
}

// The shop's money is the sum of the best level scores less what was bought, and the map asks for every paid
// upgrade by the level of its ObligatoryLevel. Walking the map in play order, a player who wins each ordinary
// level at its plain score (mini games not counted) can pay for all that the map has asked for by then; the
// shop offers something every few levels, never more than the two a location's hint shows, and a purchase is
// in force at the level that asks for it.
TEST(LevelContentTest, PlainScoresPayForTheUpgradesAlongTheMap)
{
	// The limits in map levels: where the first paid upgrade may be asked for, where the map ends,
	// how far apart two askings may lie, and how many may share one level.
	constexpr int FirstAsking = 3, LastLevel = 21, LongestGap = 3, PerLocation = 2;
	auto upgrades = loadSample<GUpgradesConfiguration>("levels/common/UpgradesConfiguration.xml");
	auto scores = loadSample<GLevelScores>("levels/common/LevelScores.xml");
	// The loop over the map reads both with operator[], which gives 0 for a level that asks for
	// nothing, so such levels need no special case.
	std::map<int, int> askedAt; // obligatory level -> upgrades
	std::map<int, int> pricesAt;
	for (const auto& [name, upgrade] : upgrades->getUpgrades()) {
		if (upgrade->getPrice() <= 0)
			continue;
		// Free upgrades have been skipped by now, so a paid one without an ObligatoryLevel, stored
		// as -1, fails the first check below.
		const int level = upgrade->getObligatoryLevel();
		EXPECT_GE(level, FirstAsking) << name.toString();
		EXPECT_LE(level, LastLevel) << name.toString() << " is never asked for";
		// An upgrade asked for at level 5 may have a Level of 4 at most.
		EXPECT_LE(upgrade->getLevel(), level - 1) << name.toString() << " is not in force where it is asked for";
		++askedAt[level];
		pricesAt[level] += upgrade->getPrice();
	}
	int64_t earned = 0, spent = 0;
	int lastAsking = FirstAsking;
	for (int level = 1; level <= LastLevel; ++level) {
		// The price is added before this level's own score, since the upgrade is wanted before the
		// level is played. With scores of 100 and 150 for the first two levels, upgrades asked for
		// at level 3 may cost 250 together.
		spent += pricesAt[level];
		EXPECT_LE(spent, earned) << "before level" << level << " the map asks for " << spent << " and the plain scores give "
								 << earned;
		EXPECT_LE(askedAt[level], PerLocation) << "level" << level;
		if (askedAt[level] > 0) {
			// After an asking at level 3 the next may come at level 6 but not at 7. As lastAsking
			// starts at 3, the first asking is held to the same limit.
			EXPECT_LE(level - lastAsking, LongestGap) << "nothing new in the shop before level" << level;
			lastAsking = level;
		}
		const int score = scores->lookup("level" + std::to_string(level)).Score;
		EXPECT_GT(score, 0) << "level" << level;
		earned += score;
	}
	// The loop compares only one asking with the next, so the stretch after the last one is
	// checked here: it must lie at level 18 or later.
	EXPECT_GE(lastAsking, LastLevel - LongestGap) << "the shop has nothing new for the last levels";
}

TEST(LevelContentTest, EveryTextKeyIsInTheDictionary)
{
	// The dictionary is loaded from memory through a file system that holds this one file, under
	// the same path that load() asks for.
	auto files = CSmartPointer<test::CFileMapFileSystem>::adopt(new test::CFileMapFileSystem());
	const std::string dictionaryBytes = test::readAssetFile("strings/Dictionary.xml");
	files->Files["strings/Dictionary.xml"] = std::vector<uint8_t>(dictionaryBytes.begin(), dictionaryBytes.end());
	auto dictionary = CSmartPointer<CTextDictionary>::adopt(new CTextDictionary(files.get()));
	ASSERT_TRUE(dictionary->load("strings/Dictionary.xml"));

	// The group catches the name without its percent signs, so "%Upgrade_Bigger%" gives
	// Upgrade_Bigger. The set keeps a key once, however many files use it.
	const std::regex reference("%([A-Za-z0-9_]+)%");
	std::set<std::string> keys;
	for (const char* path : SampleFiles) {
		// The match iterators point into this string, so it has to be a named variable that lives
		// as long as the loop.
		const std::string text = test::readAssetFile(path);
		for (auto match = std::sregex_iterator(text.begin(), text.end(), reference); match != std::sregex_iterator();
			 ++match)
			keys.insert((*match)[1]);
	}
	// Guards the loop below, which would pass without checking anything if the pattern or the
	// files gave no keys.
	EXPECT_GT(keys.size(), 30u);
	for (const std::string& key : keys) {
		const std::wstring text = dictionary->lookup(key);
		// A text that is just the key in its percent signs counts as missing, and so does an empty
		// one.
		EXPECT_NE(text, fromUtf8("%" + key + "%")) << key;
		EXPECT_FALSE(text.empty()) << key;
	}
}
