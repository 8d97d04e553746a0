/*
 * Checks how a node is carried along a route of points, how headings are named, how a point is
 * shifted across its path, and how the mover joins and leaves a traffic controller. The mover
 * tests share one fixture: a parent whose events are recorded, the mover below it, and a child
 * that logs the states passed down to it. Time is fed in by hand through advance(), and the mover
 * covers 0.1 px per unit of it, so 500 gives 50 px. A test starts a route, advances, and then
 * reads position, states and events.
 */
#include "game/actors/GPathMovableNode.h"

#include "engine/core/CRandom.h"
#include "game/actors/GDirectionNames.h"
#include "game/actors/GPathPointOffset.h"
#include "tests/game/actors/ActorTestNodes.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CNodeEventRecorder.h"
#include "tests/support/CScopedRandom.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quellbay {
namespace {

using korvix::BaseNode;
using korvix::CSmartPointer;
using korvix::ContentId;
using korvix::NameId;
using irr::core::vector2df;
using test::GStateLogNode;

using Strings = std::vector<std::string>;

class PathMovableNodeTest : public ::testing::Test
{
protected:
	// The log node goes below the mover because the states are observed on a child, and the
	// recorder goes on the parent because the finish event is sent upwards.
	PathMovableNodeTest()
	{
		Mover = Parent->addNewChild<GPathMovableNode>();
		Body = Mover->addNewChild<GStateLogNode>();
		Recorder = korvix::test::CNodeEventRecorder::attach(Parent.get(), "parent", Events);
	}
	// The parent's state-done events of the mover (71).
	Strings finishEvents() const
	{
		Strings found;
		for (const std::string& line : Events) {
			// Searching backwards from position 0 can match only at the start of the line, so this
			// is a prefix test. The space after 71 keeps longer numbers out.
			if (line.rfind("parent 71 ", 0) == 0)
				found.push_back(line);
		}
		return found;
	}
	void expectAt(float x, float y) const
	{
		EXPECT_NEAR(Mover->getPosition().X, x, 1e-3f);
		EXPECT_NEAR(Mover->getPosition().Y, y, 1e-3f);
		EXPECT_NEAR(Mover->getPosition().Z, y, 1e-3f) << "z follows y";
	}

