/*
 * Drives the player's actions on a level (build, upgrade, demolish, mend, serve, trade, purchase)
 * and checks what each costs, which state the place enters and how many jobs run. Most tests put a
 * configuration on a named place, note the stock of money, materials and workers, call one action
 * and compare. A refused action must leave stock, problem and jobs as they were. Later tests let
 * the level's own time run, because a job's end, such as a changed building picture or a history
 * record, comes with play and not with the call. The last one chains the actions until the
 * objectives are met.
 */
#include "engine/core/CTimerManager.h"
#include "game/field/GBuildingTask.h"
#include "game/field/GConstructionTask.h"
#include "engine/scene/SceneManager.h"
#include "game/level/GGameEventPosting.h"
#include "game/level/GGameEvents.h"
#include "game/level/GObjectives.h"
#include "game/level/GPurchaseOption.h"
#include "tests/game/field/FieldFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

// Joins the properties into one string. The text in more is appended as it is, so it must consist
// of whole elements, and the name goes in without escaping.
std::string building(const char* name, int level, int type, const std::string& more = "")
{
	return std::string("<string Name=\"Name\" Value=\"") + name + "\"/><int Name=\"Level\" Value=\"" +
		   std::to_string(level) + "\"/><int Name=\"Type\" Value=\"" + std::to_string(type) + "\"/>" + more;
}

// The first level with start values of the test's own; its own timers stand still.
class CActionBed : public CFieldBed
{
public:
	// The defaults, 10000 money, 100 materials and 5 workers, are the numbers the expectations
	// below subtract from. A test that passes its own string replaces all three, so it must name
	// each value it relies on.
	explicit CActionBed(const std::string& properties = "<float Name=\"InitMoney\" Value=\"10000\"/>"
															"<float Name=\"InitMaterialsCount\" Value=\"100\"/>"
															"<int Name=\"InitWorkersCount\" Value=\"5\"/>")
	{
		if (!Level)
			return;
		// The new configuration has to be in place before an action runs, since prices, worker
		// costs and offers are read through it.
		Level->setLevelConfiguration(makeLevelConfiguration(properties).get());
		// With the timers off, nothing but the called action moves the stock, so a test can
		// compare it exactly before and after.
		if (CTimerManager* timers = Level->getSceneTimerManager())
			timers->setEnabled(false);
	}
	GBuildingConfiguration* find(const char* name) const
	{
		return Level->getBuildingsConfiguration()->find(NameId(name));
	}
	// Money, materials and workers, to compare before and after.
	std::tuple<float, float, int32_t> stock() const
	{
		// The tuples are compared with plain float equality, which works here because the amounts
		// are small whole numbers that a float holds exactly.
		return {Level->getMoney(), Level->getMaterials(), Level->getWorkers()};
	}
	// Counts the jobs of the whole level, not of one place, so a service between two places can
	// add two.
	size_t tasks() const { return jobCount(*Level); }
};

// Null must be turned away by the action itself with false, not by its caller. One stock check at
// the end covers the whole run, as a charge by any of the calls would still show there.
TEST(LevelActions, EveryActionRefusesNoPlaceOrOffer)
{
	CActionBed bed;
	GGameLevelScene& level = *bed.Level;
	EXPECT_FALSE(level.canAffordBuilding(nullptr));
	EXPECT_FALSE(level.canBuyBuilding(nullptr));
	// The configuration is a real one here, so the refusal comes from the missing place.
	EXPECT_FALSE(level.build(nullptr, bed.find("Camping1")));
	EXPECT_FALSE(level.upgradeBuilding(nullptr));
	EXPECT_FALSE(level.demolishBuilding(nullptr));
	EXPECT_FALSE(level.repairBuilding(nullptr));
	EXPECT_FALSE(level.cleanBuilding(nullptr));
	EXPECT_FALSE(level.restoreBuilding(nullptr));
	EXPECT_FALSE(level.requestService(nullptr));
	EXPECT_FALSE(level.activateFeature(nullptr, 0));
	EXPECT_FALSE(level.buyBuilding(nullptr));
	EXPECT_FALSE(level.acceptBuyRequest(nullptr));
	EXPECT_FALSE(level.buyMaterials(nullptr));
	EXPECT_FALSE(level.trainWorkers(nullptr));
	EXPECT_EQ(bed.stock(), std::make_tuple(10000.f, 100.f, 5));
}

