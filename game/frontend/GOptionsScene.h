#pragma once

#include "game/app/GBaseSceneNode.h"

namespace korvix {
class ButtonNode;
class SliderNode;
} // namespace korvix

namespace quellbay {

// The options: full screen and cursor of the common profile, sound and music
// switches and volumes of the active player. Each change takes effect and is
// saved at once. A switch shows its state by its template (green on, red
// off) and is read back from it. Without an active player the sound controls
// change nothing.
class GOptionsScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GOptionsScene, EGT_OPTIONS_SCENE, GBaseSceneNode)
public:
	static constexpr const char* SwitchOnTemplate = "Options_OnOffButtonGreen";
	static constexpr const char* SwitchOffTemplate = "Options_OnOffButtonRed";

	explicit GOptionsScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onKeyUp(korvix::CEventSystemKeyUp* event) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
	bool onValueChanged(korvix::CEventValueChanged* event) override;

	// The switch's look for the state; nothing without the button.
	static void showSwitch(korvix::ButtonNode* button, bool on);
	static bool isSwitchOn(const korvix::ButtonNode* button);
	// The system arrow or the game's cursor.
	void applyCursor(bool windowsCursor);
	// Back to the scene below: sliding when it is the main menu.
	void close();

	korvix::SliderNode* getSoundSlider() const { return SoundSlider; }
	korvix::SliderNode* getMusicSlider() const { return MusicSlider; }
	korvix::ButtonNode* getFullscreenButton() const { return FullscreenButton; }
	korvix::ButtonNode* getCursorButton() const { return CursorButton; }
	korvix::ButtonNode* getMuteSoundButton() const { return MuteSoundButton; }
	korvix::ButtonNode* getMuteMusicButton() const { return MuteMusicButton; }

private:
	void switchPlayerSetting(korvix::ButtonNode* button, const char* key, bool clickWhenOn);
	void switchFullScreen();
	void switchCursor();
	void setPlayerVolume(const char* key, float value, bool playChange);

	korvix::SliderNode* SoundSlider = nullptr;
	korvix::SliderNode* MusicSlider = nullptr;
	korvix::ButtonNode* FullscreenButton = nullptr;
	korvix::ButtonNode* CursorButton = nullptr;
	korvix::ButtonNode* MuteSoundButton = nullptr;
	korvix::ButtonNode* MuteMusicButton = nullptr;
};

} // namespace quellbay
