// The first level's tutorial played headless as a new player plays it: each
// hint gets the click it asks for, and the level ends won.
#include "engine/core/CScopedEvent.h"
#include "engine/nodes/ListNode.h"
#include "engine/nodes/TabSceneNode.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GBuildingConfiguration.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GTutorial.h"
#include "game/play/GTutorialHints.h"
#include "tests/game/support/CPlayScreenBed.h"

#include <functional>

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;

class GSampleTutorialTest : public ::testing::Test
{
protected:
	// A fatal failure here makes GoogleTest skip the test body, so the tests may use Screen,
	// Tutorial and Level unchecked.
	void SetUp() override
	{
		Screen = Bed.start("levels/level1/");
		ASSERT_NE(Screen, nullptr);
		Tutorial = CSmartPointer<GTutorial>(Screen->getTutorial());
		ASSERT_TRUE(Tutorial);
		ASSERT_TRUE(Tutorial->isStarted());
		Level = Screen->getLevel();
	}

	// A missing page gives null, which activate reports as a failed assertion.
	BaseNode* panelControl(const char* tab, const char* name) const
	{
		BaseNode* page = Screen->getActionsTabs()->findChild(NameId(tab), 1);
		return page ? page->findChild(NameId(name), -1) : nullptr;
	}

	BaseNode* place(const char* name) const { return Level->getBuildingsNode()->findChild(NameId(name), 1); }

	// The event as its control sends it on: the place through the level, the
	// panel's controls through the play screen, both asking the tutorial first.
	void activate(IEventListener* through, BaseNode* control)
	{
		// ASSERT_NE leaves this helper only; the test itself runs on and then fails at the next
		// expectHint.
		ASSERT_NE(control, nullptr);
		through->onEvent(CScopedEvent<CEventControlActivated>(control).get());
		Bed.advance(100);
	}

	void acknowledge()
	{
		ASSERT_TRUE(Tutorial->getWindow());
		activate(Screen, Tutorial->getWindow()->findChild(NameId("Button"), 1));
	}

	void pressItem(korvix::ListNode* list, int item)
	{
		ASSERT_NE(list, nullptr);
		Screen->onEvent(CScopedEvent<CEventListItemPressed>(list, item).get());
		Bed.advance(100);
	}

	// Checks before each step of 100 ms and once more at the deadline: 1000 ms means ten steps and
	// eleven checks. The time is the bed's, not the wall clock's.
	bool advanceUntil(const std::function<bool()>& done, int deadlineMs)
	{
		for (int waited = 0; waited < deadlineMs; waited += 100) {
			if (done())
				return true;
			Bed.advance(100);
		}
		return done();
	}

	void expectHint(size_t index)
	{
		// Waiting for "at least" ends the wait at once when a hint is overshot; the exact
		// comparison below then reports it, rather than a minute of steps running out first.
		EXPECT_TRUE(advanceUntil([&] { return Tutorial->getCurrentIndex() >= index; }, 60000));
		ASSERT_EQ(Tutorial->getCurrentIndex(), index);
	}

	const char* configurationOf(const char* name) const
	{
		const auto* building = static_cast<GBuildingNode*>(place(name));
		return building && building->getConfiguration() ? building->getConfiguration()->getName().toString().c_str() : "";
	}

	test::CPlayScreenBed Bed;
	GGamePlayScene* Screen = nullptr;
	GGameLevelScene* Level = nullptr;
	CSmartPointer<GTutorial> Tutorial;
};

TEST_F(GSampleTutorialTest, TheClicksItAsksForWinTheLevel)
{
	EXPECT_TRUE(Level->isPaused());
	acknowledge();
	expectHint(1);
	// The level was paused while the first hint stood; acknowledging that hint lets it run again,
	// which the construction further down needs.
	EXPECT_FALSE(Level->isPaused());
	activate(Level, place("Place1"));
	expectHint(2);
	activate(Screen, panelControl("Tab10", "HotelsButton"));
	expectHint(3);
	pressItem(Screen->getHotelsList(), 0);
	expectHint(4);
	// the camp is built
	expectHint(5);
	EXPECT_STREQ(configurationOf("Place1"), "Camping1");
	activate(Level, place("Place1"));
	expectHint(6);
	activate(Screen, panelControl("Tab6", "UpgradeButton"));
	expectHint(7);
	expectHint(8);
	EXPECT_STREQ(configurationOf("Place1"), "Camping2");
	// the wait, then the breakdown it made
	expectHint(10);
	// No click was sent since the upgrade, so the breakdown came about while the tutorial ran by
	// itself through hint 9.
	EXPECT_EQ(static_cast<GBuildingNode*>(place("Place1"))->getProblem(), GBuildingNode::EP_BROKEN);
	activate(Level, place("Place1"));
	expectHint(11);
	activate(Screen, panelControl("Tab6", "RepairButton"));
	expectHint(12);
	activate(Level, place("Place2"));
	expectHint(13);
	activate(Screen, panelControl("Tab10", "JoysButton"));
	expectHint(14);
	pressItem(Screen->getJoysList(), 0);
	expectHint(16);
	// Hint 15 got no click either: the item pressed at hint 14 stands finished on "Place2" by hint
	// 16.
	EXPECT_STREQ(configurationOf("Place2"), "Cafe");
	EXPECT_TRUE(Tutorial->isCurrentHintTip());
	acknowledge();
	expectHint(17);
	acknowledge();
	// From here on no input is sent. The screen has to drop its tutorial, the level has to reach
	// its objectives and the completed scene has to open, each within its own deadline.
	EXPECT_TRUE(advanceUntil([&] { return Screen->getTutorial() == nullptr; }, 1000));
	EXPECT_TRUE(advanceUntil([&] { return Level->areObjectivesComplete(); }, 120000));
	EXPECT_TRUE(advanceUntil(
		[&] {
			// There may be no active scene at a given step, so null counts as "not yet".
			SceneNode* active = Bed.game()->getMainSceneManager()->getActiveScene();
			return active && active->isKindOf(EGT_LEVEL_COMPLETED_SCENE);
		},
		30000));
}

} // namespace
} // namespace quellbay
