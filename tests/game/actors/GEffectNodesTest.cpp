/*
 * Runs the game's effect nodes (balloon, picture effect, shield effect, shield star, spiral and
 * lake wave) through their lives. Each is added to a shown scene, configured, and started by one
 * render pass; after that most tests call onTick() directly with chosen milliseconds and check
 * position, tint, phase and whether the node is still in the scene. Random start values are either
 * pinned by ranges with equal ends or foretold with the twin generator. The last test compares the
 * saved form of a loaded node with that of its clone.
 */
#include "game/actors/GBaloonNode.h"
#include "game/actors/GLakeWaveNode.h"
#include "game/actors/GPicEffectNode.h"
#include "game/actors/GShieldEffectNode.h"
#include "game/actors/GShieldStarNode.h"
#include "game/actors/GSpiralMovableNode.h"

#include "engine/core/CRandom.h"
#include "engine/nodes/NodePropertyValues.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/State.h"
#include "tests/support/CScopedRandom.h"
#include "tests/support/CShownScene.h"
#include "tests/support/SceneFileFixtures.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <gtest/gtest.h>

namespace quellbay {
namespace {

using korvix::BaseNode;
using korvix::CSmartPointer;
using korvix::ITimerListener;
using irr::core::vector2df;
using irr::core::vector3df;

// Used as an angular velocity in radians a second, half a turn each second.
constexpr float Pi = 3.14159265f;

// The members are public because the lambdas of lifeCases(), which stand outside the class, call
// started().
class EffectNodesTest : public ::testing::Test
{
public:
	void SetUp() override { ASSERT_TRUE(Shown.show()); }
	// Adds the node to the scene and starts it with one render pass.
	template <class TNode>
	TNode* started(const std::function<void(TNode&)>& configure)
	{
		// configure has to run before the draw, because the first pass is what starts the node
		// with its settings. The returned pointer holds no reference: a test that uses the node
		// after it has left the scene must take a CSmartPointer first.
		auto* node = Shown.Scene->addNewChild<TNode>();
		configure(*node);
		Shown.draw();
		return node;
	}
	// Looks at direct children only and compares addresses, without touching the node itself.
	bool inScene(const BaseNode* node) const
	{
		for (uint32_t i = 0; i < Shown.Scene->getChildCount(); ++i)
			if (Shown.Scene->getChild(i) == node)
				return true;
		return false;
	}
	korvix::test::CScopedRandom Random;
	korvix::test::CShownScene<> Shown;
};

// Make receives the fixture and the life in ms and returns the node already started, so that one
// loop can treat the four classes alike.
struct SLifeCase
{
	const char* Name;
	std::function<BaseNode*(EffectNodesTest&, int32_t)> Make;
};

// The four classes that live "LifeTime" ms and fade in their last second.
std::vector<SLifeCase> lifeCases()
{
	return {
		{"balloon", [](EffectNodesTest& t, int32_t life) -> BaseNode* {
			 return t.started<GBaloonNode>([life](GBaloonNode& n) { n.setLifeTime(life); });
		 }},
		{"picture effect", [](EffectNodesTest& t, int32_t life) -> BaseNode* {
			 return t.started<GPicEffectNode>([life](GPicEffectNode& n) { n.setLifeTime(life); });
		 }},
		{"shield star", [](EffectNodesTest& t, int32_t life) -> BaseNode* {
			 return t.started<GShieldStarNode>([life](GShieldStarNode& n) { n.setLifeTime(life); });
		 }},
		{"spiral", [](EffectNodesTest& t, int32_t life) -> BaseNode* {
			 return t.started<GSpiralMovableNode>([life](GSpiralMovableNode& n) { n.setLifeTime(life); });
		 }},
	};
}

// The node's class must implement ITimerListener; the dynamic_cast gets there from the BaseNode
// pointer that the cases hand round.
ITimerListener& timerOf(BaseNode* node) { return *dynamic_cast<ITimerListener*>(node); }

// The fade follows the time left: alpha is 255 times the ms left over 1000, rounded. Of 3000 ms,
// the ticks leave 1000 (255), 500 (127.5, so 128), 1 (0.255, so 0) and 0, when the node leaves.
TEST_F(EffectNodesTest, EachLivesItsTimeFadingInTheLastSecondAndLeavesOnTheTickThatEndsIt)
{
	for (const SLifeCase& c : lifeCases()) {
		SCOPED_TRACE(c.Name);
		BaseNode* node = c.Make(*this, 3000);
		// Keeps the node alive after it leaves the scene, so the checks after the last tick can
		// still use it.
		const CSmartPointer<BaseNode> hold(node);
		ITimerListener& timer = timerOf(node);
		ASSERT_TRUE(timer.getTimerManager()) << "registered on the first pass";
		EXPECT_TRUE(timer.onTick(2000));
		EXPECT_EQ(node->getTintColor().getAlpha(), 255u) << "a full second left";
		EXPECT_TRUE(timer.onTick(500));
		EXPECT_EQ(node->getTintColor().getAlpha(), 128u);
		EXPECT_EQ(node->getTintColor().getRed(), 255u) << "only the alpha fades";
		EXPECT_TRUE(timer.onTick(499));
		EXPECT_EQ(node->getTintColor().getAlpha(), 0u);
		// Already invisible, but with 1 ms left it still belongs to the scene.
		EXPECT_TRUE(inScene(node));
		// False is the answer of a tick that ends the node's timer.
		EXPECT_FALSE(timer.onTick(1));
		EXPECT_FALSE(inScene(node));
	}
}

TEST_F(EffectNodesTest, WithoutALifeEachLeavesOnItsFirstTickAndIsFreedAfterTheUpdate)
{
	for (const SLifeCase& c : lifeCases()) {
		SCOPED_TRACE(c.Name);
		// No reference is taken here on purpose, so this pointer must not be used once the update
		// has run.
		BaseNode* node = c.Make(*this, 0);
		ASSERT_TRUE(inScene(node));
		// the scene held the last reference: the node goes inside its own tick
		Shown.sceneTimers()->update(30);
		EXPECT_EQ(Shown.Scene->getChildCount(), 0u);
		// If the timer were still registered, this second update would call into a node that is
		// gone.
		Shown.sceneTimers()->update(30);
	}
}

TEST_F(EffectNodesTest, ABalloonSwingsBetweenItsLimitsAndTremblesWithoutWidth)
{
	auto* balloon = started<GBaloonNode>([](GBaloonNode& n) {
		n.setLifeTime(100000);
		n.setXVelocityRange({20.f, 20.f});
		n.setWidthRange({10.f, 10.f});
	});
	// The low bit of the first random number picks the side the balloon starts towards; the
	// expected path below is mirrored by it.
	const float side = (Random.twin().next() & 1u) ? 1.f : -1.f;
	EXPECT_EQ(balloon->getXVelocity(), 20.f * side);
	// 2 px a tick: at the limit after five, reversed on the sixth
	const float expected[] = {2, 4, 6, 8, 10, 8, 6, 4, 2, 0, -2, -4, -6, -8, -10, -8};
	for (float x : expected) {
		// 20 px a second for 100 ms makes the 2 px of each step.
		balloon->onTick(100);
		EXPECT_NEAR(balloon->getPosition().X, side * x, 1e-3);
	}
	const vector3df p = balloon->getPosition();
	// The depth mixes position, life left and vertical speed. After 16 ticks 98400 ms are left, so
	// the life part alone is 984.
	EXPECT_NEAR(p.Z, (p.X + p.Y) * 0.0001f + balloon->getLifeLeft() * 0.01f + balloon->getYVelocity() * 0.1f, 1e-4);

	auto* trembling = started<GBaloonNode>([](GBaloonNode& n) {
		n.setLifeTime(100000);
		n.setXVelocityRange({20.f, 20.f});
	});
	const float first = trembling->getXVelocity();
	for (int tick = 1; tick <= 4; ++tick) {
		trembling->onTick(100);
		// Without a width the balloon is at its limit on every tick, so it turns round before each
		// step: 2 px against its first direction, then back to 0.
		EXPECT_NEAR(trembling->getPosition().X, tick % 2 ? -first * 0.1f : 0.f, 1e-4);
	}
}

TEST_F(EffectNodesTest, TheAccelerationActsDuringItsFirstMilliseconds)
{
	auto* balloon = started<GBaloonNode>([](GBaloonNode& n) {
		n.setLifeTime(3000);
		n.setYAccelRange({100.f, 100.f});
		n.setYAccelTimeRange({500.f, 500.f});
	});
	// 3000 ms of life less 500 ms of acceleration: it acts while more than 2500 ms are left.
	EXPECT_EQ(balloon->getAccelEndLife(), 2500);
	// Leaves 2750 ms, so 100 px/s² over 0.25 s adds 25 to the speed. The next tick leaves exactly
	// 2500 and adds nothing.
	balloon->onTick(250);
	EXPECT_NEAR(balloon->getYVelocity(), 25.f, 1e-4);
	balloon->onTick(250);
	balloon->onTick(250);
	EXPECT_NEAR(balloon->getYVelocity(), 25.f, 1e-4) << "not while 2500 ms or less are left";

	auto* picture = started<GPicEffectNode>([](GPicEffectNode& n) {
		n.setLifeTime(3000);
		n.setYAccelRange({100.f, 100.f});
		n.setYAccelTimeRange({500.f, 500.f});
	});
	picture->onTick(250);
	picture->onTick(250);
	EXPECT_NEAR(picture->getYVelocity(), 25.f, 1e-4);
	// The speed is raised before the move, so the first tick already covers 25 x 0.25 = 6.25 px
	// and the two together 12.5.
	EXPECT_NEAR(picture->getAnimBase().Y, 25.f * 0.25f + 25.f * 0.25f, 1e-4);
}

TEST_F(EffectNodesTest, APictureEffectCirclesAndPassesBehindOnTheBackHalf)
{
	auto* picture = started<GPicEffectNode>([](GPicEffectNode& n) {
		n.setPosition({50.f, 0.f, 3.f});
		n.setLifeTime(100000);
		n.setAnimTime(2000);
		n.setWidthRange({10.f, 10.f});
	});
	struct SStep
	{
		uint32_t Ms;
		float X;
		bool Behind;
	};
	// The clock goes through 500, 505, 506, 1499, 1500 and 2000 ms of a 2000 ms circle. At 505 ms
	// (90.9 degrees) the picture is still in front, at 506 ms (91.08) behind, and at 1500 ms (270)
	// in front again.
	const SStep steps[] = {{500, 40.f, false}, {5, 40.f, false}, {1, 40.f, true}, {993, 40.f, true}, {1, 40.f, false},
		{500, 50.f, false}};
	uint32_t clock = 0;
	for (const SStep& step : steps) {
		clock += step.Ms;
		SCOPED_TRACE(clock);
		picture->onTick(step.Ms);
		// X is compared only a quarter of the way round and at the end; in the other rows its
		// value is not read.
		if (clock == 500 || clock == 2000) {
			EXPECT_NEAR(picture->getPosition().X, step.X, 1e-3);
		}
		// While it circles the depth is 0 or -0.1, whatever the start's depth of 3 was.
		EXPECT_NEAR(picture->getPosition().Z, step.Behind ? -0.1f : 0.f, 1e-5);
	}
	EXPECT_EQ(picture->getAnimClock(), 0) << "back to 0 when it reaches the circle's time";
	// An animation time of 0 turns the circling off, so the next tick puts the node back at its
	// start.
	picture->setAnimTime(0);
	picture->onTick(30);
	EXPECT_EQ(picture->getPosition().X, 50.f);
	EXPECT_EQ(picture->getPosition().Z, 3.f) << "no circling: the start's depth";
}

TEST_F(EffectNodesTest, AShieldEffectStartsOnItsRingAndGlidesEased)
{
	// Start and target are random, so the bounds are checked on 40 nodes.
	for (int i = 0; i < 40; ++i) {
		auto* effect = started<GShieldEffectNode>([](GShieldEffectNode& n) {
			n.setArea1Rect1Size({200.f, 160.f});
			n.setArea1Rect2Size({100.f, 80.f});
			n.setArea2RectSize({20.f, 10.f});
		});
		const vector3df start = effect->getStartPoint();
		EXPECT_EQ(effect->getPosition(), start);
		EXPECT_TRUE(std::fabs(start.X) <= 100.f && std::fabs(start.Y) <= 80.f);
		// The outer area reaches 100 and 80 from the centre, the inner one 50 and 40. A start at
		// (60, 10) is on the ring, since one coordinate outside the inner area is enough; (20, 20)
		// is not.
		EXPECT_TRUE(std::fabs(start.X) >= 50.f || std::fabs(start.Y) >= 40.f) << start.X << ", " << start.Y;
		const vector3df target = effect->getTargetPoint();
		EXPECT_TRUE(std::fabs(target.X) <= 10.f && std::fabs(target.Y) <= 5.f);
		EXPECT_FLOAT_EQ(target.Z, target.X + 100.f + target.Y);
	}
	struct SCase
	{
		float Power;
		int32_t Moving;
		uint32_t Tick;
		// Share of the way covered, which is the share of the time raised to Power: 0.5 squared is
		// 0.25, and the root of 0.5 is 0.70711. With a moving time of 0 the first tick covers the
		// whole way.
		float Share;
	};
	for (const SCase& c : {SCase{2.f, 1000, 500, 0.25f}, SCase{0.5f, 1000, 500, 0.70711f}, SCase{1.f, 0, 30, 1.f}}) {
		SCOPED_TRACE(c.Power);
		auto* effect = started<GShieldEffectNode>([&](GShieldEffectNode& n) {
			n.setArea1Rect1Size({200.f, 160.f});
			n.setArea1Rect2Size({100.f, 80.f});
			n.setVelocityPower(c.Power);
			n.setMovingTime(c.Moving);
		});
		effect->onTick(c.Tick);
		const vector3df start = effect->getStartPoint();
		const vector3df target = effect->getTargetPoint();
		EXPECT_NEAR(effect->getPosition().X, start.X + c.Share * (target.X - start.X), 1e-3);
		EXPECT_NEAR(effect->getPosition().Y, start.Y + c.Share * (target.Y - start.Y), 1e-3);
		// Arriving starts the waiting phase in the same tick.
		EXPECT_EQ(effect->getPhase(), c.Moving == 0 ? GShieldEffectNode::EP_WAITING : GShieldEffectNode::EP_GLIDING);
	}
}

TEST_F(EffectNodesTest, AShieldEffectWaitsFadesAndLeaves)
{
	auto* effect = started<GShieldEffectNode>([](GShieldEffectNode& n) {
		n.setDisappearWaitTime(200);
		n.setDisappearTime(1000);
	});
	const CSmartPointer<BaseNode> hold(effect);
	// No moving time was set, and this first tick already ends the glide.
	effect->onTick(30);
	EXPECT_EQ(effect->getPhase(), GShieldEffectNode::EP_WAITING);
	effect->onTick(100);
	EXPECT_EQ(effect->getPhase(), GShieldEffectNode::EP_WAITING);
	// The two ticks of 100 ms use up the 200 ms of waiting; the fade begins with its full second,
	// so alpha is still 255.
	effect->onTick(100);
	EXPECT_EQ(effect->getPhase(), GShieldEffectNode::EP_FADING);
	EXPECT_EQ(effect->getTintColor().getAlpha(), 255u);
	EXPECT_TRUE(effect->onTick(500));
	// 255 - floor(127.5 + 0.5)
	EXPECT_EQ(effect->getTintColor().getAlpha(), 127u);
	// 999 of 1000 ms have gone, and the node stays until the last one.
	EXPECT_TRUE(effect->onTick(499));
	EXPECT_FALSE(effect->onTick(1));
	EXPECT_EQ(effect->getPhase(), GShieldEffectNode::EP_DONE);
	EXPECT_FALSE(inScene(effect));
}

TEST_F(EffectNodesTest, AShieldStarFliesItsHeadingSpinsAndSpeedsUpInItsWindow)
{
	auto* star = started<GShieldStarNode>([](GShieldStarNode& n) {
		n.setLifeTime(3000);
		// 270 degrees points up the screen: the cosine is 0 and the sine -1, with Y growing
		// downwards.
		n.setRange(GShieldStarNode::VelocityAngleRange, {270.f, 270.f});
		n.setRange(GShieldStarNode::VelocityRange, {100.f, 100.f});
		n.setRange(GShieldStarNode::Accel1Range, {100.f, 100.f});
		n.setRange(GShieldStarNode::Accel1EndTimeRange, {500.f, 500.f});
		n.setRange(GShieldStarNode::AngleRange, {10.f, 10.f});
		n.setRange(GShieldStarNode::AngularVelocityRange, {90.f, 90.f});
	});
	// ticks at 2900, 2800, 2700, 2600 ms left accelerate; not at 2500
	float y = 0.f;
	// The expected path is added up tick by tick with the speed raised before the move: 11, 12, 13
	// and 14 px, then six times 14, which ends at Y = -134.
	float speed = 100.f;
	for (int tick = 1; tick <= 10; ++tick) {
		if (tick <= 4)
			speed += 10.f;
		y -= speed * 0.1f;
		star->onTick(100);
	}
	EXPECT_NEAR(star->getSpeed(), 140.f, 1e-3);
	EXPECT_NEAR(star->getPosition().X, 0.f, 1e-3) << "straight up";
	EXPECT_NEAR(star->getPosition().Y, y, 1e-2);
	// A start angle of 10 degrees plus 90 degrees a second for one second.
	EXPECT_NEAR(star->getRotation().Z, 100.f, 1e-3);
}

TEST_F(EffectNodesTest, ASpiralOrbitsItsCentreAndSpinsOnItsOwn)
{
	auto* circle = started<GSpiralMovableNode>([](GSpiralMovableNode& n) {
		n.setPosition({100.f, 100.f, 0.f});
		n.setLifeTime(100000);
		n.setRRange({10.f, 10.f});
		n.setAngleVelocityRange({Pi, Pi});
		n.setRotVelocityRange({90.f, 90.f});
	});
	// The first pass already puts the node on its orbit, at angle 0: 100 + 10.
	EXPECT_NEAR(circle->getPosition().X, 110.f, 1e-3);
	// Half a second at Pi radians a second is a quarter of the orbit.
	for (int i = 0; i < 5; ++i)
		circle->onTick(100);
	EXPECT_NEAR(circle->getPosition().X, 100.f, 1e-3);
	EXPECT_NEAR(circle->getPosition().Y, 110.f, 1e-3) << "clockwise on the screen";
	for (int i = 0; i < 5; ++i)
		circle->onTick(100);
	EXPECT_NEAR(circle->getPosition().X, 90.f, 1e-3);
	EXPECT_NEAR(circle->getRotation().Z, 90.f, 1e-3) << "degrees, apart from the orbit's radians";

	auto* through = started<GSpiralMovableNode>([](GSpiralMovableNode& n) {
		n.setLifeTime(100000);
		n.setRRange({10.f, 10.f});
		n.setRVelocityRange({-20.f, -20.f});
	});
	for (int i = 0; i < 10; ++i)
		through->onTick(100);
	// The radius goes from 10 down by 20 in one second to -10. It is not stopped at 0, which
	// carries the node to the far side.
	EXPECT_NEAR(through->getPosition().X, -10.f, 1e-3) << "through the centre and out the other side";
}

// A wave whose "Wave" loops 1000 ms and whose "Star" blinks.
const char* LakeWaveFile =
	"<SceneNode Type=\"GLakeWaveNode\"><Properties><vector3d Name=\"Bounds\" Value=\"200;100;0\"/></Properties>"
	"<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"Wave\"/></Properties><States>"
	"<State Name=\"Normal\"><Animator Type=\"KeyFrame\" Name=\"Swell\" Looping=\"true\"><Properties><color "
	"Name=\"TintColor\" Value=\"ffffffff\"/></Properties><KeyFrame t=\"0\" Value0=\"ffffffff\"/><KeyFrame t=\"1000\" "
	"Value0=\"ffffffff\"/></Animator></State></States></SceneNode>"
	"<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"Star\"/></Properties><States>"
	"<State Name=\"Blink\"/></States></SceneNode></SceneNode>";

TEST_F(EffectNodesTest, ALakeWaveStartsItsWaveOutOfStepAndFlashesItsStarInsideItsBounds)
{
	// Loaded from text and not made by started(), because the node needs its "Wave" and "Star"
	// children before it enters the scene.
	auto wave = CSmartPointer<BaseNode>::adopt(new GLakeWaveNode(korvix::ContentId()));
	auto reader = korvix::test::readerAtFirstElement(LakeWaveFile);
	wave->load(reader.get(), nullptr);
	auto* lake = static_cast<GLakeWaveNode*>(wave.get());
	ASSERT_TRUE(lake->getWave());
	ASSERT_TRUE(lake->getStar());
	lake->setVelocity({0.f, -10.f, 0.f});
	Shown.Scene->addChild(lake);
	Shown.draw();
	// The twin is asked in the node's order: first the wave's offset within its 1000 ms loop, then
	// the star's first countdown.
	const uint32_t phase = Random.twin().next() % 1000;
	const int32_t first = korvix::truncateToInt32(Random.twin().rangeFloat(500.f, 10000.f));
	ASSERT_TRUE(lake->getWave()->getCurrentState());
	EXPECT_EQ(lake->getWave()->getCurrentState()->getAnimators().front()->getElapsed(), phase);
	EXPECT_EQ(lake->getStarCountdown(), first);
	EXPECT_FALSE(lake->getStar()->isVisible());
	uint32_t elapsed = 0;
	// The countdown is at most 10000 ms, so the cap of 20000 only ends the loop when the star
	// fails to show.
	while (!lake->getStar()->isVisible() && elapsed < 20000) {
		lake->onTick(60);
		elapsed += 60;
	}
	EXPECT_GE(static_cast<int32_t>(elapsed), first);
	// The star shows on the tick that reaches its countdown. For a countdown of 1000 ms that is
	// the 17th tick, at 1020 ms.
	EXPECT_LT(static_cast<int32_t>(elapsed), first + 60);
	const vector3df spot = lake->getStar()->getPosition();
	EXPECT_TRUE(spot.X >= 0.f && spot.X < 200.f && spot.Y >= 0.f && spot.Y < 100.f);
	EXPECT_EQ(spot.Z, 1.f);
	// The next countdown has been drawn by now; the 60 allows for one tick already taken off its
	// least value of 5000.
	EXPECT_GE(lake->getStarCountdown(), 5000 - 60);
	EXPECT_NEAR(lake->getPosition().Y, -10.f * elapsed / 1000.f, 1e-2);
}

TEST_F(EffectNodesTest, ALakeWaveWithALifeFadesToWhiteAndEndsItsTimerWhenGone)
{
	auto* lake = started<GLakeWaveNode>([](GLakeWaveNode& n) {
		n.setLifeTime(3000);
		n.setTintColor(irr::video::SColor(255, 10, 20, 30));
	});
	// Needed for the last inScene(): the node has left the scene by then.
	const CSmartPointer<BaseNode> hold(lake);
	EXPECT_TRUE(lake->onTick(1500));
	EXPECT_EQ(lake->getTintColor().color, 0xFF0A141Eu) << "1500 ms left: not yet";
	// 750 ms left is half of the last 1500, over which this node fades. The tint's own colour
	// gives way to white at the same time.
	EXPECT_TRUE(lake->onTick(750));
	// 255 x 0.5, truncated, over white
	EXPECT_EQ(lake->getTintColor().color, 0x7FFFFFFFu);
	// Leaves exactly 60 ms, so the next tick uses up the life to the millisecond.
	EXPECT_TRUE(lake->onTick(690));
	EXPECT_TRUE(inScene(lake));
	EXPECT_FALSE(lake->onTick(60)) << "60 ms left, 60 elapsed";
	EXPECT_FALSE(inScene(lake));
}

// A copy carries every setting: loaded from the fixture with every row away
// from its default, the clone saves the same file.
TEST(EffectNodesCopyTest, AClonesFileIsTheOriginals)
{
	// A name added here needs its own branch below, because the last else makes a
	// GSpiralMovableNode of whatever is left.
	for (const char* name : {"GBaloonNode", "GPicEffectNode", "GLakeWaveNode", "GShieldEffectNode", "GShieldStarNode",
			 "GSpiralMovableNode"}) {
		SCOPED_TRACE(name);
		// Read as binary so that line ends reach the reader unchanged on every platform.
		std::ifstream file(std::string(TEST_FIXTURES_FOLDER) + "/scenes/" + name + ".kscn", std::ios::binary);
		std::ostringstream bytes;
		bytes << file.rdbuf();
		auto reader = korvix::test::readerAtFirstElement(bytes.str());
		ASSERT_TRUE(reader);
		CSmartPointer<BaseNode> original;
		const std::string type(name);
		if (type == "GBaloonNode")
			original = CSmartPointer<BaseNode>::adopt(new GBaloonNode(korvix::ContentId()));
		else if (type == "GPicEffectNode")
			original = CSmartPointer<BaseNode>::adopt(new GPicEffectNode(korvix::ContentId()));
		else if (type == "GLakeWaveNode")
			original = CSmartPointer<BaseNode>::adopt(new GLakeWaveNode(korvix::ContentId()));
		else if (type == "GShieldEffectNode")
			original = CSmartPointer<BaseNode>::adopt(new GShieldEffectNode(korvix::ContentId()));
		else if (type == "GShieldStarNode")
			original = CSmartPointer<BaseNode>::adopt(new GShieldStarNode(korvix::ContentId()));
		else
			original = CSmartPointer<BaseNode>::adopt(new GSpiralMovableNode(korvix::ContentId()));
		original->load(reader.get(), nullptr);
		// adopt() takes over the reference that clone() returns, as it does for the nodes made
		// with new.
		auto copy = CSmartPointer<BaseNode>::adopt(original->clone(nullptr, nullptr));
		ASSERT_TRUE(copy);
		// Both sides are saved from nodes, so a setting the copy loses shows up as a difference in
		// the bytes.
		EXPECT_EQ(korvix::test::saveToBytes(*copy), korvix::test::saveToBytes(*original));
	}
}

} // namespace
} // namespace quellbay
