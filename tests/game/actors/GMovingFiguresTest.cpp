/*
 * Runs birds, cars, walkers and text trails along their routes in a shown scene and checks how
 * each one starts, moves and leaves. A draw attaches a figure to the scene's timers, and manual
 * updates then move it by exact steps. Child nodes that log their states show what the figure
 * asked its body to play. A figure that has left the scene may already be freed, so its raw
 * pointer is only used afterwards where a test holds a reference.
 */
#include "engine/core/CRandom.h"
#include "engine/nodes/NodePropertyValues.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/SceneNode.h"
#include "game/actors/GBirdNode.h"
#include "game/actors/GCarNode.h"
#include "game/actors/GDirectionNames.h"
#include "game/actors/GPedestrianNode.h"
#include "game/actors/GTextTrailNode.h"
#include "game/actors/ILevelPathsHost.h"
#include "game/level/GLevelPaths.h"
#include "tests/game/actors/ActorTestNodes.h"
#include "tests/game/level/LevelDataFixtures.h"
#include "tests/support/CScopedRandom.h"
#include "tests/support/CShownScene.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using korvix::BaseNode;
using korvix::CSmartPointer;
using korvix::NameId;
using korvix::SceneNode;
using irr::core::vector2df;
using test::GStateLogNode;

using Strings = std::vector<std::string>;

// A level as the walkers see it: kind-of the level scene, holding paths.
class GPathsLevelScene : public SceneNode, public ILevelPathsHost
{
	KORVIX_NODE_TYPE(GPathsLevelScene, EGT_GAME_LEVEL_SCENE, SceneNode)
public:
	using SceneNode::SceneNode;
	// Lends the paths without giving up ownership; null until a test assigns Paths.
	GLevelPaths* getLevelPaths() const override { return Paths.get(); }
	CSmartPointer<GLevelPaths> Paths;
};

// The scene type is a parameter because walkers need a scene that holds paths, while the other
// figures do with a plain one.
template <class TScene = SceneNode>
class FiguresBed
{
public:
	// EXPECT and not ASSERT, since a fatal assertion returns from its function and cannot be used
	// in a constructor.
	FiguresBed() { EXPECT_TRUE(Shown.show()); }
	void ticks(int count, uint32_t interval)
	{
		for (int i = 0; i < count; ++i)
			Shown.sceneTimers()->update(interval);
	}
	korvix::test::CScopedRandom Random;
	korvix::test::CShownScene<TScene> Shown;
};

vector2df at(const BaseNode& node) { return {node.getPosition().X, node.getPosition().Y}; }

// --- birds

TEST(BirdNodeTest, FliesBetweenTwoDifferentEdgesWithTheDrawsInOrder)
{
	FiguresBed<> bed;
	// Many birds, because the edges are random and the case of two equal draws has to turn up as
	// well.
	for (int bird = 0; bird < 40; ++bird) {
		SCOPED_TRACE(bird);
		auto* node = bed.Shown.Scene->addNewChild<GBirdNode>();
		korvix::CRandom& twin = bed.Random.twin();
		uint32_t sideA = twin.next() & 3;
		uint32_t sideB = twin.next() & 3;
		const bool same = sideA == sideB;
		if (same)
			sideB = (sideB + 1) % 4;
		// Edges 0 to 3 are the top, right, bottom and left. Each point takes a single draw, for
		// the coordinate that runs along its edge.
		auto point = [&](uint32_t side) -> vector2df {
			switch (side) {
			case 0: return {twin.rangeFloat(0.f, 1024.f), 0.f};
			case 1: return {1024.f, twin.rangeFloat(0.f, 660.f)};
			case 2: return {twin.rangeFloat(0.f, 1024.f), 680.f};
			default: return {-20.f, twin.rangeFloat(0.f, 660.f)};
			}
		};
		// Both edges are drawn before either point, and two separate statements keep the start's
		// draw ahead of the target's.
		const vector2df from = point(sideA);
		const vector2df to = point(sideB);
		const float velocity = 25.f + 10.f * twin.nextFloat();
		bed.Shown.draw();
		ASSERT_TRUE(node->isMoving());
		EXPECT_EQ(at(*node), from);
		EXPECT_EQ(node->getRoute().front(), to);
		EXPECT_EQ(node->getVelocity(), velocity);
		EXPECT_EQ(node->getTimerManager(), bed.Shown.sceneTimers());
		bed.Shown.draw();
		EXPECT_EQ(at(*node), from) << "started once";
		// Taken out so that the next bird is alone in the scene.
		node->setParent(nullptr);
	}
}

