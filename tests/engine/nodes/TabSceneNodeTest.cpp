/*
 * Runs a tab scene with pages and buttons in a shown test scene and checks which page is active,
 * visible and drawn on top, and which events reach whom. The fixture builds children named Tab<k>
 * and Tab<k>Button, sets the count and calls onLoaded, after which the scene finds its tabs by
 * those names. Time passes only through explicit updates, which also deliver queued events, so the
 * exact number of updates matters in each test. Listeners write what they receive to one shared
 * log, and the page states write their starts and stops to another.
 */
#include "engine/nodes/TabSceneNode.h"

#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/nodes/NodeLibrary.h"
#include "engine/scene/CNodeFactory.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CNodeEventRecorder.h"
#include "tests/support/CRenderRecorder.h"
#include "tests/support/CShownScene.h"
#include "tests/support/CTestState.h"
#include "tests/support/SceneFileFixtures.h"

#include <gtest/gtest.h>

using namespace korvix;


namespace {

// Length of the page transitions. It is much longer than the single milliseconds that tests spend
// on delivering queued events, so those do not end a switch by accident.
constexpr uint32_t TransitionMs = 100;

// A null node gives "-", which is how the log shows a first activation with no previous tab.
std::string nameOf(const BaseNode* node) { return node ? node->getName().toString() : "-"; }

// Writes "<who> <id> <tab left> <tab entered>" for the tab events, and
// "<who> key" for key presses.
class CTabEventRecorder : public IEventListener
{
public:
	CTabEventRecorder(std::string who, std::vector<std::string>& log) : Who(std::move(who)), Log(log)
	{
		// All bits are set, so no event category is filtered out before onEvent sees it.
		CategoryMask = 0xFFFFFFFFu;
	}
	bool onEvent(CEvent* event) override
	{
		if (const auto* tab = dynamic_cast<const CEventTabSwitch*>(event))
			Log.push_back(Who + " " + std::to_string(event->getTypeId()) + " " + nameOf(tab->getPreviousTab()) + " " +
				nameOf(tab->getNewTab()));
		else if (event->getTypeId() == CEventSystemKeyDown::TypeId)
			Log.push_back(Who + " key");
		// Recording must not consume the event, or the listened node and those after it would
		// behave differently than without a recorder.
		return false;
	}

private:
	std::string Who;
	std::vector<std::string>& Log;
};

// A hit node inside its box, as a button's picture.
class CHitNode : public BaseNode
{
public:
	using BaseNode::BaseNode;
	bool hitTest(const irr::core::vector3df& point) override { return isPointInside(point); }
};

// A tab scene with pages Tab1 to Tab3, each with one child ("Page<k>") that
// runs every transition state for 100 ms, and buttons Tab1Button to
// Tab3Button side by side (100 x 50 each, along the top).
struct TabSceneFixture : public ::testing::Test
{
	void SetUp() override
	{
		// A plain pointer to the node that Shown holds. A test that lets the scene go has to clear
		// both, as the test of queued events does.
		Scene = Shown.Scene.get();
		Scene->setName(NameId("Tabs"));
	}
	BaseNode* addPage(int k, bool withChild = true)
	{
		auto* page = Scene->addNewChild<test::CRecordingDrawNode>();
		page->setName(NameId("Tab" + std::to_string(k)));
		// collected as one entry, so the drawing order shows
		page->setChildrenClipped(true);
		if (withChild) {
			auto* content = page->addNewChild<BaseNode>();
			content->setName(NameId("Page" + std::to_string(k)));
			// Makes the nine names from "1To1" to "3To3", counted from 1 like the tab names, so a
			// switch from index 2 to index 0 runs "3To1".
			for (int from = 1; from <= 3; ++from) {
				for (int to = 1; to <= 3; ++to) {
					auto state = CSmartPointer<test::CTestState>::adopt(new test::CTestState(
						NameId(std::to_string(from) + "To" + std::to_string(to)), TransitionMs, &StateLog));
					content->addState(state.get());
				}
			}
			// Used when a tab is shown without a switch from another one. It lasts 10 ms and is
			// given no log, so StateLog holds transitions alone.
			auto shown = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId("Default"), 10));
			content->addState(shown.get());
		} else {
			auto* content = page->addNewChild<test::CRecordingDrawNode>();
			content->setChildrenClipped(false);
			page->removeChild(content);
		}
		Recorders.push_back(watch(page, page->getName().toString()));
		return page;
	}
	ControlNode* addButton(int k)
	{
		auto* button = Scene->addNewChild<ControlNode>();
		button->setName(NameId("Tab" + std::to_string(k) + "Button"));
		// Tab 2, for example, covers x 100 to 200, so the buttons touch without overlapping.
		button->setPosition({100.f * static_cast<float>(k - 1), 0.f, 0.f});
		// The picture is what the mouse hits; the button itself is given no bounds.
		auto* picture = button->addNewChild<CHitNode>();
		picture->setBounds({100.f, 50.f, 0.f});
		return button;
	}
	// A pre-listener sees events before the node handles them. The caller gets the reference and
	// decides how long to keep it.
	CSmartPointer<CTabEventRecorder> watch(BaseNode* node, const std::string& who)
	{
		auto recorder = CSmartPointer<CTabEventRecorder>::adopt(new CTabEventRecorder(who, Log));
		node->addPreListener(recorder.get());
		return recorder;
	}
	void buildThreeTabs()
	{
		for (int k = 1; k <= 3; ++k)
			addPage(k);
		for (int k = 1; k <= 3; ++k)
			addButton(k);
		Scene->setTabsCount(3);
		// Comes last, because the table of tabs is made from the children and the count that exist
		// at this point.
		Scene->onLoaded();
	}
	template <class TEvent, class... TArgs>
	void input(TArgs&&... args)
	{
		// Sent from the manager downwards, so an input takes the whole way through the scene and
		// can be held back there. The event lives until the end of the statement.
		Shown.Manager->sendDown(ERM_SELF_THEN_DOWN, CScopedEvent<TEvent>(std::forward<TArgs>(args)...).get());
	}
	// A click on the button of tab k; its activation arrives with the next update.
	void clickButton(int k)
	{
		// a draw places the buttons
		Shown.draw();
		// The middle of the button: x 150, y 25 for tab 2.
		const int x = 100 * (k - 1) + 50;
		input<CEventSystemMouseLeftDown>(x, 25);
		input<CEventSystemMouseLeftUp>(x, 25);
		// Needed for the activation to arrive, but it also moves time on by 1 ms, which counts
		// towards a running transition.
		Shown.update(1);
	}
	void endTransition() { Shown.update(TransitionMs); }
	std::vector<std::string> visiblePages() const
	{
		std::vector<std::string> names;
		for (uint32_t k = 0; k < Scene->getTabEntryCount(); ++k) {
			// A tab whose page is missing has a null entry and is skipped.
			if (Scene->getTab(k) && Scene->getTab(k)->isVisible())
				names.push_back(nameOf(Scene->getTab(k)));
		}
		return names;
	}
	// Empties the log while returning it, so the next expectation covers just the events since
	// this call.
	std::vector<std::string> takeLog()
	{
		std::vector<std::string> taken;
		taken.swap(Log);
		return taken;
	}

	test::CShownScene<TabSceneNode> Shown;
	TabSceneNode* Scene = nullptr;
	std::vector<std::string> Log;
	std::vector<std::string> StateLog;
	std::vector<CSmartPointer<CTabEventRecorder>> Recorders;
};

