#include "game/frontend/GQuitConfirmationScene.h"

#include "engine/app/CApplication.h"

namespace quellbay {

using namespace korvix;

namespace {

constexpr int KeyEscape = 27;

} // namespace

GQuitConfirmationScene::GQuitConfirmationScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
}

void GQuitConfirmationScene::goBack() { closeScenes(0, NameId("NavBackFrom"), NameId("NoTransTo")); }

bool GQuitConfirmationScene::onKeyUp(CEventSystemKeyUp* event)
{
	if (GBaseSceneNode::onKeyUp(event))
		return true;
	if (event->getKeyCode() != KeyEscape)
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
