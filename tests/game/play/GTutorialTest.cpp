/*
 * Plays small tutorials, written as XML strings, over a started level and checks what the player
 * would see, hear and be able to click. A test builds its hints, starts the tutorial and then
 * drives it by hand through update and onEvent. The answer of update tells whether the tutorial
 * still runs, that of onEvent whether the event was eaten. Pause and resume requests land in a
 * counter the fixture holds, and sound cues are counted by the bed. Where start has added an event
 * listener to the application, the test calls stop to take it off again.
 */
#include "game/play/GTutorial.h"

#include "engine/app/CApplication.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/app/GGameApplication.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GTimedAction.h"
#include "game/play/GTutorialHints.h"
#include "tests/game/level/LevelDataFixtures.h"
#include "tests/game/play/TutorialFixtures.h"
#include "tests/support/CCapturingLogSink.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CRequestCounter;
using test::CTutorialBed;
using test::tutorialOf;

// Without a Time the action is over at the first update, so a single update(20) moves a started
// tutorial on by one hint.
const char* const Timed0 = "<Actions><Action Type=\"Timed\"/></Actions>";

// Builds one Hint element: the attributes go into the tag and the body is added as it stands. An
// empty text leaves the Text element out, which without Linnet gives a hint that shows no window.
// An empty body gives a hint without actions, which does not end by itself. Nothing is escaped, so
// the strings must already be valid inside XML.
std::string hint(const std::string& attributes, const std::string& text, const std::string& body = Timed0)
{
	return "<Hint " + attributes + ">" + (text.empty() ? "" : "<Text Value=\"" + text + "\"/>") + body + "</Hint>";
}

// Hands the activation straight to the tutorial, past the screen. True means the click was eaten;
// false means it is left to others, even where the tutorial has acted on it.
bool activate(GTutorial& tutorial, BaseNode* control)
{
	return tutorial.onEvent(CScopedEvent<CEventControlActivated>(control).get());
}

class GTutorialTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Screen = Bed.start("levels/level2/");
		// A fatal failure in SetUp keeps the test body from running, so the tests use Screen
		// without checking it.
		ASSERT_NE(Screen, nullptr);
		// Reading a count starts it afresh, as the 1, 0 and 1 expected for the window's cue below
		// show. The result is dropped here because only that restart is wanted.
		Bed.cueCount("");
	}

	CSmartPointer<GTutorial> make(const std::string& hints)
	{
		return Bed.makeTutorial(Screen, tutorialOf(hints), Target.get());
	}

	BaseNode* windowPart(GTutorial& tutorial, const char* name)
	{
		return tutorial.getWindow() ? tutorial.getWindow()->findChild(NameId(name), 1) : nullptr;
	}

	CTutorialBed Bed;
	GGamePlayScene* Screen = nullptr;
	// The tutorial is given a plain pointer to this counter. The fixture outlives the locals of a
	// test body, so the counter is still there when a tutorial is released.
	CSmartPointer<CRequestCounter> Target = CSmartPointer<CRequestCounter>::adopt(new CRequestCounter());
};

// Before start, update answers true but passes no time on: after 200 ms the 100 ms action still
// has 100 left. Once started, a single update of 100 uses it up exactly and the index goes from 0
// to 1.
TEST_F(GTutorialTest, BeforeTheStartAnUpdateTouchesNoActionAndEventsPass)
{
	auto tutorial = make(hint("", "one", "<Actions><Action Type=\"Timed\" Time=\"100\"/></Actions>") + hint("", "two"));
	// The cast holds because the first hint's only action is of Type Timed; a change to that XML
	// must change this line too.
	auto* timed = static_cast<GTimedAction*>(tutorial->getHints()->at(0)->Actions[0].get());
	// the play screen's entry tick of 0 ms, then more
	EXPECT_TRUE(tutorial->update(0));
	EXPECT_TRUE(tutorial->update(200));
	EXPECT_EQ(timed->getRemainingMs(), 100);
	EXPECT_EQ(tutorial->getCurrentIndex(), 0u);
	ASSERT_NE(tutorial->getWindow(), nullptr);
	EXPECT_FALSE(tutorial->getWindow()->isVisible());
	// The window already exists while hidden, so its button can be found, yet the click is not
	// eaten.
	EXPECT_FALSE(activate(*tutorial, windowPart(*tutorial, "Button")));
	tutorial->start();
	EXPECT_TRUE(tutorial->getWindow()->isVisible());
	EXPECT_TRUE(tutorial->update(100));
	EXPECT_EQ(tutorial->getCurrentIndex(), 1u);
	tutorial->stop();
}

