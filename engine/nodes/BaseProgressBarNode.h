#pragma once

#include "engine/nodes/ValueRange.h"
#include "engine/scene/ControlNode.h"

namespace korvix {

// The base of value-showing controls: a float range MinValue..MaxValue with a
// Value kept inside it by the setters, each of which ends in onValueChanged.
// It is never made on its own: clone answers null and the node factory has no
// row for it.
class BaseProgressBarNode : public ControlNode
{
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr int NodeTypeId = ENT_BASE_PROGRESS_BAR_NODE;

	explicit BaseProgressBarNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);

	const wchar_t* getTypeName() const override { return L"BaseProgressBarNode"; }
	const wchar_t* getClassName() const override { return L"BaseProgressBarNode"; }
	int getTypeId() const override { return NodeTypeId; }
	bool isKindOf(int typeId) const override { return typeId == NodeTypeId || ControlNode::isKindOf(typeId); }

	// Nothing unless the value is below MaxValue; Value is raised to it.
	void setMinValue(float value);
	// Nothing unless the value is above MinValue; Value is lowered to it.
	void setMaxValue(float value);
	// Clamped to the range (MaxValue wins when a loaded range is reversed).
	void setValue(float value);
	float getMinValue() const { return Range.Min; }
	float getMaxValue() const { return Range.Max; }
	float getValue() const { return Range.Value; }

	// After every setter call, also when nothing moved.
	virtual void onValueChanged() {}

	void copyFrom(const BaseNode* source, INodeOwner* owner) override;

protected:
	// A bare base has nothing to show, so there is no copy of one.
	BaseNode* createOfSameClass(const ContentId&, BaseNode*, INodeOwner*) const override { return nullptr; }

private:
	ValueRange Range;
};

// The node as a progress bar when it is one, else null (null in, null out).
inline BaseProgressBarNode* asBaseProgressBarNode(BaseNode* node) { return nodeCast<BaseProgressBarNode>(node); }

} // namespace korvix
