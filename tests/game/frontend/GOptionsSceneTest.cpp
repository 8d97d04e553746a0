/*
 * Checks that each control of the options scene changes the running game, its own look and the
 * saved profile together. The helpers open the scene over a plain one, send a control's event
 * straight to it and run a short frame; the profiles are then loaded again, so what is compared
 * comes from the file. Sound settings belong to the active player, while cursor and full screen
 * belong to the common profile. The last tests cover how the scene closes.
 */
#include "engine/app/CApplication.h"
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/SliderNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameSettings.h"
#include "game/frontend/GMainMenuScene.h"
#include "game/frontend/GOptionsScene.h"
#include "tests/game/frontend/FrontEndFixtures.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;
using test::stateOf;

constexpr const char* OptionsFile = "scenes/OptionsScene.kscn";

// The options over a plain scene.
GOptionsScene* openOptions(CFrontEndBed& bed)
{
	bed.showStandIn<GBaseSceneNode>();
	// An EXPECT is used because this function returns a value, which an ASSERT doesn't allow. The
	// callers therefore check for null themselves.
	auto* options = nodeCast<GOptionsScene>(bed.open(OptionsFile, true));
	EXPECT_TRUE(options && options->getSoundSlider() && options->getMusicSlider() && options->getFullscreenButton() &&
		options->getCursorButton() && options->getMuteSoundButton() && options->getMuteMusicButton());
	return options;
}

// Returns what the scene's onEvent gave. The tests expect false: the scene acts on the press
// without keeping the event from others.
bool pressSwitch(CFrontEndBed& bed, GOptionsScene* options, ButtonNode* button)
{
	CScopedEvent<CEventControlActivated> pressed(button);
	const bool handled = options->onEvent(pressed.get());
	bed.advance(10);
	return handled;
}

// The event carries just the slider, so the new value has to be in it before the scene is told.
void moveSlider(CFrontEndBed& bed, GOptionsScene* options, SliderNode* slider, float value)
{
	slider->setValue(value);
	CScopedEvent<CEventValueChanged> changed(slider);
	EXPECT_FALSE(options->onEvent(changed.get()));
	bed.advance(10);
}

// The profiles file read again: what the options wrote is on the disk.
CProfile* reloadedActivePlayer()
{
	getProfileManager()->loadUserProfiles();
	return getProfileManager()->getActiveProfile();
}

// A switch shows its state in three ways that must agree: the scene's own reading of it, the
// template it is drawn with, and its caption, which is compared as a text key and not as
// translated words.
void expectSwitch(const ButtonNode* button, bool on)
{
	EXPECT_EQ(GOptionsScene::isSwitchOn(button), on);
	EXPECT_EQ(button->getTemplateName(), NameId(on ? "Options_OnOffButtonGreen" : "Options_OnOffButtonRed"));
	EXPECT_EQ(button->getText(), on ? L"%Options_On%" : L"%Options_Off%");
}

// One switch of the active player. Button is a pointer to a getter, as the rows exist before any
// scene does; ClicksWhenOn is the number of click sounds expected when it is switched on.
struct SPlayerSwitch
{
	const char* Name;
	ButtonNode* (GOptionsScene::*Button)() const;
	const char* Key;
	int Group;
	int ClicksWhenOn;
};

class GOptionsSwitchTest : public testing::TestWithParam<SPlayerSwitch>
{
};

