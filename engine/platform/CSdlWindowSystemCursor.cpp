// The SDL window system's pictures: cursor, window icon; and the gamma ramps.
#include "engine/platform/CSdlWindowSystem.h"

#include "engine/core/CLogger.h"

#include <SDL.h>
#include <algorithm>

namespace korvix::platform {

namespace {

// An ARGB copy of the image; null (and a log line) when none can be made.
SDL_Surface* createSurface(irr::video::IImage* image, const char* what)
{
	const irr::core::dimension2d<irr::u32> size = image->getDimension();
	// An empty image would give setCursorImage a clamp range ending at -1. The upper bound of
	// 32767 lets both sides fit an int.
	if (size.Width == 0 || size.Height == 0 || size.Width > 0x7FFF || size.Height > 0x7FFF)
		return nullptr;
	const int width = static_cast<int>(size.Width);
	const int height = static_cast<int>(size.Height);
	// ARGB8888 has the same layout as the 32-bit colour value of getPixel, so pixels are stored
	// whole, without swapping channels.
	SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
	if (!surface) {
		getLogger()->logWithSource(what, SDL_GetError(), ELL_WARNING);
		return nullptr;
	}
	// getPixel reads every colour format of the image as ARGB
	for (int y = 0; y < height; ++y) {
		// The pitch counts bytes and may include padding, so the row is found through a byte
		// pointer before the cast to pixels.
		auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
		for (int x = 0; x < width; ++x)
			row[x] = image->getPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y)).color;
	}
	// The caller owns the surface and must free it.
	return surface;
}

} // namespace

// SDL_SetWindowIcon returns nothing, so true means that the picture was made and handed over.
bool CSdlWindowSystem::setWindowIcon(WindowHandle window, irr::video::IImage* image)
{
	SDL_Window* sdlWindow = findWindow(window);
	if (!sdlWindow || !image)
		return false;
	SDL_Surface* surface = createSurface(image, "Could not make the window icon");
	if (!surface)
		return false;
	// SDL keeps its own copy
	SDL_SetWindowIcon(sdlWindow, surface);
	SDL_FreeSurface(surface);
	return true;
}

// Gives desktop coordinates, not client ones; x and y stay untouched when it returns false.
bool CSdlWindowSystem::getCursorPosition(int& x, int& y) const
{
	if (!VideoReady)
		return false;
	SDL_GetGlobalMouseState(&x, &y);
	return true;
}

void CSdlWindowSystem::setCursorPosition(int x, int y)
{
	if (VideoReady)
		SDL_WarpMouseGlobal(x, y);
}

void CSdlWindowSystem::showCursor(bool visible)
{
	if (VideoReady)
		SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool CSdlWindowSystem::setCursorImage(irr::video::IImage* image, int hotspotX, int hotspotY)
{
	if (!VideoReady)
		return false;
	if (!image) {
		// Switch to the default cursor first, so the custom one is no longer shown when it is
		// freed. Clearing the pointer keeps a later call from freeing it twice.
		SDL_SetCursor(SDL_GetDefaultCursor());
		if (CustomCursor)
			SDL_FreeCursor(CustomCursor);
		CustomCursor = nullptr;
		return true;
	}
	SDL_Surface* surface = createSurface(image, "Could not make the cursor's picture");
	if (!surface)
		return false;
	const int width = surface->w;
	const int height = surface->h;
	// SDL refuses a hotspot outside the picture, so it is pulled to the edge: at width 32, 40
	// becomes 31 and -3 becomes 0.
	SDL_Cursor* cursor =
		SDL_CreateColorCursor(surface, std::clamp(hotspotX, 0, width - 1), std::clamp(hotspotY, 0, height - 1));
	SDL_FreeSurface(surface);
	// On failure the previous cursor stays shown and CustomCursor still owns it.
	if (!cursor) {
		getLogger()->logWithSource("Could not make the cursor", SDL_GetError(), ELL_WARNING);
		return false;
	}
	// the shown cursor must stay alive: the old one goes only after the switch
	SDL_SetCursor(cursor);
	if (CustomCursor)
		SDL_FreeCursor(CustomCursor);
	CustomCursor = cursor;
	return true;
}

// Each array holds 256 entries, one per input level of its channel.
bool CSdlWindowSystem::setGammaRamp(WindowHandle window, const uint16_t* red, const uint16_t* green,
	const uint16_t* blue)
{
	SDL_Window* sdlWindow = findWindow(window);
	if (!sdlWindow)
		return false;
	if (SDL_SetWindowGammaRamp(sdlWindow, red, green, blue) != 0) {
		getLogger()->logWithSource("Could not set the gamma ramp", SDL_GetError(), ELL_WARNING);
		return false;
	}
	return true;
}

bool CSdlWindowSystem::getGammaRamp(WindowHandle window, uint16_t* red, uint16_t* green, uint16_t* blue) const
{
	SDL_Window* sdlWindow = findWindow(window);
	// An unknown window stops the test before SDL is called; a failure here is returned without a
	// log line.
	return sdlWindow && SDL_GetWindowGammaRamp(sdlWindow, red, green, blue) == 0;
}

} // namespace korvix::platform
