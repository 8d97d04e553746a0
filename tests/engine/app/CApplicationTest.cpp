/*
 * Drives the application's main loop with time and window messages supplied by fakes, and checks
 * what its listeners receive. A test moves Clock->Now or posts to Windows, lets the loop run, and
 * reads the recorder's counters, the sleeps asked of the clock and the captured log. Passes driven
 * by hand with runPass come after a call to beginLoop. Other cases send events straight to the
 * listeners, to check their order and changes made during a delivery, or cover default settings,
 * refused URLs and the choice of a video driver.
 */
#include "engine/app/CApplication.h"
#include "engine/core/CLogger.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "engine/core/TextConversion.h"
#include "engine/properties/CPropertyContainer.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CFakePlatform.h"

#include <functional>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <irrlicht.h>
#include <string>
#include <vector>

namespace korvix {
namespace {

using platform::SC_CLOSE;
using platform::SIZE_MINIMIZED;
using platform::SIZE_RESTORED;
using platform::WM_ACTIVATEAPP;
using platform::WM_ERASEBKGND;
using platform::WM_SIZE;
using platform::WM_SYSCOMMAND;

// Records flow events; optional hooks run inside the delivery.
class CFlowRecorder : public IEventListener
{
public:
	// Recorders that share one order list append their names to it as they are asked, which shows
	// the sequence across listeners. The list is borrowed and must outlive the deliveries.
	explicit CFlowRecorder(std::string name = "", std::vector<std::string>* order = nullptr)
		: Name(std::move(name)), Order(order)
	{
		CategoryMask = EEC_FLOW;
	}

	void setMask(uint32_t mask) { CategoryMask = mask; }

	// The event is counted before the hook runs, so a hook sees numbers that include the event in
	// hand. Consume is read after the hook, which may therefore decide it for this very event.
	bool onEvent(CEvent* event) override
	{
		if (Order)
			Order->push_back(Name);
		if (auto* update = dynamic_cast<CEventSystemFlowUpdate*>(event))
			Updates.push_back(update->getElapsedMs());
		else if (event->getTypeId() == CEventSystemFlowDraw::TypeId)
			++Draws;
		else if (event->getTypeId() == CEventSystemFlowDestroy::TypeId)
			++Destroys;
		else if (event->getTypeId() == CEventSystemFlowCloseRequest::TypeId)
			++CloseRequests;
		if (Hook) {
			// The hook runs from a copy, so that one which replaces or clears Hook does not
			// destroy the function being executed.
			auto hook = Hook;
			hook(event);
		}
		return Consume;
	}

	std::string Name;
	std::vector<std::string>* Order;
	std::vector<int> Updates;
	int Draws = 0;
	int Destroys = 0;
	int CloseRequests = 0;
	// The result of onEvent: true ends the delivery, and listeners of a higher priority number are
	// not asked.
	bool Consume = false;
	std::function<void(CEvent*)> Hook;
};

// An application with a fake window and a recorder at priority 0, on which the test and the
// application each hold a reference.
class CApplicationTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
		Clock = CSmartPointer<test::CFakeClock>::adopt(new test::CFakeClock());
		SApplicationParameters parameters;
		parameters.DriverType = EDT_OPENGL_DRIVER;
		parameters.WindowSystem = Windows.get();
		parameters.Clock = Clock.get();
		Application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
		ASSERT_TRUE(Application);
		Recorder = CSmartPointer<CFlowRecorder>::adopt(new CFlowRecorder());
		Application->addEventListener(Recorder.get(), 0);
	}

	// The application goes while the fakes it was given and the log capture still exist.
	void TearDown() override
	{
		Recorder = nullptr;
		Application = nullptr;
	}

	CSmartPointer<CFlowRecorder> addRecorder(const std::string& name, int priority, std::vector<std::string>& order)
	{
		auto recorder = CSmartPointer<CFlowRecorder>::adopt(new CFlowRecorder(name, &order));
		Application->addEventListener(recorder.get(), priority);
		return recorder;
	}

	// Sends one draw event directly to the listeners, without a pass of the loop, so neither time
	// nor window messages play a part.
	void deliverDraw()
	{
		CScopedEvent<CEventSystemFlowDraw> draw;
		Application->dispatchEvent(ERM_SELF_THEN_DOWN, draw.get());
	}

