#pragma once

#include "engine/nodes/BaseProgressBarNode.h"

namespace korvix {

// The concrete bar: its template's "SlidingArea" is the track and its "Knob"
// the filling, which KnobType 1 sizes to the value's share of the track along
// the track's longer side. Any other KnobType leaves the knob alone.
class ProgressBarNode : public BaseProgressBarNode
{
	KORVIX_NODE_TYPE(ProgressBarNode, ENT_PROGRESS_BAR_NODE, BaseProgressBarNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	explicit ProgressBarNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~ProgressBarNode() override;

	int32_t getKnobType() const { return KnobType; }
	// Stored only: the knob follows at the next value change or template.
	void setKnobType(int32_t type) { KnobType = type; }
	BaseNode* getSlidingArea() const { return SlidingArea.get(); }
	BaseNode* getKnob() const { return Knob.get(); }

	// Binds the track and the knob among the template root's direct children.
	void bindTemplateParts() override;
	void onValueChanged() override;

	void copyFrom(const BaseNode* source, INodeOwner* owner) override;

private:
	CSmartPointer<BaseNode> SlidingArea;
	CSmartPointer<BaseNode> Knob;
	int32_t KnobType = 0;
};

} // namespace korvix
