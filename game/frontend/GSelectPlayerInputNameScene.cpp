/*
 * Validates a typed player name while it is being edited and turns it into a new profile on
 * confirmation. onLoaded() finds the edit field and the button, each arrival resets them, and
 * onValueChanged() keeps the button's enabled state in step with the text. That enabled state is
 * the only record of whether the name is acceptable, and the Enter key relies on it too.
 */
#include "game/frontend/GSelectPlayerInputNameScene.h"

#include "engine/app/CProfileManager.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/EditNode.h"

namespace quellbay {

using namespace korvix;

namespace {

bool named(const BaseNode* node, const char* name) { return node && node->getName() == NameId(name); }

} // namespace

GSelectPlayerInputNameScene::GSelectPlayerInputNameScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
}

void GSelectPlayerInputNameScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	BaseNode* panel = findChild(NameId("Scene"), 1);
	if (!panel)
		return;
	NameEdit = nodeCast<EditNode>(panel->findChild(NameId("NameEdit"), 1));
	OkButton = nodeCast<ControlNode>(panel->findChild(NameId("OkButton"), 1));
}

void GSelectPlayerInputNameScene::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	GBaseSceneNode::copyFrom(source, owner);
}

std::wstring GSelectPlayerInputNameScene::enteredName() const { return NameEdit ? NameEdit->getText() : std::wstring(); }

void GSelectPlayerInputNameScene::goBack() { closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo")); }

bool GSelectPlayerInputNameScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	if (event->getToScene() != this)
		return false;
	if (NameEdit)
		NameEdit->setText(L"");
	// The field has just been emptied, so confirming stays off until onValueChanged() sees a
	// usable name.
	if (OkButton)
		OkButton->setEnabled(false);
	return true;
}

bool GSelectPlayerInputNameScene::onValueChanged(CEventValueChanged* event)
{
	GBaseSceneNode::onValueChanged(event);
	const std::wstring name = enteredName();
	// the profile manager compares names exactly: "ann" beside "Ann" is another player
	if (OkButton)
		OkButton->setEnabled(!name.empty() && !getProfileManager()->findProfile(name));
	return false;
}

void GSelectPlayerInputNameScene::createPlayer()
{
	// Holds a reference to the scene so that it outlives goBack(), whatever closing it releases.
	CSmartPointer<BaseNode> self(this);
	CProfileManager* profiles = getProfileManager();
	// The profiles are written only when one was really added; a refused name still leads back to
	// the list.
	if (profiles->addProfile(enteredName()))
		profiles->saveUserProfiles();
	goBack();
}

bool GSelectPlayerInputNameScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	CSmartPointer<BaseNode> self(this);
	const BaseNode* control = event->getControl();
	if (named(control, "OkButton")) {
		createPlayer();
	} else if (named(control, "CancelButton")) {
		goBack();
	} else {
		return false;
	}
	return true;
}

bool GSelectPlayerInputNameScene::onKeyUp(CEventSystemKeyUp* event)
{
	if (GBaseSceneNode::onKeyUp(event))
		return true;
	CSmartPointer<BaseNode> self(this);
	if (event->getKeyCode() == VK_ESCAPE) {
		goBack();
		return true;
	}
	if (event->getKeyCode() == VK_RETURN) {
		// Enter bypasses the button, so its enabled state is tested here. With a rejected name the
		// key is still consumed but nothing happens.
		if (OkButton && OkButton->isEnabled())
			createPlayer();
		return true;
	}
	return false;
}

} // namespace quellbay
