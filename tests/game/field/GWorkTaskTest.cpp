/*
 * Checks repair and cleaning tasks from their start to their end or abort, with and without a bus
 * that drives to the place. startWork builds the task and hands it to the place; the tests then
 * step it by 20 ms and compare the visit state, the bar, the workers text and the recorded event
 * ids. Two clocks matter here: bed.step moves the task, while bed.advance runs the scene, in which
 * a leaving bus fades out. Step counts are exact, so a change of when counting begins shows up as
 * a count that is one off.
 */
#include "engine/nodes/TextNode.h"
#include "game/field/GCleaningTask.h"
#include "game/field/GRepairTask.h"
#include "game/level/GGameEvents.h"
#include "tests/game/field/BuildingTaskFixtures.h"

#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

// Cleaning takes its length from RepairTime as well, so one text serves both kinds of work.
const char* const TwoSeconds = "<float Name=\"RepairTime\" Value=\"2000\"/>";

enum class EWork
{
	Repair,
	Cleaning
};

struct SWorkCase
{
	const char* Name;
	EWork Work;
	// The event of the finished work. It comes before 4109, which both kinds also post at the end
	// and which is the sole event of an abort.
	int FinishTypeId;
	int32_t ProblemAfterAbort;
};

const SWorkCase WorkCases[] = {
	{"Repair", EWork::Repair, 4102, GBuildingNode::EP_BROKEN},
	{"Cleaning", EWork::Cleaning, 4103, GBuildingNode::EP_DIRTY},
};

// Starts either kind through the base class, so that one test body serves both. The default of
// three workers gives the text "x3". The returned reference keeps the task readable after the
// place has dropped it.
CSmartPointer<GWorkTask> startWork(CTaskBed& bed, EWork work, GLevelPath* path, float materials = 5.f,
	int32_t workers = 3)
{
	GWorkTask* task = nullptr;
	if (work == EWork::Repair)
		task = new GRepairTask(bed.Level.get(), bed.Place, bed.cargos(), bed.templates(), path, materials, workers);
	else
		task = new GCleaningTask(bed.Level.get(), bed.Place, bed.cargos(), bed.templates(), path, materials, workers);
	auto held = CSmartPointer<GWorkTask>::adopt(task);
	bed.Place->setState(GBuildingNode::ES_WORK, task);
	return held;
}

// GoogleTest makes a new fixture object for each test, so no bed is shared between cases.
class WorkTasks : public testing::TestWithParam<SWorkCase>
{
protected:
	CTaskBed bed{TwoSeconds};
};

TEST_P(WorkTasks, WithoutAPathTheWorkStartsAtOnceAndEndsWhenTheTimeIsUp)
{
	auto task = startWork(bed, GetParam().Work, nullptr);
	ASSERT_TRUE(bed.bar());
	EXPECT_TRUE(bed.bar()->isVisible());
	EXPECT_FLOAT_EQ(bed.bar()->getValue(), 0.f);

	EXPECT_TRUE(bed.step(*task));
	EXPECT_EQ(task->getVisitState(), GBusVisitTask::EVS_WORKING);
	ASSERT_TRUE(bed.Place->getWorkersText());
	EXPECT_TRUE(bed.Place->getWorkersText()->isVisible());
	EXPECT_EQ(bed.Place->getWorkersText()->getText(), L"x3");
	// One step of 20 ms out of 2000: without a bus the first step already counts.
	EXPECT_FLOAT_EQ(bed.bar()->getValue(), 0.01f);

	// 100 steps of 20 ms bring the counted time to 2000
	EXPECT_EQ(bed.runToEnd(*task), 99);
	EXPECT_EQ(bed.Recorder->typeIds(), (std::vector<int>{GetParam().FinishTypeId, 4109}));
	EXPECT_EQ(bed.Recorder->Events[1].Building.get(), bed.Place);
	EXPECT_FALSE(bed.bar());
	EXPECT_FALSE(bed.Place->getWorkersText()->isVisible());
	EXPECT_FALSE(task->update(20));
	EXPECT_EQ(bed.Recorder->Events.size(), 2u);
}

TEST_P(WorkTasks, AnAbortGivesEverythingBackOnceAndPutsTheProblemBack)
{
	auto task = startWork(bed, GetParam().Work, nullptr);
	bed.step(*task);
	task->abort();
	EXPECT_EQ(bed.Place->getState(), GBuildingNode::ES_IDLE);
	EXPECT_EQ(bed.Place->getProblem(), GetParam().ProblemAfterAbort);
	EXPECT_FALSE(bed.Place->getWorkersText()->isVisible());
	ASSERT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4109}));

	task->abort();
	EXPECT_FALSE(bed.step(*task));
	EXPECT_EQ(bed.Recorder->Events.size(), 1u);
}

