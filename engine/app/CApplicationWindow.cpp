// The window side of the application: the window, its procedure and the
// events made from window messages.
#include "engine/app/CApplication.h"
#include "engine/core/CScopedEvent.h"

#include "engine/platform/CCursorControl.h"
#include "engine/core/CLogger.h"
#include "engine/core/CTimerManager.h"
#include "engine/app/GammaRamp.h"
#include "engine/core/SystemEvents.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/SceneManager.h"

#include "engine/platform/ProgramFolder.h"

#include <cstdio>
#include <irrlicht.h>
#include <unistd.h>

namespace korvix {

using namespace platform;

void CApplication::createWindow()
{
	if (Parameters.WindowHandle != 0) {
		Window = Parameters.WindowHandle;
		ExternalWindow = true;
		int width = 0;
		int height = 0;
		if ((Parameters.Width == -1 || Parameters.Height == -1) && WindowSystem->getClientSize(Window, width, height)) {
			Parameters.Width = width;
			Parameters.Height = height;
			Parameters.FullScreen = false;
		}
	} else if (Parameters.DriverType != EDT_NULL_DRIVER) {
		if (Parameters.FullScreen && Parameters.DesktopResolution) {
			const SDisplayMode desktop = WindowSystem->getDesktopMode();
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
		return;
	Visible = true;
	Active = true;
	createCursorControl();
}

void CApplication::setWindowIcon()
{
	if (ExternalWindow || Window == 0 || !getVideoDriver())
		return;
	// no ICO reader here: the icon is a PNG, else a BMP, beside the program
	const std::string folder = getProgramFolder();
	if (folder.empty())
		return;
	for (const char* name : {"/icon.png", "/icon.bmp"}) {
		const std::string path = folder + name;
		if (access(path.c_str(), R_OK) != 0)
			continue;
		irr::video::IImage* image = getVideoDriver()->createImageFromFile(path.c_str());
		if (!image) {
			getLogger()->logWithSource("Could not read the window icon", path.c_str(), ELL_WARNING);
			continue;
		}
		WindowSystem->setWindowIcon(Window, image);
		image->drop();
		return;
	}
}

void CApplication::placeWindow(bool fullScreen, int width, int height)
{
	if (ExternalWindow || Window == 0)
		return;
	WindowSystem->placeWindow(Window, fullScreen, width, height);
}

void CApplication::handlePendingResize()
{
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
	if ((!Resizable || Parameters.FullScreen) && (width != Parameters.Width || height != Parameters.Height)) {
		placeWindow(Parameters.FullScreen, Parameters.Width, Parameters.Height);
		width = Parameters.Width;
		height = Parameters.Height;
	}
	getLogger()->log(line, ELL_INFORMATION);
	getVideoDriver()->OnResize(irr::core::dimension2d<irr::u32>(width, height));
}

int64_t CApplication::handleMessage(const SWindowMessage& message)
{
	if (ShuttingDown)
		return 0;
	CSmartPointer<CApplication> self(this);
	// the capture went elsewhere (another program, a lost focus): the buttons
	// held down until then no longer count
	if (CaptureCount > 0 && WindowSystem->getCapture() != message.Window)
		CaptureCount = 0;
	switch (message.Message) {
	case WM_DESTROY:
		getLogger()->log("WM_DESTROY command received", ELL_INFORMATION);
		postEvent<CEventSystemFlowDestroy>();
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
		postEvent<CEventSystemFlowFocus>(lowWord(message.WParam) != WA_INACTIVE && highWord(message.WParam) == 0);
		break;
	case WM_PAINT:
		if (!Parameters.FullScreen && getVideoDriver() && !Active)
			postEvent<CEventSystemFlowDraw>();
		break;
	case WM_ACTIVATEAPP:
		// full screen keeps the desktop's mode, so no display mode changes here
		if (message.WParam != 0) {
			Active = true;
			postEvent<CEventSystemFlowActivate>(1);
			getLogger()->log("Application activated.", ELL_INFORMATION);
		} else {
			Active = false;
			if (Parameters.FullScreen && Window != 0)
				WindowSystem->minimizeWindow(Window);
			postEvent<CEventSystemFlowActivate>(0);
			getLogger()->log("Application deactivated.", ELL_INFORMATION);
		}
		break;
	case WM_NCHITTEST:
		if (Parameters.FullScreen)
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
			WindowSystem->getClientOrigin(message.Window, originX, originY);
			const float delta = static_cast<int16_t>(highWord(message.WParam)) / static_cast<float>(WHEEL_DELTA);
			postEvent<CEventSystemMouseWheel>(getParamX(message.LParam) - originX,
				getParamY(message.LParam) - originY, delta);
		}
		break;
	default:
		break;
	}
	return WindowSystem->defaultWindowProcedure(message);
}

int64_t CApplication::handleKeyMessage(const SWindowMessage& message)
{
	const int keyCode = static_cast<int>(message.WParam);
	if (message.Message == WM_KEYDOWN) {
		KeyShift = message.Shift;
		KeyControl = message.Control;
		postEvent<CEventSystemKeyDown>(message.Character, keyCode, KeyShift, KeyControl);
	} else {
		postEvent<CEventSystemKeyUp>(message.Character, keyCode, KeyShift, KeyControl);
	}
	return 0;
}

int64_t CApplication::handleMouseMessage(const SWindowMessage& message)
{
	const int x = getParamX(message.LParam);
	const int y = getParamY(message.LParam);
	switch (message.Message) {
	case WM_MOUSEMOVE:
		if (Visible)
			postEvent<CEventSystemMouseMove>(x, y);
		return 0;
	case WM_LBUTTONDOWN:
	case WM_RBUTTONDOWN:
	case WM_MBUTTONDOWN:
		++CaptureCount;
		WindowSystem->setCapture(message.Window);
		if (message.Message == WM_LBUTTONDOWN)
			postEvent<CEventSystemMouseLeftDown>(x, y);
		else if (message.Message == WM_RBUTTONDOWN)
			postEvent<CEventSystemMouseRightDown>(x, y);
		else
			postEvent<CEventSystemMouseMiddleDown>(x, y);
		return 0;
	default:
		if (--CaptureCount < 1) {
			CaptureCount = 0;
			WindowSystem->releaseCapture();
		}
		if (message.Message == WM_LBUTTONUP)
			postEvent<CEventSystemMouseLeftUp>(x, y);
		else if (message.Message == WM_RBUTTONUP)
			postEvent<CEventSystemMouseRightUp>(x, y);
		else
			postEvent<CEventSystemMouseMiddleUp>(x, y);
		return 0;
	}
}

int64_t CApplication::handleSystemCommand(const SWindowMessage& message)
{
	switch (static_cast<uint32_t>(message.WParam & ~0xFULL)) {
	case SC_SCREENSAVE:
	case SC_MONITORPOWER:
		getLogger()->log("SC_SCREENSAVE or SC_MONITORPOWER command received", ELL_INFORMATION);
		return 0;
	case SC_CLOSE: {
		getLogger()->log("SC_CLOSE command received", ELL_INFORMATION);
		CScopedEvent<CEventSystemFlowCloseRequest> request;
		const bool consumed = onEvent(request.get()) || dispatchEvent(ERM_SELF_THEN_DOWN, request.get());
		if (consumed)
			return 0;
		break;
	}
	case SC_MOVE:
		getLogger()->log("SC_MOVE command received", ELL_INFORMATION);
		if (!Clock->isStopped())
			Clock->stop();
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
	return WindowSystem->defaultWindowProcedure(message);
}

void CApplication::setWindowCaption(const std::wstring& text)
{
	if (Window != 0)
		WindowSystem->setWindowTitle(Window, text);
}

void CApplication::setResizable(bool resizable)
{
	if (ExternalWindow || Window == 0 || !getVideoDriver() || Parameters.FullScreen)
		return;
	Resizable = resizable;
	if (!WindowSystem->setWindowResizable(Window, resizable))
		getLogger()->log("Could not change window style.", ELL_WARNING);
	const irr::core::dimension2d<irr::u32> size = getVideoDriver()->getScreenSize();
	WindowSystem->placeWindow(Window, false, static_cast<int>(size.Width), static_cast<int>(size.Height));
}

bool CApplication::isWindowActive() const { return Active; }

bool CApplication::isWindowFocused() const { return Window != 0 && WindowSystem->getFocus() == Window; }

bool CApplication::isWindowMinimized() const { return Window != 0 && WindowSystem->isWindowMinimized(Window); }

bool CApplication::setGammaRamp(float red, float green, float blue, float brightness, float contrast)
{
	if (Window == 0)
		return false;
	uint16_t ramps[3][GammaRampSize];
	calculateGammaRamp(ramps[0], red, brightness, contrast);
	calculateGammaRamp(ramps[1], green, brightness, contrast);
	calculateGammaRamp(ramps[2], blue, brightness, contrast);
	return WindowSystem->setGammaRamp(Window, ramps[0], ramps[1], ramps[2]);
}

bool CApplication::getGammaRamp(float& red, float& green, float& blue, float& brightness, float& contrast) const
{
	uint16_t ramps[3][GammaRampSize];
	if (Window == 0 || !WindowSystem->getGammaRamp(Window, ramps[0], ramps[1], ramps[2]))
		return false;
	red = calculateGammaFromRamp(ramps[0]);
	green = calculateGammaFromRamp(ramps[1]);
	blue = calculateGammaFromRamp(ramps[2]);
	brightness = 0.f;
	contrast = 0.f;
	return true;
}

void CApplication::createCursorControl()
{
	CursorControl = CSmartPointer<CCursorControl>::adopt(new CCursorControl(WindowSystem.get(), Window));
	CursorControl->setFullscreen(Parameters.FullScreen);
}

CCursorControl* CApplication::getCursorControl() const { return CursorControl.get(); }

CTimerManager* CApplication::createTimerManager() { return new CTimerManager(); }

uint32_t CApplication::getRealTime() const { return Clock ? Clock->getRealTime() : 0; }

SceneManager* CApplication::createSceneManager() { return new SceneManager(ContentId(), nullptr, nullptr); }

} // namespace korvix