// Follows one build from refusal through start to abort. The place takes the new configuration at
// once but keeps the old template name, so code that draws the place and code that asks what it is
// get different answers during the job.
TEST(LevelActions, ABuildPaysStartsTheConstructionAndKeepsTheOldLook)
{
	CActionBed bed;
	GBuildingNode* place = bed.place("Place4");
	GBuildingConfiguration* camping = bed.find("Camping1");
	ASSERT_TRUE(place && camping);
	// not owned
	EXPECT_FALSE(bed.Level->build(place, camping));
	// Ownership is the one thing changed between the refused and the accepted call, which shows
	// that it was the reason.
	place->setOwned(true);
	bed.Recorder->Events.clear();
	ASSERT_TRUE(bed.Level->build(place, camping));
	// The worker cost is asked for with the level's configuration and not written as a number, so
	// the expectation follows whatever that configuration does to it.
	const int32_t workers = camping->getBuildWorkersCost(bed.Level->getLevelConfiguration());
	// The whole cost is taken at the start: materials go from 100 to 80, and the workers are bound
	// until the job ends or is aborted.
	EXPECT_EQ(bed.stock(), std::make_tuple(10000.f - camping->getCost(), 100.f - 20.f, 5 - workers));
	EXPECT_EQ(place->getState(), GBuildingNode::ES_CONSTRUCTION);
	EXPECT_EQ(place->getConfiguration()->getName(), NameId("Camping1"));
	// The previous configuration is what an abort falls back on, so it must be recorded before the
	// new one is set.
	EXPECT_EQ(place->getPreviousConfiguration()->getName(), NameId("BuildingPlace"));
	EXPECT_EQ(place->getTemplateName(), NameId("BuildingPlace"));
	ASSERT_EQ(bed.tasks(), 1u);
	EXPECT_TRUE(dynamic_cast<GConstructionTask*>(place->getTask()));
	// a second job on the same place is refused, whatever it is
	EXPECT_FALSE(bed.Level->demolishBuilding(place));
	// The refusal must come before any payment or switch of configuration; the job count of 1
	// below shows that no second task was started.
	EXPECT_FALSE(bed.Level->upgradeBuilding(place));
	EXPECT_EQ(bed.tasks(), 1u);
	// an abort gives the materials and the workers back, not the money
	place->abortTask();
	// After the abort the materials are back from 80 to 100 and the workers to 5, while the money
	// stays lower by the building's cost.
	EXPECT_EQ(bed.stock(), std::make_tuple(10000.f - camping->getCost(), 100.f, 5));
	EXPECT_EQ(place->getConfiguration()->getName(), NameId("BuildingPlace"));
}

