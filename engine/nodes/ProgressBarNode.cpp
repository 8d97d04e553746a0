/*
 * Shows a value by resizing a knob along a track. The template binding finds both parts and at
 * once runs the value-change handler, which computes the knob's length from the value's share of
 * the range; later value changes run the same handler. Until both parts are bound the handler does
 * nothing.
 */
#include "engine/nodes/ProgressBarNode.h"

#include "engine/nodes/NodeProperties.h"
#include "engine/nodes/TrackAxis.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/SceneManager.h"

namespace korvix {

namespace {

ProgressBarNode& asBar(BaseNode& node) { return static_cast<ProgressBarNode&>(node); }
const ProgressBarNode& asBar(const BaseNode& node) { return static_cast<const ProgressBarNode&>(node); }

} // namespace

KORVIX_PROPERTY_TABLE(ProgressBarNode, BaseProgressBarNode,
	table.push_back({"KnobType",
		[](BaseNode& node, const IPropertyData* value) { asBar(node).setKnobType(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asBar(node).getKnobType()); }}))

KORVIX_PROPERTY_FILE_TABLE(ProgressBarNode, BaseProgressBarNode,
	table.push_back({"KnobType", [](const BaseNode& node) { return valueIf(asBar(node).KnobType != 0, asBar(node).KnobType); },
		[](BaseNode& node, const IPropertyData* value) { asBar(node).KnobType = propertyToInt(value); }}))

ProgressBarNode::ProgressBarNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseProgressBarNode(id, nullptr, owner)
{
	// The base gets a null parent and the node is added here, so a virtual call that addChild
	// makes on it already resolves to this class.
	if (parent)
		parent->addChild(this);
}

ProgressBarNode::~ProgressBarNode()
{
	Knob = nullptr;
	SlidingArea = nullptr;
}

void ProgressBarNode::bindTemplateParts()
{
	SlidingArea = findPart(getTemplateRoot(), "SlidingArea");
	Knob = findPart(getTemplateRoot(), "Knob");
	onValueChanged();
}

void ProgressBarNode::onValueChanged()
{
	if (!SlidingArea || !Knob || KnobType != 1)
		return;
	const float range = getMaxValue() - getMinValue();
	// With a range of 0 to 200, a value of 50 and a track 300 long, the fraction is 0.25 and the
	// knob 75 long. An empty range gives 0 instead of a division by zero.
	const float fraction = range > 0.f ? (getValue() - getMinValue()) / range : 0.f;
	const TrackAxis axis = TrackAxis::of(*SlidingArea);
	axis.setKnob(*Knob, axis.start(*SlidingArea), axis.length(*SlidingArea) * fraction);
}

void ProgressBarNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseProgressBarNode::copyFrom(source, owner);
	const auto* bar = nodeCast<ProgressBarNode>(const_cast<BaseNode*>(source));
	if (bar && bar != this)
		KnobType = bar->KnobType;
}

} // namespace korvix
