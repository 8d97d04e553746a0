/*
 * Glides an effect from a random point in the ring between two centred rectangles to a random
 * point in a third, then waits, fades out and detaches it. start() draws both ends on the first
 * render pass, and onTick() moves through the phases in one direction. PhaseClock restarts at 0
 * with each phase and time left over is dropped, so a tick changes phase at most once.
 */
#include "game/actors/GShieldEffectNode.h"

#include "engine/core/CRandom.h"
#include "game/actors/ActorLifetime.h"
#include "game/actors/EffectFade.h"
#include "game/actors/EffectRows.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

GShieldEffectNode& asShield(BaseNode& node) { return static_cast<GShieldEffectNode&>(node); }
const GShieldEffectNode& asShield(const BaseNode& node) { return static_cast<const GShieldEffectNode&>(node); }

NameId runStateName()
{
	static const NameId name("Run");
	return name;
}

} // namespace

// Lists the rows once for both tables so that they cannot drift apart. The power row is passed in
// whole, because its two forms take their functions in a different order.
#define QUELLBAY_SHIELD_ROWS(RANGE_ROW, INT_ROW, POWER_ROW)                                             \
	RANGE_ROW(asShield, "Area1Rect1Size", getArea1Rect1Size, setArea1Rect1Size)                         \
	RANGE_ROW(asShield, "Area1Rect2Size", getArea1Rect2Size, setArea1Rect2Size)                         \
	RANGE_ROW(asShield, "Area2RectSize", getArea2RectSize, setArea2RectSize)                            \
	POWER_ROW                                                                                           \
	INT_ROW(asShield, "MovingTime", getMovingTime, setMovingTime)                                       \
	INT_ROW(asShield, "DisappearWaitTime", getDisappearWaitTime, setDisappearWaitTime)                  \
	INT_ROW(asShield, "DisappearTime", getDisappearTime, setDisappearTime)
// The file row needs a default as fifth argument; fixing it at 0 gives it the four-argument shape
// that INT_ROW is called with.
#define QUELLBAY_SHIELD_INT_FILE_ROW(Cast, Name, Getter, Setter) QUELLBAY_EFFECT_INT_FILE_ROW(Cast, Name, Getter, Setter, 0)

KORVIX_PROPERTY_TABLE(GShieldEffectNode, BaseNode,
	QUELLBAY_SHIELD_ROWS(QUELLBAY_EFFECT_RANGE_ROW, QUELLBAY_EFFECT_INT_ROW,
		table.push_back({"VelocityPower",
			[](BaseNode& node, const IPropertyData* value) { asShield(node).setVelocityPower(propertyToFloat(value)); },
			[](const BaseNode& node) { return makePropertyData(asShield(node).getVelocityPower()); }});))

// the power is written unless it is its default, so a power of 0 comes back
KORVIX_PROPERTY_FILE_TABLE(GShieldEffectNode, BaseNode,
	QUELLBAY_SHIELD_ROWS(QUELLBAY_EFFECT_RANGE_FILE_ROW, QUELLBAY_SHIELD_INT_FILE_ROW,
		table.push_back({"VelocityPower",
			[](const BaseNode& node) {
				return unlessEqual(asShield(node).getVelocityPower(), GShieldEffectNode::DefaultVelocityPower);
			},
			[](BaseNode& node, const IPropertyData* value) { asShield(node).setVelocityPower(propertyToFloat(value)); }});))

GShieldEffectNode::GShieldEffectNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner)
{
	setInterval(TickIntervalMs);
	if (parent)
		parent->addChild(this);
}

void GShieldEffectNode::collectRenderables(RenderList& list)
{
	BaseNode::collectRenderables(list);
	// start() moves the node after the base class has already collected it, so the transform and
	// tint are brought up to date here instead of a frame late.
	if (!registerOnFirstPass(*this, *this, [this] { start(); }))
		return;
	// the first frame shows the start point already
	if (isTransformDirty())
		updateAbsoluteTransform();
	if (isTintDirty())
		updateAbsoluteTint();
}

