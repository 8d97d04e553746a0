/*
 * Follows a building job from the helicopter's flight plan to its finish or its abort. The flight
 * tests check how a place and a random draw choose the direction. The job tests start a task on a
 * prepared place and advance scene time and task together until the helicopter, bus or site
 * reaches a given step. The site waits for both the cargo and the crew before its work counts, so
 * many checks concern which of them comes first. Each started job is kept until the fixture makes
 * it leave.
 */
#include "engine/core/CRandom.h"
#include "engine/core/CScopedEvent.h"
#include "engine/nodes/BaseProgressBarNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/properties/CPropertyDataVector3d.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/State.h"
#include "game/field/GConstructionTask.h"
#include "game/field/GFlightPlan.h"
#include "game/level/GGameEvents.h"
#include "tests/game/field/BuildingTaskFixtures.h"
#include "tests/support/CScopedRandom.h"

#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;
using korvix::test::CScopedRandom;


KeyFrame* moverOf(BaseNode* node, const char* state)
{
	// A missing node, state or animator gives null, so callers test the result before they read
	// frames from it.
	State* found = node ? node->getState(NameId(state)) : nullptr;
	return found ? castIfKind<KeyFrame>(found->findAnimator(NameId("Mover"))) : nullptr;
}

irr::core::vector3df frameValue(const KeyFrame* mover, size_t frame)
{
	const auto* value = dynamic_cast<const CPropertyDataVector3d*>(mover->getFrames()[frame].Values[0].get());
	// A value of another type yields (-1, -1, -1), which makes the comparison fail instead of
	// reading through null.
	return value ? value->getValue() : irr::core::vector3df(-1.f, -1.f, -1.f);
}

struct FlightCase
{
	float x, y;
	// the directions a draw may give, indexed by next() & mask
	std::vector<std::string> directions;
	uint32_t mask;
};

TEST(FlightPlan, TheBandOfThePlaceAndTheDrawChooseTheDirection)
{
	// T = place + (104, -57): the bands are cut at 341/682 and 210/420 of T
	const std::vector<FlightCase> cases = {
		{100.f, 100.f, {"LeftUp"}, 0},
		{400.f, 100.f, {"RightUp", "LeftUp"}, 1},
		{700.f, 100.f, {"RightUp"}, 0},
		{100.f, 300.f, {"LeftUp", "LeftDown"}, 1},
		{400.f, 300.f, {"RightUp", "RightDown", "LeftUp", "LeftDown"}, 3},
		{600.f, 300.f, {"RightUp", "RightDown"}, 1},
		{100.f, 600.f, {"LeftDown"}, 0},
		{400.f, 600.f, {"RightDown", "LeftDown"}, 1},
		{800.f, 600.f, {"RightDown"}, 0},
		// on the cuts: x 341 and y 210 still count as the lower band
		{237.f, 267.f, {"LeftUp"}, 0},
	};
	CScopedRandom random;
	for (const FlightCase& c : cases) {
		for (int draw = 0; draw < 8; ++draw) {
			// A band with one direction takes no draw, so the twin must stand still there.
			// Otherwise the later cases would compare against the wrong number.
			const uint32_t expected = c.mask ? (random.twin().next() & c.mask) : 0;
			const GFlightPlan plan = GFlightPlan::forPlace(irr::core::vector3df(c.x, c.y, 5.f), getRandom());
			EXPECT_EQ(plan.Direction, c.directions[expected]) << c.x << "," << c.y;
			// The target lies 2000 above the place in z: 5 + 2000 = 2005.
			EXPECT_EQ(plan.Target, irr::core::vector3df(c.x + 104.f, c.y - 57.f, 2005.f));
		}
	}
}

