// The events of a state's run with its three element lists, on a node of a
// shown scene, and the elements that set properties and children's states.
#include "engine/scene/State.h"

#include "engine/core/CTimerManager.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/SetProps.h"
#include "engine/scene/SetStates.h"
#include "tests/support/CNodeEventRecorder.h"
#include "tests/support/CStubNodeOwner.h"
#include "tests/support/CStubScene.h"
#include "tests/support/CTestState.h"
#include "tests/support/SceneFileFixtures.h"

#include <gtest/gtest.h>

using namespace korvix;
using Log = std::vector<std::string>;

namespace {

// The key frame moves Position.X from 0 at time 0 to 100 at `length`, so its state at a given time
// is easy to work out: with length 100 it stands at 50 after 50 ms. `extra` lands among the
// attributes of the last key, which is how a test turns the animator into a loop.
std::string keyFrame(int length, const std::string& extra = "")
{
	return "<Animator Type=\"KeyFrame\" Period=\"50\"><Properties><vector3d Name=\"Position\" Value=\"0;0;0\"/>"
		   "</Properties><KeyFrame t=\"0\" Value0=\"0;0;0\"/><KeyFrame t=\"" +
		std::to_string(length) + "\" i=\"0\" " + extra + " Value0=\"100;0;0\"/></Animator>";
}

// Hiding the node is the visible trace of the end animators: the tests start with a visible node,
// so isVisible() tells whether they have been applied.
const std::string HideAtEnd = "<EndAnimator Type=\"SetProps\"><bool Name=\"Visible\" Value=\"false\"/></EndAnimator>";

// Holds a tree of scene, "p" and "n", where "p" and "n" write what they receive into one shared
// log, each line led by the node's name. Because both write to the same log, the order of lines
// across the two nodes can be compared. Timers move only through step(), so no test depends on the
// real clock.
class StateTest : public ::testing::Test
{
protected:
	StateTest()
	{
		Owner = CSmartPointer<test::CStubNodeOwner>::adopt(new test::CStubNodeOwner());
		Scene = CSmartPointer<test::CStubScene>::adopt(new test::CStubScene());
		Scene->setName(NameId("scene"));
		// The scene is shown before nodes are added, so they join a scene that is already running.
		Scene->show(Owner.get());
		// The order of these two calls fixes the recorder indexes the tests use: Recorders[0]
		// belongs to "p" and Recorders[1] to "n".
		Parent = makeNode("p", Scene.get());
		Node = makeNode("n", Parent.get());
	}

	// The new node is named and gets its recorder after it joins its parent, so its own recorder
	// does not log the joining.
	CSmartPointer<BaseNode> makeNode(const char* name, BaseNode* parent)
	{
		auto node = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
		if (parent)
			parent->addChild(node.get());
		node->setName(NameId(name));
		Recorders.push_back(test::CNodeEventRecorder::attach(node.get(), name, Events));
		return node;
	}

	// Reads a state from XML and adds it to the node. The local smart pointer gives up its
	// reference on return, so the raw pointer handed back stays valid only as long as the node
	// holds the state.
	State* addState(BaseNode* node, const std::string& name, const std::string& body, const std::string& next = "")
	{
		auto reader = test::readerAtFirstElement("<State Name=\"" + name + "\">" + body + "</State>");
		auto state = CSmartPointer<State>::adopt(new State(NameId(name)));
		// An empty `next` becomes the empty NameId, which means no state follows.
		state->setNextState(next.empty() ? NameId() : NameId(next));
		state->read(reader.get(), nullptr);
		EXPECT_TRUE(node->addState(state.get()));
		return state.get();
	}

	// The recorded lines of the state protocol and the elements' reports.
	Log protocol() const
	{
		Log lines;
		for (const std::string& line : Events) {
			// 66 is matched without a blank behind it because its line ends there ("n 66"), while
			// the lines of the others go on with names, as in "n 67 S Param" or "p 71 n Param".
			if (line.find(" 66") != std::string::npos || line.find(" 67 ") != std::string::npos ||
				line.find(" 68 ") != std::string::npos || line.find(" 71 ") != std::string::npos)
				lines.push_back(line);
		}
		return lines;
	}