	// Parent keeps the whole tree alive; Mover and Body are plain pointers into it.
	CSmartPointer<BaseNode> Parent = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	GPathMovableNode* Mover = nullptr;
	GStateLogNode* Body = nullptr;
	Strings Events;
	CSmartPointer<korvix::test::CNodeEventRecorder> Recorder;
};

TEST_F(PathMovableNodeTest, HalfWayThenExactlyOnTheEndWithOneEvent)
{
	Mover->setName(NameId("mover"));
	ASSERT_TRUE(Mover->start({{0.f, 0.f}, {100.f, 0.f}}, NameId("Arrived"), false, false));
	EXPECT_EQ(Body->Entered, (Strings{"Start", "Right"}));
	Mover->advance(500);
	expectAt(50.f, 0.f);
	EXPECT_TRUE(Mover->isMoving());
	// 500 and 600 together would carry the node to 110 px, so the surplus 10 px must be dropped
	// and the node set on the end point.
	Mover->advance(600);
	expectAt(100.f, 0.f);
	EXPECT_FALSE(Mover->isMoving());
	EXPECT_EQ(Body->Entered, (Strings{"Start", "Right", "Stop"}));
	EXPECT_EQ(finishEvents(), (Strings{"parent 71 mover Arrived"}));
	// The route is over, so neither more time nor a stop may repeat the Stop state or the event.
	Mover->advance(1000);
	Mover->stop();
	expectAt(100.f, 0.f);
	EXPECT_EQ(finishEvents().size(), 1u);
	EXPECT_EQ(Body->Entered.size(), 3u);
}

TEST_F(PathMovableNodeTest, OneAdvancePassesSeveralPointsWithOneDirectionEach)
{
	ASSERT_TRUE(Mover->start({{0.f, 0.f}, {10.f, 0.f}, {10.f, 10.f}, {20.f, 10.f}, {20.f, 100.f}}, NameId(), false, false));
	Mover->advance(250);
	// 25 px: past (10, 0) and (10, 10), 5 px into the third segment
	expectAt(15.f, 10.f);
	// Each passed point enters its new heading, so Down is logged although the node crosses that
	// segment within a single advance.
	EXPECT_EQ(Body->Entered, (Strings{"Start", "Right", "Down", "Right"}));
	EXPECT_NEAR(Mover->getSegmentProgress(), 5.f, 1e-3f);
	EXPECT_EQ(Mover->getDirection(), directionNameRight());
}

TEST_F(PathMovableNodeTest, ReversedStartsOnTheLastPointHeadingBack)
{
	// Reversed, the route runs (100, 50), (0, 50), (0, 0): 100 px left and 50 px up, which 1500
	// covers exactly. Up is towards smaller y.
	ASSERT_TRUE(Mover->start({{0.f, 0.f}, {0.f, 50.f}, {100.f, 50.f}}, NameId(), true, false));
	expectAt(100.f, 50.f);
	EXPECT_EQ(Body->Entered, (Strings{"Start", "Left"}));
	Mover->advance(1500);
	expectAt(0.f, 0.f);
	EXPECT_EQ(Body->Entered, (Strings{"Start", "Left", "Up", "Stop"}));
}

TEST_F(PathMovableNodeTest, ALoopHeadsStraightBackToItsFirstPointAndNeverEnds)
{
	ASSERT_TRUE(Mover->start({{0.f, 0.f}, {100.f, 0.f}, {100.f, 100.f}}, NameId("never"), false, true));
	// This is 200 px, exactly the two listed segments. The closing segment is entered as soon as
	// the last point is reached, so LeftUp is already logged there.
	Mover->advance(2000);
	expectAt(100.f, 100.f);
	EXPECT_EQ(Body->Entered, (Strings{"Start", "Right", "Down", "LeftUp"}));
	// the way back is the diagonal, then round again
	Mover->advance(static_cast<uint32_t>(std::ceil(std::sqrt(2.f) * 1000.f)) + 500);
	// The diagonal is 141.42 px. The advance of 1415 + 500 gives 191.5 px, which leaves about
	// 50.08 px on the first segment; the wider tolerance takes up that rounding.
	EXPECT_NEAR(Mover->getPosition().X, 50.f, 0.2f);
	EXPECT_NEAR(Mover->getPosition().Y, 0.f, 1e-3f);
	EXPECT_EQ(Body->Entered.back(), "Right");
	EXPECT_TRUE(Mover->isMoving());
	EXPECT_TRUE(finishEvents().empty());
	EXPECT_EQ(std::count(Body->Entered.begin(), Body->Entered.end(), "Stop"), 0);
}

TEST_F(PathMovableNodeTest, StopAbandonsTheRouteWithoutAnEvent)
{
	ASSERT_TRUE(Mover->start({{0.f, 0.f}, {100.f, 0.f}}, NameId("Arrived"), false, false));
	Mover->advance(300);
	Mover->stop();
	EXPECT_FALSE(Mover->isMoving());
	// stop() drops the route, but the position and the segment progress stay at the 30 px reached,
	// as the checks after the next advance show.
	EXPECT_TRUE(Mover->getRoute().empty());
	EXPECT_EQ(Body->Entered.back(), "Stop");
	Mover->advance(1000);
	expectAt(30.f, 0.f);
	EXPECT_TRUE(finishEvents().empty());
	EXPECT_NEAR(Mover->getSegmentProgress(), 30.f, 1e-3f);
}

TEST_F(PathMovableNodeTest, RefusedStartsAreLoggedAndLeaveTheNodeIdle)
{
	struct SRefused
	{
		const char* What;
		std::vector<vector2df> Points;
		bool Loop;
	};
	// The loop is refused for its length, not its number of points: going round three equal points
	// would use up no distance.
	const SRefused refused[] = {
		{"no point", {}, false},
		{"one point", {{5.f, 5.f}}, false},
		{"a loop of no length", {{5.f, 5.f}, {5.f, 5.f}, {5.f, 5.f}}, true},
	};
	for (const SRefused& start : refused) {
		SCOPED_TRACE(start.What);
		// A fresh capture for each case makes the count of one line hold for each refused start.
		korvix::test::CScopedLogCapture log;
		EXPECT_FALSE(Mover->start(start.Points, NameId(), false, start.Loop));
		EXPECT_FALSE(Mover->isMoving());
		EXPECT_EQ(log.sink().Lines.size(), 1u);
		// Time given to an idle node must enter no state, which the check after the loop confirms
		// for all three cases.
		Mover->advance(100);
	}
	EXPECT_TRUE(Body->Entered.empty());
	// two equal points that do not loop simply end at once
	ASSERT_TRUE(Mover->start({{5.f, 5.f}, {5.f, 5.f}}, NameId(), false, false));
	Mover->advance(10);
	EXPECT_FALSE(Mover->isMoving());
}

// --- headings

struct SHeadingCase
{
	const char* What;
	vector2df Heading;
	const char* Name;
};

class DirectionNameTest : public ::testing::TestWithParam<SHeadingCase>
{
};

// Degrees run counterclockwise from +x, so the sine is negated for a y that grows downwards: 45
// gives about (0.71, -0.71), right and up.
vector2df headingAt(double degrees)
{
	const double radians = degrees * std::acos(-1.0) / 180.0;
	return {static_cast<float>(std::cos(radians)), static_cast<float>(-std::sin(radians))};
}

TEST_P(DirectionNameTest, EachSectorHasItsName)
{
	EXPECT_EQ(directionNameForHeading(GetParam().Heading).toString(), GetParam().Name);
}

// The straight sectors are 30 degrees wide and the diagonal ones 60: Right runs from 345 to 15,
// RightUp from 15 to 75. Borders are probed 0.0001 past the angle so that rounding in the
// conversion cannot put them on the other side. The heading (1, 1e-8) lies so little below +x that
// its angle, brought into a full turn, rounds to 360 and must still be Right.
INSTANTIATE_TEST_SUITE_P(Sectors, DirectionNameTest,
	::testing::Values(SHeadingCase{"right", {1.f, 0.f}, "Right"}, SHeadingCase{"up", {0.f, -1.f}, "Up"},
		SHeadingCase{"down", {0.f, 1.f}, "Down"}, SHeadingCase{"left", {-1.f, 0.f}, "Left"},
		SHeadingCase{"45", {1.f, -1.f}, "RightUp"}, SHeadingCase{"14.9", headingAt(14.9), "Right"},
		SHeadingCase{"15", headingAt(15.0001), "RightUp"}, SHeadingCase{"74.9", headingAt(74.9), "RightUp"},
		SHeadingCase{"75", headingAt(75.0001), "Up"}, SHeadingCase{"105", headingAt(105.0001), "LeftUp"},
		SHeadingCase{"165", headingAt(165.0001), "Left"}, SHeadingCase{"195", headingAt(195.0001), "LeftDown"},
		SHeadingCase{"255", headingAt(255.0001), "Down"}, SHeadingCase{"285", headingAt(285.0001), "RightDown"},
		SHeadingCase{"344.9", headingAt(344.9), "RightDown"}, SHeadingCase{"345", headingAt(345.0001), "Right"},
		SHeadingCase{"just below +x, rounding to 360", {1.f, 1e-8f}, "Right"},
		SHeadingCase{"none", {0.f, 0.f}, "Right"}));

// --- offsets across a path

TEST(PathPointOffsetTest, ShiftedWithinTheSpreadOnTheSideItNames)
{
	korvix::test::CScopedRandom random;
	const std::vector<GLevelPathPoint> flat = {{0.f, 100.f, 0.f, 0.f}, {50.f, 100.f, 0.f, 0.f}};
	// With a spread of 0 on both sides the point comes back unshifted.
	EXPECT_EQ(getPathPointWithOffset(flat, 1), vector2df(50.f, 100.f));
	EXPECT_EQ(getPathPointWithOffset({{7.f, 8.f, 10.f, 10.f}}, 0), vector2df(7.f, 8.f)) << "one point: as it is";
	// going right (+x): -D1 is up (smaller y), D2 down
	struct SCase
	{
		const char* What;
		std::vector<GLevelPathPoint> Points;
		size_t Index;
		vector2df Side;
		float D1, D2;
	};
	// Side is the direction of travel turned a quarter, (-dy, dx): (0, 1) going right, (-1, 0)
	// going down. An end point has one neighbour, so its direction comes from that one segment.
	const SCase cases[] = {
		{"first point, up only", {{0.f, 100.f, 10.f, 0.f}, {50.f, 100.f, 0.f, 0.f}}, 0, {0.f, 1.f}, 10.f, 0.f},
		{"last point, down only", {{0.f, 100.f, 0.f, 0.f}, {50.f, 100.f, 0.f, 6.f}}, 1, {0.f, 1.f}, 0.f, 6.f},
		{"middle point of a path going down", {{0.f, 0.f}, {0.f, 50.f, 4.f, 4.f}, {0.f, 100.f}}, 1, {-1.f, 0.f}, 4.f, 4.f},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.What);
		for (int draw = 0; draw < 20; ++draw) {
			// The expected shift comes from the twin generator, so the comparison holds only if
			// the offset is drawn from the same range and in step with it.
			const float amount = random.twin().rangeFloat(-c.D1, c.D2);
			const GLevelPathPoint& p = c.Points[c.Index];
			const vector2df expected = vector2df(p.X, p.Y) + c.Side * amount;
			const vector2df got = getPathPointWithOffset(c.Points, c.Index);
			EXPECT_NEAR(got.X, expected.X, 1e-4f);
			EXPECT_NEAR(got.Y, expected.Y, 1e-4f);
			// Projected on Side, the shift must stay within the spread: with D1 10 and D2 0 it
			// lies between -10 and 0, which is upwards.
			const float across = (got - vector2df(p.X, p.Y)).dotProduct(c.Side);
			EXPECT_GE(across, -c.D1);
			EXPECT_LE(across, c.D2);
		}
	}
}

