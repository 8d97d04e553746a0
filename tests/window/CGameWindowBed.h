#pragma once

#include "engine/app/CApplication.h"
#include "engine/app/CProfileManager.h"
#include "engine/core/CSmartPointer.h"
#include "game/app/GGameApplication.h"
#include "tests/support/CTemporaryFolder.h"

#include <string>

namespace quellbay::test {

// The real game in a real window through OpenGL: a temporary data folder with
// the profile.dat given, then the game started on the built assets with its
// main loop begun, as the program starts it. Needs an X server.
class CGameWindowBed
{
public:
	CGameWindowBed();
	~CGameWindowBed();
	CGameWindowBed(const CGameWindowBed&) = delete;
	CGameWindowBed& operator=(const CGameWindowBed&) = delete;

	// A player who has played before and chose a window of the layout's size.
	static const char* const WindowedProfile;

	// Answers whether the game started; what failed is reported to the test.
	bool start(const std::string& profile = WindowedProfile);
	// The window's client area as the X server shows it, into a picture file of
	// that name in the window shots' folder. Answers the file's path, empty when
	// no picture could be taken.
	std::string takeWindowShot(const std::string& name) const;
	// Whether the main scene manager's active scene is of that type and its
	// opening transition has ended: only then does it take the pointer.
	bool isSettledOn(int typeId) const;
	// Runs the main loop until the active scene settles on that type, or the
	// window tests' deadline passes; answers whether it settled.
	bool runUntilSettledOn(int typeId);

	korvix::CApplication* application() const { return Application.get(); }
	GGameApplication* game() const { return Game.get(); }

private:
	korvix::test::CTemporaryFolder Data;
	korvix::test::CScopedEnvironment Home;
	korvix::CSmartPointer<korvix::CApplication> Application;
	korvix::CSmartPointer<korvix::CProfileManager> Profiles;
	korvix::CSmartPointer<GGameApplication> Game;
};

} // namespace quellbay::test
