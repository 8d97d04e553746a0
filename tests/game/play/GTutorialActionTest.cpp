/*
 * Checks how tutorial actions react to events and to time, on a running level2. The table test
 * builds a tutorial of one hint with one action from XML, activates that action by hand and gives
 * it a single event, then compares the return value, the completion and the refusal cues. The run
 * tests start the whole tutorial instead and drive it with update, reading progress from the
 * current hint index. What an action sends out goes to the listener passed as the target, which is
 * either the level, a counter or null.
 */
#include "game/play/GTutorialAction.h"

#include "engine/core/CScopedEvent.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/ListNode.h"
#include "engine/scene/SceneEvents.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GGameEvents.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GTutorialHints.h"
#include "tests/game/play/TutorialFixtures.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CRequestCounter;
using test::CTutorialBed;
using test::tutorialOf;

// What reaches the action: level2 has "Place1" (an owned Camping2) and "Place4"
// (an empty place); the controls are made by name.
enum EInput
{
	EI_CLICK_UPGRADE,
	EI_CLICK_OTHER,
	EI_CLICK_ABORT,
	EI_CLICK_CAMP,
	EI_CLICK_EMPTY_PLACE,
	EI_PRESS_HOTEL_0,
	EI_PRESS_HOTEL_1,
	EI_PRESS_JOY_0,
	EI_HOVER_HOTEL_0,
	EI_CAMP_FINISHED,
	EI_DIRTY_REQUEST,
	EI_LETTER_REQUEST
};

// One row of the table: the action as XML, the event it gets and what has to come of it. Completed
// and Consumed are independent: an asked click completes the action and still passes on, while a
// MouseClick action completes and eats the click.
struct SActionCase
{
	const char* Name;
	const char* Action;
	EInput Input;
	bool Completed;
	// The expected return value of onEvent; true keeps the event from going any further.
	bool Consumed;
	// How often the refusal cue is heard. It is not tied to failure: a MouseClick action plays it
	// once for the very click that completes it.
	int Refusals;
};

class GTutorialActionTest : public ::testing::TestWithParam<SActionCase>
{
protected:
	// Returns a newly created event that the caller has to adopt. The nodes made for it stay in
	// Controls, while "Place1" and "Place4" belong to the level.
	CEvent* makeInput(EInput input, GGameLevelScene* level)
	{
		const auto control = [this](const char* name) {
			// The event is built from a raw pointer, so the fixture keeps the node for as long as
			// the test runs.
			Controls.push_back(CSmartPointer<BaseNode>::adopt(new ButtonNode(ContentId())));
			Controls.back()->setName(NameId(name));
			return new CEventControlActivated(Controls.back().get());
		};
		// Returns the node and not an event, because presses and hovers with different item
		// indices are built from it.
		const auto list = [this](const char* name) {
			Controls.push_back(CSmartPointer<BaseNode>::adopt(new ListNode(ContentId())));
			Controls.back()->setName(NameId(name));
			return Controls.back().get();
		};
		BaseNode* camp = level->getBuildingsNode()->findChild(NameId("Place1"), 1);
		switch (input) {
		case EI_CLICK_UPGRADE: return control("UpgradeButton");
		case EI_CLICK_OTHER: return control("SellButton");
		case EI_CLICK_ABORT: return control("AbortButton");
		case EI_CLICK_CAMP: return new CEventControlActivated(camp);
		case EI_CLICK_EMPTY_PLACE: return new CEventControlActivated(level->getBuildingsNode()->findChild(NameId("Place4"), 1));
		case EI_PRESS_HOTEL_0: return new CEventListItemPressed(list("HotelsBuildList"), 0);
		case EI_PRESS_HOTEL_1: return new CEventListItemPressed(list("HotelsBuildList"), 1);
		case EI_PRESS_JOY_0: return new CEventListItemPressed(list("JoysBuildList"), 0);
		case EI_HOVER_HOTEL_0: return new CEventListItemHovered(list("HotelsBuildList"), 0);
		case EI_CAMP_FINISHED: return new GConstructionFinishedEvent(camp, nullptr);
		case EI_DIRTY_REQUEST: return new GDirtyBuildingRequestEvent({}, {});
		case EI_LETTER_REQUEST: return new GLetterRequestEvent({}, {}, {1, 1}, {1, 1});
		}
		// Reached only by a value outside the enumeration, as each enumerator returns above.
		return nullptr;
	}

