/*
 * Drives an application and its window with messages from a fake window system and checks what
 * comes out: the events a listener hears, the answer given to the system, log lines and the fake's
 * own state. The fixture's start() builds the application around a fake clock and the fake window
 * system, and send() addresses a message to the fake's window and returns its answer at once.
 * Tests of size, icon, gamma and focus change the fake's fields and look at what the application
 * made of them. Where work is left to the main loop, a test calls beginLoop() once and then
 * runPass(). The last two tests leave the application out and give a CApplicationWindow a
 * recording host instead.
 */
#include "engine/app/CApplication.h"
#include "engine/app/CApplicationWindow.h"
#include "engine/platform/CCursorControl.h"
#include "engine/core/SystemEvents.h"
#include "engine/platform/ProgramFolder.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CFakePlatform.h"
#include "tests/support/CRecordingListener.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace korvix::test {
namespace {

using namespace platform;

// The Window field is not set here, since the handle is known only once a window exists. send()
// fills it in for the fixture's tests; the tests of the window alone do so by hand before they
// dispatch.
SWindowMessage message(uint32_t id, uint64_t wParam = 0, int64_t lParam = 0)
{
	SWindowMessage result;
	result.Message = id;
	result.WParam = wParam;
	result.LParam = lParam;
	return result;
}

// The character and the Shift and Control states travel in the message, so a test can release a
// key with other states than it was pressed with.
SWindowMessage key(uint32_t id, int keyCode, wchar_t character, bool shift = false, bool control = false)
{
	SWindowMessage result = message(id, static_cast<uint64_t>(keyCode));
	result.Character = character;
	result.Shift = shift;
	result.Control = control;
	return result;
}

// The application gets raw pointers to the fakes while the fixture keeps references of its own, so
// a test can look into them at any time. TearDown() lets the application go while the clock and
// the window system still exist.
class CApplicationWindowTest : public ::testing::Test
{
protected:
	// Not done in SetUp(), because a test chooses the mode and the table test needs a new
	// application for each row. The listener joins after creation, so what is sent out while the
	// window is being made does not reach it.
	void start(bool fullScreen = false)
	{
		Clock = CSmartPointer<CFakeClock>::adopt(new CFakeClock());
		Windows = CSmartPointer<CFakeWindowSystem>::adopt(new CFakeWindowSystem());
		SApplicationParameters parameters;
		parameters.DriverType = EDT_OPENGL_DRIVER;
		parameters.FullScreen = fullScreen;
		parameters.WindowSystem = Windows.get();
		parameters.Clock = Clock.get();
		App = CSmartPointer<CApplication>::adopt(createApplication(parameters));
		ASSERT_TRUE(App);
		Listener = CSmartPointer<CRecordingListener>::adopt(new CRecordingListener());
		App->addEventListener(Listener.get(), 0);
	}

	// Must stand being called twice: the table test calls it after each row and the test framework
	// once more at the end. The second call finds App null and does nothing to it.
	void TearDown() override
	{
		if (App)
			App->removeEventListener(Listener.get());
		App = nullptr;
	}

	// Takes the message by value, so the caller's copy keeps its unset window and can be sent
	// again to the window of a later application.
	int64_t send(SWindowMessage sent)
	{
		sent.Window = Windows->Window;
		return Windows->dispatchMessage(sent);
	}

	irr::core::dimension2d<irr::u32> screenSize() const { return App->getVideoDriver()->getScreenSize(); }

