/*
 * Checks the event classes and the way a listener passes events on. The first half builds events
 * and compares their ids, ancestry, category and held references with fixed values. The second
 * half uses listeners that append their names to one shared list of calls, so that the exact order
 * of self, pre listeners, event map, post listeners and the up and down sends can be compared.
 * Changing an event's id or parent, or the order in which a listener asks others, shows up here as
 * a changed table row or call list.
 */
#include "engine/core/IEventListener.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/SceneEvents.h"
#include "engine/core/SystemEvents.h"
#include "engine/sound/SoundEvents.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace korvix {
namespace {

// Takes its arguments by value, so a constructor that needs a reference to the caller's object
// must be given std::ref, as RoutingModes does for its call list. The result starts with a
// reference count of 1, because adopt takes over the reference that new gives.
template <class T, class... A>
CSmartPointer<T> make(A... arguments)
{
	return CSmartPointer<T>::adopt(new T(arguments...));
}

TEST(CEvent, TypeIdsAncestryAndCategories)
{
	struct SCase
	{
		CSmartPointer<CEvent> Event;
		int TypeId;
		std::vector<int> Ancestry; // the families it is of (its own id among them for a family), besides 0
		uint32_t Category;
	};
	const SCase cases[] = {
		{make<CEventSystemDeviceVideoDriverDestroyed>(), 9, {1}, EEC_DEVICE},
		{make<CEventSystemDeviceVideoDriverCreated>(nullptr), 10, {1}, EEC_DEVICE},
		{make<CEventSystemDeviceAudioDriverCreated>(nullptr), 12, {1}, EEC_DEVICE},
		{make<CEventSystemFlowUpdate>(15), 14, {2}, EEC_FLOW},
		{make<CEventSystemFlowDraw>(), 15, {2}, EEC_FLOW},
		{make<CEventSystemFlowFocus>(true), 17, {2}, EEC_FLOW},
		{make<CEventSystemFlowActivate>(1), 18, {2}, EEC_FLOW},
		{make<CEventSystemFlowCloseRequest>(), 19, {2}, EEC_FLOW},
		{make<CEventSystemFlowDestroy>(), 20, {2}, EEC_FLOW},
		{make<CEventSystemMouseMove>(1, 2), 21, {5, 3}, EEC_MOUSE},
		{make<CEventSystemMouseLeftDown>(1, 2), 22, {5, 3}, EEC_MOUSE},
		{make<CEventSystemMouseRightDown>(1, 2), 23, {5, 3}, EEC_MOUSE},
		{make<CEventSystemMouseMiddleDown>(1, 2), 24, {5, 3}, EEC_MOUSE},
		{make<CEventSystemMouseLeftUp>(1, 2), 25, {5, 3}, EEC_MOUSE},
		{make<CEventSystemMouseRightUp>(1, 2), 26, {5, 3}, EEC_MOUSE},
		{make<CEventSystemMouseMiddleUp>(1, 2), 27, {5, 3}, EEC_MOUSE},
		{make<CEventSystemMouseWheel>(1, 2, 1.0f), 31, {5, 3}, EEC_MOUSE},
		{make<CEventSystemKeyDown>(L'a', 65, false, false), 32, {4, 3}, EEC_KEYBOARD},
		{make<CEventSystemKeyUp>(L'a', 65, false, false), 33, {4, 3}, EEC_KEYBOARD},
		{make<CEventSceneAttached>(), 34, {7}, EEC_SCENE},
		{make<CEventTemplateCollectionChanged>(), 35, {7}, EEC_SCENE},
		{make<CEventSceneChange>(), 37, {37, 7}, EEC_SCENE},
		{make<CEventSceneTransitionFinished>(), 38, {37, 7}, EEC_SCENE},
		{make<CEventSceneActiveChanged>(), 39, {37, 7}, EEC_SCENE},
		{make<CEventMessageBoxResult>(), 40, {7}, EEC_SCENE},
		{make<CEventTabSwitch>(), 41, {41, 7}, EEC_SCENE},
		{make<CEventTabSwitchEnd>(), 42, {41, 7}, EEC_SCENE},
		{make<CEventTabSwitchBegin>(), 43, {41, 7}, EEC_SCENE},
		{make<CEventControlPress>(), 44, {44, 7}, EEC_SCENE},
		{make<CEventControlPressed>(), 45, {44, 7}, EEC_SCENE},
		{make<CEventControlRelease>(), 46, {7}, EEC_SCENE},
		{make<CEventControlReleased>(), 47, {46, 7}, EEC_SCENE},
		{make<CEventControlHover>(), 48, {7}, EEC_SCENE},
		{make<CEventControlHovered>(), 49, {48, 7}, EEC_SCENE},
		{make<CEventControlUnhover>(), 50, {7}, EEC_SCENE},
		{make<CEventControlUnhovered>(), 51, {50, 7}, EEC_SCENE},
		{make<CEventControlFocus>(), 52, {7}, EEC_SCENE},
		{make<CEventControlFocused>(), 53, {52, 7}, EEC_SCENE},
		{make<CEventControlUnfocus>(), 54, {7}, EEC_SCENE},
		{make<CEventControlUnfocused>(), 55, {54, 7}, EEC_SCENE},
		{make<CEventControlClick>(), 56, {7}, EEC_SCENE},
		{make<CEventControlClicked>(), 57, {56, 7}, EEC_SCENE},
		{make<CEventControlActivate>(), 58, {7}, EEC_SCENE},
		{make<CEventControlActivated>(), 59, {58, 7}, EEC_SCENE},
		{make<CEventValueChanged>(), 60, {7}, EEC_SCENE},
		{make<CEventListItemSelected>(), 61, {7}, EEC_SCENE},
		{make<CEventListItemPressed>(), 62, {7}, EEC_SCENE},
		{make<CEventListItemChecked>(), 63, {7}, EEC_SCENE},
		{make<CEventListItemHovered>(), 64, {7}, EEC_SCENE},
		{make<CEventAnimatorFinished>(), 66, {7}, EEC_SCENE},
		{make<CEventStateEntered>(), 67, {7}, EEC_SCENE},
		{make<CEventStateLeft>(), 68, {7}, EEC_SCENE},
		{make<CEventSceneStateMissing>(), 69, {7}, EEC_SCENE},
		{make<CEventNodeStateDone>(), 71, {7}, EEC_SCENE},
		{make<CEventSceneChildrenStateBegin>(), 73, {7}, EEC_SCENE},
		{make<CEventSceneChildrenStateEnded>(), 75, {7}, EEC_SCENE},
		{make<CEventSoundFinished>(), 79, {8}, EEC_SOUND},
	};
	// Each event is asked about each of these, so an ancestor too many fails as surely as one too
	// few. A mouse move, id 21, has to say yes to 3 and 5 and no to the other eight.
	const std::vector<int> families = {1, 2, 3, 4, 5, 7, 8, 37, 41, 44};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.TypeId);
		EXPECT_EQ(c.Event->getTypeId(), c.TypeId);
		EXPECT_EQ(c.Event->getCategory(), c.Category);
		// The events in the table all answer this same literal text, so a type name cannot tell
		// them apart; only the id can.
		EXPECT_EQ(std::wstring(c.Event->getTypeName()), L"#thisClassName");
		EXPECT_TRUE(c.Event->isKindOf(c.TypeId));
		// 0 is the root that each event descends from, which is why the table's ancestry leaves it
		// out.
		EXPECT_TRUE(c.Event->isKindOf(0));
		for (int family : families) {
			const bool expected = std::find(c.Ancestry.begin(), c.Ancestry.end(), family) != c.Ancestry.end();
			EXPECT_EQ(c.Event->isKindOf(family), expected) << "family " << family;
		}
	}
}

