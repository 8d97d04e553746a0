// The SDL window system's input side: SDL events become window messages.
#include "engine/platform/CSdlWindowSystem.h"

#include "engine/core/TextConversion.h"
#include "engine/platform/SdlKeyTable.h"

#include <SDL.h>
#include <cmath>

namespace korvix::platform {

namespace {

// lParam of a key message: repeat count 1, the scan code, the previous key
// state (bit 30) and the transition (bit 31).
int64_t makeKeyParam(const SDL_KeyboardEvent& key)
{
	int64_t param = 1 | (static_cast<int64_t>(key.keysym.scancode & 0xFF) << 16);
	if (key.repeat || key.state == SDL_RELEASED)
		param |= int64_t(1) << 30;
	if (key.state == SDL_RELEASED)
		param |= int64_t(1) << 31;
	return param;
}

} // namespace

void CSdlWindowSystem::translate(const SDL_Event& event)
{
	switch (event.type) {
	case SDL_QUIT:
		// a signal asks to close: every window gets the close request
		for (const auto& entry : Windows)
			queue(entry.first, WM_SYSCOMMAND, SC_CLOSE);
		break;
	case SDL_WINDOWEVENT:
		translateWindowEvent(event);
		break;
	case SDL_KEYDOWN:
	case SDL_KEYUP:
		translateKey(event.key);
		break;
	case SDL_MOUSEMOTION:
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
	case SDL_MOUSEWHEEL:
		translateMouse(event);
		break;
	default:
		// text without a key press of its own (an input method's) has no
		// key message to travel in
		break;
	}
}

void CSdlWindowSystem::translateWindowEvent(const SDL_Event& event)
{
	const WindowHandle window = event.window.windowID;
	switch (event.window.event) {
	case SDL_WINDOWEVENT_CLOSE:
		queue(window, WM_SYSCOMMAND, SC_CLOSE);
		break;
	case SDL_WINDOWEVENT_MINIMIZED:
		queue(window, WM_SIZE, SIZE_MINIMIZED);
		break;
	case SDL_WINDOWEVENT_RESTORED:
	case SDL_WINDOWEVENT_MAXIMIZED:
	case SDL_WINDOWEVENT_SIZE_CHANGED: {
		int width = 0;
		int height = 0;
		getClientSize(window, width, height);
		queue(window, WM_SIZE, event.window.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
			makePointParam(width, height));
		break;
	}
	case SDL_WINDOWEVENT_FOCUS_GAINED:
		queue(window, WM_ACTIVATEAPP, 1);
		// the high word tells a minimised window
		queue(window, WM_ACTIVATE, WA_ACTIVE | (isWindowMinimized(window) ? 0x10000u : 0u));
		break;
	case SDL_WINDOWEVENT_FOCUS_LOST:
		// a window without the focus loses the capture too
		if (CaptureWindow == window)
			releaseCapture();
		queue(window, WM_ACTIVATE, WA_INACTIVE);
		queue(window, WM_ACTIVATEAPP, 0);
		break;
	case SDL_WINDOWEVENT_EXPOSED:
		queue(window, WM_PAINT);
		break;
	default:
		break;
	}
}

void CSdlWindowSystem::translateKey(const SDL_KeyboardEvent& key)
{
	const SVirtualKey virtualKey = translateSdlKey(key.keysym.sym, key.keysym.scancode, key.keysym.mod);
	if (virtualKey.KeyCode == 0)
		return;
	SWindowMessage message;
	message.Window = key.windowID;
	message.WParam = static_cast<uint64_t>(virtualKey.KeyCode);
	message.LParam = makeKeyParam(key);
	message.Shift = (key.keysym.mod & KMOD_SHIFT) != 0;
	message.Control = (key.keysym.mod & KMOD_CTRL) != 0;
	if (key.state == SDL_PRESSED) {
		message.Message = virtualKey.System ? WM_SYSKEYDOWN : WM_KEYDOWN;
		wchar_t character = virtualKey.Character;
		// the text of a key press comes right behind it, from the same pump
		SDL_Event next;
		if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
			next.type == SDL_TEXTINPUT && SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
			const std::wstring text = fromUtf8(next.text.text);
			if (!text.empty())
				character = text[0];
		}
		message.Character = character;
		KeyCharacters[virtualKey.KeyCode] = character;
	} else {
		message.Message = virtualKey.System ? WM_SYSKEYUP : WM_KEYUP;
		auto last = KeyCharacters.find(virtualKey.KeyCode);
		message.Character = last == KeyCharacters.end() ? virtualKey.Character : last->second;
	}
	Queue.push_back(message);
}

void CSdlWindowSystem::translateMouse(const SDL_Event& event)
{
	switch (event.type) {
	case SDL_MOUSEMOTION:
		queue(event.motion.windowID, WM_MOUSEMOVE, 0, makePointParam(event.motion.x, event.motion.y));
		break;
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP: {
		const bool down = event.type == SDL_MOUSEBUTTONDOWN;
		uint32_t message = 0;
		switch (event.button.button) {
		case SDL_BUTTON_LEFT:
			message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
			break;
		case SDL_BUTTON_RIGHT:
			message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
			break;
		case SDL_BUTTON_MIDDLE:
			message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
			break;
		default:
			return;
		}
		queue(event.button.windowID, message, 0, makePointParam(event.button.x, event.button.y));
		break;
	}
	case SDL_MOUSEWHEEL: {
		float notches = event.wheel.preciseY != 0.f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
		if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
			notches = -notches;
		const long units = std::lround(std::fmax(-32768.f, std::fmin(32767.f, notches * WHEEL_DELTA)));
		if (units == 0)
			return;
		// the message carries the point on the screen
		int x = 0;
		int y = 0;
		getClientOrigin(event.wheel.windowID, x, y);
		queue(event.wheel.windowID, WM_MOUSEWHEEL, makeWheelParam(static_cast<int>(units)),
			makePointParam(x + event.wheel.mouseX, y + event.wheel.mouseY));
		break;
	}
	default:
		break;
	}
}

void CSdlWindowSystem::setCapture(WindowHandle window)
{
	// SDL captures for the window with the keyboard focus; without one, none
	if (findWindow(window) && getFocus() == window && SDL_CaptureMouse(SDL_TRUE) == 0)
		CaptureWindow = window;
}

void CSdlWindowSystem::releaseCapture()
{
	if (CaptureWindow == 0)
		return;
	CaptureWindow = 0;
	SDL_CaptureMouse(SDL_FALSE);
}

} // namespace korvix::platform
