/*
 * Starts the game in an OpenGL window on a throwaway data folder and lets tests wait for a scene
 * or photograph the result. Data reaches the game through XDG_DATA_HOME, so the profile is written
 * before anything that could read it is created. A successful start() has to come before running
 * the loop or taking a shot, since both use the application it makes.
 */
#include "tests/window/CGameWindowBed.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/main/GameStart.h"
#include "tests/support/WindowWaits.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace quellbay::test {

using namespace korvix;

const char* const CGameWindowBed::WindowedProfile =
	"<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters><bool Name=\"FullScreen\" Value=\"false\"/>"
	"</Parameters></CommonProfile><Profile Name=\"Ann\" Active=\"true\"><Parameters/></Profile></Profiles>\n";

// Data is declared before Home, so the folder's path exists by the time the variable is given it.
CGameWindowBed::CGameWindowBed()
	: Home("XDG_DATA_HOME", Data.path().c_str())
{
}

// Members go in reverse order of declaration: the game first, then the profiles, then the
// application both were built on, and the data folder last.
CGameWindowBed::~CGameWindowBed() = default;

bool CGameWindowBed::start(const std::string& profile)
{
	Data.writeFile("Brenmoor/Quellbay/profile.dat", profile);
	destroyProfileManager();
	SApplicationParameters parameters;
	parameters.DriverType = EDT_OPENGL_DRIVER;
	Application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	if (!Application) {
		ADD_FAILURE() << "no window could be made: is an X server running?";
		return false;
	}
	Profiles = CSmartPointer<CProfileManager>::adopt(
		new CProfileManager(Application->getFileSystem(), Application->getSettings()));
	Game = CSmartPointer<GGameApplication>::adopt(new GGameApplication(makeGameStart(), Application.get()));
	if (!Game->init(BUILT_ASSETS_FOLDER)) {
		ADD_FAILURE() << "the game did not start on " << BUILT_ASSETS_FOLDER;
		return false;
	}
	Application->beginLoop();
	return true;
}

bool CGameWindowBed::isSettledOn(int typeId) const
{
	// Before a start, or with no active scene, the null checks make the answer false.
	SceneManager* scenes = Game ? Game->getMainSceneManager() : nullptr;
	SceneNode* active = scenes ? scenes->getActiveScene() : nullptr;
	return active && active->isKindOf(typeId) && !scenes->isInTransition(active);
}

bool CGameWindowBed::runUntilSettledOn(int typeId)
{
	return korvix::test::runPassesUntil(Application.get(), [&] { return isSettledOn(typeId); });
}

std::string CGameWindowBed::takeWindowShot(const std::string& name) const
{
	int originX = 0, originY = 0;
	if (!Application->getWindowSystem()->getClientOrigin(Application->getWindowHandle(), originX, originY)) {
		ADD_FAILURE() << "the window's client area is not known";
		return {};
	}
	std::filesystem::create_directories(WINDOW_SHOTS_FOLDER);
	const std::string shot = std::string(WINDOW_SHOTS_FOLDER) + "/" + name;
	const irr::core::dimension2du size = Application->getVideoDriver()->getScreenSize();
	// A 1024 x 768 client area at 10, 20 on the root window is cropped as 1024x768+10+20; +repage
	// then drops that offset from the picture.
	const std::string take = "import -window root png:- | convert - -crop " + std::to_string(size.Width) + "x" +
		std::to_string(size.Height) + "+" + std::to_string(originX) + "+" + std::to_string(originY) + " +repage " + shot;
	// The shell reports the status of the pipeline's last command, convert.
	if (std::system(take.c_str()) != 0) {
		ADD_FAILURE() << "no picture of the screen could be taken: " << take;
		return {};
	}
	return shot;
}

} // namespace quellbay::test
