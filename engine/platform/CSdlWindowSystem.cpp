/*
 * Gives SDL windows on X11 a message-based interface. SDL events are translated into
 * SWindowMessage entries in Queue, which peekMessage and waitMessage hand out and dispatchMessage
 * passes to the window's procedure. Windows maps each handle, the SDL window id, to its window and
 * procedure; an unknown handle changes nothing. The first createWindow starts the video subsystem,
 * and the calls that depend on it answer with a failure or do nothing until then. The deliver
 * methods push SDL events of their own, so scripted input takes the same path as real input.
 */
#include "engine/platform/CSdlWindowSystem.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/platform/SdlKeyTable.h"

#include <GL/glx.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cmath>
#include <irrlicht.h>
#include <string>

namespace korvix::platform {

namespace {

// X errors caught while a video device is made (main thread only)
int CaughtXErrors = 0;

// Xlib ignores the result, and an error handler may not send requests of its own, so this only
// counts; createVideoDevice reads the count afterwards.
int catchXError(Display*, XErrorEvent*)
{
	++CaughtXErrors;
	return 0;
}

} // namespace

CSdlWindowSystem::CSdlWindowSystem() = default;

// Windows and cursor belong to the video subsystem and must go before it is quit. No WM_DESTROY is
// sent here, unlike in destroyWindow, so no procedure is called during destruction.
CSdlWindowSystem::~CSdlWindowSystem()
{
	for (auto& entry : Windows)
		SDL_DestroyWindow(entry.second.Window);
	Windows.clear();
	if (CustomCursor) {
		SDL_SetCursor(SDL_GetDefaultCursor());
		SDL_FreeCursor(CustomCursor);
		CustomCursor = nullptr;
	}
	if (VideoReady)
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

// Irrlicht's OpenGL driver makes its GLX window on our window, which must then
// have the visual of the frame-buffer configuration Irrlicht picks.
void chooseOpenGLVisual(Display* display)
{
	// Name and value pairs ended by None. The sizes are minimums, and GLX sorts the matches best
	// first, so configs[0] is the one to take.
	const int attributes[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE,
		GLX_RGBA_BIT, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 0, GLX_DEPTH_SIZE, 16,
		GLX_DOUBLEBUFFER, True, GLX_STENCIL_SIZE, 0, None};
	int count = 0;
	GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
	if (configs && count > 0) {
		if (XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[0])) {
			const std::string id = std::to_string(visual->visualid);
			// SDL reads this hint when it makes a window, so it must be set before createWindow
			// gets that far. Without a matching configuration no hint is set and SDL chooses the
			// visual.
			SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, id.c_str());
			XFree(visual);
		}
	}
	if (configs)
		XFree(configs);
}

} // namespace

bool CSdlWindowSystem::initVideo()
{
	// The outcome of the first try is final: after a failure later calls answer false at once,
	// without another attempt or log line.
	if (VideoReady || VideoFailed)
		return VideoReady;
	// Read when the subsystem starts, so it comes first. X11 is required, as the native window
	// ids, the GLX visual and the screen read-back rest on it.
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	// a refused close request must not come back as a second quit
	SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
	// The display asked for the visual is closed only once SDL holds its own:
	// an X server left without clients resets, and drops a client that
	// connects while it does (Xvfb, whose reset a loaded machine draws out).
	Display* visualDisplay = XOpenDisplay(nullptr);
	if (visualDisplay)
		chooseOpenGLVisual(visualDisplay);
	const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
	if (visualDisplay)
		XCloseDisplay(visualDisplay);
	if (!started) {
		getLogger()->logWithSource("Could not start the video subsystem", SDL_GetError(), ELL_ERROR);
		VideoFailed = true;
		return false;
	}
	VideoReady = true;
	// the game keeps the screen saver and monitor power-down away while it runs
	SDL_DisableScreenSaver();
	// Turns on the SDL_TEXTINPUT events from which translateKey takes the typed character.
	SDL_StartTextInput();
	return true;
}

SDL_Window* CSdlWindowSystem::findWindow(WindowHandle window) const
{
	auto found = Windows.find(window);
	return found == Windows.end() ? nullptr : found->second.Window;
}