TEST(BirdNodeTest, FlapsOnItsFirstTickThenEveryFourToSixSeconds)
{
	FiguresBed<> bed;
	auto* bird = bed.Shown.Scene->addNewChild<GBirdNode>();
	auto* body = bird->addNewChild<GStateLogNode>();
	// The name has to be set before onLoaded(), after which the bird is expected to know its body.
	body->setName(NameId("Body"));
	bird->onLoaded();
	ASSERT_EQ(bird->getBody(), body);
	bed.Shown.draw();
	// At 1 px/s the bird covers only a few pixels in the seconds this test lasts.
	bird->setVelocity(1.f);
	// the flight's draws: two sides, a point on each, the speed
	for (int i = 0; i < 5; ++i)
		bed.Random.twin().next();
	const std::string flap = bird->getDirection().toString() + "_Flap";
	body->Entered.clear();
	bed.ticks(1, GBirdNode::TickIntervalMs);
	ASSERT_EQ(body->Entered, (Strings{flap}));
	const uint32_t pause = static_cast<uint32_t>(korvix::truncateToInt32(bed.Random.twin().rangeFloat(4000.f, 6000.f)));
	EXPECT_EQ(bird->getFlapCountdown(), pause);
	// the pause counts from the flap's tick on
	bed.ticks(static_cast<int>((pause + 29) / 30) - 1, GBirdNode::TickIntervalMs);
	// The tick count is the pause divided by 30 and rounded up, less one. For a pause of 4001 that
	// is 133 ticks or 3990 ms, still too early; the 134th tick reaches 4020 ms and flaps.
	EXPECT_EQ(body->Entered.size(), 1u);
	bed.ticks(1, GBirdNode::TickIntervalMs);
	EXPECT_EQ(body->Entered, (Strings{flap, flap}));
}

TEST(BirdNodeTest, LeavesOnArrivalAndGoesAfterTheUpdate)
{
	FiguresBed<> bed;
	auto* bird = bed.Shown.Scene->addNewChild<GBirdNode>();
	bed.Shown.draw();
	const size_t timersBefore = bed.Shown.sceneTimers()->getTimerCount();
	// One tick of 30 ms covers 30000 px, more than any way across the screen, so the bird arrives
	// at once. Its pointer is dead after the tick.
	bird->setVelocity(1e6f);
	bed.ticks(1, GBirdNode::TickIntervalMs);
	EXPECT_EQ(bed.Shown.Scene->getChildCount(), 0u);
	EXPECT_EQ(bed.Shown.sceneTimers()->getTimerCount(), timersBefore - 1) << "let go with its last holder";
}

// --- cars

