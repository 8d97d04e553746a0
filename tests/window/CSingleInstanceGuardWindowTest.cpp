#include "engine/core/CSmartPointer.h"
#include "engine/platform/CSdlWindowSystem.h"
#include "engine/platform/CSingleInstanceGuard.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
// last: its macros (None, Bool, ...) clash with the names of other headers
#include <X11/Xlib.h>

namespace korvix::platform {
namespace {

class CNoProcedure : public IWindowProcedure
{
public:
	int64_t handleMessage(const SWindowMessage&) override { return 0; }
};

// Index of the window among the root's children, bottom first; -1 if absent.
int stackingIndex(Display* display, Window window)
{
	Window root = 0;
	Window parent = 0;
	Window* children = nullptr;
	unsigned count = 0;
	if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
		return -1;
	int index = -1;
	for (unsigned i = 0; i < count; ++i) {
		if (children[i] == window)
			index = static_cast<int>(i);
	}
	if (children)
		XFree(children);
	return index;
}

// The second instance brings back the first one's real X11 window: mapped
// again when it was hidden, and above the others.
TEST(CSingleInstanceGuardWindowTest, SecondInstanceRaisesTheFirstWindow)
{
	Display* display = XOpenDisplay(nullptr);
	ASSERT_NE(display, nullptr) << "needs an X server";

	auto windows = CSmartPointer<IWindowSystem>::adopt(createSdlWindowSystem());
	CNoProcedure procedure;
	const WindowHandle first = windows->createWindow(L"first", 200, 150, false, &procedure);
	const WindowHandle second = windows->createWindow(L"second", 200, 150, false, &procedure);
	ASSERT_NE(first, 0u);
	ASSERT_NE(second, 0u);
	const Window firstId = static_cast<Window>(windows->getNativeWindowId(first));
	const Window secondId = static_cast<Window>(windows->getNativeWindowId(second));
	ASSERT_NE(firstId, 0u);
	ASSERT_NE(secondId, 0u);
	EXPECT_EQ(windows->getNativeWindowId(first + second + 100), 0u);

	XUnmapWindow(display, firstId);
	XSync(display, False);

	static std::atomic<int> serial{0};
	const std::string name = "Guard Window Test " + std::to_string(getpid()) + "-" + std::to_string(serial++);
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
	{
		CSingleInstanceGuard running(name, folder.string());
		ASSERT_FALSE(running.isAnotherInstance());
		running.setWindow(static_cast<uint32_t>(firstId));
		CSingleInstanceGuard starting(name, folder.string());
		EXPECT_TRUE(starting.isAnotherInstance());
	}
	XSync(display, False);

	XWindowAttributes attributes{};
	ASSERT_TRUE(XGetWindowAttributes(display, firstId, &attributes));
	EXPECT_EQ(attributes.map_state, IsViewable);
	EXPECT_GT(stackingIndex(display, firstId), stackingIndex(display, secondId));

	// a window id that is gone is logged, not fatal
	windows->destroyWindow(second);
	CSingleInstanceGuard::raiseX11Window(static_cast<uint32_t>(secondId));

	windows->destroyWindow(first);
	XCloseDisplay(display);
	std::filesystem::remove_all(folder);
}

} // namespace
} // namespace korvix::platform
