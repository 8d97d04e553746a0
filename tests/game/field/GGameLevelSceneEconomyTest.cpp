/*
 * Steps a level scene by hand and checks its money, deliveries, requests, modifiers, task list,
 * letters and objectives. A test puts buildings on named places, calls recalculate() so that the
 * level sums up what operates, and then sends events or steps of 20 ms. The order matters, because
 * a recalculation also rebuilds the modifier values: a flag set by hand is set after it. What the
 * level posts to its parent is collected by a recorder, and the cues it plays are counted. Where a
 * place or amount is drawn, a twin generator predicts it.
 */
#include "tests/game/field/FieldFixtures.h"

#include "engine/core/CRandom.h"
#include "engine/content/CTextDictionary.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/StringHelpers.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "game/field/GBuildingTask.h"
#include "game/level/GGameEventPosting.h"
#include "game/level/GGameEvents.h"
#include "game/level/GObjectives.h"
#include "tests/support/CScopedRandom.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

std::string hut(const char* name, int level = 1, int type = 0, const char* more = "")
{
	// More is appended after the fixed properties and may bring in further ones, such as a
	// provided service.
	return std::string("<string Name=\"Name\" Value=\"") + name + "\"/><int Name=\"Level\" Value=\"" +
		   std::to_string(level) + "\"/><int Name=\"Type\" Value=\"" + std::to_string(type) +
		   "\"/><float Name=\"Income\" Value=\"150\"/><int Name=\"GuestsCount\" Value=\"8\"/>" + more;
}

const char* const UnreachedObjective =
	"<Objectives><Objective Type=\"Money\" Value=\"1000000000\"/></Objectives>";

// The first level with a configuration of the test's own and no place owned:
// its step is driven by hand, 20 ms at a time.
class CEconomyBed : public CFieldBed
{
public:
	explicit CEconomyBed(const std::string& properties = "<int Name=\"DayLength\" Value=\"1\"/>")
	{
		// Without a level the rest has nothing to work on. Tests that look at the bed directly
		// check Level themselves.
		if (!Level)
			return;
		// an objective out of reach keeps the level running
		Level->setLevelConfiguration(makeLevelConfiguration(properties, UnreachedObjective).get());
		// No place is owned at first, so income and guests come only from the buildings a test
		// puts down.
		for (const CSmartPointer<GBuildingNode>& place : Level->getBuildings())
			place->setOwned(false);
		game()->getLevelSceneManager()->addPreListener(Posted.get());
		// the scene's own timers stay still: the test steps the level
		if (CTimerManager* timers = Level->getSceneTimerManager())
			timers->setEnabled(false);
		// The recalculation may post events of its own. They are cleared so that a test counts
		// from zero.
		Level->recalculate();
		Posted->Events.clear();
	}
	~CEconomyBed()
	{
		// Posted is a member of this class and goes before the base class does, so it has to be
		// taken off the scene manager here.
		if (game())
			game()->getLevelSceneManager()->removePreListener(Posted.get());
	}
	// Level steps, the posted events delivered and the cues noted after each.
	void step(int count)
	{
		for (int i = 0; i < count; ++i) {
			// Only this call moves the level's clock, as its timers are off: 50 steps are exactly
			// 1000 ms.
			Level->onTick(20);
			advance(10);
		}
	}
	// Counts the events of one type since the list was last cleared.
	int posted(int typeId) const
	{
		int count = 0;
		for (const CGameEventRecorder::SEvent& event : Posted->Events)
			count += event.TypeId == typeId ? 1 : 0;
		return count;
	}

	// what the level queues for its parent
	CSmartPointer<CGameEventRecorder> Posted = CSmartPointer<CGameEventRecorder>::adopt(new CGameEventRecorder());
};

TEST(GameLevelEconomy, ActivationStartsTheStepOnTheScenesTimers)
{
	// The plain bed is used because the economy bed switches off the very timers under test.
	CFieldBed bed;
	ASSERT_TRUE(bed.Level);
	GGameLevelScene* level = bed.Level.get();
	// shown, the level's timer runs on its scene's manager
	EXPECT_EQ(level->ITimerListener::getTimerManager(), level->getSceneTimerManager());
	const float elapsed = level->getElapsedTime();
	bed.run(100);
	EXPECT_EQ(level->getElapsedTime(), elapsed + 100.f);
	// another scene active: the timer leaves its manager
	CScopedEvent<CEventSceneActiveChanged> left(level, static_cast<BaseNode*>(nullptr), false);
	level->onEvent(left.get());
	EXPECT_EQ(level->ITimerListener::getTimerManager(), nullptr);
	CScopedEvent<CEventSceneActiveChanged> back(static_cast<BaseNode*>(nullptr), level, false);
	EXPECT_TRUE(level->onEvent(back.get()));
	EXPECT_EQ(level->ITimerListener::getTimerManager(), level->getSceneTimerManager());
}