// Upgrades Camping2 with stocks close to what the next level costs. Each failing row differs from
// the passing one in a single value, so the row's name tells which check failed.
TEST(LevelActions, TheChecksOfBuildAndUpgrade)
{
	struct Case
	{
		const char* what;
		std::string properties;
		bool owned;
		int problem;
		bool expected;
	};
	// With 80 materials the upgrade passes and with 79 it fails, so exactly enough is enough. For
	// money, 7999 is too little and 9000 will do. The last row has the full stock and is refused
	// for its problem alone.
	const std::vector<Case> cases = {
		{"an upgrade", "<float Name=\"InitMoney\" Value=\"9000\"/><float Name=\"InitMaterialsCount\" Value=\"80\"/>"
					   "<int Name=\"InitWorkersCount\" Value=\"3\"/>",
			true, 0, true},
		{"short of money", "<float Name=\"InitMoney\" Value=\"7999\"/><float Name=\"InitMaterialsCount\" Value=\"80\"/>"
						   "<int Name=\"InitWorkersCount\" Value=\"3\"/>",
			true, 0, false},
		{"short of materials", "<float Name=\"InitMoney\" Value=\"9000\"/><float Name=\"InitMaterialsCount\" Value=\"79\"/>"
							   "<int Name=\"InitWorkersCount\" Value=\"3\"/>",
			true, 0, false},
		{"with a problem", "<float Name=\"InitMoney\" Value=\"9000\"/><float Name=\"InitMaterialsCount\" Value=\"80\"/>"
						   "<int Name=\"InitWorkersCount\" Value=\"3\"/>",
			true, 1, false},
	};
	for (const Case& c : cases) {
		// Every row gets a bed of its own, as an accepted upgrade would leave a job and a smaller
		// stock to the next row.
		CActionBed bed(c.properties);
		GBuildingNode* place = bed.placeAs("Place1", CSmartPointer<GBuildingConfiguration>(bed.find("Camping2")), c.owned);
		place->setProblem(c.problem);
		const auto before = bed.stock();
		EXPECT_EQ(bed.Level->upgradeBuilding(place), c.expected) << c.what;
		if (c.expected) {
			// An accepted upgrade shows the same split as a build: the configuration is already
			// Camping3 while the template name stays Camping2 until the work is done.
			EXPECT_EQ(place->getConfiguration()->getName(), NameId("Camping3")) << c.what;
			EXPECT_EQ(place->getTemplateName(), NameId("Camping2")) << c.what;
		} else {
			// The checks must all pass before anything is paid; a refusal halfway would show here
			// as a changed stock or a leftover job.
			EXPECT_EQ(bed.stock(), before) << c.what;
			EXPECT_EQ(bed.tasks(), 0u) << c.what;
		}
	}
	// a building is no place to build on
	CActionBed bed;
	// The place is owned and the default stock is in hand, so what stands in the way is the
	// building already there. A new level of it comes through upgradeBuilding instead.
	EXPECT_FALSE(bed.Level->build(bed.placeAs("Place1", CSmartPointer<GBuildingConfiguration>(bed.find("Camping1")), true), bed.find("Camping1")));
}

// Each mending action accepts one problem and refuses the others, even when the stock would do.
// Repair takes problem 1, cleaning 2 and restoring 3.
TEST(LevelActions, RepairCleanAndRestoreNeedTheirProblemAndTheStock)
{
	struct Case
	{
		const char* what;
		int problem;
		int workersCost;
		// A pointer to the member function lets one loop run three different actions through the
		// same checks.
		bool (GGameLevelScene::*action)(GBuildingNode*);
		bool expected;
	};
	// The bed has 5 workers, so the rows that ask for 2 can be staffed, and those that ask for 6
	// or 9 fail although their problem is the right one.
	const std::vector<Case> cases = {
		{"repair", 1, 2, &GGameLevelScene::repairBuilding, true},
		{"repair of a dirty place", 2, 2, &GGameLevelScene::repairBuilding, false},
		{"repair beyond the workers", 1, 6, &GGameLevelScene::repairBuilding, false},
		{"cleaning", 2, 2, &GGameLevelScene::cleanBuilding, true},
		{"cleaning of a broken place", 1, 2, &GGameLevelScene::cleanBuilding, false},
		{"restoring", 3, 2, &GGameLevelScene::restoreBuilding, true},
		{"restoring beyond the workers", 3, 9, &GGameLevelScene::restoreBuilding, false},
	};
	for (const Case& c : cases) {
		CActionBed bed;
		// Repair and build materials differ on purpose, 7 against 30, so the stock afterwards
		// tells which of the two costs was charged.
		const std::string costs = "<float Name=\"RepairMaterialsCost\" Value=\"7\"/><int Name=\"RepairWorkersCost\" Value=\"" +
								  std::to_string(c.workersCost) + "\"/><float Name=\"BuildMaterialsCost\" Value=\"30\"/>"
								  "<int Name=\"BuildWorkersCost\" Value=\"" + std::to_string(c.workersCost) + "\"/>";
		auto configuration = makeBuilding(building("Hut", 1, 0, costs));
		GBuildingNode* place = bed.placeAs("Place5", configuration, true);
		place->setProblem(c.problem);
		const auto before = bed.stock();
		// The inner parentheses are needed because a call binds tighter than the ->* operator.
		EXPECT_EQ((bed.Level.get()->*c.action)(place), c.expected) << c.what;
		if (!c.expected) {
			EXPECT_EQ(bed.stock(), before) << c.what;
			// A refusal must also keep the problem, or the place would count as mended without any
			// work.
			EXPECT_EQ(place->getProblem(), c.problem) << c.what;
			continue;
		}
		// Restoring is charged like a new build and leaves 100 - 30 = 70 materials. Repair and
		// cleaning share the repair costs and leave 100 - 7 = 93.
		const int32_t workers = c.problem == 3 ? configuration->getBuildWorkersCost(bed.Level->getLevelConfiguration())
											   : configuration->getRepairWorkersCost(bed.Level->getLevelConfiguration());
		const float materials = c.problem == 3 ? 30.f : 7.f;
		EXPECT_EQ(bed.stock(), std::make_tuple(10000.f, 100.f - materials, 5 - workers)) << c.what;
		EXPECT_EQ(place->getState(), GBuildingNode::ES_WORK) << c.what;
		// The problem is cleared when the job starts, not when it ends; while the work goes on,
		// the state ES_WORK marks the place.
		EXPECT_EQ(place->getProblem(), 0) << c.what;
		EXPECT_EQ(bed.tasks(), 1u) << c.what;
	}
}