TEST_F(TabSceneFixture, AttachingShowsTheStoredTabWithDefault)
{
	buildThreeTabs();
	CPropertyContainer properties;
	properties.addInt("ActiveTabIndex", 1);
	Scene->loadProperties(properties);
	// Loading stores the index and hides nothing yet; the choice takes effect when the scene is
	// shown.
	EXPECT_EQ(visiblePages(), (std::vector<std::string>{"Tab1", "Tab2", "Tab3"}));
	ASSERT_TRUE(Shown.show());
	EXPECT_EQ(Scene->getActiveTabIndex(), 1);
	EXPECT_EQ(visiblePages(), std::vector<std::string>{"Tab2"});
	EXPECT_EQ(takeLog(), (std::vector<std::string>{"Tab2 41 - Tab2", "Tab2 43 - Tab2"}));
	EXPECT_TRUE(Scene->isSwitching());
	// The first update ends the 10 ms state and queues the closing events, and the second delivers
	// them.
	Shown.update(10);
	Shown.update(1);
	EXPECT_FALSE(Scene->isSwitching());
	EXPECT_EQ(takeLog(), std::vector<std::string>{"Tab2 42 - Tab2"});
}

TEST_F(TabSceneFixture, ASwitchRunsItsStateOnBothPagesAndHidesThePageLeft)
{
	buildThreeTabs();
	// Set before showing, so tab 3 starts with Default and no switch is run. The updates below let
	// that finish before the logs are cleared.
	Scene->setActiveTabIndex(2);
	ASSERT_TRUE(Shown.show());
	Shown.update(20);
	Shown.update(1);
	takeLog();
	StateLog.clear();

	clickButton(1);
	EXPECT_EQ(Scene->getActiveTabIndex(), 0);
	EXPECT_TRUE(Scene->isSwitching());
	// One start for each of the two pages involved. Both stay visible until the transition is
	// over, while Tab2 remains hidden.
	EXPECT_EQ(StateLog, (std::vector<std::string>{"start 3To1", "start 3To1"}));
	EXPECT_EQ(visiblePages(), (std::vector<std::string>{"Tab1", "Tab3"}));
	Shown.update(1);
	// queued while the button's activation was delivered: the last queued comes first
	EXPECT_EQ(takeLog(), (std::vector<std::string>{"Tab3 41 Tab3 Tab1", "Tab1 41 Tab3 Tab1", "Tab1 43 Tab3 Tab1",
							 "Tab3 43 Tab3 Tab1"}));
	endTransition();
	Shown.update(1);
	EXPECT_FALSE(Scene->isSwitching());
	EXPECT_EQ(visiblePages(), std::vector<std::string>{"Tab1"});
	EXPECT_EQ(takeLog(), (std::vector<std::string>{"Tab3 42 Tab3 Tab1", "Tab1 42 Tab3 Tab1"}));
}

