#pragma once

#include "engine/nodes/ValueRange.h"
#include "engine/scene/ControlNode.h"

namespace korvix {

// The slider and scroll bar: a float range with a Value, a step DeltaValue and
// an optional page size, shown by its template's track ("SlidingArea") and
// knob ("Knob") and stepped by two buttons ("NextButton", "PrevButton"). The
// user moves the value with the pointer on the track, the step buttons and the
// keys; each such change that moves the value is announced to the parent with
// event 60. Changes made by code post nothing.
class SliderNode : public ControlNode
{
	KORVIX_NODE_TYPE(SliderNode, ENT_SLIDER_NODE, ControlNode)
	KORVIX_DECLARE_EVENT_MAP()
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	enum EKnobType
	{
		// the knob moves along the track
		EKT_MOVING = 0,
		// the knob is a filling sized to the value
		EKT_FILLING = 1,
		// the knob is a scroll thumb sized to the page
		EKT_THUMB = 2
	};
	// The shortest scroll thumb.
	static constexpr float MinThumbLength = 25.f;

	explicit SliderNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~SliderNode() override;

	// Nothing unless below MaxValue; Value is raised to it.
	void setMinValue(float value);
	// Nothing unless above MinValue; Value is lowered to it.
	void setMaxValue(float value);
	// Clamped to the range. Posts nothing.
	void setValue(float value);
	// The span of values shown at once (a scroll bar's page); not saved.
	void setPageSize(float pageSize);
	float getMinValue() const { return Range.Min; }
	float getMaxValue() const { return Range.Max; }
	float getValue() const { return Range.Value; }
	float getPageSize() const { return PageSize; }
	float getDeltaValue() const { return DeltaValue; }
	void setDeltaValue(float delta) { DeltaValue = delta; }
	int32_t getKnobType() const { return KnobType; }
	// Stored only: the knob follows at the next change.
	void setKnobType(int32_t type) { KnobType = type; }

	BaseNode* getSlidingArea() const { return SlidingArea.get(); }
	BaseNode* getKnob() const { return Knob.get(); }
	BaseNode* getNextButton() const { return NextButton.get(); }
	BaseNode* getPrevButton() const { return PrevButton.get(); }

	// Places (and for KnobType 1 and 2 sizes) the knob from the value.
	void updateKnob();
	// The value under the pointer (window pixels) while it is on the track.
	void setValueFromPoint(int x, int y);

	void bindTemplateParts() override;
	void copyFrom(const BaseNode* source, INodeOwner* owner) override;
	// The control's children, then (while enabled, and only key and mouse
	// events) the step buttons and the knob, which live in the template.
	bool sendDown(int mode, CEvent* event) override;
	bool onMouseMove(CEventSystemMouseMove* event) override;
	bool onMouseDown(CEventSystemMouseLeftDown* event) override;
	bool onKeyDown(CEventSystemKeyDown* event) override;
	bool onKeyUp(CEventSystemKeyUp* event) override;

	// 57 from a step button: not taken.
	virtual bool onClicked(CEventControlClicked* event);
	// 59 from a step button steps the value; always left to rise further.
	virtual bool onButtonActivated(CEventControlActivated* event);


private:
	// A value change to the parent when the value is no longer the one before.
	void announceChange(float before);

	CSmartPointer<BaseNode> SlidingArea;
	CSmartPointer<BaseNode> Knob;
	CSmartPointer<BaseNode> NextButton;
	CSmartPointer<BaseNode> PrevButton;
	ValueRange Range;
	float PageSize = 0.f;
	float DeltaValue = 5.f;
	int32_t KnobType = EKT_MOVING;
};

} // namespace korvix
