/*
 * Tests a bar that shows its value by resizing a knob along a track, both of them parts of a
 * template. A small scene builder creates the template, then the bar, and shows the scene, which
 * applies the template; after that the tests change the value and read the knob's position and
 * bounds. The last test works on bars without any scene and checks what clones and saved
 * properties carry over.
 */
#include "engine/nodes/ProgressBarNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "tests/support/CTemplatedScene.h"

#include <gtest/gtest.h>

using namespace korvix;

using irr::core::vector3df;

namespace {

// A scene holding one bar whose template "Bar" has a track and a knob.
struct SBarScene
{
	// With knobInTemplate false the knob sits one level deeper, inside "Group", where the bar does
	// not look for it.
	explicit SBarScene(vector3df trackBounds, int32_t knobType, bool knobInTemplate = true)
	{
		BaseNode* bar = Scene.addTemplate("Bar");
		Scene.addPart(bar, "SlidingArea", {10.f, 5.f, 0.f}, trackBounds);
		BaseNode* knobParent = knobInTemplate ? bar : Scene.addPart(bar, "Group", {}, {1.f, 1.f, 0.f});
		Scene.addPart(knobParent, "Knob", {0.f, 2.f, 0.f}, {30.f, 20.f, 0.f});
		Bar = Scene.Scene->addNewChild<ProgressBarNode>();
		// Type and template name are set before the scene is shown, so the first application of
		// the template already works with them.
		Bar->setKnobType(knobType);
		Bar->setTemplateName("Bar");
		Scene.show();
	}

	test::CTemplatedScene Scene;
	ProgressBarNode* Bar = nullptr;
};

// KnobType 1 sizes the knob along the track's longer side (horizontal when
// square) and lines it up with the track's start; other types leave it.
TEST(ProgressBarNodeTest, KnobFollowsTheValueAlongTheTrack)
{
	struct SCase
	{
		const char* Name;
		vector3df Track;
		int32_t KnobType;
		float Value;
		vector3df KnobPosition;
		vector3df KnobBounds;
	};
	const SCase cases[] = {
		{"horizontal", {200.f, 20.f, 0.f}, 1, 25.f, {10.f, 2.f, 0.f}, {50.f, 20.f, 0.f}},
		{"horizontal full", {200.f, 20.f, 0.f}, 1, 100.f, {10.f, 2.f, 0.f}, {200.f, 20.f, 0.f}},
		{"horizontal empty", {200.f, 20.f, 0.f}, 1, 0.f, {10.f, 2.f, 0.f}, {0.f, 20.f, 0.f}},
		{"vertical", {20.f, 200.f, 0.f}, 1, 75.f, {0.f, 5.f, 0.f}, {30.f, 150.f, 0.f}},
		{"square is horizontal", {80.f, 80.f, 0.f}, 1, 50.f, {10.f, 2.f, 0.f}, {40.f, 20.f, 0.f}},
		{"type 0 leaves the knob", {200.f, 20.f, 0.f}, 0, 25.f, {0.f, 2.f, 0.f}, {30.f, 20.f, 0.f}},
		{"type 2 leaves the knob", {200.f, 20.f, 0.f}, 2, 25.f, {0.f, 2.f, 0.f}, {30.f, 20.f, 0.f}},
	};
	// Worked for a range of 0 to 100: a value of 25 on the 200 wide track makes the knob 50 wide
	// and starts it at the track's X of 10, while its own Y and height stay. The upright track
	// does the same with Y and height: 75 gives a height of 150 from Y 5, and X 0 and width 30 are
	// kept.
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Name);
		// Each case gets a scene of its own, because a resized knob would carry its bounds into
		// the next one.
		SBarScene scene(c.Track, c.KnobType);
		ASSERT_NE(scene.Bar->getKnob(), nullptr);
		scene.Bar->setValue(c.Value);
		EXPECT_EQ(scene.Bar->getKnob()->getPosition(), c.KnobPosition);
		EXPECT_EQ(scene.Bar->getKnob()->getBounds(), c.KnobBounds);
	}
}