	// Declared first and so destroyed last: creation and destruction of the application both fall
	// within the capture.
	test::CScopedLogCapture Log;
	CSmartPointer<test::CFakeWindowSystem> Windows;
	CSmartPointer<test::CFakeClock> Clock;
	CSmartPointer<CApplication> Application;
	CSmartPointer<CFlowRecorder> Recorder;
};

TEST_F(CApplicationTest, MainLoopTurnsElapsedTimeIntoUpdatesAndOneDraw)
{
	struct SCase
	{
		uint32_t Step;
		uint32_t MinFrameTime;
		uint32_t Elapsed;
		std::vector<int> Updates;
		std::vector<uint32_t> Sleeps;
		uint32_t Carried; // checked when updates were posted
	};
	// Below the minimum frame time nothing is posted and the loop sleeps 1 ms, not the whole
	// remainder: 7 of 10 ms gives one sleep of 1. Time between the minimum and a step makes one
	// shorter update, as 12 does with a step of 15. Longer times are cut into whole steps and the
	// rest is carried: 35 gives three of 10 and carries 5. A gap as long as 500 ms is not caught
	// up: one step is posted and nothing carried.
	const SCase cases[] = {
		{10, 10, 7, {}, {1}, 0},
		{10, 10, 10, {10}, {}, 0},
		{10, 10, 12, {10}, {}, 2},
		{10, 10, 35, {10, 10, 10}, {}, 5},
		{10, 10, 500, {10}, {}, 0},
		{15, 5, 3, {}, {1}, 0},
		{15, 5, 12, {12}, {}, 0},
		{15, 5, 40, {15, 15}, {}, 10},
		{15, 1, 0, {}, {}, 0},
		{15, 0, 0, {0}, {}, 0},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(::testing::Message() << "step " << c.Step << " min " << c.MinFrameTime << " elapsed " << c.Elapsed);
		Application->setUpdateStep(c.Step);
		Application->setMinFrameTime(c.MinFrameTime);
		// Starts the case's time from now. The first case ends with time not yet turned into an
		// update, which would otherwise add to the 10 ms of the second.
		Application->getTimer()->tick();
		Application->beginLoop();
		Recorder->Updates.clear();
		Recorder->Draws = 0;
		Clock->Sleeps.clear();

		Clock->Now += c.Elapsed;
		Application->runPass();
		EXPECT_EQ(Recorder->Updates, c.Updates);
		// However many updates a pass posts, it draws once, and a pass without an update does not
		// draw.
		EXPECT_EQ(Recorder->Draws, c.Updates.empty() ? 0 : 1);
		EXPECT_EQ(Clock->Sleeps, c.Sleeps);

		if (!c.Updates.empty()) {
			// what was carried plus the rest of a step makes exactly one step
			Recorder->Updates.clear();
			// In the row of 40 ms, two steps of 15 use up 30 and 10 are carried, so 5 ms more
			// complete the next step.
			Clock->Now += c.Step - c.Carried;
			Application->runPass();
			EXPECT_EQ(Recorder->Updates, std::vector<int>{static_cast<int>(c.Step)});
		}
	}
}

// The loop sends its update and draw events again each frame; one that a
// listener keeps is left as it was and the loop makes a new one.
TEST_F(CApplicationTest, AKeptUpdateOrDrawEventIsNeverSentAgain)
{
	std::vector<CSmartPointer<CEvent>> kept;
	std::vector<int> keptElapsed;
	// Addresses to compare, not references. The kept events stay alive, so their addresses cannot
	// be reused by new events and a match would mean an event was sent again.
	std::vector<CEvent*> seen;
	Recorder->Hook = [&](CEvent* event) {
		seen.push_back(event);
		if (seen.size() == 1 || seen.size() == 2) {
			// Constructing the pointer from the event takes a reference of its own, unlike adopt;
			// this is what keeping an event means to the loop.
			kept.emplace_back(event);
			if (auto* update = dynamic_cast<CEventSystemFlowUpdate*>(event))
				keptElapsed.push_back(update->getElapsedMs());
		}
	};
	Application->setUpdateStep(10);
	Application->setMinFrameTime(10);
	Application->beginLoop();
	for (uint32_t elapsed : {10u, 10u, 10u}) {
		Clock->Now += elapsed;
		Application->runPass();
	}
	Clock->Now += 35;
	Application->runPass();
	// Events 0 and 1 are the first frame's update and draw, both kept; 2 and 3 are the second
	// frame's, 4 and 5 the third's. The 35 ms of the last pass give three updates and a draw, 6 to
	// 9.
	ASSERT_EQ(seen.size(), 10u); // 1+1, 1+1, 1+1, 3+1
	ASSERT_EQ(kept.size(), 2u);
	for (size_t i = 2; i < seen.size(); ++i)
		EXPECT_TRUE(seen[i] != kept[0].get() && seen[i] != kept[1].get()) << "event " << i;
	// The value read at delivery must still be there after later frames.
	EXPECT_EQ(static_cast<CEventSystemFlowUpdate*>(kept[0].get())->getElapsedMs(), keptElapsed[0]);
	EXPECT_EQ(Recorder->Updates, (std::vector<int>{10, 10, 10, 10, 10, 10}));
	EXPECT_EQ(Recorder->Draws, 4);
	// not kept: the second frame's events are those of the third
	EXPECT_EQ(seen[2], seen[4]);
	EXPECT_EQ(seen[3], seen[5]);
}

