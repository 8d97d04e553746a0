// The real SDL window under an X server: SDL events pushed into its queue
// reach the application's listeners as engine events.
#include "engine/app/CApplication.h"
#include "engine/platform/CCursorControl.h"
#include "engine/core/SystemEvents.h"
#include "engine/core/VirtualKeyCodes.h"
#include "tests/support/CRecordingListener.h"
#include "tests/support/WindowWaits.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace korvix::test {
namespace {

class CSdlWindowInputTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		SApplicationParameters parameters;
		parameters.DriverType = EDT_OPENGL_DRIVER;
		parameters.Width = 320;
		parameters.Height = 240;
		App = CSmartPointer<CApplication>::adopt(createApplication(parameters));
		ASSERT_TRUE(App) << "no window could be made: is an X server running?";
		ASSERT_NE(App->getWindowHandle(), 0u);
		Window = static_cast<Uint32>(App->getWindowHandle());
		Listener = CSmartPointer<CRecordingListener>::adopt(new CRecordingListener());
		App->addEventListener(Listener.get(), 0);
		App->beginLoop();
		// what the X server says about the new window comes first; the focus,
		// which SDL gives a window of its own where no window manager runs, is
		// the last of it
		const std::string focused = std::to_string(CEventSystemFlowFocus::TypeId) + " 1";
		ASSERT_TRUE(runUntil([&] {
			const std::vector<std::string> focus = Listener->eventsOf({CEventSystemFlowFocus::TypeId});
			return std::find(focus.begin(), focus.end(), focused) != focus.end();
		})) << "the new window never got the keyboard focus";
		Listener->Events.clear();
		Listener->TypeIds.clear();
	}

	void TearDown() override
	{
		if (App)
			App->removeEventListener(Listener.get());
		App = nullptr;
	}

	// A loaded machine and its X server answer late, so no fixed count of
	// passes stands in for the answer.
	bool runUntil(const std::function<bool()>& condition) { return runPassesUntil(App.get(), condition); }

	// Runs the loop until everything pushed before has been handled: a focus
	// message pushed behind it comes through last.
	bool runUntilHandled()
	{
		const size_t seen = Listener->eventsOf({CEventSystemFlowFocus::TypeId}).size();
		pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
		return runUntil([&] { return Listener->eventsOf({CEventSystemFlowFocus::TypeId}).size() > seen; });
	}

	// Runs the loop until the listener has this many events of these types.
	std::vector<std::string> collect(std::initializer_list<int> typeIds, size_t count)
	{
		runUntil([&] { return Listener->eventsOf(typeIds).size() >= count; });
		return Listener->eventsOf(typeIds);
	}

	void pushKey(Uint32 type, SDL_Keycode keycode, SDL_Scancode scancode, Uint16 modifiers, const char* text = nullptr,
		Uint8 repeat = 0)
	{
		SDL_Event event{};
		event.type = type;
		event.key.windowID = Window;
		event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
		event.key.repeat = repeat;
		event.key.keysym.sym = keycode;
		event.key.keysym.scancode = scancode;
		event.key.keysym.mod = modifiers;
		ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
		if (text) {
			SDL_Event input{};
			input.type = SDL_TEXTINPUT;
			input.text.windowID = Window;
			std::strncpy(input.text.text, text, sizeof(input.text.text) - 1);
			ASSERT_EQ(SDL_PushEvent(&input), 1) << SDL_GetError();
		}
	}

	void pushButton(Uint32 type, Uint8 button, int x, int y)
	{
		SDL_Event event{};
		event.type = type;
		event.button.windowID = Window;
		event.button.button = button;
		event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
		event.button.x = x;
		event.button.y = y;
		ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
	}

	void pushWindowEvent(Uint8 kind)
	{
		SDL_Event event{};
		event.type = SDL_WINDOWEVENT;
		event.window.windowID = Window;
		event.window.event = kind;
		ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
	}

	CSmartPointer<CApplication> App;
	CSmartPointer<CRecordingListener> Listener;
	Uint32 Window = 0;
};