TEST_P(WorkTasks, AnAbortAfterTheEndDoesNothing)
{
	auto task = startWork(bed, GetParam().Work, nullptr);
	bed.runToEnd(*task);
	bed.Recorder->Events.clear();
	task->abort();
	EXPECT_TRUE(bed.Recorder->Events.empty());
	EXPECT_EQ(bed.Place->getProblem(), GBuildingNode::EP_NONE);
}

INSTANTIATE_TEST_SUITE_P(BuildingTasks, WorkTasks, testing::ValuesIn(WorkCases),
	[](const testing::TestParamInfo<SWorkCase>& info) { return std::string(info.param.Name); });

TEST(WorkTask, BuildTimeMScalesTheCountedTimeOnEveryStep)
{
	CTaskBed bed(TwoSeconds);
	// At factor 2, 25 steps of 20 ms count 1000 ms; the other 1000 ms take 50 steps at factor 1.
	bed.setBuildTimeM(2.f);
	auto task = startWork(bed, EWork::Repair, nullptr);
	EXPECT_EQ(bed.stepsUntil(*task, [&] { return task->getElapsed() >= 1000.f; }), 25);
	// read anew: from here on at the normal pace
	bed.setBuildTimeM(1.f);
	EXPECT_EQ(bed.runToEnd(*task), 50);
}

TEST(WorkTask, ANoLengthJobEndsOnItsFirstStepWithAFullBar)
{
	CTaskBed bed("<float Name=\"RepairTime\" Value=\"0\"/>");
	auto task = startWork(bed, EWork::Repair, nullptr);
	// A job of length 0 counts as done, where elapsed / length would be 0 / 0.
	EXPECT_FLOAT_EQ(task->getProgress(), 1.f);
	EXPECT_FALSE(bed.step(*task));
	EXPECT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4102, 4109}));
}

TEST(WorkTask, AOnePointCarPathRunsWithoutABus)
{
	CTaskBed bed(TwoSeconds);
	const uint32_t cargos = bed.cargos()->getChildCount();
	auto task = startWork(bed, EWork::Cleaning, bed.carPath("<p p=\"10,10\"/>"));
	EXPECT_FALSE(task->getBus());
	EXPECT_EQ(bed.cargos()->getChildCount(), cargos);
	EXPECT_EQ(task->getVisitState(), GBusVisitTask::EVS_ARRIVED);
	bed.step(*task);
	EXPECT_EQ(task->getVisitState(), GBusVisitTask::EVS_WORKING);
	EXPECT_EQ(bed.Cues.count("Bus"), 0);
}

TEST(WorkTask, TheBusDrivesThereTheWorkStartsOnArrivalAndTheBusLeaves)
{
	CTaskBed bed(TwoSeconds);
	GLevelPath* path = bed.carPath("<p p=\"100,300\"/><p p=\"170,300\"/>");
	auto task = startWork(bed, EWork::Repair, path);
	bed.Cues.record(bed.application()->getSoundManager());
	ASSERT_TRUE(task->getBus());
	GPathMovableNode* bus = task->getBus();
	EXPECT_EQ(bus->getParent(), bed.cargos());
	EXPECT_TRUE(bus->isVisible());
	EXPECT_FLOAT_EQ(bus->getVelocity(), 140.f);
	EXPECT_TRUE(bus->getTrafficController());
	EXPECT_EQ(bed.Cues.count("Bus"), 1);
	EXPECT_EQ(task->getVisitState(), GBusVisitTask::EVS_DRIVING);

	// 70 px at 140 px/s: the bus is there after 500 ms and the work starts on that step
	EXPECT_EQ(bed.stepsUntil(*task, [&] { return task->getVisitState() == GBusVisitTask::EVS_WORKING; }), 25);
	EXPECT_FLOAT_EQ(task->getElapsed(), 20.f);
	EXPECT_EQ(bed.Place->getWorkersText()->getText(), L"x3");
	// The arrival step has counted its 20 ms. The two steps here and the one after the fade make
	// four, which leaves 96 of the 100.
	bed.step(*task);
	bed.step(*task);
	EXPECT_EQ(task->getVisitState(), GBusVisitTask::EVS_LEAVING);
	// its departure fades out in the scene's time
	CSmartPointer<GPathMovableNode> leaving(bus);
	// This runs the scene's clock without counting any work. The task lets go of the bus on its
	// own next step, not when the fade ends.
	bed.advance(600);
	EXPECT_EQ(task->getVisitState(), GBusVisitTask::EVS_GONE);
	bed.step(*task);
	EXPECT_FALSE(task->getBus());
	EXPECT_FALSE(leaving->getParent());
	EXPECT_FALSE(leaving->getTrafficController());
	EXPECT_EQ(bed.runToEnd(*task), 100 - 4);
	EXPECT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4102, 4109}));
}