// Off and on again: the group falls silent and comes back, the change is saved
// each time, and only switching sound on plays the click.
TEST_P(GOptionsSwitchTest, OffAndOnAgainIsHeardAndSaved)
{
	const SPlayerSwitch& c = GetParam();
	CFrontEndBed bed;
	// The profile holds volumes up to 100 and the sound manager takes them as fractions, so 80
	// here is the 0.8 expected below.
	bed.addActivePlayer(L"Ann")->setFloat(c.Group == ESG_MUSIC ? "MusicVolume" : "SoundVolume", 80);
	// Brings the stored volume to the sound groups before the scene opens, so the switch starts
	// from a group that can be heard.
	bed.game()->applySoundSettings();
	GOptionsScene* options = openOptions(bed);
	ASSERT_TRUE(options);
	ButtonNode* button = (options->*c.Button)();
	expectSwitch(button, true);
	CSoundManager* sounds = bed.application()->getSoundManager();
	// Drops the cues of opening the scene, so that the counts below begin with the first press.
	bed.Cues.take();

	EXPECT_FALSE(pressSwitch(bed, options, button));
	expectSwitch(button, false);
	// The group is silent, but the stored volume isn't lost: switching on again gives 0.8 without
	// the slider being touched.
	EXPECT_FLOAT_EQ(sounds->getGroupVolume(c.Group), 0.f);
	EXPECT_EQ(bed.Cues.count("ButtonClick"), 0);
	ASSERT_TRUE(reloadedActivePlayer());
	EXPECT_FALSE(reloadedActivePlayer()->getBool(c.Key));

	EXPECT_FALSE(pressSwitch(bed, options, button));
	expectSwitch(button, true);
	EXPECT_FLOAT_EQ(sounds->getGroupVolume(c.Group), 0.8f);
	EXPECT_EQ(bed.Cues.count("ButtonClick"), c.ClicksWhenOn);
	EXPECT_TRUE(reloadedActivePlayer()->getBool(c.Key));
}

// Switching sound on plays one click, which can be heard as its group is back. The music switch
// plays none in either direction.
INSTANTIATE_TEST_SUITE_P(Switches, GOptionsSwitchTest,
	testing::Values(SPlayerSwitch{"Sound", &GOptionsScene::getMuteSoundButton, "SoundOn", ESG_SOUNDS, 1},
		SPlayerSwitch{"Music", &GOptionsScene::getMuteMusicButton, "MusicOn", ESG_MUSIC, 0}),
	[](const testing::TestParamInfo<SPlayerSwitch>& info) { return std::string(info.param.Name); });

// Four moves in quick succession give one cue, not four: a slider being dragged sends a change for
// each step, and the sound would otherwise start over each time. The volume still follows every
// step and ends at 60, or 0.6 for the group.
TEST(GOptionsSceneTest, TheSoundSliderPlaysItsCueOnceWhileItMoves)
{
	CFrontEndBed bed;
	bed.addActivePlayer(L"Ann");
	GOptionsScene* options = openOptions(bed);
	ASSERT_TRUE(options);
	bed.Cues.take();
	for (float value : {90.f, 80.f, 70.f, 60.f})
		moveSlider(bed, options, options->getSoundSlider(), value);
	EXPECT_EQ(bed.Cues.count("SoundVolumeChange"), 1);
	EXPECT_FLOAT_EQ(bed.application()->getSoundManager()->getGroupVolume(ESG_SOUNDS), 0.6f);
	EXPECT_FLOAT_EQ(reloadedActivePlayer()->getFloat("SoundVolume"), 60.f);

	moveSlider(bed, options, options->getMusicSlider(), 30.f);
	// Still the one cue from before, so the music slider adds none of its own.
	EXPECT_EQ(bed.Cues.count("SoundVolumeChange"), 1);
	EXPECT_FLOAT_EQ(bed.application()->getSoundManager()->getGroupVolume(ESG_MUSIC), 0.3f);
	EXPECT_FLOAT_EQ(reloadedActivePlayer()->getFloat("MusicVolume"), 30.f);
}

