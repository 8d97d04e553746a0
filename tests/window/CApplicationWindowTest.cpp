/*
 * Opens a real application window, lets it draw five frames and closes it through a system
 * message, once with OpenGL and once with the software driver. A listener counts frames and sends
 * the close request, while a shared routine runs the loop and checks the driver, the counts and
 * the log.
 */
#include "engine/app/CApplication.h"
#include "engine/core/SystemEvents.h"
#include "engine/platform/CSdlWindowSystem.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CSdlWindowSystemWithoutOpenGL.h"
#include "tests/support/WindowTestParameters.h"
#include "tests/support/WindowWaits.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

namespace korvix {
namespace {

// Draws frames, then asks the window to close as a user would.
class CFrameCounter : public IEventListener
{
public:
	// Both events handled below must belong to this category to arrive here.
	CFrameCounter() { CategoryMask = EEC_FLOW; }

	bool onEvent(CEvent* event) override
	{
		CApplication* application = getApplication();
		if (event->getTypeId() == CEventSystemFlowDraw::TypeId) {
			// A frame counts when both beginning and ending the scene succeed; endScene() is not
			// called after a failed beginScene().
			irr::video::IVideoDriver* driver = application->getVideoDriver();
			if (driver->beginScene(true, true, irr::video::SColor(255, 200, 40, 40)) && driver->endScene())
				++Frames;
			// The same command that a window's close button sends.
			if (Frames == 5)
				application->getWindowSystem()->sendMessage(application->getWindowHandle(), platform::WM_SYSCOMMAND,
					platform::SC_CLOSE);
		} else if (event->getTypeId() == CEventSystemFlowDestroy::TypeId) {
			++Destroys;
		}
		return false;
	}

	int Frames = 0;
	int Destroys = 0;
};

void runUntilClosed(platform::IWindowSystem* windows, irr::video::E_DRIVER_TYPE expectedDriver)
{
	// Capturing starts before the application exists and lasts until after it is released.
	test::CScopedLogCapture log;
	const SApplicationParameters parameters = test::windowTestParameters(windows);
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	// A failed ASSERT returns from this function, so the calls below never use a null application.
	ASSERT_TRUE(application);
	ASSERT_NE(application->getWindowHandle(), 0u);
	EXPECT_EQ(application->getVideoDriver()->getDriverType(), expectedDriver);

	auto counter = CSmartPointer<CFrameCounter>::adopt(new CFrameCounter());
	application->addEventListener(counter.get(), 0);
	application->beginLoop();
	EXPECT_TRUE(test::runPassesUntil(application.get(), [&] { return !application->isRunning(); }))
		<< "the window did not close after " << counter->Frames << " frames";
	// Exactly five: a sixth drawn frame would mean drawing went on after the close request.
	EXPECT_EQ(counter->Frames, 5);
	EXPECT_EQ(counter->Destroys, 1);
	EXPECT_TRUE(log.contains("WM_DESTROY command received"));
	application->removeEventListener(counter.get());
}

TEST(ApplicationWindow, OpenGLDrawsFramesAndEndsOnACloseRequest)
{
	auto windows = CSmartPointer<platform::IWindowSystem>::adopt(platform::createSdlWindowSystem());
	runUntilClosed(windows.get(), irr::video::EDT_OPENGL);
}

TEST(ApplicationWindow, BurningsVideoServesWhenOpenGLCannotBeMade)
{
	// Held here so that the window system outlives the application made inside the call.
	auto windows = CSmartPointer<platform::IWindowSystem>::adopt(new test::CSdlWindowSystemWithoutOpenGL());
	runUntilClosed(windows.get(), irr::video::EDT_BURNINGSVIDEO);
}

} // namespace
} // namespace korvix
