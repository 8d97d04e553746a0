/*
 * Runs the game application in a CGameBed and checks what start-up, stored profiles, sound
 * settings, window changes and shutdown leave behind. Apart from the test of creation parameters,
 * which needs no running game, a test builds its own bed, calls init and then reads the state
 * through the application, the game or the fake window system. Stored profiles have to be written
 * before init, which reads them. A later change to a player's sound settings reaches the sound
 * groups through applySoundSettings.
 */
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/content/ImageContent.h"
#include "engine/core/CLogger.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/CTimerManager.h"
#include "engine/platform/WindowMessages.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/SceneManager.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GGameApplication.h"
#include "game/app/GLogosConfiguration.h"
#include "game/app/GameSettings.h"
#include "game/level/GAchievementsTracker.h"
#include "tests/game/support/CGameBed.h"
#include "tests/support/CCapturingLogSink.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CGameBed;

// A profiles file in the bed's data folder, as an older build wrote it.
void writeProfiles(CGameBed& bed, const std::string& common, const std::string& player)
{
	// Has to run before init. Ann is marked active, so a test gets her from getActiveProfile
	// without adding a player.
	bed.Data.writeFile("Brenmoor/Quellbay/profile.dat",
		"<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters>" + common +
			"</Parameters></CommonProfile><Profile Name=\"Ann\" Active=\"true\"><Parameters>" + player +
			"</Parameters></Profile></Profiles>\n");
}

CProfile* activePlayer()
{
	CProfileManager* profiles = getProfileManager();
	// Adds a player only when none is active. Index 0 is then Ann, as the tests that call this
	// start with a fresh data folder.
	if (!profiles->getActiveProfile()) {
		profiles->addProfile(L"Ann");
		profiles->setActiveProfile(0);
	}
	return profiles->getActiveProfile();
}

TEST(GGameApplicationTest, InitWritesTheSettingsAndShowsTheLogos)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	CPropertyContainer* settings = bed.application()->getSettings();
	for (const SEngineSetting& setting : EngineSettings) {
		// the caption is the dictionary's once the logos scene is entered
		if (std::string(setting.Key) != "TitleCaption") {
			EXPECT_EQ(settings->getStringW(setting.Key), setting.Value) << setting.Key;
		}
	}
	EXPECT_EQ(settings->getStringW("AssetsCryptKey").size(), 59u);
	EXPECT_EQ(settings->getStringW("ProfilesCryptKey"), L"");
	EXPECT_EQ(bed.application()->getUpdateStep(), 10u);
	EXPECT_EQ(bed.application()->getMinFrameTime(), 10u);
	// The global points to the game from init until shutdown, which sets it back to null.
	EXPECT_EQ(gGameApplication, bed.game());
	EXPECT_EQ(bed.sceneStack(), "GLogosScene");
	EXPECT_EQ(bed.game()->getLevelSceneManager()->getPosition(), irr::core::vector3df(0, 0, -4000));
	EXPECT_TRUE(bed.game()->getMainSceneManager()->getSortRenderables());
	EXPECT_TRUE(bed.game()->getLevelSceneManager()->getSortRenderables());
	// full screen at the desktop's size (the fake's is 5:4): stretched
	const irr::core::dimension2du screen = bed.application()->getVideoDriver()->getScreenSize();
	// The two sides are scaled apart. A 1280 x 1024 screen gives 1.25 across and about 1.333 down,
	// so full screen leaves no bars, unlike the 1280 x 720 window tested further down.
	EXPECT_EQ(bed.game()->getMainSceneManager()->getScale(),
		irr::core::vector3df(screen.Width / 1024.f, screen.Height / 768.f, 1));
	EXPECT_EQ(bed.Windows->Title, L"Quellbay");
}