WindowHandle CSdlWindowSystem::createWindow(const std::wstring& title, int clientWidth, int clientHeight,
	bool fullScreen, IWindowProcedure* procedure)
{
	if (!initVideo())
		return 0;
	Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
	if (fullScreen)
		flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
	SDL_Window* window = SDL_CreateWindow(toUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
		clientWidth, clientHeight, flags);
	if (!window) {
		getLogger()->logWithSource("Could not create the window", SDL_GetError(), ELL_ERROR);
		return 0;
	}
	// SDL's ids start at 1, which leaves 0 free to mean failure or no window. SDL events carry the
	// same id, so translation can use it as the handle directly.
	const WindowHandle handle = SDL_GetWindowID(window);
	Windows[handle] = SWindow{window, procedure};
	return handle;
}

void CSdlWindowSystem::destroyWindow(WindowHandle window)
{
	auto found = Windows.find(window);
	if (found == Windows.end())
		return;
	// Called directly and not queued, so that the procedure still finds its window alive.
	if (IWindowProcedure* procedure = found->second.Procedure) {
		SWindowMessage message;
		message.Window = window;
		message.Message = WM_DESTROY;
		procedure->handleMessage(message);
	}
	// The procedure may have changed Windows, so the earlier iterator is not trusted and the
	// window is looked up again.
	found = Windows.find(window);
	if (found == Windows.end())
		return;
	SDL_DestroyWindow(found->second.Window);
	Windows.erase(found);
	if (CaptureWindow == window)
		CaptureWindow = 0;
	// messages still queued for the window go nowhere
	for (auto& queued : Queue) {
		// Blanked in place, which keeps the order of the others; takeQueued skips WM_NULL. WM_QUIT
		// concerns the whole program and stays.
		if (queued.Window == window && queued.Message != WM_QUIT)
			queued.Message = WM_NULL;
	}
}

// Leaves the character and modifier fields at their defaults; translateKey needs those and fills
// its message itself.
void CSdlWindowSystem::queue(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam)
{
	SWindowMessage entry;
	entry.Window = window;
	entry.Message = message;
	entry.WParam = wParam;
	entry.LParam = lParam;
	Queue.push_back(entry);
}

// Drops blanked entries on the way. On false, message may hold the last entry dropped and is not
// to be used.
bool CSdlWindowSystem::takeQueued(SWindowMessage& message)
{
	while (!Queue.empty()) {
		message = Queue.front();
		Queue.pop_front();
		if (message.Message != WM_NULL)
			return true;
	}
	return false;
}

bool CSdlWindowSystem::peekMessage(SWindowMessage& message)
{
	// Messages already queued go first, which keeps their order. Without video only these exist,
	// such as a posted WM_QUIT.
	if (takeQueued(message))
		return true;
	if (!VideoReady)
		return false;
	SDL_Event event;
	// One SDL event may give no message, one or several: a focus gain queues two. Polling goes on
	// until a message appears or SDL has no more events.
	while (SDL_PollEvent(&event)) {
		translate(event);
		if (takeQueued(message))
			return true;
	}
	return false;
}

bool CSdlWindowSystem::waitMessage(SWindowMessage& message)
{
	while (!takeQueued(message)) {
		SDL_Event event;
		// Without video no event could ever end the wait, so it answers as a quit; a failed wait
		// does the same.
		if (!VideoReady || !SDL_WaitEvent(&event)) {
			message = SWindowMessage();
			message.Message = WM_QUIT;
			return false;
		}
		translate(event);
	}
	// False tells the caller's loop to end; the message is filled in, with the exit code of a
	// posted quit in WParam.
	return message.Message != WM_QUIT;
}

int64_t CSdlWindowSystem::dispatchMessage(const SWindowMessage& message)
{
	auto found = Windows.find(message.Window);
	// Messages for window 0, WM_QUIT among them, end here, since no window has that handle.
	if (found == Windows.end() || !found->second.Procedure)
		return 0;
	return found->second.Procedure->handleMessage(message);
}

// Goes to the end of the queue, so messages posted earlier are still handed out before the quit.
void CSdlWindowSystem::postQuitMessage(int exitCode) { queue(0, WM_QUIT, static_cast<uint64_t>(exitCode)); }