TEST(FlightPlan, TheHelicopterComesFromAThousandPixelsAwayAndFliesOn)
{
	struct Turn
	{
		float x, y;
		irr::core::vector3df offset;
	};
	// one place per fixed band: the offset turned by -30, 30, 210 and 150 degrees
	const std::vector<Turn> turns = {
		{700.f, 100.f, {866.025f, -500.f, 0.f}},
		{800.f, 600.f, {866.025f, 500.f, 0.f}},
		{100.f, 100.f, {-866.025f, -500.f, 0.f}},
		{100.f, 600.f, {-866.025f, 500.f, 0.f}},
	};
	for (const Turn& turn : turns) {
		// These four places lie in bands with a single direction, so no number is needed and the
		// generator may be null.
		const GFlightPlan plan = GFlightPlan::forPlace(irr::core::vector3df(turn.x, turn.y, 0.f), nullptr);
		EXPECT_TRUE((plan.Target - plan.Start).equals(turn.offset, 0.01f)) << plan.Direction;
		// The way out has the same offset as the way in: the helicopter crosses the target in a
		// straight line.
		EXPECT_TRUE((plan.Exit - plan.Target).equals(turn.offset, 0.01f)) << plan.Direction;
		// 1000 px in 3333 ms is a speed of 300 px/s, with the fraction of a millisecond dropped.
		EXPECT_EQ(GFlightPlan::legLengthMs(plan.Start, plan.Target), 3333u);
	}
}

class ConstructionTask : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(bed.Place);
		Building = makeBuilding(R"(<string Name="Name" Value="Camping2"/><int Name="Level" Value="2"/>)"
								R"(<int Name="Type" Value="0"/><float Name="BuildTime" Value="4000"/>)");
		// The place is given a past: first Camping1 with its template, then Camping2 as the
		// building under construction. An abort has to find its way back to Camping1.
		Old = makeBuilding(R"(<string Name="Name" Value="Camping1"/><int Name="Level" Value="1"/>)");
		bed.Place->setConfiguration(Old.get(), false);
		bed.Place->setTemplateName("Camping1");
		bed.Place->setConfiguration(Building.get(), false);
	}
	CSmartPointer<GConstructionTask> start(GLevelPath* path = nullptr, TemplateCollectionNode* templates = nullptr,
		bool withTemplates = true)
	{
		// To run a job without templates a caller passes withTemplates as false, since a null
		// templates argument alone still means the bed's own. The 6 materials and 3 workers are
		// what an abort must return.
		auto task = CSmartPointer<GConstructionTask>::adopt(new GConstructionTask(bed.Level.get(), bed.Place,
			Building.get(), bed.cargos(), withTemplates ? bed.templates() : templates, path, 6.f, 3));
		bed.Place->setState(GBuildingNode::ES_CONSTRUCTION, task.get());
		Started.push_back(task);
		return task;
	}
	// as the level does with its tasks: the figures' listener lists let them go
	void TearDown() override
	{
		// The abort test has already called leave() on its jobs, so a second call must do no harm.
		for (const CSmartPointer<GConstructionTask>& task : Started)
			task->leave();
	}
	// Scene time and the task together, as the level runs them.
	bool tick(GConstructionTask& task)
	{
		// The scene moves first, so that the task sees where its figures have got to in this step.
		bed.run(20);
		return bed.step(task);
	}
	// The condition is tested after a tick, so the least result is 1. If it is not met the result
	// is limit + 1, which fails a check against the limit instead of running for ever.
	int tickUntil(GConstructionTask& task, const std::function<bool()>& condition, int limit = 3000)
	{
		for (int steps = 1; steps <= limit; ++steps) {
			tick(task);
			if (condition())
				return steps;
		}
		return limit + 1;
	}
	int runToEnd(GConstructionTask& task, int limit = 3000)
	{
		// Counts ticks up to and including the one in which the task reports its end.
		for (int steps = 1; steps <= limit; ++steps)
			if (!tick(task))
				return steps;
		return limit + 1;
	}
	std::wstring workersText() const
	{
		// A hidden text counts as empty, just like a missing one.
		TextNode* text = bed.Place->getWorkersText();
		return text && text->isVisible() ? text->getText() : L"";
	}
	int countFinished(int typeId) const
	{
		const std::vector<int> ids = bed.Recorder->typeIds();
		return static_cast<int>(std::count(ids.begin(), ids.end(), typeId));
	}

	CTaskBed bed{"<float Name=\"BuildTime\" Value=\"4000\"/>"};
	std::vector<CSmartPointer<GConstructionTask>> Started;
	CSmartPointer<GBuildingConfiguration> Old;
	CSmartPointer<GBuildingConfiguration> Building;
};

