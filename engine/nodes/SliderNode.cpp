/*
 * Turns pointer, key and step-button input into a value within a range, and shows that value as
 * the place or size of a knob on a track. The input handlers remember the old value, change it and
 * then call announceChange, which posts to the parent only if the value moved; the setters used by
 * code stop at updateKnob. Pointer input and updateKnob have no effect until bindTemplateParts has
 * found both track and knob. TrackAxis lets one set of formulas serve horizontal and vertical
 * tracks.
 */
#include "engine/nodes/SliderNode.h"

#include "engine/core/VirtualKeyCodes.h"
#include "engine/nodes/NodeProperties.h"
#include "engine/nodes/TrackAxis.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace korvix {

KORVIX_EVENT_MAP(SliderNode, ControlNode,
	map.on(CEventControlClicked::TypeId, &SliderNode::onClicked);
	map.on(CEventControlActivated::TypeId, &SliderNode::onButtonActivated))

namespace {

SliderNode& asSlider(BaseNode& node) { return static_cast<SliderNode&>(node); }
const SliderNode& asSlider(const BaseNode& node) { return static_cast<const SliderNode&>(node); }

// The page's share of the range, at most 1; 0 for an empty range.
float pageFraction(float pageSize, float range)
{
	return range > 0.f ? std::min(pageSize / range, 1.f) : 0.f;
}

// Offers the event to a node of the template as its parent would.
bool offer(BaseNode* node, int mode, CEvent* event)
{
	return node && (node->getCategoryMask() & event->getCategory()) && node->route(mode, event);
}

} // namespace

// These rows go through the setters, so the range rules apply and a new range or value moves the
// knob at once, unlike the file rows further down, which write the fields.
KORVIX_PROPERTY_TABLE(SliderNode, ControlNode,
	table.push_back({"MinValue",
		[](BaseNode& node, const IPropertyData* value) { asSlider(node).setMinValue(propertyToFloat(value)); },
		[](const BaseNode& node) { return makePropertyData(asSlider(node).getMinValue()); }});
	table.push_back({"MaxValue",
		[](BaseNode& node, const IPropertyData* value) { asSlider(node).setMaxValue(propertyToFloat(value)); },
		[](const BaseNode& node) { return makePropertyData(asSlider(node).getMaxValue()); }});
	table.push_back({"Value",
		[](BaseNode& node, const IPropertyData* value) { asSlider(node).setValue(propertyToFloat(value)); },
		[](const BaseNode& node) { return makePropertyData(asSlider(node).getValue()); }});
	table.push_back({"DeltaValue",
		[](BaseNode& node, const IPropertyData* value) { asSlider(node).setDeltaValue(propertyToFloat(value)); },
		[](const BaseNode& node) { return makePropertyData(asSlider(node).getDeltaValue()); }});
	table.push_back({"KnobType",
		[](BaseNode& node, const IPropertyData* value) { asSlider(node).setKnobType(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asSlider(node).getKnobType()); }}))

// the range stored as read, unclamped; the knob follows at the next template
KORVIX_PROPERTY_FILE_TABLE(SliderNode, ControlNode,
	appendValueRangeRows<SliderNode, &SliderNode::Range>(table);
	table.push_back({"DeltaValue", [](const BaseNode& node) { return unlessEqual(asSlider(node).DeltaValue, 5.f); },
		[](BaseNode& node, const IPropertyData* value) { asSlider(node).DeltaValue = propertyToFloat(value); }});
	table.push_back({"KnobType",
		[](const BaseNode& node) { return valueIf(asSlider(node).KnobType != EKT_MOVING, asSlider(node).KnobType); },
		[](BaseNode& node, const IPropertyData* value) { asSlider(node).KnobType = propertyToInt(value); }}))

SliderNode::SliderNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : ControlNode(id, nullptr, owner)
{
	// Added here and not by the base constructor, so a virtual call that addChild makes on this
	// node resolves to SliderNode.
	if (parent)
		parent->addChild(this);
}

SliderNode::~SliderNode()
{
	SlidingArea = nullptr;
	Knob = nullptr;
	NextButton = nullptr;
	PrevButton = nullptr;
}

// --- value

void SliderNode::setMinValue(float value)
{
	if (Range.setMin(value))
		updateKnob();
}

void SliderNode::setMaxValue(float value)
{
	if (Range.setMax(value))
		updateKnob();
}

void SliderNode::setValue(float value)
{
	Range.setValue(value);
	updateKnob();
}

void SliderNode::setPageSize(float pageSize)
{
	PageSize = pageSize;
	updateKnob();
}

