#include "engine/nodes/BaseProgressBarNode.h"

#include "engine/properties/CPropertyContainer.h"

namespace korvix {

namespace {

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

BaseProgressBarNode::BaseProgressBarNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: ControlNode(id, nullptr, owner)
{
	if (parent)
		parent->addChild(this);
}

void BaseProgressBarNode::setMinValue(float value)
{
	if (!(value < MaxValue))
		return;
	MinValue = value;
	if (Value < value)
		Value = value;
	onValueChanged();
}

void BaseProgressBarNode::setMaxValue(float value)
{
	if (!(value > MinValue))
		return;
	MaxValue = value;
	if (Value > value)
		Value = value;
	onValueChanged();
}

void BaseProgressBarNode::setValue(float value)
{
	if (value < MinValue)
		value = MinValue;
	if (value > MaxValue)
		value = MaxValue;
	Value = value;
	onValueChanged();
}

void BaseProgressBarNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	ControlNode::copyFrom(source, owner);
	const auto* bar = nodeCast<BaseProgressBarNode>(const_cast<BaseNode*>(source));
	if (!bar || bar == this)
		return;
	MinValue = bar->MinValue;
	MaxValue = bar->MaxValue;
	Value = bar->Value;
}

void BaseProgressBarNode::saveProperties(CPropertyContainer& container) const
{
	ControlNode::saveProperties(container);
	if (MinValue != 0.f)
		container.addFloat("MinValue", MinValue);
	if (MaxValue != 100.f)
		container.addFloat("MaxValue", MaxValue);
	if (Value != 50.f)
		container.addFloat("Value", Value);
}

void BaseProgressBarNode::loadProperties(const CPropertyContainer& container)
{
	ControlNode::loadProperties(container);
	if (container.indexOf("MinValue") >= 0)
		MinValue = propertyToFloat(container.get("MinValue").get());
	if (container.indexOf("MaxValue") >= 0)
		MaxValue = propertyToFloat(container.get("MaxValue").get());
	if (container.indexOf("Value") >= 0)
		Value = propertyToFloat(container.get("Value").get());
}

} // namespace korvix
