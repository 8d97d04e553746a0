/*
 * Runs a help screen of tabbed pages with back, next and close buttons. Loading looks up the tabs
 * and the two paging buttons by name, and any of them may be absent, so the handlers test the
 * pointers before use. A press either closes the scene or moves one tab, then sets which paging
 * buttons are enabled.
 */
#include "game/play/GHelpScene.h"

#include "engine/nodes/ButtonNode.h"
#include "engine/nodes/TabSceneNode.h"

namespace quellbay {

using namespace korvix;

GHelpScene::GHelpScene(const ContentId& id, BaseNode* parent, INodeOwner* owner) : GBaseSceneNode(id, parent, owner)
{
	setCloseOnEscEnter(true);
}

void GHelpScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	BaseNode* scene = findChild(NameId("Scene"), 1);
	TabScene = scene ? nodeCast<TabSceneNode>(scene->findChild(NameId("TabScene"), 1)) : nullptr;
	BackButton = scene ? nodeCast<ButtonNode>(scene->findChild(NameId("BackButton"), 1)) : nullptr;
	NextButton = scene ? nodeCast<ButtonNode>(scene->findChild(NameId("NextButton"), 1)) : nullptr;
}

void GHelpScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

bool GHelpScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	// The event can also announce a change to another scene, which must leave the buttons alone.
	if (event->getToScene() != this)
		return false;
	if (BackButton)
		BackButton->setEnabled(false);
	return true;
}

bool GHelpScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	const BaseNode* control = event->getControl();
	if (control && control->getName() == NameId("CloseButton")) {
		closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo"));
		return true;
	}
	if (!TabScene)
		return false;
	const int32_t index = TabScene->getActiveTabIndex();
	const int32_t count = TabScene->getTabsCount();
	if (control && control == BackButton && index > 0)
		TabScene->setActiveTab(index - 1, false);
	else if (control && control == NextButton && index + 1 < count)
		TabScene->setActiveTab(index + 1, false);
	// The index is read again because the press may have changed it. With three tabs, Next from
	// index 1 shows index 2, which enables Back and disables Next.
	const int32_t shown = TabScene->getActiveTabIndex();
	if (BackButton)
		BackButton->setEnabled(shown > 0);
	if (NextButton)
		NextButton->setEnabled(shown + 1 < count);
	return false;
}

} // namespace quellbay
