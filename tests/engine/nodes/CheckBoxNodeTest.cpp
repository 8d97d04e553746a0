/*
 * Checks which visual state a check box enters, and when a click toggles and announces it. The
 * state tests use a box outside any scene, whose child records each state it starts; the box is
 * set up, the record emptied, and one change made whose effect is read back. The click tests put
 * the box in a shown scene with a template, so that clicks take their full path and a running
 * press can hold off the next one. Saving, loading and cloning are checked on bare boxes.
 */
#include "engine/nodes/CheckBoxNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "tests/support/CNodeEventRecorder.h"
#include "tests/support/CTemplatedScene.h"
#include "tests/support/CTestState.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvix;


namespace {

// The child is given all of these names where a test wants the exact state, since with every state
// defined no fallback comes into play. The fallback test walks the same list as its input.
const char* const EveryVisualState[] = {"Normal", "Focus", "KillFocus", "Press", "Pressed", "KillPressed",
	"NormalHover", "NormalKillHover", "FocusHover", "FocusKillHover", "NormalDisable", "FocusDisable", "NormalCheck",
	"FocusCheck", "NormalCheckDisable", "FocusCheckDisable", "NormalCheckHover", "NormalCheckKillHover",
	"FocusCheckHover", "FocusCheckKillHover"};

// A box outside any scene whose one child defines the states given (they end
// at once) and writes down each it starts.
struct SLoggedBox
{
	explicit SLoggedBox(const std::vector<const char*>& states)
	{
		Box = CSmartPointer<CheckBoxNode>::adopt(new CheckBoxNode(ContentId()));
		// With focus on hover left on, hovering could change the focus too, and the tests need to
		// set the two independently.
		Box->setFocusOnHover(false);
		auto* child = Box->addNewChild<BaseNode>();
		for (const char* name : states) {
			auto state = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId(name), 0, &Log));
			child->addState(state.get());
		}
	}
	// The states started since the last look.
	std::vector<std::string> started()
	{
		std::vector<std::string> names;
		for (const std::string& line : Log) {
			// Lines look like "start Normal", and cutting the first six characters leaves
			// "Normal". Other lines in the log are passed over.
			if (line.rfind("start ", 0) == 0)
				names.push_back(line.substr(6));
		}
		Log.clear();
		return names;
	}

	CSmartPointer<CheckBoxNode> Box;
	std::vector<std::string> Log;
};

TEST(CheckBoxNodeTest, TheStateFollowsCheckedEnabledFocusedAndHovered)
{
	struct SCase
	{
		bool Checked, Enabled, Focused, Hovered;
		const char* State;
	};
	// A disabled box has no separate look for hover, so those rows come in pairs with the same
	// state: checked, disabled and focused gives FocusCheckDisable with the mouse over it or not.
	const SCase cases[] = {
		{true, true, true, true, "FocusCheckHover"},
		{true, true, true, false, "FocusCheck"},
		{true, true, false, true, "NormalCheckHover"},
		{true, true, false, false, "NormalCheck"},
		{true, false, true, true, "FocusCheckDisable"},
		{true, false, true, false, "FocusCheckDisable"},
		{true, false, false, true, "NormalCheckDisable"},
		{true, false, false, false, "NormalCheckDisable"},
		{false, true, true, true, "FocusHover"},
		{false, true, true, false, "Focus"},
		{false, true, false, true, "NormalHover"},
		{false, true, false, false, "Normal"},
		{false, false, true, true, "FocusDisable"},
		{false, false, true, false, "FocusDisable"},
		{false, false, false, true, "NormalDisable"},
		{false, false, false, false, "NormalDisable"},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(std::string("checked ") + std::to_string(c.Checked) + " enabled " + std::to_string(c.Enabled) +
			" focused " + std::to_string(c.Focused) + " hovered " + std::to_string(c.Hovered));
		SLoggedBox box({std::begin(EveryVisualState), std::end(EveryVisualState)});
		// Hover is set while the box is still enabled, because a disabled box ignores changes of
		// it.
		box.Box->setHovered(c.Hovered);
		box.Box->setFocused(c.Focused);
		box.Box->setEnabled(c.Enabled);
		// The setters above start states of their own. Reading them empties the log, so that only
		// the effect of setChecked is compared.
		box.started();
		box.Box->setChecked(c.Checked);
		EXPECT_EQ(box.Box->isChecked(), c.Checked);
		EXPECT_EQ(box.started(), std::vector<std::string>{c.State});
		// the same value again enters its state again
		box.Box->setChecked(c.Checked);
		EXPECT_EQ(box.started(), std::vector<std::string>{c.State});
	}
}