TEST_F(CApplicationTest, InactiveWindowDrawsOnceAndSleeps200WithTheClockStopped)
{
	Application->beginLoop();
	Windows->post(WM_ACTIVATEAPP, 0);
	Application->runPass(); // takes the message and does nothing else
	EXPECT_EQ(Recorder->Draws, 0);
	EXPECT_FALSE(Application->isWindowActive());

	Clock->Now += 50;
	Clock->Sleeps.clear();
	Application->runPass();
	// The 50 ms bring no update while the window is inactive; they count only after it is active
	// again.
	EXPECT_TRUE(Recorder->Updates.empty());
	EXPECT_EQ(Recorder->Draws, 1);
	EXPECT_EQ(Clock->Sleeps, std::vector<uint32_t>{200});
	EXPECT_TRUE(Application->getTimer()->isStopped());

	// reactivated: the 50 ms before the clock stopped count, the time
	// spent inactive does not
	Windows->post(WM_ACTIVATEAPP, 1);
	Application->runPass();
	Clock->Now += 15;
	Application->runPass();
	EXPECT_EQ(Recorder->Updates, (std::vector<int>{15, 15, 15}));
}

TEST_F(CApplicationTest, MinimisedWindowIsNeitherUpdatedNorDrawn)
{
	Application->beginLoop();
	Windows->post(WM_SIZE, SIZE_MINIMIZED);
	// A second message for the second pass to take, since a minimised window's loop waits for one.
	Windows->post(WM_ERASEBKGND);
	Clock->Now += 100;
	Application->runPass();
	Application->runPass(); // waits for, and takes, the next message
	EXPECT_TRUE(Recorder->Updates.empty());
	EXPECT_EQ(Recorder->Draws, 0);
	EXPECT_TRUE(Application->isRunning());

	Windows->post(WM_SIZE, SIZE_RESTORED, platform::makePointParam(800, 600));
	Application->runPass();
	Clock->Now += 15;
	Application->runPass();
	// Only that updates resume is checked, not how many follow from the time spent minimised.
	EXPECT_FALSE(Recorder->Updates.empty());
	EXPECT_EQ(Recorder->Draws, 1);
}

TEST_F(CApplicationTest, ConsumedCloseRequestKeepsTheWindowOtherwiseTheLoopEnds)
{
	Recorder->Consume = true;
	// The hook runs before Consume is read and after the request is counted, so the first close
	// request is consumed and the second is not.
	Recorder->Hook = [this](CEvent* event) {
		// only the close request is consumed
		Recorder->Consume = event->getTypeId() == CEventSystemFlowCloseRequest::TypeId && Recorder->CloseRequests == 1;
	};
	Windows->post(WM_SYSCOMMAND, SC_CLOSE);
	Application->beginLoop();
	Application->runPass();
	EXPECT_EQ(Recorder->CloseRequests, 1);
	// The first request was consumed, so the window still exists and no destroy event was sent.
	EXPECT_NE(Windows->Window, 0u);
	EXPECT_EQ(Recorder->Destroys, 0);

	Windows->post(WM_SYSCOMMAND, SC_CLOSE);
	EXPECT_TRUE(Application->run());
	EXPECT_EQ(Recorder->CloseRequests, 2);
	EXPECT_EQ(Recorder->Destroys, 1);
	EXPECT_EQ(Windows->Window, 0u);
	EXPECT_TRUE(Log.contains("SC_CLOSE command received", ELL_INFORMATION));
	EXPECT_TRUE(Log.contains("WM_DESTROY command received", ELL_INFORMATION));
}

