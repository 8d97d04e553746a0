/*
 * Runs a list in a templated scene and checks which items its elements show, how keys, clicks,
 * page buttons and the slider move it, and which events it posts. The list fills its bounds with
 * copies of the template's "Element"; these form a window over the items that begins at the top
 * item. Input changes the selection or the top item, the elements are refilled to match, and a
 * recorder on the scene writes the events to a log. Tests call show() first, which ends with an
 * empty log, and later read what they caused with takeLog().
 */
#include "engine/nodes/ListNode.h"

#include "engine/core/SystemEvents.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/CheckBoxNode.h"
#include "engine/nodes/SliderNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataStringWArray.h"
#include "engine/nodes/NodeLibrary.h"
#include "engine/scene/CNodeFactory.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemplatedScene.h"
#include "tests/support/SceneFileFixtures.h"

#include <gtest/gtest.h>

using namespace korvix;

using test::CHitNode;

namespace {

// Writes the list events its node is given: "<id> <item>" (63 adds the
// state), "60" for a value change.
class CListEventRecorder : public IEventListener
{
public:
	// Keeps a reference to the log, so the log has to outlive the recorder.
	explicit CListEventRecorder(std::vector<std::string>& log) : Log(log) { CategoryMask = 0xFFFFFFFFu; }
	bool onEvent(CEvent* event) override
	{
		const int id = event->getTypeId();
		// Item events are known by their payload class, whatever their id. A value change carries
		// no item and is therefore matched by id in the other branch.
		if (const auto* item = dynamic_cast<const CListItemPayload*>(event)) {
			std::string line = std::to_string(id) + " " + std::to_string(item->getItemIndex());
			if (const auto* checked = dynamic_cast<const CEventListItemChecked*>(event))
				line += checked->isChecked() ? " on" : " off";
			Log.push_back(line);
		} else if (id == CEventValueChanged::TypeId) {
			Log.push_back("60");
		}
		// Never takes an event, so the list behaves as it would without the recorder.
		return false;
	}

private:
	std::vector<std::string>& Log;
};

// A scene with a list of 100 x 60 whose template "Rows" has an Element of
// 100 x 20 (a control over a hit picture, with an "Image" sprite), page
// buttons beside it and a slider.
struct ListFixture : public ::testing::Test
{
	void SetUp() override
	{
		BaseNode* rows = Scene.addTemplate("Rows");
		addElementModel(rows, {100.f, 20.f, 0.f});
		// The button has no size of its own; the 20 x 20 picture in it is what a click meets. The
		// tests hit this one at (210, 10) and the next one at (210, 50).
		auto* prev = Scene.addPart<ControlNode>(rows, "PrevButton", {200.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
		Scene.addPart(prev, "Picture", {0.f, 0.f, 0.f}, {20.f, 20.f, 0.f});
		auto* next = Scene.addPart<ControlNode>(rows, "NextButton", {200.f, 40.f, 0.f}, {0.f, 0.f, 0.f});
		Scene.addPart(next, "Picture", {0.f, 0.f, 0.f}, {20.f, 20.f, 0.f});
		Scene.addPart<SliderNode>(rows, "Slider", {300.f, 0.f, 0.f}, {20.f, 60.f, 0.f});

		// 60 high over elements of 20 gives three rows, and 100 wide gives one column, so three
		// elements are made.
		List = Scene.addPart<ListNode>(Scene.Scene.get(), "List", {0.f, 0.f, 0.f}, {100.f, 60.f, 0.f});
		List->setTemplateName("Rows");
		Recorder = CSmartPointer<CListEventRecorder>::adopt(new CListEventRecorder(Log));
		Scene.Scene->addPreListener(Recorder.get());
	}
	// Returns the element so that a caller can add further parts to it, as CheckListFixture does.
	BaseNode* addElementModel(BaseNode* parent, irr::core::vector3df size)
	{
		auto* element = Scene.addPart<ControlNode>(parent, "Element", {0.f, 0.f, 0.f}, size);
		Scene.addPart(element, "Picture", {0.f, 0.f, 0.f}, size);
		Scene.addPart<SpriteNode>(element, "Image", {0.f, 0.f, 0.f}, size);
		return element;
	}
	void show(int32_t items)
	{
		Scene.show();
		List->setItemCount(items);
		draw();
		Scene.update();
		// Drops whatever showing and filling the list posted, so a test sees only its own events.
		Log.clear();
	}
	void draw()
	{
		// The collected list is thrown away; only the pass over the scene is wanted.
		RenderList list;
		Scene.Scene->collectRenderables(list);
	}
	std::vector<std::string> takeLog()
	{
		// Posted events are delivered by the update, so it must come before the log is taken.
		Scene.update();
		std::vector<std::string> taken;
		// The swap also empties the log, so the next call returns only newer events.
		taken.swap(Log);
		return taken;
	}
	// The item shown by each visible element, from its enabled flag's item: the
	// test gives item k the template name "Item<k>".
	std::vector<int> shownItems()
	{
		std::vector<int> items;
		for (uint32_t i = 0; i < List->getElementCount(); ++i) {
			auto* element = asControlNode(List->getElement(i));
			// Cuts off "Item", so "Item12" gives 12. An element whose name holds no number there
			// makes stoi throw, so nameItems() has to run first.
			if (element && element->isVisible())
				items.push_back(std::stoi(element->getTemplateName().toString().substr(4)));
		}
		return items;
	}
	void nameItems()
	{
		for (int32_t k = 0; k < List->getItemCount(); ++k)
			List->setItemValue(k, NameId("Item" + std::to_string(k)));
		// The new values reach the elements only with this refresh.
		List->updateElements();
	}

	test::CTemplatedScene Scene;
	ListNode* List = nullptr;
	std::vector<std::string> Log;
	CSmartPointer<CListEventRecorder> Recorder;
};

// The fixture's list with an element of two "Text" nodes and a "CheckBox" at
// its right end (x 80 to 100).
struct CheckListFixture : public ListFixture
{
	void SetUp() override
	{
		// The base set-up makes the list and its first template; the list is switched to "Checks"
		// at the end, when that template has all its parts.
		ListFixture::SetUp();
		BaseNode* checks = Scene.addTemplate("Checks");
		BaseNode* element = addElementModel(checks, {100.f, 20.f, 0.f});
		Scene.addPart<TextNode>(element, "Text", {0.f, 0.f, 0.f}, {80.f, 20.f, 0.f});
		Scene.addPart<TextNode>(element, "Text", {0.f, 10.f, 0.f}, {80.f, 10.f, 0.f});
		auto* box = Scene.addPart<CheckBoxNode>(element, "CheckBox", {80.f, 0.f, 0.f}, {20.f, 20.f, 0.f});
		Scene.addPart(box, "Tick", {0.f, 0.f, 0.f}, {20.f, 20.f, 0.f});
		List->setTemplateName("Checks");
	}
	CheckBoxNode* boxOf(uint32_t slot) const
	{
		return nodeCast<CheckBoxNode>(List->getElement(slot)->findChild(NameId("CheckBox"), 1));
	}
	TextNode* textOf(uint32_t slot, uint32_t k) const
	{
		uint32_t found = 0;
		BaseNode* element = List->getElement(slot);
		for (uint32_t i = 0; i < element->getChildCount(); ++i) {
			// The counter moves only on text nodes, because && stops before found++ for other
			// children. So k = 1 is the second text node wherever pictures or boxes stand between.
			if (auto* text = asTextNode(element->getChild(i)); text && found++ == k)
				return text;
		}
		return nullptr;
	}
};

// With bounds of 300 x 60 and elements of 100 x 20 there are three columns and three rows.
// Orientations 0 and 1 use one line of three, 2 and 3 use all nine places, and the unknown 9 acts
// like 0.
TEST_F(ListFixture, ElementsArePlacedPerOrientation)
{
	struct SCase
	{
		int32_t Orientation;
		std::vector<irr::core::vector2df> Positions;
	};
	const SCase cases[] = {
		{0, {{0, 0}, {0, 20}, {0, 40}}},
		{1, {{0, 0}, {100, 0}, {200, 0}}},
		// column by column
		{2, {{0, 0}, {0, 20}, {0, 40}, {100, 0}, {100, 20}, {100, 40}, {200, 0}, {200, 20}, {200, 40}}},
		// row by row
		{3, {{0, 0}, {100, 0}, {200, 0}, {0, 20}, {100, 20}, {200, 20}, {0, 40}, {100, 40}, {200, 40}}},
		{9, {{0, 0}, {0, 20}, {0, 40}}},
	};
	List->setBounds({300.f, 60.f, 0.f});
	show(20);
	EXPECT_EQ(List->getColumns(), 3);
	EXPECT_EQ(List->getRows(), 3);
	for (const SCase& c : cases) {
		SCOPED_TRACE("orientation " + std::to_string(c.Orientation));
		List->setOrientation(c.Orientation);
		ASSERT_EQ(List->getElementCount(), c.Positions.size());
		for (uint32_t i = 0; i < c.Positions.size(); ++i) {
			EXPECT_EQ(List->getElement(i)->getName().toString(), "Element" + std::to_string(i));
			EXPECT_EQ(List->getElementPosition(static_cast<int32_t>(i)),
				irr::core::vector3df(c.Positions[i].X, c.Positions[i].Y, 0.f));
		}
	}
	// An index outside the elements gives the origin instead of failing.
	EXPECT_EQ(List->getElementPosition(99), irr::core::vector3df(0.f, 0.f, 0.f));
	EXPECT_EQ(List->getElementPosition(-1), irr::core::vector3df(0.f, 0.f, 0.f));
}

TEST_F(ListFixture, ElementSizesThatFitNothingOrTooMuchAreBounded)
{
	// Capturing starts before the templates are set, since setting them writes the warnings.
	test::CScopedLogCapture log;
	BaseNode* flat = Scene.addTemplate("Flat");
	addElementModel(flat, {100.f, 0.f, 0.f});
	BaseNode* tiny = Scene.addTemplate("Tiny");
	addElementModel(tiny, {1.f, 1.f, 0.f});
	show(5);
	List->setTemplateName("Flat");
	// A height of 0 gives no usable row count, so no elements are made and a warning says why.
	EXPECT_EQ(List->getElementCount(), 0u);
	EXPECT_TRUE(log.contains("List \"List\": its Element is 100.000000 x 0.000000, no elements made", ELL_WARNING));

	// Elements of 1 x 1 would fit 100000 times each way, or ten thousand million in all. The
	// message counts 1048576, which is 1024 x 1024, so the count itself is bounded as well as the
	// elements made.
	List->setBounds({100000.f, 100000.f, 0.f});
	List->setOrientation(3);
	List->setTemplateName("Tiny");
	EXPECT_EQ(List->getElementCount(), static_cast<uint32_t>(ListNode::MaxElements));
	EXPECT_TRUE(log.contains("List \"List\": 1048576 elements fit, 1024 made", ELL_WARNING));
}

// Lists wrap unless told otherwise. From item 4 of 5 the three elements show 4, 0 and 1. Once only
// two items are left they all fit, so the window returns to 0 and the third element hides.
TEST_F(ListFixture, ACircularWindowWrapsAndExtraElementsHide)
{
	show(5);
	nameItems();
	EXPECT_EQ(shownItems(), (std::vector<int>{0, 1, 2}));
	List->setTopItem(4);
	EXPECT_EQ(List->getTopItem(), 4);
	EXPECT_EQ(shownItems(), (std::vector<int>{4, 0, 1}));

	List->setItemCount(2);
	EXPECT_EQ(List->getTopItem(), 0);
	EXPECT_EQ(shownItems(), (std::vector<int>{0, 1}));
}

TEST_F(ListFixture, ANonCircularWindowStopsAtTheLastPage)
{
	List->setCircular(false);
	show(5);
	nameItems();
	List->setTopItem(4);
	// The last page of 5 items over 3 elements starts at 5 - 3 = 2, so the asked 4 is cut to 2.
	EXPECT_EQ(List->getTopItem(), 2);
	EXPECT_EQ(shownItems(), (std::vector<int>{2, 3, 4}));
	List->setItemCount(3);
	EXPECT_EQ(List->getTopItem(), 0);
}

// In a grid one arrow pair steps by 1 and the other by a whole line of 3: in orientation 2, Right
// leads from 4 to 7 and Up from 4 to 3. Without wrapping a step past the end stops at the last
// item, as from 18 by way of 21 to 19. A key that does not move the selection is not taken, so
// others can use it.
TEST_F(ListFixture, ArrowKeysPerOrientationAndAtTheEnds)
{
	struct SCase
	{
		int32_t Orientation;
		bool Circular;
		int32_t Selected;
		int Key;
		int32_t Expected;
		bool Taken;
	};
	// 3 x 3 elements over 20 items
	const SCase cases[] = {
		{0, true, 0, VK_DOWN, 1, true},
		{0, true, 0, VK_UP, 19, true},
		{0, false, 0, VK_UP, 0, false},
		{0, false, 19, VK_DOWN, 19, false},
		{0, true, 4, VK_RIGHT, 4, false},
		{1, true, 4, VK_RIGHT, 5, true},
		{1, true, 4, VK_LEFT, 3, true},
		{1, true, 4, VK_DOWN, 4, false},
		{2, true, 4, VK_RIGHT, 7, true},
		{2, true, 4, VK_LEFT, 1, true},
		{2, true, 4, VK_UP, 3, true},
		{2, false, 18, VK_RIGHT, 19, true},
		{3, true, 4, VK_DOWN, 7, true},
		{3, true, 4, VK_UP, 1, true},
		{3, true, 4, VK_LEFT, 3, true},
		{3, false, 1, VK_UP, 0, true},
		{3, false, 0, VK_LEFT, 0, false},
	};
	List->setBounds({300.f, 60.f, 0.f});
	show(20);
	for (const SCase& c : cases) {
		SCOPED_TRACE("orientation " + std::to_string(c.Orientation) + " key " + std::to_string(c.Key) + " from " +
			std::to_string(c.Selected));
		// The same list serves all cases, so wrapping, orientation and selection are set anew for
		// each.
		List->setCircular(c.Circular);
		List->setOrientation(c.Orientation);
		List->selectItem(c.Selected);
		CScopedEvent<CEventSystemKeyDown> key(0, c.Key, false, false);
		EXPECT_EQ(List->onKeyDown(key.get()), c.Taken);
		EXPECT_EQ(List->getSelectedItem(), c.Expected);
	}
}

TEST_F(ListFixture, SelectingScrollsAndPosts61Only)
{
	show(10);
	List->selectItem(5);
	EXPECT_EQ(List->getSelectedItem(), 5);
	// Item 5 lies below the shown 0 to 2, so the window jumps until it is at the top. Item 6 then
	// lies within 5 to 7 and scrolls nothing.
	EXPECT_EQ(List->getTopItem(), 5);
	List->selectItem(6);
	EXPECT_EQ(List->getTopItem(), 5);
	// Selecting the selected item again posts nothing, which is why the log below has a single "61
	// 6".
	List->selectItem(6);
	List->selectItem(-1);
	// Negative items wrap round the 10 items: -1 gives 9 and -10 gives 0.
	EXPECT_EQ(List->getSelectedItem(), 9);
	List->selectItem(-10);
	EXPECT_EQ(List->getSelectedItem(), 0);
	EXPECT_EQ(takeLog(), (std::vector<std::string>{"61 5", "61 6", "61 9", "61 0"}));
}

TEST_F(ListFixture, ClickingAnElementPosts60And62But61Not)
{
	show(10);
	List->setTopItem(3);
	draw();
	// y 30 lies in the second element (20 to 40), which shows item 4 while the top item is 3.
	Scene.click(50, 30);
	Scene.update();
	// Another run of the scenes and an update bring the click's results through before they are
	// checked.
	Scene.runScenes(1);
	Scene.update();
	EXPECT_EQ(List->getSelectedItem(), 4);
	const auto log = takeLog();
	EXPECT_NE(std::find(log.begin(), log.end(), "62 4"), log.end());
	EXPECT_NE(std::find(log.begin(), log.end(), "60"), log.end());
	// rfind with position 0 matches only at the start of the line, so this counts events of id 61.
	EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("61", 0) == 0; }), 0);