// The payload's arguments reach it through the event classes above it, and
// what an event names is held while the event lives.
TEST(CEvent, PayloadsAreMadeThroughTheirEventsAndHoldWhatTheyName)
{
	auto first = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	auto second = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	{
		auto pressed = make<CEventControlPressed>(first.get(), second.get());
		EXPECT_EQ(pressed->getFirst(), first.get());
		EXPECT_EQ(pressed->getSecond(), second.get());
		auto clicked = make<CEventControlClicked>(first.get());
		EXPECT_EQ(clicked->getControl(), first.get());
		auto checked = make<CEventListItemChecked>(first.get(), 3, true);
		EXPECT_EQ(checked->getList(), first.get());
		EXPECT_EQ(checked->getItemIndex(), 3);
		EXPECT_TRUE(checked->isChecked());
		auto done = make<CEventNodeStateDone>(second.get(), NameId("Show"));
		EXPECT_EQ(done->getNode(), second.get());
		EXPECT_EQ(done->getStateName(), NameId("Show"));
		// The node first is held by its own pointer and by pressed, clicked and checked, which
		// makes 4. The node second is held by its own pointer, pressed and done, which makes 3.
		EXPECT_EQ(first->getReferenceCount(), 4);
		EXPECT_EQ(second->getReferenceCount(), 3);
	}
	// The events died with the block and each gave its references back, leaving the test's own.
	EXPECT_EQ(first->getReferenceCount(), 1);
	EXPECT_EQ(second->getReferenceCount(), 1);
}