// A job building's feature runs only while the place operates: one started on
// a place with a problem would keep the place busy, so never mended.
TEST(LevelActions, AJobBuildingsFeatureWaitsUntilThePlaceIsMended)
{
	// Both problems are tried on a fresh bed, and the trace adds the problem's number to a failure
	// message.
	for (const int problem : {GBuildingNode::EP_BROKEN, GBuildingNode::EP_NEEDS_RESTORING}) {
		SCOPED_TRACE(problem);
		CActionBed bed;
		auto configuration = makeBuilding(building("Agency", 1, 3), "<ActiveFeature DurationTime=\"12000\" RechargeTime=\"6000\"/>");
		GBuildingNode* place = bed.placeAs("Place5", configuration, true);
		place->setProblem(problem);
		const auto before = bed.stock();
		EXPECT_FALSE(bed.Level->activateFeature(place, 0));
		EXPECT_EQ(bed.stock(), before);
		EXPECT_EQ(place->getState(), GBuildingNode::ES_IDLE);
		EXPECT_EQ(bed.tasks(), 0u);
		// Clearing the problem is the sole change before the second call, so the first refusal
		// cannot have come from the feature or the building.
		place->setProblem(GBuildingNode::EP_NONE);
		EXPECT_TRUE(bed.Level->activateFeature(place, 0));
		EXPECT_EQ(place->getState(), GBuildingNode::ES_FEATURE);
	}
}