TEST(GameLevelEconomy, TheDaysIncomeIsPaidAtItsEnd)
{
	for (bool owned : {true, false}) {
		SCOPED_TRACE(owned ? "an operating camp site" : "no income");
		CEconomyBed bed;
		bed.placeAs("Place1", makeBuilding(hut("Hut")), owned);
		bed.Level->recalculate();
		const float income = bed.Level->getIncome();
		EXPECT_EQ(income > 0.f, owned);
		// Clears the cues of the set-up, so that the count below holds only this day's.
		bed.Cues.take();
		bed.Posted->Events.clear();
		const float elapsed = bed.Level->getElapsedTime();
		bed.step(49);
		EXPECT_EQ(bed.Level->getMoney(), 0.f);
		EXPECT_EQ(bed.posted(GIncomeEvent::TypeId), 0);
		// 49 steps are 980 ms of a day of 1000, and the next step ends the day.
		EXPECT_FLOAT_EQ(bed.Level->getDayElapsedPart(), 0.98f);
		bed.step(1);
		EXPECT_EQ(bed.Level->getMoney(), income);
		EXPECT_EQ(bed.Level->getDayTimer(), 0.f);
		// The event is posted even for an income of 0, whereas the cue needs something to be paid.
		EXPECT_EQ(bed.posted(GIncomeEvent::TypeId), 1);
		EXPECT_EQ(bed.Cues.count("Income"), owned ? 1 : 0);
		EXPECT_EQ(bed.Level->getElapsedTime(), elapsed + 1000.f);
	}
}

TEST(GameLevelEconomy, DeliveriesEndOnlyWhenTheCountdownFallsBelowZero)
{
	struct SCase
	{
		const char* What;
		bool Workers;
		float Scale;
		int StepsToZero;
	};
	const SCase cases[] = {
		{"materials", false, 1.f, 250},
		{"materials twice as fast", false, 2.f, 125},
		{"workers", true, 1.f, 250},
	};
	for (const SCase& row : cases) {
		SCOPED_TRACE(row.What);
		// A day of 1000 s keeps the daily income out of this test.
		CEconomyBed bed("<int Name=\"DayLength\" Value=\"1000\"/><float Name=\"InitMaterialsCount\" Value=\"5\"/>"
						"<int Name=\"InitWorkersCount\" Value=\"3\"/>");
		// The factor scales the speed and not the duration: with 2 a step of 20 ms takes off 40,
		// and 5000 / 40 = 125 steps.
		GLevelModifierValues& modifiers = bed.Level->getLevelConfiguration()->getModifierValues();
		(row.Workers ? modifiers.WorkerDeliveryTimeM : modifiers.MaterialDeliveryTimeM) = row.Scale;
		if (row.Workers)
			bed.Level->startWorkersTraining(5000.f, 2);
		else
			bed.Level->startMaterialsDelivery(5000.f, 30.f);
		bed.Cues.take();
		const char* cue = row.Workers ? "WorkersTrained" : "MaterialsDelivered";
		bed.step(row.StepsToZero);
		// at 0 it still runs
		EXPECT_EQ(row.Workers ? bed.Level->isWorkersTrainingRunning() : bed.Level->isMaterialsDeliveryRunning(), true);
		EXPECT_EQ(bed.Level->getMaterials(), 5.f);
		EXPECT_EQ(bed.Level->getWorkers(), 3);
		// This step takes the countdown below 0, and only now do the goods arrive: 5 + 30 = 35
		// materials, or 3 + 2 = 5 workers.
		bed.step(1);
		EXPECT_FALSE(bed.Level->isWorkersTrainingRunning());
		EXPECT_FALSE(bed.Level->isMaterialsDeliveryRunning());
		EXPECT_EQ(bed.Level->getMaterials(), row.Workers ? 5.f : 35.f);
		EXPECT_EQ(bed.Level->getWorkers(), row.Workers ? 5 : 3);
		// Trained workers are new ones, so the total rises with the number at hand.
		EXPECT_EQ(bed.Level->getWorkersTotal(), row.Workers ? 5 : 3);
		EXPECT_GE(bed.posted(GLevelStateChangedEvent::TypeId), 1);
		// 300 steps are 6000 ms, longer than a whole delivery, so one that started again by itself
		// would be heard a second time.
		bed.step(300);
		EXPECT_EQ(bed.Cues.count(cue), 1);
	}
}

TEST(GameLevelEconomy, ReturnedResourcesLeaveTheWorkersTotal)
{
	CEconomyBed bed("<int Name=\"InitWorkersCount\" Value=\"3\"/>");
	// Two workers come back to the 3 at hand, but the total stays at 3.
	sendGameEvent(bed.Level.get(), new GResourcesReturnedEvent(bed.place("Place1"), 12.5f, 2));
	EXPECT_EQ(bed.Level->getMaterials(), 12.5f);
	EXPECT_EQ(bed.Level->getWorkers(), 5);
	EXPECT_EQ(bed.Level->getWorkersTotal(), 3);
	// feature income is added without a recalculation
	sendGameEvent(bed.Level.get(), new GFeatureIncomeEvent(bed.place("Place1"), 40.f));
	EXPECT_EQ(bed.Level->getMoney(), 40.f);
}

