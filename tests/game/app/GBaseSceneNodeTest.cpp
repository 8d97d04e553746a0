/*
 * Checks the common behaviour of the game's scenes: passing events to handlers, sounding button
 * and list cues, logging input by node name, closing on Esc or Enter, and counting active time.
 * The tests hand events straight to a node's onEvent through send, so those on handlers, cues and
 * log lines work with a scene that was never opened. The tests on closing, time and copying first
 * open a scene over the logos. They let bed time pass after each opening or closing before they
 * read the scene stack, because the change needs frames to complete.
 */
#include "engine/core/CScopedEvent.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/CheckBoxNode.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GBaseSceneNode.h"
#include "tests/game/support/CGameBed.h"
#include "tests/support/CCapturingLogSink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quellbay {
namespace {

using namespace korvix;
using test::CGameBed;


// Only the event type is named by the caller; the argument types are deduced and handed to the
// event's constructor. The event lives until onEvent has returned, and the result is the node's
// answer, true where it consumed the event.
template <class TEvent, class... TArguments>
bool send(BaseNode* node, TArguments... arguments)
{
	CScopedEvent<TEvent> event(arguments...);
	return node->onEvent(event.get());
}

// Notes which handler each event reached, and answers what the base answered.
class CHandlerProbe : public GBaseSceneNode
{
public:
	using GBaseSceneNode::GBaseSceneNode;

	// In each of these overrides the base handler runs first, as its call is an argument of note,
	// and the name is added afterwards. Calling the base keeps its cues, log lines and answer in
	// play, so the probe reacts as a plain scene would.
	bool onApplicationClose(CEventSystemFlowDestroy* e) override { return note("close", GBaseSceneNode::onApplicationClose(e)); }
	bool onWindowActivated(CEventSystemFlowFocus* e) override { return note("window", GBaseSceneNode::onWindowActivated(e)); }
	bool onMessageBoxResult(CEventMessageBoxResult* e) override { return note("message box", GBaseSceneNode::onMessageBoxResult(e)); }
	bool onActiveSceneChanged(CEventSceneActiveChanged* e) override { return note("active", GBaseSceneNode::onActiveSceneChanged(e)); }
	bool onSceneTransitionFinished(CEventSceneTransitionFinished* e) override { return note("transition", GBaseSceneNode::onSceneTransitionFinished(e)); }
	bool onTabSwitchBegin(CEventTabSwitchBegin* e) override { return note("tab begin", GBaseSceneNode::onTabSwitchBegin(e)); }
	bool onTabSwitchEnd(CEventTabSwitchEnd* e) override { return note("tab end", GBaseSceneNode::onTabSwitchEnd(e)); }
	bool onControlClicked(CEventControlClicked* e) override { return note("clicked", GBaseSceneNode::onControlClicked(e)); }
	bool onControlPressed(CEventControlActivated* e) override { return note("pressed", GBaseSceneNode::onControlPressed(e)); }
	bool onControlHovered(CEventControlHovered* e) override { return note("hovered", GBaseSceneNode::onControlHovered(e)); }
	bool onControlUnhovered(CEventControlUnhovered* e) override { return note("unhovered", GBaseSceneNode::onControlUnhovered(e)); }
	bool onControlFocused(CEventControlFocused* e) override { return note("focused", GBaseSceneNode::onControlFocused(e)); }
	bool onControlFocusLost(CEventControlUnfocused* e) override { return note("focus lost", GBaseSceneNode::onControlFocusLost(e)); }
	bool onValueChanged(CEventValueChanged* e) override { return note("value", GBaseSceneNode::onValueChanged(e)); }
	bool onListItemPressed(CEventListItemPressed* e) override { return note("item pressed", GBaseSceneNode::onListItemPressed(e)); }
	bool onListItemHovered(CEventListItemHovered* e) override { return note("item hovered", GBaseSceneNode::onListItemHovered(e)); }

