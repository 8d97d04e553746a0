// The rules every reader of the level data follows: a block ends at the end
// tag of its own name, the content of an element it does not use is skipped
// whole, and a list longer than a reader takes is cut at its limit.
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GComicsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelModifiers.h"
#include "game/level/GLevelPaths.h"
#include "game/level/GLevelScores.h"
#include "game/level/GObjectives.h"
#include "game/level/GRandomEvents.h"
#include "game/level/GUpgradesConfiguration.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvix;
using namespace quellbay;

namespace {

// What one loader made of a document, as text to compare.
using Summary = std::function<std::string(const std::string& document)>;

// A building without a LevelModifiers element adds nothing after its level, while an empty element
// adds " modifiers 0", so the two can be told apart. A building without a name starts its text
// with the space before "level".
std::string buildings(const std::string& document)
{
	auto configuration = CSmartPointer<GBuildingsConfiguration>::adopt(new GBuildingsConfiguration());
	// The reader is handed over before its first node, so load has to find the root element on its
	// own. Its result is not looked at here; what was kept shows in the text.
	test::CLevelXml xml(document);
	configuration->load(xml.reader());
	std::string text;
	for (const auto& entry : configuration->getConfigurations()) {
		const GBuildingConfiguration& building = *entry.second;
		text += building.getName().toString() + " level " + std::to_string(building.getLevel());
		if (building.getLevelModifiers())
			text += " modifiers " + std::to_string(building.getLevelModifiers()->getCount());
		// The word "feature" is written even when the feature has no types, so an empty one still
		// shows: " feature feature P" means two features, the first of them empty.
		for (const GActiveFeature& feature : building.getActiveFeatures()) {
			text += " feature";
			for (NameId type : feature.getFeatureTypes())
				text += " " + type.toString();
			if (feature.getLevelModifiers())
				text += " modifiers " + std::to_string(feature.getLevelModifiers()->getCount());
		}
		text += ";";
	}
	return text;
}

// The total comes first and then the entries of levels 0 to 3, so an entry of a higher level would
// show in the total alone. "2 0: 1:" means two entries, at levels 0 and 1, both without a scene
// path.
std::string comics(const std::string& document)
{
	auto configuration = CSmartPointer<GComicsConfiguration>::adopt(new GComicsConfiguration());
	test::CLevelXml xml(document);
	configuration->load(xml.reader());
	std::string text = std::to_string(configuration->getCount());
	for (int32_t level = 0; level < 4; ++level) {
		if (const GComicsEntry* entry = configuration->find(level))
			text += " " + std::to_string(level) + ":" + entry->getScenePath();
	}
	return text;
}

// The score printed is the level's own. A Score inside Objectives or RandomEvents must not turn up
// in it.
std::string level(const std::string& document)
{
	auto configuration = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	test::CLevelXml xml(document);
	configuration->load(xml.reader());
	return "score " + std::to_string(configuration->getScore()) + " objectives " +
		std::to_string(configuration->getObjectives()->getCount()) + " events " +
		std::to_string(configuration->getRandomEvents()->getCount());
}

std::string paths(const std::string& document)
{
	auto configuration = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
	test::CLevelXml xml(document);
	configuration->load(xml.reader());
	std::string text = "pedestrian " + std::to_string(configuration->getPedestrianPathCount());
	// Only car paths with the ID "Car" are listed, each with its number of points, so a path that
	// was kept without points reads "car of 0".
	for (const GLevelPath* path : configuration->getCarPaths(NameId("Car")))
		text += " car of " + std::to_string(path->getPoints().size());
	return text;
}

std::string scores(const std::string& document)
{
	auto configuration = CSmartPointer<GLevelScores>::adopt(new GLevelScores());
	test::CLevelXml xml(document);
	configuration->load(xml.reader());
	return std::to_string(configuration->getCount());
}

std::string upgrades(const std::string& document)
{
	auto configuration = CSmartPointer<GUpgradesConfiguration>::adopt(new GUpgradesConfiguration());
	test::CLevelXml xml(document);
	configuration->load(xml.reader());
	std::string text;
	for (const auto& entry : configuration->getUpgrades()) {
		const GUpgrade& upgrade = *entry.second;
		// Allowances of both kinds are added into one number. The modifiers are read without a
		// null check, unlike those of a building: an upgrade is expected to have a list even when
		// its element names none, and then prints "modifiers 0".
		text += upgrade.getName().toString() + " price " + std::to_string(upgrade.getPrice()) + " allows " +
			std::to_string(upgrade.getAllowsBuilding().size() + upgrade.getAllowsBuildingFeature().size()) +
			" modifiers " + std::to_string(upgrade.getLevelModifiers()->getCount()) + ";";
	}
	return text;
}

// One row of a table: Read turns Document into text, which must equal Expected, and What names the
// row when it does not.
struct SDocumentCase
{
	const char* What;
	Summary Read;
	std::string Document;
	std::string Expected;
};

void expectSummaries(const std::vector<SDocumentCase>& cases)
{
	// Each document gets a log capture of its own. A mismatch does not end the loop, so one run
	// reports all the rows that fail.
	for (const SDocumentCase& c : cases) {
		test::CScopedLogCapture log;
		EXPECT_EQ(c.Read(c.Document), c.Expected) << c.What;
	}
}

// The summaries print how many modifiers were kept, not their type or value, so one sample serves
// every case.
const std::string Modifier = "<Modifier Type=\"BuildTimeM\" Value=\"2\"/>";

// A count of 0 gives an empty string. The count is unsigned, so a caller passing n - 1 must have n
// at 1 or more.
std::string repeated(const std::string& element, size_t count)
{
	std::string text;
	for (size_t i = 0; i < count; ++i)
		text += element;
	return text;
}

} // namespace

