#include "engine/core/SystemEvents.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/SliderNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "tests/support/CNodeEventRecorder.h"
#include "tests/support/CTemplatedScene.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvix;

using irr::core::vector3df;

namespace {

enum EAxis { Horizontal, Vertical };

// A scene with one slider at the origin whose template "Slider" has a track
// of 200 starting at 10 along the axis, a knob of 20, and two step buttons
// (controls over a picture) beside the track; plus a control "Other" to move
// the focus to. The scene's events are written down.
struct SSliderScene
{
	explicit SSliderScene(EAxis axis = Horizontal, bool withTemplate = true)
	{
		BaseNode* look = Scene.addTemplate("Slider");
		const bool vertical = axis == Vertical;
		auto along = [vertical](float position, float across) {
			return vertical ? vector3df(across, position, 0.f) : vector3df(position, across, 0.f);
		};
		Scene.addPart(look, "SlidingArea", along(10.f, 0.f), along(200.f, 20.f));
		Scene.addPart(look, "Knob", along(10.f, 3.f), along(20.f, 14.f));
		for (auto [name, start] : {std::pair<const char*, float>{"PrevButton", 220.f}, {"NextButton", 250.f}}) {
			auto* button = Scene.addPart<ControlNode>(look, name, along(start, 0.f), {1.f, 1.f, 0.f});
			Scene.addPart(button, "Picture", {}, {20.f, 20.f, 0.f});
		}
		Slider = Scene.Scene->addNewChild<SliderNode>();
		Slider->setName(NameId("Slider"));
		if (withTemplate)
			Slider->setTemplateName("Slider");
		Other = Scene.Scene->addNewChild<ControlNode>();
		Other->setName(NameId("Other"));
		Recorder = test::CNodeEventRecorder::attach(Scene.Scene.get(), "scene", Log);
		Recorder->Hook = [this](CEvent* event) {
			if (auto* changed = dynamic_cast<CEventValueChanged*>(event))
				Sources.push_back(changed->getControl());
		};
		Scene.show();
		Slider->setFocused(true);
		Scene.update();
		Log.clear();
		Sources.clear();
	}

	// The 60s the scene was given since the last look.
	size_t valueChanges()
	{
		Scene.update();
		const size_t count = std::count(Log.begin(), Log.end(), "scene 60");
		Log.clear();
		return count;
	}
	float knobStart() const { return axisOf(Slider->getKnob()->getPosition()); }
	float knobLength() const { return axisOf(Slider->getKnob()->getBounds()); }
	float axisOf(const vector3df& v) const
	{
		return TrackAxisVertical() ? v.Y : v.X;
	}
	bool TrackAxisVertical() const { return Slider->getSlidingArea()->getBounds().Y > Slider->getSlidingArea()->getBounds().X; }

	test::CTemplatedScene Scene;
	SliderNode* Slider = nullptr;
	ControlNode* Other = nullptr;
	std::vector<std::string> Log;
	std::vector<BaseNode*> Sources;
	CSmartPointer<test::CNodeEventRecorder> Recorder;
};

// Type 0 moves a knob of fixed size over the travel; the last page ends the
// travel, also for a value set past it. Type 1 fills from the start. Type 2
// is a thumb of the page's share (at least 25) that never leaves the track.
TEST(SliderNodeTest, KnobGeometryPerKnobTypeAndAxis)
{
	struct SCase
	{
		const char* Name;
		EAxis Axis;
		int32_t KnobType;
		float PageSize;
		float Value;
		float Start;
		float Length;
	};
	const SCase cases[] = {
		{"moving, middle", Horizontal, 0, 0.f, 50.f, 100.f, 20.f},
		{"moving, start", Horizontal, 0, 0.f, 0.f, 10.f, 20.f},
		{"moving, end", Horizontal, 0, 0.f, 100.f, 190.f, 20.f},
		{"moving, vertical", Vertical, 0, 0.f, 50.f, 100.f, 20.f},
		{"moving with page, middle of the travel", Horizontal, 0, 20.f, 40.f, 100.f, 20.f},
		{"moving with page, last page", Horizontal, 0, 20.f, 80.f, 190.f, 20.f},
		{"moving with page, past the last page", Horizontal, 0, 20.f, 100.f, 190.f, 20.f},
		{"moving with a page of the whole range", Horizontal, 0, 100.f, 60.f, 10.f, 20.f},
		{"filling", Horizontal, 1, 0.f, 25.f, 10.f, 50.f},
		{"filling, vertical", Vertical, 1, 0.f, 75.f, 10.f, 150.f},
		{"thumb without page", Horizontal, 2, 0.f, 50.f, 110.f, 25.f},
		{"thumb of half the range", Horizontal, 2, 50.f, 50.f, 110.f, 100.f},
		{"thumb past the last page", Horizontal, 2, 50.f, 100.f, 110.f, 100.f},
		{"short thumb raised to 25, last page", Horizontal, 2, 10.f, 90.f, 185.f, 25.f},
		{"thumb of more than the range", Horizontal, 2, 150.f, 30.f, 10.f, 200.f},
		{"thumb, vertical", Vertical, 2, 25.f, 25.f, 60.f, 50.f},
		{"unknown type leaves the knob where it was", Horizontal, 7, 0.f, 80.f, 100.f, 20.f},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Name);
		SSliderScene scene(c.Axis);
		ASSERT_NE(scene.Slider->getKnob(), nullptr);
		scene.Slider->setKnobType(c.KnobType);
		scene.Slider->setPageSize(c.PageSize);
		scene.Slider->setValue(c.Value);
		EXPECT_FLOAT_EQ(scene.knobStart(), c.Start);
		EXPECT_FLOAT_EQ(scene.knobLength(), c.Length);
		// the other coordinate is never touched
		const vector3df& knob = scene.Slider->getKnob()->getPosition();
		EXPECT_EQ(c.Axis == Vertical ? knob.X : knob.Y, 3.f);
	}
}