TEST_F(CApplicationTest, CloseWhileMinimisedEndsTheLoop)
{
	// Both messages are waiting before the loop starts: the close request must get through
	// although a minimised window is neither updated nor drawn.
	Windows->post(WM_SIZE, SIZE_MINIMIZED);
	Windows->post(WM_SYSCOMMAND, SC_CLOSE);
	EXPECT_TRUE(Application->run());
	EXPECT_FALSE(Application->isRunning());
	EXPECT_EQ(Recorder->Destroys, 1);
}

// The null driver without a window: the loop runs on the clock with nothing
// to wait for, and ends at closeDevice or at a signal's close request.
class CHeadlessApplicationTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// DriverType keeps its default, which makes no window; the check of the handle below
		// confirms it.
		SApplicationParameters parameters;
		parameters.WindowSystem = Windows.get();
		parameters.Clock = Clock.get();
		Application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
		ASSERT_TRUE(Application);
		ASSERT_EQ(Application->getWindowHandle(), 0u);
		Application->setUpdateStep(10);
		Application->setMinFrameTime(10);
		Application->addEventListener(Recorder.get(), 0);
	}

	// Members are destroyed in reverse order, so the application goes before the clock, the window
	// system and the log capture.
	test::CScopedLogCapture Log;
	CSmartPointer<test::CFakeWindowSystem> Windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
	CSmartPointer<test::CFakeClock> Clock = CSmartPointer<test::CFakeClock>::adopt(new test::CFakeClock());
	CSmartPointer<CApplication> Application;
	CSmartPointer<CFlowRecorder> Recorder = CSmartPointer<CFlowRecorder>::adopt(new CFlowRecorder());
};

TEST_F(CHeadlessApplicationTest, RunsOnTheClockUntilCloseDevice)
{
	Recorder->Hook = [this](CEvent*) {
		if (Recorder->Updates.size() == 30)
			Application->closeDevice();
	};
	EXPECT_TRUE(Application->run());
	EXPECT_EQ(Recorder->Updates.size(), 30u);
	// Each pass here is one update and one draw. The device is closed within the 30th update, so
	// that pass no longer draws.
	EXPECT_EQ(Recorder->Draws, 29);
	EXPECT_FALSE(Application->isRunning());
}

TEST_F(CHeadlessApplicationTest, ASignalIsACloseRequestThatEndsTheLoopUnlessConsumed)
{
	// The second signal runs the loop of the same application again, so a loop that has ended must
	// be able to start anew.
	for (int signal : {SIGTERM, SIGINT}) {
		SCOPED_TRACE(signal);
		Recorder->Updates.clear();
		Recorder->CloseRequests = 0;
		Recorder->Destroys = 0;
		Recorder->Hook = [this, signal](CEvent* event) {
			// the first request is refused, as a listener may refuse a window's
			Recorder->Consume = event->getTypeId() == CEventSystemFlowCloseRequest::TypeId && Recorder->CloseRequests == 1;
			// The event type matters: the update count is still 10 when the draw of the same pass
			// arrives, and would raise the signal a second time. The request after update 10 is
			// refused, the one after update 20 ends the loop.
			if (event->getTypeId() == CEventSystemFlowUpdate::TypeId &&
				(Recorder->Updates.size() == 10 || Recorder->Updates.size() == 20))
				std::raise(signal);
		};
		EXPECT_TRUE(Application->run());
		EXPECT_EQ(Recorder->CloseRequests, 2);
		EXPECT_EQ(Recorder->Destroys, 1);
		EXPECT_EQ(Recorder->Updates.size(), 20u);
		EXPECT_FALSE(Application->isRunning());
		EXPECT_TRUE(Log.contains("Asked to close by a signal", ELL_INFORMATION));
		// the handlers of before are back once the loop has ended
		struct sigaction current = {};
		// With no new action given, sigaction only reads the current one.
		sigaction(signal, nullptr, &current);
		EXPECT_EQ(current.sa_handler, SIG_DFL);
	}
}

