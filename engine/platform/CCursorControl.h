#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/platform/IWindowSystem.h"

#include <IImage.h>
#include <position2d.h>

namespace korvix {

// The system cursor in the client coordinates of one window, and its shape.
class CCursorControl : public virtual CRefCounted
{
public:
	CCursorControl(platform::IWindowSystem* windowSystem, platform::WindowHandle window);

	virtual void setVisible(bool visible);
	virtual bool isVisible() const { return Visible; }
	// Moves the system cursor there when the window can be found; the position
	// is kept in any case.
	virtual void setPosition(int x, int y);
	virtual irr::core::position2d<int> getPosition() const { return Position; }
	// Reads the system cursor; (-1, -1) when the window cannot be found.
	virtual void updatePosition();
	// A cursor made from the image (borrowed), with its hot spot; null brings
	// back the standard arrow. False when the image gave no cursor.
	virtual bool setCustomCursor(irr::video::IImage* image, int hotspotX, int hotspotY);

	void setFullscreen(bool fullScreen) { FullScreen = fullScreen; }
	bool isFullscreen() const { return FullScreen; }

private:
	CSmartPointer<platform::IWindowSystem> WindowSystem;
	platform::WindowHandle Window;
	irr::core::position2d<int> Position{0, 0};
	bool Visible = true;
	// the window system answers the client area's corner, so the position
	// needs no frame offsets in either mode
	bool FullScreen = false;
};

} // namespace korvix
