/*
 * Makes one random object out of a list of template names the first time the scene is drawn. The
 * two property tables carry the settings between text and the node's fields, with lists held as
 * one ";"-separated string. The render pass triggers the roll, which draws the chance, picks a
 * template, clones it under this node and may give the copy a state. A roll that makes nothing is
 * as final as one that succeeds. Copies take over the settings but not the result, so a copied
 * node still has its own roll ahead.
 */
#include "game/actors/OnceSpawnerNode.h"

#include "engine/core/CRandom.h"
#include "engine/properties/PropertyData.h"
#include "game/actors/GCarNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/actors/GTemplateLookup.h"

namespace quellbay {

using namespace korvix;

namespace {

// Unchecked casts: they hold because the tables below are built for this class alone.
OnceSpawnerNode& asSpawner(BaseNode& node) { return static_cast<OnceSpawnerNode&>(node); }
const OnceSpawnerNode& asSpawner(const BaseNode& node) { return static_cast<const OnceSpawnerNode&>(node); }

// The separator goes in front of a name once there is text, so "a" and "b" give "a;b" with nothing
// trailing, and an empty list gives an empty string.
std::string joinNames(const std::vector<NameId>& names)
{
	std::string joined;
	for (const NameId& name : names) {
		if (!joined.empty())
			joined += ';';
		joined += name.toString();
	}
	return joined;
}

} // namespace

KORVIX_PROPERTY_TABLE(OnceSpawnerNode, BaseNode,
	table.push_back({"ObjState",
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setObjStates(propertyToString(value)); },
		[](const BaseNode& node) { return makePropertyData(asSpawner(node).getObjStates()); }});
	table.push_back({"ObjTemplateIDs",
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setObjTemplateIds(propertyToString(value)); },
		[](const BaseNode& node) { return makePropertyData(asSpawner(node).getObjTemplateIds()); }});
	table.push_back({"ShowLevelPercent",
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setShowLevelPercent(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asSpawner(node).getShowLevelPercent()); }}))

// in the order the file has them
KORVIX_PROPERTY_FILE_TABLE(OnceSpawnerNode, BaseNode,
	table.push_back({"ObjTemplateIDs",
		[](const BaseNode& node) { return unlessEqual(asSpawner(node).getObjTemplateIds(), std::string()); },
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setObjTemplateIds(propertyToString(value)); }});
	table.push_back({"ObjState",
		[](const BaseNode& node) { return unlessEqual(asSpawner(node).getObjStates(), std::string()); },
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setObjStates(propertyToString(value)); }});
	table.push_back({"ShowLevelPercent",
		[](const BaseNode& node) {
			// Compared with the constant the field starts from, so a node for which the file has
			// no entry still ends up with 50.
			return unlessEqual(asSpawner(node).getShowLevelPercent(), OnceSpawnerNode::DefaultShowLevelPercent);
		},
		[](BaseNode& node, const IPropertyData* value) { asSpawner(node).setShowLevelPercent(propertyToInt(value)); }}))

OnceSpawnerNode::OnceSpawnerNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner)
{
	// The base gets no parent; the node joins it from here, when its own fields are already
	// initialised.
	if (parent)
		parent->addChild(this);
}

std::string OnceSpawnerNode::getObjStates() const { return joinNames(ObjStates); }

void OnceSpawnerNode::setObjStates(const std::string& names) { ObjStates = splitList(names); }

std::string OnceSpawnerNode::getObjTemplateIds() const { return joinNames(ObjTemplateIds); }

void OnceSpawnerNode::setObjTemplateIds(const std::string& names) { ObjTemplateIds = splitList(names); }

// Spawned is compared by address and not followed, so a child that has since left this node gives
// null here instead of a stale pointer.
BaseNode* OnceSpawnerNode::getSpawnedObject() const
{
	for (uint32_t i = 0; Spawned && i < getChildCount(); ++i) {
		if (getChild(i) == Spawned)
			return Spawned;
	}
	return nullptr;
}

void OnceSpawnerNode::collectRenderables(RenderList& list)
{
	if (Pending) {
		// Cleared before the roll, so a render pass started from inside it cannot roll a second
		// time.
		Pending = false;
		roll();
	}
	// Comes after the roll so that a new child is already in the tree for this same pass.
	BaseNode::collectRenderables(list);
}

void OnceSpawnerNode::roll()
{
	CRandom* random = getRandom();
	// The upper bound is exclusive, so the roll is 1 to 98. With 50, the rolls 1 to 49 pass, 49 of
	// 98; 99 or more passes each time, and 1 or less does not pass at all.
	const int32_t roll = random->range(1, 99);
	TemplateCollectionNode* templates = getSceneTemplates(*this);
	if (roll >= ShowLevelPercent || !templates || ObjTemplateIds.empty())
		return;
	// The exclusive upper bound makes the size itself a valid limit: three names give 0, 1 or 2.
	// The empty list was turned away above.
	const NameId name = ObjTemplateIds[random->range(0, static_cast<int32_t>(ObjTemplateIds.size()))];
	BaseNode* found = templates->getTemplate(name);
	if (!found)
		return;
	// Holds a reference to this node until the roll ends, in case the calls below let go of it.
	const CSmartPointer<BaseNode> self(this);
	BaseNode* object = found->clone(this, nullptr);
	if (!object)
		return;
	// A second reference, beside the one the tree has, keeps the copy alive through the calls
	// below.
	const CSmartPointer<BaseNode> held(object);
	Spawned = object;
	if (object->isKindOf(EGT_CAR_NODE))
		static_cast<GCarNode*>(object)->setRemoveAtEnd(false);
	object->setInternal(true);
	object->setVisible(true);
	// Without states the copy keeps those it was cloned with; the test also keeps the pick off an
	// empty list.
	if (!ObjStates.empty())
		object->setChildrenState(ObjStates[random->range(0, static_cast<int32_t>(ObjStates.size()))], nullptr);
}

void OnceSpawnerNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	// The cast only serves nodeCast, as the source is just read. A source of another kind has its
	// base part copied and nothing more.
	const auto* other = nodeCast<OnceSpawnerNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	ObjStates = other->ObjStates;
	ObjTemplateIds = other->ObjTemplateIds;
	// a loaded scene is handed out as a copy: the chance goes with it, the roll does not
	ShowLevelPercent = other->ShowLevelPercent;
}

} // namespace quellbay