TEST(CarNodeTest, DisappearsAtTheEndUnlessToldToStay)
{
	for (const bool removeAtEnd : {true, false}) {
		SCOPED_TRACE(removeAtEnd);
		FiguresBed<> bed;
		auto* car = bed.Shown.Scene->addNewChild<GCarNode>();
		car->setRemoveAtEnd(removeAtEnd);
		ASSERT_TRUE(car->start({{0.f, 0.f}, {100.f, 0.f}}, NameId(), false, false));
		bed.Shown.draw();
		ASSERT_EQ(car->getTimerManager(), bed.Shown.sceneTimers());
		// The car makes 1 px a tick, so it is one step short of the end after 99 ticks and arrives
		// on the next.
		bed.ticks(99, GCarNode::TickIntervalMs);
		ASSERT_EQ(bed.Shown.Scene->getChildCount(), 1u);
		EXPECT_NEAR(car->getPosition().X, 99.f, 1e-3f);
		bed.ticks(1, GCarNode::TickIntervalMs);
		EXPECT_EQ(bed.Shown.Scene->getChildCount(), removeAtEnd ? 0u : 1u);
		// Only a car told to stay may still be read here; the other one was freed with the update.
		if (!removeAtEnd) {
			EXPECT_EQ(at(*car), vector2df(100.f, 0.f));
			EXPECT_FALSE(car->isMoving());
		}
	}
}

// --- walkers

class PedestrianNodeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		auto paths = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
		korvix::test::CLevelXml xml("<LevelPaths><PedestrianPaths><Path><p p=\"0,0\"/><p p=\"100,0\"/></Path>"
									"</PedestrianPaths></LevelPaths>");
		ASSERT_TRUE(paths->load(xml.reader()));
		// The paths must be in place before the first draw, when the walker sets out.
		Bed.Shown.Scene->Paths = paths;
		// the walkers' group as levels have it: two nodes below the level
		BaseNode* group = Bed.Shown.Scene->addNewChild<BaseNode>()->addNewChild<BaseNode>();
		Walker = group->addNewChild<GPedestrianNode>();
		Body = Walker->addNewChild<GStateLogNode>();
		Body->setName(NameId("Body"));
		Walker->onLoaded();
		// Ranges with equal ends take the chance out of the times, so the tests can count ticks.
		Walker->setWalkTimeRange({100.f, 100.f});
		Walker->setStandTimeRange({200.f, 200.f});
		Walker->setLookTimeRange({60.f, 60.f});
	}

	FiguresBed<GPathsLevelScene> Bed;
	GPedestrianNode* Walker = nullptr;
	GStateLogNode* Body = nullptr;
};

TEST_F(PedestrianNodeTest, WalksStandsLookingAroundAndWalksOnToTheEnd)
{
	Bed.Shown.draw();
	ASSERT_EQ(Walker->getMode(), GPedestrianNode::EM_WALKING);
	EXPECT_GE(Walker->getVelocity(), 10.f);
	EXPECT_LT(Walker->getVelocity(), 20.f);
	// The only path runs from x 0 to x 100, hence the single direction.
	EXPECT_EQ(Body->Entered, (Strings{"Start", "Right"}));
	Bed.ticks(3, GPedestrianNode::TickIntervalMs);
	const float walked = Walker->getPosition().X;
	// Three ticks of 30 ms are 0.09 s.
	EXPECT_NEAR(walked, Walker->getVelocity() * 0.09f, 1e-3f);
	// the walk time runs out: standing, turned at once, still
	Bed.ticks(1, GPedestrianNode::TickIntervalMs);
	// The fourth tick brings the walk to 120 ms, past its 100, and changes the mode without a
	// step.
	EXPECT_EQ(Walker->getMode(), GPedestrianNode::EM_STANDING);
	EXPECT_EQ(Walker->getPosition().X, walked);
	Body->Entered.clear();
	Bed.ticks(1, GPedestrianNode::TickIntervalMs);
	ASSERT_EQ(Body->Entered.size(), 1u);
	EXPECT_EQ(Walker->getLookCountdown(), 60);
	// Two ticks bring the countdown from 60 to exactly 0, which is not yet enough; the next one
	// makes it -30.
	Bed.ticks(2, GPedestrianNode::TickIntervalMs);
	EXPECT_EQ(Body->Entered.size(), 1u) << "looks again only once the countdown is below 0";
	Bed.ticks(1, GPedestrianNode::TickIntervalMs);
	EXPECT_EQ(Body->Entered.size(), 2u);
	EXPECT_EQ(Walker->getPosition().X, walked);
	// 200 ms of standing: walking on, facing the route again
	Bed.ticks(3, GPedestrianNode::TickIntervalMs);
	// Seven ticks of standing, 1 + 2 + 1 + 3, make 210 ms.
	EXPECT_EQ(Walker->getMode(), GPedestrianNode::EM_WALKING);
	EXPECT_EQ(Body->Entered.back(), "Right");
	// Keeps the walker readable after it has left the scene.
	const CSmartPointer<GPedestrianNode> held(Walker);
	Walker->setWalkTimeRange({1e6f, 1e6f});
	// 3000 px a tick, far beyond the 100 px route.
	Walker->setVelocity(1e5f);
	Bed.ticks(1, GPedestrianNode::TickIntervalMs);
	// If the walker stops to stand first, that pause is ticked away before the final step.
	while (Walker->getMode() == GPedestrianNode::EM_STANDING)
		Bed.ticks(1, GPedestrianNode::TickIntervalMs);
	Bed.ticks(1, GPedestrianNode::TickIntervalMs);
	EXPECT_EQ(Walker->getParent(), nullptr);
}