TEST_F(CSdlWindowInputTest, KeysArriveWithVirtualKeyCharacterAndStates)
{
	pushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, "A");
	pushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_NONE);
	pushKey(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE);
	pushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE);
	pushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL);
	// a held key repeats as further key-downs, each with its text
	pushKey(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B, KMOD_NONE, "b");
	pushKey(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B, KMOD_NONE, "b", 1);
	pushKey(SDL_KEYUP, SDLK_b, SDL_SCANCODE_B, KMOD_NONE);
	// text of an input method, without a key press, brings no key event
	SDL_Event input{};
	input.type = SDL_TEXTINPUT;
	input.text.windowID = Window;
	std::strcpy(input.text.text, "x");
	ASSERT_EQ(SDL_PushEvent(&input), 1);
	// Alt+F is the system's
	pushKey(SDL_KEYDOWN, SDLK_f, SDL_SCANCODE_F, KMOD_LALT);
	pushKey(SDL_KEYDOWN, SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE);

	const std::vector<std::string> expected = {"32 'A' 65 shift", "33 'A' 65 shift", "32 9 9", "32 27 27",
		"32 0 37 control", "32 'b' 66", "32 'b' 66", "33 'b' 66", "32 0 46"};
	EXPECT_EQ(collect({32, 33}, expected.size()), expected);
}

TEST_F(CSdlWindowInputTest, MouseArrivesInClientCoordinates)
{
	pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
	pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
	SDL_Event motion{};
	motion.type = SDL_MOUSEMOTION;
	motion.motion.windowID = Window;
	motion.motion.x = 15;
	motion.motion.y = 25;
	ASSERT_EQ(SDL_PushEvent(&motion), 1);
	pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, -5, 30);
	pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2);
	pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 2);
	pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4);
	pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3, 4);
	for (const float notches : {1.f, -1.f}) {
		SDL_Event wheel{};
		wheel.type = SDL_MOUSEWHEEL;
		wheel.wheel.windowID = Window;
		wheel.wheel.y = static_cast<Sint32>(notches);
		wheel.wheel.preciseY = notches;
		wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
		wheel.wheel.mouseX = 12;
		wheel.wheel.mouseY = 34;
		ASSERT_EQ(SDL_PushEvent(&wheel), 1);
	}

	const std::vector<std::string> expected = {"22 10 20", "21 15 25", "25 -5 30", "23 1 2", "26 1 2", "24 3 4",
		"27 3 4", "31 12 34 +1.00", "31 12 34 -1.00"};
	EXPECT_EQ(collect({21, 22, 23, 24, 25, 26, 27, 31}, expected.size()), expected);
	EXPECT_EQ(Listener->eventsOf({18}).front(), "18 1");
}

// Input delivered for a script comes as the desktop's: the pointer on the X
// server where the messages say, keys with their characters and modifiers.
TEST_F(CSdlWindowInputTest, DeliveredInputArrivesAsTheDesktopsAndTheScreenIsReadBack)
{
	platform::IWindowSystem* windows = App->getWindowSystem();
	const platform::WindowHandle window = App->getWindowHandle();
	ASSERT_TRUE(windows->deliverPointerMove(window, 40, 50));
	int x = 0;
	int y = 0;
	int left = 0;
	int top = 0;
	ASSERT_TRUE(windows->getCursorPosition(x, y));
	ASSERT_TRUE(windows->getClientOrigin(window, left, top));
	EXPECT_EQ(x - left, 40);
	EXPECT_EQ(y - top, 50);
	ASSERT_TRUE(windows->deliverPointerButton(window, 41, 51, true));
	ASSERT_TRUE(windows->deliverPointerButton(window, 42, 52, false));
	ASSERT_TRUE(windows->deliverKey(window, 'N', L'N', true, true));
	ASSERT_TRUE(windows->deliverKey(window, 'N', L'N', true, false));
	ASSERT_TRUE(windows->deliverKey(window, VK_OEM_MINUS, L'-', false, true));
	ASSERT_TRUE(windows->deliverKey(window, VK_RETURN, L'\r', false, true));
	EXPECT_FALSE(windows->deliverKey(window, 0xFE, 0, false, true)) << "a code without a key";
	EXPECT_FALSE(windows->deliverPointerMove(window + 1, 1, 1)) << "no such window";
	const std::vector<std::string> expected = {"21 40 50", "22 41 51", "25 42 52", "32 'N' 78 shift",
		"33 'N' 78 shift", "32 '-' 189", "32 13 13"};
	EXPECT_EQ(collect({21, 22, 25, 32, 33}, expected.size()), expected);

	// a frame of one colour, presented, then read back from the server
	irr::video::IVideoDriver* driver = App->getVideoDriver();
	ASSERT_TRUE(driver->beginScene(true, true, irr::video::SColor(255, 30, 136, 200)));
	driver->endScene();
	std::vector<uint32_t> pixels;
	int width = 0;
	int height = 0;
	ASSERT_TRUE(windows->readClientArea(window, pixels, width, height));
	EXPECT_EQ(width, 320);
	EXPECT_EQ(height, 240);
	ASSERT_EQ(pixels.size(), 320u * 240u);
	EXPECT_EQ(pixels[0], 0xFF1E88C8u);
	EXPECT_EQ(pixels[pixels.size() / 2 + 160], 0xFF1E88C8u);
	EXPECT_FALSE(windows->readClientArea(window + 1, pixels, width, height));
}

