// Every ordinary level of the map played headless by a plan of moves: the
// player holds the upgrades the map asks for up to that level, each move waits
// until the level allows it, a caretaker mends every problem of an owned
// building as it comes, and the level must be won within its expert time.
#include "engine/app/CProfile.h"
#include "engine/core/CScopedEvent.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GBuildingConfiguration.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelScores.h"
#include "game/level/GLevelUnlockSet.h"
#include "game/level/GObjectives.h"
#include "game/level/GUpgradesConfiguration.h"
#include "game/play/GGamePlayScene.h"
#include "tests/game/support/CPlayScreenBed.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;

// One move a line: "build PLACE BUILDING", "upgrade PLACE", "feature PLACE INDEX",
// "buy PLACE" (a building the level owns), "demolish PLACE", "materials OFFER", "workers OFFER"
// (offer indices of the level's lists) or "wait SECONDS".
struct SLevelPlan
{
	int LevelNumber;
	std::vector<const char*> Moves;
};

const std::vector<SLevelPlan> Plans = {

	// levels 2 to 4

	// levels 5 to 7
	{5, {"upgrade Place1", "build Place7 Hostel1", "build Place3 CityMall", "buy Place4", "build Place4 TruckStation",
			"buy Place5", "feature Place3 0", "wait 8", "feature Place6 0"}},

	// levels 8 to 10

	// levels 11 to 13
	{11,
		{"build Place3 Camping1", "build Place7 CityMall", "upgrade Place1", "upgrade Place3", "buy Place4",
			"build Place4 Garden", "upgrade Place3", "buy Place5", "feature Place6 0", "feature Place7 0"}},

	// levels 14 to 16
	{14, {"upgrade Place1", "buy Place4", "upgrade Place8", "buy Place2", "upgrade Place8", "build Place2 Camping1",
			 "build Place6 Garden", "upgrade Place2", "wait 30", "feature Place4 0", "wait 2", "feature Place3 1"}},

	// levels 17 to 19
	{17, {"build Place4 AquaPark", "build Place5 Statue", "buy Place6", "buy Place7", "build Place7 Garden",
			 "wait 120", "feature Place4 0", "feature Place5 1"}},

	// levels 20 and 21
};

// The stock below which the player orders materials for the repairs to come.
constexpr float LowMaterials = 30;

// The map's location of an ordinary level: a mini game follows every seventh.

int32_t locationOf(int levelNumber)
{
	return (levelNumber - 1) + (levelNumber - 1) / 7;
}

class LevelWinPlans : public ::testing::TestWithParam<SLevelPlan>
{
protected:
	void SetUp() override
	{
		GGameApplication* game = Bed.game();
		auto reader = CSmartPointer<io::IXMLReader>::adopt(
			Bed.application()->getFileSystem()->createXMLReader("levels/common/LevelScores.xml"));
		ASSERT_TRUE(reader && game->getLevelScores()->load(reader.get()));
		const int number = GetParam().LevelNumber;
		// what the map has made the player buy on the way to this level
		std::string bought;
		for (const auto& [name, upgrade] : game->getUpgradesConfiguration()->getUpgrades())
			if (upgrade->getPrice() > 0 && upgrade->getObligatoryLevel() >= 1 && upgrade->getObligatoryLevel() <= number)
				bought += (bought.empty() ? "" : ";") + name.toString();
		Bed.player()->setString("BoughtUpgrades", bought);
		Bed.player()->setInt("LevelIndex", locationOf(number));
		Screen = Bed.start("levels/level" + std::to_string(number) + "/");
		ASSERT_NE(Screen, nullptr);
		Level = Screen->getLevel();
		ASSERT_NE(Level, nullptr);
	}

	GBuildingNode* place(const std::string& name) const
	{
		for (const auto& building : Level->getBuildings())
			if (building->getName() == NameId(name.c_str()))
				return building.get();
		return nullptr;
	}

	// As a player keeps a stock for the repairs: the first offer when it runs low.
	void keepMaterials()
	{
		const auto& offers = Level->getLevelConfiguration()->getMaterialsOffers();
		if (Level->getMaterials() < LowMaterials && !offers.empty() && Level->getMaterialsCountdown() <= 0)
			Level->buyMaterials(offers.front().get());
	}

	void mendProblems()
	{
		for (const auto& building : Level->getBuildings()) {
			if (!building->isOwned())
				continue;
			switch (building->getProblem()) {
			case GBuildingNode::EP_BROKEN: Level->repairBuilding(building.get()); break;
			case GBuildingNode::EP_DIRTY: Level->cleanBuilding(building.get()); break;
			case GBuildingNode::EP_NEEDS_RESTORING: Level->restoreBuilding(building.get()); break;
			case GBuildingNode::EP_NEEDS_SERVICE_4:
			case GBuildingNode::EP_NEEDS_SERVICE_5: Level->requestService(building.get()); break;
			default: break;
			}
		}
	}

