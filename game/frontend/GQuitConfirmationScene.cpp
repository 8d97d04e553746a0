/*
 * Routes the dialog's keys and buttons to one of two exits: closing the application's device, or
 * goBack(), which closes only this scene. The scene keeps no state of its own, and each handler
 * runs the base class's handling first.
 */
#include "game/frontend/GQuitConfirmationScene.h"

#include "engine/app/CApplication.h"
#include "engine/core/VirtualKeyCodes.h"

namespace quellbay {

using namespace korvix;


GQuitConfirmationScene::GQuitConfirmationScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
}

void GQuitConfirmationScene::goBack() { closeScenes(0, NameId("NavBackFrom"), NameId("NoTransTo")); }

bool GQuitConfirmationScene::onKeyUp(CEventSystemKeyUp* event)
{
	if (GBaseSceneNode::onKeyUp(event))
		return true;
	if (event->getKeyCode() != VK_ESCAPE)
		return false;
	goBack();
	return true;
}

bool GQuitConfirmationScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	return event->getToScene() == this;
}

bool GQuitConfirmationScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	const BaseNode* control = event->getControl();
	// An event without a control yields an empty name, which matches neither button, so the press
	// is reported as not handled.
	const NameId name = control ? control->getName() : NameId();
	if (name == NameId("YesButton")) {
		if (CApplication* application = findApplication())
			application->closeDevice();
		return true;
	}
	if (name == NameId("NoButton")) {
		goBack();
		return true;
	}
	return false;
}

} // namespace quellbay