	// hovering the third element reports the item it shows
	Scene.input<CEventSystemMouseMove>(50, 50);
	Scene.update();
	const auto hovered = takeLog();
	EXPECT_NE(std::find(hovered.begin(), hovered.end(), "64 5"), hovered.end());
}

// An event no element takes passes each element once, through the element container.
TEST_F(ListFixture, EachElementIsOfferedAnEventOnce)
{
	struct CCounter : public IEventListener
	{
		CCounter() { CategoryMask = 0xFFFFFFFFu; }
		bool onEvent(CEvent* event) override
		{
			// Other events also pass the listener and must not be counted.
			Count += event->getTypeId() == CEventSystemMouseLeftDown::TypeId ? 1 : 0;
			return false;
		}
		int Count = 0;
	};
	show(10);
	draw();
	std::vector<CSmartPointer<CCounter>> counters;
	for (uint32_t i = 0; i < List->getElementCount(); ++i) {
		counters.push_back(CSmartPointer<CCounter>::adopt(new CCounter()));
		List->getElement(i)->addPreListener(counters.back().get());
	}
	// Far outside the list and its parts, so no element takes the press and it is offered to all
	// of them.
	Scene.input<CEventSystemMouseLeftDown>(700, 500);
	for (const auto& counter : counters)
		EXPECT_EQ(counter->Count, 1);
}