void SliderNode::announceChange(float before)
{
	// Compares what is stored after clamping: a step that is stopped at a limit it already stood
	// on posts nothing.
	if (Range.Value == before)
		return;
	queueToParent<CEventValueChanged>(this);
}

// --- knob

void SliderNode::updateKnob()
{
	// The setters may run before a template is bound; bindTemplateParts calls this again once the
	// parts are known.
	if (!SlidingArea || !Knob)
		return;
	const float range = Range.Max - Range.Min;
	const float fraction = range > 0.f ? (Range.Value - Range.Min) / range : 0.f;
	const float page = pageFraction(PageSize, range);
	const TrackAxis axis = TrackAxis::of(*SlidingArea);
	const float start = axis.start(*SlidingArea);
	const float length = axis.length(*SlidingArea);
	const float knobLength = axis.length(*Knob);
	switch (KnobType) {
	// For a range of 0 to 100, a page of 20 and a value of 40, 0.4 / 0.8 puts the knob at half its
	// travel: 120 from the start on a track of 300 with a knob of 60. A page that covers the whole
	// range leaves no travel, and the test for 1 avoids the division by zero.
	case EKT_MOVING: {
		// the last page ends the travel: a value past it (End, or code) keeps the knob on the track
		const float travelled = page == 1.f ? 0.f : std::min(fraction / (1.f - page), 1.f);
		axis.setKnob(*Knob, start + (length - knobLength) * travelled, knobLength);
		break;
	}
	case EKT_FILLING:
		axis.setKnob(*Knob, start, length * fraction);
		break;
	// On a track of 200 a page share of 0.1 would give 20, so the thumb is raised to 25. A
	// fraction of 0.9 then asks for 180 but is held at 175, which keeps the longer thumb on the
	// track. If the track is shorter than the thumb, the thumb sits at the start.
	case EKT_THUMB: {
		const float thumb = std::max(page * length, MinThumbLength);
		axis.setKnob(*Knob, std::min(start + length * fraction, start + std::max(length - thumb, 0.f)), thumb);
		break;
	}
	default:
		break;
	}
}

void SliderNode::setValueFromPoint(int x, int y)
{
	if (!SlidingArea || !Knob)
		return;
	CSmartPointer<BaseNode> area = SlidingArea;
	// The inverse below is only right for a current transform, so a stale one is recomputed first.
	if (area->isTransformDirty())
		area->updateAbsoluteTransform();
	if (area->isTintDirty())
		area->updateAbsoluteTint();
	irr::core::matrix4 inverse;
	// A transform without an inverse, such as one scaled to zero, cannot map the pointer back to
	// the track, so the value stays.
	if (!area->getAbsoluteTransform().getInverse(inverse))
		return;
	irr::core::vector3df local(static_cast<float>(x), static_cast<float>(y), 0.f);
	inverse.transformVect(local);
	const irr::core::vector3df& bounds = area->getBounds();
	// the borders count as inside
	if (local.X < 0.f || local.X > bounds.X || local.Y < 0.f || local.Y > bounds.Y)
		return;
	const float range = Range.Max - Range.Min;
	const float page = pageFraction(PageSize, range);
	const TrackAxis axis = TrackAxis::of(*area);
	const float along = axis.along(local.X, local.Y);
	const float length = axis.length(*area);
	switch (KnobType) {
	case EKT_FILLING: {
		// A press 50 along a track of 200 gives 25 in a range of 0 to 100; a track without length
		// keeps the value.
		float value = length > 0.f ? Range.Min + along / length * range : Range.Value;
		value = std::max(value, Range.Min);
		// Leaves room for a full page: with a page of 20 and a maximum of 100, a press at 95 gives
		// 80. A page larger than the range lands below the minimum, and setValue clamps it back.
		if (value + PageSize > Range.Max)
			value = Range.Max - PageSize;
		setValue(value);
		break;
	}
	case EKT_MOVING:
	case EKT_THUMB: {
		// the knob centred on the pointer; the far end is the last page
		const float knobLength = axis.length(*Knob);
		// The reverse of the EKT_MOVING placement in updateKnob: with a track of 300, a knob of 60
		// and a page share of 0.2, a press at 150 gives an offset of 120, a travel of 240 and a
		// fraction of 0.4. The division by travel is reached only when the offset lies strictly
		// between 0 and travel, so travel is above zero there.
		const float offset = along - knobLength / 2.f;
		const float travel = length - knobLength;
		float fraction = 0.f;
		if (offset <= 0.f)
			fraction = 0.f;
		else if (offset >= travel)
			fraction = 1.f - page;
		else
			fraction = (1.f - page) * offset / travel;
		setValue(Range.Min + fraction * range);
		break;
	}
	default:
		setValue(Range.Value);
		break;
	}
}

// --- template