TEST_F(CSdlWindowInputTest, CloseRequestRefusedThenGranted)
{
	Listener->ConsumeCloseRequest = true;
	pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
	EXPECT_EQ(collect({19}, 1), std::vector<std::string>{"19"});
	// refused: the window stays while what comes after it is handled
	EXPECT_TRUE(runUntilHandled());
	EXPECT_TRUE(App->isRunning());
	EXPECT_NE(App->getWindowHandle(), 0u);

	Listener->ConsumeCloseRequest = false;
	pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
	EXPECT_EQ(collect({20}, 1), std::vector<std::string>{"20"});
	EXPECT_TRUE(runUntil([&] { return !App->isRunning(); })) << "the loop runs on without its window";
	EXPECT_EQ(App->getWindowHandle(), 0u);
}

TEST_F(CSdlWindowInputTest, CustomCursorFromAnImage)
{
	irr::video::IImage* image =
		App->getVideoDriver()->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(32, 32));
	ASSERT_TRUE(image);
	image->fill(irr::video::SColor(255, 255, 0, 0));
	CCursorControl* cursor = App->getCursorControl();
	ASSERT_TRUE(cursor);
	EXPECT_TRUE(cursor->setCustomCursor(image, 40, 2)); // a hot spot outside is kept inside
	image->drop();
	EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
	EXPECT_TRUE(cursor->setCustomCursor(nullptr, 0, 0));
	EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());

	cursor->setPosition(20, 30);
	runUntil([&] { return cursor->getPosition() == irr::core::position2d<int>(20, 30); });
	EXPECT_EQ(cursor->getPosition(), irr::core::position2d<int>(20, 30));
}

TEST_F(CSdlWindowInputTest, FullScreenOnAndOff)
{
	SApplicationParameters parameters = App->getParameters();
	parameters.FullScreen = true;
	parameters.DesktopResolution = true;
	ASSERT_TRUE(App->recreateDevice(parameters));
	EXPECT_TRUE(App->isFullscreen());
	EXPECT_TRUE(App->getCursorControl()->isFullscreen());
	const irr::core::dimension2d<irr::u32> desktop(
		App->getVideoModeList().front().Width, App->getVideoModeList().front().Height);
	// the driver follows once the X server has told the window its new size
	runUntil([&] { return App->getVideoDriver()->getScreenSize() == desktop; });
	EXPECT_EQ(App->getVideoDriver()->getScreenSize(), desktop);

	parameters.FullScreen = false;
	parameters.Width = 320;
	parameters.Height = 240;
	ASSERT_TRUE(App->recreateDevice(parameters));
	EXPECT_FALSE(App->isFullscreen());
	int width = 0;
	int height = 0;
	runUntil([&] {
		return App->getWindowSystem()->getClientSize(App->getWindowHandle(), width, height) && width == 320 &&
			height == 240;
	});
	ASSERT_TRUE(App->getWindowSystem()->getClientSize(App->getWindowHandle(), width, height));
	EXPECT_EQ(width, 320);
	EXPECT_EQ(height, 240);
}

} // namespace
} // namespace korvix::test