TEST_F(TabSceneFixture, InputIsHeldBackDuringASwitchAndGoesOnlyToTheActivePageAndButtons)
{
	buildThreeTabs();
	Scene->setActiveTabIndex(0);
	ASSERT_TRUE(Shown.show());
	Shown.update(20);
	takeLog();
	auto key = [this] { input<CEventSystemKeyDown>(L'a', 'A', false, false); };
	key();
	EXPECT_EQ(takeLog(), std::vector<std::string>{"Tab1 key"});

	clickButton(2);
	ASSERT_TRUE(Scene->isSwitching());
	takeLog();
	// Key and click both fall into the running switch. They are dropped rather than kept for
	// later: neither shows up once the switch has ended.
	key();
	clickButton(3);
	EXPECT_EQ(Scene->getActiveTabIndex(), 1);
	EXPECT_EQ(takeLog(), std::vector<std::string>{});
	endTransition();
	// The switch is already over after the update in endTransition, so the key gets through. The
	// closing 42 events are still queued and need another update, which is why they are missing
	// from the log below.
	key();
	EXPECT_EQ(takeLog(), std::vector<std::string>{"Tab2 key"});
}

// Unlike input, the other events reach every child, the first one first, the
// hidden pages too, until one consumes it.
TEST_F(TabSceneFixture, OtherEventsGoToEveryChildFirstOneFirst)
{
	buildThreeTabs();
	Scene->setActiveTabIndex(0);
	ASSERT_TRUE(Shown.show());
	Shown.update(20);
	std::vector<std::string> events;
	std::vector<CSmartPointer<test::CNodeEventRecorder>> recorders;
	// Attached in child order, pages before buttons, so index 1 is Tab2.
	for (uint32_t i = 0; i < Scene->getChildCount(); ++i)
		recorders.push_back(test::CNodeEventRecorder::attach(Scene->getChild(i), nameOf(Scene->getChild(i)), events));
	const std::string update = std::to_string(CEventSystemFlowUpdate::TypeId);
	auto sendUpdate = [this] {
		CScopedEvent<CEventSystemFlowUpdate> event(10);
		return Scene->sendDown(ERM_SELF, event.get());
	};
	EXPECT_FALSE(sendUpdate());
	EXPECT_EQ(events, (std::vector<std::string>{"Tab1 " + update, "Tab2 " + update, "Tab3 " + update,
		"Tab1Button " + update, "Tab2Button " + update, "Tab3Button " + update}));
	events.clear();
	// Once Tab2 consumes the event, Tab3 and the buttons are left out and sendDown reports true.
	recorders[1]->Consume.insert(CEventSystemFlowUpdate::TypeId);
	EXPECT_TRUE(sendUpdate());
	EXPECT_EQ(events, (std::vector<std::string>{"Tab1 " + update, "Tab2 " + update}));
}