TEST(SliderNodeTest, AnEmptyLoadedRangePutsTheKnobAtTheStart)
{
	for (int32_t knobType : {0, 1, 2}) {
		SCOPED_TRACE(knobType);
		SSliderScene scene;
		auto file = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
		file->addFloat("MinValue", 30.f);
		file->addFloat("MaxValue", 30.f);
		file->addFloat("Value", 30.f);
		file->addInt("KnobType", knobType);
		scene.Slider->loadProperties(*file);
		scene.Slider->updateKnob();
		EXPECT_FLOAT_EQ(scene.knobStart(), 10.f);
		EXPECT_FLOAT_EQ(scene.knobLength(), knobType == 1 ? 0.f : knobType == 2 ? 25.f : 20.f);
	}
}

// Along the axis the keys step the value by DeltaValue, Home and End jump;
// an arrow across the axis or at the end of the range is not taken.
TEST(SliderNodeTest, KeysAlongTheAxis)
{
	struct SCase
	{
		const char* Name;
		EAxis Axis;
		float Start;
		int Key;
		bool Taken;
		float Value;
		bool Announced;
	};
	const SCase cases[] = {
		{"right steps up to the end", Horizontal, 97.f, VK_RIGHT, true, 100.f, true},
		{"right at the end", Horizontal, 100.f, VK_RIGHT, false, 100.f, false},
		{"left steps down to the start", Horizontal, 3.f, VK_LEFT, true, 0.f, true},
		{"left at the start", Horizontal, 0.f, VK_LEFT, false, 0.f, false},
		{"up across a horizontal track", Horizontal, 50.f, VK_UP, false, 50.f, false},
		{"down across a horizontal track", Horizontal, 50.f, VK_DOWN, false, 50.f, false},
		{"up along a vertical track", Vertical, 50.f, VK_UP, true, 55.f, true},
		{"down along a vertical track", Vertical, 50.f, VK_DOWN, true, 45.f, true},
		{"left across a vertical track", Vertical, 50.f, VK_LEFT, false, 50.f, false},
		{"right across a vertical track", Vertical, 50.f, VK_RIGHT, false, 50.f, false},
		{"home", Horizontal, 40.f, VK_HOME, true, 0.f, true},
		{"home at the start", Horizontal, 0.f, VK_HOME, true, 0.f, false},
		{"end", Vertical, 40.f, VK_END, true, 100.f, true},
		{"end at the end", Horizontal, 100.f, VK_END, true, 100.f, false},
		{"a letter", Horizontal, 50.f, 'A', false, 50.f, false},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Name);
		SSliderScene scene(c.Axis);
		scene.Slider->setValue(c.Start);
		EXPECT_EQ(scene.valueChanges(), 0u);
		CScopedEvent<CEventSystemKeyDown> key(0, c.Key, false, false);
		EXPECT_EQ(scene.Slider->onEvent(key.get()), c.Taken);
		EXPECT_EQ(scene.Slider->getValue(), c.Value);
		EXPECT_EQ(scene.valueChanges(), c.Announced ? 1u : 0u);
	}
}

