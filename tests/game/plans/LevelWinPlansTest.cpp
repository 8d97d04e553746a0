// Every ordinary level of the map played headless by a plan of moves: the
// player holds the upgrades the map asks for up to that level, each move waits
// until the level allows it, a caretaker mends every problem of an owned
// building as it comes, and the level must be won within its expert time.
#include "engine/app/CProfile.h"
#include "engine/core/CRandom.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/frontend/GMapScene.h"
#include "game/level/GBuildingConfiguration.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelScores.h"
#include "game/level/GLevelUnlockSet.h"
#include "game/level/GObjectives.h"
#include "game/level/GUpgradesConfiguration.h"
#include "game/play/GGamePlayScene.h"
#include "tests/game/support/CPlayScreenBed.h"

#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;

// One move a line: "build PLACE BUILDING", "upgrade PLACE", "feature PLACE INDEX",
// "buy PLACE" (another's building, once it is offered), "demolish PLACE",
// "materials OFFER", "workers OFFER" (offer indices of the level's lists) or
// "wait SECONDS".
struct SLevelPlan
{
	int LevelNumber;
	std::vector<const char*> Moves;
};

void PrintTo(const SLevelPlan& plan, std::ostream* out) { *out << "level" << plan.LevelNumber; }

const std::vector<SLevelPlan> Plans = {

	// levels 2 to 4
	{2, {"feature Place2 0", "buy Place4", "build Place4 Camping1", "upgrade Place4", "buy Place3", "demolish Place3",
			"build Place3 Garden"}},
	{3, {"upgrade Place1", "build Place7 Statue", "buy Place5", "build Place2 Camping1", "upgrade Place1",
			"feature Place7 0"}},
	{4, {"build Place2 CityMall", "upgrade Place1", "build Place8 Hostel1", "buy Place4", "feature Place2 0"}},

	// levels 5 to 7
	{5, {"upgrade Place1", "build Place7 Hostel1", "build Place3 CityMall", "buy Place4", "build Place4 TruckStation",
			"buy Place5", "feature Place3 0", "wait 8", "feature Place6 0"}},
	{6, {"upgrade Place1", "build Place5 Camping1", "build Place7 PRAgency", "buy Place6", "upgrade Place5", "upgrade Place1",
			"buy Place4", "build Place4 Hostel1", "feature Place7 0", "wait 5", "feature Place2 1"}},
	{7, {"demolish Place3", "build Place4 AquaPark", "build Place7 PRAgency", "buy Place5", "upgrade Place1",
			"build Place3 Hostel1", "buy Place8", "build Place8 Hostel1", "feature Place7 0", "wait 5", "feature Place4 0"}},

	// levels 8 to 10
	// the oasis: the top camp first, then the old aqua park bought and restored, the second camp grown
	{8, {"upgrade Place1", "build Place5 Camping1", "buy Place7", "upgrade Place5", "buy Place3", "upgrade Place5",
			"feature Place7 0", "feature Place6 0"}},
	// the market: a second lucky camp, the neighbour's hostel, the mall bought and restored; the sale week
	// with the fireworks tried again should the statue get dirty meanwhile
	{9, {"build Place4 Camping1", "buy Place3", "upgrade Place4", "buy Place5", "upgrade Place4",
			"build Place8 Camping1", "upgrade Place8", "upgrade Place8", "build Place6 Camping1", "upgrade Place6",
			"upgrade Place6", "wait 30", "feature Place5 0", "feature Place7 1", "wait 60", "feature Place5 0",
			"feature Place7 1"}},
	// the great dune: two more top camps, the old aqua park and the plot by the road bought, a PR agency there
	{10, {"build Place8 Camping1", "build Place6 Camping1", "buy Place4", "upgrade Place8", "upgrade Place6",
			 "buy Place5", "build Place5 PRAgency", "upgrade Place8", "upgrade Place6", "build Place7 Hostel1",
			 "wait 60", "feature Place5 0", "feature Place4 1"}},

	// levels 11 to 13
	{11,
		{"build Place3 Camping1", "build Place7 CityMall", "upgrade Place1", "upgrade Place3", "buy Place4",
			"build Place4 Garden", "upgrade Place3", "buy Place5", "feature Place6 0", "feature Place7 0"}},
	{12,
		{"buy Place5", "upgrade Place5", "buy Place8", "build Place8 TruckStation", "upgrade Place5",
			"build Place3 Statue", "feature Place8 0", "feature Place7 0"}},
	{13,
		{"upgrade Place1", "build Place3 Camping1", "buy Place5", "build Place8 PRAgency", "upgrade Place3", "buy Place6",
			"build Place6 Garden", "upgrade Place3", "feature Place8 0", "feature Place5 0", "feature Place7 0"}},

	// levels 14 to 16
	{14, {"upgrade Place1", "buy Place4", "upgrade Place8", "buy Place2", "upgrade Place8", "build Place2 Camping1",
			 "build Place6 Garden", "upgrade Place2", "wait 30", "feature Place4 0", "wait 2", "feature Place3 1"}},
	{15, {"upgrade Place1", "upgrade Place6", "build Place3 AquaPark", "buy Place7", "build Place7 REAgency", "buy Place4",
			 "feature Place5 0", "wait 60", "feature Place7 0", "feature Place3 0"}},
	{16, {"buy Place8", "upgrade Place8", "buy Place3", "build Place7 CityMall", "demolish Place5", "build Place5 Garden",
			 "wait 60", "feature Place7 0", "feature Place3 0", "feature Place4 0"}},

	// levels 17 to 19
	{17, {"build Place4 AquaPark", "build Place5 Statue", "buy Place6", "buy Place7", "build Place7 Camping1",
			 "build Place8 Garden", "upgrade Place7", "upgrade Place7", "wait 60", "feature Place4 0", "feature Place5 1"}},
	{18, {"build Place3 AquaPark", "upgrade Place5", "upgrade Place1", "build Place6 CityMall", "upgrade Place5", "buy Place8",
			 "wait 60", "feature Place6 0", "feature Place4 0"}},
	{19, {"build Place5 PRAgency", "buy Place8", "workers 0", "buy Place7", "build Place7 Camping1", "demolish Place3",
			 "upgrade Place7", "build Place3 Hostel1", "upgrade Place7", "wait 90", "feature Place5 0", "feature Place4 0",
			 "feature Place8 0"}},

	// levels 20 and 21
	{20,
		{"buy Place5", "build Place3 AquaPark", "materials 1", "upgrade Place1", "upgrade Place7", "materials 1",
			"upgrade Place7", "feature Place3 0", "feature Place5 0", "buy Place4", "build Place4 PRAgency"}},
	{21,
		{"demolish Place3", "build Place4 AquaPark", "upgrade Place2", "materials 1", "buy Place5", "upgrade Place2",
			"build Place3 Camping1", "materials 1", "buy Place7", "build Place7 CityMall", "upgrade Place3", "wait 40",
			"feature Place4 1", "feature Place5 1", "workers 0"}},
};