// Records who was asked, in order.
class CRecordingListener : public IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	// calls is kept by reference and shared between listeners, so their entries interleave in the
	// true order of asking. The vector has to outlive the listeners.
	CRecordingListener(std::string name, std::vector<std::string>& calls, bool consumeSelf = false)
		: Name(std::move(name)), Calls(calls), ConsumeSelf(consumeSelf)
	{
		// Sets the bits of all categories, so that no event is passed over because of its
		// category.
		CategoryMask = ~0u;
	}

	bool onEvent(CEvent* event) override
	{
		Calls.push_back(Name);
		// The base call comes first on purpose: with ConsumeSelf on the left, a consuming listener
		// would skip its own event map, and "pre.scene" would never be recorded.
		return IEventListener::onEvent(event) || ConsumeSelf;
	}
	// Records the step in place of walking any tree. Returning false leaves the event unconsumed,
	// so route() goes on to its next step.
	bool sendUp(int, CEvent*) override
	{
		Calls.push_back(Name + ".up");
		return false;
	}
	bool sendDown(int, CEvent*) override
	{
		Calls.push_back(Name + ".down");
		return false;
	}
	// Consumes the event, which is how a test can tell from onEvent's result that the map was
	// reached.
	bool onScene(CEventScene*)
	{
		Calls.push_back(Name + ".scene");
		return true;
	}

private:
	std::string Name;
	std::vector<std::string>& Calls;
	bool ConsumeSelf;
};

// Ties the handler to the one id CEventScene::TypeId; events with other ids find nothing in this
// map.
KORVIX_EVENT_MAP(CRecordingListener, IEventListener, map.on(CEventScene::TypeId, &CRecordingListener::onScene))

TEST(IEventListener, RoutingModes)
{
	struct SCase
	{
		int Mode;
		std::vector<std::string> Calls;
	};
	// Mode 0 asks the listener alone. Modes 1 and 2 add the way down, after or before the listener
	// itself, and modes 3 and 4 do the same with the way up. Mode 5 asks nobody.
	const SCase cases[] = {
		{0, {"l"}},
		{1, {"l", "l.down"}},
		{2, {"l.down", "l"}},
		{3, {"l", "l.up"}},
		{4, {"l.up", "l"}},
		{5, {}},
	};
	for (const auto& c : cases) {
		std::vector<std::string> calls;
		auto listener = make<CRecordingListener>(std::string("l"), std::ref(calls));
		auto event = make<CEventSystemFlowDraw>();
		// The map has no entry for a draw event and both sends return false, so nothing cuts the
		// route short and the result is false in each mode.
		EXPECT_FALSE(listener->route(c.Mode, event.get()));
		EXPECT_EQ(calls, c.Calls) << "mode " << c.Mode;
	}
}

// CEventSceneAttached belongs to the scene events but has the id 34 of its own, so the handler for
// CEventScene is not called for it. The lookup does not climb to parent types.
TEST(IEventListener, EventMapLooksUpTheExactId)
{
	std::vector<std::string> calls;
	CSmartPointer<CRecordingListener> listener =
		CSmartPointer<CRecordingListener>::adopt(new CRecordingListener("l", calls));
	auto scene = make<CEventScene>();
	auto attached = make<CEventSceneAttached>();
	EXPECT_TRUE(listener->onEvent(scene.get()));
	EXPECT_FALSE(listener->onEvent(attached.get()));
	EXPECT_EQ(calls, (std::vector<std::string>{"l", "l.scene", "l"}));
}

