/*
 * Lets the player change sound, music, screen mode and cursor, storing each change in a profile at
 * once. Screen mode and cursor belong to the common profile, volumes and sound switches to the
 * active player's. A switch has no flag of its own: the template it wears is its state, written by
 * showSwitch and read back by isSwitchOn. On entry onActiveSceneChanged fills the controls from
 * the profiles, after which presses and slider changes write back and apply the result. A profile
 * manager must exist while the scene is in use.
 */
#include "game/frontend/GOptionsScene.h"

#include "engine/app/CApplication.h"
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/SliderNode.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameCursor.h"

namespace quellbay {

using namespace korvix;

namespace {

bool named(const BaseNode* node, const char* name) { return node && node->getName() == NameId(name); }

} // namespace

GOptionsScene::GOptionsScene(const ContentId& id, BaseNode* parent, INodeOwner* owner) : GBaseSceneNode(id, parent, owner)
{
}

void GOptionsScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	// Without this panel the control pointers stay null, and the handlers further down then never
	// match them.
	BaseNode* panel = findChild(NameId("Scene"), 1);
	if (!panel)
		return;
	SoundSlider = nodeCast<SliderNode>(panel->findChild(NameId("SoundSlider"), 1));
	MusicSlider = nodeCast<SliderNode>(panel->findChild(NameId("MusicSlider"), 1));
	FullscreenButton = nodeCast<ButtonNode>(panel->findChild(NameId("FullscreenButton"), 1));
	CursorButton = nodeCast<ButtonNode>(panel->findChild(NameId("CursorButton"), 1));
	MuteSoundButton = nodeCast<ButtonNode>(panel->findChild(NameId("MuteSoundButton"), 1));
	MuteMusicButton = nodeCast<ButtonNode>(panel->findChild(NameId("MuteMusicButton"), 1));
}

void GOptionsScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

// Template and text change together. The template name is what isSwitchOn compares, so a switch
// must not be given its template any other way.
void GOptionsScene::showSwitch(ButtonNode* button, bool on)
{
	if (!button)
		return;
	button->setTemplateNameId(NameId(on ? SwitchOnTemplate : SwitchOffTemplate));
	button->setText(on ? L"%Options_On%" : L"%Options_Off%");
}

bool GOptionsScene::isSwitchOn(const ButtonNode* button)
{
	// A missing button counts as off.
	return button && button->getTemplateName() == NameId(SwitchOnTemplate);
}

bool GOptionsScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	if (event->getToScene() != this)
		return false;
	CProfileManager* profiles = getProfileManager();
	if (const CProfile* common = profiles->getCommonProfile()) {
		showSwitch(FullscreenButton, common->getBool("FullScreen"));
		showSwitch(CursorButton, common->getBool("WindowsCursor"));
	}
	if (const CProfile* player = profiles->getActiveProfile()) {
		if (SoundSlider)
			SoundSlider->setValue(player->getFloat("SoundVolume"));
		if (MusicSlider)
			MusicSlider->setValue(player->getFloat("MusicVolume"));
		// Despite the names of the buttons, "on" here means that the sound or music is heard.
		showSwitch(MuteSoundButton, player->getBool("SoundOn"));
		showSwitch(MuteMusicButton, player->getBool("MusicOn"));
	}
	return true;
}

void GOptionsScene::switchPlayerSetting(ButtonNode* button, const char* key, bool clickWhenOn)
{
	CProfile* player = getProfileManager()->getActiveProfile();
	// the sound settings are a player's: without one the switch stays as it is
	if (!player)
		return;
	// The new state is the opposite of what the button shows, not of what the profile holds, so
	// the two have to agree from entry on.
	const bool on = !isSwitchOn(button);
	showSwitch(button, on);
	player->setBool(key, on);
	player->save();
	if (gGameApplication)
		gGameApplication->applySoundSettings();
	// the player hears that sound is back
	if (on && clickWhenOn) {
		CApplication* application = findApplication();
		if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr)
			sounds->playCue(NameId("ButtonClick"), false, 0);
	}
}