// The stock below which the player orders materials for the repairs to come.
constexpr float LowMaterials = 30;

// Each plan is played under these seeds of the random events: a level won
// only with luck fails one of them.
const uint32_t Seeds[] = {1, 2, 3};

class LevelWinPlans : public ::testing::TestWithParam<std::tuple<SLevelPlan, uint32_t>>
{
protected:
	const SLevelPlan& plan() const { return std::get<0>(GetParam()); }

	void SetUp() override
	{
		GGameApplication* game = Bed.game();
		auto reader = CSmartPointer<io::IXMLReader>::adopt(
			Bed.application()->getFileSystem()->createXMLReader("levels/common/LevelScores.xml"));
		ASSERT_TRUE(reader && game->getLevelScores()->load(reader.get()));
		const int number = plan().LevelNumber;
		// what the map has made the player buy on the way to this level
		std::string bought;
		for (const auto& [name, upgrade] : game->getUpgradesConfiguration()->getUpgrades())
			if (upgrade->getPrice() > 0 && upgrade->getObligatoryLevel() >= 1 && upgrade->getObligatoryLevel() <= number)
				bought += (bought.empty() ? "" : ";") + name.toString();
		Bed.player()->setString("BoughtUpgrades", bought);
		Bed.player()->setInt("LevelIndex", GMapScene::locationOfObligatoryLevel(number));
		// the cues play in real time and choose their sounds from the shared
		// random stream: without them the seed alone decides the level's events
		Bed.application()->getSoundManager()->clear();
		getRandom()->seedMT(std::get<1>(GetParam()));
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

	// As a player keeps a stock for the repairs: the first offer when it runs low. A delivery
	// runs until its countdown goes below 0; ordering again at 0 would replace it unpaid.
	void keepMaterials()
	{
		const auto& offers = Level->getLevelConfiguration()->getMaterialsOffers();
		if (Level->getMaterials() < LowMaterials && !offers.empty() && !Level->isMaterialsDeliveryRunning())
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
		// as the play screen's buy button: only what the market offers, or what the modifiers open
		if (verb == "buy")
			return Level->canBuyBuilding(building) && Level->buyBuilding(building);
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
				open += toUtf8(objective->infoText(false) + L" " + objective->progressText(*Level)) + "; ";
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
	const SLevelPlan& plan = this->plan();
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
	EXPECT_TRUE(Level->areObjectivesComplete())
		<< "open after " << Level->getElapsedTime() / 1000.f << " s: " << openObjectives() << " money "
		<< Level->getMoney() << " materials " << Level->getMaterials() << " workers " << Level->getWorkers();
}

std::string nameOf(const ::testing::TestParamInfo<std::tuple<SLevelPlan, uint32_t>>& info)
{
	return "level" + std::to_string(std::get<0>(info.param).LevelNumber) + "_seed" +
		std::to_string(std::get<1>(info.param));
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelWinPlans);
INSTANTIATE_TEST_SUITE_P(
	EveryOrdinaryLevel, LevelWinPlans, ::testing::Combine(::testing::ValuesIn(Plans), ::testing::ValuesIn(Seeds)), nameOf);

// Each ordinary level folder of the map has its plan above.
TEST(LevelWinPlansCover, EveryOrdinaryLevelHasAPlan)
{
	std::vector<int> numbers;
	for (const SLevelPlan& plan : Plans)
		numbers.push_back(plan.LevelNumber);
	test::CPlayScreenBed bed;
	for (int number = 3; number <= 21; ++number) {
		const std::string scene = "levels/level" + std::to_string(number) + "/Level.kscn";
		if (bed.application()->getFileSystem()->fileExists(scene)) {
			EXPECT_NE(std::find(numbers.begin(), numbers.end(), number), numbers.end()) << scene << " has no plan";
		}
	}
}

} // namespace
} // namespace quellbay
