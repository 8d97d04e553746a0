// Key-frame timelines run by a state on a node of a shown scene: the node's
// x position after each step of the scene's timer manager.
#include "engine/scene/KeyFrame.h"

#include "engine/core/CTimerManager.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataVector3d.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/State.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CNodeEventRecorder.h"
#include "tests/support/CStubNodeOwner.h"
#include "tests/support/CStubScene.h"
#include "tests/support/SceneFileFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvix;

namespace {

// Shows a scene, hangs one node in it and records the node's events as text. Time moves only when
// a test calls step, so each x position belongs to an exact number of milliseconds.
class KeyFrameTest : public ::testing::Test
{
protected:
	KeyFrameTest()
	{
		Owner = CSmartPointer<test::CStubNodeOwner>::adopt(new test::CStubNodeOwner());
		Scene = CSmartPointer<test::CStubScene>::adopt(new test::CStubScene());
		Scene->show(Owner.get());
		Node = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
		Scene->addChild(Node.get());
		Node->setName(NameId("n"));
		Recorder = test::CNodeEventRecorder::attach(Node.get(), "n", Events);
	}

	// A state "Run" whose one animator is the key frame with the body given.
	KeyFrame* addRun(const std::string& attributes, const std::string& frames, const std::string& properties =
		"<vector3d Name=\"Position\" Value=\"0;0;0\"/>")
	{
		// The values block is put ahead of the frames because frames read before it carry no
		// values. The attributes land inside the Animator start tag, which is how Period and
		// TimeShift reach the key frame.
		auto reader = test::readerAtFirstElement("<State Name=\"Run\"><Animator Type=\"KeyFrame\" " + attributes +
			"><Properties>" + properties + "</Properties>" + frames + "</Animator></State>");
		auto state = CSmartPointer<State>::adopt(new State(NameId("Run")));
		state->read(reader.get(), nullptr);
		EXPECT_TRUE(Node->addState(state.get()));
		EXPECT_EQ(state->getAnimators().size(), 1u);
		// The EXPECT above does not end the helper, so an empty animator list has to give null
		// here; callers that use the pointer assert on it first. The pointer carries no reference
		// of its own and is good only while the state lives.
		return state->getAnimators().empty() ? nullptr : dynamic_cast<KeyFrame*>(state->getAnimators()[0].get());
	}

	// Counts whole lines that are equal, so "n 68 Run Run" does not also count "n 68 Run Run
	// stopped".
	int count(const std::string& line) const { return static_cast<int>(std::count(Events.begin(), Events.end(), line)); }
	float x() const { return Node->getPosition().X; }
	void step(uint32_t ms) { Scene->getTimerManagerObject()->update(ms); }

