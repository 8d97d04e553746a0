#pragma once

#include "engine/platform/IWindowSystem.h"

#include <deque>
#include <map>

struct SDL_Window;
union SDL_Event;

namespace korvix::platform {

// Windows on SDL2 (forced to X11), with Irrlicht devices drawing into them.
class CSdlWindowSystem : public IWindowSystem
{
public:
	CSdlWindowSystem();
	~CSdlWindowSystem() override;

	WindowHandle createWindow(const std::wstring& title, int clientWidth, int clientHeight, bool fullScreen,
		IWindowProcedure* procedure) override;
	void destroyWindow(WindowHandle window) override;
	bool peekMessage(SWindowMessage& message) override;
	bool waitMessage(SWindowMessage& message) override;
	int64_t dispatchMessage(const SWindowMessage& message) override;
	void postQuitMessage(int exitCode) override;
	int64_t sendMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) override;
	int64_t defaultWindowProcedure(const SWindowMessage& message) override;
	bool placeWindow(WindowHandle window, bool fullScreen, int clientWidth, int clientHeight) override;
	bool getClientSize(WindowHandle window, int& width, int& height) const override;
	void setWindowTitle(WindowHandle window, const std::wstring& title) override;
	void raiseWindow(WindowHandle window) override;
	bool isWindowMinimized(WindowHandle window) const override;
	uint64_t getNativeWindowId(WindowHandle window) const override;
	SDisplayMode getDesktopMode() const override;
	irr::IrrlichtDevice* createVideoDevice(WindowHandle window, irr::SIrrlichtCreationParameters parameters) override;

private:
	struct SWindow
	{
		SDL_Window* Window = nullptr;
		IWindowProcedure* Procedure = nullptr;
	};

	bool initVideo();
	void chooseOpenGLVisual();
	SDL_Window* findWindow(WindowHandle window) const;
	// Turns one SDL event into the messages it stands for.
	void translate(const SDL_Event& event);
	void queue(WindowHandle window, uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);
	bool takeQueued(SWindowMessage& message);

	bool VideoReady = false;
	bool VideoFailed = false;
	std::map<WindowHandle, SWindow> Windows;
	std::deque<SWindowMessage> Queue;
};

} // namespace korvix::platform
