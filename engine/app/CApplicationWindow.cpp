/*
 * Turns the messages of one window into engine events and keeps the video driver's size in step
 * with that window. A window arrives through create or attach; both set the handle first, since
 * marking it shown and making the cursor control depend on it. Messages then enter handleMessage,
 * which deals with window state itself, passes keys, mouse buttons and system commands to a helper
 * each, and gives whatever is left to the default procedure. Size changes are only noted there and
 * reach the driver later through handlePendingResize. A handle of 0 or a missing host turns most
 * operations into no-ops.
 */
#include "engine/app/CApplicationWindow.h"

#include "engine/app/GammaRamp.h"
#include "engine/core/CLogger.h"
#include "engine/core/SystemEvents.h"
#include "engine/platform/CCursorControl.h"
#include "engine/platform/ProgramFolder.h"

#include <cstdio>
#include <irrlicht.h>
#include <unistd.h>

namespace korvix {

using namespace platform;

CApplicationWindow::CApplicationWindow(IWindowSystem* windows, IApplicationWindowHost* host)
	: Windows(windows), Host(host)
{
}

CApplicationWindow::~CApplicationWindow()
{
	CursorControl = nullptr;
	// Cleared before destroyWindow: handleMessage returns at once without a host, so messages sent
	// while the window goes down post no events and take no new reference to an object already
	// being destroyed.
	Host = nullptr;
	if (Handle != 0 && !External)
		Windows->destroyWindow(Handle);
	Handle = 0;
}

bool CApplicationWindow::create(const std::wstring& caption)
{
	const SApplicationParameters& parameters = Host->getParameters();
	Handle = Windows->createWindow(caption, parameters.Width, parameters.Height, parameters.FullScreen, this);
	if (Handle == 0) {
		getLogger()->log("Can't create the window", ELL_ERROR);
		return false;
	}
	External = false;
	markShown();
	createCursorControl();
	return true;
}

void CApplicationWindow::attach(WindowHandle window)
{
	Handle = window;
	// From here on the icon, placement and resizable setters return early, and the destructor
	// leaves the window standing.
	External = true;
	markShown();
	createCursorControl();
}

void CApplicationWindow::leaveHost()
{
	CursorControl = nullptr;
	Host = nullptr;
}

// Needs both Handle and Host, so it runs after the handle is stored and before leaveHost.
void CApplicationWindow::createCursorControl()
{
	CursorControl = CSmartPointer<CCursorControl>::adopt(new CCursorControl(Windows, Handle));
	CursorControl->setFullscreen(Host->getParameters().FullScreen);
}

void CApplicationWindow::markShown()
{
	if (Handle == 0)
		return;
	Visible = true;
	Active = true;
}

void CApplicationWindow::setIcon()
{
	irr::video::IVideoDriver* driver = Host ? Host->getVideoDriver() : nullptr;
	if (External || Handle == 0 || !driver)
		return;
	// no ICO reader here: the icon is a PNG, else a BMP, beside the program
	const std::string folder = getProgramFolder();
	if (folder.empty())
		return;
	for (const char* name : {"/icon.png", "/icon.bmp"}) {
		// The PNG is tried first; one that is missing or cannot be decoded lets the loop go on to
		// the BMP.
		const std::string path = folder + name;
		if (access(path.c_str(), R_OK) != 0)
			continue;
		irr::video::IImage* image = driver->createImageFromFile(path.c_str());
		if (!image) {
			getLogger()->logWithSource("Could not read the window icon", path.c_str(), ELL_WARNING);
			continue;
		}
		Windows->setWindowIcon(Handle, image);
		// createImageFromFile hands over a reference that this method must release.
		image->drop();
		return;
	}
}

void CApplicationWindow::placeWindow(bool fullScreen, int width, int height)
{
	if (External || Handle == 0)
		return;
	Windows->placeWindow(Handle, fullScreen, width, height);
}

// Takes however many WM_SIZE messages came since the last call as one resize, using the client
// size of this moment. Without a driver the flag stays set, so the resize waits until there is
// one.
void CApplicationWindow::handlePendingResize()
{
	irr::video::IVideoDriver* driver = Host ? Host->getVideoDriver() : nullptr;
	if (!ResizePending || !driver)
		return;
	ResizePending = false;
	int width = 0;
	int height = 0;
	if (!Windows->getClientSize(Handle, width, height))
		return;
	char line[96];
	// A client area under 2 pixels either way is not passed on; the driver keeps its former size.
	if (width < 2 || height < 2) {
		std::snprintf(line, sizeof(line), "Ignoring resize operation to (%ld %ld)", static_cast<long>(width),
			static_cast<long>(height));
		getLogger()->log(line, ELL_INFORMATION);
		return;
	}
	// Formatted before the correction below, so the log shows the size the window reported.
	std::snprintf(line, sizeof(line), "Resizing window (%ld %ld)", static_cast<long>(width), static_cast<long>(height));
	const SApplicationParameters& parameters = Host->getParameters();
	// A fixed or full-screen window goes back to the configured size. With 800x600 configured and
	// 1024x768 reported, the window is placed at 800x600 again and the driver is told 800x600.
	if ((!Resizable || parameters.FullScreen) && (width != parameters.Width || height != parameters.Height)) {
		placeWindow(parameters.FullScreen, parameters.Width, parameters.Height);
		width = parameters.Width;
		height = parameters.Height;
	}
	getLogger()->log(line, ELL_INFORMATION);
	driver->OnResize(irr::core::dimension2d<irr::u32>(width, height));
}

void CApplicationWindow::raise()
{
	if (Handle != 0)
		Windows->raiseWindow(Handle);
}

void CApplicationWindow::requestClose()
{
	if (Handle != 0)
		Windows->sendMessage(Handle, WM_CLOSE);
}

int64_t CApplicationWindow::handleMessage(const SWindowMessage& message)
{
	if (!Host)
		return 0;
	// Holds a reference for the rest of the call, because an event handler may release the window
	// while its message is still being handled.
	CSmartPointer<CApplicationWindow> self(this);
	// the capture went elsewhere (another program, a lost focus): the buttons
	// held down until then no longer count
	if (CaptureCount > 0 && Windows->getCapture() != message.Window)
		CaptureCount = 0;
	const bool fullScreen = Host->getParameters().FullScreen;
	switch (message.Message) {
	case WM_DESTROY:
		getLogger()->log("WM_DESTROY command received", ELL_INFORMATION);
		post<CEventSystemFlowDestroy>();
		// Cleared after the event, so its handlers still find the handle; afterwards the
		// destructor does not destroy the window a second time.
		Handle = 0;
		Visible = false;
		Windows->postQuitMessage(0);
		return 0;
	case WM_SIZE:
		if (message.WParam == SIZE_MINIMIZED || message.WParam == SIZE_MAXHIDE) {
			Visible = false;
			Active = false;
		} else {
			Visible = true;
			Active = true;
			// Only noted here: dragging a border can send many of these, and the driver needs to
			// resize just once.
			ResizePending = true;
		}
		return 0;
	case WM_ERASEBKGND:
		return 0;
	case WM_ACTIVATE:
		// The low word tells how the window was activated, the high word is non-zero while it is
		// minimised; focus counts only when it is activated and not minimised.
		post<CEventSystemFlowFocus>(lowWord(message.WParam) != WA_INACTIVE && highWord(message.WParam) == 0);
		break;
	case WM_PAINT:
		if (!fullScreen && Host->getVideoDriver() && !Active)
			post<CEventSystemFlowDraw>();
		break;
	case WM_ACTIVATEAPP:
		// full screen keeps the desktop's mode, so no display mode changes here
		if (message.WParam != 0) {
			Active = true;
			post<CEventSystemFlowActivate>(1);
			getLogger()->log("Application activated.", ELL_INFORMATION);
		} else {
			Active = false;
			if (fullScreen && Handle != 0)
				Windows->minimizeWindow(Handle);
			post<CEventSystemFlowActivate>(0);
			getLogger()->log("Application deactivated.", ELL_INFORMATION);
		}
		break;
	case WM_NCHITTEST:
		// The whole surface counts as client area in full screen, so no border or title bar can be
		// grabbed.
		if (fullScreen)
			return HTCLIENT;
		break;
	case WM_KEYDOWN:
	case WM_KEYUP:
		return handleKeyMessage(message);
	case WM_SYSCOMMAND:
		return handleSystemCommand(message);
	case WM_MOUSEMOVE:
	case WM_LBUTTONDOWN:
	case WM_RBUTTONDOWN:
	case WM_MBUTTONDOWN:
	case WM_LBUTTONUP:
	case WM_RBUTTONUP:
	case WM_MBUTTONUP:
		return handleMouseMessage(message);
	case WM_MOUSEWHEEL:
		if (Active) {
			// the message's point is on the screen
			int originX = 0;
			int originY = 0;
			Windows->getClientOrigin(message.Window, originX, originY);
			// The high word is signed: 0xFF88 is -120, which gives a delta of -1. A screen point
			// of (500, 300) with the client origin at (100, 50) is posted as (400, 250).
			const float delta = static_cast<int16_t>(highWord(message.WParam)) / static_cast<float>(WHEEL_DELTA);
			post<CEventSystemMouseWheel>(getParamX(message.LParam) - originX, getParamY(message.LParam) - originY,
				delta);
		}
		break;
	default:
		break;
	}
	return Windows->defaultWindowProcedure(message);
}

int64_t CApplicationWindow::handleKeyMessage(const SWindowMessage& message)
{
	const int keyCode = static_cast<int>(message.WParam);
	if (message.Message == WM_KEYDOWN) {
		KeyShift = message.Shift;
		KeyControl = message.Control;
		post<CEventSystemKeyDown>(message.Character, keyCode, KeyShift, KeyControl);
	} else {
		// Uses the states stored by the last key press: when Shift is let go before A, the release
		// of A still reports Shift as down.
		post<CEventSystemKeyUp>(message.Character, keyCode, KeyShift, KeyControl);
	}
	return 0;
}

int64_t CApplicationWindow::handleMouseMessage(const SWindowMessage& message)
{
	const int x = getParamX(message.LParam);
	const int y = getParamY(message.LParam);
	switch (message.Message) {
	case WM_MOUSEMOVE:
		if (Visible)
			post<CEventSystemMouseMove>(x, y);
		return 0;
	case WM_LBUTTONDOWN:
	case WM_RBUTTONDOWN:
	case WM_MBUTTONDOWN:
		// Counts presses so that the capture lasts until the last button is up: left down 1, right
		// down 2, left up 1, right up 0 and released.
		++CaptureCount;
		Windows->setCapture(message.Window);
		if (message.Message == WM_LBUTTONDOWN)
			post<CEventSystemMouseLeftDown>(x, y);
		else if (message.Message == WM_RBUTTONDOWN)
			post<CEventSystemMouseRightDown>(x, y);
		else
			post<CEventSystemMouseMiddleDown>(x, y);
		return 0;
	default:
		// A release whose press is no longer counted would take the count to -1; it is set back to
		// 0 so the next press starts at 1.
		if (--CaptureCount < 1) {
			CaptureCount = 0;
			Windows->releaseCapture();
		}
		if (message.Message == WM_LBUTTONUP)
			post<CEventSystemMouseLeftUp>(x, y);
		else if (message.Message == WM_RBUTTONUP)
			post<CEventSystemMouseRightUp>(x, y);
		else
			post<CEventSystemMouseMiddleUp>(x, y);
		return 0;
	}
}

int64_t CApplicationWindow::handleSystemCommand(const SWindowMessage& message)
{
	const bool fullScreen = Host->getParameters().FullScreen;
	// The system uses the low four bits of the command itself, so they are masked off: 0xF012
	// becomes 0xF010, which is SC_MOVE.
	switch (static_cast<uint32_t>(message.WParam & ~0xFULL)) {
	case SC_SCREENSAVE:
	case SC_MONITORPOWER:
		// Returning without the default procedure keeps the screen saver and the monitor's power
		// saving from starting.
		getLogger()->log("SC_SCREENSAVE or SC_MONITORPOWER command received", ELL_INFORMATION);
		return 0;
	case SC_CLOSE:
		getLogger()->log("SC_CLOSE command received", ELL_INFORMATION);
		// True means the request was taken up by the application, so the window stays; otherwise
		// the default procedure goes on with closing.
		if (post<CEventSystemFlowCloseRequest>())
			return 0;
		break;
	case SC_MOVE:
		getLogger()->log("SC_MOVE command received", ELL_INFORMATION);
		// Stops the clock in full screen too, before the shared check below refuses the move
		// there.
		Host->stopClock();
		[[fallthrough]];
	case SC_SIZE:
	case SC_MAXIMIZE:
	case SC_KEYMENU:
		if (fullScreen)
			return 1;
		break;
	default:
		break;
	}
	return Windows->defaultWindowProcedure(message);
}

void CApplicationWindow::setCaption(const std::wstring& text)
{
	if (Handle != 0)
		Windows->setWindowTitle(Handle, text);
}

void CApplicationWindow::setResizable(bool resizable)
{
	irr::video::IVideoDriver* driver = Host ? Host->getVideoDriver() : nullptr;
	if (External || Handle == 0 || !driver || Host->getParameters().FullScreen)
		return;
	Resizable = resizable;
	if (!Windows->setWindowResizable(Handle, resizable))
		getLogger()->log("Could not change window style.", ELL_WARNING);
	const irr::core::dimension2d<irr::u32> size = driver->getScreenSize();
	// A changed frame style can alter the client area, so the window is placed again for the
	// driver's current size.
	Windows->placeWindow(Handle, false, static_cast<int>(size.Width), static_cast<int>(size.Height));
}

bool CApplicationWindow::isFocused() const { return Handle != 0 && Windows->getFocus() == Handle; }

bool CApplicationWindow::isMinimized() const { return Handle != 0 && Windows->isWindowMinimized(Handle); }

bool CApplicationWindow::setGammaRamp(float red, float green, float blue, float brightness, float contrast)
{
	if (Handle == 0)
		return false;
	uint16_t ramps[3][GammaRampSize];
	calculateGammaRamp(ramps[0], red, brightness, contrast);
	calculateGammaRamp(ramps[1], green, brightness, contrast);
	calculateGammaRamp(ramps[2], blue, brightness, contrast);
	return Windows->setGammaRamp(Handle, ramps[0], ramps[1], ramps[2]);
}

// The outputs are untouched on failure. Only the three gammas are worked out from the ramps;
// brightness and contrast come back as 0, whatever setGammaRamp was given.
bool CApplicationWindow::getGammaRamp(float& red, float& green, float& blue, float& brightness, float& contrast) const
{
	uint16_t ramps[3][GammaRampSize];
	if (Handle == 0 || !Windows->getGammaRamp(Handle, ramps[0], ramps[1], ramps[2]))
		return false;
	red = calculateGammaFromRamp(ramps[0]);
	green = calculateGammaFromRamp(ramps[1]);
	blue = calculateGammaFromRamp(ramps[2]);
	brightness = 0.f;
	contrast = 0.f;
	return true;
}

} // namespace korvix