TEST(GGameApplicationTest, AFreshDataFolderGetsTheDefaults)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	const CProfile* common = getProfileManager()->getCommonProfile();
	EXPECT_TRUE(common->getBool("FullScreen"));
	EXPECT_FALSE(common->getBool("WindowsCursor"));
	EXPECT_TRUE(common->getBool("VSync"));
	EXPECT_EQ(common->getInt("AntiAlias"), 0);
	EXPECT_EQ(common->getInt("VideoDriver"), 1);
	// The creation parameters are built from the common profile, so the defaults above have to
	// show up here: VideoDriver 1 as DriverType 1, FullScreen and VSync as true.
	const SApplicationParameters& parameters = bed.game()->getCreationParameters();
	EXPECT_EQ(parameters.DriverType, 1);
	EXPECT_TRUE(parameters.FullScreen);
	EXPECT_TRUE(parameters.Vsync);
	EXPECT_TRUE(parameters.DesktopResolution);
	EXPECT_FALSE(parameters.Stencilbuffer);
	EXPECT_EQ(parameters.Width, 1024);
	EXPECT_EQ(parameters.Height, 768);
	EXPECT_EQ(parameters.Bits, 32);

	// A player gets the defaults on being added, with no further call.
	ASSERT_TRUE(getProfileManager()->addProfile(L"Ann"));
	const CProfile* player = getProfileManager()->getProfile(0);
	EXPECT_TRUE(player->getBool("SoundOn"));
	EXPECT_TRUE(player->getBool("MusicOn"));
	EXPECT_FLOAT_EQ(player->getFloat("SoundVolume"), 50);
	EXPECT_FLOAT_EQ(player->getFloat("MusicVolume"), 50);
	EXPECT_EQ(player->getInt("MaxUnlockedLevelIndex"), -1);
	EXPECT_EQ(player->getInt("LevelIndex"), -1);
	EXPECT_EQ(player->getInt("ShowTutorialLevel"), -1);
	for (const char* key : {"ShowTutorialOn", "ShowTipsOn", "ShowTutorialMap1", "ShowTutorialMap2",
			 "ShowTutorialShop1", "ShowTutorialShop2", "ShowFinalCredits"})
		EXPECT_TRUE(player->getBool(key)) << key;
	// LevelName has no default: the key is absent, not present with an empty value.
	EXPECT_EQ(player->get("LevelName"), nullptr);
}

TEST(GGameApplicationTest, AnOlderProfileGetsTheKeysItLacks)
{
	CGameBed bed;
	// The common part stores two keys and Ann's part one. What is stored has to survive
	// (VideoDriver 3, FullScreen and MusicOn false), while keys such as VSync and SoundOn are
	// filled in with their defaults.
	writeProfiles(bed, "<int Name=\"VideoDriver\" Value=\"3\"/><bool Name=\"FullScreen\" Value=\"false\"/>",
		"<bool Name=\"MusicOn\" Value=\"false\"/>");
	ASSERT_TRUE(bed.init());
	const CProfile* common = getProfileManager()->getCommonProfile();
	EXPECT_EQ(common->getInt("VideoDriver"), 3);
	EXPECT_FALSE(common->getBool("FullScreen"));
	EXPECT_TRUE(common->getBool("VSync"));
	EXPECT_EQ(bed.game()->getCreationParameters().DriverType, 3);
	EXPECT_FALSE(bed.game()->getCreationParameters().FullScreen);
	const CProfile* player = getProfileManager()->getActiveProfile();
	ASSERT_NE(player, nullptr);
	EXPECT_FALSE(player->getBool("MusicOn"));
	EXPECT_TRUE(player->getBool("SoundOn"));
	EXPECT_FLOAT_EQ(player->getFloat("SoundVolume"), 50);
	// the active player's settings are applied at start
	EXPECT_FLOAT_EQ(bed.application()->getSoundManager()->getGroup(ESG_MUSIC).Volume, 0);
	// The default volume of 50 percent becomes 0.5. Music has the same default volume, yet its
	// group is at 0 because the stored MusicOn is false.
	EXPECT_FLOAT_EQ(bed.application()->getSoundManager()->getGroup(ESG_SOUNDS).Volume, 0.5f);
}

