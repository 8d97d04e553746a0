/*
 * Assembles a scene manager, template collection, scene and timers, and drives them without an
 * application. Time goes in on two separate paths: the shared timers, and the timer managers of
 * the scenes being shown. Input takes a third path, down through the manager, and needs the scene
 * to have been shown first.
 */
#include "tests/support/CTemplatedScene.h"

#include "engine/core/SystemEvents.h"
#include "engine/nodes/NodeLibrary.h"
#include "engine/scene/CNodeFactory.h"

namespace korvix::test {

CTemplatedScene::CTemplatedScene()
	: Timers(CSmartPointer<CTimerManager>::adopt(new CTimerManager())),
	  Manager(CSmartPointer<SceneManager>::adopt(new SceneManager(ContentId()))),
	  Collection(CSmartPointer<TemplateCollectionNode>::adopt(new TemplateCollectionNode(ContentId()))),
	  Scene(CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId())))
{
	// message boxes are the node library's
	registerNodeLibrary(CNodeFactory::getInstance());
	Manager->setTimerManager(Timers.get());
	Manager->setTemplateCollection(Collection.get());
	Scene->setName(NameId("Scene"));
	Scene->setBounds({800.f, 600.f, 0.f});
}

BaseNode* CTemplatedScene::addTemplate(const char* name)
{
	// The name is set before registration, so the collection is handed a node that already has it.
	auto* root = Collection->addNewChild<BaseNode>();
	root->setName(NameId(name));
	Collection->addTemplate(root);
	return root;
}

void CTemplatedScene::show()
{
	Manager->showScene(Scene.get());
	update();
}

void CTemplatedScene::update(uint32_t ms) { Timers->update(ms); }

void CTemplatedScene::runScenes(uint32_t ms)
{
	// Children that are not scenes, or that have no timer manager, are skipped.
	for (uint32_t i = 0; i < Manager->getChildCount(); ++i) {
		auto* scene = nodeCast<SceneNode>(Manager->getChild(i));
		if (scene && scene->getTimerManager())
			scene->getTimerManager()->update(ms);
	}
}

bool CTemplatedScene::deliver(CEvent* event)
{
	// as after a drawn frame: hits are tested against current transforms
	Manager->updateAbsoluteTransform();
	return Manager->sendDown(ERM_SELF_THEN_DOWN, event);
}

void CTemplatedScene::click(int x, int y)
{
	// Each half is delivered separately, with transforms refreshed before each, so a node moved by
	// the press is tested at its new place on release.
	input<CEventSystemMouseLeftDown>(x, y);
	input<CEventSystemMouseLeftUp>(x, y);
}

bool CTemplatedScene::key(int keyCode) { return input<CEventSystemKeyDown>(0, keyCode, false, false); }

} // namespace korvix::test