	// Declared first and therefore destroyed last, so it catches lines from the making of the
	// application up to its end.
	CScopedLogCapture Log;
	CSmartPointer<CFakeClock> Clock;
	CSmartPointer<CFakeWindowSystem> Windows;
	CSmartPointer<CApplication> App;
	CSmartPointer<CRecordingListener> Listener;
};

// One row of the table. Before holds messages that bring the window into the wanted state; Events
// lists what the listener must record for Message alone, written as the type number followed by
// the event's values.
struct SMessageCase
{
	const char* Name;
	bool FullScreen;
	std::vector<SWindowMessage> Before;
	SWindowMessage Message;
	std::vector<std::string> Events;
	int64_t Answer;
	bool ActiveAfter;
};

// A key release reports the states of its press: A pressed with Shift and released without still
// gives "33 'A' 65 shift", and a plain press released with Shift held gives no shift. Painting
// posts an event only for an inactive window that is not full screen, as the three paint rows
// show.
TEST_F(CApplicationWindowTest, MessagesBecomeEvents)
{
	// Wheel messages carry screen coordinates, while move and button messages carry client ones.
	// This point must therefore arrive as (110 - 100, 60 - 50) = (10, 10).
	const int64_t screenPoint = makePointParam(110, 60); // the fake's client area starts at (100, 50)
	const SWindowMessage minimise = message(WM_SIZE, SIZE_MINIMIZED);
	const SWindowMessage deactivate = message(WM_ACTIVATEAPP, 0);
	// A wheel delta of 120 is one notch, so -60 gives -0.50, and x 90 lies ten pixels left of the
	// client area, giving -10. The 0x10000 in an activation row sets the high word of wParam,
	// which marks a minimised window, so the event carries 0 although the low word says active.
	// The system uses the low four bits of a WM_SYSCOMMAND parameter itself, hence the monitor row
	// that sets one of them. The full-screen rows that answer 1 are commands that would move,
	// resize or open the menu of the window.
	const std::vector<SMessageCase> cases = {
		{"destroy", false, {}, message(WM_DESTROY), {"20"}, 0, true},
		{"minimise", false, {}, minimise, {}, 0, false},
		{"hidden by a maximised window", false, {}, message(WM_SIZE, SIZE_MAXHIDE), {}, 0, false},
		{"restore", false, {minimise}, message(WM_SIZE, SIZE_RESTORED), {}, 0, true},
		{"erase background", false, {}, message(WM_ERASEBKGND), {}, 0, true},
		{"activate", false, {}, message(WM_ACTIVATE, WA_ACTIVE), {"17 1"}, 0, true},
		{"activate by click", false, {}, message(WM_ACTIVATE, WA_CLICKACTIVE), {"17 1"}, 0, true},
		{"activate while minimised", false, {}, message(WM_ACTIVATE, WA_ACTIVE | 0x10000), {"17 0"}, 0, true},
		{"deactivate window", false, {}, message(WM_ACTIVATE, WA_INACTIVE), {"17 0"}, 0, true},
		{"paint while active", false, {}, message(WM_PAINT), {}, 0, true},
		{"paint while inactive", false, {deactivate}, message(WM_PAINT), {"15"}, 0, false},
		{"paint inactive full screen", true, {deactivate}, message(WM_PAINT), {}, 0, false},
		{"application activated", false, {deactivate}, message(WM_ACTIVATEAPP, 1), {"18 1"}, 0, true},
		{"application deactivated", false, {}, deactivate, {"18 0"}, 0, false},
		{"hit test windowed", false, {}, message(WM_NCHITTEST), {}, 0, true},
		{"hit test full screen", true, {}, message(WM_NCHITTEST), {}, HTCLIENT, true},
		{"Shift+A", false, {}, key(WM_KEYDOWN, 'A', L'A', true), {"32 'A' 65 shift"}, 0, true},
		{"Esc", false, {}, key(WM_KEYDOWN, 27, 27), {"32 27 27"}, 0, true},
		{"Tab", false, {}, key(WM_KEYDOWN, 9, L'\t'), {"32 9 9"}, 0, true},
		{"arrow", false, {}, key(WM_KEYDOWN, 37, 0), {"32 0 37"}, 0, true},
		{"Delete", false, {}, key(WM_KEYDOWN, 46, 0), {"32 0 46"}, 0, true},
		{"Control+C", false, {}, key(WM_KEYDOWN, 'C', 0, false, true), {"32 0 67 control"}, 0, true},
		{"key-up keeps the press's states", false, {key(WM_KEYDOWN, 'A', L'A', true)}, key(WM_KEYUP, 'A', L'A'),
			{"33 'A' 65 shift"}, 0, true},
		{"key-up after a plain press", false, {key(WM_KEYDOWN, 'A', L'a')}, key(WM_KEYUP, 'A', L'a', true),
			{"33 'a' 65"}, 0, true},
		{"system key", false, {}, key(WM_SYSKEYDOWN, 'A', 0), {}, 0, true},
		{"screen saver", false, {}, message(WM_SYSCOMMAND, SC_SCREENSAVE), {}, 0, true},
		{"monitor power, low bits set", false, {}, message(WM_SYSCOMMAND, SC_MONITORPOWER | 2), {}, 0, true},
		{"mouse move", false, {}, message(WM_MOUSEMOVE, 0, makePointParam(10, 20)), {"21 10 20"}, 0, true},
		{"mouse move while minimised", false, {minimise}, message(WM_MOUSEMOVE, 0, makePointParam(10, 20)), {}, 0,
			false},
		{"left down", false, {}, message(WM_LBUTTONDOWN, 0, makePointParam(1, 2)), {"22 1 2"}, 0, true},
		{"right down", false, {}, message(WM_RBUTTONDOWN, 0, makePointParam(3, 4)), {"23 3 4"}, 0, true},
		{"middle down", false, {}, message(WM_MBUTTONDOWN, 0, makePointParam(5, 6)), {"24 5 6"}, 0, true},
		{"left up", false, {}, message(WM_LBUTTONUP, 0, makePointParam(1, 2)), {"25 1 2"}, 0, true},
		{"right up", false, {}, message(WM_RBUTTONUP, 0, makePointParam(3, 4)), {"26 3 4"}, 0, true},
		{"middle up", false, {}, message(WM_MBUTTONUP, 0, makePointParam(5, 6)), {"27 5 6"}, 0, true},
		{"wheel away from the user", false, {}, message(WM_MOUSEWHEEL, makeWheelParam(120), screenPoint),
			{"31 10 10 +1.00"}, 0, true},
		{"wheel towards the user", false, {}, message(WM_MOUSEWHEEL, makeWheelParam(-120), screenPoint),
			{"31 10 10 -1.00"}, 0, true},
		{"wheel half a notch, left of the window", false, {},
			message(WM_MOUSEWHEEL, makeWheelParam(-60), makePointParam(90, 60)), {"31 -10 10 -0.50"}, 0, true},
		{"wheel while inactive", false, {deactivate}, message(WM_MOUSEWHEEL, makeWheelParam(120), screenPoint), {},
			0, false},
		{"system menu key windowed", false, {}, message(WM_SYSCOMMAND, SC_KEYMENU), {}, 0, true},
		{"system menu key full screen", true, {}, message(WM_SYSCOMMAND, SC_KEYMENU), {}, 1, true},
		{"move full screen", true, {}, message(WM_SYSCOMMAND, SC_MOVE), {}, 1, true},
		{"size full screen", true, {}, message(WM_SYSCOMMAND, SC_SIZE), {}, 1, true},
		{"maximise full screen", true, {}, message(WM_SYSCOMMAND, SC_MAXIMIZE), {}, 1, true},
		{"other command", true, {}, message(WM_SYSCOMMAND, SC_RESTORE), {}, 0, true},
		{"other message", false, {}, message(0x0400), {}, 0, true},
	};
	for (const SMessageCase& row : cases) {
		SCOPED_TRACE(row.Name);
		start(row.FullScreen);
		// start() makes a new listener, so the flag has to be set again for each row.
		Listener->RecordFlow = true;
		for (const SWindowMessage& before : row.Before)
			send(before);
		// Drops what the preparing messages caused. Otherwise a row that begins with the
		// deactivation would also hold its "18 0".
		Listener->Events.clear();
		Listener->TypeIds.clear();
		EXPECT_EQ(send(row.Message), row.Answer);
		EXPECT_EQ(Listener->Events, row.Events);
		// The state follows the size messages and WM_ACTIVATEAPP. The WM_ACTIVATE rows post an
		// event and leave it as it was.
		EXPECT_EQ(App->isWindowActive(), row.ActiveAfter);
		// The row's application has to go before the next start() replaces the clock and window
		// system it points to.
		TearDown();
	}
}

// Windows keeps the thread in a loop of its own while the user drags a window. The command is let
// through with answer 0, and the timer is stopped; in full screen the table above expects the
// answer 1 instead.
TEST_F(CApplicationWindowTest, MoveCommandStopsTheClockAndLogs)
{
	start();
	EXPECT_FALSE(App->getTimer()->isStopped());
	EXPECT_EQ(send(message(WM_SYSCOMMAND, SC_MOVE)), 0);
	EXPECT_TRUE(App->getTimer()->isStopped());
	EXPECT_TRUE(Log.contains("SC_MOVE command received", ELL_INFORMATION));
}

// The window counts pressed buttons and holds the mouse capture until the count is back at 0: two
// presses make 2, the left release leaves 1 and keeps the capture, the right release gives it
// back.
TEST_F(CApplicationWindowTest, CaptureIsHeldWhileAnyButtonIsDown)
{
	start();
	send(message(WM_LBUTTONDOWN, 0, makePointParam(10, 10)));
	send(message(WM_RBUTTONDOWN, 0, makePointParam(10, 10)));
	EXPECT_EQ(Windows->Capture, Windows->Window);
	// released left of the window while captured: a negative x
	send(message(WM_LBUTTONUP, 0, makePointParam(-20, 30)));
	EXPECT_EQ(Windows->Capture, Windows->Window);
	send(message(WM_RBUTTONUP, 0, makePointParam(-20, 30)));
	EXPECT_EQ(Windows->Capture, 0u);
	// Coordinates are signed 16-bit halves of lParam. Read without a sign, -20 would come out as
	// 65516.
	EXPECT_EQ(Listener->eventsOf({25, 26}), (std::vector<std::string>{"25 -20 30", "26 -20 30"}));

	// a release without a press leaves the count at 0, not below
	send(message(WM_MBUTTONUP));
	send(message(WM_LBUTTONDOWN));
	// With a count of -1 after the stray release, this press would only bring it to 0.
	EXPECT_EQ(Windows->Capture, Windows->Window);
	send(message(WM_LBUTTONUP));
	EXPECT_EQ(Windows->Capture, 0u);
}

// The count is 1 when the capture goes. The right press must start again at 1, so that its release
// reaches 0 and frees the mouse; a count carried on would go 2, then 1, and keep the capture.
TEST_F(CApplicationWindowTest, LostCaptureForgetsTheButtonsHeldDown)
{
	start();
	send(message(WM_LBUTTONDOWN));
	Windows->Capture = 0; // taken by another program
	send(message(WM_RBUTTONDOWN));
	send(message(WM_RBUTTONUP));
	EXPECT_EQ(Windows->Capture, 0u);
}

// send() handles just the one message. The size message that follows from minimising waits in the
// queue until a pass fetches it, which is why the queue is checked after runPass().
TEST_F(CApplicationWindowTest, DeactivationInFullScreenMinimises)
{
	start(true);
	send(message(WM_ACTIVATEAPP, 0));
	EXPECT_TRUE(Windows->Minimized);
	// the system's answer, a minimised size, hides the window from the loop
	App->beginLoop();
	App->runPass();
	EXPECT_TRUE(Windows->Queue.empty());
	EXPECT_TRUE(App->isWindowMinimized());
	EXPECT_TRUE(Log.contains("Application deactivated.", ELL_INFORMATION));
}

TEST_F(CApplicationWindowTest, DeactivationWindowedDoesNotMinimise)
{
	start();
	send(message(WM_ACTIVATEAPP, 0));
	EXPECT_FALSE(Windows->Minimized);
}

// One side that is too small is enough, here a width of 1 beside a height of 300. The message
// carries no size in lParam, so the logged numbers come from the client area, and the driver keeps
// its 800 by 600.
TEST_F(CApplicationWindowTest, TinyClientAreaIsIgnoredAndLogged)
{
	start();
	App->beginLoop();
	Windows->ClientWidth = 1;
	Windows->ClientHeight = 300;
	send(message(WM_SIZE, SIZE_RESTORED));
	App->runPass();
	EXPECT_TRUE(Log.contains("Ignoring resize operation to (1 300)", ELL_INFORMATION));
	EXPECT_EQ(screenSize(), irr::core::dimension2d<irr::u32>(800, 600));
}

// Without setResizable() a new size is noticed and logged, then the window is set back to the size
// it was created with and the driver's size does not change.
TEST_F(CApplicationWindowTest, FixedSizeWindowIsPutBack)
{
	start();
	App->beginLoop();
	Windows->ClientWidth = 900;
	Windows->ClientHeight = 700;
	send(message(WM_SIZE, SIZE_RESTORED));
	App->runPass();
	EXPECT_TRUE(Log.contains("Resizing window (900 700)", ELL_INFORMATION));
	EXPECT_EQ(Windows->ClientWidth, 800);
	EXPECT_EQ(Windows->ClientHeight, 600);
	EXPECT_EQ(screenSize(), irr::core::dimension2d<irr::u32>(800, 600));
}

// The same change as in the test above, but now the driver follows the window.
TEST_F(CApplicationWindowTest, ResizableWindowTakesTheNewSize)
{
	start();
	App->setResizable(true);
	EXPECT_TRUE(Windows->Resizable);
	App->beginLoop();
	Windows->ClientWidth = 900;
	Windows->ClientHeight = 700;
	send(message(WM_SIZE, SIZE_MAXIMIZED));
	App->runPass();
	EXPECT_EQ(Windows->ClientWidth, 900);
	EXPECT_EQ(screenSize(), irr::core::dimension2d<irr::u32>(900, 700));
}

TEST_F(CApplicationWindowTest, ResizableStyleThatCannotBeSetIsLogged)
{
	start();
	Windows->FailStyle = true;
	App->setResizable(true);
	EXPECT_TRUE(Log.contains("Could not change window style.", ELL_WARNING));
	// the size is still applied
	EXPECT_EQ(Windows->ClientWidth, 800);
}

TEST_F(CApplicationWindowTest, FullScreenCannotBeMadeResizable)
{
	start(true);
	App->setResizable(true);
	EXPECT_FALSE(Windows->Resizable);
}

// Entry i of a straight ramp is i * 257, so entry 128 is 32896 and entry 255 is 65535. Reading
// back works the gamma out of whole-number entries, hence the tolerance of 0.01.
TEST_F(CApplicationWindowTest, GammaRampsGoThroughTheWindowSystemAndBack)
{
	start();
	ASSERT_TRUE(App->setGammaRamp(2.f, 1.f, 0.5f, 0.f, 0.f));
	EXPECT_EQ(Windows->Gamma[1][0], 0);
	EXPECT_EQ(Windows->Gamma[1][128], 32896); // gamma 1: a straight line
	EXPECT_EQ(Windows->Gamma[1][255], 65535);
	// Brightness and contrast start at 9 so that the zeros expected below can only have been
	// written by the call.
	float red = 0, green = 0, blue = 0, brightness = 9, contrast = 9;
	ASSERT_TRUE(App->getGammaRamp(red, green, blue, brightness, contrast));
	EXPECT_NEAR(red, 2.f, 0.01f);
	EXPECT_NEAR(green, 1.f, 0.01f);
	EXPECT_NEAR(blue, 0.5f, 0.01f);
	EXPECT_EQ(brightness, 0.f);
	EXPECT_EQ(contrast, 0.f);

	// brightness lifts the whole ramp, clamped at the top
	ASSERT_TRUE(App->setGammaRamp(1.f, 1.f, 1.f, 1.f, 0.f));
	// A brightness of 1 adds 16384 to each entry: the first goes from 0 to 16384, while the last
	// would pass 65535 and is held there.
	EXPECT_EQ(Windows->Gamma[0][0], 16384);
	EXPECT_EQ(Windows->Gamma[0][255], 65535);

	Windows->FailGamma = true;
	EXPECT_FALSE(App->setGammaRamp(1.f, 1.f, 1.f, 0.f, 0.f));
	EXPECT_FALSE(App->getGammaRamp(red, green, blue, brightness, contrast));
}

// No message is sent between the two checks, so the answer has to come from the window system at
// the time of the call.
TEST_F(CApplicationWindowTest, FocusIsTheWindowSystemsKeyboardFocus)
{
	start();
	EXPECT_TRUE(App->isWindowFocused());
	Windows->Focus = 0;
	EXPECT_FALSE(App->isWindowFocused());
}

// No mouse message is sent: the pass itself asks for the cursor and converts from screen to client
// coordinates, (130 - 100, 70 - 50) = (30, 20).
TEST_F(CApplicationWindowTest, MainLoopKeepsTheCursorPositionCurrent)
{
	start();
	CCursorControl* cursor = App->getCursorControl();
	ASSERT_TRUE(cursor);
	Windows->CursorX = 130;
	Windows->CursorY = 70;
	App->beginLoop();
	App->runPass();
	EXPECT_EQ(cursor->getPosition(), irr::core::position2d<int>(30, 20));
}

// The picture must be on disk before start(), as the icon is set while the application is made.
// Its sides differ so that swapped width and height would be noticed.
TEST_F(CApplicationWindowTest, WindowIconIsThePictureBesideTheProgram)
{
	const std::string path = getProgramFolder() + "/icon.png";
	{
		irr::IrrlichtDevice* device = irr::createDevice(irr::video::EDT_NULL);
		ASSERT_TRUE(device);
		irr::video::IImage* icon =
			device->getVideoDriver()->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(24, 16));
		icon->fill(irr::video::SColor(255, 10, 200, 30));
		ASSERT_TRUE(device->getVideoDriver()->writeImageToFile(icon, path.c_str()));
		// Irrlicht hands out objects from its create functions with a reference that the caller
		// must drop.
		icon->drop();
		device->drop();
	}
	start();
	// Removed before the check, so the file is gone whatever the outcome and later tests start
	// without an icon.
	std::remove(path.c_str());
	EXPECT_EQ(Windows->IconSize, irr::core::dimension2d<irr::u32>(24, 16));
}

