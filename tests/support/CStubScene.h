#pragma once

#include "engine/core/CTimerManager.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/INodeScene.h"

namespace korvix::test {

// Stands in for a scene node: a node with a timer manager of its own, on which
// the states of the nodes that have it as scene run. show() makes it the scene
// and owner of its subtree, as the scene manager does.
class CStubScene : public BaseNode, public INodeScene
{
public:
	explicit CStubScene(const ContentId& id = ContentId(), BaseNode* parent = nullptr, INodeOwner* owner = nullptr);

	CTimerManager* getSceneTimerManager() const override { return TimerManager.get(); }
	CTimerManager* getTimerManagerObject() const { return TimerManager.get(); }
	void show(INodeOwner* owner) { setOwner(owner, this); }

private:
	CSmartPointer<CTimerManager> TimerManager;
};

} // namespace korvix::test