TEST(GGameApplicationTest, TheActivePlayersAchievementsAreReadAtStart)
{
	{
		// The inner block ends this bed before the second one starts, as both games would be
		// reached through the same globals, gGameApplication and getProfileManager().
		CGameBed bed;
		writeProfiles(bed, "", "<string Name=\"AchievementsProgress\" Value=\"6;3;0;2;50;60;70;2600000;8;9;10;30\"/>");
		ASSERT_TRUE(bed.init());
		const GAchievementsTracker* tracker = bed.game()->getAchievementsTracker();
		ASSERT_NE(tracker, nullptr);
		// The numbers stand in the order of the stored text, where semicolons part them. The loop
		// runs to GAchievementsTracker::Count, so a new achievement needs an entry here too, or
		// the loop reads past the end of the array.
		const int32_t expected[] = {6, 3, 0, 2, 50, 60, 70, 2600000, 8, 9, 10, 30};
		for (int i = 0; i < GAchievementsTracker::Count; ++i)
			EXPECT_EQ(tracker->getProgress(i), expected[i]) << i;
	}
	// without a player the tracker starts as a new player's
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	// A new player's progress is not all zero: the first entry starts at 1.
	EXPECT_EQ(bed.game()->getAchievementsTracker()->getProgressText(), "1;0;0;0;0;0;0;0;0;0;0;0");
}

TEST(GGameApplicationTest, EveryAchievementHasItsIcon)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	const GAchievementsTracker* tracker = bed.game()->getAchievementsTracker();
	for (int i = 0; i < GAchievementsTracker::Count; ++i) {
		auto icon = CSmartPointer<CContent>::adopt(
			bed.game()->getContentManager()->getContent(ECT_IMAGE, tracker->getIconPath(i), true));
		// A cast of null gives null, so a missing icon and content of another type both stop at
		// the next line, which names the path.
		auto* picture = dynamic_cast<ImageContent*>(icon.get());
		ASSERT_TRUE(picture) << tracker->getIconPath(i);
		EXPECT_GT(picture->getImage()->getDimension().Width, 0u);
	}
}

// Profile values are outside input: each stored value gives a device the
// platform can make.
TEST(GGameApplicationTest, CreationParametersFromStoredValues)
{
	struct SCase
	{
		int VideoDriver;
		int AntiAlias;
		bool FullScreen;
		bool VSync;
		int ExpectedDriver;
		int ExpectedAntiAlias;
	};
	// Drivers 1 to 3 are kept and other numbers (0, 4, -7) become 1. AntiAlias is held within 0 to
	// 255, so 300 becomes 255 and -2 becomes 0. The two switches pass through unchanged.
	const SCase cases[] = {
		{1, 0, true, true, 1, 0},
		{2, 4, false, false, 2, 4},
		{3, 8, true, false, 3, 8},
		{0, 0, false, true, 1, 0},
		{4, 0, false, false, 1, 0},
		{-7, 300, false, false, 1, 255},
		{3, -2, false, false, 3, 0},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(testing::Message() << "VideoDriver " << c.VideoDriver << ", AntiAlias " << c.AntiAlias);
		// A plain property container is enough here, because makeCreationParameters is static and
		// reads nothing but these four keys from the test.
		auto profile = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
		profile->setInt("VideoDriver", c.VideoDriver);
		profile->setInt("AntiAlias", c.AntiAlias);
		profile->setBool("FullScreen", c.FullScreen);
		profile->setBool("VSync", c.VSync);
		const SApplicationParameters parameters = GGameApplication::makeCreationParameters(profile.get());
		EXPECT_EQ(parameters.DriverType, c.ExpectedDriver);
		EXPECT_EQ(parameters.AntiAlias, c.ExpectedAntiAlias);
		EXPECT_EQ(parameters.FullScreen, c.FullScreen);
		EXPECT_EQ(parameters.Vsync, c.VSync);
	}
}

