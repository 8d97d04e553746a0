#pragma once

#include "engine/platform/ISystemClock.h"
#include "engine/platform/IWindowSystem.h"

#include <array>
#include <deque>
#include <vector>

namespace korvix::test {

// A clock the test sets; sleeping advances it and is recorded.
class CFakeClock : public platform::ISystemClock
{
public:
	uint32_t getRealTime() override { return Now; }
	void sleep(uint32_t milliseconds) override
	{
		Sleeps.push_back(milliseconds);
		Now += milliseconds;
	}

	uint32_t Now = 1000;
	std::vector<uint32_t> Sleeps;
};

// Windows without a screen: one window at a time, messages queued by the
// test, a null video device for every driver type unless told to fail.
class CFakeWindowSystem : public platform::IWindowSystem
{
public:
	platform::WindowHandle createWindow(const std::wstring& title, int clientWidth, int clientHeight,
		bool fullScreen, platform::IWindowProcedure* procedure) override;
	void destroyWindow(platform::WindowHandle window) override;
	bool peekMessage(platform::SWindowMessage& message) override;
	bool waitMessage(platform::SWindowMessage& message) override;
	int64_t dispatchMessage(const platform::SWindowMessage& message) override;
	void postQuitMessage(int exitCode) override;
	bool placeWindow(platform::WindowHandle window, bool fullScreen, int clientWidth, int clientHeight) override;
	bool getClientSize(platform::WindowHandle window, int& width, int& height) const override;
	void setWindowTitle(platform::WindowHandle window, const std::wstring& title) override;
	bool setWindowIcon(platform::WindowHandle window, irr::video::IImage* image) override;
	void raiseWindow(platform::WindowHandle window) override;
	bool isWindowMinimized(platform::WindowHandle window) const override;
	uint64_t getNativeWindowId(platform::WindowHandle window) const override;
	void minimizeWindow(platform::WindowHandle window) override;
	bool setWindowResizable(platform::WindowHandle window, bool resizable) override;
	bool getClientOrigin(platform::WindowHandle window, int& x, int& y) const override;
	platform::WindowHandle getFocus() const override { return Focus; }
	platform::SDisplayMode getDesktopMode() const override;
	void setCapture(platform::WindowHandle window) override { Capture = window; }
	void releaseCapture() override { Capture = 0; }
	platform::WindowHandle getCapture() const override { return Capture; }
	bool getCursorPosition(int& x, int& y) const override;
	void setCursorPosition(int x, int y) override;
	void showCursor(bool visible) override { CursorShown = visible; }
	bool setCursorImage(irr::video::IImage* image, int hotspotX, int hotspotY) override;
	bool setGammaRamp(platform::WindowHandle window, const uint16_t* red, const uint16_t* green,
		const uint16_t* blue) override;
	bool getGammaRamp(platform::WindowHandle window, uint16_t* red, uint16_t* green, uint16_t* blue) const override;
	irr::IrrlichtDevice* createVideoDevice(platform::WindowHandle window,
		irr::SIrrlichtCreationParameters parameters) override;

	// Input and shots as the desktop's: the messages queued, the cursor moved;
	// the shot is a picture of ShotColour over the client size.
	bool deliverPointerMove(platform::WindowHandle window, int x, int y) override;
	bool deliverPointerButton(platform::WindowHandle window, int x, int y, bool pressed) override;
	bool deliverKey(platform::WindowHandle window, int keyCode, wchar_t character, bool shift, bool pressed) override;
	bool readClientArea(platform::WindowHandle window, std::vector<uint32_t>& pixels, int& width, int& height) override;

	// Queues a message for the window.
	void post(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);

	platform::WindowHandle Window = 0;
	platform::IWindowProcedure* Procedure = nullptr;
	std::wstring Title;
	int ClientWidth = 0;
	int ClientHeight = 0;
	bool FullScreen = false;
	bool Minimized = false;
	// what the window answers as its native id
	uint64_t NativeWindowId = 0x2a00007;
	bool FailWindow = false;
	// driver types whose device cannot be made
	std::vector<int> FailingDrivers;
	std::vector<int> CreatedDrivers;
	std::deque<platform::SWindowMessage> Queue;
	int WindowsDestroyed = 0;

	bool Resizable = false;
	bool FailStyle = false;
	// the client area's corner on the screen
	int OriginX = 100;
	int OriginY = 50;
	platform::WindowHandle Focus = 0;
	platform::WindowHandle Capture = 0;
	// the system cursor, screen coordinates
	int CursorX = 0;
	int CursorY = 0;
	std::vector<std::pair<int, int>> CursorMoves;
	bool CursorShown = true;
	// the image of the custom cursor, null for the arrow
	irr::video::IImage* CursorImage = nullptr;
	// the size of the last icon given, 0 x 0 for none
	irr::core::dimension2d<irr::u32> IconSize;
	bool FailGamma = false;
	uint32_t ShotColour = 0xFF336699;
	bool FailShot = false;
	std::array<std::array<uint16_t, 256>, 3> Gamma{};
};

} // namespace korvix::test
