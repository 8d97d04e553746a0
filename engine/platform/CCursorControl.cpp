#include "engine/platform/CCursorControl.h"

namespace korvix {

CCursorControl::CCursorControl(platform::IWindowSystem* windowSystem, platform::WindowHandle window)
	: WindowSystem(windowSystem), Window(window)
{
}

void CCursorControl::setVisible(bool visible)
{
	if (visible == Visible)
		return;
	Visible = visible;
	WindowSystem->showCursor(visible);
	updatePosition();
	setPosition(Position.X, Position.Y);
}

void CCursorControl::setPosition(int x, int y)
{
	int originX = 0;
	int originY = 0;
	if (WindowSystem->getClientOrigin(Window, originX, originY))
		WindowSystem->setCursorPosition(originX + x, originY + y);
	Position = irr::core::position2d<int>(x, y);
}

void CCursorControl::updatePosition()
{
	int originX = 0;
	int originY = 0;
	int cursorX = 0;
	int cursorY = 0;
	if (!WindowSystem->getClientOrigin(Window, originX, originY) ||
		!WindowSystem->getCursorPosition(cursorX, cursorY)) {
		Position = irr::core::position2d<int>(-1, -1);
		return;
	}
	Position = irr::core::position2d<int>(cursorX - originX, cursorY - originY);
}

bool CCursorControl::setCustomCursor(irr::video::IImage* image, int hotspotX, int hotspotY)
{
	// an image without pixels changes nothing
	if (image && (image->getDimension().Width == 0 || image->getDimension().Height == 0))
		return false;
	// a shape set through the window system shows at once: no nudge of the
	// cursor is needed to make it appear
	const bool made = WindowSystem->setCursorImage(image, hotspotX, hotspotY);
	updatePosition();
	return made;
}

} // namespace korvix
