// The window side of the application: the window, its procedure and the
// events made from window messages.
#include "engine/core/CApplication.h"

#include "engine/core/CLogger.h"
#include "engine/core/SystemEvents.h"
#include "engine/properties/CPropertyContainer.h"

#include <cstdio>
#include <irrlicht.h>

namespace korvix {

using namespace platform;

bool CApplication::createWindow()
{
	if (Parameters.WindowHandle != 0) {
		Window = Parameters.WindowHandle;
		// Marks a window handed in from outside; placeWindow and setResizable leave such a window
		// alone.
		ExternalWindow = true;
		int width = 0;
		int height = 0;
		// A side of -1 asks for the window's own size, and both sides are then replaced, even if
		// only one was -1.
		if ((Parameters.Width == -1 || Parameters.Height == -1) && WindowSystem->getClientSize(Window, width, height)) {
			Parameters.Width = width;
			Parameters.Height = height;
			Parameters.FullScreen = false;
		}
	} else if (Parameters.DriverType != EDT_NULL_DRIVER) {
		if (Parameters.FullScreen && Parameters.DesktopResolution) {
			const SDisplayMode desktop = WindowSystem->getDesktopMode();
			// When the desktop size is unknown, the requested size stays.
			if (desktop.Width > 0 && desktop.Height > 0) {
				Parameters.Width = desktop.Width;
				Parameters.Height = desktop.Height;
			}
		}
		Window = WindowSystem->createWindow(Settings->getStringW("TitleCaption"), Parameters.Width, Parameters.Height,
			Parameters.FullScreen, this);
		if (Window == 0)
			getLogger()->log("Can't create the window", ELL_ERROR);
	}
	if (Window == 0)
		return true;
	Visible = true;
	Active = true;
	return true;
}

void CApplication::placeWindow(bool fullScreen, int width, int height)
{
	if (ExternalWindow || Window == 0)
		return;
	WindowSystem->placeWindow(Window, fullScreen, width, height);
}

// Does the resize that WM_SIZE only marked, so several size messages before this call cost one
// resize of the driver.
void CApplication::handlePendingResize()
{
	// Without a driver the mark stays set, and a later call does the work.
	if (!ResizePending || !getVideoDriver())
		return;
	ResizePending = false;
	int width = 0;
	int height = 0;
	if (!WindowSystem->getClientSize(Window, width, height))
		return;
	char line[96];
	if (width < 2 || height < 2) {
		std::snprintf(line, sizeof(line), "Ignoring resize operation to (%ld %ld)", static_cast<long>(width),
			static_cast<long>(height));
		getLogger()->log(line, ELL_INFORMATION);
		return;
	}
	std::snprintf(line, sizeof(line), "Resizing window (%ld %ld)", static_cast<long>(width), static_cast<long>(height));
	// A window that may not be resized is put back to its set size, and the driver gets that size
	// too. The log line was made before, so it shows the size the window had been given.
	if ((!Resizable || Parameters.FullScreen) && (width != Parameters.Width || height != Parameters.Height)) {
		placeWindow(Parameters.FullScreen, Parameters.Width, Parameters.Height);
		width = Parameters.Width;
		height = Parameters.Height;
	}
	getLogger()->log(line, ELL_INFORMATION);
	getVideoDriver()->OnResize(irr::core::dimension2d<irr::u32>(width, height));
}

// A case that returns has dealt with the message; one that breaks also passes it to the default
// window procedure at the end.
int64_t CApplication::handleMessage(const SWindowMessage& message)
{
	if (ShuttingDown)
		return 0;
	// Holds the application while handlers run, as one of them may give up another reference to
	// it.
	CSmartPointer<CApplication> self(this);
	switch (message.Message) {
	case WM_DESTROY:
		getLogger()->log("WM_DESTROY command received", ELL_INFORMATION);
		postEvent(new CEventSystemFlowDestroy());
		Window = 0;
		Visible = false;
		WindowSystem->postQuitMessage(0);
		return 0;
	case WM_SIZE:
		if (message.WParam == SIZE_MINIMIZED || message.WParam == SIZE_MAXHIDE) {
			Visible = false;
			Active = false;
		} else {
			Visible = true;
			Active = true;
			ResizePending = true;
		}
		return 0;
	case WM_ERASEBKGND:
		return 0;
	case WM_ACTIVATE:
		// The low word tells the kind of activation and the high word is not 0 for a minimized
		// window, so focus needs an active and unminimized one.
		postEvent(new CEventSystemFlowFocus(lowWord(message.WParam) != WA_INACTIVE && highWord(message.WParam) == 0));
		break;
	case WM_PAINT:
		if (!Parameters.FullScreen && getVideoDriver() && !Active)
			postEvent(new CEventSystemFlowDraw());
		break;
	case WM_ACTIVATEAPP:
		if (message.WParam != 0) {
			Active = true;
			postEvent(new CEventSystemFlowActivate(1));
			getLogger()->log("Application activated.", ELL_INFORMATION);
		} else {
			Active = false;
			postEvent(new CEventSystemFlowActivate(0));
			getLogger()->log("Application deactivated.", ELL_INFORMATION);
		}
		break;
	case WM_SYSCOMMAND:
		// Windows uses the low four bits itself, so they are masked off: 0xF063 still matches
		// SC_CLOSE, 0xF060.
		switch (static_cast<uint32_t>(message.WParam & ~0xFULL)) {
		case SC_SCREENSAVE:
		case SC_MONITORPOWER:
			getLogger()->log("SC_SCREENSAVE or SC_MONITORPOWER command received", ELL_INFORMATION);
			return 0;
		case SC_CLOSE: {
			getLogger()->log("SC_CLOSE command received", ELL_INFORMATION);
			auto* request = new CEventSystemFlowCloseRequest();
			// The application's own handler is asked first, and the event is dispatched only if
			// that did not consume it. A consumed request returns before the default procedure,
			// which would close the window.
			const bool consumed = onEvent(request) || dispatchEvent(ERM_SELF_THEN_DOWN, request);
			request->drop();
			if (consumed)
				return 0;
			break;
		}
		case SC_MOVE:
			getLogger()->log("SC_MOVE command received", ELL_INFORMATION);
			if (!Clock->isStopped())
				Clock->stop();
			// A move must also reach the full-screen test below, where returning 1 keeps the
			// default procedure from acting.
			[[fallthrough]];
		case SC_SIZE:
		case SC_MAXIMIZE:
		case SC_KEYMENU:
			if (Parameters.FullScreen)
				return 1;
			break;
		default:
			break;
		}
		break;
	default:
		break;
	}
	return WindowSystem->defaultWindowProcedure(message);
}

void CApplication::setWindowCaption(const std::wstring& text)
{
	if (Window != 0)
		WindowSystem->setWindowTitle(Window, text);
}

void CApplication::setResizable(bool resizable)
{
	if (ExternalWindow || !getVideoDriver() || Parameters.FullScreen)
		return;
	Resizable = resizable;
}

bool CApplication::isWindowActive() const { return Active; }

// WM_DESTROY clears Window but leaves Active as it was, so both are tested.
bool CApplication::isWindowFocused() const { return Window != 0 && Active; }

bool CApplication::isWindowMinimized() const { return Window != 0 && WindowSystem->isWindowMinimized(Window); }

} // namespace korvix