bool CSdlWindowSystem::placeWindow(WindowHandle window, bool fullScreen, int clientWidth, int clientHeight)
{
	SDL_Window* sdlWindow = findWindow(window);
	if (!sdlWindow)
		return false;
	// Desktop fullscreen takes the size of the desktop, so the client size is not used.
	if (fullScreen)
		return SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
	// Fullscreen is left first, so that the new size applies to the ordinary window.
	SDL_SetWindowFullscreen(sdlWindow, 0);
	SDL_SetWindowSize(sdlWindow, clientWidth, clientHeight);
	SDL_ShowWindow(sdlWindow);
	return true;
}

bool CSdlWindowSystem::getClientSize(WindowHandle window, int& width, int& height) const
{
	SDL_Window* sdlWindow = findWindow(window);
	// Leaves width and height as they were; translateWindowEvent relies on that and starts them at
	// 0.
	if (!sdlWindow)
		return false;
	SDL_GetWindowSize(sdlWindow, &width, &height);
	return true;
}

void CSdlWindowSystem::setWindowTitle(WindowHandle window, const std::wstring& title)
{
	if (SDL_Window* sdlWindow = findWindow(window))
		SDL_SetWindowTitle(sdlWindow, toUtf8(title).c_str());
}

void CSdlWindowSystem::raiseWindow(WindowHandle window)
{
	if (SDL_Window* sdlWindow = findWindow(window)) {
		// Restored first, because raising alone does not bring back a minimised window.
		SDL_RestoreWindow(sdlWindow);
		SDL_RaiseWindow(sdlWindow);
	}
}

bool CSdlWindowSystem::isWindowMinimized(WindowHandle window) const
{
	SDL_Window* sdlWindow = findWindow(window);
	return sdlWindow && (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_MINIMIZED) != 0;
}

uint64_t CSdlWindowSystem::getNativeWindowId(WindowHandle window) const
{
	SDL_Window* sdlWindow = findWindow(window);
	if (!sdlWindow)
		return 0;
	SDL_SysWMinfo info;
	// SDL compares this version with its own before it fills the structure, so it must be set
	// before the call.
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11)
		return 0;
	return static_cast<uint64_t>(info.info.x11.window);
}

void CSdlWindowSystem::minimizeWindow(WindowHandle window)
{
	if (SDL_Window* sdlWindow = findWindow(window))
		SDL_MinimizeWindow(sdlWindow);
}

bool CSdlWindowSystem::setWindowResizable(WindowHandle window, bool resizable)
{
	SDL_Window* sdlWindow = findWindow(window);
	if (!sdlWindow)
		return false;
	SDL_SetWindowResizable(sdlWindow, resizable ? SDL_TRUE : SDL_FALSE);
	return true;
}

bool CSdlWindowSystem::getClientOrigin(WindowHandle window, int& x, int& y) const
{
	SDL_Window* sdlWindow = findWindow(window);
	if (!sdlWindow)
		return false;
	SDL_GetWindowPosition(sdlWindow, &x, &y);
	return true;
}

WindowHandle CSdlWindowSystem::getFocus() const
{
	// Null also when another program has the keyboard, which gives 0.
	SDL_Window* focus = VideoReady ? SDL_GetKeyboardFocus() : nullptr;
	return focus ? SDL_GetWindowID(focus) : 0;
}

SDisplayMode CSdlWindowSystem::getDesktopMode() const
{
	SDisplayMode mode;
	SDL_DisplayMode desktop;
	if (VideoReady && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
		mode.Width = desktop.w;
		mode.Height = desktop.h;
		mode.Bits = static_cast<int>(SDL_BITSPERPIXEL(desktop.format));
		// SDL counts 24 bits for a format with 8 bits per colour and an unused byte; the pixel
		// still takes 32.
		if (mode.Bits == 24)
			mode.Bits = 32;
	}
	return mode;
}