TEST_F(ListFixture, PageButtonsAndTheSliderScroll)
{
	List->setCircular(false);
	show(10);
	draw();
	SliderNode* slider = List->getSlider();
	ASSERT_NE(slider, nullptr);
	// The slider runs up to the number of items, and its page is the number of visible rows.
	EXPECT_EQ(slider->getMaxValue(), 10.f);
	EXPECT_EQ(slider->getPageSize(), 3.f);
	Scene.click(210, 50);
	Scene.update();
	// A page button moves the window by one item here, not by a page, and the slider follows.
	EXPECT_EQ(List->getTopItem(), 1);
	EXPECT_EQ(slider->getValue(), 1.f);
	Scene.click(210, 10);
	Scene.update();
	EXPECT_EQ(List->getTopItem(), 0);

	// Made before the value is set, so the event cannot carry the 6; the list has to read it from
	// the slider when the event arrives.
	CScopedEvent<CEventValueChanged> moved(slider);
	slider->setValue(6.f);
	EXPECT_TRUE(List->onEvent(moved.get()));
	EXPECT_EQ(List->getTopItem(), 6);
	// from anything else the event is not the list's
	CScopedEvent<CEventValueChanged> other(List->getElement(0));
	EXPECT_FALSE(List->onEvent(other.get()));
}