TEST_F(CApplicationTest, ListenersAreAskedByPriorityAndMaskUntilOneConsumes)
{
	std::vector<std::string> order;
	// Added out of order on purpose of the check: lower numbers are asked first, whatever the
	// order of adding. The fixture's own recorder also hears the draw but has no list to write to.
	auto late = addRecorder("late", 5, order);
	auto early = addRecorder("early", -3, order);
	auto middle = addRecorder("middle", 2, order);
	auto deaf = addRecorder("deaf", 1, order);
	deaf->setMask(0);
	deliverDraw();
	EXPECT_EQ(order, (std::vector<std::string>{"early", "middle", "late"}));

	order.clear();
	middle->Consume = true;
	deliverDraw();
	EXPECT_EQ(order, (std::vector<std::string>{"early", "middle"}));
}

// Equal priorities have no order among themselves: each is asked once, in
// its place between the lower and the higher priorities.
TEST_F(CApplicationTest, EqualPrioritiesAreBothDelivered)
{
	std::vector<std::string> order;
	auto last = addRecorder("last", 4, order);
	auto a = addRecorder("a", 3, order);
	auto b = addRecorder("b", 3, order);
	auto first = addRecorder("first", 2, order);
	deliverDraw();
	EXPECT_EQ(order.size(), 4u);
	// The iterators below need at least two entries, so a shorter list must stop the test here.
	ASSERT_GE(order.size(), 4u);
	EXPECT_EQ(order.front(), "first");
	EXPECT_EQ(order.back(), "last");
	std::vector<std::string> equal(order.begin() + 1, order.end() - 1);
	// Sorted before comparing, because either of the two may have been asked first.
	std::sort(equal.begin(), equal.end());
	EXPECT_EQ(equal, (std::vector<std::string>{"a", "b"}));
}

TEST_F(CApplicationTest, AddingARegisteredListenerIsRefusedWithoutAReference)
{
	EXPECT_FALSE(Application->addEventListener(Recorder.get(), 7));
	EXPECT_FALSE(Application->addEventListener(nullptr, 0));
	// One reference is the fixture's, the other the application's from SetUp; a third would mean
	// that the refused call had taken one.
	EXPECT_EQ(Recorder->getReferenceCount(), 2);
}

TEST_F(CApplicationTest, ChangesDuringADeliveryWaitForTheOutermostOne)
{
	std::vector<std::string> order;
	auto first = addRecorder("first", 1, order);
	auto second = addRecorder("second", 2, order);
	auto added = CSmartPointer<CFlowRecorder>::adopt(new CFlowRecorder("added", &order));
	// Only the first run of the hook starts an inner delivery; without the count each delivery
	// would start another without end.
	int nested = 0;
	first->Hook = [&](CEvent*) {
		Application->removeEventListener(first.get());
		Application->addEventListener(added.get(), 0);
		if (nested++ == 0) {
			deliverDraw(); // nested: the changes must not apply yet
		}
	};
	deliverDraw();
	// the nested delivery and the outer one both still saw "first" and not "added"
	EXPECT_EQ(order, (std::vector<std::string>{"first", "first", "second", "second"}));
	// With the outer delivery over, the removal has been applied and only the test's own reference
	// is left.
	EXPECT_EQ(first->getReferenceCount(), 1);

	order.clear();
	first->Hook = nullptr;
	deliverDraw();
	EXPECT_EQ(order, (std::vector<std::string>{"added", "second"}));
}

TEST_F(CApplicationTest, RemovedAndAddedAgainInOneDeliveryStaysRegistered)
{
	std::vector<std::string> order;
	auto flip = addRecorder("flip", 1, order);
	auto twice = CSmartPointer<CFlowRecorder>::adopt(new CFlowRecorder("twice", &order));
	flip->Hook = [&](CEvent*) {
		Application->removeEventListener(flip.get());
		// Accepted because the removal is already pending, although the listener is still being
		// asked in this delivery.
		EXPECT_TRUE(Application->addEventListener(flip.get(), 1));
		EXPECT_TRUE(Application->addEventListener(twice.get(), 4));
		// A listener still waiting to be added counts as registered, so adding it twice is
		// refused.
		EXPECT_FALSE(Application->addEventListener(twice.get(), 4));
	};
	deliverDraw();
	flip->Hook = nullptr;
	order.clear();
	deliverDraw();
	EXPECT_EQ(order, (std::vector<std::string>{"flip", "twice"}));
	// The test's reference and one of the application's: the refused second call has taken none.
	EXPECT_EQ(twice->getReferenceCount(), 2);
}

