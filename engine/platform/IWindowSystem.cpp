/*
 * Supplies the parts of the window interface that need no native system: direct sending, the
 * default reaction to a close request, and input and read-back calls that answer false until an
 * implementation overrides them.
 */
#include "engine/platform/IWindowSystem.h"

namespace korvix::platform {

int64_t IWindowSystem::sendMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam)
{
	SWindowMessage entry;
	entry.Window = window;
	entry.Message = message;
	entry.WParam = wParam;
	entry.LParam = lParam;
	return dispatchMessage(entry);
}

int64_t IWindowSystem::defaultWindowProcedure(const SWindowMessage& message)
{
	// The low four bits of a system command's WParam are reserved for the system, so they are
	// masked off: SC_CLOSE + 2 still counts as a close.
	const bool closeCommand = message.Message == WM_SYSCOMMAND && (message.WParam & ~0xFULL) == SC_CLOSE;
	if (closeCommand || message.Message == WM_CLOSE)
		destroyWindow(message.Window);
	return 0;
}

bool IWindowSystem::deliverPointerMove(WindowHandle, int, int) { return false; }

bool IWindowSystem::deliverPointerButton(WindowHandle, int, int, bool) { return false; }

bool IWindowSystem::deliverKey(WindowHandle, int, wchar_t, bool, bool) { return false; }

bool IWindowSystem::readClientArea(WindowHandle, std::vector<uint32_t>&, int&, int&) { return false; }

} // namespace korvix::platform
