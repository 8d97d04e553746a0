#include "engine/core/CScopedEvent.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/SystemEvents.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "tests/support/CNodeEventRecorder.h"
#include "tests/support/CTestState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace korvix;


namespace {

// A child that takes hits inside its box, as a picture of a button would.
class CHitNode : public BaseNode
{
public:
	using BaseNode::BaseNode;
	bool hitTest(const irr::core::vector3df& point) override { return isPointInside(point); }
};

std::vector<std::string> only(const std::vector<std::string>& log, const std::set<std::string>& ids)
{
	std::vector<std::string> kept;
	for (const auto& line : log) {
		const auto space = line.find(' ');
		const auto end = line.find(' ', space + 1);
		if (ids.count(line.substr(space + 1, end - space - 1)))
			kept.push_back(line);
	}
	return kept;
}

// A shown scene with a button (a control over a hit node) whose events are written down.
struct ControlFixture : public ::testing::Test
{
	void SetUp() override
	{
		Manager = CSmartPointer<SceneManager>::adopt(new SceneManager(ContentId()));
		Manager->setTimerManager(Timers.get());
		Scene = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId()));
		Scene->setName(NameId("Scene"));
		Button = Scene->addNewChild<ControlNode>();
		Button->setName(NameId("Button"));
		Picture = Button->addNewChild<CHitNode>();
		Picture->setName(NameId("Picture"));
		Picture->setBounds({100.f, 50.f, 0.f});
		// the last control takes the scene's first focus, so the button starts unfocused
		Other = Scene->addNewChild<ControlNode>();
		Recorder = test::CNodeEventRecorder::attach(Button, "button", Log);
		ASSERT_TRUE(Manager->showScene(Scene.get()));
		Timers->update(1);
		ASSERT_TRUE(Other->isFocused());
		ASSERT_FALSE(Button->isFocused());
		Log.clear();
	}
	template <class TEvent>
	void input(int x, int y)
	{
		Manager->sendDown(ERM_SELF_THEN_DOWN, CScopedEvent<TEvent>(x, y).get());
	}
	void click(int x, int y)
	{
		input<CEventSystemMouseLeftDown>(x, y);
		input<CEventSystemMouseLeftUp>(x, y);
	}

	CSmartPointer<CTimerManager> Timers = CSmartPointer<CTimerManager>::adopt(new CTimerManager());
	CSmartPointer<SceneManager> Manager;
	CSmartPointer<SceneNode> Scene;
	ControlNode* Button = nullptr;
	BaseNode* Picture = nullptr;
	ControlNode* Other = nullptr;
	std::vector<std::string> Log;
	CSmartPointer<test::CNodeEventRecorder> Recorder;
};

const std::set<std::string> ClickIds = {"45", "47", "53", "57", "58", "59"};

} // namespace

// 58 comes at once when "Press" ends (here at once, no child defines it); the
// queued 45, 53, 57 and 59 follow in that order after the update.
TEST_F(ControlFixture, ClickSendsActivateDirectAndQueuesTheRest)
{
	click(10, 10);
	EXPECT_EQ(only(Log, ClickIds), (std::vector<std::string>{"button 58"}));
	Log.clear();
	Timers->update(1);
	EXPECT_EQ(only(Log, ClickIds), (std::vector<std::string>{"button 45", "button 53", "button 57", "button 59"}));
	EXPECT_TRUE(Button->isFocused());
	EXPECT_FALSE(Other->isFocused());
	EXPECT_FALSE(Button->isPressed());
}

TEST_F(ControlFixture, MouseUpOutsideReleasesWithoutClick)
{
	input<CEventSystemMouseLeftDown>(10, 10);
	input<CEventSystemMouseLeftUp>(500, 10);
	input<CEventSystemMouseLeftUp>(10, 10);
	Timers->update(1);
	EXPECT_EQ(only(Log, ClickIds), (std::vector<std::string>{"button 45", "button 53", "button 47"}));
}

// While "Press" runs a second click is refused and the second mouse down does not press.
TEST_F(ControlFixture, SecondClickDuringPressIsRefused)
{
	auto press = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("Press"), 100));
	Picture->addState(press.get());
	click(10, 10);
	EXPECT_TRUE(Button->isClickPending());
	click(10, 10);
	EXPECT_FALSE(Button->isPressed());
	EXPECT_FALSE(Button->click());
	Timers->update(1);
	EXPECT_EQ(only(Log, ClickIds), (std::vector<std::string>{"button 45", "button 53", "button 57"}));
	Log.clear();
	Scene->getTimerManager()->update(100);
	EXPECT_FALSE(Button->isClickPending());
	EXPECT_EQ(only(Log, ClickIds), (std::vector<std::string>{"button 58"}));
	Timers->update(1);
	EXPECT_EQ(only(Log, ClickIds), (std::vector<std::string>{"button 58", "button 59"}));
}