TEST_F(TabSceneFixture, MissingTabsAndIndicesOutOfRangeChangeNothing)
{
	addPage(1);
	addPage(3);
	for (int k = 1; k <= 3; ++k)
		addButton(k);
	Scene->setTabsCount(3);
	Scene->onLoaded();
	ASSERT_EQ(Scene->getTabEntryCount(), 3u);
	// The missing page keeps its place as a null entry, so Tab3 stays at index 2 and the button of
	// tab 2 is still found.
	EXPECT_EQ(Scene->getTab(1), nullptr);
	EXPECT_NE(Scene->getTabButton(1), nullptr);
	Scene->setActiveTabIndex(0);
	ASSERT_TRUE(Shown.show());
	Shown.update(20);
	Shown.update(1);
	takeLog();

	clickButton(2);
	EXPECT_EQ(Scene->getActiveTabIndex(), 0);
	// Below the range, above it, and the tab that is already active: without force none of them
	// starts a switch.
	for (int index : {-1, 3, 0})
		Scene->setActiveTab(index, false);
	EXPECT_EQ(Scene->getActiveTabIndex(), 0);
	EXPECT_FALSE(Scene->isSwitching());
	EXPECT_EQ(takeLog(), std::vector<std::string>{});
	// forced, the active tab is shown again with Default
	Scene->setActiveTab(0, true);
	EXPECT_TRUE(Scene->isSwitching());
}

TEST_F(TabSceneFixture, CountsBeyondTheChildrenAreCappedAndZeroTabsTakeNoInput)
{
	test::CScopedLogCapture log;
	addPage(1);
	addButton(1);
	// One page and one button make two children, which is the cap. The table's size must not
	// follow a number read from a file.
	Scene->setTabsCount(1000000);
	Scene->onLoaded();
	EXPECT_EQ(Scene->getTabEntryCount(), 2u);
	EXPECT_TRUE(log.contains("Tab scene \"Tabs\": TabsCount 1000000 is more than its 2 children; 2 used", ELL_WARNING));

	Scene->setTabsCount(0);
	// Loading again replaces the table, here with an empty one. Even a forced activation then
	// leaves the index at -1.
	Scene->onLoaded();
	EXPECT_EQ(Scene->getTabEntryCount(), 0u);
	ASSERT_TRUE(Shown.show());
	Scene->setActiveTab(0, true);
	EXPECT_EQ(Scene->getActiveTabIndex(), -1);
	CScopedEvent<CEventSystemMouseLeftDown> down(50, 25);
	EXPECT_FALSE(Scene->sendDown(ERM_DOWN_THEN_SELF, down.get()));
}

