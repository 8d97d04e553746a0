/*
 * Checks how showTimerDial turns a fraction into a dial picture: the angle and colour of the
 * sector, the rotation of the hand and, above three quarters, the "Alert" state with its sound
 * cue. The fixture starts the game bed, loads the dial from the content and looks up its children
 * by position, with the sector at 1 and the hand at 2. Sounds are read from the bed's cue record,
 * which is emptied before a call so that what is found afterwards belongs to that call.
 */
#include "engine/content/CContentManager.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/State.h"
#include "game/actors/GEllipseSectorNode.h"
#include "game/actors/GTimerDial.h"
#include "game/frontend/GameNodeClasses.h"
#include "tests/game/support/CGameBed.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using korvix::BaseNode;
using korvix::CSmartPointer;
using korvix::ContentId;
using korvix::NameId;
using irr::video::SColor;
using test::CGameBed;

// The content's timer dial, loaded as a level's scene includes it.
class GTimerDialTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Bed.init());
		ASSERT_TRUE(Bed.loadSoundPack());
		registerStartupNodeClasses(korvix::CNodeFactory::getInstance());
		korvix::CContentManager* content = Bed.game()->getContentManager();
		Loaded = CSmartPointer<korvix::CContent>::adopt(
			content->getContent(korvix::ECT_SCENE_NODE, "levels/common/TimerDial.kscn", false));
		Dial = dynamic_cast<BaseNode*>(Loaded.get());
		ASSERT_TRUE(Dial);
		ASSERT_EQ(Dial->getChildCount(), 3u);
		Sector = korvix::nodeCast<GEllipseSectorNode>(Dial->getChild(1));
		ASSERT_TRUE(Sector);
		Hand = Dial->getChild(2);
	}

	// Record and take before the call throw away cues that are still waiting; the second pair
	// returns those of showTimerDial alone.
	std::vector<std::string> cuesOf(float fraction)
	{
		Bed.Cues.record(Bed.application()->getSoundManager());
		Bed.Cues.take();
		showTimerDial(Dial, fraction);
		Bed.Cues.record(Bed.application()->getSoundManager());
		return Bed.Cues.take();
	}
	bool alerted() const
	{
		const korvix::State* current = Sector->getCurrentState();
		return current && current->getName() == NameId("Alert");
	}

	CGameBed Bed;
	// Keeps the dial alive; the three pointers below reach into it and are valid only as long as
	// it is.
	CSmartPointer<korvix::CContent> Loaded;
	BaseNode* Dial = nullptr;
	GEllipseSectorNode* Sector = nullptr;
	BaseNode* Hand = nullptr;
};

struct SDialCase
{
	float Fraction;
	int32_t Angle;
	SColor Colour;
	bool Alert;
};

TEST_F(GTimerDialTest, TheSectorAndTheHandFollowTheFraction)
{
	// The angle is 360 times the fraction, rounded: 0.76 gives 273.6, so 274. Red rises over the
	// first half and green falls over the second: at 0.76 green is 0.24 * 2 * 255 = 122.4, so 122.
	// The alert needs more than 0.75, as 0.75 itself stays normal.
	const SDialCase cases[] = {
		{0.f, 0, SColor(0xFF00FF00), false},
		{0.25f, 90, SColor(255, 128, 255, 0), false},
		{0.5f, 180, SColor(0xFFFFFF00), false},
		{0.75f, 270, SColor(255, 255, 128, 0), false},
		{0.76f, 274, SColor(255, 255, 122, 0), true},
		{1.f, 360, SColor(0xFFFF0000), true},
		// a timer of length 0 gives no finite fraction
		{std::nanf(""), 0, SColor(0xFF00FF00), false},
	};
	for (const SDialCase& dial : cases) {
		SCOPED_TRACE(dial.Fraction);
		// Puts the state back so that an alert seen below comes from this row and not from the one
		// before.
		Sector->setState(NameId("Normal"), nullptr, NameId());
		showTimerDial(Dial, dial.Fraction);
		EXPECT_EQ(Sector->getAngle2(), dial.Angle);
		EXPECT_EQ(Sector->getFillColor(), dial.Colour);
		EXPECT_EQ(alerted(), dial.Alert);
		EXPECT_FLOAT_EQ(Hand->getRotation().Z, static_cast<float>(dial.Angle));
		EXPECT_TRUE(Hand->isTransformDirty());
		// the face stays as it was
		EXPECT_FLOAT_EQ(Dial->getChild(0)->getRotation().Z, 0.f);
	}
}

TEST_F(GTimerDialTest, TheAlertCuePlaysOnceWhileAlertIsCurrent)
{
	EXPECT_TRUE(cuesOf(0.5f).empty());
	EXPECT_TRUE(cuesOf(0.75f).empty());
	EXPECT_EQ(cuesOf(0.76f), std::vector<std::string>{"TimedActionEnd"});
	EXPECT_TRUE(alerted());
	// the blink ends, "Alert" stays current
	Bed.advance(1000);
	EXPECT_TRUE(alerted());
	EXPECT_TRUE(cuesOf(0.8f).empty());
	EXPECT_TRUE(cuesOf(1.f).empty());
	// a new period: back to "Normal", and the next alert plays again
	Sector->setState(NameId("Normal"), nullptr, NameId());
	EXPECT_TRUE(cuesOf(0.1f).empty());
	EXPECT_EQ(cuesOf(0.9f), std::vector<std::string>{"TimedActionEnd"});
}

TEST_F(GTimerDialTest, ANodeOfFewerThanThreeChildrenIsNoDial)
{
	// The sector sits where a dial has it, so the missing third child alone makes the call do
	// nothing.
	auto two = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	two->addNewChild<BaseNode>();
	auto* sector = two->addNewChild<GEllipseSectorNode>();
	EXPECT_TRUE(cuesOf(0.f).empty());
	showTimerDial(two.get(), 0.9f);
	// A fraction of 0.9 would have set 324 here.
	EXPECT_EQ(sector->getAngle2(), 360);
	EXPECT_EQ(sector->getFillColor(), SColor(0xFFFFFFFF));
	showTimerDial(nullptr, 0.9f);

	// three children without a sector in the middle: only the hand turns
	auto plain = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId()));
	for (int i = 0; i < 3; ++i)
		plain->addNewChild<BaseNode>();
	// cuesOf works on the fixture's dial, so the record is emptied by hand for this node.
	Bed.Cues.record(Bed.application()->getSoundManager());
	Bed.Cues.take();
	showTimerDial(plain.get(), 0.9f);
	Bed.Cues.record(Bed.application()->getSoundManager());
	EXPECT_TRUE(Bed.Cues.take().empty());
	EXPECT_FLOAT_EQ(plain->getChild(2)->getRotation().Z, 324.f);
}

} // namespace
} // namespace quellbay