// A provider has to offer the needed service and be free. Serving then takes up two places at once
// for some services and one for others, which the job counts below tell apart.
TEST(LevelActions, AServiceRequestFindsTheFirstReadyProvider)
{
	CActionBed bed;
	GBuildingNode* needy = bed.placeAs("Place5", makeBuilding(building("Hut", 1, 0)), true);
	GBuildingNode* busy = bed.placeAs("Place1", makeBuilding(building("Depot", 1, 4, "<int Name=\"ProvidedService\" Value=\"5\"/>")), true);
	GBuildingNode* provider = bed.placeAs("Place6", makeBuilding(building("Depot2", 1, 4, "<int Name=\"ProvidedService\" Value=\"5\"/>")), true);
	busy->setProblem(GBuildingNode::EP_BROKEN);
	// This place offers service 5 as well, but it is broken and at work. A search that looked at
	// the service alone could pick it instead of the one on Place6.
	busy->setState(GBuildingNode::ES_WORK, nullptr);
	// a need nobody serves
	needy->setProblem(GBuildingNode::EP_NEEDS_SERVICE_4);
	// Both depots provide service 5, so a need for service 4 finds no match and must start
	// nothing.
	EXPECT_FALSE(bed.Level->requestService(needy));
	needy->setProblem(GBuildingNode::EP_NEEDS_SERVICE_5);
	ASSERT_TRUE(bed.Level->requestService(needy));
	EXPECT_EQ(provider->getState(), GBuildingNode::ES_SERVING);
	EXPECT_EQ(needy->getState(), GBuildingNode::ES_WORK);
	EXPECT_EQ(needy->getProblem(), 0);
	// One job belongs to the serving provider and one to the place being worked on. The busy depot
	// was put to work without a task and adds none.
	EXPECT_EQ(bed.tasks(), 2u);
	// problem 4 sends no crew to the needy place
	GBuildingNode* other = bed.placeAs("Place2", makeBuilding(building("Hut2", 1, 0)), true);
	bed.placeAs("Place3", makeBuilding(building("Office", 1, 3, "<int Name=\"ProvidedService\" Value=\"4\"/>")), true);
	other->setProblem(GBuildingNode::EP_NEEDS_SERVICE_4);
	ASSERT_TRUE(bed.Level->requestService(other));
	EXPECT_EQ(other->getState(), GBuildingNode::ES_IDLE);
	// The count goes from 2 to 3: the office gets a job, while the place in need stays idle and
	// gets none.
	EXPECT_EQ(bed.tasks(), 3u);
}

// Takes one place through purchase and sale, with the calls that must be refused in between:
// buying what is already owned, and selling without an offer.
TEST(LevelActions, BuyingAndSellingPayThePriceAndTheShownOffer)
{
	CActionBed bed;
	GBuildingNode* place = bed.placeAs("Place3", makeBuilding(building("Mall", 1, 3, "<float Name=\"Cost\" Value=\"3000\"/>")), false);
	// Read before the purchase, since buying changes the owner and the problem of the place and
	// the test wants the price as it was shown.
	const float price = place->getPrice();
	ASSERT_TRUE(bed.Level->buyBuilding(place));
	EXPECT_TRUE(place->isOwned());
	// A bought place arrives with this problem, so it needs restoring before it can be of use. The
	// test clears it by hand further down.
	EXPECT_EQ(place->getProblem(), GBuildingNode::EP_NEEDS_RESTORING);
	EXPECT_FLOAT_EQ(bed.Level->getMoney(), 10000.f - price);
	ASSERT_FALSE(bed.Level->getHistory().empty());
	EXPECT_EQ(bed.Level->getHistory().back().Action, GHistoryRecord::EA_BOUGHT);
	EXPECT_FALSE(bed.Level->buyBuilding(place));
	// the sale: only with a buyer's offer waiting
	place->setProblem(GBuildingNode::EP_NONE);
	// Owning a sound building is not enough to sell it; the two flags set next are what makes this
	// same call succeed.
	EXPECT_FALSE(bed.Level->acceptBuyRequest(place));
	place->setForSale(true);
	place->setBuyRequest(true);
	const float money = bed.Level->getMoney();
	// The offer is noted before the sale for the same reason as the price: the player must be paid
	// the amount that was on show.
	const int32_t offer = place->getOfferPrice();
	ASSERT_TRUE(bed.Level->acceptBuyRequest(place));
	EXPECT_FLOAT_EQ(bed.Level->getMoney(), money + static_cast<float>(offer));
	EXPECT_FALSE(place->isOwned());
	EXPECT_FALSE(place->isForSale());
	EXPECT_EQ(bed.Level->getHistory().back().Action, GHistoryRecord::EA_SOLD);
	bed.Cues.record(bed.application()->getSoundManager());
	// A count of 1 also shows that the refused second purchase made no sound.
	EXPECT_EQ(bed.Cues.count("Bought"), 1);
	EXPECT_EQ(bed.Cues.count("Sold"), 1);
}