// nothing checks that an end tag closes the element it names
TEST(LevelDataBlocksTest, AnEndTagOfAnotherNameDoesNotEndABlock)
{
	// The stray tag stands where a reader that stops at any end tag would lose what follows. In
	// the first row, stopping at the one after BuildingsConfiguration would give an empty text,
	// and stopping at the one between the two Properties blocks would give "A level 0;".
	const std::string stray = "</Stray>";
	// In the row of objectives and random events the level's score must stay 0. Had either block
	// ended at its stray tag, the Properties after it would be read as the level's own and the
	// score would become 7 or 8.
	expectSummaries({
		{"buildings and a building", buildings,
			"<BuildingsConfiguration>" + stray + "<Building><Properties><string Name=\"Name\" Value=\"A\"/></Properties>" +
				stray + "<Properties><int Name=\"Level\" Value=\"3\"/></Properties></Building></BuildingsConfiguration>",
			"A level 3;"},
		{"level modifiers", buildings,
			"<BuildingsConfiguration><Building><LevelModifiers>" + stray + Modifier +
				"</LevelModifiers></Building></BuildingsConfiguration>",
			" level 0 modifiers 1;"},
		{"active feature", buildings,
			"<BuildingsConfiguration><Building><ActiveFeature>" + stray +
				"<Feature Type=\"Pool\"/></ActiveFeature></Building></BuildingsConfiguration>",
			" level 0 feature Pool;"},
		{"comics and an entry", comics,
			"<ComicsConfiguration>" + stray + "<Comics>" + stray +
				"<Level Value=\"2\"/><ScenePath Value=\"c.kscn\"/></Comics></ComicsConfiguration>",
			"1 2:c.kscn"},
		{"level", level, "<Level>" + stray + "<Properties><int Name=\"Score\" Value=\"5\"/></Properties></Level>",
			"score 5 objectives 0 events 0"},
		{"objectives and random events", level,
			"<Level><Objectives>" + stray + "<Properties><int Name=\"Score\" Value=\"7\"/></Properties></Objectives>" +
				"<RandomEvents>" + stray + "<Properties><int Name=\"Score\" Value=\"8\"/></Properties></RandomEvents></Level>",
			"score 0 objectives 0 events 0"},
		{"paths, a section and a path", paths,
			"<LevelPaths>" + stray + "<CarPaths>" + stray + "<Path ID=\"Car\">" + stray +
				"<p p=\"1,2\"/></Path></CarPaths></LevelPaths>",
			"pedestrian 0 car of 1"},
		{"scores", scores, "<LevelScores>" + stray + "<Level Name=\"1\" Score=\"3\"/></LevelScores>", "1"},
		{"upgrades and an upgrade", upgrades,
			"<UpgradesConfiguration>" + stray + "<Upgrade>" + stray +
				"<Name Value=\"U\"/><Price Value=\"4\"/></Upgrade></UpgradesConfiguration>",
			"U price 4 allows 0 modifiers 0;"},
	});
}

