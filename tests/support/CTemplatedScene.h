#pragma once

#include "engine/core/CTimerManager.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"

#include <string>

namespace korvix::test {

// A node that takes hits inside its box, as a picture does; its copies (a
// template's) are hit nodes too.
class CHitNode : public BaseNode
{
	KORVIX_NODE_TYPE(CHitNode, ENT_FIRST_GAME_NODE + 900, BaseNode)
public:
	using BaseNode::BaseNode;
	bool hitTest(const irr::core::vector3df& point) override { return isPointInside(point); }
};

// A scene manager with a template collection and one scene, for controls that
// take their look from templates. Build the templates, put the controls into
// Scene, then show(); input goes in through the manager, as the application's
// routing does.
class CTemplatedScene
{
public:
	CTemplatedScene();

	// A new, empty template of that name in the collection (lent).
	BaseNode* addTemplate(const char* name);
	// A new node of the class under the parent, with name, position and box
	// (lent: the parent holds it).
	template <class TNode = CHitNode>
	TNode* addPart(BaseNode* parent, const char* name, irr::core::vector3df position, irr::core::vector3df bounds)
	{
		auto* node = parent->template addNewChild<TNode>();
		node->setName(NameId(name));
		node->setPosition(position);
		node->setBounds(bounds);
		return node;
	}

	// Shows the scene and lets its transition end.
	void show();
	// The manager's update: queued events are delivered.
	void update(uint32_t ms = 1);
	// Runs the scenes' own timers (their states).
	void runScenes(uint32_t ms);
	// Routes an event made from the arguments to the active scene; the answer
	// is whether it was taken.
	template <class TEvent, class... TArgs>
	bool input(TArgs&&... args)
	{
		return deliver(CScopedEvent<TEvent>(std::forward<TArgs>(args)...).get());
	}
	void click(int x, int y);
	bool key(int keyCode);

	CSmartPointer<CTimerManager> Timers;
	CSmartPointer<SceneManager> Manager;
	CSmartPointer<TemplateCollectionNode> Collection;
	CSmartPointer<SceneNode> Scene;

private:
	bool deliver(CEvent* event);
};

} // namespace korvix::test