irr::IrrlichtDevice* CSdlWindowSystem::createVideoDevice(WindowHandle window, irr::SIrrlichtCreationParameters parameters)
{
	// With window 0 the caller's WindowId and WindowSize stand. Otherwise Irrlicht draws into the
	// SDL window, and the current client size replaces the one passed in.
	if (window != 0) {
		SDL_Window* sdlWindow = findWindow(window);
		if (!sdlWindow)
			return nullptr;
		SDL_SysWMinfo info;
		SDL_VERSION(&info.version);
		if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11)
			return nullptr;
		parameters.WindowId = reinterpret_cast<void*>(static_cast<uintptr_t>(info.info.x11.window));
		int width = 0;
		int height = 0;
		SDL_GetWindowSize(sdlWindow, &width, &height);
		parameters.WindowSize = irr::core::dimension2d<irr::u32>(width, height);
	}
	// input stays with the window procedure
	parameters.IgnoreInput = true;
	// Some GLX servers (Xvfb with llvmpipe) refuse the swap-interval request of
	// vertical sync; Xlib's default handler would end the process for it. The
	// device is made with errors caught, and draws on without the refused setting.
	CaughtXErrors = 0;
	const XErrorHandler previous = XSetErrorHandler(&catchXError);
	irr::IrrlichtDevice* device = irr::createDeviceEx(parameters);
	if (device && device->getVideoDriver()) {
		const irr::video::SExposedVideoData& data = device->getVideoDriver()->getExposedVideoData();
		// X errors arrive late. XSync waits until the server has worked through the requests, so
		// that a refusal reaches catchXError and not the handler put back below. The X11 member of
		// the data is valid only for the OpenGL driver; False keeps the waiting events.
		if (parameters.DriverType == irr::video::EDT_OPENGL && data.OpenGLLinux.X11Display)
			XSync(static_cast<Display*>(data.OpenGLLinux.X11Display), False);
	}
	XSetErrorHandler(previous);
	if (CaughtXErrors > 0)
		getLogger()->log("The X server refused a request of the video driver (vertical sync?); drawing on without it",
			ELL_WARNING);
	return device;
}



// The caller owns the new object. SDL is not started until the first createWindow.
IWindowSystem* createSdlWindowSystem() { return new CSdlWindowSystem(); }

// --- pictures: cursor, window icon; and the gamma ramps

namespace {

// An ARGB copy of the image; null (and a log line) when none can be made.
SDL_Surface* createSurface(irr::video::IImage* image, const char* what)
{
	const irr::core::dimension2d<irr::u32> size = image->getDimension();
	if (size.Width == 0 || size.Height == 0 || size.Width > 0x7FFF || size.Height > 0x7FFF)
		return nullptr;
	const int width = static_cast<int>(size.Width);
	const int height = static_cast<int>(size.Height);
	SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
	if (!surface) {
		getLogger()->logWithSource(what, SDL_GetError(), ELL_WARNING);
		return nullptr;
	}
	// getPixel reads every colour format of the image as ARGB
	for (int y = 0; y < height; ++y) {
		// The pitch counts bytes and may exceed width * 4 because of padding, so the row is found
		// in bytes before the cast to 32-bit pixels.
		auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
		for (int x = 0; x < width; ++x)
			row[x] = image->getPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y)).color;
	}
	return surface;
}

} // namespace

bool CSdlWindowSystem::setWindowIcon(WindowHandle window, irr::video::IImage* image)
{
	SDL_Window* sdlWindow = findWindow(window);
	// A null image is refused and does not bring back a standard icon, unlike in setCursorImage.
	if (!sdlWindow || !image)
		return false;
	SDL_Surface* surface = createSurface(image, "Could not make the window icon");
	if (!surface)
		return false;
	// SDL keeps its own copy
	SDL_SetWindowIcon(sdlWindow, surface);
	SDL_FreeSurface(surface);
	return true;
}

bool CSdlWindowSystem::getCursorPosition(int& x, int& y) const
{
	if (!VideoReady)
		return false;
	// Screen coordinates, as setCursorPosition takes them; callers that work in client coordinates
	// convert with getClientOrigin.
	SDL_GetGlobalMouseState(&x, &y);
	return true;
}

void CSdlWindowSystem::setCursorPosition(int x, int y)
{
	if (VideoReady)
		SDL_WarpMouseGlobal(x, y);
}