// Tips and ordinary hints have separate switches. Both kinds are needed here to show that the tip
// is skipped while the hints around it follow their own switch.
TEST_F(GTutorialTest, ASwitchedOffTipIsPassedOverAndAHintOfThatKindEndsAtTheNextUpdate)
{
	auto tutorial = make(hint("", "first", "") + hint("Tip=\"true\"", "tip") + hint("", "third", ""));
	tutorial->disableTips();
	tutorial->start();
	EXPECT_EQ(tutorial->getCurrentIndex(), 0u);
	EXPECT_EQ(tutorial->getTextNode()->getText(), L"first");
	// a hint without actions waits ...
	EXPECT_TRUE(tutorial->update(20));
	EXPECT_EQ(tutorial->getCurrentIndex(), 0u);
	// ... until its kind is switched off; the tip is passed over
	tutorial->disableTutorialHints();
	EXPECT_TRUE(tutorial->update(20));
	// One update passes all three hints: the first ends because its kind is off, the tip was off
	// already, and the third is of the first's kind. Index 3 is one past the last hint.
	EXPECT_EQ(tutorial->getCurrentIndex(), 3u);
	// The update that runs past the end still answers true; only the next one reports that the
	// tutorial is over.
	EXPECT_FALSE(tutorial->update(20));
	tutorial->stop();
}

// Two resumes answer the one pause: the click sends the first, and the end of the pause action
// sends the second. Whatever receives these requests has to bear a resume when it is already
// running.
TEST_F(GTutorialTest, AMessageBoxPausesItsLevelUntilItsButtonAndResumesTwice)
{
	const std::string box = hint("MessageBox=\"true\"", "box", "<Actions><Action Type=\"GeneratePauseRequest\"/></Actions>");
	auto tutorial = make(box + hint("MessageBox=\"true\"", "second box", ""));
	tutorial->start();
	EXPECT_EQ(Target->Pauses, 1);
	EXPECT_TRUE(tutorial->update(20));
	EXPECT_EQ(tutorial->getCurrentIndex(), 0u);
	BaseNode* button = windowPart(*tutorial, "Button");
	ASSERT_NE(button, nullptr);
	// the click resumes at once and is not eaten
	EXPECT_FALSE(activate(*tutorial, button));
	EXPECT_EQ(Target->Resumes, 1);
	EXPECT_EQ(tutorial->getCurrentIndex(), 0u);
	// the next update ends the hint; its pause action resumes again
	EXPECT_TRUE(tutorial->update(20));
	EXPECT_EQ(Target->Resumes, 2);
	EXPECT_EQ(tutorial->getCurrentIndex(), 1u);
	// the second box waits for its own click
	EXPECT_FALSE(tutorial->isMessageBoxAcknowledged());
	EXPECT_TRUE(tutorial->update(20));
	EXPECT_EQ(tutorial->getCurrentIndex(), 1u);
	// The button found during the first box still serves, because the window is kept from hint to
	// hint.
	activate(*tutorial, button);
	EXPECT_TRUE(tutorial->update(20));
	EXPECT_EQ(tutorial->getCurrentIndex(), 2u);
	tutorial->stop();
}