	// Holds one entry per handler call, in order, so an event that reached two handlers shows up
	// as two names.
	std::vector<std::string> Reached;

private:
	bool note(const char* handler, bool answer)
	{
		Reached.push_back(handler);
		return answer;
	}
};

class GBaseSceneNodeTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Bed.init());
		ASSERT_TRUE(Bed.loadSoundPack());
		Content = Bed.game()->getContentManager();
		Button = CSmartPointer<ButtonNode>::adopt(new ButtonNode(ContentId(Content, "")));
		CheckBox = CSmartPointer<CheckBoxNode>::adopt(new CheckBoxNode(ContentId(Content, "")));
		Control = CSmartPointer<ControlNode>::adopt(new ControlNode(ContentId(Content, "")));
	}

	// A scene of the class opened over the logos, its transition over.
	template <class TScene>
	TScene* openOverLogos()
	{
		// The local reference ends on return, and from then on the open scene is kept by the scene
		// it was opened from. The returned pointer is therefore good only while the scene stays
		// open.
		auto scene = CSmartPointer<TScene>::adopt(new TScene(ContentId(Content, "")));
		SceneNode* logos = Bed.game()->getMainSceneManager()->getActiveScene();
		// An ASSERT cannot stand here, because it returns without a value and this function has to
		// return a pointer.
		EXPECT_TRUE(logos->openScene(scene.get(), false));
		Bed.advance(100);
		return scene.get();
	}

	// The first take drops cues recorded earlier; the action's own are then fetched from the sound
	// manager and handed over by the second.
	std::vector<std::string> cuesAfter(const std::function<void()>& action)
	{
		Bed.Cues.take();
		action();
		Bed.Cues.record(Bed.application()->getSoundManager());
		return Bed.Cues.take();
	}

	// Declared first and so destroyed last: the nodes below are released while the game and its
	// content manager still exist.
	CGameBed Bed;
	CContentManager* Content = nullptr;
	// These three nodes belong to no scene and serve only as the subjects of events. The plain
	// control is the counterpart that is no button.
	CSmartPointer<ButtonNode> Button;
	CSmartPointer<CheckBoxNode> CheckBox;
	CSmartPointer<ControlNode> Control;
};

TEST_F(GBaseSceneNodeTest, EachEventReachesItsHandlerAndNoneIsConsumed)
{
	auto probe = CSmartPointer<CHandlerProbe>::adopt(new CHandlerProbe(ContentId(Content, "")));
	BaseNode* other = Control.get();
	struct SCase
	{
		const char* Handler;
		// A function, so that the event is built and sent inside the loop, after the probe's list
		// has been cleared.
		std::function<bool()> Send;
	};
	const SCase cases[] = {
		{"close", [&] { return send<CEventSystemFlowDestroy>(probe.get()); }},
		{"window", [&] { return send<CEventSystemFlowFocus>(probe.get(), false); }},
		{"message box", [&] { return send<CEventMessageBoxResult>(probe.get(), 1); }},
		{"active", [&] { return send<CEventSceneActiveChanged>(probe.get(), other, other, true); }},
		{"transition", [&] { return send<CEventSceneTransitionFinished>(probe.get(), other, other, true); }},
		{"tab begin", [&] { return send<CEventTabSwitchBegin>(probe.get()); }},
		{"tab end", [&] { return send<CEventTabSwitchEnd>(probe.get()); }},
		{"clicked", [&] { return send<CEventControlClicked>(probe.get(), Button.get()); }},
		{"pressed", [&] { return send<CEventControlActivated>(probe.get(), Button.get()); }},
		{"hovered", [&] { return send<CEventControlHovered>(probe.get(), static_cast<BaseNode*>(nullptr), Button.get()); }},
		{"unhovered", [&] { return send<CEventControlUnhovered>(probe.get(), Button.get(), static_cast<BaseNode*>(nullptr)); }},
		{"focused", [&] { return send<CEventControlFocused>(probe.get(), static_cast<BaseNode*>(nullptr), Button.get()); }},
		{"focus lost", [&] { return send<CEventControlUnfocused>(probe.get(), Button.get(), static_cast<BaseNode*>(nullptr)); }},
		{"value", [&] { return send<CEventValueChanged>(probe.get()); }},
		{"item pressed", [&] { return send<CEventListItemPressed>(probe.get()); }},
		{"item hovered", [&] { return send<CEventListItemHovered>(probe.get()); }},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Handler);
		probe->Reached.clear();
		EXPECT_FALSE(c.Send());
		// Comparing the whole list catches a handler that was not reached as well as a second one
		// that was.
		EXPECT_EQ(probe->Reached, std::vector<std::string>{c.Handler});
	}
}