void SliderNode::bindTemplateParts()
{
	SlidingArea = findPart(getTemplateRoot(), "SlidingArea");
	Knob = findPart(getTemplateRoot(), "Knob");
	NextButton = findPart(getTemplateRoot(), "NextButton");
	PrevButton = findPart(getTemplateRoot(), "PrevButton");
	updateKnob();
}

void SliderNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	ControlNode::copyFrom(source, owner);
	const auto* slider = nodeCast<SliderNode>(const_cast<BaseNode*>(source));
	if (!slider || slider == this)
		return;
	// The range is taken whole, without passing through the clamping setters; PageSize is not
	// copied.
	Range = slider->Range;
	DeltaValue = slider->DeltaValue;
	KnobType = slider->KnobType;
}

// --- input

bool SliderNode::sendDown(int mode, CEvent* event)
{
	if (ControlNode::sendDown(mode, event))
		return true;
	// the template's parts are not children: only input reaches them this way, so
	// that the hover and focus a step button takes are not undone by its own rise
	if (!event || !isEnabled() || !event->isKindOf(CEventSystemInput::TypeId))
		return false;
	// Keeps the slider alive while the parts handle the event, since a handler may release the
	// last other reference to it.
	CSmartPointer<BaseNode> self(this);
	if (offer(PrevButton.get(), mode, event) || offer(NextButton.get(), mode, event))
		return true;
	// the slider itself follows the pointer over its knob
	const int id = event->getTypeId();
	// The knob is offered the event first in any case, but moves and left presses are then
	// reported as not taken, so they stay available to the slider.
	return offer(Knob.get(), mode, event) && id != CEventSystemMouseMove::TypeId &&
		id != CEventSystemMouseLeftDown::TypeId;
}

bool SliderNode::onMouseMove(CEventSystemMouseMove* event)
{
	// The base handler runs first, and its result gates the drag: a move it reports as outside
	// leaves the value alone, even while pressed.
	const bool inside = ControlNode::onMouseMove(event);
	if (inside && isPressed()) {
		const float before = Range.Value;
		setValueFromPoint(event->getX(), event->getY());
		announceChange(before);
	}
	return inside;
}

bool SliderNode::onMouseDown(CEventSystemMouseLeftDown* event)
{
	CSmartPointer<BaseNode> self(this);
	const bool hit = ControlNode::onMouseDown(event);
	if (hit) {
		const float before = Range.Value;
		setValueFromPoint(event->getX(), event->getY());
		announceChange(before);
	}
	return hit;
}

bool SliderNode::onKeyDown(CEventSystemKeyDown* event)
{
	const float before = Range.Value;
	// Without a track both flags are false, so the arrow keys are not taken, while Home and End
	// still work.
	const bool vertical = SlidingArea && TrackAxis::of(*SlidingArea).Vertical;
	const bool horizontal = SlidingArea && !vertical;
	bool taken = true;
	// The arrow cases only decide whether the key is taken; the step follows below. An arrow that
	// cannot move the value further, such as Right at the maximum, goes to the base handler
	// instead.
	switch (event->getKeyCode()) {
	case VK_END: setValue(Range.Max); break;
	case VK_HOME: setValue(Range.Min); break;
	case VK_LEFT: taken = horizontal && Range.Value > Range.Min; break;
	case VK_RIGHT: taken = horizontal && Range.Value < Range.Max; break;
	case VK_UP: taken = vertical && Range.Value < Range.Max; break;
	case VK_DOWN: taken = vertical && Range.Value > Range.Min; break;
	default: taken = false; break;
	}
	if (!taken)
		return ControlNode::onKeyDown(event);
	const int key = event->getKeyCode();
	if (key == VK_LEFT || key == VK_DOWN)
		setValue(Range.Value - DeltaValue);
	else if (key == VK_RIGHT || key == VK_UP)
		setValue(Range.Value + DeltaValue);
	// End at the maximum is still taken, but posts nothing because the value did not move.
	announceChange(before);
	return true;
}

bool SliderNode::onKeyUp(CEventSystemKeyUp* event) { return ControlNode::onKeyUp(event); }

bool SliderNode::onClicked(CEventControlClicked*) { return false; }

bool SliderNode::onButtonActivated(CEventControlActivated* event)
{
	const float before = Range.Value;
	BaseNode* source = event->getControl();
	// The sender is told apart by pointer. An activation from another control changes nothing, so
	// announceChange stays silent for it.
	if (source && source == PrevButton.get()) {
		Range.setValue(Range.Value - DeltaValue);
		updateKnob();
	} else if (source && source == NextButton.get()) {
		setValue(Range.Value + DeltaValue);
	}
	announceChange(before);
	return false;
}

// --- scene files

} // namespace korvix