void GShieldEffectNode::start()
{
	CRandom* random = getRandom();
	auto between = [random](float a, float b) { return random->rangeFloat(a, b); };
	// Half sizes, since the rectangles are centred on the parent's origin.
	const irr::core::vector2df outer = Area1Rect1Size * 0.5f;
	const irr::core::vector2df inner = Area1Rect2Size * 0.5f;
	float x = 0.f;
	float y = 0.f;
	// four bands that tile the ring between the two rectangles: x is drawn before y
	switch (random->next() & 3u) {
	// With an outer size of 200 by 100 and an inner one of 100 by 40, this band is x -100 to -50
	// over the full height, and the next is x -50 to 50, y -50 to -20. Bands are equally likely
	// whatever their area, so points lie denser in the smaller ones.
	case 0:
		x = between(-outer.X, -inner.X);
		y = between(-outer.Y, outer.Y);
		break;
	case 1:
		x = between(-inner.X, inner.X);
		y = between(-outer.Y, -inner.Y);
		break;
	case 2:
		x = between(inner.X, outer.X);
		y = between(-outer.Y, outer.Y);
		break;
	default:
		x = between(-inner.X, inner.X);
		y = between(inner.Y, outer.Y);
		break;
	}
	StartPoint.set(x, y, 0.f);
	TargetPoint.X = between(-Area2RectSize.X / 2.f, Area2RectSize.X / 2.f);
	TargetPoint.Y = between(-Area2RectSize.Y / 2.f, Area2RectSize.Y / 2.f);
	// The same x + 100 + y as during the glide, so the depth does not jump on arrival.
	TargetPoint.Z = TargetPoint.X + 100.f + TargetPoint.Y;
	EffectPhase = EP_GLIDING;
	PhaseClock = 0;
	setPosition(StartPoint);
	setChildrenState(runStateName(), nullptr);
}

bool GShieldEffectNode::onTick(uint32_t milliseconds)
{
	PhaseClock += static_cast<int32_t>(milliseconds);
	switch (EffectPhase) {
	case EP_GLIDING:
		// The test also guards the division: a MovingTime of 0 or less goes straight to the target
		// on the first tick.
		if (PhaseClock < MovingTime) {
			// The power shapes the pace: halfway through the time, 1 gives k = 0.5, 2 gives 0.25
			// for a slow start, and 0.5 gives about 0.71 for a fast one.
			const float k = std::pow(static_cast<float>(PhaseClock) / static_cast<float>(MovingTime), VelocityPower);
			const float x = StartPoint.X + k * (TargetPoint.X - StartPoint.X);
			const float y = StartPoint.Y + k * (TargetPoint.Y - StartPoint.Y);
			setPosition(irr::core::vector3df(x, y, x + 100.f + y));
		} else {
			// Set exactly, because the last gliding tick ends short of k = 1.
			setPosition(TargetPoint);
			EffectPhase = EP_WAITING;
			PhaseClock = 0;
		}
		break;
	case EP_WAITING:
		// Even a wait of 0 takes one tick, as the phase is looked at once per tick.
		if (PhaseClock >= DisappearWaitTime) {
			EffectPhase = EP_FADING;
			PhaseClock = 0;
		}
		break;
	case EP_FADING:
		// Checked before the share is computed, so the divisor below is above 0.
		if (PhaseClock >= DisappearTime) {
			EffectPhase = EP_DONE;
			PhaseClock = 0;
			// The phase is stored first and no member is touched afterwards, since leaving the
			// parent may release the node's last reference.
			detachSelf(*this);
			return false;
		}
		// The alpha is set outright, not scaled from its former value: a quarter of the way
		// through it is about 191.
		setTintAlpha(*this, 255u - roundedAlphaShare(PhaseClock, DisappearTime));
		break;
	case EP_DONE:
		break;
	}
	return true;
}

void GShieldEffectNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const auto* other = nodeCast<GShieldEffectNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	// The ends, phase and clock are not copied; start() draws them anew for this node.
	Area1Rect1Size = other->Area1Rect1Size;
	Area1Rect2Size = other->Area1Rect2Size;
	Area2RectSize = other->Area2RectSize;
	VelocityPower = other->VelocityPower;
	MovingTime = other->MovingTime;
	DisappearWaitTime = other->DisappearWaitTime;
	DisappearTime = other->DisappearTime;
}

} // namespace quellbay
