/*
 * Runs the game on top of the engine's application: it prepares settings and profiles, makes the
 * device, builds the content, timer and scene managers, mounts the assets and shows the first
 * scene. After that it works through events: updates add up time, draws render the scenes with
 * black bars beside them, and focus changes pause the sound. Call init once, then run; shutdown
 * undoes init in reverse dependency order and is also called by the destructor. The main scene is
 * refitted whenever the screen size differs from the last one fitted.
 */
#include "game/app/GGameApplication.h"

#include "game/app/GBaseSceneNode.h"

#include "engine/app/CApplication.h"
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/core/CLogger.h"
#include "engine/core/CRandom.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/ListenerPriority.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/platform/CCursorControl.h"
#include "engine/platform/CVirtualClock.h"
#include "engine/platform/Shell.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/IAudioDriver.h"
#include "engine/video/CVideoDevice.h"
#include "game/app/GDeveloperKeys.h"
#include "game/app/GameCursor.h"
#include "game/app/GLogosConfiguration.h"
#include "game/app/GameSettings.h"
#include "game/app/GameTestSeams.h"
#include "game/app/GameTypeIds.h"
#include "game/app/ProgramPaths.h"
#include "game/level/GAchievementsTracker.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GComicsConfiguration.h"
#include "game/level/GLevelScores.h"
#include "game/level/GResultReporter.h"
#include "game/level/GUpgradesConfiguration.h"

#include <algorithm>
#include <cstdio>
#include <irrlicht.h>