TEST(GameLevelEconomy, TheBreakdownAndDirtRequestsPickAmongTheirCandidates)
{
	struct SCase
	{
		const char* What;
		bool Dirt;
		int Type;
		bool Owned;
		// The least time that qualifies is 10000 ms; the cases with 9999 miss it by one.
		int SinceWorkMs;
		// An empty list of names or places sets no limit here.
		std::vector<NameId> Types;
		std::vector<NameId> Places;
		bool CanBreak;
		bool Picked;
	};
	const SCase cases[] = {
		{"breaks", false, 0, true, 10000, {}, {}, true, true},
		{"not owned", false, 0, false, 10000, {}, {}, true, false},
		{"worked on lately", false, 0, true, 9999, {}, {}, true, false},
		{"not Type 0", false, 2, true, 10000, {}, {}, true, false},
		{"breaking off", false, 0, true, 10000, {}, {}, false, false},
		{"its Name asked", false, 0, true, 10000, {NameId("Hut")}, {}, true, true},
		{"another Name asked", false, 0, true, 10000, {NameId("Villa")}, {}, true, false},
		{"its place asked", false, 0, true, 10000, {}, {NameId("Place1")}, true, true},
		{"another place asked", false, 0, true, 10000, {}, {NameId("Place2")}, true, false},
		{"dirt on Type 2", true, 2, true, 10000, {}, {}, true, true},
		{"dirt while breaking is off", true, 2, true, 10000, {}, {}, false, true},
		{"no dirt on Type 0", true, 0, true, 10000, {}, {}, true, false},
		{"no dirt when worked on lately", true, 2, true, 9999, {}, {}, true, false},
	};
	for (const SCase& row : cases) {
		SCOPED_TRACE(row.What);
		CEconomyBed bed;
		GBuildingNode* place = bed.placeAs("Place1", makeBuilding(hut("Hut", 1, row.Type)), row.Owned);
		place->setTimeSinceWork(row.SinceWorkMs);
		bed.Level->recalculate();
		// Set after the recalculation, which would otherwise overwrite it. The flag holds back
		// breakdowns only: dirt falls whether it is on or off.
		bed.Level->getLevelConfiguration()->getModifierValues().CanBuildingsBroke = row.CanBreak;
		bed.Cues.take();
		const bool consumed = row.Dirt
			? sendGameEvent(bed.Level.get(), new GDirtyBuildingRequestEvent(row.Types, row.Places))
			: sendGameEvent(bed.Level.get(), new GBrokenBuildingRequestEvent(row.Types, row.Places));
		// The level takes the request even if no place qualifies.
		EXPECT_TRUE(consumed);
		const int problem = row.Dirt ? GBuildingNode::EP_DIRTY : GBuildingNode::EP_BROKEN;
		EXPECT_EQ(place->getProblem(), row.Picked ? problem : GBuildingNode::EP_NONE);
		bed.advance(10);
		EXPECT_EQ(bed.Cues.count(row.Dirt ? "Dirty" : "Broken"), row.Picked ? 1 : 0);
		// The problem stops the only earning place, and the level has recalculated without being
		// asked to, so its income is 0.
		if (row.Picked)
			EXPECT_EQ(bed.Level->getIncome(), 0.f);
	}
}

TEST(GameLevelEconomy, ARequestDrawsItsPlaceByTheGenerator)
{
	CEconomyBed bed;
	std::vector<GBuildingNode*> places;
	for (const char* name : {"Place1", "Place2", "Place3"}) {
		places.push_back(bed.placeAs(name, makeBuilding(hut("Hut")), true));
		places.back()->setTimeSinceWork(20000);
	}
	bed.Level->recalculate();
	bed.Level->getLevelConfiguration()->getModifierValues().CanBuildingsBroke = true;
	// Made after the bed, so that numbers drawn while the level was set up do not put the twin out
	// of step.
	korvix::test::CScopedRandom random;
	for (int draw = 0; draw < 3; ++draw) {
		// the candidates are the ones still whole, in the level's order
		std::vector<GBuildingNode*> whole;
		for (GBuildingNode* place : places)
			if (place->getProblem() == GBuildingNode::EP_NONE)
				whole.push_back(place);
		// A request takes one number and uses it modulo the count of candidates, which falls from
		// 3 to 2 to 1. A place that is already broken must therefore be missing from the list, or
		// the index would point elsewhere.
		GBuildingNode* expected = whole[random.twin().next() % whole.size()];
		sendGameEvent(bed.Level.get(), new GBrokenBuildingRequestEvent({}, {}));
		EXPECT_EQ(expected->getProblem(), GBuildingNode::EP_BROKEN) << draw;
		// The breakdown made the level recalculate and so rebuilt the modifiers. Without setting
		// the flag again the next request would depend on their default.
		bed.Level->getLevelConfiguration()->getModifierValues().CanBuildingsBroke = true;
	}
}