TEST(IEventListener, PreListenerThatConsumesHidesTheMapAndThePostListeners)
{
	std::vector<std::string> calls;
	auto listener = CSmartPointer<CRecordingListener>::adopt(new CRecordingListener("l", calls));
	auto pre = CSmartPointer<CRecordingListener>::adopt(new CRecordingListener("pre", calls, true));
	auto post = CSmartPointer<CRecordingListener>::adopt(new CRecordingListener("post", calls));
	listener->addPreListener(pre.get());
	listener->addPostListener(post.get());
	auto scene = make<CEventScene>();
	EXPECT_TRUE(listener->onEvent(scene.get()));
	// "l" comes first because the override writes its name before the base class asks the pre
	// listeners. After pre consumes the event, neither "l.scene" nor "post" may follow.
	EXPECT_EQ(calls, (std::vector<std::string>{"l", "pre", "pre.scene"}));

	calls.clear();
	// Without the consuming listener, and with an event the map does not handle, the walk gets as
	// far as the post listener.
	listener->removePreListener(pre.get());
	auto draw = make<CEventSystemFlowDraw>();
	EXPECT_FALSE(listener->onEvent(draw.get()));
	EXPECT_EQ(calls, (std::vector<std::string>{"l", "post"}));
}

TEST(IEventListener, ListsHoldTheirEntriesAlive)
{
	std::vector<std::string> calls;
	auto listener = CSmartPointer<CRecordingListener>::adopt(new CRecordingListener("l", calls));
	auto* pre = new CRecordingListener("pre", calls);
	listener->addPreListener(pre);
	// Drops the creator's reference, so the list's own is all that keeps pre alive for the event
	// below.
	pre->drop();
	auto draw = make<CEventSystemFlowDraw>();
	listener->onEvent(draw.get());
	EXPECT_EQ(calls, (std::vector<std::string>{"l", "pre"}));
}

// A listener that, when asked, takes every listener off its node's pre list,
// so that each of them is held only by the walk under way.
class CListRemover : public IEventListener
{
public:
	// Node and Listeners must be filled in before the first event, since onEvent uses Node for
	// each entry of Listeners.
	CListRemover(std::vector<std::string>& calls, std::string name) : Calls(calls), Name(std::move(name)) {}
	bool onEvent(CEvent*) override
	{
		Calls.push_back(Name);
		// The list includes this listener itself. The first remover asked empties the node's pre
		// list, and the later ones repeat the calls for entries that are already gone.
		for (IEventListener* listener : Listeners)
			Node->removePreListener(listener);
		return false;
	}

	std::vector<std::string>& Calls;
	std::string Name;
	IEventListener* Node = nullptr;
	std::vector<IEventListener*> Listeners;
};

TEST(IEventListener, ListenersTakenOffWhileAskedAreStillAskedOnce)
{
	// below and above the count the walk holds without allocating
	for (int count : {1, 2, 4, 5, 9}) {
		SCOPED_TRACE(count);
		std::vector<std::string> calls;
		auto listener = CSmartPointer<CRecordingListener>::adopt(new CRecordingListener("l", calls));
		std::vector<IEventListener*> listeners;
		for (int i = 0; i < count; ++i) {
			auto* remover = new CListRemover(calls, std::to_string(i));
			listener->addPreListener(remover);
			// Leaves the node's list as the sole owner, so that taking a listener off would
			// destroy it at once if the walk did not hold it too.
			remover->drop();
			listeners.push_back(remover);
		}
		// A second pass is needed because each remover gets the complete list, which exists only
		// after all have been made.
		for (IEventListener* each : listeners) {
			static_cast<CListRemover*>(each)->Node = listener.get();
			static_cast<CListRemover*>(each)->Listeners = listeners;
		}
		auto draw = make<CEventSystemFlowDraw>();
		listener->onEvent(draw.get());
		std::vector<std::string> expected{"l"};
		for (int i = 0; i < count; ++i)
			expected.push_back(std::to_string(i));
		// With a count of 2 this is "l", "0", "1": emptying the list during the walk neither skips
		// a listener nor asks one twice.
		EXPECT_EQ(calls, expected);

		calls.clear();
		// The removal does count for the next event, which finds no pre listeners left.
		listener->onEvent(draw.get());
		EXPECT_EQ(calls, (std::vector<std::string>{"l"}));
	}
}

} // namespace
} // namespace korvix