	// Sends `times` separate updates of `ms` each. The steps match the key frames' period of 50,
	// so step(50, 2) brings a key frame of length 100 exactly to its end.
	void step(uint32_t ms, int times = 1)
	{
		for (int i = 0; i < times; ++i)
			Scene->getTimerManagerObject()->update(ms);
	}

	// Declared first and so destroyed last: the recorders write into this log and must not outlive
	// it.
	Log Events;
	std::vector<CSmartPointer<test::CNodeEventRecorder>> Recorders;
	CSmartPointer<test::CStubNodeOwner> Owner;
	CSmartPointer<test::CStubScene> Scene;
	CSmartPointer<BaseNode> Parent;
	CSmartPointer<BaseNode> Node;
};

// With nothing to wait for, 67, 68 and 71 all arrive inside setState(), before any step. The end
// animators are held back for stopState(), which applies them but sends no second 68 or 71, since
// the run has already reported its end.
TEST_F(StateTest, WithoutAnimatorsTheRunEndsAtOnceAndEndAnimatorsWaitForAStop)
{
	addState(Node.get(), "S",
		"<StartAnimator Type=\"SetProps\"><vector3d Name=\"Position\" Value=\"7;0;0\"/></StartAnimator>" + HideAtEnd);
	Node->setState(NameId("S"), nullptr, NameId("Param"));
	EXPECT_EQ(protocol(), (Log{"n 67 S Param", "n 68 S Param", "p 71 n Param"}));
	EXPECT_FLOAT_EQ(Node->getPosition().X, 7.f);
	EXPECT_TRUE(Node->isVisible());
	Events.clear();
	Node->stopState(NameId("S"), false);
	EXPECT_FALSE(Node->isVisible());
	EXPECT_TRUE(protocol().empty());
	// Showing the node again by hand makes a second application of the end animators visible; it
	// would hide the node once more.
	Node->setVisible(true);
	Node->stopState(NameId("S"), false);
	EXPECT_TRUE(Node->isVisible()) << "end animators apply once per run";
}

// Each finished animator sends its own 66, but 68 and 71 follow only the last. After 100 ms the
// shorter one has reported and the run goes on; at 300 ms the second 66 closes it. The end
// animators are then applied without a stop, unlike in a state that has no animators.
TEST_F(StateTest, TheRunEndsWhenTheLongestAnimatorHasReported)
{
	addState(Node.get(), "S", keyFrame(100) + keyFrame(300) + HideAtEnd);
	Node->setState(NameId("S"), nullptr, NameId());
	step(50, 2);
	EXPECT_EQ(protocol(), (Log{"n 67 S S", "n 66"}));
	EXPECT_TRUE(Node->isVisible());
	step(50, 4);
	EXPECT_EQ(protocol(), (Log{"n 67 S S", "n 66", "n 66", "n 68 S S", "p 71 n S"}));
	EXPECT_FALSE(Node->isVisible());
}

// The stop comes at 50 of 300 ms, yet the position jumps to the last key's 100 instead of staying
// part way. The 68 carries "stopped", no 66 is sent, and "Next" is not entered.
TEST_F(StateTest, AStopInterruptsTheRunAndDoesNotChain)
{
	addState(Node.get(), "S", keyFrame(300) + HideAtEnd, "Next");
	addState(Node.get(), "Next", "");
	Node->setState(NameId("S"), nullptr, NameId());
	step(50);
	Node->stopState(NameId("S"), true);
	EXPECT_FLOAT_EQ(Node->getPosition().X, 100.f);
	EXPECT_FALSE(Node->isVisible());
	EXPECT_EQ(protocol(), (Log{"n 67 S S", "n 68 S S stopped", "p 71 n S"}));
	// Another 500 ms, longer than the whole key frame, would bring out a late report or a late
	// change to "Next".
	step(50, 10);
	EXPECT_EQ(protocol().size(), 3u);
}

// The first lap, done at 100 ms, counts as the end of the run, so 68 and 71 go out once while the
// animator keeps moving the node.
TEST_F(StateTest, ALoopingAnimatorEndsTheRunAtItsFirstLoopAndKeepsCycling)
{
	addState(Node.get(), "S", keyFrame(100, "g=\"0\"") + HideAtEnd);
	Node->setState(NameId("S"), nullptr, NameId());
	step(50, 2);
	EXPECT_EQ(protocol(), (Log{"n 67 S S", "n 66", "n 68 S S", "p 71 n S"}));
	EXPECT_TRUE(Node->isVisible()) << "a loop leaves the end animators for the stop";
	// At 150 ms in all, the second lap is half done: 50 of 100 ms gives X = 50.
	step(50);
	EXPECT_FLOAT_EQ(Node->getPosition().X, 50.f);
	step(50, 4);
	EXPECT_EQ(protocol().size(), 4u);
	Node->stopState(NameId("S"), false);
	EXPECT_FALSE(Node->isVisible());
	// The stop must also end the loop's timer, or it would go on moving a node whose state is
	// over.
	EXPECT_EQ(Scene->getTimerManagerObject()->getTimerCount(), 0u);
}

// "B" starts only after the parent has received the 71 of "A", which gives the parent the chance
// to stop the chain by consuming that event. "B" has no animators, so its whole run fits into the
// same step, and it runs under its own name as parameter.
TEST_F(StateTest, NextStateFollowsUnlessTheParentConsumesTheEnd)
{
	addState(Node.get(), "A", keyFrame(100), "B");
	addState(Node.get(), "B", "");
	Node->setState(NameId("A"), nullptr, NameId());
	step(50, 2);
	EXPECT_EQ(protocol(), (Log{"n 67 A A", "n 66", "n 68 A A", "p 71 n A", "n 67 B B", "n 68 B B", "p 71 n B"}));

	Events.clear();
	// From here on the parent's recorder consumes the 71, so the same run of "A" ends without a 67
	// for "B".
	Recorders[0]->Consume.insert(CEventNodeStateDone::TypeId);
	Node->setState(NameId("A"), nullptr, NameId());
	step(50, 2);
	EXPECT_EQ(protocol(), (Log{"n 67 A A", "n 66", "n 68 A A", "p 71 n A"}));
}

// SetProps sends no 66 when it stands in the main list, so the run has nothing to end it and lasts
// until the stop. Since it is then still running, this stop does send 68 and 71.
TEST_F(StateTest, SetPropsAmongTheAnimatorsKeepsTheStateRunning)
{
	addState(Node.get(), "S", "<Animator Type=\"SetProps\"><vector3d Name=\"Position\" Value=\"3;0;0\"/></Animator>");
	Node->setState(NameId("S"), nullptr, NameId());
	step(50, 10);
	EXPECT_FLOAT_EQ(Node->getPosition().X, 3.f);
	EXPECT_EQ(protocol(), (Log{"n 67 S S"}));
	Node->stopState(NameId("S"), false);
	EXPECT_EQ(protocol(), (Log{"n 67 S S", "n 68 S S stopped", "p 71 n S"}));
}

// An empty Children attribute addresses all children of the node. The node gets 73 when the switch
// begins and 75 when the child states are done, here after two steps of 50 for states made with
// 100.
TEST_F(StateTest, SetStatesWithoutChildrenWaitsForAllOfThem)
{
	CSmartPointer<BaseNode> a = makeNode("a", Node.get());
	CSmartPointer<BaseNode> b = makeNode("b", Node.get());
	for (BaseNode* child : {a.get(), b.get()})
		child->addState(CSmartPointer<State>::adopt(new test::CTestState(NameId("Show"), 100)).get());
	addState(Node.get(), "S", "<StartAnimator Type=\"SetStates\"><State Name=\"Show\" Children=\"\"/></StartAnimator>");
	Node->setState(NameId("S"), nullptr, NameId());
	bool began = false;
	bool ended = false;
	for (const std::string& line : Events) {
		began = began || line == "n 73 n Show";
		ended = ended || line == "n 75 n Show";
	}
	EXPECT_TRUE(began);
	EXPECT_FALSE(ended);
	step(50, 2);
	ended = false;
	for (const std::string& line : Events)
		ended = ended || line == "n 75 n Show";
	EXPECT_TRUE(ended);
}

// The list is split at semicolons and blanks around a name are dropped, so " a ;c;;missing"
// reaches "a" and "c". The empty entry and the unknown name are passed over, and "b" stays without
// a state. Naming children also means that no 73 is sent.
TEST_F(StateTest, SetStatesWithNamedChildrenSwitchesOnlyThose)
{
	CSmartPointer<BaseNode> a = makeNode("a", Node.get());
	CSmartPointer<BaseNode> b = makeNode("b", Node.get());
	CSmartPointer<BaseNode> c = makeNode("c", Node.get());
	for (BaseNode* child : {a.get(), b.get(), c.get()})
		child->addState(CSmartPointer<State>::adopt(new State(NameId("Press"))).get());
	addState(Node.get(), "S",
		"<StartAnimator Type=\"SetStates\"><State Name=\"Press\" Children=\" a ;c;;missing\"/></StartAnimator>");
	Node->setState(NameId("S"), nullptr, NameId());
	EXPECT_EQ(a->getCurrentState(), a->getState(NameId("Press")));
	EXPECT_EQ(b->getCurrentState(), nullptr);
	EXPECT_EQ(c->getCurrentState(), c->getState(NameId("Press")));
	for (const std::string& line : Events)
		EXPECT_EQ(line.find(" 73 "), std::string::npos) << line;
}

// The animator in the copy must be a new element that reports to the copy; if it still had the
// original as listener, the copy's run would never learn of its end. The copy belongs to no node
// until it is added to one.
TEST_F(StateTest, AClonedStateCopiesEveryListWithTheCopyAsListener)
{
	State* state = addState(Node.get(), "S", keyFrame(100) + HideAtEnd +
		"<StartAnimator Type=\"SetStates\"><State Name=\"X\" Children=\"\"/></StartAnimator>", "Next");
	auto copy = CSmartPointer<State>::adopt(state->clone(nullptr, nullptr));
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getNextState(), NameId("Next"));
	ASSERT_EQ(copy->getAnimators().size(), 1u);
	ASSERT_EQ(copy->getStartAnimators().size(), 1u);
	ASSERT_EQ(copy->getEndAnimators().size(), 1u);
	EXPECT_NE(copy->getAnimators()[0].get(), state->getAnimators()[0].get());
	EXPECT_EQ(copy->getAnimators()[0]->getListener(), copy.get());
	EXPECT_EQ(copy->getNode(), nullptr);
}