TEST_F(CApplicationTest, SettingsHaveTheEngineDefaults)
{
	CPropertyContainer* settings = Application->getSettings();
	ASSERT_NE(settings, nullptr);
	EXPECT_EQ(settings->getStringW("PublisherName"), L"Tarnvale");
	EXPECT_EQ(settings->getStringW("TitleName"), L"Korvix Sample");
	EXPECT_EQ(settings->getStringW("TitleCaption"), L"Korvix Sample");
	EXPECT_EQ(settings->getStringW("AssetsFolder"), L"assets");
	EXPECT_EQ(settings->getStringW("AssetsCryptKey"), L"");
	EXPECT_EQ(Windows->Title, L"Korvix Sample");
}

TEST_F(CApplicationTest, OpenUrlRefusesWhatIsNotAWebAddress)
{
	// Other schemes, a plain file name, a space within the address, a leading dash and an empty
	// text. All are refused, so the test opens nothing on the machine.
	const wchar_t* refused[] = {L"file:///etc/passwd", L"notes.txt", L"javascript:alert(1)", L"http://a b",
		L"-http://x", L""};
	for (const wchar_t* text : refused) {
		// Each text starts with an empty log, so the single warning checked below is its own.
		Log.sink().Lines.clear();
		EXPECT_FALSE(Application->openUrl(text));
		ASSERT_EQ(Log.sink().Lines.size(), 1u);
		EXPECT_EQ(Log.sink().Lines[0].Text, "Unable to open URL");
		EXPECT_EQ(Log.sink().Lines[0].Source, toUtf8(text));
		EXPECT_EQ(Log.sink().Lines[0].Level, ELL_WARNING);
	}
}

TEST(CApplicationCreation, FailsWithoutAnyVideoDriverAndLogsEachStep)
{
	test::CScopedLogCapture log;
	auto windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
	windows->FailWindow = true;
	// The null driver fails as well, which leaves nothing to fall back to, and the result is a
	// null pointer with nothing to release.
	windows->FailingDrivers = {irr::video::EDT_OPENGL, irr::video::EDT_BURNINGSVIDEO, irr::video::EDT_NULL};
	SApplicationParameters parameters;
	parameters.DriverType = EDT_OPENGL_DRIVER;
	parameters.WindowSystem = windows.get();
	EXPECT_EQ(createApplication(parameters), nullptr);
	EXPECT_TRUE(log.contains("Could not create OpenGL driver.", ELL_ERROR));
	EXPECT_TRUE(log.contains("closeDevice() was called", ELL_INFORMATION));
}

TEST(CApplicationCreation, OpenGLFallsBackToBurningsVideo)
{
	test::CScopedLogCapture log;
	auto windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
	windows->FailingDrivers = {irr::video::EDT_OPENGL};
	SApplicationParameters parameters;
	// Direct3D 9 is asked for, yet OpenGL is what is tried and reported as failed before the
	// software driver takes over.
	parameters.DriverType = EDT_DIRECT3D9_DRIVER;
	parameters.WindowSystem = windows.get();
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	ASSERT_TRUE(application);
	EXPECT_EQ(windows->CreatedDrivers, std::vector<int>{irr::video::EDT_BURNINGSVIDEO});
	EXPECT_TRUE(log.contains("Could not create OpenGL driver.", ELL_ERROR));
}

TEST(CApplicationCreation, UnknownDriverTypeIsRefused)
{
	test::CScopedLogCapture log;
	auto windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
	SApplicationParameters parameters;
	parameters.DriverType = 9;
	parameters.WindowSystem = windows.get();
	EXPECT_EQ(createApplication(parameters), nullptr);
	EXPECT_TRUE(log.contains("Unable to create video driver of unknown type.", ELL_ERROR));
	// The window had already been made when the driver type was refused, so it has to be destroyed
	// again.
	EXPECT_EQ(windows->WindowsDestroyed, 1);
}

} // namespace
} // namespace korvix
