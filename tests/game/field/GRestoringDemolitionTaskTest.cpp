/*
 * Runs restoring and demolition jobs step by step on one place and checks their timing, pictures,
 * events and aborts. A fixture's start() creates the task and puts the place into the state the
 * level's action would, and the tests then call step or runToEnd. Time counts down in 20 ms steps
 * scaled by a build time factor, and a job ends when its time falls below 0. An abort restores the
 * place, and after it the task does nothing more.
 */
#include "engine/nodes/TextNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/sound/CSoundManager.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/State.h"
#include "game/field/GDemolitionTask.h"
#include "game/field/GRestoringTask.h"
#include "game/level/GGameEvents.h"
#include "tests/game/field/BuildingTaskFixtures.h"

#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

// The length of the "Restoring" animator of the place's building picture.
uint32_t restoringLength(GBuildingNode* place)
{
	ControlNode* root = place->getTemplateRoot();
	BaseNode* building = root ? root->findChild(NameId("Building"), 1) : nullptr;
	State* restoring = building ? building->getState(NameId("Restoring")) : nullptr;
	KeyFrame* frames = restoring ? castIfKind<KeyFrame>(restoring->itemAt(0)) : nullptr;
	// The time of the second key frame is taken as the length. A missing link anywhere in the
	// chain gives 0, which SetUp rules out for the picture used here.
	return frames && frames->getFrames().size() > 1 ? frames->getFrames()[1].T : 0;
}

class RestoringTask : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(bed.Place);
		bed.Place->setTemplateName("Statue");
		ASSERT_GT(restoringLength(bed.Place), 0u);
	}
	CSmartPointer<GRestoringTask> start()
	{
		auto task = CSmartPointer<GRestoringTask>::adopt(
			new GRestoringTask(bed.Level.get(), bed.Place, bed.cargos(), bed.templates(), nullptr, 7.f, 4));
		// The place has to know its task before the first step, as the tests read the workers text
		// and the state from the place.
		bed.Place->setState(GBuildingNode::ES_WORK, task.get());
		return task;
	}

	CTaskBed bed{"<float Name=\"BuildTime\" Value=\"6000\"/>"};
};

TEST_F(RestoringTask, TheAnimationLastsWhatIsLeftAndTheJobEndsWithIt)
{
	bed.setBuildTimeM(1.5f);
	auto task = start();
	// The animation is fitted to the real time left: 6000 / 1.5 = 4000 ms.
	EXPECT_EQ(restoringLength(bed.Place), 4000u);
	EXPECT_TRUE(bed.step(*task));
	EXPECT_EQ(bed.Place->getWorkersText()->getText(), L"x4");
	// 30 ms counted a step: 6000 is used up on step 200, below it on 201
	EXPECT_EQ(bed.runToEnd(*task), 200);
	EXPECT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4102, 4109}));
	EXPECT_FALSE(bed.bar());
}

TEST_F(RestoringTask, AChangedBuildTimeMRetimesTheRestOfTheAnimation)
{
	auto task = start();
	EXPECT_EQ(restoringLength(bed.Place), 6000u);
	for (int i = 0; i < 100; ++i)
		bed.step(*task);
	// 100 steps of 20 ms use up 2000 of the 6000.
	EXPECT_FLOAT_EQ(task->getRemaining(), 4000.f);
	bed.setBuildTimeM(2.f);
	bed.step(*task);
	// The new length comes from the time left before this step is counted, 4000 / 2 = 2000. The
	// step then takes 20 * 2 = 40, which leaves 3960.
	EXPECT_EQ(restoringLength(bed.Place), 2000u);
	EXPECT_FLOAT_EQ(task->getRemaining(), 3960.f);
}

TEST_F(RestoringTask, ABuildTimeMOfZeroKeepsTheLengthsAndCountsNoTime)
{
	bed.setBuildTimeM(0.f);
	auto task = start();
	// A factor of 0 cannot be divided by, so the animation keeps the length it came with.
	EXPECT_EQ(restoringLength(bed.Place), 1000u);
	for (int i = 0; i < 10; ++i)
		EXPECT_TRUE(bed.step(*task));
	EXPECT_FLOAT_EQ(task->getRemaining(), 6000.f);
	EXPECT_FLOAT_EQ(task->getProgress(), 0.f);
}

TEST_F(RestoringTask, AnAbortPutsProblemThreeBackAndGivesEverythingBack)
{
	auto task = start();
	bed.step(*task);
	task->abort();
	EXPECT_EQ(bed.Place->getProblem(), GBuildingNode::EP_NEEDS_RESTORING);
	EXPECT_EQ(bed.Place->getState(), GBuildingNode::ES_IDLE);
	// An aborted job sends the closing event alone, without the one that precedes it when the job
	// runs to its end.
	ASSERT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4109}));
	task->abort();
	// A second abort and a late step are harmless: the step reports the job as over and no further
	// event is sent.
	EXPECT_FALSE(bed.step(*task));
	EXPECT_EQ(bed.Recorder->Events.size(), 1u);
}

