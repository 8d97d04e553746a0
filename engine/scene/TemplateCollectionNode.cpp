/*
 * Keeps a map from name to node, filled from the direct children on load, and copies a named
 * entry's content into another node. The map holds its own references beside the child list.
 */
#include "engine/scene/TemplateCollectionNode.h"

namespace korvix {

TemplateCollectionNode::TemplateCollectionNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, parent, owner)
{
	// The flag marks this content as shared.
	Flags |= ECF_SHARED;
}

TemplateCollectionNode::~TemplateCollectionNode() { clearTemplates(); }

void TemplateCollectionNode::onLoaded()
{
	for (uint32_t i = 0; i < getChildCount(); ++i)
		addTemplate(getChild(i));
}

bool TemplateCollectionNode::addTemplate(BaseNode* node)
{
	// A second node of the same name is refused, so the first registration stays.
	if (!node || Templates.count(node->getName()) != 0)
		return false;
	Templates.emplace(node->getName(), CSmartPointer<BaseNode>(node));
	return true;
}

BaseNode* TemplateCollectionNode::getTemplate(NameId name) const
{
	auto found = Templates.find(name);
	return found == Templates.end() ? nullptr : found->second.get();
}

bool TemplateCollectionNode::applyTemplate(NameId name, BaseNode* target) const
{
	if (!target)
		return false;
	// Keeps the target alive through the stops and removals below.
	CSmartPointer<BaseNode> hold(target);
	for (uint32_t i = 0; i < target->getChildCount(); ++i)
		target->getChild(i)->stopAllStates(false);
	target->stopAllStates(false);
	target->removeAllChildren();
	target->removeAllStates();
	if (name.isEmpty())
		return true;
	// Looked up after the emptying, so an unknown name still leaves the target empty.
	BaseNode* source = getTemplate(name);
	if (!source)
		return false;
	target->copyChildrenAndStates(source);
	return true;
}

void TemplateCollectionNode::clearTemplates() { Templates.clear(); }

} // namespace korvix