// With no child to run a state there is nothing to wait for, so the page left is hidden within the
// same call.
TEST_F(TabSceneFixture, APageWithoutChildrenFinishesAtOnce)
{
	addPage(1, false);
	addPage(2, false);
	Scene->setTabsCount(2);
	Scene->onLoaded();
	ASSERT_TRUE(Shown.show());
	Scene->setActiveTab(0, false);
	EXPECT_FALSE(Scene->isSwitching());
	Scene->setActiveTab(1, false);
	EXPECT_FALSE(Scene->isSwitching());
	EXPECT_EQ(visiblePages(), std::vector<std::string>{"Tab2"});
}

// The first switch's end notices no longer match; its page left is hidden by
// the second switch, so one page shows.
TEST_F(TabSceneFixture, ASecondSwitchDuringOneTakesOver)
{
	buildThreeTabs();
	Scene->setActiveTabIndex(0);
	ASSERT_TRUE(Shown.show());
	Shown.update(20);
	Scene->setActiveTab(1, false);
	Shown.update(TransitionMs / 2);
	StateLog.clear();
	Scene->setActiveTab(2, false);
	// Tab2 takes part in both switches, so its page stops the old state before it starts the new
	// one; Tab3 starts fresh.
	EXPECT_EQ(StateLog, (std::vector<std::string>{"stop 1To2", "start 2To3", "start 2To3"}));
	EXPECT_EQ(visiblePages(), (std::vector<std::string>{"Tab2", "Tab3"}));
	// At 101 ms the first switch would have ended, but the second is 51 ms old and must still be
	// running. Another 50 ms bring it to 101 and end it.
	Shown.update(TransitionMs / 2 + 1);
	EXPECT_TRUE(Scene->isSwitching());
	Shown.update(TransitionMs / 2);
	EXPECT_FALSE(Scene->isSwitching());
	EXPECT_EQ(visiblePages(), std::vector<std::string>{"Tab3"});
}

TEST_F(TabSceneFixture, HideTabButtonOnSelectHidesExactlyTheActiveButton)
{
	buildThreeTabs();
	Scene->setHideTabButtonOnSelect(true);
	Scene->setActiveTabIndex(0);
	ASSERT_TRUE(Shown.show());
	auto hidden = [this] {
		std::vector<int> buttons;
		for (int k = 0; k < 3; ++k) {
			if (!Scene->getTabButton(k)->isVisible())
				buttons.push_back(k);
		}
		return buttons;
	};
	EXPECT_EQ(hidden(), std::vector<int>{0});
	// Goes through the tabs in an order that differs from theirs, and checks both during and after
	// the transition that the previous button is back.
	for (int next : {2, 1, 0}) {
		Scene->setActiveTab(next, false);
		EXPECT_EQ(hidden(), std::vector<int>{next});
		endTransition();
		EXPECT_EQ(hidden(), std::vector<int>{next});
	}
}

TEST_F(TabSceneFixture, TheActivePageDrawsAboveTheOthers)
{
	buildThreeTabs();
	Scene->setActiveTabIndex(0);
	ASSERT_TRUE(Shown.show());
	Scene->setActiveTab(1, false);
	// Shown by hand, so that three pages are drawn at once and the active one has to move past
	// Tab3, which follows it in the tree.
	Scene->getTab(2)->setVisible(true);
	std::vector<std::string> order;
	for (const std::string& line : test::describeRenderList(Shown.draw()))
		order.push_back(line.substr(0, line.find(' ')));
	EXPECT_EQ(order, (std::vector<std::string>{"Tab1", "Tab3", "Tab2"}));
}

