#pragma once

#include "engine/scene/BaseNode.h"

#include <map>

namespace korvix {

// Root of a tree of reusable node trees: each direct child is a template
// registered under its name. Controls and message boxes copy templates by
// name; the scene manager keeps the collection aside, never as a child.
class TemplateCollectionNode : public BaseNode
{
	KORVIX_NODE_TYPE(TemplateCollectionNode, ENT_TEMPLATE_COLLECTION_NODE, BaseNode)
public:
	// Shared content: the content manager hands out the loaded object itself.
	explicit TemplateCollectionNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~TemplateCollectionNode() override;

	// Registers every direct child under its name; the first of a name wins.
	void onLoaded() override;
	// False for null or a name already registered.
	bool addTemplate(BaseNode* node);
	// Lent; null when no template has the name.
	BaseNode* getTemplate(NameId name) const;
	// Empties the target (children and states), then copies the template's
	// children and states into it. The empty name only empties; an unknown
	// name empties and answers false.
	bool applyTemplate(NameId name, BaseNode* target) const;
	// Drops the registrations; the children stay.
	void clearTemplates();

private:
	std::map<NameId, CSmartPointer<BaseNode>> Templates;
};

} // namespace korvix