TEST_F(ConstructionTask, TheHelicopterFliesItsPlanAndTheTemplateKeepsItsValues)
{
	CScopedRandom random;
	auto task = start();
	GPathMovableNode* helicopter = task->getHelicopter();
	ASSERT_TRUE(helicopter);
	EXPECT_EQ(helicopter->getParent(), bed.cargos());
	// The job has drawn its direction from the current generator by now; the twin repeats that
	// draw for the same place.
	const GFlightPlan plan = GFlightPlan::forPlace(bed.Place->getPosition(), &random.twin());
	EXPECT_EQ(task->getDirectionName(), plan.Direction);
	KeyFrame* to = moverOf(helicopter, "MovingTo");
	KeyFrame* from = moverOf(helicopter, "MovingFrom");
	ASSERT_TRUE(to && from);
	EXPECT_EQ(frameValue(to, 0), plan.Start);
	EXPECT_EQ(frameValue(to, 1), plan.Target);
	EXPECT_EQ(frameValue(from, 0), plan.Target);
	EXPECT_EQ(frameValue(from, 1), plan.Exit);
	EXPECT_EQ(to->getFrames()[1].T, 3333u);
	// The job writes its own flight into the frames of its helicopter. The template must keep its
	// frames, or later jobs would start from the first one's route.
	const KeyFrame* original = moverOf(bed.templates()->getTemplate(NameId("Helicopter")), "MovingTo");
	ASSERT_TRUE(original);
	EXPECT_EQ(frameValue(original, 1), irr::core::vector3df(1000.f, 0.f, 2000.f));
	// 3333 ms need 167 steps of 20 ms, because 166 steps reach only 3320.
	EXPECT_EQ(tickUntil(*task, [&] { return task->getHelicopterState() >= 3; }), 167);
	EXPECT_TRUE(helicopter->getPosition().equals(plan.Target, 0.5f));
	// a second job's helicopter starts from the template's frames, not the first one's
	auto second = CSmartPointer<GConstructionTask>::adopt(new GConstructionTask(bed.Level.get(), bed.place("Place3"),
		Building.get(), bed.cargos(), bed.templates(), nullptr, 0.f, 1));
	Started.push_back(second);
	EXPECT_NE(frameValue(moverOf(second->getHelicopter(), "MovingTo"), 1), plan.Target);
	EXPECT_GT(bed.Cues.count("Helicopter"), 0);
}