TEST_F(GBaseSceneNodeTest, ButtonsAndListItemsSoundTheirCues)
{
	auto scene = CSmartPointer<GBaseSceneNode>::adopt(new GBaseSceneNode(ContentId(Content, "")));
	// A typed null for the side of a hover event that has no node. Hovered events name the node
	// entered second, and unhovered ones name the node left first.
	BaseNode* none = nullptr;
	struct SCase
	{
		const char* Name;
		std::function<void()> Send;
		// An empty list means that the event must be silent.
		std::vector<std::string> Cues;
	};
	// For a button the click sounds and the press does not, so pushing and releasing it gives one
	// cue. A list item sounds on its press.
	const SCase cases[] = {
		{"a button clicked", [&] { send<CEventControlClicked>(scene.get(), Button.get()); }, {"ButtonClick"}},
		// a check box is a button
		{"a check box clicked", [&] { send<CEventControlClicked>(scene.get(), CheckBox.get()); }, {"ButtonClick"}},
		{"another control clicked", [&] { send<CEventControlClicked>(scene.get(), Control.get()); }, {}},
		{"a button hovered", [&] { send<CEventControlHovered>(scene.get(), none, Button.get()); }, {"ButtonOver"}},
		{"another control hovered", [&] { send<CEventControlHovered>(scene.get(), none, Control.get()); }, {}},
		{"a button pressed", [&] { send<CEventControlActivated>(scene.get(), Button.get()); }, {}},
		{"a button unhovered", [&] { send<CEventControlUnhovered>(scene.get(), Button.get(), none); }, {}},
		{"a list item pressed", [&] { send<CEventListItemPressed>(scene.get()); }, {"ButtonClick"}},
		{"a list item hovered", [&] { send<CEventListItemHovered>(scene.get()); }, {"ButtonOver"}},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Name);
		EXPECT_EQ(cuesAfter(c.Send), c.Cues);
	}
}

TEST_F(GBaseSceneNodeTest, PressesChangesAndListItemsAreLoggedByName)
{
	auto scene = CSmartPointer<GBaseSceneNode>::adopt(new GBaseSceneNode(ContentId(Content, "")));
	// The log names the node as the source of a line, so both nodes need a name that can be told
	// apart.
	Button->setName(NameId("Play"));
	Control->setName(NameId("Levels"));
	struct SCase
	{
		std::function<void()> Send;
		const char* Text;
		// The name of the node concerned, or for a message box the result number as text.
		const char* Source;
	};
	const SCase cases[] = {
		{[&] { send<CEventControlActivated>(scene.get(), Button.get()); }, "Node was pressed", "Play"},
		{[&] { send<CEventValueChanged>(scene.get(), Button.get()); }, "Value was changed", "Play"},
		{[&] { send<CEventListItemPressed>(scene.get(), Control.get(), 2); }, "List item was pressed", "Levels"},
		{[&] { send<CEventMessageBoxResult>(scene.get(), 1); }, "Message box result", "1"},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Text);
		// A new capture for each case, set up before the event is sent, so a line logged by an
		// earlier case cannot satisfy this one.
		korvix::test::CScopedLogCapture log;
		c.Send();
		bool found = false;
		// Other lines may be logged as well, so it is enough that one of them matches in both text
		// and source.
		for (const auto& line : log.sink().Lines)
			found = found || (line.Text == c.Text && line.Source == c.Source);
		EXPECT_TRUE(found);
	}
}

TEST_F(GBaseSceneNodeTest, EscOrEnterClosesAFlaggedSceneOnKeyUpOnce)
{
	// a dialog over a scene of the game
	GBaseSceneNode* below = openOverLogos<GBaseSceneNode>();
	for (int key : {VK_ESCAPE, VK_RETURN}) {
		SCOPED_TRACE(key);
		// A new dialog for each key, as the one before has been closed. This reference keeps the
		// node alive after it leaves the stack, so its parent can still be asked for at the end.
		auto dialog = CSmartPointer<GBaseSceneNode>::adopt(new GBaseSceneNode(ContentId(Content, "")));
		ASSERT_TRUE(below->openScene(dialog.get(), true));
		Bed.advance(100);
		dialog->setCloseOnEscEnter(true);
		// The stack is listed from the top down: the dialog, the scene below it, the logos.
		ASSERT_EQ(Bed.sceneStack(), "GBaseSceneNode > GBaseSceneNode > GLogosScene");
		// Key down is neither consumed nor acted on. Time passes before the stack is read again,
		// so a close begun here would show.
		EXPECT_FALSE(send<CEventSystemKeyDown>(dialog.get(), L'\0', key, false, false));
		Bed.advance(100);
		EXPECT_EQ(Bed.sceneStack(), "GBaseSceneNode > GBaseSceneNode > GLogosScene");
		// The key up is consumed and starts the close. One scene goes and the one below stays, as
		// it never got the event.
		EXPECT_TRUE(send<CEventSystemKeyUp>(dialog.get(), L'\0', key, false, false));
		Bed.advance(100);
		EXPECT_EQ(Bed.sceneStack(), "GBaseSceneNode > GLogosScene");
		EXPECT_EQ(dialog->getParent(), nullptr);
	}
}

