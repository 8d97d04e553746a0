#pragma once

#include "game/app/GBaseSceneNode.h"

namespace quellbay {

// Asks whether to leave the game: "YesButton" closes the application,
// "NoButton" or Esc goes back to the scene below, which stays where it is.
class GQuitConfirmationScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GQuitConfirmationScene, EGT_QUIT_CONFIRMATION_SCENE, GBaseSceneNode)
public:
	explicit GQuitConfirmationScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	bool onKeyUp(korvix::CEventSystemKeyUp* event) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;

private:
	void goBack();
};

} // namespace quellbay