TEST(GameLevelEconomy, TheSaleRequestOffersAPlaceNobodyOwns)
{
	CEconomyBed bed;
	// With the other places owned, Place2 is the only one that can be offered.
	for (const CSmartPointer<GBuildingNode>& place : bed.Level->getBuildings())
		place->setOwned(true);
	GBuildingNode* free = bed.placeAs("Place2", makeBuilding(hut("Hut")), false);
	EXPECT_TRUE(sendGameEvent(bed.Level.get(), new GSellBuildingRequestEvent({}, {})));
	EXPECT_TRUE(free->isForSale());
	int forSale = 0;
	for (const CSmartPointer<GBuildingNode>& place : bed.Level->getBuildings())
		forSale += place->isForSale() ? 1 : 0;
	EXPECT_EQ(forSale, 1);
	// the only candidate is on sale now: a second request finds none
	EXPECT_TRUE(sendGameEvent(bed.Level.get(), new GSellBuildingRequestEvent({}, {})));
}

TEST(GameLevelEconomy, PauseFreezesTheLevelAndItsEvents)
{
	CEconomyBed bed;
	CTimerManager* timers = bed.Level->getSceneTimerManager();
	ASSERT_TRUE(timers);
	// The bed switched the timers off; they must run here to show that the pause stops them.
	timers->setEnabled(true);
	EXPECT_TRUE(sendGameEvent(bed.Level.get(), new GPauseRequestEvent(true)));
	EXPECT_TRUE(bed.Level->isPaused());
	EXPECT_FALSE(timers->isEnabled());
	const float elapsed = bed.Level->getElapsedTime();
	// These steps call the level directly and go past its timers, so the level itself must refuse
	// time while it is paused.
	bed.step(10);
	EXPECT_EQ(bed.Level->getElapsedTime(), elapsed);
	EXPECT_TRUE(sendGameEvent(bed.Level.get(), new GPauseRequestEvent(false)));
	EXPECT_FALSE(bed.Level->isPaused());
	EXPECT_TRUE(timers->isEnabled());
	// Off again, so that the next step adds its 20 ms and nothing else.
	timers->setEnabled(false);
	bed.step(1);
	EXPECT_EQ(bed.Level->getElapsedTime(), elapsed + 20.f);
}

TEST(GameLevelEconomy, TheOwnedBuildingQuery)
{
	struct SCase
	{
		std::vector<NameId> Types;
		bool Owned;
		bool Found;
	};
	// An empty list finds nothing here, unlike in the breakdown, dirt and sale requests, where it
	// admits any building.
	const SCase cases[] = {
		{{NameId("Hut")}, true, true},
		{{NameId("Villa"), NameId("Hut")}, true, true},
		{{NameId("Hut")}, false, false},
		{{NameId("Villa")}, true, false},
		{{}, true, false},
	};
	CEconomyBed bed;
	for (const SCase& row : cases) {
		bed.placeAs("Place1", makeBuilding(hut("Hut")), row.Owned);
		CSmartPointer<GOwnedBuildingQueryEvent> query =
			CSmartPointer<GOwnedBuildingQueryEvent>::adopt(new GOwnedBuildingQueryEvent(row.Types));
		// sendGameEvent() uses up one reference, which is why the other calls can hand it a new
		// event and forget it. The extra one keeps this query alive for reading its answer.
		query->grab();
		EXPECT_TRUE(sendGameEvent(bed.Level.get(), query.get()));
		EXPECT_EQ(query->isFound(), row.Found) << row.Types.size() << row.Owned;
	}
}

TEST(GameLevelEconomy, RecalculationFollowsTheOperatingPlaces)
{
	CEconomyBed bed("<int Name=\"DayLength\" Value=\"100\"/><float Name=\"InitRating\" Value=\"120\"/>");
	GBuildingNode* camp = bed.placeAs("Place1", makeBuilding(hut("Hut")), true);
	const std::string shop = hut("Shop", 1, 2, "<int Name=\"ProvidedService\" Value=\"4\"/>");
	GBuildingNode* store = bed.placeAs("Place2", makeBuilding(shop), true);
	// A building of level 0 adds neither income nor guests although its properties name both: the
	// sums below are those of two places, with 8 + 8 = 16 guests.
	bed.placeAs("Place3", makeBuilding(hut("Lot", 0)), true);
	bed.Level->recalculate();
	const float campIncome = camp->getIncome();
	const float storeIncome = store->getIncome();
	EXPECT_GT(campIncome, 0.f);
	EXPECT_EQ(bed.Level->getIncome(), campIncome + storeIncome);
	EXPECT_EQ(bed.Level->getTotalIncome(), campIncome + storeIncome);
	EXPECT_EQ(bed.Level->getGuests(), 16);
	EXPECT_EQ(bed.Level->getProvidedServices(), std::vector<int32_t>{4});
	EXPECT_EQ(bed.Level->getRating(), 120.f);

	// a place under an upgrade counts only in the totals
	store->saveStateForTask();
	store->setState(GBuildingNode::ES_CONSTRUCTION, nullptr);
	bed.Level->recalculate();
	EXPECT_EQ(bed.Level->getIncome(), campIncome);
	// The configuration is passed explicitly to get the income that the place would bring if it
	// operated.
	EXPECT_EQ(bed.Level->getTotalIncome(), campIncome + store->getIncome(store->getConfiguration()));
	EXPECT_EQ(bed.Level->getGuests(), 8);
	EXPECT_EQ(bed.Level->getTotalGuests(), 16);
	// what is being built provides what stood there before: nothing
	EXPECT_TRUE(bed.Level->getProvidedServices().empty());
	store->setState(GBuildingNode::ES_IDLE, nullptr);

	store->setOwned(false);
	bed.Level->recalculate();
	EXPECT_TRUE(bed.Level->getProvidedServices().empty());

	// with breaking on a broken place stays broken; off, it is whole again
	camp->setProblem(GBuildingNode::EP_BROKEN);
	bed.Level->recalculate();
	EXPECT_EQ(camp->getProblem(), GBuildingNode::EP_BROKEN);
	// Guard carries the modifier that forbids breaking. Owning it is enough to mend the camp at
	// the next recalculation.
	bed.placeAs("Place4",
		makeBuilding(hut("Guard"), "<LevelModifiers><Modifier Type=\"CanBuildingsBroke\" Value=\"0\"/></LevelModifiers>"),
		true);
	bed.Level->recalculate();
	EXPECT_EQ(camp->getProblem(), GBuildingNode::EP_NONE);
}