// The depot is the one building here that provides service 5. Once it is sold, the need could not
// be met by any request, so the sale has to remove it.
TEST(LevelActions, ASaleClearsTheNeedsNobodyServesAnyMore)
{
	CActionBed bed;
	GBuildingNode* needy = bed.placeAs("Place5", makeBuilding(building("Hut", 1, 0)), true);
	GBuildingNode* provider = bed.placeAs("Place6", makeBuilding(building("Depot", 1, 4, "<int Name=\"ProvidedService\" Value=\"5\"/>")), true);
	bed.Level->recalculate();
	needy->setProblem(GBuildingNode::EP_NEEDS_SERVICE_5);
	provider->setForSale(true);
	provider->setBuyRequest(true);
	ASSERT_TRUE(bed.Level->acceptBuyRequest(provider));
	EXPECT_EQ(needy->getProblem(), GBuildingNode::EP_NONE);
}

// Prices are multiplied by a modifier of the level configuration, one for materials and another
// for workers. Delivery times are not scaled.
TEST(LevelActions, PurchasesPayTheScaledPriceAndASecondOneReplacesTheFirst)
{
	CActionBed bed("<float Name=\"InitMoney\" Value=\"1000000\"/>");
	const auto& materials = bed.Level->getLevelConfiguration()->getMaterialsOffers();
	const auto& workers = bed.Level->getLevelConfiguration()->getWorkersOffers();
	ASSERT_GE(materials.size(), 2u);
	ASSERT_FALSE(workers.empty());
	// Half the price makes a forgotten multiplication visible: an offer of 1000, for example,
	// would have to take 500.
	bed.Level->getLevelConfiguration()->getModifierValues().MaterialPriceM = 0.5f;
	ASSERT_TRUE(bed.Level->buyMaterials(materials[1].get()));
	EXPECT_FLOAT_EQ(bed.Level->getMoney(), 1000000.f - 0.5f * materials[1]->getPrice());
	EXPECT_FLOAT_EQ(bed.Level->getMaterialsCountdown(), materials[1]->getTime());
	ASSERT_TRUE(bed.Level->buyMaterials(materials[0].get()));
	// The countdown is that of the second offer alone. A sum of both times, or the first time
	// kept, would fail here.
	EXPECT_FLOAT_EQ(bed.Level->getMaterialsCountdown(), materials[0]->getTime());
	// A new base after both materials purchases, so the training is checked by its own price.
	const float money = bed.Level->getMoney();
	ASSERT_TRUE(bed.Level->trainWorkers(workers[0].get()));
	EXPECT_FLOAT_EQ(bed.Level->getMoney(),
		money - bed.Level->getLevelConfiguration()->getModifierValues().WorkerPriceM * workers[0]->getPrice());
	EXPECT_FLOAT_EQ(bed.Level->getWorkersCountdown(), workers[0]->getTime());
	// beyond the money
	CActionBed poor("<float Name=\"InitMoney\" Value=\"1\"/>");
	EXPECT_FALSE(poor.Level->buyMaterials(poor.Level->getLevelConfiguration()->getMaterialsOffers()[0].get()));
	// A purchase refused for lack of money must not start the countdown either.
	EXPECT_FALSE(poor.Level->isMaterialsDeliveryRunning());
	EXPECT_FLOAT_EQ(poor.Level->getMoney(), 1.f);
}