// A change of hover enters its own table's state, whatever pressed or a
// pending click say; a disabled box ignores hover changes.
TEST(CheckBoxNodeTest, HoverChangesFollowTheirOwnTable)
{
	struct SCase
	{
		bool Hovered, Checked, Focused;
		const char* State;
	};
	const SCase cases[] = {
		{true, true, true, "FocusCheckHover"},
		{true, true, false, "NormalCheckHover"},
		{true, false, true, "FocusHover"},
		{true, false, false, "NormalHover"},
		{false, true, true, "FocusCheckKillHover"},
		{false, true, false, "NormalCheckKillHover"},
		{false, false, true, "FocusKillHover"},
		{false, false, false, "NormalKillHover"},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.State);
		SLoggedBox box({std::begin(EveryVisualState), std::end(EveryVisualState)});
		box.Box->setChecked(c.Checked);
		box.Box->setFocused(c.Focused);
		// The box is first put in the opposite hover state, which makes the later call a real
		// change.
		box.Box->setHovered(!c.Hovered);
		box.Box->setPressed(true);
		box.started();
		box.Box->setHovered(c.Hovered);
		EXPECT_EQ(box.started(), std::vector<std::string>{c.State});

		box.Box->setEnabled(false);
		// Disabling the box enters a state as well, and this has to be discarded before checking
		// that the hover change starts none.
		box.started();
		box.Box->setHovered(!c.Hovered);
		EXPECT_EQ(box.started(), std::vector<std::string>{});
	}
}

// "NormalCheck" ends every checked chain, "Normal" the others (but the two
// hover states that end in "NormalHover").
TEST(CheckBoxNodeTest, MissingStatesFallBackToNormalCheckOrNormal)
{
	// With only two states defined, most requests have to walk the fallback chain.
	// FocusCheckHover, for example, is not there and must end at NormalCheck.
	SLoggedBox box({"Normal", "NormalCheck"});
	const std::string checkedFamily = "Check";
	for (const char* name : EveryVisualState) {
		SCOPED_TRACE(name);
		box.Box->setChildrenState(NameId(name), &CheckBoxNode::checkBoxStateFallback);
		const std::string state(name);
		std::vector<std::string> expected;
		if (state.find(checkedFamily) != std::string::npos)
			expected = {"NormalCheck"};
		else if (state != "NormalHover" && state != "FocusHover")
			expected = {"Normal"};
		// For NormalHover and FocusHover the expected list stays empty: their chain ends without a
		// state the child has, and nothing is started.
		EXPECT_EQ(box.started(), expected);
	}
}

// A box in a scene whose template's picture defines the states given ("Press"
// runs for 100 ms, the others end at their next tick).
struct SBoxScene
{
	explicit SBoxScene(std::vector<const char*> states)
	{
		BaseNode* look = Scene.addTemplate("Box");
		BaseNode* picture = Scene.addPart(look, "Picture", {}, {40.f, 40.f, 0.f});
		for (const char* name : states) {
			// Press needs a real duration so that a click stays pending long enough for a second
			// one to arrive. The other states may end at once.
			const uint32_t duration = std::string(name) == "Press" ? 100 : 0;
			auto state = CSmartPointer<test::CTestState>::adopt(new test::CTestState(NameId(name), duration, &States));
			picture->addState(state.get());
		}
		Box = Scene.Scene->addNewChild<CheckBoxNode>();
		Box->setTemplateName("Box");
		Recorder = test::CNodeEventRecorder::attach(Scene.Scene.get(), "scene", Log);
		// Showing the scene applies the template and starts the first states, so both logs are
		// cleared afterwards and tests see only what they cause.
		Scene.show();
		Scene.runScenes(1);
		Log.clear();
		States.clear();
	}
	size_t announced()
	{
		// Events are posted, not delivered on the spot, so the scene has to be updated before they
		// can be counted. Counting also empties the log, and each call reports only what is new.
		Scene.update();
		const size_t count = std::count(Log.begin(), Log.end(), "scene 60");
		Log.clear();
		return count;
	}

