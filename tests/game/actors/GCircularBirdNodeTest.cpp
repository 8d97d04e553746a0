/*
 * Puts a GCircularBirdNode into a shown scene with a "Gull" template and follows it through render
 * passes and timer ticks. The first pass builds the bird and starts the timer; each tick then
 * moves the bird and picks its direction state. The tests compare the path with the sum worked out
 * from a twin of the random generator, follow a flap through a turn, and exchange the template
 * collection to see the bird rebuilt.
 */
#include "game/actors/GCircularBirdNode.h"

#include "engine/core/CRandom.h"
#include "engine/nodes/NodePropertyValues.h"
#include "engine/scene/Base.h"
#include "engine/scene/State.h"
#include "game/actors/GDirectionNames.h"
#include "tests/game/actors/ActorTestNodes.h"
#include "tests/support/CScopedRandom.h"
#include "tests/support/CShownScene.h"
#include "tests/support/SceneFileFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quellbay {
namespace {

using korvix::BaseNode;
using korvix::CSmartPointer;
using korvix::NameId;
using test::GStateLogNode;

// Degrees to radians, in double so that the expected positions add next to no error of their own.
constexpr double Radians = 3.14159265358979323846 / 180.0;

// A "Body" whose flapping states run a 600 ms animation; the plain direction
// states have none (a glide).
std::string bodyFile()
{
	std::string states;
	for (const char* direction : {"Right", "RightUp", "Up", "LeftUp", "Left", "LeftDown", "Down", "RightDown"}) {
		states += std::string("<State Name=\"") + direction + "\"/>";
		// Both key frames hold the same white, so the animation changes nothing visible and serves
		// only for its elapsed time.
		states += std::string("<State Name=\"") + direction +
			"_Flap\"><Animator Type=\"KeyFrame\" Name=\"Wings\"><Properties><color Name=\"TintColor\" "
			"Value=\"ffffffff\"/></Properties><KeyFrame t=\"0\" Value0=\"ffffffff\"/><KeyFrame t=\"600\" "
			"Value0=\"ffffffff\"/></Animator></State>";
	}
	return "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"Body\"/></Properties><States>" +
		states + "</States></SceneNode>";
}

// Random is declared before Shown, so it is set up before the scene and outlives it.
class CircularBirdNodeTest : public ::testing::Test
{
protected:
	// The template gets its "Body" before the scene is shown. A failed ASSERT here keeps the test
	// body from running, so Bird is not used while null.
	void SetUp() override
	{
		BaseNode* gull = Shown.addTemplate("Gull");
		auto reader = korvix::test::readerAtFirstElement(bodyFile());
		auto body = CSmartPointer<BaseNode>::adopt(new BaseNode(korvix::ContentId()));
		body->load(reader.get(), nullptr);
		gull->addChild(body.get());
		ASSERT_TRUE(Shown.show());
		Bird = Shown.Scene->addNewChild<GCircularBirdNode>();
	}
	void ticks(int count)
	{
		// Separate updates of one interval each, so the node gets every tick by itself and not one
		// long one.
		for (int i = 0; i < count; ++i)
			Shown.sceneTimers()->update(GCircularBirdNode::TickIntervalMs);
	}
	korvix::test::CScopedRandom Random;
	korvix::test::CShownScene<> Shown;
	GCircularBirdNode* Bird = nullptr;
};

TEST_F(CircularBirdNodeTest, GoesRoundTheSumOfItsEllipses)
{
	Bird->setEllipse1Size({100.f, 50.f});
	Bird->setAngularVelocity1(90.f);
	Bird->setAngularVelocity2(0.f);
	Bird->setBirdTemplate(NameId("Gull"));
	ASSERT_TRUE(Bird->getBirdTemplateBody());
	Shown.draw();
	BaseNode* shown = Bird->getBirdInstance();
	ASSERT_TRUE(shown);
	EXPECT_TRUE(shown->isInternal());
	// The twin must be asked in the node's own order: first angle, second angle, flap countdown.
	// The second angle is drawn only to keep that order, as it has no part in the expected
	// position.
	const float angle1 = Random.twin().rangeFloat(0.f, 360.f);
	Random.twin().rangeFloat(0.f, 360.f);
	// A nextFloat() of 0.5, for example, gives 5500 ms.
	const uint32_t flap = static_cast<uint32_t>(korvix::truncateToInt32(4000.f + 3000.f * Random.twin().nextFloat()));
	EXPECT_EQ(Bird->getFlapCountdown(), flap);
	auto expectAt = [&](double degrees) {
		EXPECT_NEAR(shown->getPosition().X, 100.0 * std::cos(degrees * Radians), 1e-2);
		EXPECT_NEAR(shown->getPosition().Y, 50.0 * std::sin(degrees * Radians), 1e-2);
	};
	expectAt(angle1);
	// a quarter of the ellipse in a second (34 ticks of 30 ms: 1020 ms)
	ticks(34);
	// 1.02 s at 90 degrees a second is 91.8 degrees.
	expectAt(angle1 + 90.0 * 1.02);
	EXPECT_EQ(Shown.draw().size(), Shown.draw().size());
	EXPECT_EQ(Bird->getBirdInstance(), shown) << "built once";
}

TEST_F(CircularBirdNodeTest, AFlapGoesOnAtItsTimeThroughATurnAndAGlideShowsThePlainState)
{
	Bird->setEllipse2Size({10.f, 10.f});
	Bird->setAngularVelocity1(0.f);
	Bird->setAngularVelocity2(0.f);
	Bird->setBirdTemplate(NameId("Gull"));
	Shown.draw();
	BaseNode* shown = Bird->getBirdInstance();
	ASSERT_TRUE(shown);
	ticks(1);
	const NameId gliding = Bird->getDirection();
	ASSERT_FALSE(gliding.isEmpty());
	ASSERT_TRUE(shown->getCurrentState());
	EXPECT_EQ(shown->getCurrentState()->getName(), gliding) << "a turn while gliding: the plain state";
	// Starts the flap by hand, since the node's own countdown begins at 4000 ms or more.
	shown->setState(NameId(gliding.toString() + "_Flap"), nullptr, NameId());
	ticks(5);
	// Belongs to the state before the turn; after it the animator is fetched again from the new
	// state.
	korvix::Base* wings = shown->getCurrentState()->getAnimators().front().get();
	ASSERT_TRUE(wings->getTimerManager());
	const uint32_t before = wings->getElapsed();
	ASSERT_GT(before, 0u);
	// a quarter turn in one tick: a new heading
	Bird->setAngularVelocity2(3000.f);
	// 3000 degrees a second for 30 ms make the 90 degrees.
	ticks(1);
	ASSERT_NE(Bird->getDirection(), gliding);
	EXPECT_EQ(shown->getCurrentState()->getName().toString(), Bird->getDirection().toString() + "_Flap");
	// The new state's animator has to take over the time already run. With 150 ms before the turn
	// it may show 150 to 180; a restart from 0 would fall below that.
	const uint32_t after = shown->getCurrentState()->getAnimators().front()->getElapsed();
	EXPECT_GE(after, before);
	EXPECT_LE(after, before + GCircularBirdNode::TickIntervalMs);
}

TEST_F(CircularBirdNodeTest, NoBirdWithoutItsTemplateAndANewOneWhenTheCollectionChanges)
{
	// No template of this name was added, so there is neither a bird nor a timer.
	Bird->setBirdTemplate(NameId("Heron"));
	Shown.draw();
	EXPECT_FALSE(Bird->getBirdInstance());
	EXPECT_FALSE(Bird->getTimerManager());
	Bird->setBirdTemplate(NameId("Gull"));
	Shown.draw();
	BaseNode* first = Bird->getBirdInstance();
	ASSERT_TRUE(first);
	ASSERT_TRUE(Bird->getTimerManager());
	// 35: resolved again, rebuilt on the next pass, the old bird let go
	const CSmartPointer<korvix::TemplateCollectionNode> collection = Shown.Collection;
	// The local smart pointer keeps the collection referenced while the manager has none.
	Shown.Manager->setTemplateCollection(nullptr);
	Shown.Manager->setTemplateCollection(collection.get());
	EXPECT_FALSE(Bird->getTimerManager());
	Shown.draw();
	ASSERT_TRUE(Bird->getBirdInstance());
	// Still one child: the old bird has left and the new one took its place.
	EXPECT_EQ(Bird->getChildCount(), 1u);
	EXPECT_TRUE(Bird->getTimerManager());
	// a bird taken away by someone else is no longer used
	Bird->getBirdInstance()->setParent(nullptr);
	EXPECT_FALSE(Bird->getBirdInstance());
	// Counted while the node's timer is still registered; it ends on the next tick, which finds no
	// bird.
	const size_t timers = Shown.sceneTimers()->getTimerCount();
	ticks(1);
	EXPECT_EQ(Shown.sceneTimers()->getTimerCount(), timers - 1) << "its timer ends";
}

} // namespace
} // namespace quellbay
