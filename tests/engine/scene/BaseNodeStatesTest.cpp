// The state protocol of nodes: 69 and 71 to the parent, 73 and 75 to the node
// itself, next states and default states.
#include "engine/core/CScopedEvent.h"
#include "engine/core/ListenerPriority.h"
#include "engine/scene/BaseNode.h"

#include "engine/core/CLogger.h"
#include "engine/scene/State.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CNodeEventRecorder.h"
#include "tests/support/CStubNodeOwner.h"
#include "tests/support/CStubScene.h"
#include "tests/support/CTestState.h"
#include "tests/support/CUpdateDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace korvix;
using Log = std::vector<std::string>;

namespace {

// A chain of fallbacks, one step for each call: Pressed gives Hover, Hover gives Normal, and any
// other name gives the empty name, which ends the search. A node with only Normal is thus asked
// about Pressed and Hover before it finds a state.
NameId hoverFallback(NameId missing)
{
	if (missing == NameId("Pressed"))
		return NameId("Hover");
	if (missing == NameId("Hover"))
		return NameId("Normal");
	return NameId();
}

// Keeps two logs: Events for what the node recorders see, and States for what the test states
// write when they start, end or stop. Tests of delivery read the first, tests of the run of states
// the second.
class BaseNodeStatesTest : public ::testing::Test
{
protected:
	BaseNodeStatesTest()
	{
		Owner = CSmartPointer<test::CStubNodeOwner>::adopt(new test::CStubNodeOwner());
		Scene = CSmartPointer<test::CStubScene>::adopt(new test::CStubScene());
		Scene->setName(NameId("scene"));
		Scene->show(Owner.get());
		Driver.addListener(Scene->getTimerManagerObject(), ELP_SCENE_TIMERS);
	}

	// The caller gets a reference of its own, so nodes stay alive whatever their parent does. The
	// recorder is attached after addChild, so anything delivered while the node is being added
	// stays out of the log.
	CSmartPointer<BaseNode> makeNode(const char* name, BaseNode* parent, bool record = true)
	{
		auto node = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
		if (parent)
			parent->addChild(node.get());
		node->setName(NameId(name));
		if (record)
			test::CNodeEventRecorder::attach(node.get(), name, Events);
		return node;
	}

	// The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
	// It fails here if the node already has a state of that name.
	CSmartPointer<test::CTestState> addState(BaseNode* node, const char* name, uint32_t duration, const char* next = "")
	{
		auto state = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId(name), duration, &States));
		state->setNextState(NameId(next));
		EXPECT_TRUE(node->addState(state.get()));
		return state;
	}

	// Both logs stand before the scene and are destroyed after it, as recorders and states keep
	// writing to them.
	Log Events;
	Log States;
	CSmartPointer<test::CStubNodeOwner> Owner;
	CSmartPointer<test::CStubScene> Scene;
	test::CUpdateDriver Driver;
};

} // namespace

// Three calls give four lines, since the one without a state name sends nothing. When a parameter
// is given, the 69 and 71 carry it in place of the state's name. The grandparent and the child
// record too and must stay silent.
TEST_F(BaseNodeStatesTest, AMissingStateIsReportedToTheParentOnly)
{
	auto grandparent = makeNode("grandparent", nullptr);
	auto parent = makeNode("parent", grandparent.get());
	auto child = makeNode("child", parent.get());
	child->setState(NameId("Go"), nullptr, NameId());
	child->setState(NameId("Go"), nullptr, NameId("Param"));
	child->setState(NameId(), nullptr, NameId("Param"));
	EXPECT_EQ(Events, (Log{"parent 69 child Go", "parent 71 child Go", "parent 69 child Param", "parent 71 child Param"}));
}