	test::CTemplatedScene Scene;
	CheckBoxNode* Box = nullptr;
	std::vector<std::string> Log;
	std::vector<std::string> States;
	CSmartPointer<test::CNodeEventRecorder> Recorder;
};

// Without check states the "Press" state keeps running after the toggle: a
// second click meanwhile neither toggles nor announces.
TEST(CheckBoxNodeTest, AClickTogglesOnceUntilItsPressEnds)
{
	SBoxScene scene({"Press", "Normal"});
	// The point 10, 10 lies inside the template's picture of 40 by 40, so the click lands on the
	// box.
	scene.Scene.click(10, 10);
	EXPECT_TRUE(scene.Box->isChecked());
	EXPECT_TRUE(scene.Box->isClickPending());
	EXPECT_EQ(scene.announced(), 1u);
	// Calling click() directly is refused too while the first click is pending, and the mouse
	// click after it changes nothing either.
	EXPECT_FALSE(scene.Box->click());
	scene.Scene.click(10, 10);
	EXPECT_TRUE(scene.Box->isChecked());
	EXPECT_EQ(scene.announced(), 0u);
	// The step of 100 matches the duration of Press. Once that state ends, the box is free for a
	// new click, which unchecks it.
	scene.Scene.runScenes(100);
	EXPECT_FALSE(scene.Box->isClickPending());
	scene.Scene.click(10, 10);
	EXPECT_FALSE(scene.Box->isChecked());
	EXPECT_EQ(scene.announced(), 1u);
}

TEST(CheckBoxNodeTest, SetCheckedPostsNothing)
{
	SBoxScene scene({"Press", "Normal", "NormalCheck"});
	scene.Box->setChecked(true);
	scene.Box->setChecked(false);
	// The named property goes the way of the setter: it checks the box and enters the matching
	// state, but it announces nothing.
	scene.Box->setPropertyByName("IsChecked", makePropertyData(true).get());
	EXPECT_TRUE(scene.Box->isChecked());
	EXPECT_EQ(scene.announced(), 0u);
	// the template's "NormalCheck" shows the checked box
	EXPECT_EQ(scene.States.back(), "start NormalCheck");
}

TEST(CheckBoxNodeTest, OnlyACheckedBoxWritesIsChecked)
{
	auto box = CSmartPointer<CheckBoxNode>::adopt(new CheckBoxNode(ContentId()));
	auto unchecked = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	box->saveProperties(*unchecked);
	EXPECT_LT(unchecked->indexOf("IsChecked"), 0);
	EXPECT_TRUE(unchecked->getBool("IsFocusOnHover"));
	auto loaded = CSmartPointer<CheckBoxNode>::adopt(new CheckBoxNode(ContentId()));
	// The box is checked before loading a file without IsChecked. It stays checked, so a missing
	// entry means no change rather than unchecked.
	loaded->setChecked(true);
	loaded->loadProperties(*unchecked);
	EXPECT_TRUE(loaded->isChecked());

	box->setChecked(true);
	auto checked = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	box->saveProperties(*checked);
	EXPECT_TRUE(checked->getBool("IsChecked"));
	auto fresh = CSmartPointer<CheckBoxNode>::adopt(new CheckBoxNode(ContentId()));
	fresh->loadProperties(*checked);
	EXPECT_TRUE(fresh->isChecked());
	auto copy = CSmartPointer<BaseNode>::adopt(box->clone(nullptr, nullptr));
	ASSERT_NE(nodeCast<CheckBoxNode>(copy.get()), nullptr);
	EXPECT_TRUE(nodeCast<CheckBoxNode>(copy.get())->isChecked());
	// a value of another kind unchecks
	auto odd = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	// The integer 1 is not converted to true. It reads as false, and the box that was checked a
	// moment ago loses its mark.
	odd->addInt("IsChecked", 1);
	fresh->loadProperties(*odd);
	EXPECT_FALSE(fresh->isChecked());
}

} // namespace