// Four hints cover the cases in turn: a window without text, a tip with its own places, a hint
// with nothing to show, and a plain text that brings the window back. Each update(20) ends the
// current timed hint and shows the next.
TEST_F(GTutorialTest, TheWindowShowsTextSkipButtonAndArrowsAsEachHintAsks)
{
	const std::string arrows = "<Arrows><Arrow Position=\"100, 200\" Rotation=\"90\"/><Arrow Position=\"3, 4\"/></Arrows>";
	auto tutorial = make(hint("Linnet=\"true\"", "", std::string(Timed0) + arrows) +
						 hint("Tip=\"true\"", "a tip", "<Position Value=\"400, 300\"/><TextPosition Value=\"5, 7\"/><TextBgType Value=\"1\"/>"
													  "<Actions><Action Type=\"Timed\"/></Actions>") +
						 hint("", "", Timed0) + hint("", "after", ""));
	tutorial->start();
	BaseNode* window = tutorial->getWindow();
	ASSERT_TRUE(window && tutorial->getTextNode() && tutorial->getSkipButton());
	// Linnet: the window alone, with its cue
	EXPECT_TRUE(window->isVisible());
	// This hint names no Position, so this is the window's default place. The tip below changes x
	// and y but leaves the depth at 1999.
	EXPECT_EQ(window->getPosition(), irr::core::vector3df(570, 516, 1999));
	EXPECT_FALSE(tutorial->getTextNode()->isVisible());
	EXPECT_FALSE(tutorial->getSkipButton()->isVisible());
	EXPECT_EQ(Bed.cueCount("TutorialWindow"), 1);
	BaseNode* layer = tutorial->getArrowLayer();
	ASSERT_NE(layer, nullptr);
	// The arrows lie one step of depth from the window's 1999, in a layer of their own.
	EXPECT_EQ(layer->getPosition().Z, 2000.f);
	ASSERT_EQ(layer->getChildCount(), 2u);
	EXPECT_EQ(layer->getChild(0)->getPosition(), irr::core::vector3df(100, 200, 0));
	// The single Rotation number turns the arrow about the z axis, in the plane of the screen.
	EXPECT_EQ(layer->getChild(0)->getRotation(), irr::core::vector3df(0, 0, 90));
	EXPECT_TRUE(layer->getChild(1)->isVisible());

	// the tip: text, skip label and place; the window already shown plays nothing
	tutorial->update(20);
	EXPECT_EQ(window->getPosition(), irr::core::vector3df(400, 300, 1999));
	EXPECT_TRUE(tutorial->getTextNode()->isVisible());
	EXPECT_EQ(tutorial->getTextNode()->getText(), L"a tip");
	EXPECT_EQ(tutorial->getTextNode()->getPosition(), irr::core::vector3df(5, 7, 1));
	EXPECT_TRUE(tutorial->getSkipButton()->isVisible());
	EXPECT_EQ(tutorial->getSkipButton()->getPosition().Y, 92.f);
	EXPECT_EQ(tutorial->getSkipButton()->getText(), L"%GamePlay_SkipTipsBtn%");
	EXPECT_TRUE(tutorial->isCurrentHintTip());
	// Arrows belong to their hint: the tip asks for none, so the two of the first hint are gone.
	EXPECT_EQ(layer->getChildCount(), 0u);
	// The cue follows the change from hidden to shown, not the change of hint.
	EXPECT_EQ(Bed.cueCount("TutorialWindow"), 0);

	// nothing to show hides the window; showing again plays the cue again
	tutorial->update(20);
	EXPECT_FALSE(window->isVisible());
	tutorial->update(20);
	EXPECT_TRUE(window->isVisible());
	EXPECT_EQ(tutorial->getSkipButton()->getText(), L"%GamePlay_SkipTutorialBtn%");
	EXPECT_EQ(Bed.cueCount("TutorialWindow"), 1);
	tutorial->stop();
}

TEST_F(GTutorialTest, TheSkipButtonIsLeftToTheScreenWhileShownAndGlowsUnderThePointer)
{
	auto tutorial = make(hint("", "", "<Actions><Action Type=\"ControlPress\" Controls=\"Other\"/></Actions>") +
						 hint("", "text", "<Actions><Action Type=\"ControlPress\" Controls=\"Other\"/></Actions>"));
	tutorial->start();
	ButtonNode* skip = tutorial->getSkipButton();
	ASSERT_NE(skip, nullptr);
	// hidden window: the click is eaten, nothing refused
	EXPECT_TRUE(activate(*tutorial, skip));
	tutorial->disableTutorialHints();
	EXPECT_EQ(Bed.cueCount("ButtonMissed"), 0);
	// A second tutorial whose first hint has text shows the opposite case: the button is visible,
	// so its click is left to the screen.
	auto second = make(hint("", "text", "<Actions><Action Type=\"ControlPress\" Controls=\"Other\"/></Actions>"));
	second->start();
	EXPECT_FALSE(activate(*second, second->getSkipButton()));
	EXPECT_EQ(Bed.cueCount("ButtonMissed"), 0);
	BaseNode* glow = second->getSkipButton()->findChild(NameId("bg"), 1);
	ASSERT_NE(glow, nullptr);
	Bed.advance(20);
	// The pointer is placed from the button's absolute position, 10 to the right and 10 down, so
	// the test does not depend on where the window stands.
	const irr::core::vector3df at = second->getSkipButton()->getAbsoluteTransform().getTranslation();
	second->onEvent(CScopedEvent<CEventSystemMouseMove>(static_cast<int>(at.X) + 10, static_cast<int>(at.Y) + 10).get());
	EXPECT_TRUE(glow->isVisible());
	second->onEvent(CScopedEvent<CEventSystemMouseMove>(5, 5).get());
	EXPECT_FALSE(glow->isVisible());
	tutorial->stop();
	second->stop();
}