TEST_F(ConstructionTask, WithoutACarPathTheCrewIsThereAtOnceAndTheWorkWaitsForTheCargo)
{
	// A factor of 2 makes a step of 20 ms count as 40 ms of work.
	bed.setBuildTimeM(2.f);
	auto task = start();
	EXPECT_EQ(task->getBusState(), 11);
	EXPECT_FALSE(task->getBus());
	EXPECT_EQ(workersText(), L"x3");
	ASSERT_TRUE(task->getSite());
	EXPECT_EQ(task->getSite()->getParent(), bed.Place);
	EXPECT_EQ(tickUntil(*task, [&] { return task->getSiteState() == 5; }) < 3000, true);
	// the site waits in step 5 until the helicopter has unloaded
	EXPECT_LT(task->getHelicopterState(), 7);
	EXPECT_FLOAT_EQ(task->getElapsed(), 0.f);
	tickUntil(*task, [&] { return task->getSiteState() == 6; });
	EXPECT_GE(task->getHelicopterState(), 7);
	EXPECT_TRUE(task->getCargo() && task->getCargo()->isVisible());
	// 40 ms of work a step: BuildTime 4000 takes 100 steps
	EXPECT_EQ(tickUntil(*task, [&] { return task->getSiteState() >= 7; }), 100);
	tick(*task);
	EXPECT_EQ(task->getSiteState(), 10);
	EXPECT_FALSE(task->getCargo());
	auto* bar = dynamic_cast<BaseProgressBarNode*>(task->getSite()->findChild(NameId("ProgressBar"), 1));
	ASSERT_TRUE(bar);
	// The bar is not full when the building work is done: 4000 of 5500 is about 0.73.
	EXPECT_FLOAT_EQ(bar->getValue(), 4000.f / 5500.f);
	// Drops what the job has posted so far, so that the list below holds only the events of its
	// end.
	bed.Recorder->Events.clear();
	EXPECT_LT(runToEnd(*task), 3000);
	EXPECT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4101, 4109}));
	EXPECT_EQ(bed.Place->getTemplateName(), NameId("Camping2"));
	EXPECT_FALSE(bed.Place->findChild(NameId("Construction"), 1));
	EXPECT_EQ(workersText(), L"");
}

TEST_F(ConstructionTask, TheSiteWaitsForTheBusAndTheBusLeavesAfterItsArrival)
{
	// 1800 px to the last segment at 140 px/s: the bus comes long after the cargo
	auto task = start(bed.carPath(R"(<p p="0,400"/><p p="1800,400"/><p p="1900,400"/>)"));
	ASSERT_TRUE(task->getBus());
	EXPECT_EQ(task->getBusState(), 1);
	EXPECT_EQ(workersText(), L"");
	// The bus needs almost 13 s for its 1800 px, while the helicopter is over the place after 3.3
	// s. The cargo therefore lies ready and the crew is missing.
	tickUntil(*task, [&] { return task->getHelicopterState() >= 8; });
	EXPECT_EQ(task->getBusState(), 1);
	EXPECT_EQ(task->getSiteState(), 5);
	EXPECT_FLOAT_EQ(task->getElapsed(), 0.f);
	tickUntil(*task, [&] { return task->getBusState() >= 7; });
	// One more tick gives the site the chance to notice the bus's new step.
	tick(*task);
	EXPECT_EQ(task->getSiteState(), 6);
	EXPECT_EQ(workersText(), L"x3");
	EXPECT_LT(tickUntil(*task, [&] { return !task->getBus(); }), 3000);
	EXPECT_EQ(task->getBusState(), 12);
	EXPECT_LT(runToEnd(*task), 3000);
	EXPECT_EQ(countFinished(4101), 1);
}

TEST_F(ConstructionTask, ADepartureEndingBeforeTheArrivalStillTakesTheBusAway)
{
	auto task = start(bed.carPath(R"(<p p="0,400"/><p p="2000,400"/>)"));
	GPathMovableNode* bus = task->getBus();
	ASSERT_TRUE(bus);
	// The two events are sent by hand in the wrong order. The late arrival must not take the bus
	// back from step 11, or it would stay on the field.
	bed.cargos()->onEvent(CScopedEvent<CEventNodeStateDone>(bus, NameId("MovingFrom")).get());
	EXPECT_EQ(task->getBusState(), 11);
	bed.cargos()->onEvent(CScopedEvent<CEventNodeStateDone>(bus, NameId("MovingTo")).get());
	EXPECT_EQ(task->getBusState(), 11);
	tick(*task);
	EXPECT_FALSE(task->getBus());
	EXPECT_EQ(task->getBusState(), 12);
}