// Dragged to its end, the slider of a circular list shows the last page, not the first.
TEST_F(ListFixture, TheSliderAtItsEndShowsTheLastPageOfACircularList)
{
	show(10);
	nameItems();
	SliderNode* slider = List->getSlider();
	ASSERT_NE(slider, nullptr);
	// The end value is 10, which wrapped over 10 items would be item 0. A slider move is held at
	// the last page instead, 10 - 3 = 7.
	slider->setValue(slider->getMaxValue());
	EXPECT_TRUE(List->onEvent(CScopedEvent<CEventValueChanged>(slider).get()));
	EXPECT_EQ(List->getTopItem(), 7);
	EXPECT_EQ(shownItems(), (std::vector<int>{7, 8, 9}));
}

TEST_F(ListFixture, StringsMakeItemsAndAStoredSelectionMeetsItsStoredItems)
{
	auto strings = CSmartPointer<IPropertyData>::adopt(
		new CPropertyDataStringWArray({L"apple", L"pear", L"plum"}));
	List->setPropertyByName("Strings", strings.get());
	ASSERT_EQ(List->getItemCount(), 3);
	EXPECT_EQ(List->getStrings(), (std::vector<std::wstring>{L"apple", L"pear", L"plum"}));
	EXPECT_TRUE(List->isItemEnabled(2));
	// An index past the last item counts as disabled.
	EXPECT_FALSE(List->isItemEnabled(3));
	EXPECT_EQ(List->getItem(1)->Texts.size(), 1u);
	EXPECT_FALSE(List->getItem(1)->Checked);

	// the selection and the window are saved before the strings, and still meet them
	auto reader = test::readerAtFirstElement(R"(<SceneNode Type="ListNode"><Properties>
  <int Name="SelectedItem" Value="3"/>
  <int Name="TopItem" Value="1"/>
  <stringwArray Name="Strings"><stringw Value="a"/><stringw Value="b"/><stringw Value="c"/><stringw Value="d"/><stringw Value="e"/></stringwArray>
  <int Name="Orientation" Value="7"/>
</Properties></SceneNode>)");
	// This list has no scene, template or elements, so only its stored values decide what it
	// holds.
	auto loaded = CSmartPointer<ListNode>::adopt(new ListNode(ContentId()));
	loaded->load(reader.get(), nullptr);
	EXPECT_EQ(loaded->getItemCount(), 5);
	EXPECT_EQ(loaded->getSelectedItem(), 3);
	// The stored window stays at 1 although item 3 is selected. A later selectItem(2) does move
	// it, so loading a selection must not scroll the way selecting does.
	EXPECT_EQ(loaded->getTopItem(), 1);
	// The unknown 7 was replaced by 0, which is the default and is therefore missing from the
	// properties saved below.
	EXPECT_EQ(loaded->getOrientation(), 0);

	CPropertyContainer saved;
	loaded->selectItem(2);
	loaded->setCircular(false);
	loaded->saveProperties(saved);
	EXPECT_EQ(saved.getInt("SelectedItem"), 2);
	EXPECT_FALSE(saved.getBool("Circular"));
	// without elements the selection scrolled the window
	EXPECT_EQ(saved.getInt("TopItem"), 2);
	EXPECT_EQ(saved.indexOf("Orientation"), -1);
	EXPECT_NE(saved.indexOf("Strings"), -1);
}