TEST_F(GTutorialTest, AfterTheLastHintTheWindowAndArrowsGoAndNothingMoreHappens)
{
	CApplication* application = Bed.application();
	const size_t listeners = application->getEventListenerCount();
	auto tutorial = make(hint("", "only", std::string(Timed0) + "<Arrows><Arrow/></Arrows>"));
	BaseNode* owner = Screen->getInternalScene();
	// Counted after make, when the window and the arrow layer already hang on the scene; that is
	// why the end of the tutorial leaves two fewer.
	const uint32_t children = owner->getChildCount();
	tutorial->start();
	EXPECT_EQ(application->getEventListenerCount(), listeners + 1);
	EXPECT_TRUE(tutorial->update(20));
	EXPECT_EQ(tutorial->getCurrentIndex(), 1u);
	EXPECT_FALSE(tutorial->update(20));
	EXPECT_EQ(tutorial->getWindow(), nullptr);
	EXPECT_EQ(tutorial->getArrowLayer(), nullptr);
	EXPECT_EQ(tutorial->getTextNode(), nullptr);
	EXPECT_EQ(tutorial->getSkipButton(), nullptr);
	EXPECT_EQ(owner->getChildCount(), children - 2);
	EXPECT_FALSE(tutorial->update(20));
	EXPECT_FALSE(tutorial->onEvent(CScopedEvent<CEventSystemMouseMove>(1, 1).get()));
	tutorial->stop();
	// A second stop must change nothing: the listener count comes back to its starting value, not
	// below it.
	tutorial->stop();
	EXPECT_EQ(application->getEventListenerCount(), listeners);
	EXPECT_EQ(owner->getChildCount(), children - 2);
}

// An empty template collection stands for a scene without the tutorial window. The load is refused
// with a warning, and start and update then do nothing.
TEST_F(GTutorialTest, WithoutTheWindowTemplateNothingIsReadNorShown)
{
	korvix::test::CScopedLogCapture log;
	auto templates = CSmartPointer<TemplateCollectionNode>::adopt(new TemplateCollectionNode(ContentId()));
	auto tutorial = CSmartPointer<GTutorial>::adopt(
		new GTutorial(Screen->getInternalScene(), templates.get(), Bed.game()->getContentManager()));
	korvix::test::CLevelXml file(tutorialOf(hint("", "text")));
	EXPECT_FALSE(tutorial->load(file.reader(), Target.get(), "levels/x/Tutorial.xml"));
	EXPECT_TRUE(log.contains("Tutorial: no template \"TutorialWindow\", the tutorial shows nothing", ELL_WARNING));
	// Taken just before start, so an equal count afterwards shows that a tutorial without a window
	// registers no listener.
	const size_t listeners = Bed.application()->getEventListenerCount();
	tutorial->start();
	EXPECT_EQ(Bed.application()->getEventListenerCount(), listeners);
	EXPECT_EQ(tutorial->getHints(), nullptr);
	EXPECT_FALSE(tutorial->update(20));
}

TEST_F(GTutorialTest, AFileOpenedOverAScreenIsReadAndAMissingOneOpensNothing)
{
	korvix::test::CScopedLogCapture log;
	auto host = CSmartPointer<CRequestCounter>::adopt(new CRequestCounter());
	EXPECT_EQ(GTutorial::openFileOn(host.get(), Screen->getInternalScene(), "scenes/NoSuchTutorial.xml"), nullptr);
	EXPECT_TRUE(log.contains("Unable to open the tutorial", ELL_WARNING));
	Bed.Pack.writeFile("scenes/ReviewTutorial.xml", tutorialOf(hint("", "text")));
	// The file exists this time, so the missing parent scene alone is what makes the opening fail.
	EXPECT_EQ(GTutorial::openFileOn(host.get(), nullptr, "scenes/ReviewTutorial.xml"), nullptr);
	CSmartPointer<GTutorial> tutorial = GTutorial::openFileOn(host.get(), Screen->getInternalScene(), "scenes/ReviewTutorial.xml");
	ASSERT_TRUE(tutorial);
	ASSERT_TRUE(tutorial->getHints());
	EXPECT_EQ(tutorial->getHints()->size(), 1u);
	// Closing also clears the caller's pointer, so the tutorial cannot be used afterwards through
	// it.
	GTutorial::closeOn(host.get(), tutorial);
	EXPECT_EQ(tutorial, nullptr);
}

} // namespace
} // namespace quellbay