	// Declared ahead of Recorder: members are destroyed in reverse order, so the list outlives the
	// recorder that writes to it.
	std::vector<std::string> Events;
	CSmartPointer<test::CStubNodeOwner> Owner;
	CSmartPointer<test::CStubScene> Scene;
	CSmartPointer<BaseNode> Node;
	CSmartPointer<test::CNodeEventRecorder> Recorder;
};

// Builds one frame whose t is the time since the frame before it, not since the start. The value
// goes into the X of Value0, and extra takes further attributes such as i for a glide or g for a
// jump.
std::string frame(int t, const std::string& value, const std::string& extra = "")
{
	return "<KeyFrame t=\"" + std::to_string(t) + "\" " + extra + " Value0=\"" + value + ";0;0\"/>";
}

// Runs each row's timeline on the same node in 50 ms steps and compares x at the listed times,
// then checks the events and whether a timer is left.
TEST_F(KeyFrameTest, TimelinesAsTimeToValue)
{
	struct SCase
	{
		const char* Name;
		std::string Attributes;
		std::string Frames;
		std::vector<std::pair<uint32_t, float>> Expected; // time since start -> x
		int Finished;                                     // 66 after the last time
		bool StillTicking;
	};
	// Reaches 0 at 0 ms, 100 at 500 ms and 200 at 1000 ms, since the times add up. At 750 ms it is
	// halfway through the last frame, so x is 150.
	const std::string glide = frame(0, "0") + frame(500, "100", "i=\"0\"") + frame(500, "200", "i=\"0\"");
	// With a TimeShift of 300 the glide starts 300 ms in: 300 / 500 * 100 gives 60 at time 0. Jump
	// targets count from 0, so with three frames g="3" and g="7" are passed over and the timeline
	// runs on, while g="2" lands on the last frame at once and x reads 20 instead of 10. The
	// looping row passes its end twice by 450 ms and still expects a single 66.
	const SCase cases[] = {
		{"interpolated", "Period=\"50\"", glide, {{0, 0.f}, {250, 50.f}, {500, 100.f}, {750, 150.f}, {1000, 200.f}},
			1, false},
		{"stepped", "Period=\"50\"", frame(0, "0") + frame(100, "10") + frame(100, "20"),
			{{50, 0.f}, {100, 10.f}, {150, 10.f}, {200, 20.f}}, 1, false},
		{"looping", "Period=\"50\"",
			frame(0, "0") + frame(100, "100", "i=\"0\"") + frame(100, "200", "i=\"0\" g=\"0\""),
			{{100, 100.f}, {150, 150.f}, {200, 0.f}, {250, 50.f}, {400, 0.f}, {450, 50.f}}, 1, true},
		{"time shift", "Period=\"50\" TimeShift=\"300\"", glide, {{0, 60.f}, {200, 100.f}, {700, 200.f}}, 1, false},
		{"jump out of range", "Period=\"50\"", frame(0, "0") + frame(100, "10", "g=\"7\"") + frame(100, "20"),
			{{100, 10.f}, {200, 20.f}}, 1, false},
		{"jump just past the last frame", "Period=\"50\"",
			frame(0, "0") + frame(100, "10", "g=\"3\"") + frame(100, "20"), {{100, 10.f}, {200, 20.f}}, 1, false},
		{"jump to the last frame", "Period=\"50\"", frame(0, "0") + frame(100, "10", "g=\"2\"") + frame(100, "20"),
			{{50, 0.f}, {100, 20.f}}, 1, false},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Name);
		// The rows share one node, so the "Run" of the row before must be gone before another
		// state of that name is added.
		Node->removeAllStates();
		// No row expects -1, so a row that checks time 0 proves that setState itself applied the
		// first frame, before any step.
		Node->setPosition(irr::core::vector3df(-1.f, 0.f, 0.f));
		Events.clear();
		ASSERT_NE(addRun(c.Attributes, c.Frames), nullptr);
		Node->setState(NameId("Run"), nullptr, NameId());
		uint32_t now = 0;
		for (const auto& [time, expected] : c.Expected) {
			// The clock carries on from one expectation to the next, so a row's times must rise
			// and be multiples of 50. A time of 120 would really be checked at 150.
			while (now < time) {
				step(50);
				now += 50;
			}
			EXPECT_NEAR(x(), expected, 0.01f) << "at " << time;
		}
		EXPECT_EQ(count("n 66"), c.Finished);
		EXPECT_EQ(count("n 68 Run Run"), 1);
		// A finished timeline must give its timer back; the looping row is the one that still
		// holds its timer here.
		EXPECT_EQ(Scene->getTimerManagerObject()->getTimerCount(), c.StillTicking ? 1u : 0u);
		// Ends the looping row's state, so its timer does not show up in the next row's count.
		Node->stopAllStates(false);
	}
}

TEST_F(KeyFrameTest, StopWithJumpToEndSetsTheLastFrame)
{
	addRun("Period=\"50\"", frame(0, "0") + frame(500, "100", "i=\"0\"") + frame(500, "200", "i=\"0\""));
	Node->setState(NameId("Run"), nullptr, NameId());
	step(50);
	// One step covers 50 of the 500 ms towards 100, hence 10.
	EXPECT_NEAR(x(), 10.f, 0.01f);
	// Passing true moves the node to the end value while stopping: x goes from 10 straight to 200,
	// not to the middle frame's 100.
	Node->stopState(NameId("Run"), true);
	EXPECT_FLOAT_EQ(x(), 200.f);
	EXPECT_EQ(Scene->getTimerManagerObject()->getTimerCount(), 0u);
	EXPECT_EQ(count("n 68 Run Run stopped"), 1);
}

