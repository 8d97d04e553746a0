/*
 * Checks that clouds are spawned at the right times, fly the drawn route and leave the field at
 * its end. drawCloud() repeats on the twin generator the draws that the task makes for a cloud, so
 * the two must stay in the same order. Tests build the task on the bed's cargos node, step it by
 * 20 ms and compare its list of clouds with the children of that node.
 */
#include "engine/core/MathHelpers.h"
#include "game/field/GCloudsTask.h"
#include "tests/game/field/BuildingTaskFixtures.h"
#include "tests/support/CScopedRandom.h"

#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

struct SDrawnCloud
{
	NameId Template;
	irr::core::vector2df Start;
	float Velocity;
};

// What spawning a cloud draws, in its order.
SDrawnCloud drawCloud(CRandom& random)
{
	static const char* const names[] = {"Cloud1", "Cloud2", "Cloud3"};
	SDrawnCloud cloud;
	cloud.Template = NameId(names[random.next() % 3]);
	// An odd number starts the cloud 50 px beyond the right edge, an even one 50 px above the top.
	// Both branches take one float, so the velocity comes from the same draw either way.
	if (random.next() & 1)
		cloud.Start.set(1074.f, 550.f * random.nextFloat());
	else
		cloud.Start.set(1024.f * random.nextFloat(), -50.f);
	cloud.Velocity = 30.f + static_cast<float>(random.next() % 10);
	return cloud;
}

class CloudsTask : public testing::Test
{
protected:
	CTaskBed bed;
	// after the bed, whose application makes a generator of its own
	korvix::test::CScopedRandom random;
};

TEST_F(CloudsTask, ThreeCloudsAtOnceAFourthOnTheFirstStepThenOneEveryTenSeconds)
{
	auto task = CSmartPointer<GCloudsTask>::adopt(new GCloudsTask(bed.cargos(), bed.templates()));
	ASSERT_EQ(task->getClouds().size(), 3u);
	for (const auto& cloud : task->getClouds()) {
		const SDrawnCloud drawn = drawCloud(random.twin());
		EXPECT_EQ(cloud->getParent(), bed.cargos());
		EXPECT_TRUE(cloud->isVisible());
		EXPECT_FLOAT_EQ(cloud->getVelocity(), drawn.Velocity);
		ASSERT_EQ(cloud->getRoute().size(), 2u);
		// The route holds the destination first and the start last.
		EXPECT_EQ(cloud->getRoute().back(), drawn.Start);
		irr::core::vector2df direction(1500.f, 0.f);
		rotateVector2dDegrees(direction, -210);
		EXPECT_EQ(cloud->getRoute().front(), drawn.Start + direction);
		EXPECT_FALSE(cloud->isLooping());
	}
	EXPECT_TRUE(bed.step(*task));
	EXPECT_EQ(task->getSpawned(), 4);
	EXPECT_EQ(task->getSpawnCountdown(), 10000);
	// 500 steps of 20 ms make the 10000. The last step finds 20 left and adds the next 10000 to
	// it.
	EXPECT_EQ(bed.stepsUntil(*task, [&] { return task->getSpawned() == 5; }), 500);
	// the last 20 ms are not taken off: the next one follows 10 s on from there
	EXPECT_EQ(task->getSpawnCountdown(), 10020);
}

TEST_F(CloudsTask, ACloudAtItsEndLeavesTheField)
{
	auto task = CSmartPointer<GCloudsTask>::adopt(new GCloudsTask(bed.cargos(), bed.templates()));
	bed.track(*task);
	const uint32_t cargos = bed.cargos()->getChildCount();
	// Held by a smart pointer because the task and the field both let the cloud go on arrival, and
	// it is read afterwards.
	CSmartPointer<GPathMovableNode> first = task->getClouds()[0];
	GPathMovableNode* second = task->getClouds()[1].get();
	// The slowest cloud flies 30 px/s and covers its 1500 px in 50 s, so 60 s bring any of them to
	// the end.
	first->advance(60000);
	EXPECT_EQ(task->getArrived(), 1);
	EXPECT_FALSE(first->getParent());
	EXPECT_EQ(bed.cargos()->getChildCount(), cargos - 1);
	ASSERT_EQ(task->getClouds().size(), 2u);
	EXPECT_EQ(task->getClouds()[0].get(), second);
}

TEST_F(CloudsTask, WithoutTemplatesTheTaskEnds)
{
	auto task = CSmartPointer<GCloudsTask>::adopt(new GCloudsTask(bed.cargos(), nullptr));
	EXPECT_TRUE(task->getClouds().empty());
	EXPECT_FALSE(bed.step(*task));
}

TEST_F(CloudsTask, LeavingTakesItsCloudsAway)
{
	const uint32_t cargos = bed.cargos()->getChildCount();
	auto task = CSmartPointer<GCloudsTask>::adopt(new GCloudsTask(bed.cargos(), bed.templates()));
	EXPECT_EQ(bed.cargos()->getChildCount(), cargos + 3);
	task->leave();
	EXPECT_EQ(bed.cargos()->getChildCount(), cargos);
}

TEST(CloudPath, ACloudFromTheRightEdgeEndsLowerLeft)
{
	irr::core::vector2df direction(1500.f, 0.f);
	rotateVector2dDegrees(direction, -210);
	const irr::core::vector2df end = irr::core::vector2df(1074.f, 0.f) + direction;
	// The turn by -210 degrees gives (1500 * -0.866, 1500 * 0.5) = (-1299, 750), and 1074 - 1299 =
	// -225.
	EXPECT_NEAR(end.X, -225.f, 1.f);
	EXPECT_NEAR(end.Y, 750.f, 1.f);
}

} // namespace
} // namespace quellbay::test
