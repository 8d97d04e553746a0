/*
 * Builds the game on a fake window system and clock and drives it from the test. Input calls only
 * put messages in the fake window's queue; they take effect when the advance methods run the
 * application's passes. Advancing moves the clock frame by frame and notes the started cues after
 * each pass. A test calls init() before it loads content or advances time.
 */
#include "tests/game/support/CGameBed.h"

#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/platform/WindowMessages.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/CSoundPack.h"
#include "game/main/GameStart.h"

#include <algorithm>

namespace quellbay::test {

using namespace korvix;

const char* const CGameBed::BuiltAssetsFolder = BUILT_ASSETS_FOLDER;

CGameBed::CGameBed(const std::string& contentFolder)
	: Windows(CSmartPointer<korvix::test::CFakeWindowSystem>::adopt(new korvix::test::CFakeWindowSystem())),
	  Clock(CSmartPointer<korvix::test::CFakeClock>::adopt(new korvix::test::CFakeClock())),
	  ContentFolder(contentFolder)
{
	// the profiles of this bed alone
	DataHome = std::make_unique<korvix::test::CScopedEnvironment>("XDG_DATA_HOME", Data.path().c_str());
	// The data folder variable is already set here, and must be, since the application and the
	// profile manager are built below.
	destroyProfileManager();
	SApplicationParameters parameters;
	parameters.WindowSystem = Windows.get();
	parameters.Clock = Clock.get();
	Application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	// made directly, it is the one the game's getProfileManager answers
	Profiles = CSmartPointer<CProfileManager>::adopt(
		new CProfileManager(Application->getFileSystem(), Application->getSettings()));
	Game = CSmartPointer<GGameApplication>::adopt(new GGameApplication(makeGameStart(), Application.get()));
}

CGameBed::~CGameBed()
{
	// The parts go in the reverse of the order they were made, while the window system and clock,
	// given to the application as plain pointers, are still held.
	Game->shutdown();
	Game = nullptr;
	Profiles = nullptr;
	Application = nullptr;
}

bool CGameBed::init()
{
	if (!Game->init(ContentFolder))
		return false;
	Application->beginLoop();
	return true;
}

bool CGameBed::loadSoundPack(const std::string& path)
{
	CContentManager* content = Game->getContentManager();
	auto pack = CSmartPointer<CContent>::adopt(content ? content->getContent(ECT_SOUND_PACK, path, true) : nullptr);
	// The cast gives null both for a pack that did not load and for content of another type, so
	// both end as false.
	auto* sounds = dynamic_cast<CSoundPack*>(pack.get());
	if (!sounds)
		return false;
	sounds->registerCues(Application->getSoundManager());
	return true;
}

void CGameBed::handleMessages()
{
	// The clock stands still during these passes. A message that stops the application ends the
	// loop even if others are still queued.
	while (!Windows->Queue.empty() && Application->isRunning())
		Application->runPass();
}

void CGameBed::advance(int milliseconds, int frameMs)
{
	// A step of 0 would never reach the end of the loop. Whole frames are run, so 25 ms in frames
	// of 10 moves the clock by 30.
	frameMs = std::max(frameMs, 1);
	for (int elapsed = 0; elapsed < milliseconds; elapsed += frameMs) {
		handleMessages();
		if (!Application->isRunning())
			return;
		Clock->Now += frameMs;
		Application->runPass();
		// Looking after each frame also catches a short cue that would be over by the end of a
		// long advance.
		Cues.record(Application->getSoundManager());
	}
	// Handles what was posted during the last frame.
	handleMessages();
}

SceneNode* CGameBed::advanceToScene(const std::wstring& typeName, int deadlineMs)
{
	SceneManager* scenes = Game->getMainSceneManager();
	for (int elapsed = 0; scenes && elapsed < deadlineMs; elapsed += 10) {
		// Time passes before the first look, so a scene already on top is returned after 10 ms,
		// and a deadline of 0 gives null at once.
		advance(10);
		SceneNode* top = scenes->getActiveScene();
		if (top && typeName == top->getTypeName() && !scenes->isInTransition(top))
			return top;
	}
	return nullptr;
}

void CGameBed::postMouse(uint32_t message, int x, int y)
{
	Windows->post(message, 0, platform::makePointParam(x, y));
}

void CGameBed::postKey(uint32_t message, int keyCode) { Windows->post(message, static_cast<uint64_t>(keyCode)); }

void CGameBed::mouseMove(int x, int y) { postMouse(platform::WM_MOUSEMOVE, x, y); }

void CGameBed::mouseDown(int x, int y) { postMouse(platform::WM_LBUTTONDOWN, x, y); }

void CGameBed::mouseUp(int x, int y) { postMouse(platform::WM_LBUTTONUP, x, y); }

void CGameBed::click(int x, int y)
{
	// Both messages are only queued, in this order; the next advance handles them.
	mouseDown(x, y);
	mouseUp(x, y);
}

void CGameBed::keyDown(int keyCode) { postKey(platform::WM_KEYDOWN, keyCode); }

void CGameBed::keyUp(int keyCode) { postKey(platform::WM_KEYUP, keyCode); }

void CGameBed::setWindowActive(bool active)
{
	Windows->post(platform::WM_ACTIVATE, active ? platform::WA_ACTIVE : platform::WA_INACTIVE);
}

void CGameBed::requestClose() { Windows->post(platform::WM_SYSCOMMAND, platform::SC_CLOSE); }

std::string CGameBed::sceneStack() const
{
	std::string stack;
	SceneManager* scenes = Game->getMainSceneManager();
	for (SceneNode* scene = scenes ? scenes->getActiveScene() : nullptr; scene; scene = scene->getSceneBelow()) {
		if (!stack.empty())
			stack += " > ";
		std::wstring name = scene->getTypeName();
		// Each wide character is narrowed to one char, which keeps ASCII type names whole.
		stack += std::string(name.begin(), name.end());
	}
	return stack;
}

} // namespace quellbay::test