TEST_F(BaseNodeStatesTest, AResolverNamesTheStateToTryWithTheParameterKept)
{
	auto parent = makeNode("parent", nullptr);
	auto child = makeNode("child", parent.get());
	// Lasts 0, so the 67, 68 and 71 all come inside setState.
	addState(child.get(), "Normal", 0);
	// The resolver leads from Pressed over Hover to Normal. The node itself sees 67 and 68 with
	// the state entered and the name asked for, while the parent's 71 has only the name asked for,
	// so it can match it to its request.
	child->setState(NameId("Pressed"), hoverFallback, NameId());
	EXPECT_EQ(Events, (Log{"child 67 Normal Pressed", "child 68 Normal Pressed", "parent 71 child Pressed"}));

	Events.clear();
	auto bare = makeNode("bare", parent.get());
	// Here the fallbacks run out. One 69 is sent for the name first asked for, not one for each
	// name tried.
	bare->setState(NameId("Pressed"), hoverFallback, NameId());
	EXPECT_EQ(Events, (Log{"parent 69 bare Pressed", "parent 71 bare Pressed"}));
}

// With nobody to wait for, the 75 must come from the call itself, as no 71 will ever arrive to
// bring it on. The parent records too and gets neither event.
TEST_F(BaseNodeStatesTest, ChildrenStateOfANodeWithoutChildrenEndsAtOnceOnTheNode)
{
	auto parent = makeNode("parent", nullptr);
	auto node = makeNode("node", parent.get());
	node->setChildrenState(NameId("Go"), nullptr);
	EXPECT_EQ(Events, (Log{"node 73 node Go", "node 75 node Go"}));
}

TEST_F(BaseNodeStatesTest, ChildrenStateEndsAfterTheLastChild)
{
	auto parent = makeNode("parent", Scene.get());
	test::CNodeEventRecorder::attach(Scene.get(), "scene", Events);
	auto first = makeNode("first", parent.get(), false);
	auto second = makeNode("second", parent.get(), false);
	auto third = makeNode("third", parent.get(), false);
	// The durations are out of tree order on purpose of the check: the ends come as first (10),
	// third (20), second (30), and the 75 must wait for the slowest, not for the last in the list.
	addState(first.get(), "Go", 10);
	addState(second.get(), "Go", 30);
	addState(third.get(), "Go", 20);
	parent->setChildrenState(NameId("Go"), nullptr);
	EXPECT_EQ(Events, Log{"parent 73 parent Go"});

	// a 71 from a node that is not a child, or for another name, counts nothing
	auto stranger = makeNode("stranger", nullptr, false);
	// The temporary event lives until the end of the full statement, so it is valid throughout the
	// call. If these two counted, only one of three children would be left to wait for and the 75
	// would follow the 71 of the first child.
	parent->onEvent(CScopedEvent<CEventNodeStateDone>(stranger.get(), NameId("Go")).get());
	parent->onEvent(CScopedEvent<CEventNodeStateDone>(second.get(), NameId("Other")).get());
	Events.clear();

	Driver.run(40, 10);
	// The scene gets the 75 as well, after the node, though it got no 73 at the start.
	EXPECT_EQ(Events, (Log{"parent 71 first Go", "parent 71 third Go", "parent 71 second Go", "parent 75 parent Go",
						  "scene 75 parent Go"}));
}

// A 71 follows each 69, and it is the 71 that counts the child as done. A run thus cannot hang on
// a child that lacks the state.
TEST_F(BaseNodeStatesTest, ChildrenWithoutTheStateCountAsDone)
{
	auto parent = makeNode("parent", nullptr);
	auto a = makeNode("a", parent.get(), false);
	auto b = makeNode("b", parent.get(), false);
	parent->setChildrenState(NameId("Go"), nullptr);
	EXPECT_EQ(Events, (Log{"parent 73 parent Go", "parent 69 a Go", "parent 71 a Go", "parent 69 b Go",
						  "parent 71 b Go", "parent 75 parent Go"}));
}

