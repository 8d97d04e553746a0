#pragma once

#include "game/app/GBaseSceneNode.h"

namespace quellbay {

// The pause menu over a running level: resume, restart through the loading
// scene, options, help, back to the main menu and quit.
class GInGameMenuScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GInGameMenuScene, EGT_IN_GAME_MENU_SCENE, GBaseSceneNode)
public:
	explicit GInGameMenuScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onSceneTransitionFinished(korvix::CEventSceneTransitionFinished* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;
};

// The level scene manager emptied and the level timers running again, as a
// level is left.
void leaveLevel();

} // namespace quellbay