TEST_F(GBaseSceneNodeTest, OtherKeysAndUnflaggedScenesStay)
{
	GBaseSceneNode* scene = openOverLogos<GBaseSceneNode>();
	EXPECT_FALSE(send<CEventSystemKeyUp>(scene, L'\0', VK_ESCAPE, false, false));
	EXPECT_FALSE(send<CEventSystemKeyUp>(scene, L'\0', VK_RETURN, false, false));
	// From here the flag is set, so the key alone decides: a letter is neither consumed nor closes
	// the scene.
	scene->setCloseOnEscEnter(true);
	EXPECT_FALSE(send<CEventSystemKeyUp>(scene, L'a', int('A'), false, false));
	// Four times the 100 ms in which the other tests see a scene close, so a close begun by one of
	// these keys would show by now.
	Bed.advance(400);
	EXPECT_EQ(Bed.sceneStack(), "GBaseSceneNode > GLogosScene");
}

TEST_F(GBaseSceneNodeTest, ActiveTimeCountsFocusedSceneTimeSinceTheLastEntry)
{
	GBaseSceneNode* scene = openOverLogos<GBaseSceneNode>();
	ASSERT_NE(scene->getTimerRegistration(), nullptr);
	EXPECT_EQ(scene->getTimerRegistration(), scene->getSceneTimerManager());
	ASSERT_TRUE(scene->isFocused());
	// Opening the scene already let some time pass, so the checks below compare with this value
	// and not with 0.
	const uint32_t entered = scene->getActiveTime();
	Bed.advance(300);
	EXPECT_EQ(scene->getActiveTime() - entered, 300u);

	scene->setFocused(false);
	Bed.advance(300);
	// 600 ms have passed since the first reading, but only the focused 300 count, although the
	// scene is still the active one.
	EXPECT_EQ(scene->getActiveTime() - entered, 300u);

	// left for another scene: the timer stands; back again: it starts from 0
	auto above = CSmartPointer<GBaseSceneNode>::adopt(new GBaseSceneNode(ContentId(Content, "")));
	ASSERT_TRUE(scene->openScene(above.get(), false));
	Bed.advance(100);
	EXPECT_EQ(scene->getTimerRegistration(), nullptr);
	// Closes the upper scene itself, which makes the lower one active again.
	ASSERT_TRUE(above->closeScenes(0));
	Bed.advance(100);
	EXPECT_EQ(Bed.sceneStack(), "GBaseSceneNode > GLogosScene");
	EXPECT_NE(scene->getTimerRegistration(), nullptr);
	// Only the 100 ms just advanced can have been counted since the return; a count carried over
	// would be at least 300.
	EXPECT_LE(scene->getActiveTime(), 100u);
}

TEST_F(GBaseSceneNodeTest, ACopyKeepsNoneOfTheFields)
{
	GBaseSceneNode* scene = openOverLogos<GBaseSceneNode>();
	// The flag and the running time give the source values that differ from those of a new scene,
	// so a copied field would be noticed.
	scene->setCloseOnEscEnter(true);
	Bed.advance(90);
	// Cloned without a parent, so the copy is never entered: it has no timer registration and its
	// time stays at 0.
	auto copy = CSmartPointer<BaseNode>::adopt(scene->clone(nullptr, nullptr));
	auto* base = nodeCast<GBaseSceneNode>(copy.get());
	ASSERT_NE(base, nullptr);
	EXPECT_FALSE(base->getCloseOnEscEnter());
	EXPECT_EQ(base->getActiveTime(), 0u);
	EXPECT_EQ(base->getTimerRegistration(), nullptr);
	// The copy answers to its own kind and to the kinds it inherits, so it is a full scene of the
	// game's class and not just a base node.
	EXPECT_TRUE(base->isKindOf(EGT_BASE_SCENE));
	EXPECT_TRUE(base->isKindOf(ENT_SCENE_NODE));
	EXPECT_TRUE(base->isKindOf(ENT_CONTROL_NODE));
	EXPECT_EQ(std::wstring(base->getTypeName()), L"GBaseSceneNode");
}

} // namespace
} // namespace quellbay
