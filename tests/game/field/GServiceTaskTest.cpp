/*
 * Checks how service and feature tasks of a building run in time: when they end, which events they
 * post and what their progress bar shows. A CTaskBed supplies the level, the place and an event
 * recorder; a test makes a task, hands it to the place with setState and drives it with bed.step,
 * 20 ms at a time, until that returns false. The feature task also needs the place's own ticks,
 * because the active period runs there. The numbers compared with the recorder are event type ids.
 */
#include "game/field/GFeatureTask.h"
#include "game/field/GServiceRepairTask.h"
#include "game/field/GServiceTask.h"
#include "game/level/GGameEvents.h"
#include "tests/game/field/BuildingTaskFixtures.h"

#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

// Whether each feature-ready event the level is handed ends a service trip.
class CTripEndRecorder : public IEventListener
{
public:
	CTripEndRecorder() { CategoryMask = EEC_GAME; }
	bool onEvent(CEvent* event) override
	{
		if (auto* ready = dynamic_cast<GFeatureReadyEvent*>(event))
			Flags.push_back(ready->endsServiceTrip());
		return false;
	}
	std::vector<bool> Flags;
};

TEST(ServiceTask, TheProviderIsReadyOnTheStepPastItsTripTime)
{
	CTaskBed bed;
	auto tripEnds = CSmartPointer<CTripEndRecorder>::adopt(new CTripEndRecorder());
	bed.Level->addPreListener(tripEnds.get());
	// If this factor of 3 were applied, the 2000 ms trip would end after 34 steps; the 100 steps
	// below show that it is not.
	bed.setBuildTimeM(3.f);
	auto task = CSmartPointer<GServiceTask>::adopt(new GServiceTask(bed.Level.get(), bed.Place, bed.templates()));
	bed.Place->setState(GBuildingNode::ES_SERVING, task.get());
	ASSERT_TRUE(bed.bar());
	// real time: 100 steps make the 2000 ms, still a full bar
	for (int i = 0; i < 100; ++i)
		ASSERT_TRUE(bed.step(*task)) << i;
	EXPECT_FLOAT_EQ(bed.bar()->getValue(), 1.f);
	EXPECT_TRUE(bed.Recorder->Events.empty());
	// Step 101 brings the time to 2020 ms. Exactly 2000 is not yet the end, so the task compares
	// strictly.
	EXPECT_FALSE(bed.step(*task));
	ASSERT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4105}));
	EXPECT_EQ(bed.Recorder->Events[0].Building.get(), bed.Place);
	ASSERT_EQ(tripEnds->Flags.size(), 1u);
	EXPECT_TRUE(tripEnds->Flags[0]);
	// tripEnds was declared after bed and is destroyed before it, so it is taken off the level
	// first.
	bed.Level->removePreListener(tripEnds.get());
	EXPECT_FALSE(bed.bar());
	// it listens to nothing and cannot be aborted
	task->abort();
	EXPECT_EQ(bed.Recorder->Events.size(), 1u);
}

// Makes the task and puts the place to work with it. The caller gets a reference of its own, so
// the task can still be read once the place has let go. A null path means a visit without a bus.
CSmartPointer<GServiceRepairTask> startServiceRepair(CTaskBed& bed, GLevelPath* path)
{
	auto task = CSmartPointer<GServiceRepairTask>::adopt(
		new GServiceRepairTask(bed.Level.get(), bed.Place, bed.cargos(), bed.templates(), path));
	bed.Place->setState(GBuildingNode::ES_WORK, task.get());
	return task;
}

// The first step starts the work without counting, so 200 ms are left after it. Ten more steps
// bring that to 0 and the next one below it, which posts the event: 11 steps. With the factor of 2
// applied it would take 6.
TEST(ServiceRepairTask, WithoutABusTheVisitCountsFromTheSecondStepAndEndsTwoStepsAfterTheWork)
{
	CTaskBed bed("<float Name=\"RepairTime\" Value=\"200\"/><float Name=\"ServeTime\" Value=\"200\"/>");
	bed.setBuildTimeM(2.f);
	auto task = startServiceRepair(bed, nullptr);
	bed.step(*task);
	EXPECT_FLOAT_EQ(task->getRemaining(), 200.f);
	// 200 ms of real time used up on step 11, below it on 12
	EXPECT_EQ(bed.stepsUntil(*task, [&] { return !bed.Recorder->Events.empty(); }), 11);
	EXPECT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4104}));
	EXPECT_FALSE(bed.bar());
	EXPECT_TRUE(bed.step(*task));
	EXPECT_FALSE(bed.step(*task));
	task->abort();
	EXPECT_EQ(bed.Recorder->Events.size(), 1u);
}