TEST_F(ConstructionTask, AnUpgradeSendsAStarUpAfterTheFinish)
{
	Building = makeBuilding(R"(<string Name="Name" Value="Camping3"/><int Name="Level" Value="3"/>)"
							R"(<int Name="Type" Value="0"/><float Name="BuildTime" Value="400"/>)");
	// Set before the job starts, so that the place goes from level 2 to level 3 and the job counts
	// as an upgrade.
	bed.Place->setConfiguration(Building.get(), false);
	auto task = start();
	ASSERT_TRUE(task->getStarEffect());
	// The finish is posted before the star flies: 4101 is already there in phase 1, and the job
	// goes on until phase 2.
	tickUntil(*task, [&] { return task->getPhase() == 1; });
	EXPECT_EQ(countFinished(4101), 1);
	BaseNode* star = task->getStarEffect();
	ASSERT_TRUE(star);
	EXPECT_TRUE(star->isVisible());
	EXPECT_FLOAT_EQ(star->getPosition().Z, 3000.f);
	EXPECT_LT(runToEnd(*task), 3000);
	EXPECT_EQ(task->getPhase(), 2);
	EXPECT_FALSE(task->getStarEffect());
}

TEST_F(ConstructionTask, AbortInEachPhaseBringsTheOldBuildingAndTheResourcesBack)
{
	const std::vector<int> abortAt = {1, 3, 5, 6, 10};
	for (int siteStep : abortAt) {
		Building = makeBuilding(R"(<string Name="Name" Value="Camping2"/><int Name="Level" Value="2"/>)"
								R"(<float Name="BuildTime" Value="4000"/>)");
		// The last round left the place with Camping1, so both configurations are set again to
		// give the new job the same past.
		bed.Place->setConfiguration(Old.get(), false);
		bed.Place->setConfiguration(Building.get(), false);
		bed.Recorder->Events.clear();
		auto task = start(bed.carPath(R"(<p p="0,400"/><p p="400,400"/>)"));
		// Read after the start, so the differences below are exactly what the abort hands back.
		const float materials = bed.Level->getMaterials();
		const int32_t workers = bed.Level->getWorkers();
		tickUntil(*task, [&] { return task->getSiteState() >= siteStep; });
		// Noted before the abort, as the bus may have left by the later steps.
		const bool hadBus = task->getBus() != nullptr;
		task->abort();
		EXPECT_FALSE(task->getSite()) << siteStep;
		EXPECT_EQ(bed.Place->getConfiguration()->getName(), NameId("Camping1")) << siteStep;
		EXPECT_EQ(bed.Place->getTemplateName(), NameId("Camping1")) << siteStep;
		EXPECT_EQ(bed.Place->getState(), GBuildingNode::ES_IDLE) << siteStep;
		ASSERT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4109})) << siteStep;
		EXPECT_FLOAT_EQ(bed.Level->getMaterials() - materials, 6.f) << siteStep;
		EXPECT_EQ(bed.Level->getWorkers() - workers, 3) << siteStep;
		// The abort removes the site at once, but helicopter and bus are taken away only by the
		// next update.
		tick(*task);
		EXPECT_FALSE(task->getHelicopter()) << siteStep;
		if (hadBus) {
			EXPECT_FALSE(task->getBus()) << siteStep;
		}
		EXPECT_LT(runToEnd(*task), 10) << siteStep;
		EXPECT_EQ(countFinished(4101), 0);
		task->leave();
	}
}

TEST_F(ConstructionTask, WithoutTemplatesTheJobStillEnds)
{
	auto task = start(nullptr, nullptr, false);
	EXPECT_FALSE(task->getHelicopter());
	EXPECT_FALSE(task->getSite());
	EXPECT_EQ(workersText(), L"x3");
	// With neither helicopter nor site there is nothing to wait for, so the first tick ends the
	// job. The events are the usual two, yet the progress stays 0.
	EXPECT_FALSE(tick(*task));
	EXPECT_EQ(bed.Recorder->typeIds(), (std::vector<int>{4101, 4109}));
	EXPECT_EQ(bed.Place->getTemplateName(), NameId("Camping2"));
	EXPECT_EQ(workersText(), L"");
	EXPECT_FLOAT_EQ(task->getProgress(), 0.f);
}

} // namespace
} // namespace quellbay::test
