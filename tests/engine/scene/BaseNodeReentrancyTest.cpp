// Handlers that change the tree while a node sends: the node or its siblings
// are removed, and possibly destroyed, inside the delivery. Meant to run
// under the address sanitizer as well.
#include "engine/core/CScopedEvent.h"
#include "engine/core/ListenerPriority.h"
#include "engine/scene/BaseNode.h"

#include "engine/scene/State.h"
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

// A node that writes its destruction down.
class CWatchedNode : public BaseNode
{
public:
	// Keeps a reference to the log, not a copy, so the log must outlive the node. The name is set
	// here because the destructor reads it back for its line.
	CWatchedNode(const char* name, Log& log) : BaseNode(ContentId()), Destroyed(log)
	{
		setName(NameId(name));
	}
	// Runs before the base class destructor lets the children go, so a watched parent writes its
	// line ahead of watched children that only it holds.
	~CWatchedNode() override { Destroyed.push_back("destroyed " + getName().toString()); }

private:
	Log& Destroyed;
};

class BaseNodeReentrancyTest : public ::testing::Test
{
protected:
	// The timed states need both steps: show gives the scene its owner, and the driver then
	// advances the scene's timers. Without the listener a state with a duration of 10 would not
	// end during a run.
	BaseNodeReentrancyTest()
	{
		Owner = CSmartPointer<test::CStubNodeOwner>::adopt(new test::CStubNodeOwner());
		Scene = CSmartPointer<test::CStubScene>::adopt(new test::CStubScene());
		Scene->show(Owner.get());
		Driver.addListener(Scene->getTimerManagerObject(), ELP_SCENE_TIMERS);
	}

	// A child that only its parent holds; the pointer is lent.
	CWatchedNode* makeChild(const char* name, BaseNode* parent, bool record = true)
	{
		// The local pointer gives up its reference on return, which leaves the parent's as the
		// only one. The returned pointer is therefore good until the parent drops the child, and
		// removing it from a handler takes away its last regular holder.
		auto node = CSmartPointer<CWatchedNode>::adopt(new CWatchedNode(name, Events));
		parent->addChild(node.get());
		if (record)
			test::CNodeEventRecorder::attach(node.get(), name, Events);
		return node.get();
	}

	// Removes the node from its parent when the recorder sees the event id.
	static void removeOn(test::CNodeEventRecorder& recorder, int typeId, BaseNode* parent, std::vector<BaseNode*> nodes)
	{
		// The hook runs inside the delivery, after the recorder has written its line. It captures
		// plain pointers and holds no references, so it keeps no node alive. Nodes are removed in
		// the order of the list.
		recorder.Hook = [typeId, parent, nodes](CEvent* event) {
			if (event->getTypeId() != typeId)
				return;
			for (BaseNode* node : nodes)
				parent->removeChild(node);
		};
	}

	// Declared first and so destroyed last: watched nodes that go with the scene can still write
	// here.
	Log Events;
	CSmartPointer<test::CStubNodeOwner> Owner;
	CSmartPointer<test::CStubScene> Scene;
	test::CUpdateDriver Driver;
};

} // namespace

// Normally a 71 follows the 69. Here the handler of the 69 takes the child out, so no parent is
// left to get the 71, and the child must survive until setState returns although nobody outside
// holds it.
TEST_F(BaseNodeReentrancyTest, TheParentReleasesANodeThatReportsAMissingState)
{
	auto parent = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	auto recorder = test::CNodeEventRecorder::attach(parent.get(), "parent", Events);
	BaseNode* child = makeChild("child", parent.get(), false);
	removeOn(*recorder, CEventSceneStateMissing::TypeId, parent.get(), {child});
	child->setState(NameId("Go"), nullptr, NameId());
	// the child left before its 71, and went when the call let it go
	EXPECT_EQ(Events, (Log{"parent 69 child Go", "destroyed child"}));
}