// A list of the scene saved and loaded again keeps its items, its selection
// and its window, and loading tells the scene of no selection.
TEST_F(ListFixture, AStoredListKeepsItsSelectionAndLoadingSelectsNothingAloud)
{
	show(6);
	List->setTopItem(2);
	List->selectItem(4);
	// The window shows items 2 to 4, so selecting 4 leaves it in place and the two stored values
	// differ.
	ASSERT_EQ(List->getTopItem(), 2);
	takeLog();
	CPropertyContainer saved;
	List->saveProperties(saved);

	// A second list in the same scene, so the recorder would also see events posted by loading it.
	auto* loaded = Scene.addPart<ListNode>(Scene.Scene.get(), "Loaded", {0.f, 100.f, 0.f}, {100.f, 60.f, 0.f});
	loaded->setTemplateName("Rows");
	ASSERT_EQ(loaded->getElementCount(), 3u);
	loaded->loadProperties(saved);
	EXPECT_EQ(loaded->getItemCount(), 6);
	EXPECT_EQ(loaded->getSelectedItem(), 4);
	EXPECT_EQ(loaded->getTopItem(), 2);
	EXPECT_TRUE(takeLog().empty());
	// a stored selection beyond the stored items of a list that does not wrap
	// meets their end, still quietly
	saved.setInt("SelectedItem", 40);
	// Without wrapping 40 is cut to the last item, 5. Wrapped over 6 items it would be 4, the
	// selection already loaded, and the test would show nothing.
	saved.setBool("Circular", false);
	loaded->loadProperties(saved);
	EXPECT_EQ(loaded->getSelectedItem(), 5);
	EXPECT_TRUE(takeLog().empty());
	// afterwards the list tells of its selections again
	loaded->selectItem(1);
	EXPECT_EQ(takeLog(), (std::vector<std::string>{"61 1"}));
}