void CSdlWindowSystem::showCursor(bool visible)
{
	if (VideoReady)
		SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool CSdlWindowSystem::setCursorImage(irr::video::IImage* image, int hotspotX, int hotspotY)
{
	if (!VideoReady)
		return false;
	if (!image) {
		// The default cursor is shown before the custom one is freed, since SDL would otherwise
		// still be using it.
		SDL_SetCursor(SDL_GetDefaultCursor());
		if (CustomCursor)
			SDL_FreeCursor(CustomCursor);
		CustomCursor = nullptr;
		return true;
	}
	SDL_Surface* surface = createSurface(image, "Could not make the cursor's picture");
	if (!surface)
		return false;
	const int width = surface->w;
	const int height = surface->h;
	SDL_Cursor* cursor =
		SDL_CreateColorCursor(surface, std::clamp(hotspotX, 0, width - 1), std::clamp(hotspotY, 0, height - 1));
	// The cursor has its own copy of the pixels, so the surface goes whether or not the cursor was
	// made. After a failure the previous cursor stays in use.
	SDL_FreeSurface(surface);
	if (!cursor) {
		getLogger()->logWithSource("Could not make the cursor", SDL_GetError(), ELL_WARNING);
		return false;
	}
	// the shown cursor must stay alive: the old one goes only after the switch
	SDL_SetCursor(cursor);
	if (CustomCursor)
		SDL_FreeCursor(CustomCursor);
	CustomCursor = cursor;
	return true;
}

bool CSdlWindowSystem::setGammaRamp(WindowHandle window, const uint16_t* red, const uint16_t* green,
	const uint16_t* blue)
{
	SDL_Window* sdlWindow = findWindow(window);
	if (!sdlWindow)
		return false;
	// SDL reads 256 entries from each array; a null array leaves that channel as it is.
	if (SDL_SetWindowGammaRamp(sdlWindow, red, green, blue) != 0) {
		getLogger()->logWithSource("Could not set the gamma ramp", SDL_GetError(), ELL_WARNING);
		return false;
	}
	return true;
}

bool CSdlWindowSystem::getGammaRamp(WindowHandle window, uint16_t* red, uint16_t* green, uint16_t* blue) const
{
	SDL_Window* sdlWindow = findWindow(window);
	return sdlWindow && SDL_GetWindowGammaRamp(sdlWindow, red, green, blue) == 0;
}

// --- input: SDL events become window messages

namespace {

// lParam of a key message: repeat count 1, the scan code, the previous key
// state (bit 30) and the transition (bit 31).
int64_t makeKeyParam(const SDL_KeyboardEvent& key)
{
	// For scan code 4 a first press gives 0x00040001, a repeat 0x40040001 and a release
	// 0xC0040001. The 64-bit type keeps bit 31 from turning the number negative.
	int64_t param = 1 | (static_cast<int64_t>(key.keysym.scancode & 0xFF) << 16);
	if (key.repeat || key.state == SDL_RELEASED)
		param |= int64_t(1) << 30;
	if (key.state == SDL_RELEASED)
		param |= int64_t(1) << 31;
	return param;
}

} // namespace

void CSdlWindowSystem::translate(const SDL_Event& event)
{
	switch (event.type) {
	case SDL_QUIT:
		// a signal asks to close: every window gets the close request
		for (const auto& entry : Windows)
			queue(entry.first, WM_SYSCOMMAND, SC_CLOSE);
		break;
	case SDL_WINDOWEVENT:
		translateWindowEvent(event);
		break;
	case SDL_KEYDOWN:
	case SDL_KEYUP:
		translateKey(event.key);
		break;
	case SDL_MOUSEMOTION:
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
	case SDL_MOUSEWHEEL:
		translateMouse(event);
		break;
	default:
		// text without a key press of its own (an input method's) has no
		// key message to travel in
		break;
	}
}

void CSdlWindowSystem::translateWindowEvent(const SDL_Event& event)
{
	const WindowHandle window = event.window.windowID;
	switch (event.window.event) {
	case SDL_WINDOWEVENT_CLOSE:
		queue(window, WM_SYSCOMMAND, SC_CLOSE);
		break;
	case SDL_WINDOWEVENT_MINIMIZED:
		queue(window, WM_SIZE, SIZE_MINIMIZED);
		break;
	case SDL_WINDOWEVENT_RESTORED:
	case SDL_WINDOWEVENT_MAXIMIZED:
	case SDL_WINDOWEVENT_SIZE_CHANGED: {
		int width = 0;
		int height = 0;
		// Asked from the window, because restore and maximise events carry no size of their own;
		// only the size change does.
		getClientSize(window, width, height);
		queue(window, WM_SIZE, event.window.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
			makePointParam(width, height));
		break;
	}
	case SDL_WINDOWEVENT_FOCUS_GAINED:
		// The program is told before the window; on focus loss the order is reversed.
		queue(window, WM_ACTIVATEAPP, 1);
		// the high word tells a minimised window
		queue(window, WM_ACTIVATE, WA_ACTIVE | (isWindowMinimized(window) ? 0x10000u : 0u));
		break;
	case SDL_WINDOWEVENT_FOCUS_LOST:
		// a window without the focus loses the capture too
		if (CaptureWindow == window)
			releaseCapture();
		queue(window, WM_ACTIVATE, WA_INACTIVE);
		queue(window, WM_ACTIVATEAPP, 0);
		break;
	case SDL_WINDOWEVENT_EXPOSED:
		queue(window, WM_PAINT);
		break;
	default:
		break;
	}
}

void CSdlWindowSystem::translateKey(const SDL_KeyboardEvent& key)
{
	const SVirtualKey virtualKey = translateSdlKey(key.keysym.sym, key.keysym.scancode, key.keysym.mod);
	// Keys without a virtual key code give no message.
	if (virtualKey.KeyCode == 0)
		return;
	SWindowMessage message;
	message.Window = key.windowID;
	message.WParam = static_cast<uint64_t>(virtualKey.KeyCode);
	message.LParam = makeKeyParam(key);
	message.Shift = (key.keysym.mod & KMOD_SHIFT) != 0;
	message.Control = (key.keysym.mod & KMOD_CTRL) != 0;
	if (key.state == SDL_PRESSED) {
		message.Message = virtualKey.System ? WM_SYSKEYDOWN : WM_KEYDOWN;
		wchar_t character = virtualKey.Character;
		// the text of a key press comes right behind it, from the same pump
		SDL_Event next;
		// The first call only looks at the next event of any type, and the second removes it if it
		// is text. Asking for text straight away could take the text of a later key press. Only
		// the first character travels; without text, the key table's character stands.
		if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
			next.type == SDL_TEXTINPUT && SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
			const std::wstring text = fromUtf8(next.text.text);
			if (!text.empty())
				character = text[0];
		}
		message.Character = character;
		// Kept for the release, which brings no text: when Shift is let go before the letter, the
		// release still carries the capital that the press had.
		KeyCharacters[virtualKey.KeyCode] = character;
	} else {
		message.Message = virtualKey.System ? WM_SYSKEYUP : WM_KEYUP;
		auto last = KeyCharacters.find(virtualKey.KeyCode);
		message.Character = last == KeyCharacters.end() ? virtualKey.Character : last->second;
	}
	Queue.push_back(message);
}