TEST_F(PedestrianNodeTest, StaysWhereItWasPlacedOutsideALevel)
{
	// The scene still holds its paths; only the walker's depth below it has changed, and that is
	// enough for it to find no route.
	Walker->setParent(Bed.Shown.Scene.get());
	Walker->setPosition({5.f, 6.f, 0.f});
	Bed.Shown.draw();
	EXPECT_EQ(Walker->getMode(), GPedestrianNode::EM_IDLE);
	Bed.ticks(10, GPedestrianNode::TickIntervalMs);
	EXPECT_EQ(at(*Walker), vector2df(5.f, 6.f));
	EXPECT_EQ(Walker->getParent(), Bed.Shown.Scene.get());
}

// --- text trails

TEST(TextTrailNodeTest, MovesInFrontDiesAtTheEndAndGoesTwoSecondsLater)
{
	FiguresBed<> bed;
	auto* trail = bed.Shown.Scene->addNewChild<GTextTrailNode>();
	auto* text = trail->addNewChild<korvix::TextNode>();
	// Named before setText(), which passes the text on to this child.
	text->setName(NameId("Text"));
	auto* look = trail->addNewChild<GStateLogNode>();
	trail->setText(L"+250");
	EXPECT_EQ(text->getText(), L"+250");
	trail->setVelocity(1000.f);
	ASSERT_TRUE(trail->start({{0.f, 0.f}, {0.f, -50.f}}, NameId(), false, false));
	EXPECT_EQ(look->Entered, (Strings{"Start"})) << "no direction states";
	bed.Shown.draw();
	EXPECT_EQ(look->Entered, (Strings{"Start", "Start"}));
	// At 1000 px/s a tick of 10 ms makes 10 px, so two ticks reach -20 and three more the end at
	// -50.
	bed.ticks(2, GTextTrailNode::TickIntervalMs);
	EXPECT_EQ(trail->getPosition().Z, GTextTrailNode::TrailDepth);
	EXPECT_NEAR(trail->getPosition().Y, -20.f, 1e-3f);
	bed.ticks(3, GTextTrailNode::TickIntervalMs);
	EXPECT_EQ(look->Entered.back(), "Die");
	EXPECT_EQ(trail->getDieCountdown(), GTextTrailNode::DieTimeMs);
	// 199 ticks are 1990 ms, 10 short of the two seconds; the last tick removes the trail and
	// frees it.
	bed.ticks(199, GTextTrailNode::TickIntervalMs);
	EXPECT_EQ(trail->getParent(), bed.Shown.Scene.get());
	bed.ticks(1, GTextTrailNode::TickIntervalMs);
	EXPECT_EQ(bed.Shown.Scene->getChildCount(), 0u);
}

} // namespace
} // namespace quellbay