TEST(LevelDataBlocksTest, TheContentOfAnElementAReaderDoesNotUseIsSkippedWhole)
{
	// The skipped content is made of elements the reader would accept one step further out, so
	// skipping the start tag alone would show. Level 3 inside Notes would become the building's
	// level. The modifiers inside the 33rd ActiveFeature, which is over the limit of 32, would go
	// to the building and add " modifiers 1" after " level 0".
	expectSummaries({
		{"an unknown element in a building", buildings,
			"<BuildingsConfiguration><Building><Notes><Properties><int Name=\"Level\" Value=\"3\"/></Properties>"
			"</Notes></Building></BuildingsConfiguration>",
			" level 0;"},
		{"a feature in a feature", buildings,
			"<BuildingsConfiguration><Building><ActiveFeature><Feature Type=\"A\"><Feature Type=\"B\"/></Feature>"
			"</ActiveFeature></Building></BuildingsConfiguration>",
			" level 0 feature A;"},
		{"a comic's level", comics,
			"<ComicsConfiguration><Comics><Level Value=\"1\"><ScenePath Value=\"inner.kscn\"/></Level></Comics>"
			"</ComicsConfiguration>",
			"1 1:"},
		{"an element of another name in a section of paths", paths,
			"<LevelPaths><CarPaths><Other ID=\"Car\"><p p=\"1,2\"/></Other></CarPaths></LevelPaths>", "pedestrian 0"},
		{"an upgrade's name", upgrades,
			"<UpgradesConfiguration><Upgrade><Name Value=\"U\"><Price Value=\"9\"/></Name></Upgrade>"
			"</UpgradesConfiguration>",
			"U price 0 allows 0 modifiers 0;"},
		{"an active feature past the limit", buildings,
			"<BuildingsConfiguration><Building>" + repeated("<ActiveFeature/>", 32) + "<ActiveFeature><LevelModifiers>" +
				Modifier + "</LevelModifiers></ActiveFeature></Building></BuildingsConfiguration>",
			" level 0" + repeated(" feature", 32) + ";"},
		{"elements of other names in a building list", buildings,
			"<BuildingsConfiguration><Notes><Building><Properties><string Name=\"Name\" Value=\"Inner\"/></Properties>"
			"</Building></Notes></BuildingsConfiguration>",
			""},
	});
}

// An element closed in its own tag must not make its reader wait for an end tag, or it would
// swallow what comes next. Each row therefore puts another element after the empty one and expects
// that to be read as usual.
TEST(LevelDataBlocksTest, AnEmptyElementHoldsNothing)
{
	// This block belongs to the level and follows the empty Objectives or RandomEvents, so "score
	// 5" proves that the level went on reading after it.
	const std::string score = "<Properties><int Name=\"Score\" Value=\"5\"/></Properties>";
	// Empty elements of a list are still entries. The empty comic is kept at level 0 with no scene
	// path, the empty upgrade under an empty name with price 0, and the empty path with no points.
	expectSummaries({
		{"a comic", comics,
			"<ComicsConfiguration><Comics/><Comics><Level Value=\"1\"/></Comics></ComicsConfiguration>", "2 0: 1:"},
		{"level modifiers", buildings,
			"<BuildingsConfiguration><Building><LevelModifiers/><Properties><int Name=\"Level\" Value=\"3\"/>"
			"</Properties></Building></BuildingsConfiguration>",
			" level 3 modifiers 0;"},
		{"an active feature", buildings,
			"<BuildingsConfiguration><Building><ActiveFeature/><ActiveFeature><Feature Type=\"P\"/></ActiveFeature>"
			"</Building></BuildingsConfiguration>",
			" level 0 feature feature P;"},
		{"a section of paths", paths,
			"<LevelPaths><CarPaths/><PedestrianPaths><Path/></PedestrianPaths></LevelPaths>", "pedestrian 1"},
		{"a path", paths,
			"<LevelPaths><CarPaths><Path ID=\"Car\"/><Path ID=\"Car\"><p p=\"1,2\"/></Path></CarPaths></LevelPaths>",
			"pedestrian 0 car of 0 car of 1"},
		{"objectives", level, "<Level><Objectives/>" + score + "</Level>", "score 5 objectives 0 events 0"},
		{"random events", level, "<Level><RandomEvents/>" + score + "</Level>", "score 5 objectives 0 events 0"},
		{"an upgrade", upgrades,
			"<UpgradesConfiguration><Upgrade/><Upgrade><Name Value=\"U\"/></Upgrade></UpgradesConfiguration>",
			" price 0 allows 0 modifiers 0;U price 0 allows 0 modifiers 0;"},
	});
}