// The template is applied when the bar is attached: the knob shows the value at once.
TEST(ProgressBarNodeTest, TemplateApplicationPlacesTheKnob)
{
	SBarScene scene({200.f, 20.f, 0.f}, 1);
	// Half of the 200 wide track: no value has been set, so the bar stands in the middle of its
	// range.
	EXPECT_EQ(scene.Bar->getKnob()->getBounds(), vector3df(100.f, 20.f, 0.f));
}

TEST(ProgressBarNodeTest, AnEmptyLoadedRangeGivesAnEmptyKnob)
{
	SBarScene scene({200.f, 20.f, 0.f}, 1);
	auto file = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	// With both ends at 40, the share (value - min) / (max - min) would be 0 / 0. The bar has to
	// show an empty knob instead of a width that is not a number.
	file->addFloat("MinValue", 40.f);
	file->addFloat("MaxValue", 40.f);
	scene.Bar->loadProperties(*file);
	scene.Bar->setValue(40.f);
	EXPECT_EQ(scene.Bar->getKnob()->getBounds(), vector3df(0.f, 20.f, 0.f));
}

// Parts are found among the template root's direct children only; without
// them the bar still holds its value.
TEST(ProgressBarNodeTest, WithoutItsPartsTheBarOnlyHoldsTheValue)
{
	SBarScene scene({200.f, 20.f, 0.f}, 1, false);
	EXPECT_NE(scene.Bar->getSlidingArea(), nullptr);
	EXPECT_EQ(scene.Bar->getKnob(), nullptr);
	scene.Bar->setValue(30.f);
	EXPECT_EQ(scene.Bar->getValue(), 30.f);
	// The knob does exist further down, so the null above comes from where the bar searches.
	BaseNode* knob = scene.Bar->getTemplateRoot()->findChild(NameId("Knob"), -1);
	ASSERT_NE(knob, nullptr);
	// A value of 30 would have made it 60 wide; the untouched 30 x 20 shows that setValue left it
	// alone.
	EXPECT_EQ(knob->getBounds(), vector3df(30.f, 20.f, 0.f));
}

TEST(ProgressBarNodeTest, KnobTypeFromTheTableWaitsForTheNextValue)
{
	SBarScene scene({200.f, 20.f, 0.f}, 0);
	scene.Bar->setPropertyByName("KnobType", makePropertyData(int32_t(1)).get());
	EXPECT_EQ(scene.Bar->getKnobType(), 1);
	// Changing the type through the table does not lay out the knob. It keeps its template size
	// until setValue runs, and 10 percent of 200 then makes it 20 wide.
	EXPECT_EQ(scene.Bar->getKnob()->getBounds(), vector3df(30.f, 20.f, 0.f));
	scene.Bar->setValue(10.f);
	EXPECT_EQ(scene.Bar->getKnob()->getBounds(), vector3df(20.f, 20.f, 0.f));
}

TEST(ProgressBarNodeTest, CloneAndFilesKeepRangeAndKnobType)
{
	// This bar has no scene and no template, so the setters must also work while there are no
	// parts to move.
	auto bar = CSmartPointer<ProgressBarNode>::adopt(new ProgressBarNode(ContentId()));
	bar->setMinValue(10.f);
	bar->setValue(12.f);
	bar->setKnobType(1);
	auto copy = CSmartPointer<BaseNode>::adopt(bar->clone(nullptr, nullptr));
	auto* copied = nodeCast<ProgressBarNode>(copy.get());
	ASSERT_NE(copied, nullptr);
	EXPECT_EQ(copied->getMinValue(), 10.f);
	EXPECT_EQ(copied->getValue(), 12.f);
	EXPECT_EQ(copied->getKnobType(), 1);

	auto saved = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	bar->saveProperties(*saved);
	EXPECT_EQ(saved->getInt("KnobType"), 1);
	auto loaded = CSmartPointer<ProgressBarNode>::adopt(new ProgressBarNode(ContentId()));
	loaded->loadProperties(*saved);
	EXPECT_EQ(loaded->getKnobType(), 1);
	EXPECT_EQ(loaded->getValue(), 12.f);
	bar->setKnobType(0);
	// A fresh container is needed, as the first one already holds a "KnobType" entry. Type 0 is
	// not written at all, which the negative index shows.
	auto plain = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	bar->saveProperties(*plain);
	EXPECT_LT(plain->indexOf("KnobType"), 0);
}

} // namespace