TEST_F(BaseNodeStatesTest, AChildrenStateStartedFromAHandlerOfItsOwnEventsGetsEventsOfItsOwn)
{
	// the 73 and 75 are kept from call to call: a call nested in the delivery
	// of one must not change the event the later listeners still read
	struct SCase
	{
		int TypeId;
		Log Expected;
	};
	// In the first case the whole run of Other fits between "hook 73 parent Go" and "after 73
	// parent Go"; in the second it fits inside the 75. The late "after" lines must still read Go,
	// which fails if the nested call wrote over the shared event.
	const SCase cases[] = {
		{CEventSceneChildrenStateBegin::TypeId,
			{"hook 73 parent Go", "hook 73 parent Other", "after 73 parent Other", "hook 75 parent Other",
				"after 75 parent Other", "after 73 parent Go", "hook 75 parent Go", "after 75 parent Go"}},
		{CEventSceneChildrenStateEnded::TypeId,
			{"hook 73 parent Go", "after 73 parent Go", "hook 75 parent Go", "hook 73 parent Other",
				"after 73 parent Other", "hook 75 parent Other", "after 75 parent Other", "after 75 parent Go"}},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.TypeId);
		Log log;
		auto parent = makeNode("parent", nullptr, false);
		auto child = makeNode("child", parent.get(), false);
		auto hook = test::CNodeEventRecorder::attach(parent.get(), "hook", log);
		test::CNodeEventRecorder::attach(parent.get(), "after", log);
		// The hook captures a plain pointer: the node holds its recorders, so a smart pointer in
		// the hook would keep the node alive through itself.
		BaseNode* node = parent.get();
		const int typeId = c.TypeId;
		// The test for Go ends the recursion, because the nested run is for Other and passes
		// through here without starting another.
		hook->Hook = [node, typeId](CEvent* event) {
			auto* payload = dynamic_cast<CNodeStatePayload*>(event);
			if (event->getTypeId() == typeId && payload && payload->getStateName() == NameId("Go"))
				node->setChildrenState(NameId("Other"), nullptr);
		};
		// The second round uses the kept events after a nested run has gone through them.
		for (int round = 0; round < 2; ++round) {
			log.clear();
			parent->setChildrenState(NameId("Go"), nullptr);
			// the 69 and 71 of the child, which has neither state, are not asked for
			log.erase(std::remove_if(log.begin(), log.end(),
						  [](const std::string& line) { return line.find(" child ") != std::string::npos; }),
				log.end());
			EXPECT_EQ(log, c.Expected) << "round " << round;
		}
	}
}

// Three ways for A to finish: by its own end, by an interruption, and by its own end with the 71
// consumed. Only the first leads on to B.
TEST_F(BaseNodeStatesTest, ANextStateFollowsUnlessTheParentConsumesOrTheRunIsStopped)
{
	auto parent = makeNode("parent", Scene.get());
	auto node = makeNode("node", parent.get(), false);
	auto a = addState(node.get(), "A", 10, "B");
	auto b = addState(node.get(), "B", 10);
	auto c = addState(node.get(), "C", 10);

	node->setState(NameId("A"), nullptr, NameId());
	EXPECT_EQ(a->StartedWith, Scene->getSceneTimerManager());
	// A and B take 10 each, so this covers both. B stays the current state after it has ended.
	Driver.run(20, 10);
	EXPECT_EQ(States, (Log{"start A", "end A", "start B", "end B"}));
	EXPECT_EQ(node->getCurrentState(), b.get());

	// stopped by the next setState: interrupted, so B does not follow
	States.clear();
	node->setState(NameId("A"), nullptr, NameId());
	node->setState(NameId("C"), nullptr, NameId());
	EXPECT_EQ(States, (Log{"start A", "stop A", "start C"}));
	EXPECT_EQ(node->getCurrentState(), c.get());

	// the parent consumes the 71 of A
	States.clear();
	Events.clear();
	node->setState(NameId("A"), nullptr, NameId());
	// Attached after setState, so whatever stopping C sent has already passed and the consumer
	// meets the 71 from the end of A.
	test::CNodeEventRecorder::attach(parent.get(), "consumer", Events)->Consume = {CEventNodeStateDone::TypeId};
	Driver.run(20, 10);
	EXPECT_EQ(States, (Log{"stop C", "start A", "end A"}));
	EXPECT_EQ(node->getCurrentState(), a.get());
	// The count runs over the whole test: the one start is from the first part.
	EXPECT_EQ(b->StartCount, 1);
}

