/*
 * Feeds key, mouse and focus input to an edit box and checks its stored text, its shown text, its
 * caret and the value changes it posts. The fixture builds a template with a text node and a
 * cursor, then hangs the edit box into a scene run by a fake clock. A caret is a pair of line and
 * column, where the column is the character it stands behind and -1 means before the first one.
 * Setting text starts a delay in which keys do nothing, so tests call wait() between setText and
 * their first key.
 */
#include "engine/nodes/EditNode.h"

#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/BaseFont.h"
#include "engine/nodes/TextNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/nodes/NodeLibrary.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "tests/support/CSceneBed.h"
#include "tests/support/FontFixtures.h"

#include <gtest/gtest.h>

using namespace korvix;

namespace {

// Counts the value changes its node is given.
class CChangeCounter : public IEventListener
{
public:
	CChangeCounter() { CategoryMask = 0xFFFFFFFFu; }
	bool onEvent(CEvent* event) override
	{
		if (auto* changed = dynamic_cast<CEventValueChanged*>(event); changed && changed->getControl() == Source)
			++Count;
		// Not taken, so counting never keeps the event from the nodes behind this listener.
		return false;
	}
	BaseNode* Source = nullptr;
	int Count = 0;
};

// An edit box in a shown scene of the whole engine (fake clock), its template
// "Edit" a text node "Text" (box font, 200 x 60) with a "Cursor" child.
struct EditFixture : public ::testing::Test
{
	void SetUp() override
	{
		const std::string path = test::writeBoxFont(Bed.Folder.path(), "box");
		ASSERT_FALSE(path.empty());
		CContent* content = Bed.Content->getContent(ECT_FONT, path, false);
		// The cast gives null when the loaded content is no font, which the assert below then
		// reports.
		Font = CSmartPointer<BaseFont>::adopt(dynamic_cast<BaseFont*>(content));
		ASSERT_TRUE(Font);

		Collection = CSmartPointer<TemplateCollectionNode>::adopt(new TemplateCollectionNode(ContentId()));
		auto* look = Collection->addNewChild<BaseNode>();
		look->setName(NameId("Edit"));
		auto* text = look->addNewChild<TextNode>();
		text->setName(NameId("Text"));
		text->setBounds({200.f, 60.f, 0.f});
		text->setFontSize(10.f);
		text->setFont(Font.get());
		auto* cursor = text->addNewChild<BaseNode>();
		cursor->setName(NameId("Cursor"));
		Collection->addTemplate(look);
		Bed.Scenes->setTemplateCollection(Collection.get());

		Edit = Bed.addToScene<EditNode>();
		Edit->setName(NameId("Name"));
		// Set after the collection is in place, because the text and caret nodes are expected
		// right after this call.
		Edit->setTemplateName("Edit");
		ASSERT_NE(Edit->getTextNode(), nullptr);
		ASSERT_NE(Edit->getCaretNode(), nullptr);
		Changes = CSmartPointer<CChangeCounter>::adopt(new CChangeCounter());
		Changes->Source = Edit;
		Bed.Scene->addPreListener(Changes.get());
		// Tests such as TypingHomeAndEnd press keys at once, so set-up itself moves past the
		// delay.
		wait();
	}
	// Past the key delay.
	void wait() { Bed.Clock->Now += EditNode::DefaultKeyDelayMs + 1; }
	// Hands the key straight to the edit box, past the scene and its focus, and returns whether
	// the box took it. Keys that only move or delete leave the character 0.
	bool press(int keyCode, wchar_t character = 0)
	{
		return Edit->onEvent(CScopedEvent<CEventSystemKeyDown>(character, keyCode, false, false).get());
	}
	// Letters on their keys; other characters with a key code of no edit key.
	void type(const std::wstring& text)
	{
		// A letter's key code is its upper case character: L'b' (98) goes out with key 66 and
		// character 98.
		for (wchar_t c : text)
			press(c >= L'a' && c <= L'z' ? c - 32 : c >= L'A' && c <= L'Z' ? c : 0, c);
	}
	// The value changes delivered so far.
	int changes()
	{
		// Posted changes arrive with an update, so one runs before the count is read. The count is
		// never reset; tests with earlier changes compare against a value taken before.
		Bed.update(1);
		return Changes->Count;
	}
	std::pair<uint32_t, int32_t> caret() const { return {Edit->getCaretLine(), Edit->getCaretColumn()}; }