// The place becomes a plot in its configuration as soon as the demolition starts, while the old
// building is kept as the previous one.
TEST(LevelActions, ADemolitionSwitchesToThePlotAndDropsTheServices)
{
	CActionBed bed;
	GBuildingNode* place = bed.placeAs("Place1", CSmartPointer<GBuildingConfiguration>(bed.find("Camping2")), true);
	const int32_t workers = bed.find("Camping2")->getDestroyWorkersCost(bed.Level->getLevelConfiguration());
	ASSERT_TRUE(bed.Level->demolishBuilding(place));
	EXPECT_EQ(place->getState(), GBuildingNode::ES_DEMOLITION);
	EXPECT_EQ(place->getConfiguration()->getName(), NameId("BuildingPlace"));
	EXPECT_EQ(place->getPreviousConfiguration()->getName(), NameId("Camping2"));
	EXPECT_EQ(bed.Level->getWorkers(), 5 - workers);
	EXPECT_FALSE(bed.Level->demolishBuilding(place));
	// the plot being cleared takes no building yet
	EXPECT_FALSE(bed.Level->build(place, bed.find("Camping1")));
	EXPECT_EQ(bed.tasks(), 1u);
	// nor does a demolition take the last workers below 0
	CActionBed idle("<float Name=\"InitMoney\" Value=\"10000\"/><int Name=\"InitWorkersCount\" Value=\"0\"/>");
	GBuildingNode* camping = idle.placeAs("Place1", CSmartPointer<GBuildingConfiguration>(idle.find("Camping2")), true);
	// With no workers the call is refused before the switch to the plot: the building stays
	// Camping2 and the worker count stays 0.
	EXPECT_FALSE(idle.Level->demolishBuilding(camping));
	EXPECT_EQ(camping->getConfiguration()->getName(), NameId("Camping2"));
	EXPECT_EQ(idle.Level->getWorkers(), 0);
}

} // namespace
} // namespace quellbay::test

namespace quellbay::test {
namespace {

// Uses the level's own start values and leaves its timers on, so jobs advance and finish as in
// play.
TEST(LevelActions, OnTheLevelsOwnStepABuildingGoesUpAndIsUpgraded)
{
	CFieldBed bed;
	GBuildingNode* place = bed.place("Place4");
	ASSERT_TRUE(place);
	place->setOwned(true);
	GBuildingConfiguration* camping = bed.Level->getBuildingsConfiguration()->find(korvix::NameId("Camping1"));
	ASSERT_TRUE(bed.Level->build(place, camping));
	// Gives up after 600 rounds of 100 ms. A job that never ends then fails the next expectation
	// instead of hanging the test.
	for (int ms = 0; ms < 60000 && place->getState() != GBuildingNode::ES_IDLE; ms += 100)
		bed.run(100);
	EXPECT_EQ(place->getState(), GBuildingNode::ES_IDLE);
	// The template name catches up with the configuration when the construction is finished, not
	// before.
	EXPECT_EQ(place->getTemplateName(), korvix::NameId("Camping1"));
	ASSERT_FALSE(bed.Level->getHistory().empty());
	EXPECT_EQ(bed.Level->getHistory().back().Action, GHistoryRecord::EA_BUILT);
	ASSERT_TRUE(bed.Level->upgradeBuilding(place));
	for (int ms = 0; ms < 60000 && jobCount(*bed.Level) != 0; ms += 100)
		bed.run(100);
	EXPECT_EQ(jobCount(*bed.Level), 0u);
	EXPECT_EQ(place->getTemplateName(), korvix::NameId("Camping2"));
	// The finished job must take its construction picture away, or it would stay over the new
	// building.
	EXPECT_FALSE(place->findChild(korvix::NameId("Construction"), 1));
}

} // namespace
} // namespace quellbay::test