	// Whether the move was made; a move the level can never allow fails the test.
	bool tryMove(const std::string& move, float& waitUntil)
	{
		std::istringstream words(move);
		std::string verb, target, argument;
		words >> verb >> target >> argument;
		const GLevelConfiguration* configuration = Level->getLevelConfiguration();
		if (verb == "wait") {
			if (waitUntil < 0)
				waitUntil = Level->getElapsedTime() + std::stof(target) * 1000.f;
			return Level->getElapsedTime() >= waitUntil;
		}
		if (verb == "materials" || verb == "workers") {
			const auto& offers = verb == "materials" ? configuration->getMaterialsOffers() : configuration->getWorkersOffers();
			const size_t index = std::stoul(target);
			EXPECT_LT(index, offers.size()) << move;
			if (index >= offers.size())
				return true;
			return verb == "materials" ? Level->buyMaterials(offers[index].get()) : Level->trainWorkers(offers[index].get());
		}
		GBuildingNode* building = place(target);
		EXPECT_NE(building, nullptr) << move << ": no such place";
		if (!building)
			return true;
		if (verb == "build") {
			EXPECT_TRUE(Level->getUnlockSet()->isBuildingAvailable(NameId(argument.c_str())))
				<< move << ": not in the build lists";
			GBuildingConfiguration* what = Bed.game()->getBuildingsConfiguration()->find(NameId(argument.c_str()));
			EXPECT_NE(what, nullptr) << move;
			return !what || Level->build(building, what);
		}
		if (verb == "upgrade")
			return Level->upgradeBuilding(building);
		if (verb == "feature")
			return Level->activateFeature(building, std::stoi(argument));
		if (verb == "buy")
			return Level->buyBuilding(building);
		if (verb == "demolish")
			return Level->demolishBuilding(building);
		ADD_FAILURE() << "unknown move " << move;
		return true;
	}

	std::string openObjectives() const
	{
		std::string open;
		const GObjectives* objectives = Level->getLevelConfiguration()->getObjectives();
		for (size_t i = 0; i < objectives->getCount(); ++i) {
			GObjective* objective = objectives->getObjective(i);
			if (!objective->isComplete(*Level)) {
				const std::wstring text = objective->infoText(false) + L" " + objective->progressText(*Level);
				open += std::string(text.begin(), text.end()) + "; ";
			}
		}
		for (const auto& building : Level->getBuildings()) {
			const GBuildingConfiguration* what = building->getConfiguration();
			open += "\n  " + building->getName().toString() + ": " + (what ? what->getName().toString() : "-") +
				(building->isOwned() ? " owned" : "") + (building->isForSale() ? " for sale" : "") + " state " +
				std::to_string(building->getState()) + " problem " + std::to_string(building->getProblem());
		}
		return open;
	}

	test::CPlayScreenBed Bed;
	GGamePlayScene* Screen = nullptr;
	GGameLevelScene* Level = nullptr;
};

TEST_P(LevelWinPlans, ThePlanWinsTheLevelWithinItsExpertTime)
{
	const SLevelPlan& plan = GetParam();
	const float expertMs = static_cast<float>(Level->getLevelConfiguration()->getLevelTime()) * 1000.f;
	ASSERT_GT(expertMs, 0.f);
	size_t next = 0;
	float waitUntil = -1;
	while (!Level->areObjectivesComplete() && Level->getElapsedTime() <= expertMs) {
		keepMaterials();
		mendProblems();
		while (next < plan.Moves.size() && tryMove(plan.Moves[next], waitUntil)) {
			++next;
			waitUntil = -1;
		}
		// frames of a slow machine: the level is long
		Bed.advance(250, 50);
	}
	EXPECT_EQ(next, plan.Moves.size()) << "stuck at " << (next < plan.Moves.size() ? plan.Moves[next] : "");
	EXPECT_TRUE(Level->areObjectivesComplete()) << "open after " << Level->getElapsedTime() / 1000.f
												<< " s: " << openObjectives() << " money " << Level->getMoney() << " materials " << Level->getMaterials() << " workers " << Level->getWorkers();
}

std::string nameOf(const ::testing::TestParamInfo<SLevelPlan>& info)
{
	return "level" + std::to_string(info.param.LevelNumber);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelWinPlans);
INSTANTIATE_TEST_SUITE_P(EveryOrdinaryLevel, LevelWinPlans, ::testing::ValuesIn(Plans), nameOf);

// Each ordinary level folder of the map has its plan above.
TEST(LevelWinPlansCover, EveryOrdinaryLevelHasAPlan)
{
	std::vector<int> numbers;
	for (const SLevelPlan& plan : Plans)
		numbers.push_back(plan.LevelNumber);
	test::CPlayScreenBed bed;
	for (int number = 3; number <= 21; ++number) {
		const std::string scene = "levels/level" + std::to_string(number) + "/Level.kscn";
		if (bed.application()->getFileSystem()->fileExists(scene))
			EXPECT_NE(std::find(numbers.begin(), numbers.end(), number), numbers.end()) << scene << " has no plan";
	}
}

} // namespace
} // namespace quellbay
