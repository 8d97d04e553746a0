#pragma once

#include "engine/app/IApplicationWindowHost.h"
#include "engine/core/CRefCounted.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/CSmartPointer.h"
#include "engine/platform/IWindowSystem.h"

#include <string>

namespace korvix {

class CCursorControl;

// The application's window: made or borrowed from the host program, placed
// and resized for the application's parameters, its procedure turning window
// messages into engine events posted through the host. Before a window exists
// and after it is destroyed the handle is 0 and the window is neither visible
// nor active.
class CApplicationWindow : public CRefCounted, private platform::IWindowProcedure
{
public:
	// Both are borrowed and outlive the window.
	CApplicationWindow(platform::IWindowSystem* windows, IApplicationWindowHost* host);
	// Destroys a window of its own; an external one is left to its program.
	~CApplicationWindow() override;

	// A new window with the caption as title, of the host's client size and
	// full-screen setting; false (logged) when none can be made.
	bool create(const std::wstring& caption);
	// Draws into a window that the host program made and keeps.
	void attach(platform::WindowHandle window);
	// The host is going: no more events reach it, and the cursor control goes.
	void leaveHost();

	platform::WindowHandle getHandle() const { return Handle; }
	bool isExternal() const { return External; }
	// Not minimised.
	bool isVisible() const { return Visible; }
	bool isActive() const { return Active; }
	bool isFocused() const;
	bool isMinimized() const;
	// Borrowed; null while there is no window.
	CCursorControl* getCursorControl() const { return CursorControl.get(); }

	// Visible and active again, as a new video driver finds it.
	void markShown();
	// Sizes and places a window of its own for the client size.
	void placeWindow(bool fullScreen, int width, int height);
	// The picture beside the program as the window's icon.
	void setIcon();
	// A size change since the last pass reaches the video driver.
	void handlePendingResize();
	void raise();
	// Asks the window to close, as the desktop's close button does.
	void requestClose();

	void setCaption(const std::wstring& text);
	void setResizable(bool resizable);
	bool setGammaRamp(float red, float green, float blue, float brightness, float contrast);
	bool getGammaRamp(float& red, float& green, float& blue, float& brightness, float& contrast) const;

private:
	int64_t handleMessage(const platform::SWindowMessage& message) override;
	int64_t handleKeyMessage(const platform::SWindowMessage& message);
	int64_t handleMouseMessage(const platform::SWindowMessage& message);
	int64_t handleSystemCommand(const platform::SWindowMessage& message);
	void createCursorControl();
	// An event made from the arguments, posted through the host.
	template <class TEvent, class... TArgs>
	bool post(TArgs&&... args)
	{
		CScopedEvent<TEvent> event(std::forward<TArgs>(args)...);
		return Host && Host->postWindowEvent(event.get());
	}

	platform::IWindowSystem* Windows;
	IApplicationWindowHost* Host;
	platform::WindowHandle Handle = 0;
	bool External = false;
	bool Visible = false;
	bool Active = false;
	bool Resizable = false;
	bool ResizePending = false;
	CSmartPointer<CCursorControl> CursorControl;
	// mouse buttons held down, for the capture
	int CaptureCount = 0;
	// modifier states of the last key press, also carried by key-ups
	bool KeyShift = false;
	bool KeyControl = false;
};

} // namespace korvix
