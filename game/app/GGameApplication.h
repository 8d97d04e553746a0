#pragma once

#include "engine/app/SApplicationParameters.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "engine/core/SystemEvents.h"
#include "game/app/GScreenPlacement.h"
#include "game/app/SGameStart.h"

#include <SMaterial.h>
#include <dimension2d.h>
#include <rect.h>
#include <string>

namespace korvix {
class CApplication;
class CContentManager;
class CPropertyContainer;
class CTimerManager;
class SceneManager;
namespace video {
class CQuadBatch;
}
} // namespace korvix

namespace quellbay {

class GAchievementsTracker;
class GBuildingsConfiguration;
class GComicsConfiguration;
class GLevelScores;
class GLogosConfiguration;
class GResultReporter;
class GUpgradesConfiguration;

// The game's side of the engine application: writes the settings and profile
// defaults, registers the node classes its creator hands it, makes the window
// for the 1024 x 768 layout, owns the content manager, the main and level
// scene managers with their timer managers and the configurations the scenes
// share, shows the first scene its creator chose, and then draws every frame,
// fits the layout to the screen and follows the window's focus.
class GGameApplication : public korvix::IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	// The files init reads.
	static constexpr const char* LogosConfigurationPath = "logos/Logos.xml";
	static constexpr const char* CursorImagePath = "scenes/images/Cursor.png";
	// The game's place among the application's listeners (the tutorials join
	// there too): before the engine's services, after the content processors.
	static constexpr int ListenerPriority = 0;

	// application: the engine's (borrowed; null: the process's one).
	explicit GGameApplication(const SGameStart& start, korvix::CApplication* application = nullptr);
	~GGameApplication() override;

	// False when the device cannot be made again or the first scene does not
	// load. extraArchive, when not empty, is mounted before the asset folder.
	bool init(const std::string& extraArchive);
	bool run();
	// Empties both scene managers, leaves the application's listeners and lets
	// go of everything owned; also after a failed init. Idempotent.
	void shutdown();

	void fitScreen();
	void applySoundSettings();
	void onLevelBreak(const std::string& text);
	// Opens a file beside the program with the desktop's handler: only a
	// ".url" file (its web address); programs are not started.
	bool openProgramFile(const std::string& relativePath);

	korvix::CApplication* getApplication() const { return Application; }
	float getUiWidth() const { return UiWidth; }
	float getUiHeight() const { return UiHeight; }
	const irr::core::recti& getBarA() const { return BarA; }
	const irr::core::recti& getBarB() const { return BarB; }
	const korvix::SApplicationParameters& getCreationParameters() const { return CreationParameters; }
	// The flag the next device is made with (CApplication::recreateDevice).
	void setFullScreenParameter(bool fullScreen);
	korvix::CTimerManager* getMainTimerManager() const { return MainTimerManager.get(); }
	korvix::CTimerManager* getLevelTimerManager() const { return LevelTimerManager.get(); }
	korvix::SceneManager* getMainSceneManager() const { return MainSceneManager.get(); }
	korvix::SceneManager* getLevelSceneManager() const { return LevelSceneManager.get(); }
	korvix::CContentManager* getContentManager() const { return ContentManager.get(); }
	GLogosConfiguration* getLogosConfiguration() const { return LogosConfiguration.get(); }
	GComicsConfiguration* getComicsConfiguration() const { return ComicsConfiguration.get(); }
	GLevelScores* getLevelScores() const { return LevelScores.get(); }
	GBuildingsConfiguration* getBuildingsConfiguration() const { return BuildingsConfiguration.get(); }
	GUpgradesConfiguration* getUpgradesConfiguration() const { return UpgradesConfiguration.get(); }
	// The active player's achievements, read from the profile at start.
	GAchievementsTracker* getAchievementsTracker() const { return AchievementsTracker.get(); }
	GResultReporter* getResultReporter() const { return ResultReporter.get(); }
	int getLastStep() const { return LastStep; }
	int getRunTime() const { return RunTime; }
	const std::string& getTypedKeys() const { return TypedKeys; }

	// The device parameters for the common profile's values: outside input,
	// so the driver falls back to 1 and the anti-aliasing is clamped to a byte.
	static korvix::SApplicationParameters makeCreationParameters(const korvix::CPropertyContainer* commonProfile);

protected:
	virtual bool onVideoDriverCreated(korvix::CEventSystemDeviceVideoDriverCreated* event);
	virtual bool onUpdate(korvix::CEventSystemFlowUpdate* event);
	virtual bool onDraw(korvix::CEventSystemFlowDraw* event);
	virtual bool onWindowFocus(korvix::CEventSystemFlowFocus* event);
	virtual bool onCloseRequest(korvix::CEventSystemFlowCloseRequest* event);
	virtual bool onDestroy(korvix::CEventSystemFlowDestroy* event);
	virtual bool onMouseMove(korvix::CEventSystemMouseMove* event);
	virtual bool onKeyDown(korvix::CEventSystemKeyDown* event);

private:
	void createServices();
	void mountAssets(const std::string& extraArchive);
	void setUpCursor();
	void readLogosConfiguration();
	bool showFirstScene();
	// A black bar beside the layout; nothing for an empty one.
	void addBar(korvix::video::CQuadBatch& batch, const irr::core::recti& bar) const;

	korvix::CApplication* Application;
	SGameStart Start;
	float UiWidth = 1024;
	float UiHeight = 768;
	irr::core::recti BarA{0, 0, 0, 768};
	irr::core::recti BarB{1024, 0, 1024, 768};
	irr::video::SMaterial BarMaterial;
	korvix::SApplicationParameters CreationParameters;
	korvix::CSmartPointer<korvix::CTimerManager> MainTimerManager;
	korvix::CSmartPointer<korvix::CTimerManager> LevelTimerManager;
	korvix::CSmartPointer<korvix::SceneManager> MainSceneManager;
	korvix::CSmartPointer<korvix::SceneManager> LevelSceneManager;
	korvix::CSmartPointer<korvix::CContentManager> ContentManager;
	korvix::CSmartPointer<GLogosConfiguration> LogosConfiguration;
	korvix::CSmartPointer<GComicsConfiguration> ComicsConfiguration;
	korvix::CSmartPointer<GLevelScores> LevelScores;
	korvix::CSmartPointer<GBuildingsConfiguration> BuildingsConfiguration;
	korvix::CSmartPointer<GUpgradesConfiguration> UpgradesConfiguration;
	korvix::CSmartPointer<GAchievementsTracker> AchievementsTracker;
	korvix::CSmartPointer<GResultReporter> ResultReporter;
	int LastStep = 0;
	int RunTime = 0;
	std::string TypedKeys;
	bool Registered = false;
	// the screen size of the last placement
	irr::core::dimension2du FittedSize;
};

// The game application of the process, set by init; null before. Not owned.
extern GGameApplication* gGameApplication;

} // namespace quellbay
