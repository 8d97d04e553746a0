// The demo's lists, edit box and tab pages as the built content makes them,
// driven by input through the scene manager and the tests' demo scene.
#include "engine/core/SystemEvents.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/EditNode.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/SliderNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TabSceneNode.h"
#include "engine/nodes/TextNode.h"
#include "tests/content/CDemoFixture.h"

#include <gtest/gtest.h>

namespace korvix::test {
namespace {

// Googletest makes a new fixture for each test, so every test starts with its own bed and a
// freshly shown demo; scrolling or typing in one does not reach the next.
class DemoLists : public CDemoFixture
{
protected:
	static TextNode* firstText(BaseNode* element) { return asTextNode(element->findChild(NameId("Text"), 1)); }
};

TEST_F(DemoLists, TheFruitsShowThreeOfTheirItemsAndScroll)
{
	auto* fruits = part<ListNode>("Fruits");
	ASSERT_NE(fruits, nullptr);
	EXPECT_EQ(fruits->getItemCount(), 8);
	// Three elements serve eight items: an element is a place in the view, not an item. After one
	// step down the same element 0 shows item 1, "Banana", instead of item 0, "Apple".
	ASSERT_EQ(fruits->getElementCount(), 3u);
	EXPECT_EQ(firstText(fruits->getElement(0))->getText(), L"Apple");
	ASSERT_NE(fruits->getNextButton(), nullptr);
	click(fruits->getNextButton());
	Bed.advance(300);
	EXPECT_EQ(fruits->getTopItem(), 1);
	EXPECT_EQ(firstText(fruits->getElement(0))->getText(), L"Banana");
	ASSERT_NE(fruits->getSlider(), nullptr);
	// The slider counts in items, so its value equals the top item's index.
	EXPECT_EQ(fruits->getSlider()->getValue(), 1.f);
}

TEST_F(DemoLists, TheGridShowsTheScenesPictures)
{
	auto* grid = part<ListNode>("Grid");
	ASSERT_NE(grid, nullptr);
	ASSERT_EQ(grid->getElementCount(), 3u);
	for (uint32_t i = 0; i < 3; ++i) {
		auto* image = nodeCast<SpriteNode>(grid->getElement(i)->findChild(NameId("Image"), 1));
		ASSERT_NE(image, nullptr);
		// The node alone is not enough: its picture must have been found too.
		EXPECT_NE(image->getAtlasTexture(), nullptr) << "cell " << i;
	}
	EXPECT_EQ(firstText(grid->getElement(1))->getText(), L"Flag");
}

TEST_F(DemoLists, TheNameEditTakesLettersUpToItsLength)
{
	auto* edit = part<EditNode>("NameEdit");
	ASSERT_NE(edit, nullptr);
	ASSERT_NE(edit->getTextNode(), nullptr);
	ASSERT_NE(edit->getCaretNode(), nullptr);
	Bed.Clock->Now += 200;
	click(edit);
	// The keys below are meant for the focused edit, so a click that missed it ends the test here.
	ASSERT_TRUE(edit->isFocused());
	// End puts the caret behind the text, so that Backspace removes from its end. Five presses
	// must empty the box: a longer starting text in the demo needs a higher count.
	input<CEventSystemKeyDown>(0, VK_END, false, false);
	for (int i = 0; i < 5; ++i)
		input<CEventSystemKeyDown>(0, VK_BACK, false, false);
	EXPECT_EQ(edit->getText(), L"");
	// the mask lets letters, blanks and digits in; 16 characters at most
	for (const wchar_t c : std::wstring(L"Ann-Lee 42 and more"))
		input<CEventSystemKeyDown>(c, c >= L'a' && c <= L'z' ? c - 32 : 0, false, false);
	// Of the 19 characters typed the mask refuses "-", which takes up no room; the first 16 of the
	// remaining 18 stay and "re" is lost. Lower-case letters are sent with the key code of their
	// capital, 32 below, and the others with 0.
	EXPECT_EQ(edit->getText(), L"AnnLee 42 and mo");
}

TEST_F(DemoLists, TheTabsButtonOpensTheTabPages)
{
	click(part<ButtonNode>("TabsButton"));
	Bed.advance(500);
	// The pages open as a scene of their own, so the active scene is no longer the demo.
	auto* tabs = nodeCast<TabSceneNode>(Bed.Scenes->getActiveScene());
	ASSERT_NE(tabs, nullptr);
	EXPECT_EQ(tabs->getActiveTabIndex(), 0);
	EXPECT_TRUE(tabs->getTab(0)->isVisible());
	EXPECT_FALSE(tabs->getTab(1)->isVisible());
	click(tabs->getTabButton(2));
	Bed.advance(500);
	EXPECT_EQ(tabs->getActiveTabIndex(), 2);
	// The 500 ms must cover the whole switch; the visibility checked below is that of the finished
	// state, with the old page gone.
	EXPECT_FALSE(tabs->isSwitching());
	EXPECT_FALSE(tabs->getTab(0)->isVisible());
	EXPECT_TRUE(tabs->getTab(2)->isVisible());
}

} // namespace
} // namespace korvix::test