TEST(GameLevelEconomy, TheModifiersOfTheOperatingPlacesApplyInTheLevelsOrder)
{
	CEconomyBed bed;
	const auto modified = [](const char* name, const char* modifiers) {
		return makeBuilding(hut(name), "<LevelModifiers>" + std::string(modifiers) + "</LevelModifiers>");
	};
	GBuildingNode* first = bed.placeAs("Place1",
		modified("A", "<Modifier Type=\"MaterialPriceM\" Value=\"0.9\"/><Modifier Type=\"CanBuildingsBroke\" Value=\"0\"/>"),
		true);
	bed.placeAs("Place2",
		modified("B", "<Modifier Type=\"MaterialPriceM\" Value=\"0.9\"/><Modifier Type=\"CanBuildingsBroke\" Value=\"1\"/>"),
		true);
	bed.Level->recalculate();
	const GLevelModifierValues& values = bed.Level->getLevelConfiguration()->getModifierValues();
	// Factors multiply, 0.9 * 0.9 = 0.81, while a flag is simply overwritten.
	EXPECT_FLOAT_EQ(values.MaterialPriceM, 0.81f);
	// the last one applied decides
	const auto indexOf = [&bed](GBuildingNode* place) {
		const auto& places = bed.Level->getBuildings();
		return std::find_if(places.begin(), places.end(), [place](const auto& held) { return held.get() == place; }) -
			   places.begin();
	};
	const auto firstIndex = indexOf(first);
	const auto secondIndex = indexOf(bed.place("Place2"));
	EXPECT_EQ(values.CanBuildingsBroke, secondIndex > firstIndex);
	// a place that stops operating no longer counts
	first->setOwned(false);
	// The values are built afresh and not undone: with the first place gone one factor of 0.9 is
	// left, and the flag is the second place's 1.
	bed.Level->recalculate();
	EXPECT_FLOAT_EQ(values.MaterialPriceM, 0.9f);
	EXPECT_TRUE(values.CanBuildingsBroke);
}

// A job that counts its updates and runs its end hook when it ends.
class CCountingTask : public GBuildingTask
{
public:
	CCountingTask(GBuildingNode* place, int length) : GBuildingTask(place), Length(length) {}
	float getProgress() const override { return 0.f; }
	bool update(uint32_t) override
	{
		++Updates;
		// The hook runs inside update(), while the level is still walking its task list. An
		// aborted task ends at its next update and not in abort() itself.
		if (Aborted || Updates >= Length) {
			if (OnEnd)
				OnEnd();
			return false;
		}
		return true;
	}
	void abort() override { Aborted = true; }

	int Length;
	int Updates = 0;
	bool Aborted = false;
	std::function<void()> OnEnd;
};

TEST(GameLevelEconomy, TheTaskWalkUpdatesMovedAndAppendedTasksInTheSamePass)
{
	CEconomyBed bed("<int Name=\"DayLength\" Value=\"1000\"/>");
	// Returns a reference of its own, so that the counters can be read after the level has let an
	// ended task go.
	auto make = [&bed](const char* place, int length) {
		auto task = CSmartPointer<CCountingTask>::adopt(new CCountingTask(bed.place(place), length));
		bed.Level->addTask(task.get());
		return task;
	};
	// the level's own tasks (the clouds) stay ahead of the test's
	const size_t own = bed.Level->getTasks().size();
	CSmartPointer<CCountingTask> ending = make("Place1", 1);
	CSmartPointer<CCountingTask> middle = make("Place2", 10);
	CSmartPointer<CCountingTask> victim = make("Place3", 10);
	CSmartPointer<CCountingTask> appended;
	ending->OnEnd = [&] {
		victim->abort();
		appended = CSmartPointer<CCountingTask>::adopt(new CCountingTask(bed.place("Place4"), 10));
		bed.Level->addTask(appended.get());
	};
	// The list starts as ending, middle, victim, and the hook appends a fourth. When ending goes,
	// the appended task fills its slot and is updated there, then middle, then victim, which was
	// aborted and ends. That leaves appended, middle.
	bed.step(1);
	// the first ended; the last moved into its slot and was updated; the
	// appended one was reached in the same pass
	EXPECT_EQ(ending->Updates, 1);
	EXPECT_EQ(middle->Updates, 1);
	EXPECT_EQ(victim->Updates, 1);
	ASSERT_TRUE(appended);
	EXPECT_EQ(appended->Updates, 1);
	// A task that has ended no longer points to its place.
	EXPECT_EQ(ending->getPlace(), nullptr);
	EXPECT_EQ(victim->getPlace(), nullptr);
	ASSERT_EQ(bed.Level->getTasks().size(), own + 2u);
	EXPECT_EQ(bed.Level->getTasks()[own].get(), appended.get());
	EXPECT_EQ(bed.Level->getTasks()[own + 1].get(), middle.get());
}