TEST(WorkTask, ABusWithoutADepartureStateStallsNoStep)
{
	CTaskBed bed(TwoSeconds);
	auto task = startWork(bed, EWork::Repair, bed.carPath("<p p=\"100,300\"/><p p=\"102,300\"/>"));
	ASSERT_TRUE(task->getBus());
	// With no states left there is no departure to play, so the visit has to reach EVS_GONE by
	// itself instead of waiting in EVS_LEAVING.
	task->getBus()->removeAllStates();
	bed.stepsUntil(*task, [&] { return task->getVisitState() == GBusVisitTask::EVS_LEAVING ||
								   task->getVisitState() == GBusVisitTask::EVS_GONE; });
	EXPECT_EQ(task->getVisitState(), GBusVisitTask::EVS_GONE);
	bed.step(*task);
	EXPECT_FALSE(task->getBus());
}

// Reports its own destruction, which shows the test that no reference is left. Freed must point to
// a live bool before the object goes, as the destructor writes through it.
class CWatchedRepair : public GRepairTask
{
public:
	using GRepairTask::GRepairTask;
	~CWatchedRepair() override { *Freed = true; }
	bool* Freed = nullptr;
};

TEST(WorkTask, AFinishedTaskLeavesNoListenerAndIsFreedWithItsBusAndBar)
{
	CTaskBed bed("<float Name=\"RepairTime\" Value=\"100\"/>");
	const uint32_t cargos = bed.cargos()->getChildCount();
	const uint32_t placeChildren = bed.Place->getChildCount();
	bool freed = false;
	auto* raw = new CWatchedRepair(bed.Level.get(), bed.Place, bed.cargos(), bed.templates(),
		bed.carPath("<p p=\"100,300\"/><p p=\"240,300\"/>"), 1.f, 1);
	raw->Freed = &freed;
	auto task = CSmartPointer<GRepairTask>::adopt(raw);
	bed.Place->setState(GBuildingNode::ES_WORK, raw);
	ASSERT_TRUE(task->getBus());
	EXPECT_EQ(bed.cargos()->getChildCount(), cargos + 1);
	EXPECT_EQ(bed.Place->getChildCount(), placeChildren + 1);

	// the job ends while its bus still leaves
	// there after 50 steps, 100 ms of work counted from that step on; driven
	// here, not by the bed, which would hold it
	int steps = 1;
	// steps starts at 1 because the loop does not count the last update, the one that returns
	// false. 140 px at 140 px/s take 50 steps; step 50 already counts 20 ms, so the 100 ms are
	// reached on step 54.
	while (task->update(20) && steps <= 2000)
		++steps;
	EXPECT_EQ(steps, 50 + 4);
	EXPECT_TRUE(task->getBus());
	task->leave();
	EXPECT_EQ(bed.cargos()->getChildCount(), cargos);
	EXPECT_EQ(bed.Place->getChildCount(), placeChildren);
	EXPECT_FALSE(bed.Place->getTask());
	// The place dropped its task in leave, so this gives up the last reference.
	task = nullptr;
	EXPECT_TRUE(freed);
}

TEST(WorkTask, TheLevelsCarPathLeadsTheBusToThePlace)
{
	CTaskBed bed(TwoSeconds);
	GLevelPath* path = bed.carPath();
	ASSERT_TRUE(path);
	ASSERT_GE(path->getPoints().size(), 2u);
	auto task = startWork(bed, EWork::Repair, path);
	ASSERT_TRUE(task->getBus());
	// Relies on the visit states being declared in the order in which a visit passes them.
	EXPECT_LT(bed.stepsUntil(*task, [&] { return task->getVisitState() >= GBusVisitTask::EVS_ARRIVED; }), 2000);
	EXPECT_LT(bed.runToEnd(*task), 2000);
	EXPECT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4102, 4109}));
}

} // namespace
} // namespace quellbay::test
