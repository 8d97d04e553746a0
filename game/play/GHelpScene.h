#pragma once

#include "game/app/GBaseSceneNode.h"

namespace korvix {
class ButtonNode;
class TabSceneNode;
}

namespace quellbay {

// Help pages on the tabs of "TabScene", paged by "BackButton" and
// "NextButton", each enabled only where there is a page to go to.
class GHelpScene : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(GHelpScene, EGT_HELP_SCENE, GBaseSceneNode)
public:
	explicit GHelpScene(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	void onLoaded() override;
	// The fields of this class are not copied.
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onActiveSceneChanged(korvix::CEventSceneActiveChanged* event) override;
	bool onControlPressed(korvix::CEventControlActivated* event) override;

	korvix::TabSceneNode* getTabScene() const { return TabScene; }
	korvix::ButtonNode* getBackButton() const { return BackButton; }
	korvix::ButtonNode* getNextButton() const { return NextButton; }

private:
	korvix::TabSceneNode* TabScene = nullptr;
	korvix::ButtonNode* BackButton = nullptr;
	korvix::ButtonNode* NextButton = nullptr;
};

} // namespace quellbay