TEST_F(ControlFixture, DisabledControlNeitherPressesNorPassesInput)
{
	std::vector<std::string> states;
	auto normal = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("Normal"), 0, &states));
	Picture->addState(normal.get());
	std::vector<std::string> childLog;
	auto childRecorder = test::CNodeEventRecorder::attach(Picture, "picture", childLog);
	Button->setEnabled(false);
	click(10, 10);
	CScopedEvent<CEventSystemKeyDown> key(L'a', 65, false, false);
	EXPECT_FALSE(Button->sendDown(ERM_DOWN_THEN_SELF, key.get()));
	Timers->update(1);
	EXPECT_EQ(only(Log, ClickIds), std::vector<std::string>{});
	EXPECT_EQ(only(childLog, {"22", "25", "32"}), std::vector<std::string>{});
	// "NormalDisable" falls back to "Normal" (which runs on the scene's timers)
	EXPECT_EQ(states, (std::vector<std::string>{"start Normal"}));
}

// A child that defines only "Normal" ends every visual state there, except the
// two hover states whose chain ends in "NormalHover".
TEST(ControlNodeTest, VisualStatesFallBackToNormal)
{
	const std::vector<std::pair<const char*, bool>> cases = {{"Normal", true}, {"Focus", true},
		{"KillFocus", true}, {"Press", true}, {"Pressed", true}, {"KillPressed", true}, {"NormalHover", false},
		{"NormalKillHover", true}, {"FocusHover", false}, {"FocusKillHover", true}, {"NormalDisable", true},
		{"FocusDisable", true}};
	for (const auto& [name, endsInNormal] : cases) {
		auto control = CSmartPointer<ControlNode>::adopt(new ControlNode(ContentId()));
		control->setName(NameId("C"));
		auto* child = control->addNewChild<BaseNode>();
		std::vector<std::string> states;
		auto normal = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("Normal"), 0, &states));
		child->addState(normal.get());
		std::vector<std::string> log;
		auto recorder = test::CNodeEventRecorder::attach(control.get(), "control", log);
		control->setChildrenState(NameId(name), &ControlNode::visualStateFallback);
		EXPECT_EQ(!states.empty(), endsInNormal) << name;
		// done either way: the missing state counts as done
		EXPECT_NE(std::find(log.begin(), log.end(), std::string("control 75 C ") + name), log.end()) << name;
	}
}

// Arrows move by the focused child's Nav names among the direct children only.
TEST(ControlNodeTest, ArrowKeysFollowNavNamesAmongDirectChildren)
{
	auto panel = CSmartPointer<ControlNode>::adopt(new ControlNode(ContentId()));
	auto* a = panel->addNewChild<ControlNode>();
	a->setName(NameId("A"));
	auto* b = panel->addNewChild<ControlNode>();
	b->setName(NameId("B"));
	auto* inner = b->addNewChild<ControlNode>();
	inner->setName(NameId("Inner"));
	a->setNavRight(NameId("B"));
	b->setNavLeft(NameId("A"));
	b->setNavRight(NameId("Inner"));
	a->setFocused(true);
	EXPECT_TRUE(panel->isFocused());
	EXPECT_EQ(panel->getFocusedDescendant(), a);

	auto press = [&](int key) {
		CScopedEvent<CEventSystemKeyDown> event(0, key, false, false);
		const bool handled = panel->onEvent(event.get());
		return handled;
	};
	EXPECT_TRUE(press(39));
	EXPECT_TRUE(b->isFocused());
	EXPECT_FALSE(a->isFocused());
	EXPECT_EQ(panel->getFocusedDescendant(), b);
	// "Inner" is a grandchild: nothing happens
	EXPECT_FALSE(press(39));
	EXPECT_TRUE(b->isFocused());
	// no name for up, and keys other than arrows
	EXPECT_FALSE(press(38));
	EXPECT_FALSE(press(65));
	a->setWantFocus(false);
	EXPECT_FALSE(press(37));
	EXPECT_TRUE(b->isFocused());
}

// Each arrow key follows its own Nav name: every neighbour has a name of its
// own, so a key read as another direction lands on the wrong one.
TEST(ControlNodeTest, EachArrowKeyFollowsItsOwnDirection)
{
	struct SCase
	{
		int Key;
		const char* Expected;
	};
	for (const SCase& c : {SCase{VK_LEFT, "West"}, SCase{VK_RIGHT, "East"}, SCase{VK_UP, "North"},
			 SCase{VK_DOWN, "South"}}) {
		auto panel = CSmartPointer<ControlNode>::adopt(new ControlNode(ContentId()));
		auto* centre = panel->addNewChild<ControlNode>();
		centre->setName(NameId("Centre"));
		for (const char* name : {"West", "East", "North", "South"})
			panel->addNewChild<ControlNode>()->setName(NameId(name));
		centre->setNavLeft(NameId("West"));
		centre->setNavRight(NameId("East"));
		centre->setNavUp(NameId("North"));
		centre->setNavDown(NameId("South"));
		centre->setFocused(true);

		CScopedEvent<CEventSystemKeyDown> key(0, c.Key, false, false);
		EXPECT_TRUE(panel->onEvent(key.get())) << c.Expected;
		ASSERT_NE(panel->getFocusedDescendant(), nullptr) << c.Expected;
		EXPECT_EQ(panel->getFocusedDescendant()->getName(), NameId(c.Expected));
		EXPECT_FALSE(centre->isFocused()) << c.Expected;
	}
}