	// Outlives the event, which is a local of the test body and is released before the fixture is
	// destroyed.
	std::vector<CSmartPointer<BaseNode>> Controls;
};

TEST_P(GTutorialActionTest, AnInputCompletesPassesOrIsRefused)
{
	const SActionCase& row = GetParam();
	CTutorialBed bed;
	GGamePlayScene* screen = bed.start("levels/level2/");
	ASSERT_NE(screen, nullptr);
	auto target = CSmartPointer<CRequestCounter>::adopt(new CRequestCounter());
	auto tutorial = bed.makeTutorial(screen, tutorialOf(std::string("<Hint><Actions>") + row.Action + "</Actions></Hint>"), target.get());
	ASSERT_EQ(tutorial->getHints()->size(), 1u);
	// The reader passes over unknown action types, so a misspelt type in a row is caught here and
	// not as an access past the end.
	ASSERT_EQ(tutorial->getHints()->at(0)->Actions.size(), 1u);
	GTutorialAction* action = tutorial->getHints()->at(0)->Actions[0].get();
	// The tutorial itself is never started here; activating the one action keeps updates and hint
	// changes out of the result.
	action->activate(nullptr);
	bed.cueCount("");
	auto input = CSmartPointer<CEvent>::adopt(makeInput(row.Input, screen->getLevel()));
	EXPECT_EQ(action->onEvent(input.get()), row.Consumed);
	EXPECT_EQ(action->isCompleted(), row.Completed);
	EXPECT_EQ(bed.cueCount(GTutorialAction::RefusedCue), row.Refusals);
}

