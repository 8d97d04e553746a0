#pragma once

#include "engine/app/CApplication.h"
#include "engine/app/CProfileManager.h"
#include "engine/core/CSmartPointer.h"
#include "game/app/GGameApplication.h"
#include "tests/game/support/CCueRecorder.h"
#include "tests/support/CFakePlatform.h"
#include "tests/support/CTemporaryFolder.h"

#include <memory>
#include <string>

namespace korvix {
class SceneNode;
}

namespace quellbay::test {

// The real game application headless: the engine's application on the fake
// window system and clock (the null video driver for every driver type),
// sound through OpenAL Soft's null backend, a temporary data folder, and a
// content folder mounted as the extra archive (the built assets by default).
// Time runs through the application's own main loop in 10 ms steps.
class CGameBed
{
public:
	explicit CGameBed(const std::string& contentFolder = BuiltAssetsFolder);
	~CGameBed();
	CGameBed(const CGameBed&) = delete;
	CGameBed& operator=(const CGameBed&) = delete;

	static const char* const BuiltAssetsFolder;

	// GGameApplication::init, then the main loop's start.
	bool init();
	// Registers the cues of a sound pack of the content, as the start-up loading does.
	bool loadSoundPack(const std::string& path = "sounds/SoundPack.xml");
	// Scene time in frames of frameMs; the messages posted so far are handled first.
	void advance(int milliseconds, int frameMs = 10);
	// Scene time in 10 ms steps until a scene of the type is on top of the main
	// scene manager with its transition ended; null at the deadline.
	korvix::SceneNode* advanceToScene(const std::wstring& typeName, int deadlineMs);
	// Input as the platform layer delivers it, in client pixels.
	void mouseMove(int x, int y);
	void mouseDown(int x, int y);
	void mouseUp(int x, int y);
	void click(int x, int y);
	void keyDown(int keyCode);
	void keyUp(int keyCode);
	void setWindowActive(bool active);
	// The close button of the window.
	void requestClose();
	// The main scene manager's stack as type names, the active scene first,
	// joined by " > "; empty when nothing is shown.
	std::string sceneStack() const;

	korvix::CApplication* application() const { return Application.get(); }
	GGameApplication* game() const { return Game.get(); }

	korvix::test::CTemporaryFolder Data;
	std::unique_ptr<korvix::test::CScopedEnvironment> DataHome;
	// an empty working folder, so the game's "assets" beside it is never the build's
	korvix::test::CTemporaryFolder Work;
	korvix::test::CScopedWorkingFolder InWork{Work.path()};
	korvix::CSmartPointer<korvix::test::CFakeWindowSystem> Windows;
	korvix::CSmartPointer<korvix::test::CFakeClock> Clock;
	korvix::CSmartPointer<korvix::CApplication> Application;
	korvix::CSmartPointer<korvix::CProfileManager> Profiles;
	korvix::CSmartPointer<GGameApplication> Game;
	CCueRecorder Cues;
	std::string ContentFolder;

private:
	void handleMessages();
	void postMouse(uint32_t message, int x, int y);
	void postKey(uint32_t message, int keyCode);
};

} // namespace quellbay::test