// The child goes while its 71 is being delivered, that is, between the end of A and the start of
// the next state. The test holds both states itself, so it can still read them after the node is
// gone.
TEST_F(BaseNodeReentrancyTest, TheParentReleasesANodeWhoseStateEnded)
{
	auto parent = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	Scene->addChild(parent.get());
	auto recorder = test::CNodeEventRecorder::attach(parent.get(), "parent", Events);
	BaseNode* child = makeChild("child", parent.get(), false);
	auto a = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("A"), 10));
	a->setNextState(NameId("B"));
	auto b = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("B"), 10));
	child->addState(a.get());
	child->addState(b.get());
	child->setState(NameId("A"), nullptr, NameId());
	removeOn(*recorder, CEventNodeStateDone::TypeId, parent.get(), {child});
	// The run is longer than A and B together (10 each), so B would have been started if the chain
	// had gone on after the removal.
	Driver.run(30, 10);
	EXPECT_EQ(Events, (Log{"parent 71 child A", "destroyed child"}));
	EXPECT_EQ(b->StartCount, 0);
	// The state outlives its node, so its link back must have been cleared when the node went.
	EXPECT_EQ(a->getNode(), nullptr);
}

// The first and third child answer, the second is dropped between them. Both states last 0, so
// everything happens inside the one call and no driver is needed. The expected log has no 75 for
// this run.
TEST_F(BaseNodeReentrancyTest, ASiblingRemovedDuringChildrenStateIsNotAsked)
{
	auto parent = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	parent->setName(NameId("parent"));
	auto recorder = test::CNodeEventRecorder::attach(parent.get(), "parent", Events);
	BaseNode* first = makeChild("first", parent.get(), false);
	BaseNode* second = makeChild("second", parent.get(), false);
	BaseNode* third = makeChild("third", parent.get(), false);
	auto secondGo = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("Go"), 0));
	auto thirdGo = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("Go"), 0));
	second->addState(secondGo.get());
	third->addState(thirdGo.get());
	// the first child has no "Go": its 71 makes the parent drop the second
	recorder->Hook = [&](CEvent* event) {
		// The cast gives null for the 73 and 69, which pass through here too. The check on the
		// sender keeps the 71 of the third child from asking for a second removal.
		auto* done = dynamic_cast<CEventNodeStateDone*>(event);
		if (done && done->getNode() == first)
			parent->removeChild(second);
	};
	parent->setChildrenState(NameId("Go"), nullptr);
	EXPECT_EQ(secondGo->StartCount, 0);
	EXPECT_EQ(thirdGo->StartCount, 1);
	// the walk held the second child until its end
	EXPECT_EQ(Events, (Log{"parent 73 parent Go", "parent 69 first Go", "parent 71 first Go", "parent 71 third Go",
						  "destroyed second"}));
}

// The walk starts at the last child, so the third is asked first and removes both itself and the
// second, which is next in line. The second must be skipped and the first still reached.
TEST_F(BaseNodeReentrancyTest, AChildRemovesItselfAndASiblingDuringSendDown)
{
	auto parent = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	BaseNode* first = makeChild("first", parent.get());
	BaseNode* second = makeChild("second", parent.get());
	BaseNode* third = makeChild("third", parent.get());
	// A second recorder on the same node: makeChild has attached one already, so each event
	// reaching the third child gives two lines, "third" and then "third hook".
	auto recorder = test::CNodeEventRecorder::attach(third, "third hook", Events);
	removeOn(*recorder, CEventSceneAttached::TypeId, parent.get(), {third, second});
	CScopedEvent<CEventSceneAttached> event;
	EXPECT_FALSE(parent->sendDown(ERM_SELF, event.get()));
	// Three deliveries and two destructions. The order of the two destructions is left open, so
	// they are counted and not compared by position.
	ASSERT_EQ(Events.size(), 5u);
	EXPECT_EQ(Log(Events.begin(), Events.begin() + 3), (Log{"third 34", "third hook 34", "first 34"}));
	// both went when the walk let them go
	EXPECT_EQ(std::count(Events.begin() + 3, Events.end(), "destroyed third"), 1);
	EXPECT_EQ(std::count(Events.begin() + 3, Events.end(), "destroyed second"), 1);
	EXPECT_EQ(parent->getChildCount(), 1u);
	EXPECT_EQ(parent->getChild(0), first);
}