void GOptionsScene::switchFullScreen()
{
	const bool on = !isSwitchOn(FullscreenButton);
	showSwitch(FullscreenButton, on);
	CApplication* application = findApplication();
	if (gGameApplication && application) {
		// Set before getCreationParameters is called, so that the device is made again with the
		// new mode.
		gGameApplication->setFullScreenParameter(on);
		// the layout is fitted to the new screen when the driver is made again
		application->recreateDevice(gGameApplication->getCreationParameters());
	}
	CProfileManager* profiles = getProfileManager();
	CProfile* common = profiles->getCommonProfile();
	if (common)
		common->setBool("FullScreen", on);
	profiles->saveUserProfiles();
	// The cursor choice is applied again only on the way back to a window; without a common
	// profile the game's own cursor is used.
	if (!on)
		applyCursor(common && common->getBool("WindowsCursor"));
}

void GOptionsScene::switchCursor()
{
	const bool windowsCursor = !isSwitchOn(CursorButton);
	showSwitch(CursorButton, windowsCursor);
	// The cursor changes even without a common profile, in which case the choice is just not
	// stored.
	applyCursor(windowsCursor);
	CProfileManager* profiles = getProfileManager();
	if (CProfile* common = profiles->getCommonProfile()) {
		common->setBool("WindowsCursor", windowsCursor);
		common->save();
	}
}

void GOptionsScene::applyCursor(bool windowsCursor)
{
	applyGameCursor(findApplication(), gGameApplication ? gGameApplication->getContentManager() : nullptr, windowsCursor);
}

bool GOptionsScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	// Holds a reference because closing the scene or making the device again may release others
	// while this handler still runs.
	CSmartPointer<BaseNode> self(this);
	const BaseNode* control = event->getControl();
	// Rejecting null here keeps an absent control from matching a switch that was never found and
	// is null too.
	if (!control)
		return false;
	if (control == MuteSoundButton)
		switchPlayerSetting(MuteSoundButton, "SoundOn", true);
	else if (control == MuteMusicButton)
		switchPlayerSetting(MuteMusicButton, "MusicOn", false);
	else if (control == FullscreenButton)
		switchFullScreen();
	else if (control == CursorButton)
		switchCursor();
	else if (named(control, "BackButton")) {
		close();
		return true;
	}
	// the switches answer false, so nothing else reacts to them
	return false;
}

// Stores first and applies after, so the cue below is played at the new volume. Without an active
// player nothing is stored or heard.
void GOptionsScene::setPlayerVolume(const char* key, float value, bool playChange)
{
	CProfile* player = getProfileManager()->getActiveProfile();
	if (!player)
		return;
	player->setFloat(key, value);
	player->save();
	if (gGameApplication)
		gGameApplication->applySoundSettings();
	CApplication* application = findApplication();
	CSoundManager* sounds = application ? application->getSoundManager() : nullptr;
	// the new volume is heard, once however many steps the slider takes
	if (playChange && sounds && !sounds->isCuePlaying(NameId("SoundVolumeChange")))
		sounds->playCue(NameId("SoundVolumeChange"), false, 0);
}

bool GOptionsScene::onValueChanged(CEventValueChanged* event)
{
	GBaseSceneNode::onValueChanged(event);
	CSmartPointer<BaseNode> self(this);
	const BaseNode* control = event->getControl();
	// The control is tested for null first, since a slider that was not found is null as well and
	// would compare equal.
	if (control && control == SoundSlider)
		setPlayerVolume("SoundVolume", SoundSlider->getValue(), true);
	else if (control && control == MusicSlider)
		setPlayerVolume("MusicVolume", MusicSlider->getValue(), false);
	return false;
}

void GOptionsScene::close()
{
	// The scene below decides the transition: over the main menu the options slide away, over any
	// other scene or none they use the ordinary way back.
	const SceneNode* below = getSceneBelow();
	if (below && below->isKindOf(EGT_MAIN_MENU_SCENE))
		closeScenes(0, NameId("NavBackFromSlide"), NameId("NavBackToSlide"));
	else
		closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo"));
}

bool GOptionsScene::onKeyUp(CEventSystemKeyUp* event)
{
	// The base class goes first, and a key it has handled does not close the options as well.
	if (GBaseSceneNode::onKeyUp(event))
		return true;
	if (event->getKeyCode() != VK_ESCAPE && event->getKeyCode() != VK_RETURN)
		return false;
	CSmartPointer<BaseNode> self(this);
	close();
	return true;
}

} // namespace quellbay