// Repeats the work of start() by hand, because start() asks for OpenGL. With the driver type left
// at its default there is neither a cursor to control nor a gamma ramp to set.
TEST_F(CApplicationWindowTest, NullDriverWithoutWindowHasNoCursorControl)
{
	Clock = CSmartPointer<CFakeClock>::adopt(new CFakeClock());
	Windows = CSmartPointer<CFakeWindowSystem>::adopt(new CFakeWindowSystem());
	SApplicationParameters parameters;
	parameters.WindowSystem = Windows.get();
	parameters.Clock = Clock.get();
	App = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	ASSERT_TRUE(App);
	EXPECT_EQ(App->getCursorControl(), nullptr);
	EXPECT_FALSE(App->setGammaRamp(1.f, 1.f, 1.f, 0.f, 0.f));
}

// The window on its own, with a host that records what reaches it.
class CRecordingWindowHost : public IApplicationWindowHost
{
public:
	// Keeps the type number and not the event, so nothing here points to it after the call. The
	// returned value tells the window whether the host has dealt with the event itself.
	bool postWindowEvent(CEvent* event) override
	{
		Posted.push_back(event->getTypeId());
		return Consume;
	}
	const SApplicationParameters& getParameters() const override { return Parameters; }
	irr::video::IVideoDriver* getVideoDriver() const override { return nullptr; }
	void stopClock() override { ++ClockStops; }