TEST(GameLevelEconomy, AJobsEndRecordsItsHistoryAndARechargeLeavesARunningJob)
{
	CEconomyBed bed;
	GBuildingNode* camp = bed.placeAs("Place1", makeBuilding(hut("Hut")), true);
	camp->setTimeSinceWork(50000);
	sendGameEvent(bed.Level.get(), new GRepairFinishedEvent(camp));
	sendGameEvent(bed.Level.get(), new GCleaningFinishedEvent(camp));
	sendGameEvent(bed.Level.get(), new GFeatureStoppedEvent(camp, 1));
	// The number of the stopped feature decides the action recorded: 1 gives 6 and 7 gives 5.
	sendGameEvent(bed.Level.get(), new GFeatureStoppedEvent(camp, 7));
	// The end of a job sets the time back to 0, so the place is spared from breakdowns and dirt
	// for a while.
	EXPECT_EQ(camp->getTimeSinceWork(), 0);
	std::vector<int> actions;
	for (const GHistoryRecord& record : bed.Level->getHistory()) {
		actions.push_back(record.Action);
		EXPECT_EQ(record.Building, NameId("Hut"));
		EXPECT_EQ(record.Place, NameId("Place1"));
	}
	EXPECT_EQ(actions, (std::vector<int>{4, 8, 6, 5}));

	for (int state : {int(GBuildingNode::ES_SERVING), int(GBuildingNode::ES_FEATURE)}) {
		camp->setState(state, nullptr);
		sendGameEvent(bed.Level.get(), new GFeatureReadyEvent(camp));
		EXPECT_EQ(camp->getState(), state);
		// Only with the second argument true does the event end the state; the plain form must not
		// cut a running job short.
		sendGameEvent(bed.Level.get(), new GFeatureReadyEvent(camp, true));
		EXPECT_EQ(camp->getState(), GBuildingNode::ES_IDLE);
	}
}

TEST(GameLevelLetters, ALetterShowsItsAmountExpiresAndIsCollected)
{
	struct SCase
	{
		const char* What;
		bool Click;
		bool StopOperating;
		int Steps;
		bool Paid;
	};
	const SCase cases[] = {
		{"collected by a click", true, false, 1, true},
		{"expires after its wait", false, false, 50, false},
		{"expires when the building stops operating", false, true, 2, false},
	};
	for (const SCase& row : cases) {
		SCOPED_TRACE(row.What);
		CEconomyBed bed("<int Name=\"DayLength\" Value=\"1000\"/>");
		// The text is set here so that the letter shows a dollar sign followed by the amount,
		// whatever dictionary the bed has loaded.
		bed.application()->getTextDictionary()->set("MoneyDollar", L"$#p");
		GBuildingNode* camp = bed.placeAs("Place1", makeBuilding(hut("Hut")), true);
		bed.Level->recalculate();
		GLevelModifierValues& modifiers = bed.Level->getLevelConfiguration()->getModifierValues();
		// no letters unless the level allows them
		sendGameEvent(bed.Level.get(), new GLetterRequestEvent({}, {}, {10.f, 10.f}, {1000.f, 1000.f}));
		EXPECT_TRUE(bed.Level->getLetters().empty());
		// Set after the recalculation, since that would reset it.
		modifiers.CanReceiveMoneyLetters = true;
		korvix::test::CScopedRandom random;
		// The level draws one number before the ratio, so the twin has to skip it.
		random.twin().next();
		const float ratio = 10.f + 20.f * random.twin().nextFloat();
		// The amount is a multiple of 100 and at least 100. An income of 150 and a ratio of 21
		// give 150 * 0.01 * 21 + 1 = 32.5, rounded down to 32, so 3200.
		const int amount = static_cast<int>(100.f * std::floor(camp->getIncome() * 0.01f * ratio + 1.f));
		bed.Cues.take();
		// The wait of 1000.4 ms is over after 50 steps of 20 ms. If the fraction counted, a 51st
		// would be needed.
		sendGameEvent(bed.Level.get(), new GLetterRequestEvent({}, {}, {10.f, 30.f}, {1000.4f, 1000.4f}));
		ASSERT_EQ(bed.Level->getLetters().size(), 1u);
		BaseNode* letter = bed.Level->findLetter(camp);
		ASSERT_TRUE(letter);
		EXPECT_EQ(letter->getParent(), camp);
		// While a letter waits, the building does not ask for the focus; it does so again once the
		// letter is gone.
		EXPECT_FALSE(camp->wantsFocus());
		auto* text = dynamic_cast<TextNode*>(letter->findChild(NameId("Text"), 1));
		ASSERT_TRUE(text);
		EXPECT_EQ(text->getText(), L"$" + formatThousands(amount, L','));
		// one letter per building
		sendGameEvent(bed.Level.get(), new GLetterRequestEvent({}, {}, {10.f, 30.f}, {1000.f, 1000.f}));
		EXPECT_EQ(bed.Level->getLetters().size(), 1u);
		bed.step(1);
		EXPECT_EQ(bed.Cues.count("MoneyLetter"), 1);
		const float money = bed.Level->getMoney();
		// Done after the first step, so that the letter is seen to arrive before its building
		// fails.
		if (row.StopOperating)
			camp->setProblem(GBuildingNode::EP_BROKEN);
		if (row.Click) {
			// The click goes to the building and not to the letter. It collects the money and must
			// not select the building, as the check of getSelected() shows.
			CScopedEvent<CEventControlActivated> pressed(camp);
			EXPECT_TRUE(bed.Level->onEvent(pressed.get()));
		} else {
			// one step was run: the letter is still there one step before its end
			bed.step(row.Steps - 2);
			EXPECT_EQ(bed.Level->getLetters().size(), 1u);
			bed.step(1);
		}
		EXPECT_TRUE(bed.Level->getLetters().empty());
		EXPECT_EQ(bed.Level->getMoney(), row.Paid ? money + amount : money);
		EXPECT_EQ(bed.Level->getSelected(), nullptr);
		EXPECT_TRUE(camp->wantsFocus());
		// The time since the last letter starts again whether the money was collected or lost.
		EXPECT_EQ(camp->getTimeSinceLetter(), 0);
		// Gives the letter time to leave. The money was there before these steps, so it does not
		// wait for that.
		bed.step(30);
		EXPECT_EQ(bed.Cues.count("ObjFound"), row.Paid ? 1 : 0);
		// the letter has left its place
		EXPECT_FALSE(camp->findChild(NameId("MoneyLetter"), 1));
	}
}