namespace quellbay::test {
namespace {

using namespace korvix;

// Runs the level until its jobs are done (at most a minute of play).
void runJobs(CFieldBed& bed)
{
	// Reaching the limit is not reported. A job still running then shows in the caller, because a
	// busy place refuses the next action.
	for (int ms = 0; ms < 60000 && jobCount(*bed.Level) != 0; ms += 100)
		bed.run(100);
}

// Plays the level from start values to victory. Each step on a place waits for the job before it,
// as a place takes one job at a time, and the listener is attached before the first action so that
// an early completion is counted too.
TEST(LevelActions, TheFirstLevelIsWonThroughItsActions)
{
	CFieldBed bed;
	ASSERT_TRUE(bed.Level);
	CSmartPointer<CGameEventRecorder> posted = CSmartPointer<CGameEventRecorder>::adopt(new CGameEventRecorder());
	bed.game()->getLevelSceneManager()->addPreListener(posted.get());
	GGameLevelScene& level = *bed.Level;
	GBuildingsConfiguration* buildings = level.getBuildingsConfiguration();
	const auto& materials = level.getLevelConfiguration()->getMaterialsOffers();
	const auto& workers = level.getLevelConfiguration()->getWorkersOffers();
	ASSERT_FALSE(materials.empty() || workers.empty());
	// money stands in for the days' income of a long game
	sendGameEvent(bed.Level.get(), new GFeatureIncomeEvent(bed.place("Place2"), 200000.f));

	// Lets the level run a moment between the income event and the first purchase, which that
	// income helps to pay for.
	bed.run(100);
	ASSERT_TRUE(level.trainWorkers(workers.front().get())) << level.getMoney() << " " << workers.front()->getPrice();
	ASSERT_TRUE(level.buyMaterials(materials.front().get()));
	// Training and delivery run side by side, so the longer of the two times is enough, with a
	// second added as a margin.
	bed.run(static_cast<int>(std::max(materials.front()->getTime(), workers.front()->getTime())) + 1000);
	EXPECT_GE(level.getWorkers(), 4);

	// the empty plot bought and a garden built on it
	GBuildingNode* plot = bed.place("Place4");
	ASSERT_TRUE(level.buyBuilding(plot));
	ASSERT_TRUE(level.build(plot, buildings->find(NameId("Garden"))));
	runJobs(bed);
	// the hostel bought, pulled down, a camping ground built and upgraded
	GBuildingNode* hostel = bed.place("Place3");
	ASSERT_TRUE(level.buyBuilding(hostel));
	// Restores the hostel if the purchase left it in need of it, so that it goes into the
	// demolition without a problem.
	if (hostel->getProblem() == GBuildingNode::EP_NEEDS_RESTORING) {
		ASSERT_TRUE(level.restoreBuilding(hostel));
		runJobs(bed);
	}
	ASSERT_TRUE(level.demolishBuilding(hostel));
	runJobs(bed);
	ASSERT_TRUE(level.build(hostel, buildings->find(NameId("Camping1"))));
	runJobs(bed);
	ASSERT_TRUE(level.upgradeBuilding(hostel));
	runJobs(bed);
	EXPECT_EQ(hostel->getConfiguration()->getName(), NameId("Camping2"));
	// the problems the random events brought, mended
	for (const CSmartPointer<GBuildingNode>& place : level.getBuildings()) {
		// Both results are ignored on purpose. Each action refuses a place without its own
		// problem, so calling the two on every building mends what it can and leaves the rest
		// alone.
		level.repairBuilding(place.get());
		level.cleanBuilding(place.get());
	}
	runJobs(bed);
	// the statue lit
	ASSERT_TRUE(level.activateFeature(bed.place("Place2"), 0));
	bed.run(1000);
	bed.game()->getLevelSceneManager()->removePreListener(posted.get());
	// Collects the progress text of each unmet objective, so a failure tells what was still
	// missing.
	std::wstring missing;
	if (GObjectives* objectives = level.getLevelConfiguration()->getObjectives())
		for (size_t i = 0; i < objectives->getCount(); ++i)
			if (!objectives->getObjective(i)->isComplete(level))
				missing += objectives->getObjective(i)->progressText(level) + L" ";
	EXPECT_TRUE(level.areObjectivesComplete()) << std::string(missing.begin(), missing.end()) << " hint "
											   << std::string(level.getHint().begin(), level.getHint().end());
	int completed = 0;
	for (const CGameEventRecorder::SEvent& event : posted->Events)
		completed += event.TypeId == GLevelCompletedEvent::TypeId ? 1 : 0;
	// Exactly one event: the objectives stay met while the level runs on, and the completion must
	// not be announced again.
	EXPECT_EQ(completed, 1);
}

} // namespace
} // namespace quellbay::test