TEST_F(TabSceneFixture, QueuedTabEventsOutliveTheirScene)
{
	buildThreeTabs();
	Scene->setActiveTabIndex(0);
	ASSERT_TRUE(Shown.show());
	Shown.update(20);
	Shown.update(1);
	Scene->setActiveTab(1, false);
	// Takes out the events sent directly during the switch. Those still queued are delivered by
	// the update below.
	takeLog();
	Shown.Manager->removeChild(Scene);
	// Together with removeChild this lets go of the scene. The pages' names can still be logged
	// afterwards, so the queued events must keep the tabs they refer to alive.
	Shown.Scene = nullptr;
	Scene = nullptr;
	Shown.update(1);
	EXPECT_EQ(takeLog(), (std::vector<std::string>{"Tab1 43 Tab1 Tab2", "Tab2 43 Tab1 Tab2"}));
}

TEST_F(TabSceneFixture, FilePropertiesAreStoredWithoutSwitching)
{
	CPropertyContainer defaults;
	Scene->saveProperties(defaults);
	EXPECT_EQ(defaults.indexOf("TabsCount"), -1);
	EXPECT_EQ(defaults.indexOf("ActiveTabIndex"), -1);
	EXPECT_EQ(defaults.indexOf("HideTabButtonOnSelect"), -1);

	// The two tabs have no buttons here, and the scene is loaded without being shown.
	auto reader = test::readerAtFirstElement(R"(<SceneNode Type="TabSceneNode">
  <Properties><int Name="TabsCount" Value="2"/><int Name="ActiveTabIndex" Value="1"/>
    <bool Name="HideTabButtonOnSelect" Value="true"/></Properties>
  <SceneNode Type="BaseNode"><Properties><string Name="Name" Value="Tab1"/></Properties></SceneNode>
  <SceneNode Type="BaseNode"><Properties><string Name="Name" Value="Tab2"/></Properties></SceneNode>
</SceneNode>)");
	auto loaded = CSmartPointer<TabSceneNode>::adopt(new TabSceneNode(ContentId()));
	loaded->load(reader.get(), nullptr);
	EXPECT_EQ(loaded->getTabEntryCount(), 2u);
	EXPECT_EQ(loaded->getActiveTabIndex(), 1);
	// Index 1 is active and hiding is turned on, yet tab 0 is still visible: loading starts no
	// switch.
	EXPECT_TRUE(loaded->getTab(0)->isVisible());
	CPropertyContainer saved;
	loaded->saveProperties(saved);
	EXPECT_EQ(saved.getInt("TabsCount"), 2);
	EXPECT_EQ(saved.getInt("ActiveTabIndex"), 1);
	EXPECT_TRUE(saved.getBool("HideTabButtonOnSelect"));

	auto copy = CSmartPointer<BaseNode>::adopt(loaded->clone(nullptr, nullptr));
	auto* tabs = nodeCast<TabSceneNode>(copy.get());
	ASSERT_NE(tabs, nullptr);
	EXPECT_EQ(tabs->getTabEntryCount(), 2u);
	// The clone must look up its tabs among its own children. Entries copied from the source would
	// point into the other tree.
	EXPECT_NE(tabs->getTab(1), loaded->getTab(1));
}

TEST(TabSceneNodeTest, TheFactoryMakesIt)
{
	// Done first, because the factory can create by name only the types registered with it.
	registerNodeLibrary(CNodeFactory::getInstance());
	auto node = CSmartPointer<BaseNode>::adopt(CNodeFactory::getInstance()->createNode(L"TabSceneNode", ContentId()));
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->getTypeId(), 8);
	// The node's own type id comes first, then the ids of the kinds it also counts as; 13 is one
	// it must deny.
	for (int id : {8, 6, 5, 0})
		EXPECT_TRUE(node->isKindOf(id));
	EXPECT_FALSE(node->isKindOf(13));
}

} // namespace
