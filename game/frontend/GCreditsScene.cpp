/*
 * Hands its events to the base class first and adds only the way out through goBack, keeping no
 * state of its own.
 */
#include "game/frontend/GCreditsScene.h"

#include "engine/core/VirtualKeyCodes.h"

namespace quellbay {

using namespace korvix;

GCreditsScene::GCreditsScene(const ContentId& id, BaseNode* parent, INodeOwner* owner) : GBaseSceneNode(id, parent, owner)
{
}

void GCreditsScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

void GCreditsScene::goBack() { closeScenes(0, NameId(), NameId("NavBackToSlide")); }

bool GCreditsScene::onKeyUp(CEventSystemKeyUp* event)
{
	// A key the base class has used must not close the scene as well.
	if (GBaseSceneNode::onKeyUp(event))
		return true;
	if (event->getKeyCode() != VK_ESCAPE && event->getKeyCode() != VK_RETURN)
		return false;
	goBack();
	return true;
}

bool GCreditsScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	// True only on entering this scene; leaving it reports false.
	return event->getToScene() == this;
}

bool GCreditsScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	const BaseNode* control = event->getControl();
	// Compared by name, as no pointer to the button is kept; another control, or none, is left
	// unhandled.
	if (!control || control->getName() != NameId("BackButton"))
		return false;
	goBack();
	return true;
}

} // namespace quellbay