// The unknown property still takes up slot 0, so Value1, not Value0, drives Position. If the slot
// were dropped, the values of the later properties would shift by one.
TEST_F(KeyFrameTest, PropertiesTheClassLacksAreLeftAlone)
{
	KeyFrame* keyFrame = addRun("Period=\"50\"",
		"<KeyFrame t=\"0\" Value0=\"1\" Value1=\"0;0;0\"/><KeyFrame t=\"100\" i=\"0\" Value0=\"9\" Value1=\"10;0;0\"/>",
		"<int Name=\"NoSuchProperty\" Value=\"0\"/><vector3d Name=\"Position\" Value=\"0;0;0\"/>");
	ASSERT_NE(keyFrame, nullptr);
	Node->setState(NameId("Run"), nullptr, NameId());
	step(50);
	EXPECT_NEAR(x(), 5.f, 0.01f);
	step(50);
	EXPECT_FLOAT_EQ(x(), 10.f);
	// The length is the sum of the frame times, here 0 + 100.
	EXPECT_EQ(keyFrame->getLength(), 100u);
}

// Both frames last 0 ms and the second jumps back to the first, so following the jumps uses up no
// time. A step has to give up after some number of frames and log it, or it would never return.
TEST_F(KeyFrameTest, ALoopOfZeroLengthFramesDoesNotHoldUpTheTick)
{
	// Set up before the state starts, so a message logged by the start itself is caught as well.
	test::CScopedLogCapture log;
	addRun("Period=\"50\"", frame(0, "1") + frame(0, "2", "g=\"0\""));
	Node->setState(NameId("Run"), nullptr, NameId());
	step(50);
	step(50);
	EXPECT_TRUE(log.contains("Key frame: too many frames reached in one step, the rest waits for the next tick"));
	Node->stopAllStates(false);
}

TEST_F(KeyFrameTest, AFrameWithoutValuesChangesNothing)
{
	KeyFrame* keyFrame = addRun("Period=\"50\"", frame(0, "5") + frame(100, "6"));
	ASSERT_NE(keyFrame, nullptr);
	// frames read before the values block carry no values
	auto reader = test::readerAtFirstElement(
		"<Animator Type=\"KeyFrame\"><KeyFrame t=\"0\" Value0=\"1;0;0\"/><Properties><vector3d Name=\"Position\" "
		"Value=\"0;0;0\"/></Properties></Animator>");
	// Reads into a key frame that already holds frames for 5 and 6. The x of 3 checked at the end
	// differs from those and from the 1 in this text, so a write from either read would show.
	keyFrame->read(reader.get(), 0, nullptr, L"Animator");
	// The state is never set in this test, so the key frame is attached to its node by hand before
	// apply and stop use it.
	keyFrame->attach(Node.get());
	Node->setPosition(irr::core::vector3df(3.f, 0.f, 0.f));
	keyFrame->apply(0, true);
	keyFrame->stop(true, false);
	EXPECT_FLOAT_EQ(x(), 3.f);
}

// Each frame takes as many values as the latest values block above it has properties, which gives
// 2, 1 and 2 here. The timeline must cope with neighbours whose counts differ.
TEST_F(KeyFrameTest, AValuesBlockInTheMiddleGivesTheFramesAfterItItsOwnCount)
{
	const std::string positionOnly = "<Properties><vector3d Name=\"Position\" Value=\"0;0;0\"/></Properties>";
	const std::string both =
		"<Properties><vector3d Name=\"Position\" Value=\"0;0;0\"/><bool Name=\"Visible\" Value=\"true\"/></Properties>";
	KeyFrame* keyFrame = addRun("Period=\"50\"",
		"<KeyFrame t=\"0\" Value0=\"1;0;0\" Value1=\"true\"/>" + positionOnly +
			"<KeyFrame t=\"100\" i=\"0\" Value0=\"2;0;0\"/>" + both +
			"<KeyFrame t=\"100\" i=\"0\" Value0=\"3;0;0\" Value1=\"true\"/>",
		"<vector3d Name=\"Position\" Value=\"0;0;0\"/><bool Name=\"Visible\" Value=\"true\"/>");
	ASSERT_NE(keyFrame, nullptr);
	ASSERT_EQ(keyFrame->getFrames().size(), 3u);
	EXPECT_EQ(keyFrame->getFrames()[0].Values.size(), 2u);
	EXPECT_EQ(keyFrame->getFrames()[1].Values.size(), 1u);
	EXPECT_EQ(keyFrame->getFrames()[2].Values.size(), 2u);
	// between a frame of one value and one of two, only the shared value moves
	Node->setState(NameId("Run"), nullptr, NameId());
	// Three steps make 150 ms, halfway between 2 at 100 ms and 3 at 200 ms, hence 2.5.
	for (int i = 0; i < 3; ++i)
		step(50);
	EXPECT_NEAR(x(), 2.5f, 0.01f);
	EXPECT_TRUE(Node->isVisible());
}

