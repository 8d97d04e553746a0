#pragma once

#include "engine/scene/PropertyFileTable.h"

namespace korvix {

// A float range Min..Max with a Value kept inside it by the setters: the
// state the progress bars and the sliders share, with its scene-file fields
// "MinValue", "MaxValue" and "Value".
struct ValueRange
{
	// False, and nothing changed, unless below Max; Value is raised to it.
	bool setMin(float value)
	{
		if (!(value < Max))
			return false;
		Min = value;
		if (Value < value)
			Value = value;
		return true;
	}
	// False, and nothing changed, unless above Min; Value is lowered to it.
	bool setMax(float value)
	{
		if (!(value > Min))
			return false;
		Max = value;
		if (Value > value)
			Value = value;
		return true;
	}
	// Clamped to the range (Max wins when a loaded range is reversed).
	void setValue(float value)
	{
		if (value < Min)
			value = Min;
		if (value > Max)
			value = Max;
		Value = value;
	}

	float Min = 0.f;
	float Max = 100.f;
	float Value = 50.f;
};

namespace detail {

template <class TNode, ValueRange TNode::*Range>
ValueRange& valueRangeOf(BaseNode& node)
{
	return static_cast<TNode&>(node).*Range;
}

template <class TNode, ValueRange TNode::*Range>
const ValueRange& valueRangeOf(const BaseNode& node)
{
	return static_cast<const TNode&>(node).*Range;
}

} // namespace detail

// The scene-file rows of a node class's range: each written when it differs
// from the default, loaded as the file holds it, unclamped and without telling
// the node.
template <class TNode, ValueRange TNode::*Range>
void appendValueRangeRows(PropertyFileTable& table)
{
	using detail::valueRangeOf;
	table.push_back({"MinValue", [](const BaseNode& node) { return unlessEqual(valueRangeOf<TNode, Range>(node).Min, 0.f); },
		[](BaseNode& node, const IPropertyData* value) { valueRangeOf<TNode, Range>(node).Min = propertyToFloat(value); }});
	table.push_back({"MaxValue", [](const BaseNode& node) { return unlessEqual(valueRangeOf<TNode, Range>(node).Max, 100.f); },
		[](BaseNode& node, const IPropertyData* value) { valueRangeOf<TNode, Range>(node).Max = propertyToFloat(value); }});
	table.push_back({"Value", [](const BaseNode& node) { return unlessEqual(valueRangeOf<TNode, Range>(node).Value, 50.f); },
		[](BaseNode& node, const IPropertyData* value) { valueRangeOf<TNode, Range>(node).Value = propertyToFloat(value); }});
}

} // namespace korvix
