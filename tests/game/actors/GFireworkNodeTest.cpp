/*
 * Steps a firework rocket by hand through launch, flight and burst. The first draw launches it,
 * ticks then move it and run down its flight time, and the states logged by its child show the
 * phase it has reached. A twin of the random source foretells the rocket's values, so it must be
 * asked in the order in which the rocket draws.
 */
#include "game/actors/GFireworkNode.h"

#include "engine/core/CRandom.h"
#include "engine/nodes/NodePropertyValues.h"
#include "tests/game/actors/ActorTestNodes.h"
#include "tests/support/CScopedRandom.h"
#include "tests/support/CShownScene.h"
#include "tests/support/CTestState.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using korvix::BaseNode;
using korvix::NameId;
using test::GStateLogNode;

using Strings = std::vector<std::string>;

class FireworkNodeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Shown.show());
		Rocket = Shown.Scene->addNewChild<GFireworkNode>();
		Rocket->setPosition({500.f, 600.f, 1.f});
		Spark = Rocket->addNewChild<GStateLogNode>();
	}
	void ticks(int count)
	{
		for (int i = 0; i < count; ++i)
			Shown.sceneTimers()->update(GFireworkNode::TickIntervalMs);
	}
	korvix::test::CScopedRandom Random;
	korvix::test::CShownScene<> Shown;
	GFireworkNode* Rocket = nullptr;
	GStateLogNode* Spark = nullptr;
};

TEST_F(FireworkNodeTest, LaunchedOnceWithItsDrawsAndSlowedByItsAcceleration)
{
	Rocket->setVelocityXRange({-40.f, 40.f});
	Rocket->setVelocityYRange({-600.f, -600.f});
	Rocket->setAcceleration({0.f, 300.f});
	Rocket->setMoveTimeRange({5000.f, 6000.f});
	korvix::CRandom& twin = Random.twin();
	// A draw of 0.5 moves nothing, since 20 * 0.5 - 10 is 0. The twin makes no draw for the Y
	// velocity, whose range has equal ends; an extra one would shift the flight time.
	const float x = 500.f + 20.f * twin.nextFloat() - 10.f;
	const float y = 600.f + 10.f * twin.nextFloat() - 5.f;
	const float vx = twin.rangeFloat(-40.f, 40.f);
	const int32_t flight = korvix::truncateToInt32(twin.rangeFloat(5000.f, 6000.f));
	Shown.draw();
	EXPECT_EQ(Rocket->getPosition(), irr::core::vector3df(x, y, 2001.f));
	EXPECT_EQ(Rocket->getFireworkVelocity().X, vx);
	EXPECT_EQ(Rocket->getFireworkVelocity().Y, -600.f);
	EXPECT_EQ(Rocket->getMoveLeft(), flight);
	EXPECT_EQ(Spark->Entered, (Strings{"Up"}));
	Shown.draw();
	EXPECT_EQ(Rocket->getPosition().Z, 2001.f) << "launched once";
	// -600 px/s under +300 px/s^2: standing still after 2 s, going down 3 px/s after 2010 ms
	ticks(67);
	EXPECT_NEAR(Rocket->getFireworkVelocity().Y, 3.f, 1e-2f);
	// The exact climb is 600 px; adding it up in 30 ms steps misses that by about 9 px, half of
	// 300 * 2.01 * 0.03.
	EXPECT_NEAR(Rocket->getPosition().Y, y - 600.f, 10.f);
}

TEST_F(FireworkNodeTest, BurstsOnlyBelowZeroAndLeavesWhenBoostEnds)
{
	// Two ticks take 60 down to 0, the third to -30.
	Rocket->setMoveTimeRange({60.f, 60.f});
	Shown.draw();
	ASSERT_EQ(Rocket->getMoveLeft(), 60);
	ticks(2);
	EXPECT_EQ(Rocket->getMoveLeft(), 0);
	EXPECT_EQ(Spark->Entered, (Strings{"Up"})) << "0 still flies; the child's \"Up\" ending keeps the rocket";
	ASSERT_EQ(Rocket->getParent(), Shown.Scene.get());
	// the spark has no "Boost" of its own: it ends at once, and so does the rocket,
	// freed with its spark after the update
	const korvix::CSmartPointer<GStateLogNode> spark(Spark);
	const size_t timers = Shown.sceneTimers()->getTimerCount();
	// Rocket must not be touched after this tick; the log stays readable through the reference
	// held above.
	ticks(1);
	EXPECT_EQ(spark->Entered, (Strings{"Up", "Boost"}));
	EXPECT_EQ(Shown.Scene->getChildCount(), 0u);
	EXPECT_EQ(spark->getParent(), nullptr) << "the rocket went with the update";
	ticks(1);
	EXPECT_EQ(Shown.sceneTimers()->getTimerCount(), timers - 1);
}

TEST_F(FireworkNodeTest, ABurstRocketNeverLaunchesAgain)
{
	Rocket->setMoveTimeRange({0.f, 0.f});
	// kept in the scene by a child whose "Boost" lasts
	auto boost = korvix::CSmartPointer<korvix::test::CTestState>::adopt(
		new korvix::test::CTestState(NameId("Boost"), 100000));
	// 100000 ms far outlasts the few ticks here, so the burst rocket stays to be checked.
	Spark->addState(boost.get());
	Shown.draw();
	ticks(1);
	EXPECT_LT(Rocket->getMoveLeft(), 0);
	const irr::core::vector3df burst = Rocket->getPosition();
	Shown.draw();
	ticks(3);
	EXPECT_EQ(Rocket->getParent(), Shown.Scene.get());
	EXPECT_EQ(Rocket->getPosition(), burst);
	// The second draw gave it no timer again, so the ticks cannot move it.
	EXPECT_FALSE(Rocket->getTimerManager());
	EXPECT_EQ(Spark->Entered, (Strings{"Up", "Boost"}));
}

} // namespace
} // namespace quellbay