// --- the traffic it registers with

class GFakeTraffic : public ITrafficController
{
public:
	void registerCar(GPathMovableNode* car, bool priority) override
	{
		Log.push_back(std::string("register ") + (priority ? "priority" : "plain"));
		// The car must already name this controller when it registers, so the node has to store
		// the pointer before it makes this call.
		EXPECT_EQ(car->getTrafficController(), this);
	}
	void unregisterCar(GPathMovableNode*) override { Log.push_back("unregister"); }
	Strings Log;
};

TEST(PathMovableTrafficTest, LeavesTheOldControllerJoinsTheNewAndLeavesWhenItGoes)
{
	auto first = CSmartPointer<GFakeTraffic>::adopt(new GFakeTraffic());
	auto second = CSmartPointer<GFakeTraffic>::adopt(new GFakeTraffic());
	auto car = CSmartPointer<GPathMovableNode>::adopt(new GPathMovableNode(ContentId()));
	car->setTrafficController(first.get(), true);
	// One reference is the test's own and the other the car's, so the car keeps its controller
	// alive.
	EXPECT_EQ(first->getReferenceCount(), 2);
	car->setTrafficController(second.get(), false);
	EXPECT_EQ(first->getReferenceCount(), 1);
	// This drops the last reference to the car. Its destruction must unregister it from the second
	// controller and give that reference back.
	car = nullptr;
	EXPECT_EQ(first->Log, (Strings{"register priority", "unregister"}));
	EXPECT_EQ(second->Log, (Strings{"register plain", "unregister"}));
	EXPECT_EQ(second->getReferenceCount(), 1);
}

} // namespace
} // namespace quellbay
