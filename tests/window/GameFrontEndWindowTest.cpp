#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GDeveloperKeys.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "tests/support/CSdlWindowSystemWithoutOpenGL.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/WindowTestParameters.h"
#include "tests/support/WindowWaits.h"
#include "tests/window/CGameWindowBed.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace quellbay {
namespace {

using namespace korvix;

using korvix::test::runPassesUntil;

// A left click as SDL delivers it, at a point of the 1024 x 768 layout as the
// game fits it into the window.
void pushClick(CApplication* application, GGameApplication* game, int layoutX, int layoutY)
{
	const irr::core::vector3df position = game->getMainSceneManager()->getPosition();
	const irr::core::vector3df scale = game->getMainSceneManager()->getScale();
	const int x = static_cast<int>(position.X + layoutX * scale.X);
	const int y = static_cast<int>(position.Y + layoutY * scale.Y);
	const Uint32 window = static_cast<Uint32>(application->getWindowHandle());
	SDL_Event motion{};
	motion.type = SDL_MOUSEMOTION;
	motion.motion.windowID = window;
	motion.motion.x = x;
	motion.motion.y = y;
	ASSERT_EQ(SDL_PushEvent(&motion), 1) << SDL_GetError();
	for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
		SDL_Event button{};
		button.type = type;
		button.button.windowID = window;
		button.button.button = SDL_BUTTON_LEFT;
		button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
		button.button.x = x;
		button.button.y = y;
		ASSERT_EQ(SDL_PushEvent(&button), 1) << SDL_GetError();
	}
}

bool activeSceneIs(GGameApplication* game, int typeId)
{
	SceneNode* active = game->getMainSceneManager() ? game->getMainSceneManager()->getActiveScene() : nullptr;
	return active && active->isKindOf(typeId);
}

// The scene is active and its opening transition has ended: only then does the
// scene manager hand it the pointer. The transition runs in game time, which a
// loaded machine stretches far beyond its nominal length in wall time.
bool sceneTakesInput(GGameApplication* game, int typeId)
{
	SceneManager* scenes = game->getMainSceneManager();
	return activeSceneIs(game, typeId) && !scenes->isInTransition(scenes->getActiveScene());
}

// The game in a real window: the logos, the start-up loading and the main menu,
// then "Quit" and "Yes" clicked; the picture of the menu is kept to look at.
TEST(GameFrontEndWindowTest, TheGameReachesTheMainMenuAndIsQuitByClicks)
{
	test::CGameWindowBed bed;
	// a player who chose a window: the X server's screen is larger than the layout
	ASSERT_TRUE(bed.start(
		"<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters><bool Name=\"FullScreen\" Value=\"false\"/>"
		"</Parameters></CommonProfile><Profile Name=\"Ann\" Active=\"true\"><Parameters/></Profile></Profiles>\n"));
	CApplication* application = bed.application();
	GGameApplication* game = bed.game();

	ASSERT_TRUE(runPassesUntil(application, [&] { return activeSceneIs(game, EGT_MAIN_MENU_SCENE); }))
		<< "the main menu did not open";
	ASSERT_TRUE(runPassesUntil(application, [&] { return sceneTakesInput(game, EGT_MAIN_MENU_SCENE); }))
		<< "the main menu opened but its transition did not end";
	EXPECT_FALSE(bed.takeWindowShot("game_main_menu.png").empty());

	// "Quit" on the menu panel, then "Yes" on the dialog
	pushClick(application, game, 170, 552);
	ASSERT_TRUE(runPassesUntil(application, [&] { return activeSceneIs(game, EGT_QUIT_CONFIRMATION_SCENE); }))
		<< "the quit confirmation did not open";
	ASSERT_TRUE(
		runPassesUntil(application, [&] { return sceneTakesInput(game, EGT_QUIT_CONFIRMATION_SCENE); }))
		<< "the quit confirmation opened but its transition did not end";
	pushClick(application, game, 422, 438);
	EXPECT_TRUE(runPassesUntil(application, [&] { return !application->isRunning(); })) << "the game runs on";
	game->shutdown();
}

// Ctrl+Shift+S of the developer mode with the software driver: the files are
// numbered from 0, and a number set free is used again.
TEST(GameFrontEndWindowTest, DeveloperScreenshotsTakeTheLowestFreeNumber)
{
	korvix::test::CTemporaryFolder data;
	korvix::test::CScopedEnvironment home("XDG_DATA_HOME", data.path().c_str());
	auto windows = CSmartPointer<platform::IWindowSystem>::adopt(new korvix::test::CSdlWindowSystemWithoutOpenGL());
	auto application = CSmartPointer<CApplication>::adopt(createApplication(korvix::test::windowTestParameters(windows.get())));
	ASSERT_TRUE(application) << "no window could be made: is an X server running?";
	ASSERT_EQ(application->getVideoDriver()->getDriverType(), irr::video::EDT_BURNINGSVIDEO);
	auto content = CSmartPointer<CContentManager>::adopt(application->createContentManager());
	irr::video::IVideoDriver* driver = application->getVideoDriver();
	driver->beginScene(true, true, irr::video::SColor(255, 30, 136, 200));
	driver->endScene();

	const std::string first = GDeveloperKeys::takeScreenshot(application.get(), content.get());
	const std::string second = GDeveloperKeys::takeScreenshot(application.get(), content.get());
	const std::string folder = application->getFileSystem()->getUserDataDirectory();
	EXPECT_EQ(first, folder + "/screenshot0.jpg");
	EXPECT_EQ(second, folder + "/screenshot1.jpg");
	EXPECT_GT(std::filesystem::file_size(first), 0u);
	EXPECT_GT(std::filesystem::file_size(second), 0u);
	std::filesystem::remove(first);
	EXPECT_EQ(GDeveloperKeys::takeScreenshot(application.get(), content.get()), first);
	EXPECT_TRUE(std::filesystem::exists(second));
}

} // namespace
} // namespace quellbay

