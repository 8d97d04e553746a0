#include "engine/app/CApplication.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CImageRegistry.h"
#include "engine/content/ImageContent.h"
#include "engine/io/IFileSystem.h"
#include "engine/platform/WindowMessages.h"
#include "game/app/GGameApplication.h"
#include "game/main/GameStart.h"
#include "tests/support/CTemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace quellbay {
namespace {

using namespace korvix;
using irr::video::SColor;

// Takes a picture of the X server's screen after some frames of the game,
// then asks the window to close.
class CFramePicture : public IEventListener
{
public:
	explicit CFramePicture(std::string shot) : Shot(std::move(shot)) { CategoryMask = EEC_FLOW; }

	bool onEvent(CEvent* event) override
	{
		if (event->getTypeId() != CEventSystemFlowDraw::TypeId || ++Frames != 150)
			return false;
		CApplication* application = getApplication();
		Captured = std::system(("import -window root " + Shot).c_str()) == 0;
		application->getWindowSystem()->sendMessage(
			application->getWindowHandle(), platform::WM_SYSCOMMAND, platform::SC_CLOSE);
		return false;
	}

	std::string Shot;
	int Frames = 0;
	bool Captured = false;
};

// A wide window shows the 4:3 layout scaled to its height between two black bars.
TEST(GameApplicationWindowTest, AWideWindowLetterboxesTheLogos)
{
	test::CTemporaryFolder folder;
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
	parameters.Height = 576;
	ASSERT_TRUE(application->recreateDevice(parameters));
	ASSERT_EQ(application->getVideoDriver()->getDriverType(), irr::video::EDT_OPENGL);

	int originX = 0, originY = 0;
	ASSERT_TRUE(application->getWindowSystem()->getClientOrigin(application->getWindowHandle(), originX, originY));
	auto picture = CSmartPointer<CFramePicture>::adopt(new CFramePicture(folder / "screen.png"));
	application->addEventListener(picture.get(), 1);
	application->run();
	ASSERT_TRUE(picture->Captured) << "no screenshot";
	application->removeEventListener(picture.get());
	// the window took its new size after the device: the layout followed
	EXPECT_EQ(game->getBarA(), irr::core::recti(0, 0, 128, 576));
	EXPECT_EQ(game->getBarB(), irr::core::recti(896, 0, 1024, 576));
	game->shutdown();

	std::filesystem::create_directories(WINDOW_SHOTS_FOLDER);
	const std::string shot = std::string(WINDOW_SHOTS_FOLDER) + "/game_letterbox.png";
	const std::string crop = "convert " + (folder / "screen.png") + " -crop 1024x576+" + std::to_string(originX) + "+" +
		std::to_string(originY) + " +repage " + shot;
	ASSERT_EQ(std::system(crop.c_str()), 0);
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(application->getFileSystem()->openFile(shot));
	auto image = CSmartPointer<ImageContent>::adopt(file ? getImageRegistry()->loadImage(file.get(), ContentId()) : nullptr);
	ASSERT_TRUE(image);
	irr::video::IImage* pixels = image->getImage();
	ASSERT_EQ(pixels->getDimension(), irr::core::dimension2du(1024, 576));
	for (int x : {4, 64, 124, 900, 960, 1020}) {
		SCOPED_TRACE(x);
		const SColor bar = pixels->getPixel(x, 288);
		EXPECT_LT(bar.getRed() + bar.getGreen() + bar.getBlue(), 30u) << "the bars are black";
	}
	// the studio's sea inside, left and right of the logo
	for (int x : {140, 880}) {
		SCOPED_TRACE(x);
		const SColor sea = pixels->getPixel(x, 288);
		EXPECT_GT(int(sea.getBlue()), int(sea.getRed()) + 80);
	}
	profiles = nullptr;
}

} // namespace
} // namespace quellbay