// A loaded list keeps its element container, so a template gives it elements.
TEST_F(ListFixture, ALoadedListAndANewTemplateGetElements)
{
	show(4);
	EXPECT_EQ(List->getElementCount(), 3u);
	BaseNode* wide = Scene.addTemplate("Wide");
	addElementModel(wide, {50.f, 30.f, 0.f});
	List->setTemplateName("Wide");
	// Elements of 50 x 30 fit in two rows and two columns, but a vertical list fills only one
	// column and so makes two.
	EXPECT_EQ(List->getElementCount(), 2u);
	EXPECT_EQ(List->getRows(), 2);
	EXPECT_EQ(List->getColumns(), 2);
	// "Wide" has no slider or buttons, so those of the earlier template must be forgotten.
	EXPECT_EQ(List->getSlider(), nullptr);
	EXPECT_EQ(List->getPrevButton(), nullptr);

	auto reader = test::readerAtFirstElement(R"(<SceneNode Type="ListNode"><Properties>
  <string Name="Name" Value="Loaded"/><vector3d Name="Bounds" Value="100;60;0"/><string Name="TemplateName" Value="Rows"/>
</Properties></SceneNode>)");
	// Added to the scene before loading, so that the template name can be found in the scene's
	// collection.
	auto* loaded = Scene.Scene->addNewChild<ListNode>();
	loaded->load(reader.get(), nullptr);
	EXPECT_EQ(loaded->getElementCount(), 3u);
	// Elements are grandchildren of the list: the element container stands between them.
	EXPECT_EQ(loaded->getElement(0)->getParent()->getParent(), loaded);
}