// Stopping must not lead on to the next state, unlike an end in time, and removing must leave no
// link in either direction between node and states.
TEST_F(BaseNodeStatesTest, StopsAndRemovals)
{
	auto node = makeNode("node", Scene.get(), false);
	auto a = addState(node.get(), "A", 10, "B");
	auto b = addState(node.get(), "B", 10);
	EXPECT_FALSE(node->addState(nullptr));
	auto duplicate = CSmartPointer<State>::adopt(new State(NameId("A")));
	// Names are unique within a node. The state already there wins and the new one is refused.
	EXPECT_FALSE(node->addState(duplicate.get()));
	EXPECT_EQ(node->getState(NameId("A")), a.get());

	node->setState(NameId("A"), nullptr, NameId());
	node->stopState(NameId("A"), true);
	node->stopState(NameId("Missing"), true);
	EXPECT_EQ(States, (Log{"start A", "stop A"}));
	EXPECT_EQ(b->StartCount, 0);

	node->setState(NameId("A"), nullptr, NameId());
	node->stopAllStates(false);
	EXPECT_EQ(a->StopCount, 3);
	// B never ran and is stopped all the same, so stopAllStates goes to every state and not just
	// to the current one.
	EXPECT_EQ(b->StopCount, 1);

	node->setDefaultState(NameId("A"));
	// Also clears the default state, which would otherwise name a state that is gone.
	node->removeAllStates();
	EXPECT_EQ(node->getStateCount(), 0u);
	EXPECT_EQ(node->getCurrentState(), nullptr);
	EXPECT_TRUE(node->getDefaultState().isEmpty());
	EXPECT_EQ(a->getNode(), nullptr);
}

// The default states are set while there is no scene. Adding the node to the scene moves it away
// from its holder and starts the whole subtree, the parent before the child.
TEST_F(BaseNodeStatesTest, ANodeEntersItsDefaultStateWhenItGetsAScene)
{
	auto holder = makeNode("holder", nullptr, false);
	auto node = makeNode("node", holder.get(), false);
	auto child = makeNode("child", node.get(), false);
	auto nodeIdle = addState(node.get(), "NodeIdle", 10);
	node->setDefaultState(NameId("NodeIdle"));
	auto childIdle = addState(child.get(), "ChildIdle", 10);
	child->setDefaultState(NameId("ChildIdle"));
	EXPECT_TRUE(States.empty()); // an owner without a scene starts nothing

	Scene->addChild(node.get());
	EXPECT_EQ(States, (Log{"start NodeIdle", "start ChildIdle"}));
	EXPECT_EQ(childIdle->StartedWith, Scene->getSceneTimerManager());
	EXPECT_EQ(child->getScene(), Scene.get());
}

TEST_F(BaseNodeStatesTest, StatesThatEndAtOnceCannotChainForever)
{
	test::CScopedLogCapture capture;
	auto node = makeNode("node", nullptr, false);
	// Lasts 0 and names itself as the next state, so without a limit a single setState would never
	// return.
	auto loop = addState(node.get(), "Loop", 0, "Loop");
	node->setState(NameId("Loop"), nullptr, NameId());
	// The first start and 64 that follow it; the next one is refused with the warning. The second
	// call gives 65 more, 130 in all.
	EXPECT_EQ(loop->StartCount, 65);
	EXPECT_TRUE(capture.contains(
		"Node 'node': state 'Loop' not entered, too many states ended at once in a row", ELL_WARNING));

	// a later run starts a fresh count
	node->setState(NameId("Loop"), nullptr, NameId());
	EXPECT_EQ(loop->StartCount, 130);
}