TEST(GGameApplicationTest, TheSoundGroupsFollowTheTable)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	CSoundManager* sounds = bed.application()->getSoundManager();
	struct SCase
	{
		int Group;
		uint32_t Limit;
		int FadeIn;
	};
	// Each entry is the group, its limit and its fade-in in milliseconds. Group 1 holds a single
	// sound and fades in over two seconds; the other two hold 8 and 16 and start at full volume at
	// once. The policy and the fade-out of one second are shared by all three.
	for (const SCase& c : {SCase{0, 8, 0}, SCase{1, 1, 2000}, SCase{2, 16, 0}}) {
		SCOPED_TRACE(c.Group);
		const SSoundGroup& group = sounds->getGroup(c.Group);
		EXPECT_EQ(group.Limit, c.Limit);
		EXPECT_EQ(group.Policy, ESGP_FADE_OLDEST);
		EXPECT_EQ(group.FadeInMs, c.FadeIn);
		EXPECT_EQ(group.FadeOutMs, 1000);
	}
}

TEST(GGameApplicationTest, TheGamesCursorIsSetAndHidden)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	EXPECT_NE(bed.Windows->CursorImage, nullptr);
	EXPECT_FALSE(bed.Windows->CursorShown);
}

TEST(GGameApplicationTest, TheSystemsCursorIsHiddenToo)
{
	CGameBed bed;
	writeProfiles(bed, "<bool Name=\"WindowsCursor\" Value=\"true\"/>", "");
	ASSERT_TRUE(bed.init());
	// With WindowsCursor set the game hands over no image of its own, but the pointer is hidden
	// just as with the game's cursor.
	EXPECT_EQ(bed.Windows->CursorImage, nullptr);
	EXPECT_FALSE(bed.Windows->CursorShown);
}

TEST(GGameApplicationTest, WithoutTheLogosSceneInitFails)
{
	korvix::test::CScopedLogCapture log;
	// A folder without assets has no logos scene to load, so init has to return false, log the
	// error and leave the scene stack empty.
	korvix::test::CTemporaryFolder empty;
	CGameBed bed(empty.path());
	EXPECT_FALSE(bed.init());
	EXPECT_TRUE(log.contains("Could not load the first scene", ELL_ERROR));
	EXPECT_EQ(bed.sceneStack(), "");
}

TEST(GGameApplicationTest, ANewScreenSizeRefitsTheLayout)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	// Starts from the parameters in use, so the new device differs from the old one only in the
	// three values set below.
	SApplicationParameters parameters = bed.game()->getCreationParameters();
	parameters.FullScreen = false;
	parameters.Width = 1280;
	parameters.Height = 720;
	ASSERT_TRUE(bed.application()->recreateDevice(parameters));
	SceneManager* scenes = bed.game()->getMainSceneManager();
	// The test does not call fitScreen before this point: the game has to refit by itself when the
	// device is made anew. The smaller ratio counts, 720 / 768 = 0.9375 against 1280 / 1024 =
	// 1.25. The layout is then 1024 * 0.9375 = 960 pixels wide, which leaves (1280 - 960) / 2 =
	// 160 on each side.
	EXPECT_EQ(scenes->getPosition(), irr::core::vector3df(160, 0, 0));
	EXPECT_EQ(scenes->getScale(), irr::core::vector3df(0.9375f, 0.9375f, 1));
	EXPECT_EQ(bed.game()->getBarA(), irr::core::recti(0, 0, 160, 720));
	EXPECT_EQ(bed.game()->getBarB(), irr::core::recti(1120, 0, 1280, 720));

	// a screen without a side keeps the last placement
	korvix::test::CScopedLogCapture log;
	// A width of 0 would scale the layout down to nothing. fitScreen has to warn and keep the
	// position and bars of the 1280 x 720 fit.
	bed.application()->getVideoDriver()->OnResize(irr::core::dimension2du(0, 720));
	bed.game()->fitScreen();
	EXPECT_EQ(scenes->getPosition(), irr::core::vector3df(160, 0, 0));
	EXPECT_EQ(bed.game()->getBarB(), irr::core::recti(1120, 0, 1280, 720));
	EXPECT_TRUE(log.contains("The screen has no size; the scene stays where it was", ELL_WARNING));
}

