/*
 * Puts SDL2 behind IWindowSystem, so callers see window handles and WM_ style messages instead of
 * SDL types. translate sorts each SDL event to the window, key or mouse translator, and these
 * append what it means to Queue. The translators take SDL's own window ID as the WindowHandle, so
 * events need no lookup to find their window. Capture and key characters are remembered between
 * events, because a focus loss or a key release depends on what came before.
 */
#pragma once

#include "engine/platform/IWindowSystem.h"

#include <deque>
#include <map>

// Forward declarations keep SDL.h out of the files that include this header. SDL_Event is a union
// in SDL, so it must be declared as one here too.
struct SDL_Cursor;
struct SDL_KeyboardEvent;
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
	bool placeWindow(WindowHandle window, bool fullScreen, int clientWidth, int clientHeight) override;
	bool getClientSize(WindowHandle window, int& width, int& height) const override;
	void setWindowTitle(WindowHandle window, const std::wstring& title) override;
	bool setWindowIcon(WindowHandle window, irr::video::IImage* image) override;
	void raiseWindow(WindowHandle window) override;
	bool isWindowMinimized(WindowHandle window) const override;
	uint64_t getNativeWindowId(WindowHandle window) const override;
	void minimizeWindow(WindowHandle window) override;
	bool setWindowResizable(WindowHandle window, bool resizable) override;
	bool getClientOrigin(WindowHandle window, int& x, int& y) const override;
	WindowHandle getFocus() const override;
	SDisplayMode getDesktopMode() const override;
	// Does nothing when the window lacks the keyboard focus or SDL refuses; getCapture tells
	// whether it worked.
	void setCapture(WindowHandle window) override;
	void releaseCapture() override;
	WindowHandle getCapture() const override { return CaptureWindow; }
	bool getCursorPosition(int& x, int& y) const override;
	void setCursorPosition(int x, int y) override;
	void showCursor(bool visible) override;
	bool setCursorImage(irr::video::IImage* image, int hotspotX, int hotspotY) override;
	bool setGammaRamp(WindowHandle window, const uint16_t* red, const uint16_t* green, const uint16_t* blue) override;
	bool getGammaRamp(WindowHandle window, uint16_t* red, uint16_t* green, uint16_t* blue) const override;
	irr::IrrlichtDevice* createVideoDevice(WindowHandle window, irr::SIrrlichtCreationParameters parameters) override;
	bool deliverPointerMove(WindowHandle window, int x, int y) override;
	bool deliverPointerButton(WindowHandle window, int x, int y, bool pressed) override;
	bool deliverKey(WindowHandle window, int keyCode, wchar_t character, bool shift, bool pressed) override;
	bool readClientArea(WindowHandle window, std::vector<uint32_t>& pixels, int& width, int& height) override;

private:
	struct SWindow
	{
		SDL_Window* Window = nullptr;
		IWindowProcedure* Procedure = nullptr;
	};

	bool initVideo();
	SDL_Window* findWindow(WindowHandle window) const;
	// Turns one SDL event into the messages it stands for.
	void translate(const SDL_Event& event);
	void translateWindowEvent(const SDL_Event& event);
	// Takes the text event right behind a key press out of SDL's queue, so a press must be
	// translated before later events are fetched.
	void translateKey(const SDL_KeyboardEvent& key);
	// Buttons and motion carry client points, the wheel a screen point: origin 100,50 plus pointer
	// 20,10 gives 120,60.
	void translateMouse(const SDL_Event& event);
	// Warps the pointer to the client point and waits until the X server
	// reports it there; false at the deadline.
	bool warpPointer(SDL_Window* window, int x, int y);
	void queue(WindowHandle window, uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);
	bool takeQueued(SWindowMessage& message);

	bool VideoReady = false;
	bool VideoFailed = false;
	std::map<WindowHandle, SWindow> Windows;
	// Key messages are pushed here directly, since queue() has no parameters for Shift, Control
	// and Character.
	std::deque<SWindowMessage> Queue;
	// Zero means no capture. It is set once SDL_CaptureMouse has succeeded and cleared when that
	// window loses the focus.
	WindowHandle CaptureWindow = 0;
	// the custom cursor while it is shown
	SDL_Cursor* CustomCursor = nullptr;
	// the character of each key's last press, for its release
	std::map<int, wchar_t> KeyCharacters;
};

} // namespace korvix::platform