void CSdlWindowSystem::translateMouse(const SDL_Event& event)
{
	switch (event.type) {
	case SDL_MOUSEMOTION:
		queue(event.motion.windowID, WM_MOUSEMOVE, 0, makePointParam(event.motion.x, event.motion.y));
		break;
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP: {
		const bool down = event.type == SDL_MOUSEBUTTONDOWN;
		uint32_t message = 0;
		switch (event.button.button) {
		case SDL_BUTTON_LEFT:
			message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
			break;
		case SDL_BUTTON_RIGHT:
			message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
			break;
		case SDL_BUTTON_MIDDLE:
			message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
			break;
		default:
			// Other buttons, such as the side ones, give no message.
			return;
		}
		queue(event.button.windowID, message, 0, makePointParam(event.button.x, event.button.y));
		break;
	}
	case SDL_MOUSEWHEEL: {
		// The precise value keeps partial notches of smooth wheels and touchpads; 0 falls back to
		// the whole count. Flipped devices report the opposite sign, which is undone here.
		float notches = event.wheel.preciseY != 0.f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
		if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
			notches = -notches;
		// Limited to the range of a signed 16-bit number. With a WHEEL_DELTA of 120, half a notch
		// gives 60; a turn that rounds to 0 sends nothing.
		const long units = std::lround(std::fmax(-32768.f, std::fmin(32767.f, notches * WHEEL_DELTA)));
		if (units == 0)
			return;
		// the message carries the point on the screen
		int x = 0;
		int y = 0;
		getClientOrigin(event.wheel.windowID, x, y);
		queue(event.wheel.windowID, WM_MOUSEWHEEL, makeWheelParam(static_cast<int>(units)),
			makePointParam(x + event.wheel.mouseX, y + event.wheel.mouseY));
		break;
	}
	default:
		break;
	}
}

