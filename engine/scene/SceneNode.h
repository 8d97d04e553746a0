#pragma once

#include "engine/scene/ControlNode.h"
#include "engine/scene/INodeScene.h"

#include <string>
#include <vector>

namespace korvix {

class SceneManager;

// One screen or dialog: the root of a tree that a scene manager shows, stacks
// over other scenes and closes again. Its nodes run their states on the
// scene's own timer manager; the chain of scene-below links is the stack.
class SceneNode : public ControlNode, public INodeScene
{
	KORVIX_NODE_TYPE(SceneNode, ENT_SCENE_NODE, ControlNode)
public:
	explicit SceneNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~SceneNode() override;

	CTimerManager* getSceneTimerManager() const override { return TimerManager; }
	CTimerManager* getTimerManager() const { return TimerManager; }
	// Borrowed: the scene manager holds it.
	void setTimerManager(CTimerManager* manager) { TimerManager = manager; }
	SceneNode* getSceneBelow() const { return SceneBelow.get(); }
	void setSceneBelow(SceneNode* scene);

	// Opens the scene over the manager's active scene; the empty names are the
	// manager's defaults.
	bool openScene(SceneNode* scene, bool keepVisible, NameId fromState = NameId(), NameId toState = NameId());
	// Loads a scene file ("snod") through this scene's content manager and
	// opens its root; null when it cannot be loaded, is no scene or is refused.
	SceneNode* openSceneFile(const std::string& path, bool keepVisible, NameId fromState = NameId(),
		NameId toState = NameId());
	// Back to the scene below (count 0), or count scenes further down.
	bool closeScenes(uint32_t count, NameId fromState = NameId(), NameId toState = NameId());
	// Back to the first scene below of that type id.
	bool closeToSceneType(int typeId, NameId fromState = NameId(), NameId toState = NameId());
	// A message box made from a template, opened over this scene.
	SceneNode* openTemplateScene(NameId templateName, const std::vector<std::wstring>& captions,
		const std::wstring& title, const std::wstring& body);
	// Ends a running state of the children (and the template root's) at once.
	void stopChildrenState(NameId name);

	void copyFrom(const BaseNode* source, INodeOwner* owner) override;
	// The control's handling; otherwise upward, so the manager hears it.
	bool onChildrenStateDone(CEventSceneChildrenStateEnded* event) override;

private:
	SceneManager* getManager() const;

	// not counted: the manager holds it for as long as the scene is its child
	CTimerManager* TimerManager = nullptr;
	CSmartPointer<SceneNode> SceneBelow;
};

} // namespace korvix