// A key the slider does not take moves the focus by the Nav names.
TEST(SliderNodeTest, AnArrowNotTakenMovesTheFocus)
{
	SSliderScene scene;
	scene.Slider->setNavRight(NameId("Other"));
	scene.Slider->setValue(97.f);
	EXPECT_TRUE(scene.Scene.key(VK_RIGHT));
	EXPECT_EQ(scene.Slider->getValue(), 100.f);
	EXPECT_TRUE(scene.Slider->isFocused());
	EXPECT_TRUE(scene.Scene.key(VK_RIGHT));
	EXPECT_TRUE(scene.Other->isFocused());
	EXPECT_FALSE(scene.Slider->isFocused());
	EXPECT_EQ(scene.valueChanges(), 1u);
	ASSERT_EQ(scene.Sources.size(), 1u);
	EXPECT_EQ(scene.Sources[0], scene.Slider);
}

// The pointer on the track (borders included) picks the value; for types 0
// and 2 the knob is centred on it and the far end is the last page.
TEST(SliderNodeTest, ValueFromThePointer)
{
	struct SCase
	{
		const char* Name;
		int32_t KnobType;
		float PageSize;
		int X;
		int Y;
		float Value;
	};
	const SCase cases[] = {
		{"moving, knob at the start", 0, 0.f, 20, 10, 0.f},
		{"moving, left border", 0, 0.f, 10, 10, 0.f},
		{"moving, a quarter of the travel", 0, 0.f, 65, 10, 25.f},
		{"moving, right border", 0, 0.f, 210, 10, 100.f},
		{"moving with page, a quarter", 0, 20.f, 65, 10, 20.f},
		{"moving with page, far end", 0, 20.f, 210, 10, 80.f},
		{"thumb with page, middle", 2, 20.f, 110, 10, 40.f},
		{"thumb with page, far end", 2, 20.f, 210, 10, 80.f},
		{"filling", 1, 0.f, 60, 10, 25.f},
		{"filling, left border", 1, 0.f, 10, 10, 0.f},
		{"filling with page, near the end", 1, 20.f, 200, 10, 80.f},
		{"unknown type", 5, 0.f, 60, 10, 50.f},
		{"left of the track", 0, 0.f, 9, 10, 50.f},
		{"below the track", 0, 0.f, 60, 21, 50.f},
		{"on a step button", 0, 0.f, 225, 10, 50.f},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Name);
		SSliderScene scene;
		scene.Slider->setKnobType(c.KnobType);
		scene.Slider->setPageSize(c.PageSize);
		scene.Slider->setValue(50.f);
		scene.Slider->setValueFromPoint(c.X, c.Y);
		EXPECT_NEAR(scene.Slider->getValue(), c.Value, 0.001f);
	}
}

// A press and a drag over the track announce each move of the value, and
// only those; the slider follows the pointer over its knob too.
TEST(SliderNodeTest, PressAndDragAnnounceOnlyMoves)
{
	SSliderScene scene;
	scene.Slider->setValue(70.f);
	EXPECT_EQ(scene.valueChanges(), 0u);
	scene.Scene.input<CEventSystemMouseLeftDown>(65, 10);
	EXPECT_FLOAT_EQ(scene.Slider->getValue(), 25.f);
	EXPECT_EQ(scene.valueChanges(), 1u);
	scene.Scene.input<CEventSystemMouseMove>(65, 12);
	EXPECT_EQ(scene.valueChanges(), 0u);
	// over the knob, which now sits under the pointer
	scene.Scene.input<CEventSystemMouseMove>(110, 10);
	EXPECT_FLOAT_EQ(scene.Slider->getValue(), 50.f);
	EXPECT_EQ(scene.valueChanges(), 1u);
	scene.Scene.input<CEventSystemMouseLeftUp>(110, 10);
	scene.Scene.input<CEventSystemMouseMove>(150, 10);
	EXPECT_FLOAT_EQ(scene.Slider->getValue(), 50.f);
	EXPECT_EQ(scene.valueChanges(), 0u);
}

