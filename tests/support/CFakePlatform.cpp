/*
 * Plays a desktop with one window, one message queue and one cursor, all held in plain fields that
 * a test can set and read. The post and deliver calls add messages at the back of the queue,
 * peekMessage and waitMessage take them from the front, and dispatchMessage hands them to the
 * window's procedure. Nothing is dispatched by itself, so code under test has to run its own
 * message loop. The Fail fields make single operations refuse.
 */
#include "tests/support/CFakePlatform.h"

#include <algorithm>
#include <irrlicht.h>

namespace korvix::test {

using namespace platform;

WindowHandle CFakeWindowSystem::createWindow(const std::wstring& title, int clientWidth, int clientHeight,
	bool fullScreen, IWindowProcedure* procedure)
{
	// Refused before anything is stored, so an earlier window keeps its state.
	if (FailWindow)
		return 0;
	// Each window gets the same handle, so messages still queued from a destroyed window match the
	// next one.
	Window = 7;
	Procedure = procedure;
	Title = title;
	ClientWidth = clientWidth;
	ClientHeight = clientHeight;
	FullScreen = fullScreen;
	Focus = Window;
	return Window;
}

void CFakeWindowSystem::destroyWindow(WindowHandle window)
{
	// Zero needs its own test here and below: with no window open, Window is 0 too and the
	// comparison alone would accept it.
	if (window == 0 || window != Window)
		return;
	SWindowMessage message;
	message.Window = window;
	message.Message = WM_DESTROY;
	// Called directly, not queued, and before the fields are cleared, so the procedure can still
	// query its window while it handles the message.
	if (Procedure)
		Procedure->handleMessage(message);
	if (Focus == window)
		Focus = 0;
	if (Capture == window)
		Capture = 0;
	// The queue is kept. Until another window is made, dispatchMessage drops what is left in it,
	// as there is no procedure.
	Window = 0;
	Procedure = nullptr;
	++WindowsDestroyed;
}

void CFakeWindowSystem::post(uint32_t message, uint64_t wParam, int64_t lParam)
{
	SWindowMessage entry;
	entry.Window = Window;
	entry.Message = message;
	entry.WParam = wParam;
	entry.LParam = lParam;
	Queue.push_back(entry);
}

bool CFakeWindowSystem::deliverPointerMove(WindowHandle window, int x, int y)
{
	if (window == 0 || window != Window)
		return false;
	// The cursor is in screen coordinates, the message in client ones: with the origin at (100,
	// 50), a move to (10, 20) puts the cursor at (110, 70) and posts (10, 20).
	CursorX = OriginX + x;
	CursorY = OriginY + y;
	post(WM_MOUSEMOVE, 0, makePointParam(x, y));
	return true;
}

bool CFakeWindowSystem::deliverPointerButton(WindowHandle window, int x, int y, bool pressed)
{
	// A refused move has queued nothing, so leaving here keeps pop_back from removing an unrelated
	// message.
	if (!deliverPointerMove(window, x, y))
		return false;
	// the move only places the cursor: the button message stands alone
	Queue.pop_back();
	post(pressed ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, makePointParam(x, y));
	return true;
}

bool CFakeWindowSystem::deliverKey(WindowHandle window, int keyCode, wchar_t character, bool shift, bool pressed)
{
	// Key codes from 1 to 0xFE pass.
	if (window == 0 || window != Window || keyCode <= 0 || keyCode > 0xFE)
		return false;
	post(pressed ? WM_KEYDOWN : WM_KEYUP, static_cast<uint64_t>(keyCode));
	// post() has no parameters for these two, so they are filled into the entry it has just put at
	// the back.
	Queue.back().Character = character;
	Queue.back().Shift = shift;
	return true;
}

bool CFakeWindowSystem::readClientArea(WindowHandle window, std::vector<uint32_t>& pixels, int& width, int& height)
{
	if (FailShot || window == 0 || window != Window || ClientWidth <= 0 || ClientHeight <= 0)
		return false;
	width = ClientWidth;
	height = ClientHeight;
	// One 32-bit value per pixel; the factors are widened first so that the product is not
	// computed in int.
	pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), ShotColour);
	return true;
}

bool CFakeWindowSystem::peekMessage(SWindowMessage& message)
{
	if (Queue.empty())
		return false;
	message = Queue.front();
	Queue.pop_front();
	return true;
}

bool CFakeWindowSystem::waitMessage(SWindowMessage& message)
{
	// nothing else can arrive: a wait on an empty queue would last for ever
	if (Queue.empty()) {
		// The reset clears whatever the caller's message held, so this quit carries exit code 0.
		message = SWindowMessage();
		message.Message = WM_QUIT;
		return false;
	}
	peekMessage(message);
	// A queued quit also answers false, but the message is filled in by then and WParam holds its
	// exit code.
	return message.Message != WM_QUIT;
}

int64_t CFakeWindowSystem::dispatchMessage(const SWindowMessage& message)
{
	// Quit messages carry window 0, so they never reach the procedure of an open window.
	if (!Procedure || message.Window != Window)
		return 0;
	return Procedure->handleMessage(message);
}