// The events of a run's end are kept by their senders from round to round;
// one that a receiver holds on to is no longer theirs to change.
TEST_F(StateTest, TheEventsOfARunsEndThatAReceiverKeepsKeepTheirValuesThroughLaterRounds)
{
	addState(Node.get(), "Lap", keyFrame(100), "Lap");
	std::vector<CSmartPointer<CEvent>> kept;
	// Keeps only the first event of each type, so what is held comes from round one while later
	// rounds go on sending the same types.
	auto keepFirst = [&kept](CEvent* event) {
		for (const auto& held : kept) {
			if (held->getTypeId() == event->getTypeId())
				return;
		}
		kept.emplace_back(event);
	};
	Recorders[1]->Hook = keepFirst;
	Recorders[0]->Hook = [&keepFirst](CEvent* event) {
		if (event->getTypeId() == CEventNodeStateDone::TypeId)
			keepFirst(event);
	};
	Node->setState(NameId("Lap"), nullptr, NameId("Go"));
	// Six steps make three rounds of 100 ms, each with four lines, and the start of a fourth: 13
	// lines. Only the first round carries "Go"; the later ones take the state's name as parameter.
	step(50, 6);
	EXPECT_EQ(protocol(), (Log{"n 67 Lap Go", "n 66", "n 68 Lap Go", "p 71 n Go", "n 67 Lap Lap", "n 66",
							  "n 68 Lap Lap", "p 71 n Lap", "n 67 Lap Lap", "n 66", "n 68 Lap Lap", "p 71 n Lap",
							  "n 67 Lap Lap"}));
	Log seen;
	for (const auto& event : kept)
		seen.push_back(test::describeNodeEvent(*event));
	EXPECT_EQ(seen, (Log{"67 Lap Go", "66", "68 Lap Go", "71 n Go"}));
	// A count of 1 means that only `kept` still holds the event: its sender has let go of it and
	// uses another one for later rounds.
	for (const auto& event : kept)
		EXPECT_EQ(event->getReferenceCount(), 1) << test::describeNodeEvent(*event) << " is still its sender's";
	// Events were kept in order of arrival, 67, 66, 68, 71, so index 1 is the animator's report.
	auto* finished = dynamic_cast<CEventAnimatorFinished*>(kept[1].get());
	ASSERT_NE(finished, nullptr);
	EXPECT_EQ(finished->getElement(), Node->getState(NameId("Lap"))->itemAt(0));
	EXPECT_FALSE(finished->isLooped());
}