void CSdlWindowSystem::setCapture(WindowHandle window)
{
	// SDL captures for the window with the keyboard focus; without one, none
	if (findWindow(window) && getFocus() == window && SDL_CaptureMouse(SDL_TRUE) == 0)
		CaptureWindow = window;
}

void CSdlWindowSystem::releaseCapture()
{
	if (CaptureWindow == 0)
		return;
	// CaptureWindow is nonzero only after setCapture succeeded, so SDL is asked to release only
	// what was captured here.
	CaptureWindow = 0;
	SDL_CaptureMouse(SDL_FALSE);
}

} // namespace korvix::platform

// --- input delivered for scripted runs, and the screen read back

namespace korvix::platform {

namespace {

// The X server answers a warp within a few milliseconds; a loaded machine
// stretches that, a lost server never ends it.
constexpr Uint32 WarpDeadlineMs = 5000;

// The mouse of the motions pushed here, told apart from the server's own.
constexpr Uint32 DeliveredMouseId = 0x4B525658;

int dropServerMotion(void*, SDL_Event* event)
{
	// 0 removes an event from SDL's queue. Input other than motion stays, as do motions marked
	// with DeliveredMouseId.
	return event->type != SDL_MOUSEMOTION || event->motion.which == DeliveredMouseId;
}

bool pushEvent(SDL_Event& event)
{
	// 1 means queued; 0, when an event filter swallowed it, counts as a failure like an error
	// does.
	if (SDL_PushEvent(&event) == 1)
		return true;
	getLogger()->logWithSource("Could not queue an input event", SDL_GetError(), ELL_WARNING);
	return false;
}

} // namespace

// Moves the real pointer and waits until the server confirms it. With the client area at (100,
// 50), the point (20, 30) is reached when the global position reads (120, 80). A pointer already
// there needs no warp.
bool CSdlWindowSystem::warpPointer(SDL_Window* window, int x, int y)
{
	int left = 0;
	int top = 0;
	SDL_GetWindowPosition(window, &left, &top);
	int screenX = 0;
	int screenY = 0;
	SDL_GetGlobalMouseState(&screenX, &screenY);
	if (screenX == left + x && screenY == top + y)
		return true;
	SDL_WarpMouseInWindow(window, x, y);
	const Uint32 start = SDL_GetTicks();
	for (;;) {
		// the game reads the pointer from the server: it must be there first
		SDL_GetGlobalMouseState(&screenX, &screenY);
		if (screenX == left + x && screenY == top + y)
			break;
		// The unsigned difference stays right even when the tick counter wraps round to 0.
		if (SDL_GetTicks() - start > WarpDeadlineMs) {
			getLogger()->log("The X server did not move the pointer", ELL_WARNING);
			return false;
		}
		SDL_Delay(1);
	}
	// the server's own motion events of the warp are dropped: the pushed ones
	// stand for them, in their place among the other input
	SDL_PumpEvents();
	SDL_FilterEvents(&dropServerMotion, nullptr);
	return true;
}

bool CSdlWindowSystem::deliverPointerMove(WindowHandle window, int x, int y)
{
	SDL_Window* sdlWindow = findWindow(window);
	if (!sdlWindow || !warpPointer(sdlWindow, x, y))
		return false;
	SDL_Event motion{};
	motion.type = SDL_MOUSEMOTION;
	motion.motion.windowID = static_cast<Uint32>(window);
	motion.motion.which = DeliveredMouseId;
	motion.motion.x = x;
	motion.motion.y = y;
	return pushEvent(motion);
}

bool CSdlWindowSystem::deliverPointerButton(WindowHandle window, int x, int y, bool pressed)
{
	SDL_Window* sdlWindow = findWindow(window);
	// The warp leaves no motion event behind, so the button event alone tells the window the
	// position; a WM_MOUSEMOVE before it takes a deliverPointerMove.
	if (!sdlWindow || !warpPointer(sdlWindow, x, y))
		return false;
	SDL_Event button{};
	button.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
	button.button.windowID = static_cast<Uint32>(window);
	button.button.button = SDL_BUTTON_LEFT;
	button.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
	button.button.clicks = 1;
	button.button.x = x;
	button.button.y = y;
	return pushEvent(button);
}

bool CSdlWindowSystem::deliverKey(WindowHandle window, int keyCode, wchar_t character, bool shift, bool pressed)
{
	SSdlKey sdlKey;
	if (!findWindow(window) || !findSdlKey(keyCode, sdlKey))
		return false;
	SDL_Event key{};
	key.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
	key.key.windowID = static_cast<Uint32>(window);
	key.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
	key.key.keysym.sym = sdlKey.Keycode;
	key.key.keysym.scancode = static_cast<SDL_Scancode>(sdlKey.Scancode);
	// Shift is set in this event only; SDL's own keyboard state is not changed.
	key.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
	if (!pushEvent(key))
		return false;
	// A release has no text, and neither have control characters such as Enter (13) or Delete
	// (0x7F); their key event is enough.
	if (!pressed || character < L' ' || character == 0x7F)
		return true;
	// the text of the press right behind it, as the desktop sends it
	SDL_Event text{};
	text.type = SDL_TEXTINPUT;
	text.text.windowID = static_cast<Uint32>(window);
	const std::string utf8 = toUtf8(std::wstring(1, character));
	// A byte must stay free for the terminator, which the zeroed event already holds.
	if (utf8.size() >= sizeof(text.text.text))
		return false;
	std::copy(utf8.begin(), utf8.end(), text.text.text);
	return pushEvent(text);
}

bool CSdlWindowSystem::readClientArea(WindowHandle window, std::vector<uint32_t>& pixels, int& width, int& height)
{
	SDL_Window* sdlWindow = findWindow(window);
	if (!sdlWindow)
		return false;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11)
		return false;
	Display* display = info.info.x11.display;
	const Window client = info.info.x11.window;
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(display, client, &attributes) || attributes.width <= 0 || attributes.height <= 0)
		return false;
	// what the screen shows over the client area, as a screen grab reads it:
	// the GL driver's own read-back of its front buffer is black under Xvfb
	const Window root = DefaultRootWindow(display);
	int left = 0;
	int top = 0;
	Window child = 0;
	if (!XTranslateCoordinates(display, client, root, 0, 0, &left, &top, &child))
		return false;
	XWindowAttributes rootAttributes;
	if (!XGetWindowAttributes(display, root, &rootAttributes))
		return false;
	// The right and bottom edges are worked out before left and top are raised to 0, or the
	// picture would reach too far. A client area at -100 and 800 wide on a 1024 wide screen gives
	// right 700, then left 0: 700 columns. XGetImage fails on an area that leaves the screen.
	const int right = std::min(left + attributes.width, rootAttributes.width);
	const int bottom = std::min(top + attributes.height, rootAttributes.height);
	left = std::max(left, 0);
	top = std::max(top, 0);
	if (right <= left || bottom <= top)
		return false;
	// Lets the server finish the requests already sent on this connection before the picture is
	// taken.
	XSync(display, False);
	XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(right - left),
		static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
	if (!image)
		return false;
	const bool trueColour = image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
	if (!trueColour) {
		XDestroyImage(image);
		getLogger()->log("The screen's pixels are not 8 bits per colour; no picture read", ELL_WARNING);
		return false;
	}
	// Written only after the last check, so a failure leaves the caller's values alone. The size
	// is that of the visible part and may be smaller than the client area.
	width = image->width;
	height = image->height;
	pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x)
			pixels[static_cast<size_t>(y) * width + x] = 0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFFu);
	}
	XDestroyImage(image);
	return true;
}

} // namespace korvix::platform