// Each row is tried with exactly as many elements as the limit and with one more. For active
// features, 32 give 32 and no warning, and 33 give 32 with the warning.
TEST(LevelDataBlocksTest, AListLongerThanAReaderTakesIsCutAtItsLimitWithAWarning)
{
	// Document writes a file with the given number of elements, and Count loads such a file and
	// returns how many were kept. Warning is looked for in the log of that load.
	struct SCase
	{
		const char* What;
		size_t Limit;
		std::function<std::string(size_t)> Document;
		std::function<size_t(const std::string&)> Count;
		const char* Warning;
	};
	// The building gets no name, which is why it is later found by an empty NameId and why its
	// warning reads "Building ''".
	const auto inBuilding = [](const std::string& body) {
		return "<BuildingsConfiguration><Building>" + body + "</Building></BuildingsConfiguration>";
	};
	// The running number keeps the keys apart, as in B0, B1, B2, so the count does not depend on
	// what a list does with a repeated key.
	const auto numbered = [](const std::string& before, const std::string& after, size_t count) {
		std::string text;
		for (size_t i = 0; i < count; ++i)
			text += before + std::to_string(i) + after;
		return text;
	};
	// The result is a smart pointer because the configuration is released when this returns, while
	// the caller still reads the building. The callers do not check for null, so the document must
	// hold a building without a name.
	const auto building = [](const std::string& document) -> CSmartPointer<GBuildingConfiguration> {
		auto configuration = CSmartPointer<GBuildingsConfiguration>::adopt(new GBuildingsConfiguration());
		test::CLevelXml xml(document);
		configuration->load(xml.reader());
		return CSmartPointer<GBuildingConfiguration>(configuration->find(NameId()));
	};
	// The rows capture the helper lambdas by reference, so the helpers must be declared before the
	// table and live as long as it does. A count taken from building(d) is read in the same
	// expression, since the temporary pointer lets go at its end.
	const SCase cases[] = {
		{"active features of a building", 32,
			[&](size_t n) { return inBuilding(repeated("<ActiveFeature/>", n)); },
			[&](const std::string& d) { return building(d)->getActiveFeatures().size(); },
			"Building '': too many ActiveFeature elements, the rest is left out"},
		{"feature types of an active feature", 64,
			[&](size_t n) { return inBuilding("<ActiveFeature>" + repeated("<Feature Type=\"T\"/>", n) + "</ActiveFeature>"); },
			[&](const std::string& d) { return building(d)->getActiveFeatures()[0].getFeatureTypes().size(); },
			"Active feature: too many Feature elements, the rest is left out"},
		{"modifiers of a list", 256,
			[&](size_t n) { return inBuilding("<LevelModifiers>" + repeated(Modifier, n) + "</LevelModifiers>"); },
			[&](const std::string& d) { return building(d)->getLevelModifiers()->getCount(); },
			"Level modifiers: too many in one list, the rest is left out"},
		{"buildings", 4096,
			[&](size_t n) {
				return "<BuildingsConfiguration>" +
					numbered("<Building><Properties><string Name=\"Name\" Value=\"B", "\"/></Properties></Building>", n) +
					"</BuildingsConfiguration>";
			},
			[](const std::string& d) {
				auto configuration = CSmartPointer<GBuildingsConfiguration>::adopt(new GBuildingsConfiguration());
				test::CLevelXml xml(d);
				configuration->load(xml.reader());
				return configuration->getConfigurations().size();
			},
			"Buildings configuration: too many buildings, the rest is left out"},
		{"comics", 4096,
			[&](size_t n) {
				return "<ComicsConfiguration>" + numbered("<Comics><Level Value=\"", "\"/></Comics>", n) +
					"</ComicsConfiguration>";
			},
			[](const std::string& d) {
				auto configuration = CSmartPointer<GComicsConfiguration>::adopt(new GComicsConfiguration());
				test::CLevelXml xml(d);
				configuration->load(xml.reader());
				return configuration->getCount();
			},
			"Comics configuration: too many comics, the rest is left out"},
		{"points of a path", 4096,
			[&](size_t n) {
				// All the points are equal and each still counts, so the limit applies to the
				// elements and not to distinct positions.
				return "<LevelPaths><CarPaths><Path ID=\"Car\">" + repeated("<p p=\"1,2\"/>", n) +
					"</Path></CarPaths></LevelPaths>";
			},
			[](const std::string& d) {
				auto configuration = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
				test::CLevelXml xml(d);
				configuration->load(xml.reader());
				// When no path was kept the count is 0, which fails the comparison instead of
				// indexing an empty vector.
				const std::vector<GLevelPath*> found = configuration->getCarPaths(NameId("Car"));
				return found.empty() ? size_t(0) : found[0]->getPoints().size();
			},
			"Level path: too many points, the rest is left out"},
		{"paths of a file", 4096,
			[&](size_t n) {
				// the paths of both sections count together
				return "<LevelPaths><CarPaths><Path ID=\"Car\"/></CarPaths><PedestrianPaths>" +
					repeated("<Path/>", n - 1) + "</PedestrianPaths></LevelPaths>";
			},
			[](const std::string& d) {
				auto configuration = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
				test::CLevelXml xml(d);
				configuration->load(xml.reader());
				// With 4097 paths in the file, one is a car path and 4096 are pedestrian. The sum
				// must be 4096, so the last pedestrian path is dropped; a separate limit for each
				// section would let all 4097 through.
				return configuration->getPedestrianPathCount() + configuration->getCarPaths(NameId("Car")).size();
			},
			"Level paths: too many paths, the rest is left out"},
		{"level scores", 4096,
			// a level already listed is still updated
			[&](size_t n) {
				// The last element repeats L0 after the list is full. With n at 4096 the file has
				// 4097 elements but 4096 names, so no warning may appear; with 4097 names, L4096
				// is left out and L0 still gets its score.
				return "<LevelScores>" + numbered("<Level Name=\"L", "\"/>", n) + "<Level Name=\"L0\" Score=\"5\"/>" +
					"</LevelScores>";
			},
			[](const std::string& d) {
				auto configuration = CSmartPointer<GLevelScores>::adopt(new GLevelScores());
				test::CLevelXml xml(d);
				configuration->load(xml.reader());
				// A lost update turns the count into 0, so the one comparison with the limit
				// checks both the count and the late score.
				return configuration->lookup("L0").Score == 5 ? configuration->getCount() : 0;
			},
			"Level scores: too many levels, the rest is left out"},
		{"allowances of an upgrade", 256,
			[&](size_t n) {
				// both kinds count together
				return "<UpgradesConfiguration><Upgrade><AllowsBuildingFeature Building=\"A\" FeatureIndex=\"1\"/>" +
					repeated("<AllowsBuilding Value=\"A\"/>", n - 1) + "</Upgrade></UpgradesConfiguration>";
			},
			[](const std::string& d) {
				auto configuration = CSmartPointer<GUpgradesConfiguration>::adopt(new GUpgradesConfiguration());
				test::CLevelXml xml(d);
				configuration->load(xml.reader());
				const GUpgrade* upgrade = configuration->find(NameId());
				// For 257 allowances the file has one feature allowance and 256 building
				// allowances, of which 256 in total may stay. An upgrade that is not found counts
				// as 0 and fails the comparison.
				return upgrade ? upgrade->getAllowsBuilding().size() + upgrade->getAllowsBuildingFeature().size() : 0;
			},
			"Upgrade '': too many allowances, the rest is left out"},
		{"upgrades", 4096,
			[&](size_t n) {
				return "<UpgradesConfiguration>" + numbered("<Upgrade><Name Value=\"U", "\"/></Upgrade>", n) +
					"</UpgradesConfiguration>";
			},
			[](const std::string& d) {
				auto configuration = CSmartPointer<GUpgradesConfiguration>::adopt(new GUpgradesConfiguration());
				test::CLevelXml xml(d);
				configuration->load(xml.reader());
				return configuration->getUpgrades().size();
			},
			"Upgrades configuration: too many upgrades, the rest is left out"},
	};
	for (const SCase& c : cases) {
		for (const size_t count : {c.Limit, c.Limit + 1}) {
			// The capture has to exist before the document is loaded on the next line, and a new
			// one for each count keeps the warning of one load out of the check of another.
			test::CScopedLogCapture log;
			EXPECT_EQ(c.Count(c.Document(count)), c.Limit) << c.What << ", " << count << " in the file";
			// Comparing the two conditions demands the warning past the limit and forbids it at
			// the limit.
			EXPECT_EQ(log.contains(c.Warning, ELL_WARNING), count > c.Limit)
				<< c.What << ", " << count << " in the file\n" << test::warningLines(log);
		}
	}
}
