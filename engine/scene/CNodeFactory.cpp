/*
 * Turns class names into new objects through two maps of creator functions, one for nodes and one
 * for animation elements, plus a single slot for template scenes. The constructor enters the
 * engine's own classes, so they hold their names before anyone else can register on the finished
 * factory. Later registrations can add names but not replace them. Lookups leave the maps
 * unchanged, and a created object is handed to the caller along with its reference.
 */
#include "engine/scene/CNodeFactory.h"

#include "engine/core/CSingletonHolder.h"
#include "engine/io/IXMLReader.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SetProps.h"
#include "engine/scene/SetStates.h"
#include "engine/scene/TemplateCollectionNode.h"

namespace korvix {

namespace {

using FactoryHolder = CSingletonHolder<CNodeFactory>;

// Both members are plain pointers to constants or functions, so the array below is ready even if
// the factory is made while globals are still being initialised.
struct SEngineNodeClass
{
	const wchar_t* Name;
	NodeCreator Create;
};

// The scene graph's node classes in the order they are registered; those of
// the node library are registered by registerNodeLibrary.
const SEngineNodeClass EngineNodeClasses[] = {
	{L"BaseNode", &createNodeOfClass<BaseNode>},
	{L"ControlNode", &createNodeOfClass<ControlNode>},
	{L"SceneNode", &createNodeOfClass<SceneNode>},
	{L"TemplateCollectionNode", &createNodeOfClass<TemplateCollectionNode>},
};

} // namespace

CNodeFactory* CNodeFactory::getInstance() { return FactoryHolder::get(); }

CNodeFactory::CNodeFactory()
{
	FactoryHolder::attach(this);
	for (const auto& entry : EngineNodeClasses)
		registerNode(entry.Name, entry.Create);
	registerAnimator(L"KeyFrame", &createAnimatorOfClass<KeyFrame>);
	registerAnimator(L"SetProps", &createAnimatorOfClass<SetProps>);
	registerAnimator(L"SetStates", &createAnimatorOfClass<SetStates>);
}

CNodeFactory::~CNodeFactory()
{
	// The maps hold plain function pointers, so clearing them does not touch nodes already
	// created.
	NodeCreators.clear();
	AnimatorCreators.clear();
	TemplateSceneCreator = nullptr;
	FactoryHolder::detach(this);
}

void CNodeFactory::registerNode(const std::wstring& name, NodeCreator creator)
{
	// Null is refused because createNode calls what it finds without a test. emplace keeps an
	// existing entry: registering "BaseNode" again changes nothing.
	if (creator)
		NodeCreators.emplace(name, creator);
}

void CNodeFactory::registerAnimator(const std::wstring& name, AnimatorCreator creator)
{
	if (creator)
		AnimatorCreators.emplace(name, creator);
}

std::vector<std::wstring> CNodeFactory::getNodeClassNames() const
{
	std::vector<std::wstring> names;
	for (const auto& entry : NodeCreators)
		names.push_back(entry.first);
	return names;
}

BaseNode* CNodeFactory::createNode(const std::wstring& name, const ContentId& id) const
{
	auto found = NodeCreators.find(name);
	return found == NodeCreators.end() ? nullptr : found->second(id);
}

BaseNode* CNodeFactory::createNodeOfElement(io::IXMLReader* reader, const ContentId& id) const
{
	if (!reader)
		return nullptr;
	// a game class that this program does not have falls back to its engine base
	const std::wstring classOverride = reader->getAttributeValue(L"ClassOverride");
	if (!classOverride.empty()) {
		if (BaseNode* node = createNode(classOverride, id))
			return node;
	}
	return createNode(reader->getAttributeValue(L"Type"), id);
}

void CNodeFactory::registerTemplateScene(NodeCreator creator)
{
	// A null creator leaves the slot empty, so a later registration still counts.
	if (!TemplateSceneCreator)
		TemplateSceneCreator = creator;
}

BaseNode* CNodeFactory::createTemplateScene(const ContentId& id) const
{
	return TemplateSceneCreator ? TemplateSceneCreator(id) : nullptr;
}

Base* CNodeFactory::createAnimator(const std::wstring& name, const ContentId&) const
{
	auto found = AnimatorCreators.find(name);
	return found == AnimatorCreators.end() ? nullptr : found->second();
}

} // namespace korvix