TEST(GGameApplicationTest, SoundSettingsBecomeGroupVolumes)
{
	struct SCase
	{
		bool SoundOn, MusicOn;
		float SoundVolume, MusicVolume;
		float Sounds, Music;
	};
	// A group's volume is the percentage divided by 100, or 0 when its switch is off: {false,
	// true, 80, 30} gives 0 for sounds and 0.3 for music. The last case shows the limits, with 150
	// becoming 1 and -20 becoming 0.
	const SCase cases[] = {
		{true, true, 50, 50, 0.5f, 0.5f},
		{false, true, 80, 30, 0, 0.3f},
		{true, false, 100, 100, 1, 0},
		{true, true, 0, 100, 0, 1},
		// outside input: kept to 0..100 percent
		{true, true, 150, -20, 1, 0},
	};
	// One bed serves all the cases, so each case sets all four values; one left out would carry
	// over from the case before.
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	CProfile* player = activePlayer();
	CSoundManager* sounds = bed.application()->getSoundManager();
	for (const SCase& c : cases) {
		SCOPED_TRACE(testing::Message() << c.SoundOn << c.MusicOn << " " << c.SoundVolume << " " << c.MusicVolume);
		player->setBool("SoundOn", c.SoundOn);
		player->setBool("MusicOn", c.MusicOn);
		player->setFloat("SoundVolume", c.SoundVolume);
		player->setFloat("MusicVolume", c.MusicVolume);
		bed.game()->applySoundSettings();
		EXPECT_FLOAT_EQ(sounds->getGroupVolume(ESG_SOUNDS), c.Sounds);
		// This group has no setting of its own: it follows SoundOn and SoundVolume like the
		// ordinary sounds.
		EXPECT_FLOAT_EQ(sounds->getGroupVolume(ESG_SOUNDS_NOT_PAUSED), c.Sounds);
		EXPECT_FLOAT_EQ(sounds->getGroupVolume(ESG_MUSIC), c.Music);
	}
}

TEST(GGameApplicationTest, MenuMusicStartsOnceAndStopsWithTheMusic)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	ASSERT_TRUE(bed.loadSoundPack());
	CProfile* player = activePlayer();
	CSoundManager* sounds = bed.application()->getSoundManager();
	// Called twice on purpose. The second call finds the two cues started and must not start them
	// again, so the list below holds each name once.
	bed.game()->applySoundSettings();
	bed.game()->applySoundSettings();
	bed.Cues.record(sounds);
	EXPECT_EQ(bed.Cues.take(), (std::vector<std::string>{"MenuMusic", "MainMenuAmbient"}));

	player->setBool("MusicOn", false);
	bed.game()->applySoundSettings();
	// Runs one update step before the cues are asked for, so that the stop has taken effect.
	bed.advance(10);
	EXPECT_FALSE(sounds->isCuePlaying(NameId("MenuMusic")));
	// the ambience is a sound of group 0: it plays on without the music
	EXPECT_TRUE(sounds->isCuePlaying(NameId("MainMenuAmbient")));
	player->setBool("SoundOn", false);
	bed.game()->applySoundSettings();
	bed.advance(10);
	EXPECT_FALSE(sounds->isCuePlaying(NameId("MainMenuAmbient")));
}

TEST(GGameApplicationTest, AnEmptySceneStackPlaysNoMusic)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	ASSERT_TRUE(bed.loadSoundPack());
	activePlayer();
	bed.game()->getMainSceneManager()->showScene(nullptr);
	// The change of scene is carried out through events, so they are drained here; the assertion
	// that follows makes sure that the stack is empty before the sound settings are applied.
	bed.game()->getMainSceneManager()->drainEvents();
	ASSERT_EQ(bed.sceneStack(), "");
	// Sound and music are both on for the new player, so silence here can only come from there
	// being no scene.
	bed.game()->applySoundSettings();
	bed.Cues.record(bed.application()->getSoundManager());
	EXPECT_TRUE(bed.Cues.take().empty());
}

TEST(GGameApplicationTest, AnInactiveWindowPausesMusicAndSoundsButNotGroupTwo)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	CSoundManager* sounds = bed.application()->getSoundManager();
	bed.setWindowActive(false);
	// The pause is looked for after an update step, not right after the window changes. Group two
	// is the one that has to keep running.
	bed.advance(10);
	EXPECT_TRUE(sounds->getGroup(ESG_MUSIC).Paused);
	EXPECT_TRUE(sounds->getGroup(ESG_SOUNDS).Paused);
	EXPECT_FALSE(sounds->getGroup(ESG_SOUNDS_NOT_PAUSED).Paused);
	bed.setWindowActive(true);
	bed.advance(10);
	EXPECT_FALSE(sounds->getGroup(ESG_MUSIC).Paused);
	EXPECT_FALSE(sounds->getGroup(ESG_SOUNDS).Paused);
}

