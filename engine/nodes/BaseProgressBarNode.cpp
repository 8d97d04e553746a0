/*
 * Exposes a ValueRange as node properties: the named properties go through the setters, which
 * clamp and report to onValueChanged, while copyFrom takes the whole range over without a report.
 */
#include "engine/nodes/BaseProgressBarNode.h"

#include "engine/properties/CPropertyContainer.h"

namespace korvix {

namespace {

// The casts are unchecked, so the rows below may only be used on nodes of this class or derived
// from it.
BaseProgressBarNode& asBar(BaseNode& node) { return static_cast<BaseProgressBarNode&>(node); }
const BaseProgressBarNode& asBar(const BaseNode& node) { return static_cast<const BaseProgressBarNode&>(node); }

} // namespace

KORVIX_PROPERTY_TABLE(BaseProgressBarNode, ControlNode,
	table.push_back({"MinValue",
		[](BaseNode& node, const IPropertyData* value) { asBar(node).setMinValue(propertyToFloat(value)); },
		[](const BaseNode& node) { return makePropertyData(asBar(node).getMinValue()); }});
	table.push_back({"MaxValue",
		[](BaseNode& node, const IPropertyData* value) { asBar(node).setMaxValue(propertyToFloat(value)); },
		[](const BaseNode& node) { return makePropertyData(asBar(node).getMaxValue()); }});
	table.push_back({"Value",
		[](BaseNode& node, const IPropertyData* value) { asBar(node).setValue(propertyToFloat(value)); },
		[](const BaseNode& node) { return makePropertyData(asBar(node).getValue()); }}))

KORVIX_PROPERTY_FILE_TABLE(BaseProgressBarNode, ControlNode,
	appendValueRangeRows<BaseProgressBarNode, &BaseProgressBarNode::Range>(table))

BaseProgressBarNode::BaseProgressBarNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: ControlNode(id, nullptr, owner)
{
	// Joined here, with ControlNode already built, so virtual calls made by addChild reach this
	// class's overrides.
	if (parent)
		parent->addChild(this);
}

void BaseProgressBarNode::setMinValue(float value)
{
	// A refused minimum, such as 100 in a range of 0 to 100, is not reported.
	if (Range.setMin(value))
		onValueChanged();
}

void BaseProgressBarNode::setMaxValue(float value)
{
	if (Range.setMax(value))
		onValueChanged();
}

void BaseProgressBarNode::setValue(float value)
{
	Range.setValue(value);
	onValueChanged();
}

void BaseProgressBarNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	ControlNode::copyFrom(source, owner);
	const auto* bar = nodeCast<BaseProgressBarNode>(const_cast<BaseNode*>(source));
	if (!bar || bar == this)
		return;
	// Assigned whole, because single setters could refuse: a minimum of 200 does not fit a bar
	// still at 0 to 100.
	Range = bar->Range;
}

} // namespace korvix