TEST_F(StateTest, AStateThatEndsWhileItsEndIsSentSendsItsOwnEvents)
{
	// without animators the next run of the state ends inside the 68 of the
	// last one (the 71 before it is sent and done)
	addState(Node.get(), "Again", "", "Again");
	CEvent* outer = nullptr;
	int nested = 0;
	// The first 68 is remembered as the outer one. The second arrives while the first is still
	// being delivered, so it has to be a different object, and the first must still read "First".
	Recorders[1]->Hook = [&](CEvent* event) {
		if (event->getTypeId() != CEventStateLeft::TypeId)
			return;
		if (!outer) {
			outer = event;
			return;
		}
		++nested;
		EXPECT_NE(event, outer);
		EXPECT_EQ(test::describeNodeEvent(*outer), "68 Again First") << "the nested end changed the outer one";
	};
	// A state without animators that names itself as next would restart inside its own end
	// forever, so the parent consumes the second 71.
	int done = 0;
	Recorders[0]->Hook = [&](CEvent* event) {
		// the second end stops the chain
		if (event->getTypeId() == CEventNodeStateDone::TypeId && ++done == 2)
			Recorders[0]->Consume.insert(CEventNodeStateDone::TypeId);
	};
	Node->setState(NameId("Again"), nullptr, NameId("First"));
	EXPECT_EQ(protocol(), (Log{"n 67 Again First", "n 68 Again First", "p 71 n First", "n 67 Again Again",
							  "n 68 Again Again", "p 71 n Again"}));
	// Makes sure the checks inside the hook were reached; without a nested 68 they would pass
	// unseen.
	EXPECT_EQ(nested, 1);
}

// Game code reaches a running key frame through the current state: the
// animator list by place, then the cast that checks the element's kind.
TEST_F(StateTest, TheRunningKeyFrameIsReachedByPlaceAndCheckedCast)
{
	addState(Node.get(), "S", "<Animator Type=\"SetProps\"><bool Name=\"Visible\" Value=\"true\"/></Animator>" +
		keyFrame(100));
	Node->setState(NameId("S"), nullptr, NameId());
	State* running = Node->getCurrentState();
	ASSERT_NE(running, nullptr);
	EXPECT_EQ(castIfKind<KeyFrame>(running->itemAt(0)), nullptr);
	// Shows that the null from the cast above came from the wrong kind of element and not from an
	// empty place.
	ASSERT_NE(running->itemAt(0), nullptr);
	KeyFrame* frames = castIfKind<KeyFrame>(running->itemAt(1));
	ASSERT_NE(frames, nullptr);
	EXPECT_EQ(static_cast<Base*>(frames), running->getAnimators()[1].get());
	EXPECT_EQ(running->itemAt(2), nullptr);
	EXPECT_EQ(castIfKind<KeyFrame>(nullptr), nullptr);
}

} // namespace