TEST(GOptionsSceneTest, TheCursorSwitchShowsTheArrowOrTheGamesCursor)
{
	CFrontEndBed bed;
	bed.addActivePlayer(L"Ann");
	GOptionsScene* options = openOptions(bed);
	ASSERT_TRUE(options);
	ASSERT_FALSE(getProfileManager()->getCommonProfile()->getBool("WindowsCursor"));
	expectSwitch(options->getCursorButton(), false);
	// A cursor image means the game's own cursor is in use; a null image leaves the arrow of
	// Windows.
	ASSERT_NE(bed.Windows->CursorImage, nullptr);

	EXPECT_FALSE(pressSwitch(bed, options, options->getCursorButton()));
	expectSwitch(options->getCursorButton(), true);
	EXPECT_EQ(bed.Windows->CursorImage, nullptr);
	// The common profile comes from the file again, so this also shows that the switch was saved
	// and not just applied.
	getProfileManager()->loadUserProfiles();
	EXPECT_TRUE(getProfileManager()->getCommonProfile()->getBool("WindowsCursor"));

	EXPECT_FALSE(pressSwitch(bed, options, options->getCursorButton()));
	EXPECT_NE(bed.Windows->CursorImage, nullptr);
	getProfileManager()->loadUserProfiles();
	EXPECT_FALSE(getProfileManager()->getCommonProfile()->getBool("WindowsCursor"));
}

// Full screen and back: the device is made again each time; back in a window
// the cursor of the common profile is applied again.
TEST(GOptionsSceneTest, FullScreenAndBackRemakesTheDeviceAndTheCursor)
{
	for (bool windowsCursor : {false, true}) {
		CFrontEndBed bed;
		bed.addActivePlayer(L"Ann");
		// Both settings are written before the options open, so the switches show them from the
		// start.
		getProfileManager()->getCommonProfile()->setBool("WindowsCursor", windowsCursor);
		getProfileManager()->getCommonProfile()->setBool("FullScreen", false);
		GOptionsScene* options = openOptions(bed);
		ASSERT_TRUE(options);
		expectSwitch(options->getFullscreenButton(), false);
		// The count so far is the base, as the bed has already made a device. Each change of mode
		// must then add exactly one.
		const size_t devices = bed.Windows->CreatedDrivers.size();

		EXPECT_FALSE(pressSwitch(bed, options, options->getFullscreenButton()));
		expectSwitch(options->getFullscreenButton(), true);
		EXPECT_TRUE(bed.Windows->FullScreen);
		EXPECT_TRUE(bed.game()->getCreationParameters().FullScreen);
		EXPECT_EQ(bed.Windows->CreatedDrivers.size(), devices + 1);
		getProfileManager()->loadUserProfiles();
		EXPECT_TRUE(getProfileManager()->getCommonProfile()->getBool("FullScreen"));

		EXPECT_FALSE(pressSwitch(bed, options, options->getFullscreenButton()));
		EXPECT_FALSE(bed.Windows->FullScreen);
		EXPECT_EQ(bed.Windows->CreatedDrivers.size(), devices + 2);
		// The new device starts without the old one's cursor, so the image must be set again,
		// unless the profile asks for the Windows cursor.
		EXPECT_EQ(bed.Windows->CursorImage != nullptr, !windowsCursor) << windowsCursor;
		getProfileManager()->loadUserProfiles();
		EXPECT_FALSE(getProfileManager()->getCommonProfile()->getBool("FullScreen"));
		// the scenes are drawn on the new device
		bed.advance(100);
		EXPECT_EQ(bed.sceneStack(), "GOptionsScene > GBaseSceneNode");
	}
}

// Ann is profile 0 and Bo profile 1, with different volumes, while cursor and full screen are
// shared. The options are opened once for each, so values kept from the first player would show up
// for the second.
TEST(GOptionsSceneTest, EachPlayerSeesTheirOwnSoundSettings)
{
	CFrontEndBed bed;
	CProfileManager* profiles = getProfileManager();
	profiles->addProfile(L"Ann");
	profiles->addProfile(L"Bo");
	profiles->getProfile(0)->setFloat("SoundVolume", 20);
	profiles->getProfile(1)->setFloat("SoundVolume", 70);
	profiles->getProfile(1)->setFloat("MusicVolume", 40);
	profiles->getProfile(1)->setBool("MusicOn", false);
	profiles->getCommonProfile()->setBool("WindowsCursor", true);
	profiles->getCommonProfile()->setBool("FullScreen", false);
	for (int player : {0, 1}) {
		profiles->setActiveProfile(player);
		GOptionsScene* options = openOptions(bed);
		ASSERT_TRUE(options);
		const CProfile* active = profiles->getActiveProfile();
		EXPECT_FLOAT_EQ(options->getSoundSlider()->getValue(), active->getFloat("SoundVolume"));
		EXPECT_FLOAT_EQ(options->getMusicSlider()->getValue(), active->getFloat("MusicVolume"));
		expectSwitch(options->getMuteMusicButton(), active->getBool("MusicOn"));
		expectSwitch(options->getCursorButton(), true);
		expectSwitch(options->getFullscreenButton(), false);
	}
	// Opening the scene places the sliders, and that must not write a value back into the profile.
	EXPECT_FLOAT_EQ(profiles->getProfile(1)->getFloat("SoundVolume"), 70.f);
}