TEST(ServiceRepairTask, TheBusComesAtItsOwnSpeedAndDrivesBackTheSameWay)
{
	CTaskBed bed("<float Name=\"RepairTime\" Value=\"100\"/><float Name=\"ServeTime\" Value=\"100\"/>");
	auto task = startServiceRepair(bed, bed.carPath("<p p=\"100,300\"/><p p=\"280,300\"/>"));
	bed.Cues.record(bed.application()->getSoundManager());
	ASSERT_TRUE(task->getBus());
	// Held here because the task lets go of the bus at its end, and its parent is still read after
	// that.
	CSmartPointer<GPathMovableNode> bus(task->getBus());
	EXPECT_FLOAT_EQ(bus->getVelocity(), 180.f);
	EXPECT_FALSE(bus->getTrafficController());
	EXPECT_EQ(bed.Cues.count("Bus"), 0);
	// 180 px at 180 px/s
	EXPECT_EQ(bed.stepsUntil(*task, [&] { return task->getVisitState() == GBusVisitTask::EVS_WORKING; }), 50);
	bed.stepsUntil(*task, [&] { return task->getVisitState() == GBusVisitTask::EVS_LEAVING; });
	ASSERT_EQ(bus->getRoute().size(), 2u);
	EXPECT_EQ(bus->getRoute().back(), irr::core::vector2df(280.f, 300.f));
	EXPECT_EQ(bus->getFinishName(), NameId("MovingFrom"));
	EXPECT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4104}));
	// back at the start after 50 steps, gone on that step
	EXPECT_EQ(bed.runToEnd(*task), 50);
	EXPECT_FALSE(bus->getParent());
}

// Progress is 1 - remaining / ServeTime, kept within 0 to 1. RepairTime 200 against 400 starts at
// 0.5 and stands at 0.75 with 100 left; 800 against 400 gives -1, shown as 0, and is still 0 with
// 400 left.
struct SBarCase
{
	const char* RepairTime;
	const char* ServeTime;
	float AtStart;
	float AfterHalfTheVisit;
};

class ServiceRepairBar : public testing::TestWithParam<SBarCase>
{
};

TEST_P(ServiceRepairBar, TheBarRunsAgainstServeTimeWithinZeroToOne)
{
	CTaskBed bed(std::string("<float Name=\"RepairTime\" Value=\"") + GetParam().RepairTime +
		"\"/><float Name=\"ServeTime\" Value=\"" + GetParam().ServeTime + "\"/>");
	auto task = startServiceRepair(bed, nullptr);
	EXPECT_FLOAT_EQ(task->getProgress(), GetParam().AtStart);
	// Half of each RepairTime is a multiple of the 20 ms step, so the wait stops exactly on it;
	// another length could overshoot and miss the expected value.
	const float half = task->getRemaining() / 2.f;
	bed.stepsUntil(*task, [&] { return task->getRemaining() <= half; });
	EXPECT_NEAR(task->getProgress(), GetParam().AfterHalfTheVisit, 1e-4f);
	ASSERT_TRUE(bed.bar());
	EXPECT_NEAR(bed.bar()->getValue(), GetParam().AfterHalfTheVisit, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(BuildingTasks, ServiceRepairBar,
	testing::Values(SBarCase{"400", "400", 0.f, 0.5f}, SBarCase{"800", "400", 0.f, 0.f},
		SBarCase{"200", "400", 0.5f, 0.75f}));

const char* const Attraction = "<int Name=\"Type\" Value=\"3\"/>";
const char* const AttractionFeature = "<ActiveFeature DurationTime=\"200\" RechargeTime=\"1000\"/>";

TEST(FeatureTask, TheBarFollowsTheActivePeriodAndBothStopEventsCome)
{
	CTaskBed bed(Attraction, AttractionFeature);
	// bought restored
	bed.Place->setProblem(GBuildingNode::EP_NONE);
	auto task = CSmartPointer<GFeatureTask>::adopt(
		new GFeatureTask(bed.Level.get(), bed.Place, bed.cargos(), bed.templates(), 0));
	bed.Place->setState(GBuildingNode::ES_FEATURE, task.get());
	EXPECT_EQ(bed.Place->getFeatureState(0), 1);
	ASSERT_TRUE(bed.Place->isOperating());
	ASSERT_TRUE(bed.bar());
	EXPECT_TRUE(bed.step(*task));
	EXPECT_FLOAT_EQ(bed.bar()->getValue(), task->getProgress());

	// the place's own ticks run the period; it posts its stop, the task its own on its next step
	for (int i = 0; i < 5 && bed.Place->getFeatureState(0) == 1; ++i)
		bed.Place->onTick(50);
	ASSERT_EQ(bed.Place->getFeatureState(0), 2);
	EXPECT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4107}));
	// The place has already posted its 4107 from its ticks. The task finds the period over on this
	// step, posts a second one and ends.
	EXPECT_FALSE(bed.step(*task));
	EXPECT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4107, 4107}));
	EXPECT_EQ(bed.Recorder->Events[1].FeatureIndex, 0);
	EXPECT_EQ(bed.Place->getState(), GBuildingNode::ES_IDLE);
	EXPECT_FALSE(bed.bar());
}

} // namespace
} // namespace quellbay::test
