/*
 * Finds templates for a node by way of its owner; findSceneTemplate() builds on
 * getSceneTemplates(), and a missing link in the chain ends in null instead of a failure.
 */
#include "game/actors/GTemplateLookup.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"

namespace quellbay {

using namespace korvix;

TemplateCollectionNode* getSceneTemplates(const BaseNode& node)
{
	auto* manager = dynamic_cast<SceneManager*>(node.getOwner());
	return manager ? manager->getTemplateCollection() : nullptr;
}

BaseNode* findSceneTemplate(const BaseNode& node, NameId name)
{
	TemplateCollectionNode* collection = getSceneTemplates(node);
	return collection ? collection->getTemplate(name) : nullptr;
}

} // namespace quellbay
