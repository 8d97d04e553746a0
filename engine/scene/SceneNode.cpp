/*
 * Requests made on a scene become calls on the SceneManager that owns it; without such an owner
 * they are refused with false or null. Opening a scene goes over the manager's active scene, while
 * closing follows the scene-below links from this scene to a target and asks the manager to
 * navigate back to it. Those links are counted references, so a scene further down stays alive
 * while one above points to it.
 */
#include "engine/scene/SceneNode.h"

#include "engine/content/CContentManager.h"
#include "engine/scene/SceneManager.h"

namespace korvix {

SceneNode::SceneNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : ControlNode(id, nullptr, owner)
{
	// Linked here, with null given to the base: by now the object is a SceneNode, so virtual calls
	// made by addChild reach this class.
	if (parent)
		parent->addChild(this);
}

SceneNode::~SceneNode() { SceneBelow = nullptr; }

void SceneNode::setSceneBelow(SceneNode* scene)
{
	if (SceneBelow.get() == scene)
		return;
	SceneBelow = scene;
}

SceneManager* SceneNode::getManager() const { return dynamic_cast<SceneManager*>(getOwner()); }

bool SceneNode::openScene(SceneNode* scene, bool keepVisible, NameId fromState, NameId toState)
{
	SceneManager* manager = getManager();
	if (!scene || !manager)
		return false;
	return manager->pushScene(manager->getActiveScene(), scene, fromState, toState, keepVisible);
}

SceneNode* SceneNode::openSceneFile(const std::string& path, bool keepVisible, NameId fromState, NameId toState)
{
	CContentManager* content = getContentId().getOwner();
	if (path.empty() || !content)
		return nullptr;
	auto loaded = CSmartPointer<CContent>::adopt(content->getContent(ECT_SCENE_NODE, path, true));
	// loaded drops its reference on return, so the caller gets a lent pointer.
	auto* root = nodeCast<SceneNode>(dynamic_cast<BaseNode*>(loaded.get()));
	if (!root)
		return nullptr;
	return openScene(root, keepVisible, fromState, toState) ? root : nullptr;
}

bool SceneNode::closeScenes(uint32_t count, NameId fromState, NameId toState)
{
	SceneManager* manager = getManager();
	// With C over B over A, count 0 from C gives B and 1 gives A; 5 also gives A, as the walk
	// stops at the lowest scene. With nothing below, navigateBack gets null.
	SceneNode* target = SceneBelow.get();
	// a cycle of links cannot make the walk loop: it stops after the scenes there are
	for (uint32_t i = 0; i < count && target && target->getSceneBelow() && target->getSceneBelow() != this; ++i)
		target = target->getSceneBelow();
	return manager && manager->navigateBack(this, target, fromState, toState);
}

bool SceneNode::closeToSceneType(int typeId, NameId fromState, NameId toState)
{
	SceneManager* manager = getManager();
	for (SceneNode* below = SceneBelow.get(); below && below != this; below = below->getSceneBelow()) {
		// Compares exact ids: a derived scene type with its own id is passed over.
		if (below->getTypeId() == typeId)
			return manager && manager->navigateBack(this, below, fromState, toState);
	}
	return false;
}

SceneNode* SceneNode::openTemplateScene(NameId templateName, const std::vector<std::wstring>& captions,
	const std::wstring& title, const std::wstring& body)
{
	SceneManager* manager = getManager();
	return manager ? manager->openTemplateScene(this, templateName, captions, title, body) : nullptr;
}

void SceneNode::stopChildrenState(NameId name)
{
	CSmartPointer<BaseNode> self(this);
	// Collected and held before any is stopped, since ending a state can run handlers that add or
	// remove children.
	std::vector<CSmartPointer<BaseNode>> nodes;
	if (ControlNode* root = getTemplateRoot()) {
		for (uint32_t i = 0; i < root->getChildCount(); ++i)
			nodes.emplace_back(root->getChild(i));
	}
	for (uint32_t i = 0; i < getChildCount(); ++i)
		nodes.emplace_back(getChild(i));
	for (const auto& node : nodes)
		node->stopState(name, true);
}

void SceneNode::copyFrom(const BaseNode* source, INodeOwner* owner) { ControlNode::copyFrom(source, owner); }

bool SceneNode::onChildrenStateDone(CEventSceneChildrenStateEnded* event)
{
	if (ControlNode::onChildrenStateDone(event))
		return true;
	return BaseNode::sendUp(ERM_SELF_THEN_UP, event);
}

} // namespace korvix