// A step button's own click steps the value when it completes; pressing it
// takes no value from the pointer.
TEST(SliderNodeTest, StepButtonsStepWhenTheirClickCompletes)
{
	SSliderScene scene;
	scene.Scene.click(225, 10);
	EXPECT_EQ(scene.Slider->getValue(), 50.f);
	EXPECT_EQ(scene.valueChanges(), 1u);
	EXPECT_EQ(scene.Slider->getValue(), 45.f);
	scene.Scene.click(255, 10);
	scene.Scene.update();
	scene.Scene.click(255, 10);
	EXPECT_EQ(scene.valueChanges(), 2u);
	EXPECT_EQ(scene.Slider->getValue(), 55.f);
	EXPECT_FLOAT_EQ(scene.knobStart(), 10.f + 180.f * 0.55f);
	scene.Slider->setValue(100.f);
	scene.Scene.click(255, 10);
	EXPECT_EQ(scene.valueChanges(), 0u);
}

// A step button keeps the hover the pointer gave it.
TEST(SliderNodeTest, AStepButtonKeepsItsHover)
{
	SSliderScene scene;
	scene.Scene.input<CEventSystemMouseMove>(225, 10);
	auto* prev = nodeCast<ControlNode>(scene.Slider->getPrevButton());
	ASSERT_NE(prev, nullptr);
	EXPECT_TRUE(prev->isHovered());
	EXPECT_TRUE(scene.Slider->isHovered());
}

// A disabled slider takes no input through its step buttons either.
TEST(SliderNodeTest, DisabledSliderIgnoresItsStepButtons)
{
	SSliderScene scene;
	scene.Slider->setEnabled(false);
	scene.Scene.click(225, 10);
	scene.Scene.input<CEventSystemMouseLeftDown>(65, 10);
	EXPECT_EQ(scene.valueChanges(), 0u);
	EXPECT_EQ(scene.Slider->getValue(), 50.f);
}

TEST(SliderNodeTest, WithoutTemplateTheSliderOnlyHoldsItsValue)
{
	SSliderScene scene(Horizontal, false);
	EXPECT_EQ(scene.Slider->getSlidingArea(), nullptr);
	scene.Slider->setValue(130.f);
	EXPECT_EQ(scene.Slider->getValue(), 100.f);
	scene.Slider->setValueFromPoint(65, 10);
	EXPECT_EQ(scene.Slider->getValue(), 100.f);
	for (int key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) {
		CScopedEvent<CEventSystemKeyDown> event(0, key, false, false);
		EXPECT_FALSE(scene.Slider->onEvent(event.get())) << key;
	}
	EXPECT_EQ(scene.Slider->getValue(), 100.f);
	EXPECT_EQ(scene.valueChanges(), 0u);
}

TEST(SliderNodeTest, FilesAndCopiesKeepTheSettingsButNotThePage)
{
	auto slider = CSmartPointer<SliderNode>::adopt(new SliderNode(ContentId()));
	auto defaults = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	slider->saveProperties(*defaults);
	for (const char* name : {"MinValue", "MaxValue", "Value", "DeltaValue", "KnobType"})
		EXPECT_LT(defaults->indexOf(name), 0) << name;

	slider->setPropertyByName("MaxValue", makePropertyData(10.f).get());
	slider->setPropertyByName("MinValue", makePropertyData(-10.f).get());
	slider->setPropertyByName("DeltaValue", makePropertyData(0.5f).get());
	slider->setPropertyByName("KnobType", makePropertyData(int32_t(2)).get());
	slider->setValue(1.5f);
	slider->setPageSize(4.f);
	auto saved = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	slider->saveProperties(*saved);
	auto loaded = CSmartPointer<SliderNode>::adopt(new SliderNode(ContentId()));
	loaded->loadProperties(*saved);
	auto copy = CSmartPointer<BaseNode>::adopt(slider->clone(nullptr, nullptr));
	for (const SliderNode* node : {loaded.get(), nodeCast<SliderNode>(copy.get())}) {
		ASSERT_NE(node, nullptr);
		EXPECT_EQ(node->getMinValue(), -10.f);
		EXPECT_EQ(node->getMaxValue(), 10.f);
		EXPECT_EQ(node->getValue(), 1.5f);
		EXPECT_EQ(node->getDeltaValue(), 0.5f);
		EXPECT_EQ(node->getKnobType(), 2);
		EXPECT_EQ(node->getPageSize(), 0.f);
	}
	// a file's values are taken as they are
	auto odd = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	odd->addFloat("Value", 400.f);
	odd->addString("DeltaValue", "3");
	loaded->loadProperties(*odd);
	EXPECT_EQ(loaded->getValue(), 400.f);
	EXPECT_EQ(loaded->getDeltaValue(), 0.f);
}

} // namespace