// Focus and hover climb through plain group nodes to the enclosing control.
TEST(ControlNodeTest, FocusAndHoverReachTheControlAboveAGroup)
{
	auto panel = CSmartPointer<ControlNode>::adopt(new ControlNode(ContentId()));
	auto* group = panel->addNewChild<BaseNode>();
	auto* button = group->addNewChild<ControlNode>();
	button->setFocused(true);
	EXPECT_TRUE(panel->isFocused());
	EXPECT_EQ(panel->getFocusedDescendant(), button);
	button->setHovered(true);
	EXPECT_TRUE(panel->isHovered());
	// a focused descendant that left the subtree is forgotten
	group->removeChild(button);
	EXPECT_EQ(panel->getFocusedDescendant(), nullptr);
}

// Without a default focus object the last direct child control takes the
// focus; one that does not want it ends the search with nobody focused.
TEST(ControlNodeTest, DefaultFocusGoesToTheLastChildOrTheNamedOne)
{
	auto panel = CSmartPointer<ControlNode>::adopt(new ControlNode(ContentId()));
	auto* first = panel->addNewChild<ControlNode>();
	first->setName(NameId("First"));
	auto* last = panel->addNewChild<ControlNode>();
	panel->setFocused(true);
	EXPECT_TRUE(last->isFocused());
	EXPECT_FALSE(first->isFocused());

	auto other = CSmartPointer<ControlNode>::adopt(new ControlNode(ContentId()));
	auto* named = other->addNewChild<ControlNode>();
	named->setName(NameId("First"));
	auto* shy = other->addNewChild<ControlNode>();
	shy->setWantFocus(false);
	other->setFocused(true);
	EXPECT_FALSE(named->isFocused());
	other->setFocused(false);
	other->setDefaultFocusObject(NameId("First"));
	other->setFocused(true);
	EXPECT_TRUE(named->isFocused());
}

TEST_F(ControlFixture, FocusOnHoverTakesTheFocusWhenThePointerEnters)
{
	Button->setFocusOnHover(true);
	input<CEventSystemMouseMove>(500, 10);
	EXPECT_FALSE(Button->isHovered());
	input<CEventSystemMouseMove>(10, 10);
	EXPECT_TRUE(Button->isHovered());
	EXPECT_TRUE(Button->isFocused());
	input<CEventSystemMouseMove>(500, 10);
	EXPECT_FALSE(Button->isHovered());
}

// "IsFocusOnHover" is written whatever its value; the rest only away from the
// defaults, and all of it reads back.
TEST(ControlNodeTest, SettingsGoToAFileAndBack)
{
	auto plain = CSmartPointer<ControlNode>::adopt(new ControlNode(ContentId()));
	auto defaults = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	plain->saveProperties(*defaults);
	ASSERT_EQ(defaults->getCount(), 1);
	EXPECT_EQ(defaults->getNameAt(0), "IsFocusOnHover");
	EXPECT_FALSE(defaults->getBool("IsFocusOnHover"));

	auto control = CSmartPointer<ControlNode>::adopt(new ControlNode(ContentId()));
	control->setDefaultFocusObject(NameId("D"));
	control->setNavLeft(NameId("L"));
	control->setNavRight(NameId("R"));
	control->setNavDown(NameId("Dn"));
	control->setNavUp(NameId("U"));
	control->setTemplateName("T");
	control->setEnabled(false);
	control->setWantFocus(false);
	control->setFocusOnHover(true);
	control->setHoverTrack(false);
	auto saved = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	control->saveProperties(*saved);
	EXPECT_EQ(saved->getString("DefaultFocusObjectName"), "D");
	EXPECT_LT(saved->indexOf("DefaultFocusObject"), 0);

	auto loaded = CSmartPointer<ControlNode>::adopt(new ControlNode(ContentId()));
	loaded->loadProperties(*saved);
	auto again = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	loaded->saveProperties(*again);
	ASSERT_EQ(again->getCount(), saved->getCount());
	for (int i = 0; i < saved->getCount(); ++i) {
		EXPECT_EQ(again->getNameAt(i), saved->getNameAt(i));
		EXPECT_EQ(again->getString(again->getNameAt(i)), saved->getString(saved->getNameAt(i))) << saved->getNameAt(i);
	}
	EXPECT_FALSE(loaded->isEnabled());
	EXPECT_EQ(loaded->getTemplateName(), NameId("T"));
}