TEST(GameLevelObjectives, TheCheckHintsBlocksAndCompletesOnce)
{
	const std::string income = "<Objective Type=\"Income\" Value=\"1\"/>";
	const std::string guests = "<Objective Type=\"GuestsCount\" Value=\"1\"/>";
	const std::string money = "<Objective Type=\"Money\" Value=\"1000000\"/>";
	struct SCase
	{
		const char* What;
		std::string Objectives;
		std::wstring Hint;
		bool Complete;
	};
	// A hint appears only if exactly one objective is left, and not for the one that counts
	// buildings.
	const SCase cases[] = {
		{"two left: no hint", money + "<Objective Type=\"Workers\" Value=\"100\"/>" + income, L"", false},
		{"one left: its hint", income + money + guests, L"%GamePlay_CompleteHintMoney%", false},
		{"one building objective left: no hint", income + "<Objective Type=\"HaveTypedBuildingsCount\" Value=\"9\"/>",
			L"", false},
		{"all met", income + guests, L"", true},
	};
	for (const SCase& row : cases) {
		SCOPED_TRACE(row.What);
		CEconomyBed bed;
		// Replaces the objective out of reach that the bed had set, since these cases have to be
		// able to complete.
		bed.Level->setLevelConfiguration(
			makeLevelConfiguration("", "<Objectives>" + row.Objectives + "</Objectives>").get());
		// One hut brings both income and guests, which meets the two objectives of value 1 but
		// neither the money nor the workers.
		bed.placeAs("Place1", makeBuilding(hut("Hut")), true);
		bed.Posted->Events.clear();
		bed.Level->recalculate();
		bed.advance(10);
		EXPECT_EQ(bed.Level->getHint(), row.Hint);
		EXPECT_EQ(bed.Level->areObjectivesComplete(), row.Complete);
		EXPECT_EQ(bed.posted(GLevelCompletedEvent::TypeId), row.Complete ? 1 : 0);
		// later checks are silent and the step stands still
		bed.Level->recalculate();
		const float elapsed = bed.Level->getElapsedTime();
		bed.step(2);
		EXPECT_EQ(bed.posted(GLevelCompletedEvent::TypeId), row.Complete ? 1 : 0);
		// A completed level no longer takes time, while an open one adds 2 * 20 = 40 ms.
		EXPECT_EQ(bed.Level->getElapsedTime(), row.Complete ? elapsed : elapsed + 40.f);
	}
}

