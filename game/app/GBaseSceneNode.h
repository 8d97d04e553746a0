#pragma once

#include "engine/core/ITimerListener.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneNode.h"
#include "game/app/GameTypeIds.h"

namespace quellbay {

// The base of the game's scenes: a 30 ms scene timer that runs while the scene
// is the entered one (the node is its own timer, so both share one count), the
// time the scene has held the focus since it was entered, one handler per event
// kind that scenes care about (each answers false here), the button sounds and
// an optional close on Esc or Enter.
class GBaseSceneNode : public korvix::SceneNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GBaseSceneNode, EGT_BASE_SCENE, SceneNode)
	KORVIX_DECLARE_EVENT_MAP()
public:
	static constexpr uint32_t SceneTimerIntervalMs = 30;

	explicit GBaseSceneNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GBaseSceneNode() override;

	// The scene timer's tick: counts the time the scene holds the focus.
	// Subclasses call it first; true keeps the timer.
	bool onTick(uint32_t milliseconds) override;

	// The manager the scene timer runs on; null while it stands. (The scene's
	// own manager is getSceneTimerManager.)
	korvix::CTimerManager* getTimerRegistration() const { return ITimerListener::getTimerManager(); }
	uint32_t getActiveTime() const { return ActiveTime; }
	bool getCloseOnEscEnter() const { return CloseOnEscEnter; }
	void setCloseOnEscEnter(bool close) { CloseOnEscEnter = close; }

	// The cue of the music this scene plays under the dialogs over it; none
	// here (the play screen answers its level's).
	virtual korvix::NameId getMusicCue() const { return korvix::NameId(); }

	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onKeyUp(korvix::CEventSystemKeyUp* event) override;

	virtual bool onApplicationClose(korvix::CEventSystemFlowDestroy* event);
	virtual bool onWindowActivated(korvix::CEventSystemFlowFocus* event);
	virtual bool onMessageBoxResult(korvix::CEventMessageBoxResult* event);
	virtual bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event);
	virtual bool onSceneTransitionFinished(korvix::CEventSceneTransitionFinished* event);
	virtual bool onTabSwitchBegin(korvix::CEventTabSwitchBegin* event);
	virtual bool onTabSwitchEnd(korvix::CEventTabSwitchEnd* event);
	virtual bool onControlClicked(korvix::CEventControlClicked* event);
	virtual bool onControlPressed(korvix::CEventControlActivated* event);
	virtual bool onControlHovered(korvix::CEventControlHovered* event);
	virtual bool onControlUnhovered(korvix::CEventControlUnhovered* event);
	virtual bool onControlFocused(korvix::CEventControlFocused* event);
	virtual bool onControlFocusLost(korvix::CEventControlUnfocused* event);
	virtual bool onValueChanged(korvix::CEventValueChanged* event);
	virtual bool onListItemPressed(korvix::CEventListItemPressed* event);
	virtual bool onListItemHovered(korvix::CEventListItemHovered* event);

protected:
	// Plays a cue through the application's sound manager (group fade-in).
	void playCue(const char* name);
	// A pressed "OkButton" closes the scene with the backward navigation; false for any other control.
	bool closeOnOkButton(const korvix::CEventControlActivated* event);

private:
	uint32_t ActiveTime = 0;
	bool CloseOnEscEnter = false;
};

} // namespace quellbay