// A handler sends again through the same parent, then lets the parent go: the
// inner walk asks every child, the outer one goes on to its end, and the
// parent goes once the walk lets it go.
TEST_F(BaseNodeReentrancyTest, AHandlerSendsThroughTheParentAgainAndReleasesIt)
{
	auto parent = CSmartPointer<CWatchedNode>::adopt(new CWatchedNode("parent", Events));
	// A plain pointer, because the hook clears the smart one while the outer sendDown is still
	// running on this node. It must not be used after that call returns.
	CWatchedNode* sender = parent.get();
	makeChild("first", sender);
	BaseNode* second = makeChild("second", sender);
	auto recorder = test::CNodeEventRecorder::attach(second, "second hook", Events);
	bool nested = false;
	// The flag stops the recursion: the inner walk reaches this hook again, and without the flag
	// it would send once more each time.
	recorder->Hook = [&](CEvent* event) {
		if (nested || event->getTypeId() != CEventSceneAttached::TypeId)
			return;
		nested = true;
		CScopedEvent<CEventSceneAttached> inner;
		sender->sendDown(ERM_SELF, inner.get());
		// Drops the last reference held by the test. From here on the parent lives only through
		// the walk that is still going on.
		parent = nullptr;
	};
	CScopedEvent<CEventSceneAttached> event;
	EXPECT_FALSE(sender->sendDown(ERM_SELF, event.get()));
	ASSERT_EQ(Events.size(), 9u);
	// The outer walk writes the first two lines, the inner one the next three, from "second 34" to
	// the first "first 34". The second "first 34" is the outer walk carrying on, and only then
	// does the parent go.
	EXPECT_EQ(Log(Events.begin(), Events.begin() + 7), (Log{"second 34", "second hook 34", "second 34",
		"second hook 34", "first 34", "first 34", "destroyed parent"}));
	EXPECT_EQ(std::count(Events.begin() + 7, Events.end(), "destroyed first"), 1);
	EXPECT_EQ(std::count(Events.begin() + 7, Events.end(), "destroyed second"), 1);
}

// Both ways of attaching are tried, since each makes the node enter its default state. The handler
// of the 69 then removes the node and drops the test's own reference, in the middle of the
// attaching call.
TEST_F(BaseNodeReentrancyTest, ANodeReleasedWhileItEntersItsDefaultStateOnAttach)
{
	for (bool insert : {false, true}) {
		SCOPED_TRACE(insert ? "insertChild" : "addChild");
		Events.clear();
		auto sceneRecorder = test::CNodeEventRecorder::attach(Scene.get(), "scene", Events);
		auto node = CSmartPointer<CWatchedNode>::adopt(new CWatchedNode("node", Events));
		auto grandchild = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
		node->addChild(grandchild.get());
		// No such state is ever added, so entering it sends a 69 to the new parent, the scene.
		// Nothing happens yet, as the node has no scene.
		node->setDefaultState(NameId("Missing"));
		BaseNode* raw = node.get();
		// The node variable is captured by reference so that the hook can clear it; the raw
		// pointer is copied, because it is needed to name the child.
		sceneRecorder->Hook = [&, raw](CEvent* event) {
			if (event->getTypeId() != CEventSceneStateMissing::TypeId)
				return;
			Scene->removeChild(raw);
			node = nullptr;
		};
		if (insert)
			Scene->insertChild(raw, nullptr);
		else
			Scene->addChild(raw);
		EXPECT_EQ(Events, (Log{"scene 69 node Missing", "destroyed node"}));
		// the subtree of the node that left keeps neither owner nor scene
		EXPECT_EQ(grandchild->getParent(), nullptr);
		EXPECT_EQ(grandchild->getScene(), nullptr);
		EXPECT_EQ(grandchild->getOwner(), nullptr);
		EXPECT_EQ(Scene->getChildCount(), 0u);
		// The scene stays for the second round, but the hook refers to locals of this one. Left
		// attached, it would run on dangling references and write a second "scene 69" line.
		Scene->removePreListener(sceneRecorder.get());
	}
}

