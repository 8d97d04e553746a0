#pragma once

#include "engine/core/ContentId.h"
#include "engine/core/IEventListener.h"

#include <map>
#include <string>
#include <vector>

namespace korvix {

class Base;
class BaseNode;
namespace io {
class IXMLReader;
}

// A new node of its class with the content identity, count 1 for the caller,
// no parent and no owner.
using NodeCreator = BaseNode* (*)(const ContentId& id);
// A new animation element, count 1 for the caller.
using AnimatorCreator = Base* (*)();

// The creator of a node class with a (ContentId, parent, owner) constructor.
template <class TNode>
BaseNode* createNodeOfClass(const ContentId& id)
{
	return new TNode(id, nullptr, nullptr);
}

template <class TElement>
Base* createAnimatorOfClass()
{
	return new TElement();
}

// Makes nodes and animation elements from the class names that scene files
// give. The scene graph's classes are registered when the factory is made,
// the node library's by registerNodeLibrary (the application does it when
// it starts); the game registers its own at start-up. The first registration of a name stays,
// so a game class cannot take the place of an engine class. Main thread only.
class CNodeFactory : public IEventListener
{
public:
	// The process's factory, made on first use.
	static CNodeFactory* getInstance();

	CNodeFactory();
	~CNodeFactory() override;

	// Nothing when the name is taken.
	void registerNode(const std::wstring& name, NodeCreator creator);
	void registerAnimator(const std::wstring& name, AnimatorCreator creator);
	// Null for a name that is not registered (exact, case-sensitive).
	BaseNode* createNode(const std::wstring& name, const ContentId& id) const;
	// The registered node class names, in name order.
	std::vector<std::wstring> getNodeClassNames() const;
	// The node of the "SceneNode" element the reader stands on: of the class
	// "ClassOverride" names when that is registered, else of "Type"'s. Null
	// when neither is registered.
	BaseNode* createNodeOfElement(io::IXMLReader* reader, const ContentId& id) const;
	// The class of the scenes the scene manager makes from templates (message
	// boxes): a scene node that is an ITemplateScene, kept apart from the names
	// so that no scene file makes one. The first registration stays.
	void registerTemplateScene(NodeCreator creator);
	// Null when no class is registered.
	BaseNode* createTemplateScene(const ContentId& id) const;
	// The identity is not passed on.
	Base* createAnimator(const std::wstring& name, const ContentId& id) const;

private:
	std::map<std::wstring, NodeCreator> NodeCreators;
	std::map<std::wstring, AnimatorCreator> AnimatorCreators;
	NodeCreator TemplateSceneCreator = nullptr;
};

} // namespace korvix
