#pragma once

#include "engine/core/CTimerManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"

namespace korvix::test {

// A scene manager with a template collection and one scene of the given class
// to put nodes in. show() makes the scene the active one and lets its
// transition end; update() advances the manager's timers (queued events are
// delivered) and then the scene's own (its nodes' states and timers).
template <class TScene = SceneNode>
class CShownScene
{
public:
	CShownScene()
	{
		Manager->setTimerManager(Timers.get());
		Manager->setTemplateCollection(Collection.get());
	}
	CShownScene(const CShownScene&) = delete;
	CShownScene& operator=(const CShownScene&) = delete;

	// A new template of the collection (lent), a plain node unless a class is given.
	template <class TNode = BaseNode>
	TNode* addTemplate(const char* name)
	{
		auto* node = Collection->template addNewChild<TNode>();
		node->setName(NameId(name));
		Collection->addTemplate(node);
		return node;
	}
	bool show()
	{
		const bool shown = Manager->showScene(Scene.get());
		update(1);
		return shown;
	}
	void update(uint32_t ms)
	{
		Timers->update(ms);
		if (CTimerManager* sceneTimers = Scene ? Scene->getTimerManager() : nullptr)
			sceneTimers->update(ms);
	}
	CTimerManager* sceneTimers() const { return Scene->getTimerManager(); }
	// One draw pass of the scene, as the manager's render collects it.
	RenderList draw()
	{
		RenderList list;
		Scene->collectRenderables(list);
		return list;
	}

	CSmartPointer<CTimerManager> Timers = CSmartPointer<CTimerManager>::adopt(new CTimerManager());
	CSmartPointer<SceneManager> Manager = CSmartPointer<SceneManager>::adopt(new SceneManager(ContentId()));
	CSmartPointer<TemplateCollectionNode> Collection =
		CSmartPointer<TemplateCollectionNode>::adopt(new TemplateCollectionNode(ContentId()));
	CSmartPointer<TScene> Scene = CSmartPointer<TScene>::adopt(new TScene(ContentId()));
};

} // namespace korvix::test