// Changing from A to C first stops A, and the 71 this sends lets the hook remove all states. The
// pending change must notice that C no longer belongs to the node and leave it unstarted.
TEST_F(BaseNodeReentrancyTest, TheStatesGoWhileTheCurrentOneIsStopped)
{
	auto parent = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	Scene->addChild(parent.get());
	auto recorder = test::CNodeEventRecorder::attach(parent.get(), "parent", Events);
	auto node = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	parent->addChild(node.get());
	auto a = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("A"), 10));
	auto c = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("C"), 10));
	node->addState(a.get());
	node->addState(c.get());
	node->setState(NameId("A"), nullptr, NameId());
	// Set only after A was entered. A lasts 10 and no time passes, so the first 71 it meets comes
	// from the stop.
	recorder->Hook = [&](CEvent* event) {
		if (event->getTypeId() == CEventNodeStateDone::TypeId)
			node->removeAllStates();
	};
	node->setState(NameId("C"), nullptr, NameId());
	EXPECT_EQ(c->StartCount, 0);
	EXPECT_EQ(node->getCurrentState(), nullptr);
	EXPECT_EQ(c->getNode(), nullptr);
}

// The target enters the copied default state inside copyChildrenAndStates and loses its parent
// there. No driver runs, so the 71 of Idle arrives within the call, which must finish on a node
// that only it keeps alive.
TEST_F(BaseNodeReentrancyTest, TheParentReleasesTheTargetOfACopyWhileItEntersItsDefaultState)
{
	auto parent = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	auto recorder = test::CNodeEventRecorder::attach(parent.get(), "parent", Events);
	BaseNode* target = makeChild("target", parent.get(), false);
	auto source = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	auto sourceChild = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	source->addChild(sourceChild.get());
	auto idle = CSmartPointer<State>::adopt(new State(NameId("Idle")));
	source->addState(idle.get());
	source->setDefaultState(NameId("Idle"));
	removeOn(*recorder, CEventNodeStateDone::TypeId, parent.get(), {target});
	target->copyChildrenAndStates(source.get());
	EXPECT_EQ(Events, (Log{"parent 71 target Idle", "destroyed target"}));
	// The child was copied and not moved: the source still has its own.
	EXPECT_EQ(sourceChild->getParent(), source.get());
}

// The node is removed by the 73 that opens its own run. Unlike a removed sibling, its children
// still belong to it, so the run goes on to the 75 and the node goes afterwards.
TEST_F(BaseNodeReentrancyTest, ANodeReleasedByItsOwnChildrenStateBegin)
{
	auto grandparent = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	BaseNode* parent = makeChild("parent", grandparent.get());
	BaseNode* child = makeChild("child", parent, false);
	auto recorder = test::CNodeEventRecorder::attach(parent, "parent hook", Events);
	removeOn(*recorder, CEventSceneChildrenStateBegin::TypeId, grandparent.get(), {parent});
	auto go = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("Go"), 0));
	child->addState(go.get());
	parent->setChildrenState(NameId("Go"), nullptr);
	EXPECT_EQ(go->StartCount, 1);
	// Lines come in pairs because two recorders listen on the parent. The child is destroyed after
	// the parent, which held its last reference.
	EXPECT_EQ(Events, (Log{"parent 73 parent Go", "parent hook 73 parent Go", "parent 71 child Go",
						  "parent hook 71 child Go", "parent 75 parent Go", "parent hook 75 parent Go",
						  "destroyed parent", "destroyed child"}));
}
