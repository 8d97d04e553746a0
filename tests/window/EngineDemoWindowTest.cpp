#include "engine/app/CApplication.h"
#include "engine/content/CImageRegistry.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IFileSystem.h"
#include "engine/platform/CCursorControl.h"
#include "engine/platform/CSdlWindowSystem.h"
#include "engine/platform/WindowMessages.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/CVideoDevice.h"
#include "game/app/GLoadFirstContent.h"
#include "tests/support/CDemoScene.h"
#include "tests/support/CSdlWindowSystemWithoutOpenGL.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/WindowTestParameters.h"
#include "tests/support/WindowWaits.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace korvix {
namespace {

using irr::video::SColor;

// The scene time at which the demo is taken: the walker is on the beach, the
// ticker has started to move.
constexpr int SceneTimeMs = 4500;
// The scene time at which the pointer works the controls.
constexpr int PointerTimeMs = 4000;

// Draws the scenes on every draw event and counts the frames.
class CScenePainter : public IEventListener
{
public:
	explicit CScenePainter(SceneManager* scenes) : Scenes(scenes) { CategoryMask = EEC_FLOW; }

	bool onEvent(CEvent* event) override
	{
		if (event->getTypeId() != CEventSystemFlowDraw::TypeId)
			return false;
		CApplication* application = getApplication();
		application->getVideoDriver()->beginScene(true, true, SColor(255, 0, 0, 0));
		Scenes->render(application->getVideoDevice());
		application->getVideoDriver()->endScene();
		++Frames;
		return false;
	}