// Press actions let the asked event pass, so the game still carries it out, and consume the
// others. A wrong click plays the cue once, but BuildingPress and ControlPress swallow list
// presses without it. In a list of names or indices one match is enough: "2, 0" accepts item 0.
// BuildingCompleted blocks "AbortButton" yet lets "SellButton" through, and the hover, wait and
// timed actions leave foreign input alone.
INSTANTIATE_TEST_SUITE_P(Table, GTutorialActionTest,
	::testing::Values(SActionCase{"AnyClickEndsAMouseClickAndIsEaten", "<Action Type=\"MouseClick\"/>", EI_CLICK_OTHER, true, true, 1},
		SActionCase{"AListPressEndsAMouseClick", "<Action Type=\"MouseClick\"/>", EI_PRESS_HOTEL_0, true, true, 1},
		SActionCase{"TheAskedBuildingPasses", "<Action Type=\"BuildingPress\" BuildingTypes=\"Camping2\"/>", EI_CLICK_CAMP, true, false, 0},
		SActionCase{"AnotherPlaceIsRefused", "<Action Type=\"BuildingPress\" BuildingTypes=\"Camping2\"/>", EI_CLICK_EMPTY_PLACE, false, true, 1},
		SActionCase{"AButtonIsNoBuilding", "<Action Type=\"BuildingPress\" BuildingTypes=\"Camping2\"/>", EI_CLICK_OTHER, false, true, 1},
		SActionCase{"BuildingPressEatsListPressesSilently", "<Action Type=\"BuildingPress\" BuildingTypes=\"Camping2\"/>", EI_PRESS_HOTEL_0, false, true, 0},
		SActionCase{"TheAskedControlPasses", "<Action Type=\"ControlPress\" Controls=\"HotelsButton;UpgradeButton\"/>", EI_CLICK_UPGRADE, true, false, 0},
		SActionCase{"AnotherControlIsRefused", "<Action Type=\"ControlPress\" Controls=\"UpgradeButton\"/>", EI_CLICK_OTHER, false, true, 1},
		SActionCase{"ControlPressEatsListPressesSilently", "<Action Type=\"ControlPress\" Controls=\"UpgradeButton\"/>", EI_PRESS_HOTEL_0, false, true, 0},
		SActionCase{"NoControlsRefuseEveryClick", "<Action Type=\"ControlPress\"/>", EI_CLICK_UPGRADE, false, true, 1},
		SActionCase{"TheAskedItemPasses", "<Action Type=\"ListItemPress\" List=\"HotelsBuildList\" Indices=\"2, 0\"/>", EI_PRESS_HOTEL_0, true, false, 0},
		SActionCase{"AnotherItemIsRefused", "<Action Type=\"ListItemPress\" List=\"HotelsBuildList\" Indices=\"0\"/>", EI_PRESS_HOTEL_1, false, true, 1},
		SActionCase{"AnotherListIsRefused", "<Action Type=\"ListItemPress\" List=\"HotelsBuildList\" Indices=\"0\"/>", EI_PRESS_JOY_0, false, true, 1},
		SActionCase{"ListItemPressRefusesControls", "<Action Type=\"ListItemPress\" List=\"HotelsBuildList\" Indices=\"0\"/>", EI_CLICK_UPGRADE, false, true, 1},
		SActionCase{"TheHoveredItemCompletes", "<Action Type=\"ListItemHovered\" List=\"HotelsBuildList\" Indices=\"0\"/>", EI_HOVER_HOTEL_0, true, false, 0},
		SActionCase{"HoveringBlocksNoClick", "<Action Type=\"ListItemHovered\" List=\"HotelsBuildList\" Indices=\"0\"/>", EI_CLICK_OTHER, false, false, 0},
		SActionCase{"TheAskedBuildingFinished", "<Action Type=\"BuildingCompleted\" Buildings=\"Camping2\"/>", EI_CAMP_FINISHED, true, false, 0},
		SActionCase{"AnotherBuildingFinished", "<Action Type=\"BuildingCompleted\" Buildings=\"Camping1\"/>", EI_CAMP_FINISHED, false, false, 0},
		SActionCase{"OnlyAbortIsRefusedWhileBuilding", "<Action Type=\"BuildingCompleted\" Buildings=\"Camping2\"/>", EI_CLICK_ABORT, false, true, 1},
		SActionCase{"OtherClicksPassWhileBuilding", "<Action Type=\"BuildingCompleted\" Buildings=\"Camping2\"/>", EI_CLICK_OTHER, false, false, 0},
		SActionCase{"FinishedOrExistByTheEvent", "<Action Type=\"BuildingCompletedOrExist\" BuildingTypes=\"Camping2\"/>", EI_CAMP_FINISHED, true, false, 0},
		SActionCase{"ADirtyRequestPassing", "<Action Type=\"WaitDirty\"/>", EI_DIRTY_REQUEST, true, false, 0},
		SActionCase{"ALetterIsNoDirtyRequest", "<Action Type=\"WaitDirty\"/>", EI_LETTER_REQUEST, false, false, 0},
		SActionCase{"ALetterRequestPassing", "<Action Type=\"WaitLetter\"/>", EI_LETTER_REQUEST, true, false, 0},
		SActionCase{"TimedTakesNoInput", "<Action Type=\"Timed\" Time=\"1000\"/>", EI_CLICK_OTHER, false, false, 0}),
	[](const ::testing::TestParamInfo<SActionCase>& info) { return std::string(info.param.Name); });

class GTutorialActionRunTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Screen = Bed.start("levels/level2/");
		ASSERT_NE(Screen, nullptr);
	}

	// Puts the actions into a single hint, so in the tests below index 0 means it is still waiting
	// and index 1 that it has ended. The target may be null for actions that need no answer.
	CSmartPointer<GTutorial> make(const std::string& actions, IEventListener* target)
	{
		return Bed.makeTutorial(Screen, tutorialOf("<Hint><Text Value=\"t\"/><Actions>" + actions + "</Actions></Hint>"), target);
	}

	CTutorialBed Bed;
	GGamePlayScene* Screen = nullptr;
};

TEST_F(GTutorialActionRunTest, ATimedWaitOfASecondEndsAtTheFiftiethTwentyMillisecondUpdate)
{
	auto tutorial = make("<Action Type=\"Timed\" Time=\"1000\"/>", nullptr);
	tutorial->start();
	// 49 updates of 20 ms add up to 980 ms, which must not end the wait; the fiftieth reaches 1000
	// ms exactly.
	for (int update = 1; update < 50; ++update) {
		tutorial->update(20);
		ASSERT_EQ(tutorial->getCurrentIndex(), 0u) << update;
	}
	tutorial->update(20);
	EXPECT_EQ(tutorial->getCurrentIndex(), 1u);
	tutorial->stop();
}

