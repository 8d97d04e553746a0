#pragma once

#include "game/app/GBaseSceneNode.h"

namespace quellbay {

// The credits: everything shown is in the scene file; "BackButton", Esc and
// Enter go back to the main menu, which slides in again.
class GCreditsScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GCreditsScene, EGT_CREDITS_SCENE, GBaseSceneNode)
public:
	explicit GCreditsScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onKeyUp(korvix::CEventSystemKeyUp* event) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;

private:
	void goBack();
};

} // namespace quellbay
