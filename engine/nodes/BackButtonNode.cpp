/*
 * Answers a completed click by asking the owning scene manager's active scene to close, then lets
 * the event rise further.
 */
#include "engine/nodes/BackButtonNode.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"

namespace korvix {

KORVIX_EVENT_MAP(BackButtonNode, ButtonNode,
	map.on(CEventControlActivated::TypeId, &BackButtonNode::onControlActivated))

BackButtonNode::BackButtonNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: ButtonNode(id, nullptr, owner)
{
	if (parent)
		parent->addChild(this);
}

bool BackButtonNode::onControlActivated(CEventControlActivated*)
{
	auto* manager = dynamic_cast<SceneManager*>(getOwner());
	SceneNode* active = manager ? manager->getActiveScene() : nullptr;
	if (active) {
		// closeScenes may release the scene that holds this button, so the handle keeps the node
		// alive until the call returns.
		CSmartPointer<BaseNode> self(this);
		active->closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo"));
	}
	return false;
}

} // namespace korvix