namespace quellbay {

using namespace korvix;

// The running game; init sets it and shutdown clears it.
GGameApplication* gGameApplication = nullptr;

namespace {

// 131072 bytes, or 128 KiB.
constexpr uint32_t StreamingThresholdBytes = 0x20000;
constexpr float LevelSceneDepth = -4000.f;

// A group switched off gives 0 whatever its volume. Otherwise 75 gives 0.75, and a stored 250 is
// cut to 100 and gives 1.
float volumeOf(const CPropertyContainer* profile, const char* onKey, const char* volumeKey)
{
	if (!profile->getBool(onKey))
		return 0.f;
	// stored in percent by the options; outside input, so kept to 0..100
	return std::clamp(profile->getFloat(volumeKey), 0.f, 100.f) * 0.01f;
}

// A missing folder or archive is no fault; one that is there and does not
// mount (a damaged archive) is, and the file system says so.
bool mountIfPresent(io::IFileSystem* files, const std::string& name, const char* missingLine)
{
	if (!files->fileExists(name)) {
		getLogger()->logWithSource(missingLine, name.c_str(), ELL_INFORMATION);
		return false;
	}
	return files->addArchive(name) != nullptr;
}

} // namespace

KORVIX_EVENT_MAP(GGameApplication, IEventListener,
	map.on(CEventSystemDeviceVideoDriverCreated::TypeId, &GGameApplication::onVideoDriverCreated);
	map.on(CEventSystemFlowUpdate::TypeId, &GGameApplication::onUpdate);
	map.on(CEventSystemFlowDraw::TypeId, &GGameApplication::onDraw);
	map.on(CEventSystemFlowFocus::TypeId, &GGameApplication::onWindowFocus);
	map.on(CEventSystemFlowCloseRequest::TypeId, &GGameApplication::onCloseRequest);
	map.on(CEventSystemFlowDestroy::TypeId, &GGameApplication::onDestroy);
	map.on(CEventSystemMouseMove::TypeId, &GGameApplication::onMouseMove);
	map.on(CEventSystemKeyDown::TypeId, &GGameApplication::onKeyDown))

GGameApplication::GGameApplication(const SGameStart& start, CApplication* application)
	: Application(application ? application : getApplication()),
	  Start(start),
	  LogosConfiguration(CSmartPointer<GLogosConfiguration>::adopt(new GLogosConfiguration())),
	  ComicsConfiguration(CSmartPointer<GComicsConfiguration>::adopt(new GComicsConfiguration())),
	  LevelScores(CSmartPointer<GLevelScores>::adopt(new GLevelScores())),
	  BuildingsConfiguration(CSmartPointer<GBuildingsConfiguration>::adopt(new GBuildingsConfiguration())),
	  UpgradesConfiguration(CSmartPointer<GUpgradesConfiguration>::adopt(new GUpgradesConfiguration())),
	  AchievementsTracker(CSmartPointer<GAchievementsTracker>::adopt(new GAchievementsTracker())),
	  ResultReporter(CSmartPointer<GResultReporter>::adopt(new GResultReporter()))
{
	// The categories of the events bound in the map above.
	CategoryMask = EEC_DEVICE | EEC_FLOW | EEC_KEYBOARD | EEC_MOUSE;
	// untextured, over everything
	BarMaterial.Lighting = false;
	BarMaterial.ZWriteEnable = false;
	// In Irrlicht this value switches the depth test off instead of making it fail, so the bars
	// are drawn whatever depth the scene has left.
	BarMaterial.ZBuffer = irr::video::ECFN_NEVER;
}

GGameApplication::~GGameApplication()
{
	// The reporter outlives shutdown, which does not touch it, so it is stopped and released here,
	// after everything else.
	shutdown();
	if (ResultReporter)
		ResultReporter->stop();
	ResultReporter = nullptr;
}

// Works without a profile too: the driver then falls back to Direct3D 8, and full screen,
// antialiasing and vsync are off.
SApplicationParameters GGameApplication::makeCreationParameters(const CPropertyContainer* commonProfile)
{
	SApplicationParameters parameters;
	const int driver = commonProfile ? commonProfile->getInt("VideoDriver") : 0;
	// A stored number outside the run from Direct3D 8 to OpenGL is replaced, so a damaged profile
	// cannot ask for an unknown driver.
	parameters.DriverType = driver >= EDT_DIRECT3D8_DRIVER && driver <= EDT_OPENGL_DRIVER ? driver : EDT_DIRECT3D8_DRIVER;
	parameters.FullScreen = commonProfile && commonProfile->getBool("FullScreen");
	const int antiAlias = commonProfile ? commonProfile->getInt("AntiAlias") : 0;
	// Clamped before the cast: 300 becomes 255, where the bare cast would wrap it to 44.
	parameters.AntiAlias = static_cast<uint8_t>(std::clamp(antiAlias, 0, 255));
	parameters.Vsync = commonProfile && commonProfile->getBool("VSync");
	parameters.Width = 1024;
	parameters.Height = 768;
	parameters.Bits = 32;
	parameters.Stencilbuffer = false;
	parameters.DesktopResolution = true;
	return parameters;
}

// The order matters: each step uses what the earlier ones set up. On false the listener and the
// global may already be in place; shutdown, at the latest from the destructor, takes them back.
bool GGameApplication::init(const std::string& extraArchive)
{
	// A seed given from outside makes the random sequence repeatable; otherwise the clock supplies
	// it. Seeding comes first so that the later steps already draw from this sequence.
	uint32_t seed = 0;
	if (!getSeedOverride(seed))
		seed = Application->getTimer()->getRealTime();
	getRandom()->seedMT(seed);
	Application->setUpdateStep(10);
	Application->setMinFrameTime(10);
	writeEngineSettings(Application->getSettings());
	CProfileManager* profiles = getProfileManager();
	writeProfileDefaults(profiles);
	profiles->loadAll();
	// Must come before the first scene is loaded, whose nodes are made through this factory.
	if (Start.RegisterNodeClasses)
		Start.RegisterNodeClasses(CNodeFactory::getInstance());

	gGameApplication = this;
	// Registered before the device is made, so that onVideoDriverCreated hears of the first driver
	// as well.
	Registered = Application->addEventListener(this, ListenerPriority);

	CreationParameters = makeCreationParameters(profiles->getCommonProfile());
	if (isNullVideoDriverForced())
		CreationParameters.DriverType = EDT_NULL_DRIVER;
	if (!Application->recreateDevice(CreationParameters))
		return false;

	createServices();
	mountAssets(extraArchive);
	if (IAudioDriver* audio = Application->getAudioDriver())
		audio->setStreamingThreshold(StreamingThresholdBytes);
	configureSoundGroups(Application->getSoundManager());
	// Without an active player the volumes stay as the groups were configured and no achievements
	// are loaded.
	if (const CProfile* player = profiles->getActiveProfile()) {
		applySoundSettings();
		AchievementsTracker->loadProgress(player->getString("AchievementsProgress"));
	}
	setUpCursor();
	readLogosConfiguration();
	if (!showFirstScene())
		return false;
	// The fit tried when the driver was created found no scene manager yet, so the first real one
	// happens here.
	fitScreen();
	return true;
}

// Timer managers are made before the scene managers that are given them. The factory calls hand
// over a reference, which adopt takes without adding another.
void GGameApplication::createServices()
{
	ContentManager = CSmartPointer<CContentManager>::adopt(Application->createContentManager());
	Application->addEventListener(ContentManager.get(), ELP_CONTENT_MANAGER);
	MainTimerManager = CSmartPointer<CTimerManager>::adopt(Application->createTimerManager());
	Application->addEventListener(MainTimerManager.get(), ELP_TIMER_MANAGER);
	// The level has a timer manager apart from the main one, so the two kinds of scenes do not
	// share their timers.
	LevelTimerManager = CSmartPointer<CTimerManager>::adopt(Application->createTimerManager());
	Application->addEventListener(LevelTimerManager.get(), ELP_TIMER_MANAGER);
	MainSceneManager = CSmartPointer<SceneManager>::adopt(Application->createSceneManager());
	MainSceneManager->setSortRenderables(true);
	MainSceneManager->setTimerManager(MainTimerManager.get());
	Application->addEventListener(MainSceneManager.get(), ELP_SCENE_MANAGER);
	// no listener: the play screen hands it its events through its own tree
	LevelSceneManager = CSmartPointer<SceneManager>::adopt(Application->createSceneManager());
	LevelSceneManager->setSortRenderables(true);
	LevelSceneManager->setTimerManager(LevelTimerManager.get());
	LevelSceneManager->setPosition(irr::core::vector3df(0, 0, LevelSceneDepth));
}

void GGameApplication::mountAssets(const std::string& extraArchive)
{
	io::IFileSystem* files = Application->getFileSystem();
	if (!extraArchive.empty())
		files->addArchive(extraArchive);
	const std::string folder = toUtf8(Application->getSettings()->getStringW("AssetsFolder"));
	// An empty setting means no asset folder; only the extra archive, if given, is mounted.
	if (folder.empty())
		return;
	// either may be missing: the folder while developing, the archive in a build without one
	const bool folderMounted = mountIfPresent(files, folder, "No asset folder to mount");
	// For a folder "assets" this looks for "assets.kca". Both results are kept in variables so the
	// archive is tried even when the folder was mounted; the error below is for the case where
	// neither was.
	const bool archiveMounted = mountIfPresent(files, folder + ".kca", "No asset archive to mount");
	if (!folderMounted && !archiveMounted) {
		// the folder as it was looked for, whatever the working folder was
		getLogger()->logWithSource("Could not mount the asset folder", files->getAbsolutePath(folder).c_str(), ELL_ERROR);
	}
}

void GGameApplication::setUpCursor()
{
	CCursorControl* cursor = Application->getCursorControl();
	const CProfile* common = getProfileManager()->getCommonProfile();
	// With the "WindowsCursor" option on, the system's own pointer stays. The game's cursor needs
	// the content manager, so this runs after createServices.
	if (common && !common->getBool("WindowsCursor"))
		applyGameCursor(Application, ContentManager.get(), false);
	// hidden through the logos and the loading; the main menu shows it
	if (cursor)
		cursor->setVisible(false);
}

void GGameApplication::readLogosConfiguration()
{
	auto reader = CSmartPointer<io::IXMLReader>::adopt(Application->getFileSystem()->createXMLReader(LogosConfigurationPath));
	// Without the file the configuration stays as constructed, and the start goes on.
	if (reader)
		LogosConfiguration->load(reader.get());
}

bool GGameApplication::showFirstScene()
{
	const std::string& path = Start.FirstScenePath;
	// An empty path ends in the same error as a scene that does not load. The reference taken here
	// is dropped on return, so the scene lives on through the scene manager's.
	auto content = CSmartPointer<CContent>::adopt(
		path.empty() ? nullptr : ContentManager->getContent(ECT_SCENE_NODE, path, true));
	auto* scene = dynamic_cast<SceneNode*>(content.get());
	if (!scene) {
		getLogger()->logWithSource("Could not load the first scene", path.c_str(), ELL_ERROR);
		return false;
	}
	return MainSceneManager->showScene(scene, NameId("NavTo"));
}

bool GGameApplication::run() { return Application->run(); }

void GGameApplication::shutdown()
{
	// the scenes close at once, with the timer managers the managers gave them
	for (SceneManager* scenes : {MainSceneManager.get(), LevelSceneManager.get()}) {
		if (scenes) {
			// Closing a scene queues events; draining them now delivers them while the timers and
			// the content still exist.
			scenes->showScene(nullptr);
			scenes->drainEvents();
		}
	}
	if (Application) {
		// the scenes' own timer managers leave with the scenes; these are ours
		if (Registered)
			Application->removeEventListener(this);
		// The application must let go of the managers before they are released below, or it would
		// go on sending events to them.
		Application->removeEventListener(MainSceneManager.get());
		Application->removeEventListener(LevelTimerManager.get());
		Application->removeEventListener(MainTimerManager.get());
		Application->removeEventListener(ContentManager.get());
	}
	Registered = false;
	// Scene managers go before the timer managers they were given, and the content goes after
	// both, once no scene uses it any more.
	LevelSceneManager = nullptr;
	MainSceneManager = nullptr;
	LevelTimerManager = nullptr;
	MainTimerManager = nullptr;
	if (ContentManager)
		ContentManager->releaseAllContent();
	ContentManager = nullptr;
	// The configurations come from the constructor, not from init, so an object that was shut down
	// cannot be started again.
	LogosConfiguration = nullptr;
	ComicsConfiguration = nullptr;
	LevelScores = nullptr;
	BuildingsConfiguration = nullptr;
	UpgradesConfiguration = nullptr;
	AchievementsTracker = nullptr;
	// Another game object may have taken the global since; then it is left alone.
	if (gGameApplication == this)
		gGameApplication = nullptr;
}

// Places and scales the main scene for the current screen and stores the bars that cover the rest.
// It is called from init, after a new driver and from onDraw when the size has changed.
void GGameApplication::fitScreen()
{
	irr::video::IVideoDriver* driver = Application->getVideoDriver();
	if (!MainSceneManager || !driver)
		return;
	const irr::core::dimension2du size = driver->getScreenSize();
	// A size of zero would break the ratios. FittedSize is left alone, so onDraw fits the scene
	// once a real size differs from the last fitted one.
	if (size.Width == 0 || size.Height == 0) {
		getLogger()->log("The screen has no size; the scene stays where it was", ELL_WARNING);
		return;
	}
	const GScreenPlacement placement =
		computeScreenPlacement(UiWidth, UiHeight, static_cast<int>(size.Width), static_cast<int>(size.Height));
	if (placement.Stretched)
		getLogger()->log("Stretched", ELL_INFORMATION);
	// Remembered so that onDraw does not fit again in each frame.
	FittedSize = size;
	BarA = placement.BarA;
	BarB = placement.BarB;
	MainSceneManager->setPosition(irr::core::vector3df(placement.PositionX, placement.PositionY, 0));
	MainSceneManager->setScale(irr::core::vector3df(placement.ScaleX, placement.ScaleY, 1));
	char text[160];
	std::snprintf(text, sizeof(text), "Screen ratio:%g, UI ratio:%g, diff:%g", placement.ScreenRatio, placement.UiRatio,
		placement.Diff);
	getLogger()->log(text, ELL_INFORMATION);
	std::snprintf(text, sizeof(text), "Game screen alined. Scene pos:%g,%g; Scale:%g,%g", placement.PositionX,
		placement.PositionY, placement.ScaleX, placement.ScaleY);
	getLogger()->log(text, ELL_INFORMATION);
}

// Only changes the stored parameters; the device is not made again here.
void GGameApplication::setFullScreenParameter(bool fullScreen) { CreationParameters.FullScreen = fullScreen; }

// Brings the sound groups in line with the active player's options: volumes first, then the music
// that belongs to the scenes showing, then a stop for what is switched off.
void GGameApplication::applySoundSettings()
{
	const CProfile* profile = getProfileManager()->getActiveProfile();
	CSoundManager* sounds = Application->getSoundManager();
	if (!profile || !sounds)
		return;
	const float sound = volumeOf(profile, "SoundOn", "SoundVolume");
	sounds->setGroupVolume(sound, ESG_SOUNDS);
	sounds->setGroupVolume(sound, ESG_SOUNDS_NOT_PAUSED);
	sounds->setGroupVolume(volumeOf(profile, "MusicOn", "MusicVolume"), ESG_MUSIC);
	if (profile->getBool("MusicOn") && MainSceneManager) {
		SceneNode* playScreen = nullptr;
		bool anyScene = false;
		// Walks from the top scene down and stops at the first play screen, so a dialog opened
		// over a level still finds that level's music.
		for (SceneNode* scene = MainSceneManager->getActiveScene(); scene && !playScreen; scene = scene->getSceneBelow()) {
			anyScene = true;
			if (scene->isKindOf(EGT_GAME_PLAY_SCENE))
				playScreen = scene;
		}
		// under a play screen its level's music, read through the scene base
		// (this layer does not know the play screen)
		const NameId levelMusic = playScreen && playScreen->isKindOf(EGT_BASE_SCENE)
			? static_cast<GBaseSceneNode*>(playScreen)->getMusicCue() : NameId();
		// A play screen without a cue starts nothing, and the menu music is not used in its stead.
		if (!levelMusic.isEmpty())
			sounds->playCue(levelMusic, true, 0);
		// With no scene at all, as when init calls this before the first one is shown, no menu
		// music starts.
		if (anyScene && !playScreen) {
			sounds->playCue(NameId("MenuMusic"), true, 0);
			sounds->playCue(NameId("MainMenuAmbient"), true, 0);
		}
	}
	// A volume of 0 alone would leave the cues playing unheard; a switched-off group is stopped as
	// well.
	if (!profile->getBool("MusicOn"))
		sounds->stopGroup(ESG_MUSIC);
	if (!profile->getBool("SoundOn")) {
		sounds->stopGroup(ESG_SOUNDS);
		sounds->stopGroup(ESG_SOUNDS_NOT_PAUSED);
	}
}

void GGameApplication::onLevelBreak(const std::string&) {}

// Only names ending in ".url" reach the shell: "play.url" is opened, while "fscommand\wgame.exe"
// becomes "fscommand/wgame.exe", is logged and answered with false.
bool GGameApplication::openProgramFile(const std::string& relativePath)
{
	std::string path = toUtf8(gProgramFolder) + relativePath;
	std::replace(path.begin(), path.end(), '\\', '/');
	// The size test needs at least one character before the ending and keeps the subtraction from
	// going below zero.
	const bool urlFile = path.size() > 4 && path.compare(path.size() - 4, 4, ".url") == 0;
	if (!urlFile) {
		getLogger()->logWithSource("Programs beside the game are not started here", path.c_str(), ELL_INFORMATION);
		return false;
	}
	return platform::openWithShell(path);
}

bool GGameApplication::onVideoDriverCreated(CEventSystemDeviceVideoDriverCreated* event)
{
	// The flag belongs to the driver, so each new one has to be told before textures are made with
	// it.
	if (irr::video::IVideoDriver* driver = event->getVideoDriver())
		driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
	Application->setWindowCaption(Application->getSettings()->getStringW("TitleCaption"));
	fitScreen();
	return false;
}

bool GGameApplication::onUpdate(CEventSystemFlowUpdate* event)
{
	LastStep = event->getElapsedMs();
	RunTime += LastStep;
	// Steps of zero or less are kept from the reporter; cast to unsigned, a negative one would
	// become a huge time.
	if (ResultReporter && LastStep > 0)
		ResultReporter->addUpdateTime(static_cast<uint32_t>(LastStep));
	return false;
}

bool GGameApplication::onDraw(CEventSystemFlowDraw*)
{
	video::CVideoDevice* device = Application->getVideoDevice();
	irr::video::IVideoDriver* driver = Application->getVideoDriver();
	if (!device || !driver)
		return false;
	// the desktop's window manager may give the window its size after the
	// device was made: the layout follows every change of the screen size
	if (driver->getScreenSize() != FittedSize)
		fitScreen();
	// When the frame cannot begin, endScene must not be called either, hence the early return.
	if (!driver->beginScene(true, true, irr::video::SColor(0)))
		return false;
	// The scenes come first so that the bars cover whatever sticks out past the fitted area.
	if (MainSceneManager)
		MainSceneManager->render(device);
	if (video::CQuadBatch* batch = device->getQuadBatch()) {
		// the bars as quads of the batch: Irrlicht's own 2D drawing would have
		// the driver make its 3D state again, allocating, on the next frame
		batch->setWorldTransform(irr::core::IdentityMatrix);
		addBar(*batch, BarA);
		addBar(*batch, BarB);
		// The batch collects quads; they must be sent before endScene to belong to this frame.
		batch->flush();
	}
	driver->endScene();
	return false;
}

void GGameApplication::addBar(video::CQuadBatch& batch, const irr::core::recti& bar) const
{
	// A bar without area means the placement needs none on that side.
	if (bar.getWidth() <= 0 || bar.getHeight() <= 0)
		return;
	const float left = static_cast<float>(bar.UpperLeftCorner.X);
	const float top = static_cast<float>(bar.UpperLeftCorner.Y);
	const float right = static_cast<float>(bar.LowerRightCorner.X);
	const float bottom = static_cast<float>(bar.LowerRightCorner.Y);
	// Clockwise from the upper left. The texture coordinates stay at zero, as the material has no
	// texture, and the colour is opaque black.
	const irr::core::vector2df corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
	const irr::core::vector2df noTexture[4];
	batch.addQuadFromCorners(&BarMaterial, corners, noTexture, 0.f, irr::video::SColor(255, 0, 0, 0));
}

bool GGameApplication::onWindowFocus(CEventSystemFlowFocus* event)
{
	const bool focused = event->isFocused();
	getLogger()->logWithSource("Window focus", focused ? "true" : "false", ELL_INFORMATION);
	if (CSoundManager* sounds = Application->getSoundManager()) {
		// group 2 plays on while the window is inactive
		sounds->setGroupPaused(!focused, ESG_MUSIC);
		sounds->setGroupPaused(!focused, ESG_SOUNDS);
	}
	return false;
}

bool GGameApplication::onCloseRequest(CEventSystemFlowCloseRequest*)
{
	getLogger()->log("CEventSystemFlowCloseRequest event received", ELL_INFORMATION);
	return false;
}

bool GGameApplication::onDestroy(CEventSystemFlowDestroy*)
{
	// both may be missing from the installation; that is no error
	openProgramFile("play.url");
	openProgramFile("fscommand\\wgame.exe");
	return false;
}

bool GGameApplication::onMouseMove(CEventSystemMouseMove* event)
{
	irr::video::IVideoDriver* driver = Application->getVideoDriver();
	if (!driver)
		return false;
	const irr::core::dimension2du size = driver->getScreenSize();
	const int x = event->getX(), y = event->getY();
	// True takes the event, so a move outside the screen, such as x = -1 or 1025 at a width of
	// 1024, goes no further.
	return x < 0 || y < 0 || x > static_cast<int>(size.Width) || y > static_cast<int>(size.Height);
}

// the developer keys join here with the developer mode
bool GGameApplication::onKeyDown(CEventSystemKeyDown* event)
{
	// TypedKeys belongs to this object and carries the window of typed characters from one key to
	// the next.
	GDeveloperKeys::onKeyDown(*this, TypedKeys, *event);
	return false;
}

} // namespace quellbay