// With no active profile there is nowhere to store a setting, so the sound controls must leave
// everything alone, without a cue and without making a profile.
TEST(GOptionsSceneTest, WithoutAPlayerTheSoundControlsChangeNothing)
{
	CFrontEndBed bed;
	GOptionsScene* options = openOptions(bed);
	ASSERT_TRUE(options);
	// The look is remembered instead of named, since the test is about the switch not changing,
	// whichever way it stands.
	const NameId look = options->getMuteSoundButton()->getTemplateName();
	bed.Cues.take();
	EXPECT_FALSE(pressSwitch(bed, options, options->getMuteSoundButton()));
	EXPECT_FALSE(pressSwitch(bed, options, options->getMuteMusicButton()));
	moveSlider(bed, options, options->getSoundSlider(), 10.f);
	EXPECT_EQ(options->getMuteSoundButton()->getTemplateName(), look);
	EXPECT_EQ(bed.Cues.count("SoundVolumeChange"), 0);
	EXPECT_EQ(bed.Cues.count("ButtonClick"), 0);
	EXPECT_EQ(getProfileManager()->getProfileCount(), 0);
}

// Back over the main menu slides; over any other scene it is the plain way back.
TEST(GOptionsSceneTest, TheSceneBelowDecidesHowTheOptionsClose)
{
	for (bool fromMenu : {true, false}) {
		CFrontEndBed bed;
		bed.addActivePlayer(L"Ann");
		bed.showStandIn<GBaseSceneNode>();
		SceneNode* below = bed.game()->getMainSceneManager()->getActiveScene();
		// From the menu the options are opened with its button, as a player would, so the menu
		// really is the scene below.
		if (fromMenu) {
			below = bed.open("scenes/MainMenuScene.kscn");
			ASSERT_TRUE(below && bed.press(below, "Scene/OptionsButton"));
			bed.advance(600);
		} else {
			bed.open(OptionsFile, true);
		}
		auto* options = nodeCast<GOptionsScene>(bed.game()->getMainSceneManager()->getActiveScene());
		ASSERT_TRUE(options);
		EXPECT_TRUE(bed.press(options, "Scene/BackButton"));
		bed.advance(10);
		// Read just after the press, while the closing still runs; after the longer advance these
		// states are over and the stack is what can be checked.
		EXPECT_EQ(stateOf(test::childAt(options, "Scene")), fromMenu ? "NavBackFromSlide" : "NavBackFrom");
		if (fromMenu)
			EXPECT_EQ(stateOf(test::childAt(below, "Scene")), "NavBackToSlide");
		bed.advance(600);
		EXPECT_EQ(bed.sceneStack(), fromMenu ? "GMainMenuScene > GBaseSceneNode" : "GBaseSceneNode");
	}
}

TEST(GOptionsSceneTest, EscapeAndEnterClose)
{
	// 0x1B is Escape and 0x0D is Enter. Both are taken by the scene, while the letter A is left
	// for others.
	for (int key : {0x1B, 0x0D}) {
		CFrontEndBed bed;
		GOptionsScene* options = openOptions(bed);
		ASSERT_TRUE(options);
		EXPECT_TRUE(bed.keyUpAt(options, key));
		EXPECT_FALSE(bed.keyUpAt(options, 'A'));
		bed.advance(600);
		EXPECT_EQ(bed.sceneStack(), "GBaseSceneNode");
	}
}

} // namespace
} // namespace quellbay