TEST_F(ListFixture, ItemsKeepTheirReferencesBalanced)
{
	auto object = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	show(2);
	// The test holds one reference and item 1 adds the second. Item 7 does not exist in a list of
	// two, so the next call must add none.
	List->setItemObject(1, object.get());
	List->setItemObject(7, object.get());
	EXPECT_EQ(object->getReferenceCount(), 2);
	// Growing the list may move its items in memory, which must neither add nor lose a reference.
	List->setItemCount(200);
	EXPECT_EQ(object->getReferenceCount(), 2);
	{
		// The copy's items hold the object too, making three references until the copy goes at the
		// end of this block.
		auto copy = CSmartPointer<BaseNode>::adopt(List->clone(nullptr, nullptr));
		EXPECT_EQ(object->getReferenceCount(), 3);
		EXPECT_EQ(asListNode(copy.get())->getItemObject(1), object.get());
	}
	EXPECT_EQ(object->getReferenceCount(), 2);
	List->setItemObject(1, nullptr);
	EXPECT_EQ(object->getReferenceCount(), 1);
	List->setItemObject(0, object.get());
	// Removing an item has to release its object, as setting it to null does.
	List->setItemCount(0);
	EXPECT_EQ(object->getReferenceCount(), 1);
	EXPECT_EQ(List->getItemObject(0), nullptr);
}