TEST(RestoringTaskWithoutTime, ABuildTimeOfZeroShowsAFullBar)
{
	CTaskBed bed("<float Name=\"BuildTime\" Value=\"0\"/>");
	auto task = CSmartPointer<GRestoringTask>::adopt(
		new GRestoringTask(bed.Level.get(), bed.Place, bed.cargos(), bed.templates(), nullptr, 0.f, 1));
	// With a total of 0 there is no share to calculate, so the progress counts as full and the
	// first step ends the job.
	EXPECT_FLOAT_EQ(task->getProgress(), 1.f);
	EXPECT_FALSE(bed.step(*task));
}

const char* const Demolished = "<float Name=\"DestroyTime\" Value=\"3000\"/><int Name=\"DestroyWorkersCost\" Value=\"2\"/>"
							   "<int Name=\"Type\" Value=\"3\"/>";

class DemolitionTask : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(bed.Place);
		bed.Place->setTemplateName("Statue");
	}
	CSmartPointer<GDemolitionTask> start(GLevelPath* path = nullptr)
	{
		auto task = CSmartPointer<GDemolitionTask>::adopt(
			new GDemolitionTask(bed.Level.get(), bed.Place, bed.cargos(), bed.templates(), path));
		// as the demolish action does: the demolished building becomes the previous one
		bed.Place->saveStateForTask();
		// The state is saved first because the configuration set next replaces the building that
		// an abort has to bring back.
		bed.Place->setState(GBuildingNode::ES_DEMOLITION, task.get());
		bed.Place->setConfiguration(makeBuilding("<string Name=\"Name\" Value=\"BuildingPlace\"/>").get(), false);
		return task;
	}

	CTaskBed bed{Demolished};
};

TEST_F(DemolitionTask, TheEmptyPlaceShowsUntilTheTimeIsUsedUp)
{
	auto task = start();
	bed.step(*task);
	EXPECT_EQ(bed.Place->getTemplateName(), NameId("BuildingPlace"));
	EXPECT_EQ(bed.Place->getWorkersText()->getText(), L"x" + std::to_wstring(task->getWorkers()));
	// 3000 ms at 20 ms a step are used up after 150 steps. With the one above, the job ends on
	// step 151, when the time drops below 0.
	EXPECT_EQ(bed.runToEnd(*task), 150);
	EXPECT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4108, 4109}));
	EXPECT_FALSE(bed.Place->getWorkersText()->isVisible());
}

TEST_F(DemolitionTask, WithoutABusItsDestroyingCueStopsWithTheJob)
{
	auto task = start();
	bed.track(*task);
	bed.Cues.record(bed.application()->getSoundManager());
	EXPECT_EQ(bed.Cues.count("Destroying"), 1);
	// The cue belongs to the job, so an abort has to end it; it fades out, and therefore still
	// appears among the playing cues below.
	task->abort();
	CSoundManager* sounds = bed.application()->getSoundManager();
	bool fading = false;
	for (const auto& copy : sounds->getPlayingCues())
		fading |= copy->getName() == NameId("Destroying") && copy->getFadeState() == ESCF_OUT;
	EXPECT_TRUE(fading);
}

TEST_F(DemolitionTask, AnAbortBringsTheOldBuildingBack)
{
	auto task = start();
	bed.step(*task);
	task->abort();
	EXPECT_EQ(bed.Place->getConfiguration()->getName(), NameId("Kiosk1"));
	// SetUp had given the place the Statue template, so the name after the abort comes from the
	// restored configuration and not from the picture shown before.
	EXPECT_EQ(bed.Place->getTemplateName(), NameId("Kiosk1"));
	EXPECT_EQ(bed.Place->getState(), GBuildingNode::ES_IDLE);
	ASSERT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4109}));
	EXPECT_FALSE(bed.step(*task));
}

TEST(DemolitionTaskWithoutPrevious, AnAbortWithoutAnOldBuildingDoesNothing)
{
	CTaskBed bed;
	auto loose = CSmartPointer<GBuildingNode>::adopt(new GBuildingNode(ContentId()));
	auto task = CSmartPointer<GDemolitionTask>::adopt(
		new GDemolitionTask(bed.Level.get(), loose.get(), bed.cargos(), bed.templates(), nullptr));
	// The case depends on this: saveStateForTask was not called, so there is nothing to go back
	// to.
	ASSERT_FALSE(loose->getPreviousConfiguration());
	task->abort();
	EXPECT_TRUE(bed.Recorder->Events.empty());
	// The abort was ignored rather than carried out, so the job is still running and takes its
	// next step.
	EXPECT_TRUE(bed.step(*task));
}

} // namespace
} // namespace quellbay::test