	// Declared first and so destroyed last: the font, template and listener references below are
	// released while the engine still stands.
	test::CSceneBed Bed;
	CSmartPointer<BaseFont> Font;
	CSmartPointer<TemplateCollectionNode> Collection;
	EditNode* Edit = nullptr;
	CSmartPointer<CChangeCounter> Changes;
};

TEST_F(EditFixture, SetTextPutsTheCaretAtTheStart)
{
	Edit->setText(L"BW");
	wait();
	EXPECT_EQ(caret(), std::make_pair(0u, -1));
	type(L"A");
	EXPECT_EQ(Edit->getText(), L"ABW");
	EXPECT_EQ(Edit->getTextNode()->getText(), L"ABW");
	// The one change comes from the typed letter; setText posts none.
	EXPECT_EQ(changes(), 1);
}

TEST_F(EditFixture, TypingHomeAndEnd)
{
	type(L"ab");
	press(VK_HOME);
	type(L"c");
	EXPECT_EQ(Edit->getText(), L"cab");
	EXPECT_EQ(caret(), std::make_pair(0u, 0));
	press(VK_END);
	EXPECT_EQ(caret(), std::make_pair(0u, 2));
	// One change for each of the three letters, none for Home and End.
	EXPECT_EQ(changes(), 3);
}

// Left at the very start is taken without moving, while Up on the first line and Down on the last
// are refused. A column that the new line lacks is cut to its end: Down from column 3 of "ABBA"
// lands on column 0 of "W".
TEST_F(EditFixture, ArrowsHomeAndEndOverSeveralLines)
{
	struct SCase
	{
		std::pair<uint32_t, int32_t> From;
		int Key;
		std::pair<uint32_t, int32_t> To;
		bool Taken;
	};
	// lines "ABBA", "W", "AB"
	const SCase cases[] = {
		{{0, 2}, VK_LEFT, {0, 1}, true},
		{{0, 0}, VK_LEFT, {0, -1}, true},
		{{1, -1}, VK_LEFT, {0, 3}, true},
		{{0, -1}, VK_LEFT, {0, -1}, true},
		{{0, 2}, VK_RIGHT, {0, 3}, true},
		{{0, 3}, VK_RIGHT, {1, -1}, true},
		{{2, 1}, VK_RIGHT, {2, 1}, true},
		{{0, 3}, VK_DOWN, {1, 0}, true},
		{{1, -1}, VK_DOWN, {2, -1}, true},
		{{0, 1}, VK_UP, {0, 1}, false},
		{{2, 0}, VK_DOWN, {2, 0}, false},
		{{2, 1}, VK_UP, {1, 0}, true},
		{{1, 0}, VK_HOME, {1, -1}, true},
		{{2, -1}, VK_END, {2, 1}, true},
	};
	// Both kinds of line break are mixed on purpose; each must count as one break.
	Edit->setText(L"ABBA\nW\r\nAB");
	wait();
	ASSERT_EQ(Edit->getTextNode()->getLineCount(), 3u);
	for (const SCase& c : cases) {
		SCOPED_TRACE("key " + std::to_string(c.Key) + " from " + std::to_string(c.From.first) + ", " +
			std::to_string(c.From.second));
		// the caret is reached by keys from the start of the text
		Edit->setText(Edit->getText());
		// The setText above starts the delay anew, so every case has to wait again.
		wait();
		for (uint32_t line = 0; line < c.From.first; ++line)
			press(VK_DOWN);
		press(VK_HOME);
		// Starts at -1, so column 2 takes three presses and column -1 takes none.
		for (int32_t column = -1; column < c.From.second; ++column)
			press(VK_RIGHT);
		ASSERT_EQ(caret(), c.From);
		EXPECT_EQ(press(c.Key), c.Taken);
		EXPECT_EQ(caret(), c.To);
	}
	EXPECT_EQ(changes(), 0);
}

// Inserted and Taken are checked apart because a key can be swallowed without giving text: with
// mask "0" Return is taken but adds nothing, while the letter a is refused and goes on. The
// character counts, not the key: '!' on the key of 1 fails "AS0".
TEST_F(EditFixture, MasksLetCharactersInOrPassThemOn)
{
	struct SCase
	{
		const char* Mask;
		int Key;
		wchar_t Character;
		bool Inserted;
		bool Taken;
	};
	const SCase cases[] = {
		{"0", 'A', L'a', false, false},
		{"0", '5', L'5', true, true},
		{"0R", VK_RETURN, L'\r', true, true},
		{"0", VK_RETURN, L'\r', false, true},
		{"AS0", ' ', L' ', true, true},
		{"AS0", 'E', L'\u00e9', true, true},
		{"AS0", '1', L'!', false, false},
		{"t", 9, L'\t', true, true},
		{"", 9, L'\t', true, true},
		{"X", '5', L'5', false, false},
		// control characters never become text: they go on to navigation
		{"", 27, L'\x1b', false, false},
		{"", 46, 0, false, true},
		{"", 0, L'\x7f', false, false},
		{"", 'M', 0, false, false},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(std::string("mask \"") + c.Mask + "\" key " + std::to_string(c.Key));
		Edit->setInputMask(c.Mask);
		Edit->setText(L"");
		wait();
		EXPECT_EQ(press(c.Key, c.Character), c.Taken);
		EXPECT_EQ(!Edit->getText().empty(), c.Inserted);
		// Return arrives as a carriage return but must be stored as a line feed.
		if (c.Key == VK_RETURN && c.Inserted) {
			EXPECT_EQ(Edit->getText(), L"\n");
		}
	}
}

TEST_F(EditFixture, MaxTextLengthSwallowsTheRest)
{
	Edit->setMaxTextLength(3);
	type(L"abc");
	const int typed = changes();
	// At the limit a key is still taken, only its character is dropped, and no change is posted.
	EXPECT_TRUE(press('D', L'd'));
	EXPECT_TRUE(press(VK_RETURN, L'\r'));
	EXPECT_EQ(Edit->getText(), L"abc");
	EXPECT_EQ(changes(), typed);
	// The limit holds for typing only; setText may exceed it.
	Edit->setText(L"longer");
	EXPECT_EQ(Edit->getText(), L"longer");

	// Zero is a real limit that lets no character in. A new node has -1, with which the other
	// tests type freely.
	Edit->setMaxTextLength(0);
	Edit->setText(L"");
	wait();
	EXPECT_TRUE(press('A', L'a'));
	EXPECT_EQ(Edit->getText(), L"");
}

// The presses come 50, 100 and 101 ms after setText. The first two are taken but add nothing, so
// the delay's last millisecond still blocks. They do not restart the delay either, or the third
// would fail too.
TEST_F(EditFixture, KeysWaitForTheDelayAfterSetText)
{
	Edit->setText(L"A");
	Bed.Clock->Now += 50;
	EXPECT_TRUE(press('B', L'B'));
	Bed.Clock->Now += 50;
	EXPECT_TRUE(press('B', L'B'));
	EXPECT_EQ(Edit->getText(), L"A");
	Bed.Clock->Now += 1;
	EXPECT_TRUE(press('B', L'B'));
	EXPECT_EQ(Edit->getText(), L"BA");
}

// One Backspace removes one whole break, be it one or two characters long: "AB\r\nW" becomes
// "ABW", but "AB\n\nW" keeps its second break. The caret ends behind the B, where the lines met.
TEST_F(EditFixture, BackspaceJoinsLinesAtTheBreak)
{
	struct SCase
	{
		const wchar_t* Text;
		const wchar_t* Joined;
	};
	const SCase cases[] = {{L"AB\r\nW", L"ABW"}, {L"AB\nW", L"ABW"}, {L"AB\n\nW", L"AB\nW"}};
	for (const SCase& c : cases) {
		Edit->setText(c.Text);
		wait();
		press(VK_DOWN);
		ASSERT_EQ(caret(), std::make_pair(1u, -1));
		EXPECT_TRUE(press(VK_BACK));
		EXPECT_EQ(Edit->getText(), c.Joined);
		EXPECT_EQ(caret(), std::make_pair(0u, 1));
	}
	// at the very start nothing happens
	Edit->setText(L"AB");
	wait();
	// The loop above has already posted changes, so only the difference counts.
	const int before = changes();
	EXPECT_TRUE(press(VK_BACK));
	EXPECT_EQ(Edit->getText(), L"AB");
	EXPECT_EQ(changes(), before);
	press(VK_RIGHT);
	press(VK_BACK);
	EXPECT_EQ(Edit->getText(), L"B");
	EXPECT_EQ(caret(), std::make_pair(0u, -1));
}

// Unlike Backspace at the start, Delete at the end posts a change although the text stays the
// same.
TEST_F(EditFixture, DeleteAtTheEndStillPostsAChange)
{
	Edit->setText(L"AB");
	wait();
	press(VK_DELETE);
	EXPECT_EQ(Edit->getText(), L"B");
	press(VK_END);
	const int before = changes();
	EXPECT_TRUE(press(VK_DELETE));
	EXPECT_EQ(Edit->getText(), L"B");
	EXPECT_EQ(changes(), before + 1);
}

TEST_F(EditFixture, APercentIsShownAsTyped)
{
	type(L"%x%");
	EXPECT_EQ(Edit->getTextNode()->getShownText(), L"%x%");
	EXPECT_EQ(Edit->getText(), L"%x%");
}

TEST_F(EditFixture, TheCaretFollowsTheCharactersAndShowsOnlyWhileFocused)
{
	EXPECT_FALSE(Edit->getCaretNode()->isVisible());
	Edit->setFocused(true);
	EXPECT_TRUE(Edit->getCaretNode()->isVisible());
	type(L"AB");
	TextNode* text = Edit->getTextNode();
	// Behind a character the caret stands at its right edge. At column -1 there is no such
	// character, so the left edge of the first one is used below.
	EXPECT_EQ(Edit->getCaretNode()->getPosition().X, text->getCharRectAt(0, 1).LowerRightCorner.X);
	press(VK_HOME);
	EXPECT_EQ(Edit->getCaretNode()->getPosition().X, text->getCharRectAt(0, 0).UpperLeftCorner.X);
	press(VK_RETURN, L'\r');
	EXPECT_EQ(Edit->getCaretNode()->getPosition().Y, text->getLineTop(1));
	Edit->setFocused(false);
	EXPECT_FALSE(Edit->getCaretNode()->isVisible());
}

// A press puts the caret after the character whose middle lies left of the pointer.
TEST_F(EditFixture, APressPlacesTheCaret)
{
	// No wait() follows, since the key delay does not hold up mouse presses.
	Edit->setText(L"ABW\nAB");
	// The points below are mapped with the absolute transform, which must be current first.
	Bed.Scenes->updateAbsoluteTransform();
	TextNode* text = Edit->getTextNode();
	struct SCase
	{
		uint32_t Line;
		int32_t Column;
		// Share of the character's width. On character 1, 0.7 gives column 1 and 0.3 gives column
		// 0.
		float Across;
		std::pair<uint32_t, int32_t> Caret;
	};
	const SCase cases[] = {
		{0, 1, 0.7f, {0u, 1}},
		{0, 1, 0.3f, {0u, 0}},
		{0, 0, 0.2f, {0u, -1}},
		{1, 1, 0.9f, {1u, 1}},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(std::to_string(c.Line) + ", " + std::to_string(c.Column));
		const irr::core::rectf box = text->getCharRectAt(c.Line, c.Column);
		irr::core::vector3df point(box.UpperLeftCorner.X + box.getWidth() * c.Across, box.getCenter().Y, 0.f);
		text->getAbsoluteTransform().transformVect(point);
		// Pointer positions are whole pixels, so the cast cuts off fractions; the shares stay well
		// clear of the middle for that reason.
		CScopedEvent<CEventSystemMouseLeftDown> down(static_cast<int>(point.X), static_cast<int>(point.Y));
		EXPECT_TRUE(Edit->onEvent(down.get()));
		EXPECT_EQ(caret(), c.Caret);
		EXPECT_EQ(Edit->getCaretNode()->getPosition().Y, text->getLineTop(c.Caret.first));
	}
}

TEST_F(EditFixture, ATemplateWithoutTextKeepsTheTextAndIgnoresKeys)
{
	auto* plain = Collection->addNewChild<BaseNode>();
	plain->setName(NameId("Plain"));
	Collection->addTemplate(plain);
	Edit->setText(L"AB");
	Edit->setTemplateName("Plain");
	EXPECT_EQ(Edit->getTextNode(), nullptr);
	// The key is taken even with no text node to show it, yet the text stays as it was.
	EXPECT_TRUE(press('W', L'W'));
	EXPECT_EQ(Edit->getText(), L"AB");
}

TEST_F(EditFixture, SavedPropertiesAndTheFactory)
{
	CPropertyContainer defaults;
	Edit->saveProperties(defaults);
	// Values still at their default are left out of the saved properties.
	EXPECT_EQ(defaults.indexOf("MaxTextLength"), -1);
	EXPECT_EQ(defaults.indexOf("Text"), -1);
	Edit->setMaxTextLength(64);
	Edit->setInputMask("AS0");
	Edit->setText(L"Ann");
	CPropertyContainer saved;
	Edit->saveProperties(saved);
	EXPECT_EQ(saved.getInt("MaxTextLength"), 64);
	EXPECT_EQ(saved.getString("InputMask"), "AS0");
	EXPECT_EQ(saved.getStringW("Text"), L"Ann");

	registerNodeLibrary(CNodeFactory::getInstance());
	auto made = CSmartPointer<BaseNode>::adopt(CNodeFactory::getInstance()->createNode(L"EditNode", ContentId()));
	auto* loaded = nodeCast<EditNode>(made.get());
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(loaded->getMaxTextLength(), -1);
	loaded->loadProperties(saved);
	EXPECT_EQ(loaded->getMaxTextLength(), 64);
	// The mask is saved as its string and turned back into bits on loading: "AS0" gives letters,
	// blanks and digits.
	EXPECT_EQ(loaded->getMaskBits(), EditNode::EIM_LETTERS | EditNode::EIM_BLANKS | EditNode::EIM_DIGITS);
	EXPECT_EQ(loaded->getText(), L"Ann");
	EXPECT_TRUE(loaded->isKindOf(5));
}

} // namespace