TEST_F(GTutorialActionRunTest, AGeneratedRequestIsPostedOnceAndTheWaitBesideItSeesIt)
{
	// the level's own answer, with the tutorial asked before it as the play screen registers it
	GGameLevelScene* level = Screen->getLevel();
	auto tutorial = make("<Action Type=\"GenerateDirtyBuildingRequest\" BuildingTypes=\"Statue\"/><Action Type=\"WaitDirty\"/>", level);
	// counts and passes on: a pre-listener that consumes would stop the request
	struct CPassingCounter : IEventListener
	{
		bool onEvent(CEvent* event) override
		{
			// The comparison adds 1 for a dirty request and 0 for other events.
			Dirty += event->getTypeId() == GDirtyBuildingRequestEvent::TypeId;
			return false;
		}
		int Dirty = 0;
	};
	auto passing = CSmartPointer<CPassingCounter>::adopt(new CPassingCounter());
	level->addPreListener(passing.get());
	// The request goes to the level, so the tutorial must listen there for its own WaitDirty
	// action to see it. Both listeners are registered before start so that no request is missed.
	level->addPreListener(tutorial.get());
	tutorial->start();
	// Actions keep the order of the XML, so index 1 is the WaitDirty beside the generator.
	GTutorialAction* wait = tutorial->getHints()->at(0)->Actions[1].get();
	EXPECT_FALSE(wait->isCompleted());
	// One update is enough for the request to go out, complete the wait and end the hint; the
	// second update below must not post again.
	tutorial->update(20);
	EXPECT_TRUE(wait->isCompleted());
	EXPECT_EQ(passing->Dirty, 1);
	EXPECT_EQ(tutorial->getCurrentIndex(), 1u);
	tutorial->update(20);
	EXPECT_EQ(passing->Dirty, 1);
	// Both listeners are taken off while the smart pointers here still hold them, so the level
	// does not go on calling into objects of this test.
	level->removePreListener(tutorial.get());
	level->removePreListener(passing.get());
	tutorial->stop();
}

TEST_F(GTutorialActionRunTest, ABuildingAlreadyOwnedEndsTheWaitAtTheFirstUpdate)
{
	// level2 owns a Camping2 on "Place1"; the level answers the query
	auto owned = make("<Action Type=\"BuildingCompletedOrExist\" BuildingTypes=\"Camping3;Camping2\"/>", Screen->getLevel());
	// One owned type of the list is enough: "Camping2" ends the wait although "Camping3" is not
	// there.
	owned->start();
	owned->update(20);
	EXPECT_EQ(owned->getCurrentIndex(), 1u);
	owned->stop();
	auto missing = make("<Action Type=\"BuildingCompletedOrExist\" BuildingTypes=\"Camping3\"/>", Screen->getLevel());
	missing->start();
	// The same query for "Camping3" alone finds nothing, which shows that the answer above came
	// from "Camping2".
	missing->update(20);
	EXPECT_EQ(missing->getCurrentIndex(), 0u);
	missing->stop();
	// without a target it waits for the construction only
	auto alone = make("<Action Type=\"BuildingCompletedOrExist\" BuildingTypes=\"Camping2\"/>", nullptr);
	alone->start();
	// "Camping2" is owned here as well, but with a null target there is nobody to ask, so the hint
	// stays.
	alone->update(20);
	EXPECT_EQ(alone->getCurrentIndex(), 0u);
	alone->stop();
}

TEST_F(GTutorialActionRunTest, APauseAloneEndsOnlyWhenItsKindIsSwitchedOffAndThenResumes)
{
	auto counter = CSmartPointer<CRequestCounter>::adopt(new CRequestCounter());
	auto tutorial = make("<Action Type=\"GeneratePauseRequest\"/>", counter.get());
	tutorial->start();
	// The pause is requested by start itself, before the first update.
	EXPECT_EQ(counter->Pauses, 1);
	for (int i = 0; i < 10; ++i)
		tutorial->update(20);
	EXPECT_EQ(tutorial->getCurrentIndex(), 0u);
	// Switching the hints off does not move the index by itself; the next update ends the hint,
	// and by then exactly one resume has been sent to balance the one pause.
	tutorial->disableTutorialHints();
	tutorial->update(20);
	EXPECT_EQ(tutorial->getCurrentIndex(), 1u);
	EXPECT_EQ(counter->Resumes, 1);
	tutorial->stop();
}

} // namespace
} // namespace quellbay
