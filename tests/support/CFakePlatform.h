#pragma once

#include "engine/platform/ISystemClock.h"
#include "engine/platform/IWindowSystem.h"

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
	int64_t sendMessage(platform::WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) override;
	int64_t defaultWindowProcedure(const platform::SWindowMessage& message) override;
	bool placeWindow(platform::WindowHandle window, bool fullScreen, int clientWidth, int clientHeight) override;
	bool getClientSize(platform::WindowHandle window, int& width, int& height) const override;
	void setWindowTitle(platform::WindowHandle window, const std::wstring& title) override;
	void raiseWindow(platform::WindowHandle window) override;
	bool isWindowMinimized(platform::WindowHandle window) const override;
	uint64_t getNativeWindowId(platform::WindowHandle window) const override;
	platform::SDisplayMode getDesktopMode() const override;
	irr::IrrlichtDevice* createVideoDevice(platform::WindowHandle window,
		irr::SIrrlichtCreationParameters parameters) override;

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
};

} // namespace korvix::test
