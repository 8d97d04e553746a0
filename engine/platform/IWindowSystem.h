#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/platform/WindowMessages.h"

#include <IImage.h>
#include <IrrlichtDevice.h>
#include <SIrrCreationParameters.h>
#include <string>
#include <vector>

namespace korvix::platform {

// The window procedure of one window.
class IWindowProcedure
{
public:
	virtual int64_t handleMessage(const SWindowMessage& message) = 0;

protected:
	~IWindowProcedure() = default;
};

struct SDisplayMode
{
	int Width = 0;
	int Height = 0;
	int Bits = 0;
};

// Windows, their messages and the video devices drawing into them. The SDL
// implementation serves the program; tests feed messages through their own.
class IWindowSystem : public CRefCounted
{
public:
	// A visible window of the client size; 0 when none can be made. The
	// procedure is borrowed and must outlive the window.
	virtual WindowHandle createWindow(const std::wstring& title, int clientWidth, int clientHeight,
		bool fullScreen, IWindowProcedure* procedure) = 0;
	// Delivers WM_DESTROY to the window's procedure, then destroys the window.
	virtual void destroyWindow(WindowHandle window) = 0;

	// Takes one message without waiting; false when there is none.
	virtual bool peekMessage(SWindowMessage& message) = 0;
	// Waits for one message; false when it is WM_QUIT.
	virtual bool waitMessage(SWindowMessage& message) = 0;
	// Hands a message to its window's procedure.
	virtual int64_t dispatchMessage(const SWindowMessage& message) = 0;
	virtual void postQuitMessage(int exitCode) = 0;
	// Hands a message to the window's procedure at once.
	virtual int64_t sendMessage(WindowHandle window, uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);
	// What the system does with a message that the procedure leaves alone
	// (a close request destroys the window).
	virtual int64_t defaultWindowProcedure(const SWindowMessage& message);

	virtual bool placeWindow(WindowHandle window, bool fullScreen, int clientWidth, int clientHeight) = 0;
	virtual bool getClientSize(WindowHandle window, int& width, int& height) const = 0;
	virtual void setWindowTitle(WindowHandle window, const std::wstring& title) = 0;
	// The image is borrowed: the window keeps its own copy.
	virtual bool setWindowIcon(WindowHandle window, irr::video::IImage* image) = 0;
	// Brings the window to the front, restored when minimised.
	virtual void raiseWindow(WindowHandle window) = 0;
	virtual bool isWindowMinimized(WindowHandle window) const = 0;
	// The window's id in the native window system (the X11 window); 0 when
	// there is none.
	virtual uint64_t getNativeWindowId(WindowHandle window) const = 0;
	virtual void minimizeWindow(WindowHandle window) = 0;
	// False when the window's style cannot be changed.
	virtual bool setWindowResizable(WindowHandle window, bool resizable) = 0;
	// The client area's top-left corner in screen coordinates.
	virtual bool getClientOrigin(WindowHandle window, int& x, int& y) const = 0;
	// The window with the keyboard focus; 0 for none.
	virtual WindowHandle getFocus() const = 0;
	virtual SDisplayMode getDesktopMode() const = 0;

	// While a window holds the capture it gets the mouse messages also with
	// the cursor outside it. getCapture answers 0 when no window holds it.
	virtual void setCapture(WindowHandle window) = 0;
	virtual void releaseCapture() = 0;
	virtual WindowHandle getCapture() const = 0;

	// The system cursor, in screen coordinates.
	virtual bool getCursorPosition(int& x, int& y) const = 0;
	virtual void setCursorPosition(int x, int y) = 0;
	virtual void showCursor(bool visible) = 0;
	// The cursor over the program's windows becomes one made from the image
	// (borrowed; the cursor made is kept while it is shown); null gives the
	// standard arrow. False when no cursor could be made.
	virtual bool setCursorImage(irr::video::IImage* image, int hotspotX, int hotspotY) = 0;

	// Input as the desktop delivers it, for scripted runs: the pointer at a
	// point of the client area, the left button pressed or released there, a
	// key pressed with the character it types (0 for none) or released. Each
	// call queues the window messages of that input; false when it cannot.
	virtual bool deliverPointerMove(WindowHandle window, int x, int y);
	virtual bool deliverPointerButton(WindowHandle window, int x, int y, bool pressed);
	virtual bool deliverKey(WindowHandle window, int keyCode, wchar_t character, bool shift, bool pressed);
	// The client area as the screen shows it, read once the frame has been
	// presented: rows of 0xAARRGGBB pixels, top row first. False when it
	// cannot be read.
	virtual bool readClientArea(WindowHandle window, std::vector<uint32_t>& pixels, int& width, int& height);

	// Gamma ramps of the window's screen: 256 entries per channel.
	virtual bool setGammaRamp(WindowHandle window, const uint16_t* red, const uint16_t* green, const uint16_t* blue) = 0;
	virtual bool getGammaRamp(WindowHandle window, uint16_t* red, uint16_t* green, uint16_t* blue) const = 0;

	// A device for the driver type of the parameters, drawing into the window
	// (0: no window, for the null driver); the caller owns it. Null on failure.
	virtual irr::IrrlichtDevice* createVideoDevice(WindowHandle window, irr::SIrrlichtCreationParameters parameters) = 0;
};

// The SDL window system of this platform; the caller owns it.
IWindowSystem* createSdlWindowSystem();

} // namespace korvix::platform