void CFakeWindowSystem::postQuitMessage(int exitCode)
{
	SWindowMessage entry;
	entry.Message = WM_QUIT;
	entry.WParam = static_cast<uint64_t>(exitCode);
	Queue.push_back(entry);
}

bool CFakeWindowSystem::placeWindow(WindowHandle window, bool fullScreen, int clientWidth, int clientHeight)
{
	if (window != Window || window == 0)
		return false;
	// Only the fields change: no size message is posted, unlike in minimizeWindow.
	FullScreen = fullScreen;
	ClientWidth = clientWidth;
	ClientHeight = clientHeight;
	return true;
}

bool CFakeWindowSystem::getClientSize(WindowHandle window, int& width, int& height) const
{
	if (window != Window || window == 0)
		return false;
	width = ClientWidth;
	height = ClientHeight;
	return true;
}

void CFakeWindowSystem::setWindowTitle(WindowHandle window, const std::wstring& title)
{
	if (window == Window)
		Title = title;
}

bool CFakeWindowSystem::setWindowIcon(WindowHandle window, irr::video::IImage* image)
{
	if (window != Window || window == 0 || !image)
		return false;
	// Just the size is kept, so the image need not outlive the call.
	IconSize = image->getDimension();
	return true;
}

void CFakeWindowSystem::raiseWindow(WindowHandle window)
{
	if (window == Window)
		Minimized = false;
}

bool CFakeWindowSystem::isWindowMinimized(WindowHandle window) const { return window == Window && Minimized; }

uint64_t CFakeWindowSystem::getNativeWindowId(WindowHandle window) const
{
	return window != 0 && window == Window ? NativeWindowId : 0;
}

void CFakeWindowSystem::minimizeWindow(WindowHandle window)
{
	// A window already minimised returns here, so repeated calls post one size message.
	if (window != Window || window == 0 || Minimized)
		return;
	// the system answers with the size message of a minimised window
	Minimized = true;
	post(WM_SIZE, SIZE_MINIMIZED);
}

bool CFakeWindowSystem::setWindowResizable(WindowHandle window, bool resizable)
{
	if (window != Window || window == 0 || FailStyle)
		return false;
	Resizable = resizable;
	return true;
}

bool CFakeWindowSystem::getClientOrigin(WindowHandle window, int& x, int& y) const
{
	if (window != Window || window == 0)
		return false;
	x = OriginX;
	y = OriginY;
	return true;
}

bool CFakeWindowSystem::getCursorPosition(int& x, int& y) const
{
	x = CursorX;
	y = CursorY;
	return true;
}

void CFakeWindowSystem::setCursorPosition(int x, int y)
{
	CursorX = x;
	CursorY = y;
	// Records moves made by the program; deliverPointerMove changes the cursor without an entry
	// here.
	CursorMoves.emplace_back(x, y);
}

bool CFakeWindowSystem::setCursorImage(irr::video::IImage* image, int, int)
{
	// A bare pointer without a reference of its own: compare it, but do not rely on the image
	// still being alive.
	CursorImage = image;
	return true;
}

bool CFakeWindowSystem::setGammaRamp(WindowHandle window, const uint16_t* red, const uint16_t* green,
	const uint16_t* blue)
{
	if (window != Window || window == 0 || FailGamma)
		return false;
	// Each channel must hold 256 entries. Until a ramp is set, getGammaRamp reads back zeros.
	std::copy(red, red + 256, Gamma[0].begin());
	std::copy(green, green + 256, Gamma[1].begin());
	std::copy(blue, blue + 256, Gamma[2].begin());
	return true;
}

bool CFakeWindowSystem::getGammaRamp(WindowHandle window, uint16_t* red, uint16_t* green, uint16_t* blue) const
{
	if (window != Window || window == 0 || FailGamma)
		return false;
	std::copy(Gamma[0].begin(), Gamma[0].end(), red);
	std::copy(Gamma[1].begin(), Gamma[1].end(), green);
	std::copy(Gamma[2].begin(), Gamma[2].end(), blue);
	return true;
}

SDisplayMode CFakeWindowSystem::getDesktopMode() const { return SDisplayMode{1280, 1024, 32}; }

irr::IrrlichtDevice* CFakeWindowSystem::createVideoDevice(WindowHandle, irr::SIrrlichtCreationParameters parameters)
{
	const int type = parameters.DriverType;
	if (std::find(FailingDrivers.begin(), FailingDrivers.end(), type) != FailingDrivers.end())
		return nullptr;
	// The type asked for is noted before the null driver replaces it, so a test sees which driver
	// was chosen although none of them is really opened.
	CreatedDrivers.push_back(type);
	parameters.DriverType = irr::video::EDT_NULL;
	// The fake handle has no native window behind it to draw in.
	parameters.WindowId = nullptr;
	return irr::createDeviceEx(parameters);
}

} // namespace korvix::test