// The copy points at the same frame values, which running does not change, but needs current
// values of its own: those are written in place, and two running animations would otherwise
// overwrite each other.
TEST_F(KeyFrameTest, AClonedFrameListSharesItsValuesButNotItsCurrentValues)
{
	KeyFrame* keyFrame = addRun("Period=\"30\" TimeShift=\"7\"", frame(0, "0") + frame(100, "10"));
	ASSERT_NE(keyFrame, nullptr);
	auto copy = CSmartPointer<Base>::adopt(keyFrame->clone(nullptr, nullptr));
	auto* clone = dynamic_cast<KeyFrame*>(copy.get());
	ASSERT_NE(clone, nullptr);
	EXPECT_EQ(clone->getPeriod(), 30u);
	EXPECT_EQ(clone->getTimeShift(), 7);
	ASSERT_EQ(clone->getFrames().size(), 2u);
	EXPECT_EQ(clone->getFrames()[1].Values[0].get(), keyFrame->getFrames()[1].Values[0].get());
	EXPECT_NE(clone->getValues(), keyFrame->getValues());
}

// A frame reached is written into the animation's current value in place;
// the frames keep their own, and a current value held outside the animation
// is replaced, never changed under its holder.
TEST_F(KeyFrameTest, AFrameReachedIsWrittenIntoTheCurrentValueInPlace)
{
	KeyFrame* keyFrame = addRun("Period=\"50\"", frame(0, "0") + frame(100, "10") + frame(100, "20") + frame(100, "30"));
	ASSERT_NE(keyFrame, nullptr);
	Node->setState(NameId("Run"), nullptr, NameId());
	// Gives -1 for null or for data of another type, a number none of the frames holds, so a wrong
	// value fails the comparison instead of crashing.
	auto xOf = [](const IPropertyData* value) {
		const auto* vector = dynamic_cast<const CPropertyDataVector3d*>(value);
		return vector ? vector->getValue().X : -1.f;
	};
	// Kept as a bare pointer on purpose. A counted one would make the value look held from outside
	// and the next frame would replace it instead of writing into it.
	IPropertyData* current = keyFrame->getValues()->getPropertyDataAt(0);
	step(50);
	step(50);
	EXPECT_FLOAT_EQ(x(), 10.f);
	EXPECT_EQ(keyFrame->getValues()->getPropertyDataAt(0), current);
	EXPECT_FLOAT_EQ(xOf(current), 10.f);

	// From here a second holder exists, so the frame at 200 ms must put a new object in the slot
	// and leave this one at 10.
	CSmartPointer<IPropertyData> held(current);
	step(50);
	step(50);
	EXPECT_FLOAT_EQ(x(), 20.f);
	EXPECT_FLOAT_EQ(xOf(held.get()), 10.f);
	EXPECT_NE(keyFrame->getValues()->getPropertyDataAt(0), held.get());
	EXPECT_FLOAT_EQ(xOf(keyFrame->getValues()->getPropertyDataAt(0)), 20.f);
	const std::vector<KeyFrameEntry>& frames = keyFrame->getFrames();
	ASSERT_EQ(frames.size(), 4u);
	// Frame i still holds 10 * i, which shows that the writes in place went to the current value
	// and not into the frames.
	for (size_t i = 0; i < frames.size(); ++i)
		EXPECT_FLOAT_EQ(xOf(frames[i].Values[0].get()), 10.f * static_cast<float>(i)) << "frame " << i;
}

} // namespace
