#include "engine/platform/CSdlWindowSystem.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"

#include <GL/glx.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <irrlicht.h>
#include <string>

namespace korvix::platform {

namespace {

// X errors caught while a video device is made (main thread only)
int CaughtXErrors = 0;

int catchXError(Display*, XErrorEvent*)
{
	++CaughtXErrors;
	return 0;
}

} // namespace

CSdlWindowSystem::CSdlWindowSystem() = default;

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

// Irrlicht's OpenGL driver makes its GLX window on our window, which must then
// have the visual of the frame-buffer configuration Irrlicht picks.
void CSdlWindowSystem::chooseOpenGLVisual()
{
	Display* display = XOpenDisplay(nullptr);
	if (!display)
		return;
	const int attributes[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE,
		GLX_RGBA_BIT, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 0, GLX_DEPTH_SIZE, 16,
		GLX_DOUBLEBUFFER, True, GLX_STENCIL_SIZE, 0, None};
	int count = 0;
	GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
	if (configs && count > 0) {
		if (XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[0])) {
			const std::string id = std::to_string(visual->visualid);
			SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, id.c_str());
			XFree(visual);
		}
	}
	if (configs)
		XFree(configs);
	XCloseDisplay(display);
}

bool CSdlWindowSystem::initVideo()
{
	if (VideoReady || VideoFailed)
		return VideoReady;
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	// a refused close request must not come back as a second quit
	SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
	chooseOpenGLVisual();
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
		getLogger()->logWithSource("Could not start the video subsystem", SDL_GetError(), ELL_ERROR);
		VideoFailed = true;
		return false;
	}
	VideoReady = true;
	// the game keeps the screen saver and monitor power-down away while it runs
	SDL_DisableScreenSaver();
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
	const WindowHandle handle = SDL_GetWindowID(window);
	Windows[handle] = SWindow{window, procedure};
	return handle;
}

void CSdlWindowSystem::destroyWindow(WindowHandle window)
{
	auto found = Windows.find(window);
	if (found == Windows.end())
		return;
	if (IWindowProcedure* procedure = found->second.Procedure) {
		SWindowMessage message;
		message.Window = window;
		message.Message = WM_DESTROY;
		procedure->handleMessage(message);
	}
	found = Windows.find(window);
	if (found == Windows.end())
		return;
	SDL_DestroyWindow(found->second.Window);
	Windows.erase(found);
	if (CaptureWindow == window)
		CaptureWindow = 0;
	// messages still queued for the window go nowhere
	for (auto& queued : Queue) {
		if (queued.Window == window && queued.Message != WM_QUIT)
			queued.Message = WM_NULL;
	}
}

void CSdlWindowSystem::queue(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam)
{
	SWindowMessage entry;
	entry.Window = window;
	entry.Message = message;
	entry.WParam = wParam;
	entry.LParam = lParam;
	Queue.push_back(entry);
}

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
	if (takeQueued(message))
		return true;
	if (!VideoReady)
		return false;
	SDL_Event event;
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
		if (!VideoReady || !SDL_WaitEvent(&event)) {
			message = SWindowMessage();
			message.Message = WM_QUIT;
			return false;
		}
		translate(event);
	}
	return message.Message != WM_QUIT;
}

int64_t CSdlWindowSystem::dispatchMessage(const SWindowMessage& message)
{
	auto found = Windows.find(message.Window);
	if (found == Windows.end() || !found->second.Procedure)
		return 0;
	return found->second.Procedure->handleMessage(message);
}

void CSdlWindowSystem::postQuitMessage(int exitCode) { queue(0, WM_QUIT, static_cast<uint64_t>(exitCode)); }

bool CSdlWindowSystem::placeWindow(WindowHandle window, bool fullScreen, int clientWidth, int clientHeight)
{
	SDL_Window* sdlWindow = findWindow(window);
	if (!sdlWindow)
		return false;
	if (fullScreen)
		return SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
	SDL_SetWindowFullscreen(sdlWindow, 0);
	SDL_SetWindowSize(sdlWindow, clientWidth, clientHeight);
	SDL_ShowWindow(sdlWindow);
	return true;
}

bool CSdlWindowSystem::getClientSize(WindowHandle window, int& width, int& height) const
{
	SDL_Window* sdlWindow = findWindow(window);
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
		if (mode.Bits == 24)
			mode.Bits = 32;
	}
	return mode;
}

irr::IrrlichtDevice* CSdlWindowSystem::createVideoDevice(WindowHandle window, irr::SIrrlichtCreationParameters parameters)
{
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
		if (parameters.DriverType == irr::video::EDT_OPENGL && data.OpenGLLinux.X11Display)
			XSync(static_cast<Display*>(data.OpenGLLinux.X11Display), False);
	}
	XSetErrorHandler(previous);
	if (CaughtXErrors > 0)
		getLogger()->log("The X server refused a request of the video driver (vertical sync?); drawing on without it",
			ELL_WARNING);
	return device;
}



IWindowSystem* createSdlWindowSystem() { return new CSdlWindowSystem(); }

} // namespace korvix::platform