TEST_F(CheckListFixture, TextsFillTheTextNodesInOrder)
{
	show(4);
	// The second text is set before the first, so the item has to make room for a missing one.
	List->setItemText(1, 1, L"second");
	List->setItemText(1, 0, L"first");
	List->setItemText(2, 0, L"only");
	// There is no item 9; the call is ignored and adds no item, as the four strings below show.
	List->setItemText(9, 0, L"none");
	List->updateElements();
	EXPECT_EQ(textOf(1, 0)->getText(), L"first");
	EXPECT_EQ(textOf(1, 1)->getText(), L"second");
	EXPECT_EQ(textOf(2, 0)->getText(), L"only");
	// Item 2 has one text only, so the second text node must be cleared, not left as it was.
	EXPECT_EQ(textOf(2, 1)->getText(), L"");
	// Only the first text of each item is returned, and an item without texts still keeps its
	// place.
	EXPECT_EQ(List->getStrings(), (std::vector<std::wstring>{L"", L"first", L"only", L""}));
}

// The box's state reaches the item only through its activation; a refresh
// pushes the item's flag back into the box.
TEST_F(CheckListFixture, CheckBoxesReportTheirItems)
{
	show(5);
	draw();
	// x 90 falls in the box (80 to 100) and y 30 in the second element, which shows item 1.
	Scene.click(90, 30);
	Scene.update();
	Scene.runScenes(1);
	Scene.update();
	EXPECT_TRUE(List->getItem(1)->Checked);
	auto log = takeLog();
	EXPECT_NE(std::find(log.begin(), log.end(), "63 1 on"), log.end());

	// Item 1 moves to the first element. The box that was clicked now stands for item 2, so its
	// tick must go: boxes show the item's state, not their own.
	List->setTopItem(1);
	EXPECT_TRUE(boxOf(0)->isChecked());
	EXPECT_FALSE(boxOf(1)->isChecked());
	// Changes the box without activating it, so item 1 stays checked and the refresh below ticks
	// the box again.
	boxOf(0)->setChecked(false);
	EXPECT_TRUE(List->getItem(1)->Checked);
	List->updateElements();
	EXPECT_TRUE(boxOf(0)->isChecked());
}

TEST_F(CheckListFixture, TheBoxOfAHiddenElementNamesNoItem)
{
	// Three elements stand over two items, so the third is hidden and has no item to wrap round
	// to.
	List->setCircular(false);
	show(2);
	takeLog();
	ASSERT_FALSE(List->getElement(2)->isVisible());
	// The list takes the event because the box is its own, but it posts nothing and adds no item.
	EXPECT_TRUE(List->onEvent(CScopedEvent<CEventControlActivated>(boxOf(2)).get()));
	EXPECT_EQ(takeLog(), std::vector<std::string>{});
	EXPECT_EQ(List->getItemCount(), 2);
}

TEST(ListNodeTest, TheFactoryMakesItAndTheCastFindsIt)
{
	// The factory can make a list by name only after the library has been registered with it.
	registerNodeLibrary(CNodeFactory::getInstance());
	auto node = CSmartPointer<BaseNode>::adopt(CNodeFactory::getInstance()->createNode(L"ListNode", ContentId()));
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->getTypeId(), 13);
	EXPECT_TRUE(node->isKindOf(5));
	EXPECT_EQ(asListNode(node.get()), node.get());
	auto plain = CSmartPointer<BaseNode>::adopt(new ControlNode(ContentId()));
	// The cast gives null for a plain control and for null, so callers can test its result without
	// checking first.
	EXPECT_EQ(asListNode(plain.get()), nullptr);
	EXPECT_EQ(asListNode(nullptr), nullptr);
	// the element container is internal: never saved
	EXPECT_EQ(node->getChildCount(), 1u);
	EXPECT_TRUE(node->getChild(0)->isInternal());
}

} // namespace