TEST(GGameApplicationTest, MouseMovesBeyondTheScreenGoNoFurther)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	const irr::core::dimension2du screen = bed.application()->getVideoDriver()->getScreenSize();
	// Converted to signed numbers because the cases go down to -1, which an unsigned size would
	// turn into a huge value.
	const int w = static_cast<int>(screen.Width), h = static_cast<int>(screen.Height);
	struct SCase
	{
		int X, Y;
		bool Consumed;
	};
	// The far edge still counts as on the screen: on a 1280 x 1024 screen x = 1280 passes and 1281
	// is consumed. On the near side 0 passes and -1 is consumed.
	const SCase cases[] = {
		{0, 0, false}, {w / 2, h / 2, false}, {w, h, false}, {w, 0, false}, {0, h, false},
		{w + 1, 10, true}, {10, h + 1, true}, {-1, 10, true}, {10, -1, true},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
		CScopedEvent<CEventSystemMouseMove> move(c.X, c.Y);
		EXPECT_EQ(bed.game()->onEvent(move.get()), c.Consumed);
	}
}

TEST(GGameApplicationTest, TheUpdatesAddUpToTheRunTime)
{
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	// Time may have passed during init, so the test compares the difference and not the total.
	const int before = bed.game()->getRunTime();
	bed.advance(100);
	// The 100 ms are made up of ten steps of 10 ms; this is the length of the last step, not of
	// the whole advance.
	EXPECT_EQ(bed.game()->getLastStep(), 10);
	EXPECT_EQ(bed.game()->getRunTime() - before, 100);
}

TEST(GGameApplicationTest, ACloseRequestEndsTheLoopAndOpensNoProgram)
{
	korvix::test::CScopedLogCapture log;
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	bed.requestClose();
	// The request is acted on while the loop runs, so one step is needed before isRunning turns
	// false.
	bed.advance(10);
	EXPECT_FALSE(bed.application()->isRunning());
	EXPECT_TRUE(log.contains("CEventSystemFlowCloseRequest event received"));
	// the shell targets beside the program: the web link is only opened when present
	EXPECT_TRUE(log.contains("Programs beside the game are not started here"));
}

TEST(GGameApplicationTest, ShutdownLeavesNoListener)
{
	CGameBed bed;
	// Counted before init, so the listeners the engine has on its own are left out of the
	// comparison.
	const size_t engineListeners = bed.application()->getEventListenerCount();
	ASSERT_TRUE(bed.init());
	bed.advance(100);
	// the game, its content manager, two timer managers, the main scene manager and the shown scene's timers
	EXPECT_EQ(bed.application()->getEventListenerCount(), engineListeners + 6);
	bed.game()->shutdown();
	EXPECT_EQ(bed.application()->getEventListenerCount(), engineListeners);
	EXPECT_EQ(gGameApplication, nullptr);
	EXPECT_EQ(bed.game()->getMainSceneManager(), nullptr);
	EXPECT_EQ(bed.game()->getLogosConfiguration(), nullptr);
	// A second shutdown has to be possible after everything is released; the test passes if the
	// call returns.
	bed.game()->shutdown();
}

TEST(GGameApplicationTest, AFailedInitShutsDownAsWell)
{
	korvix::test::CTemporaryFolder empty;
	CGameBed bed(empty.path());
	const size_t engineListeners = bed.application()->getEventListenerCount();
	ASSERT_FALSE(bed.init());
	// Init gave up part of the way, and shutdown still has to take back whatever listeners were
	// added up to that point.
	bed.game()->shutdown();
	EXPECT_EQ(bed.application()->getEventListenerCount(), engineListeners);
}

} // namespace
} // namespace quellbay