	SceneManager* Scenes;
	int Frames = 0;
};

// The title's sea panel, which only the drawn demo shows.
const SColor SeaPanel(255, 0x1E, 0x88, 0xC8);

// The engine demo drawn by the driver looks like its reference picture: at
// most a few pixels differ by more than the tolerance (filtering and
// rounding differ between machines, a missing or misplaced node does not).
void drawDemoAndCompare(platform::IWindowSystem* windows, irr::video::E_DRIVER_TYPE expectedDriver,
	const std::string& referenceName)
{
	test::CTemporaryFolder folder;
	SApplicationParameters parameters = test::windowTestParameters(windows);
	parameters.Width = 1024;
	parameters.Height = 768;
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	ASSERT_TRUE(application);
	ASSERT_EQ(application->getVideoDriver()->getDriverType(), expectedDriver);
	ASSERT_TRUE(application->getFileSystem()->addArchive(BUILT_ASSETS_FOLDER));
	int originX = 0, originY = 0;
	ASSERT_TRUE(windows->getClientOrigin(application->getWindowHandle(), originX, originY));

	auto content = CSmartPointer<CContentManager>::adopt(application->createContentManager());
	application->addEventListener(content.get(), 1);
	auto timers = CSmartPointer<CTimerManager>::adopt(application->createTimerManager());
	auto scenes = CSmartPointer<SceneManager>::adopt(application->createSceneManager());
	scenes->setTimerManager(timers.get());
	{
		test::CDemoScene::registerClass();
		quellbay::GLoadFirstContent loadedFirst(application.get(), content.get());
		ASSERT_TRUE(loadedFirst.load("LoadFirst.xml"));
		scenes->setTemplateCollection(loadedFirst.getTemplateCollection());
		// the pointer reaches the scenes as the application's input
		application->addEventListener(scenes.get(), 2);
		auto demo = CSmartPointer<CContent>::adopt(content->getContent(ECT_SCENE_NODE, "demo/EngineDemo.kscn", false));
		ASSERT_TRUE(dynamic_cast<test::CDemoScene*>(demo.get()));
		ASSERT_TRUE(scenes->showScene(static_cast<SceneNode*>(demo.get())));
		// scene time is ours: the picture is taken at the same moment on every run,
		// and the scene's timers stand still while the window shows it
		CTimerManager* sceneTimers = static_cast<SceneNode*>(demo.get())->getTimerManager();
		ASSERT_TRUE(sceneTimers);
		auto pointer = [&](uint32_t message, int x, int y) {
			scenes->updateAbsoluteTransform();
			windows->sendMessage(application->getWindowHandle(), message, 0, platform::makePointParam(x, y));
		};
		for (int elapsed = 0; elapsed < SceneTimeMs; elapsed += 10) {
			if (elapsed == PointerTimeMs) {
				// the volume to about 30 (the progress bar follows), the check box off,
				// the message box button held down
				for (const auto& [x, y] : {std::pair<int, int>{656, 463}, {573, 424}}) {
					pointer(platform::WM_MOUSEMOVE, x, y);
					pointer(platform::WM_LBUTTONDOWN, x, y);
					pointer(platform::WM_LBUTTONUP, x, y);
				}
				pointer(platform::WM_MOUSEMOVE, 904, 386);
				pointer(platform::WM_LBUTTONDOWN, 904, 386);
				// the X server's own pointer stays there too, whatever it reports while the window shows
				if (CCursorControl* cursor = application->getCursorControl())
					cursor->setPosition(904, 386);
			}
			sceneTimers->update(10);
			timers->update(10);
		}
		sceneTimers->setEnabled(false);

		auto painter = CSmartPointer<CScenePainter>::adopt(new CScenePainter(scenes.get()));
		application->addEventListener(painter.get(), 0);
		application->beginLoop();
		auto screen = test::waitForScreen(application.get(), [&] { return painter->Frames; }, folder / "screen.png",
			[&](irr::video::IImage& picture) {
				return test::isNearColour(picture.getPixel(originX + 60, originY + 40), SeaPanel, 12);
			});
		EXPECT_TRUE(test::closeWindow(application.get())) << "the window did not close";
		application->removeEventListener(painter.get());
		ASSERT_TRUE(screen) << "the screen never showed the demo";
		application->removeEventListener(scenes.get());
		scenes->showScene(nullptr);
		timers->update(10);
	}
	std::filesystem::create_directories(WINDOW_SHOTS_FOLDER);
	const std::string shotPath = std::string(WINDOW_SHOTS_FOLDER) + "/" + referenceName;
	const std::string crop = "convert " + (folder / "screen.png") + " -crop 1024x768+" + std::to_string(originX) +
		"+" + std::to_string(originY) + " +repage " + shotPath;
	ASSERT_EQ(std::system(crop.c_str()), 0);

	auto shot = test::loadPicture(application.get(), shotPath);
	auto reference = test::loadPicture(application.get(), std::string(WINDOW_REFERENCE_FOLDER) + "/" + referenceName);
	ASSERT_TRUE(shot);
	ASSERT_TRUE(reference) << "no reference picture; this run's picture is " << shotPath;
	ASSERT_EQ(reference->getImage()->getDimension(), shot->getImage()->getDimension());
	const int tolerance = 40;
	int differing = 0;
	long total = 0;
	for (int y = 0; y < 768; ++y) {
		for (int x = 0; x < 1024; ++x) {
			const SColor a = shot->getImage()->getPixel(x, y), b = reference->getImage()->getPixel(x, y);
			const int red = std::abs(int(a.getRed()) - int(b.getRed()));
			const int green = std::abs(int(a.getGreen()) - int(b.getGreen()));
			const int blue = std::abs(int(a.getBlue()) - int(b.getBlue()));
			total += red + green + blue;
			differing += std::max(red, std::max(green, blue)) > tolerance;
		}
	}
	// one hidden line of body text changes several hundred pixels
	EXPECT_LT(differing, 300) << "compare " << shotPath << " with the reference";
	EXPECT_LT(double(total) / (1024.0 * 768.0 * 3.0), 1.0) << "compare " << shotPath << " with the reference";
	std::printf("%d pixels differ by more than %d, %.3f on average\n", differing, tolerance,
		double(total) / (1024.0 * 768.0 * 3.0));
	// the picture shows the demo, not a cleared screen: the sea panel of the title
	EXPECT_TRUE(test::isNearColour(shot->getImage()->getPixel(60, 40), SeaPanel, 12));

	// the controls in the states the pointer left them in
	struct SProbe
	{
		const char* What;
		int X, Y;
		uint32_t Colour;
	};
	const SProbe probes[] = {
		{"the message box button held down", 850, 392, 0x176A9C},
		{"the OK button at rest", 570, 392, 0x1E88C8},
		{"the unchecked box, empty", 573, 424, 0xFFFFFF},
		{"the progress filled to the volume", 859, 465, 0x5DBB63},
		{"the progress track beyond it", 942, 465, 0xF4E3B5},
	};
	for (const SProbe& probe : probes) {
		const SColor pixel = shot->getImage()->getPixel(probe.X, probe.Y);
		EXPECT_NEAR(int(pixel.getRed()), int(probe.Colour >> 16), 16) << probe.What;
		EXPECT_NEAR(int(pixel.getGreen()), int((probe.Colour >> 8) & 0xFF), 16) << probe.What;
		EXPECT_NEAR(int(pixel.getBlue()), int(probe.Colour & 0xFF), 16) << probe.What;
	}

	application->removeEventListener(content.get());
	content->releaseAllContent();
}

TEST(EngineDemoWindow, DemoLooksLikeItsReferenceThroughOpenGL)
{
	auto windows = CSmartPointer<platform::IWindowSystem>::adopt(platform::createSdlWindowSystem());
	drawDemoAndCompare(windows.get(), irr::video::EDT_OPENGL, "engine_demo_opengl.png");
}

TEST(EngineDemoWindow, DemoLooksLikeItsReferenceThroughBurningsVideo)
{
	auto windows = CSmartPointer<platform::IWindowSystem>::adopt(new test::CSdlWindowSystemWithoutOpenGL());
	drawDemoAndCompare(windows.get(), irr::video::EDT_BURNINGSVIDEO, "engine_demo_burnings.png");
}

} // namespace
} // namespace korvix