	SApplicationParameters Parameters;
	std::vector<int> Posted;
	bool Consume = false;
	int ClockStops = 0;
};

// The host is a plain local behind a raw pointer and is declared before the window, so it outlives
// it. Until create() there is no window, hence nothing visible.
TEST(CApplicationWindowAlone, PostsThroughItsHostUntilTheHostLeaves)
{
	auto windows = CSmartPointer<CFakeWindowSystem>::adopt(new CFakeWindowSystem());
	CRecordingWindowHost host;
	host.Parameters.Width = 640;
	host.Parameters.Height = 480;
	auto window = CSmartPointer<CApplicationWindow>::adopt(new CApplicationWindow(windows.get(), &host));
	EXPECT_FALSE(window->isVisible());
	ASSERT_TRUE(window->create(L"Caption"));
	EXPECT_EQ(windows->ClientWidth, 640);
	EXPECT_TRUE(window->isVisible() && window->isActive());
	ASSERT_TRUE(window->getCursorControl());

	SWindowMessage keyDown = key(WM_KEYDOWN, 'A', L'a');
	keyDown.Window = windows->Window;
	windows->dispatchMessage(keyDown);
	SWindowMessage move = message(WM_SYSCOMMAND, SC_MOVE);
	move.Window = windows->Window;
	windows->dispatchMessage(move);
	EXPECT_EQ(host.ClockStops, 1);
	// a close request that the host consumes keeps the window
	host.Consume = true;
	SWindowMessage close = message(WM_SYSCOMMAND, SC_CLOSE);
	close.Window = windows->Window;
	EXPECT_EQ(windows->dispatchMessage(close), 0);
	EXPECT_NE(window->getHandle(), 0u);
	// The key press and the close request are posted in that order. The move command posts nothing
	// and reaches the host through stopClock() alone.
	EXPECT_EQ(host.Posted, (std::vector<int>{CEventSystemKeyDown::TypeId, CEventSystemFlowCloseRequest::TypeId}));

	// the host going: nothing more reaches it, not even the window's destruction
	window->leaveHost();
	EXPECT_EQ(window->getCursorControl(), nullptr);
	windows->dispatchMessage(keyDown);
	window = nullptr;
	EXPECT_EQ(windows->WindowsDestroyed, 1);
	// Still the two from before: neither the second key press nor the destruction was posted.
	EXPECT_EQ(host.Posted.size(), 2u);
	EXPECT_TRUE(windows->Queue.empty()) << "no quit message without a host";
}

// A window that is attached, not created, belongs to someone else. It is neither resized by
// placeWindow() nor destroyed with the object, and its handle stays valid in the fake.
TEST(CApplicationWindowAlone, AnExternalWindowOutlivesIt)
{
	auto windows = CSmartPointer<CFakeWindowSystem>::adopt(new CFakeWindowSystem());
	CRecordingWindowHost host;
	const WindowHandle handle = windows->createWindow(L"Host's", 300, 200, false, nullptr);
	auto window = CSmartPointer<CApplicationWindow>::adopt(new CApplicationWindow(windows.get(), &host));
	window->attach(handle);
	EXPECT_TRUE(window->isExternal());
	EXPECT_TRUE(window->isActive());
	window->placeWindow(false, 800, 600);
	EXPECT_EQ(windows->ClientWidth, 300) << "the host program places its window";
	window = nullptr;
	EXPECT_EQ(windows->WindowsDestroyed, 0);
	EXPECT_EQ(windows->Window, handle);
}

} // namespace
} // namespace korvix::test