TEST(GameLevelObjectives, BrokenAndDirtyPlacesBlockTheCompletion)
{
	struct SCase
	{
		const char* What;
		int CampProblem;
		int CampState;
		int GardenProblem;
		std::wstring Hint;
	};
	// The first hint stands for both troubles, the second for a breakdown alone and the third for
	// dirt alone. A place under repair counts as broken although its problem is already 0, but one
	// that needs restoring blocks nothing.
	const SCase cases[] = {
		{"broken and dirty", GBuildingNode::EP_BROKEN, GBuildingNode::ES_IDLE, GBuildingNode::EP_DIRTY,
			L"%GamePlay_CompleteBlocked1Hint%"},
		{"broken", GBuildingNode::EP_BROKEN, GBuildingNode::ES_IDLE, 0, L"%GamePlay_CompleteBlocked2Hint%"},
		{"in a repair", 0, GBuildingNode::ES_WORK, 0, L"%GamePlay_CompleteBlocked2Hint%"},
		{"dirty", 0, GBuildingNode::ES_IDLE, GBuildingNode::EP_DIRTY, L"%GamePlay_CompleteBlocked3Hint%"},
		{"needs restoring without a job", GBuildingNode::EP_NEEDS_RESTORING, GBuildingNode::ES_IDLE, 0, L""},
	};
	for (const SCase& row : cases) {
		SCOPED_TRACE(row.What);
		CEconomyBed bed;
		bed.Level->setLevelConfiguration(makeLevelConfiguration("").get());
		GBuildingNode* camp = bed.placeAs("Place1", makeBuilding(hut("Hut")), true);
		GBuildingNode* garden = bed.placeAs("Place2", makeBuilding(hut("Garden", 1, 2)), true);
		camp->setProblem(row.CampProblem);
		camp->setState(row.CampState, nullptr);
		garden->setProblem(row.GardenProblem);
		bed.Posted->Events.clear();
		bed.Level->recalculate();
		bed.advance(10);
		EXPECT_EQ(bed.Level->getHint(), row.Hint);
		// The objectives count as met while a place is still in trouble; only the event that
		// announces the completion is held back.
		EXPECT_TRUE(bed.Level->areObjectivesComplete());
		EXPECT_EQ(bed.posted(GLevelCompletedEvent::TypeId), row.Hint.empty() ? 1 : 0);
		// mended, the next recalculation completes the level
		camp->setProblem(0);
		camp->setState(GBuildingNode::ES_IDLE, nullptr);
		garden->setProblem(0);
		bed.Level->recalculate();
		bed.advance(10);
		EXPECT_EQ(bed.Level->getHint(), L"");
		// The total is 1 in every row: the event comes either with the first recalculation or
		// after the mending, and not twice.
		EXPECT_EQ(bed.posted(GLevelCompletedEvent::TypeId), 1);
	}
}

TEST(GameLevelObjectives, TheFirstLevelCompletesWithItsPlacesOwnedAndBuilt)
{
	CFieldBed bed;
	ASSERT_TRUE(bed.Level);
	CSmartPointer<CGameEventRecorder> posted = CSmartPointer<CGameEventRecorder>::adopt(new CGameEventRecorder());
	bed.game()->getLevelSceneManager()->addPreListener(posted.get());
	GBuildingsConfiguration* buildings = bed.game()->getBuildingsConfiguration();
	const auto build = [&](const char* place, const char* name) {
		GBuildingNode* found = bed.place(place);
		// The lambda returns nothing, as ASSERT_TRUE requires. A missing place leaves only the
		// lambda, and the test goes on.
		ASSERT_TRUE(found) << place;
		found->setOwned(true);
		found->setConfiguration(buildings->find(NameId(name)), false);
	};
	build("Place1", "Camping2");
	build("Place2", "Camping1");
	build("Place3", "Garden");
	build("Place4", "Statue");
	build("Place5", "Cafe");
	build("Place6", "Camping1");
	// The buildings are set directly and no job has run, so the history entry that a job would
	// leave is added by hand.
	bed.Level->addHistory(GHistoryRecord::EA_BUILT, NameId("Camping2"), NameId("Place1"));
	bed.Level->recalculate();
	EXPECT_FALSE(bed.Level->areObjectivesComplete());
	// the rest: the statue lit, the money, the workers and the guests
	bed.place("Place4")->activateFeature(0);
	sendGameEvent(bed.Level.get(), new GFeatureIncomeEvent(bed.place("Place4"), 1000000.f));
	sendGameEvent(bed.Level.get(), new GResourcesReturnedEvent(bed.place("Place4"), 0.f, 0));
	// A training of 0 ms still needs a step to fall below zero, so the workers come only with the
	// run that follows.
	bed.Level->startWorkersTraining(0.f, 5);
	bed.run(2000);
	// Taken off by hand, because this test uses the plain bed, which knows nothing of the
	// recorder.
	bed.game()->getLevelSceneManager()->removePreListener(posted.get());
	std::wstring missing;
	// Gathers the progress texts of the unmet objectives, so that a failure says what is still
	// missing.
	if (GObjectives* objectives = bed.Level->getLevelConfiguration()->getObjectives())
		for (size_t i = 0; i < objectives->getCount(); ++i)
			if (!objectives->getObjective(i)->isComplete(*bed.Level))
				missing += objectives->getObjective(i)->progressText(*bed.Level) + L" ";
	EXPECT_TRUE(bed.Level->areObjectivesComplete()) << std::string(missing.begin(), missing.end());
	int completed = 0;
	for (const CGameEventRecorder::SEvent& event : posted->Events)
		completed += event.TypeId == GLevelCompletedEvent::TypeId ? 1 : 0;
	EXPECT_EQ(completed, 1);
}

} // namespace
} // namespace quellbay::test
