/*
 * Runs the game in a 1024 x 576 window on a temporary profile and checks that its logo stands
 * between two black bars. The work has two halves: while the loop runs, waitForScreen polls the
 * game's bar rectangles and the screen's pixels together; after the window is closed and the game
 * shut down, the saved screenshot is cropped to the client area and sampled. The application
 * outlives both, since its driver still loads the cropped picture.
 */
#include "engine/app/CApplication.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CImageRegistry.h"
#include "engine/content/ImageContent.h"
#include "engine/io/IFileSystem.h"
#include "engine/platform/WindowMessages.h"
#include "game/app/GGameApplication.h"
#include "game/main/GameStart.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/WindowWaits.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace quellbay {
namespace {

using namespace korvix;
using irr::video::SColor;

// Counts the game's frames.
class CFrameCounter : public IEventListener
{
public:
	CFrameCounter() { CategoryMask = EEC_FLOW; }

	bool onEvent(CEvent* event) override
	{
		if (event->getTypeId() == CEventSystemFlowDraw::TypeId)
			++Frames;
		return false;
	}

	int Frames = 0;
};

// The studio's sea: far more blue than red.
bool isSea(irr::video::SColor colour) { return int(colour.getBlue()) > int(colour.getRed()) + 80; }

// A wide window shows the 4:3 layout scaled to its height between two black bars.
TEST(GameApplicationWindowTest, AWideWindowLetterboxesTheLogos)
{
	test::CTemporaryFolder folder;
	// Set before the application and the profile manager are made, so that what they look up under
	// this variable is found in the temporary folder.
	test::CScopedEnvironment dataHome("XDG_DATA_HOME", folder.path().c_str());
	folder.writeFile("Brenmoor/Quellbay/profile.dat",
		"<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters><bool Name=\"FullScreen\" Value=\"false\"/>"
		"</Parameters></CommonProfile></Profiles>\n");
	auto application = CSmartPointer<CApplication>::adopt(createApplication(SApplicationParameters()));
	ASSERT_TRUE(application);
	auto profiles = CSmartPointer<CProfileManager>::adopt(
		new CProfileManager(application->getFileSystem(), application->getSettings()));
	auto game = CSmartPointer<GGameApplication>::adopt(new GGameApplication(makeGameStart(), application.get()));
	ASSERT_TRUE(game->init(BUILT_ASSETS_FOLDER));
	SApplicationParameters parameters = game->getCreationParameters();
	// 16:9, small enough for the test screen where the window stands
	parameters.Width = 1024;
	// At this height the 4:3 layout is 576 * 4 / 3 = 768 wide; 1024 - 768 = 256 columns remain,
	// 128 for each bar.
	parameters.Height = 576;
	ASSERT_TRUE(application->recreateDevice(parameters));
	ASSERT_EQ(application->getVideoDriver()->getDriverType(), irr::video::EDT_OPENGL);

	int originX = 0, originY = 0;
	ASSERT_TRUE(application->getWindowSystem()->getClientOrigin(application->getWindowHandle(), originX, originY));
	auto counter = CSmartPointer<CFrameCounter>::adopt(new CFrameCounter());
	application->addEventListener(counter.get(), 1);
	application->beginLoop();
	// the window takes its new size after the device, and the layout follows;
	// the first logo fades in on game time
	const irr::core::recti barA(0, 0, 128, 576), barB(896, 0, 1024, 576);
	// The rectangles can be right while the logo is still dark, so the sea must show as well. The
	// points lie 12 and 16 pixels inside the bars, shifted by the client origin because the
	// picture is of the whole screen.
	auto screen = test::waitForScreen(application.get(), [&] { return counter->Frames; }, folder / "screen.png",
		[&](irr::video::IImage& picture) {
			return game->getBarA() == barA && game->getBarB() == barB &&
				isSea(picture.getPixel(originX + 140, originY + 288)) && isSea(picture.getPixel(originX + 880, originY + 288));
		});
	EXPECT_TRUE(test::closeWindow(application.get())) << "the window did not close";
	application->removeEventListener(counter.get());
	EXPECT_EQ(game->getBarA(), barA);
	EXPECT_EQ(game->getBarB(), barB);
	game->shutdown();
	// Asserted only after the window is closed and the game shut down, because a failed ASSERT
	// leaves the test at once.
	ASSERT_TRUE(screen) << "the screen never showed the letterboxed logo";

	std::filesystem::create_directories(WINDOW_SHOTS_FOLDER);
	const std::string shot = std::string(WINDOW_SHOTS_FOLDER) + "/game_letterbox.png";
	const std::string crop = "convert " + (folder / "screen.png") + " -crop 1024x576+" + std::to_string(originX) + "+" +
		std::to_string(originY) + " +repage " + shot;
	ASSERT_EQ(std::system(crop.c_str()), 0);
	auto image = test::loadPicture(application.get(), shot);
	ASSERT_TRUE(image);
	irr::video::IImage* pixels = image->getImage();
	ASSERT_EQ(pixels->getDimension(), irr::core::dimension2du(1024, 576));
	// Three columns for each bar, near both its edges and in its middle: a left bar only 120 wide
	// would fail at 124.
	for (int x : {4, 64, 124, 900, 960, 1020}) {
		SCOPED_TRACE(x);
		const SColor bar = pixels->getPixel(x, 288);
		EXPECT_LT(bar.getRed() + bar.getGreen() + bar.getBlue(), 30u) << "the bars are black";
	}
	// the studio's sea inside, left and right of the logo
	for (int x : {140, 880}) {
		SCOPED_TRACE(x);
		EXPECT_TRUE(isSea(pixels->getPixel(x, 288)));
	}
	profiles = nullptr;
}

} // namespace
} // namespace quellbay