namespace quellbay {
namespace {

// The screen as the X server shows it, cropped to the window's client area.
CSmartPointer<irr::video::IImage> takeWindowShot(const test::CGameWindowBed& bed, const std::string& name)
{
	const std::string shot = bed.takeWindowShot(name);
	if (shot.empty())
		return nullptr;
	return CSmartPointer<irr::video::IImage>::adopt(bed.application()->getVideoDriver()->createImageFromFile(shot.c_str()));
}

// The layout's point in the shot, as the game fits the layout to the screen.
irr::video::SColor layoutPixel(GGameApplication* game, irr::video::IImage* shot, int x, int y)
{
	const irr::core::vector3df position = game->getMainSceneManager()->getPosition();
	const irr::core::vector3df scale = game->getMainSceneManager()->getScale();
	return shot->getPixel(static_cast<uint32_t>(position.X + x * scale.X), static_cast<uint32_t>(position.Y + y * scale.Y));
}

bool near(irr::video::SColor colour, uint32_t red, uint32_t green, uint32_t blue)
{
	const auto close = [](uint32_t a, uint32_t b) { return (a > b ? a - b : b - a) <= 24; };
	return close(colour.getRed(), red) && close(colour.getGreen(), green) && close(colour.getBlue(), blue);
}

// The options in a real window: full screen and back again make the device
// anew twice, and back in the window every picture is drawn from the new one
// (the options' panel and the town behind); the cursor switch gives the
// system arrow or the game's picture.
TEST(GameFrontEndWindowTest, TheOptionsSwitchTheScreenAndTheCursorAtOnce)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(bed.start(
		"<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters><bool Name=\"FullScreen\" Value=\"false\"/>"
		"<bool Name=\"WindowsCursor\" Value=\"false\"/></Parameters></CommonProfile>"
		"<Profile Name=\"Ann\" Active=\"true\"><Parameters/></Profile></Profiles>\n"));
	CApplication* application = bed.application();
	GGameApplication* game = bed.game();
	ASSERT_TRUE(runPassesUntil(application, [&] { return sceneTakesInput(game, EGT_MAIN_MENU_SCENE); }, std::chrono::seconds(90)))
		<< "the main menu did not open";
	// the menu's "Options"
	pushClick(application, game, 170, 360);
	ASSERT_TRUE(runPassesUntil(application, [&] { return sceneTakesInput(game, EGT_OPTIONS_SCENE); }, std::chrono::seconds(30)))
		<< "the options did not open";
	EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor()) << "the game's cursor at start";

	// "FullscreenButton", then the same button where the full screen shows it
	pushClick(application, game, 632, 244);
	ASSERT_TRUE(runPassesUntil(application, [&] { return game->getCreationParameters().FullScreen; }, std::chrono::seconds(30)));
	runPassesUntil(application, [] { return false; }, std::chrono::seconds(2));
	// kept to look at: where the full-screen window's picture lies on the
	// X server's screen is the platform's, not checked here
	CSmartPointer<irr::video::IImage> full = takeWindowShot(bed, "game_options_fullscreen.png");
	ASSERT_TRUE(full);
	pushClick(application, game, 632, 244);
	ASSERT_TRUE(runPassesUntil(application, [&] { return !game->getCreationParameters().FullScreen; }, std::chrono::seconds(30)));
	runPassesUntil(application, [] { return false; }, std::chrono::seconds(2));
	CSmartPointer<irr::video::IImage> window = takeWindowShot(bed, "game_options_window.png");
	ASSERT_TRUE(window);
	EXPECT_TRUE(near(layoutPixel(game, window.get(), 310, 530), 0xF4, 0xE3, 0xB5)) << "the options' panel";
	// the sea on the left, under no figure's way
	EXPECT_TRUE(near(layoutPixel(game, window.get(), 100, 450), 0x1E, 0x88, 0xC8)) << "the town behind";
	EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor()) << "back in a window the game's cursor again";

	// "CursorButton": the arrow, then the game's cursor
	pushClick(application, game, 632, 294);
	ASSERT_TRUE(runPassesUntil(application, [&] { return SDL_GetCursor() == SDL_GetDefaultCursor(); }, std::chrono::seconds(10)));
	pushClick(application, game, 632, 294);
	EXPECT_TRUE(runPassesUntil(application, [&] { return SDL_GetCursor() != SDL_GetDefaultCursor(); }, std::chrono::seconds(10)));

	// "Back", then the menu's "Change player": the list, kept to look at
	pushClick(application, game, 512, 574);
	ASSERT_TRUE(runPassesUntil(application, [&] { return sceneTakesInput(game, EGT_MAIN_MENU_SCENE); }, std::chrono::seconds(30)));
	pushClick(application, game, 170, 296);
	ASSERT_TRUE(runPassesUntil(application, [&] { return sceneTakesInput(game, EGT_SELECT_PLAYER_SCENE); }, std::chrono::seconds(30)))
		<< "the player list did not open";
	CSmartPointer<irr::video::IImage> players = takeWindowShot(bed, "game_select_player.png");
	ASSERT_TRUE(players);
	EXPECT_TRUE(near(layoutPixel(game, players.get(), 300, 400), 0xF4, 0xE3, 0xB5)) << "the list's panel";
	game->shutdown();
}

} // namespace
} // namespace quellbay
