// The SDL window system's start on a real X server: the display it opens to
// choose the OpenGL visual is closed only once SDL holds a display of its own.
// Closed before, the server may have no client left for a moment; Xvfb then
// resets and drops the connection SDL makes meanwhile, so that no window can be
// made (seen on loaded machines).
#include "engine/core/CSmartPointer.h"
#include "engine/platform/CSdlWindowSystem.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
// last: its macros (None, Bool, ...) clash with the names of other headers
#include <X11/Xlib.h>

namespace {

bool WatchingCloses = false;
int ClosesWithoutSdlVideo = 0;
int ClosesWatched = 0;

} // namespace

// The program's own definition comes before the library's for the engine's
// calls; SDL reaches the library's through its own symbol lookup.
extern "C" int XCloseDisplay(Display* display)
{
	using Close = int (*)(Display*);
	static const Close libraryClose = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "XCloseDisplay"));
	if (WatchingCloses) {
		++ClosesWatched;
		if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
			++ClosesWithoutSdlVideo;
	}
	return libraryClose(display);
}

namespace korvix::platform {
namespace {

class CNoProcedure : public IWindowProcedure
{
public:
	int64_t handleMessage(const SWindowMessage&) override { return 0; }
};

TEST(CSdlWindowSystemStartWindowTest, TheVisualsDisplayIsClosedOnlyOnceSdlHoldsItsOwn)
{
	ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "SDL's video runs already: the start cannot be watched";
	auto windows = CSmartPointer<IWindowSystem>::adopt(createSdlWindowSystem());
	CNoProcedure procedure;
	ClosesWatched = 0;
	ClosesWithoutSdlVideo = 0;
	WatchingCloses = true;
	const WindowHandle window = windows->createWindow(L"start", 64, 48, false, &procedure);
	WatchingCloses = false;
	ASSERT_NE(window, 0u) << "no window could be made: is an X server running?";
	EXPECT_EQ(ClosesWatched, 1) << "the display asked for the visual was not closed";
	EXPECT_EQ(ClosesWithoutSdlVideo, 0) << "the display was closed before SDL opened its own";
	windows->destroyWindow(window);
}

} // namespace
} // namespace korvix::platform
