/*
 * Moves a node on a spiral by keeping a radius and an angle and working out the position afresh
 * from them. start() draws the values and takes the node's position as the centre; onTick() then
 * changes radius and angle by their rates and calls placeOnOrbit() again. start() must run before
 * the first tick, since ticks read the centre and rates it stores.
 */
#include "game/actors/GSpiralMovableNode.h"

#include "engine/core/CRandom.h"
#include "game/actors/ActorLifetime.h"
#include "game/actors/EffectFade.h"
#include "game/actors/EffectRows.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

GSpiralMovableNode& asSpiral(BaseNode& node) { return static_cast<GSpiralMovableNode&>(node); }
const GSpiralMovableNode& asSpiral(const BaseNode& node) { return static_cast<const GSpiralMovableNode&>(node); }

} // namespace

// One list of ranges for both tables, each passing in its own row macro.
#define QUELLBAY_SPIRAL_ROWS(RANGE_ROW)                                                       \
	RANGE_ROW(asSpiral, "RRange", getRRange, setRRange)                                       \
	RANGE_ROW(asSpiral, "RVelocityRange", getRVelocityRange, setRVelocityRange)               \
	RANGE_ROW(asSpiral, "RotVelocityRange", getRotVelocityRange, setRotVelocityRange)         \
	RANGE_ROW(asSpiral, "AngleRange", getAngleRange, setAngleRange)                           \
	RANGE_ROW(asSpiral, "AngleVelocityRange", getAngleVelocityRange, setAngleVelocityRange)

KORVIX_PROPERTY_TABLE(GSpiralMovableNode, BaseNode,
	QUELLBAY_SPIRAL_ROWS(QUELLBAY_EFFECT_RANGE_ROW)
	QUELLBAY_EFFECT_INT_ROW(asSpiral, "LifeTime", getLifeTime, setLifeTime))

KORVIX_PROPERTY_FILE_TABLE(GSpiralMovableNode, BaseNode,
	QUELLBAY_SPIRAL_ROWS(QUELLBAY_EFFECT_RANGE_FILE_ROW)
	QUELLBAY_EFFECT_INT_FILE_ROW(asSpiral, "LifeTime", getLifeTime, setLifeTime, 0))

GSpiralMovableNode::GSpiralMovableNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner)
{
	setInterval(TickIntervalMs);
	if (parent)
		parent->addChild(this);
}

void GSpiralMovableNode::collectRenderables(RenderList& list)
{
	BaseNode::collectRenderables(list);
	registerOnFirstPass(*this, *this, [this] { start(); });
}

void GSpiralMovableNode::start()
{
	CRandom* random = getRandom();
	Radius = random->rangeFloat(RRange.X, RRange.Y);
	RadiusVelocity = random->rangeFloat(RVelocityRange.X, RVelocityRange.Y);
	RotationVelocity = random->rangeFloat(RotVelocityRange.X, RotVelocityRange.Y);
	OrbitAngle = random->rangeFloat(AngleRange.X, AngleRange.Y);
	OrbitVelocity = random->rangeFloat(AngleVelocityRange.X, AngleVelocityRange.Y);
	SpiralLifeLeft = LifeTime;
	// Read before placeOnOrbit() overwrites the position; in the other order the starting point
	// would be lost.
	SpiralCentre = getPosition();
	placeOnOrbit();
}

// Works from the centre, not from the last position, so the steps do not add up errors. At radius
// 100 and angle 0 the node sits 100 along x from the centre.
void GSpiralMovableNode::placeOnOrbit()
{
	setPosition(SpiralCentre + irr::core::vector3df(std::cos(OrbitAngle) * Radius, std::sin(OrbitAngle) * Radius, 0.f));
}

bool GSpiralMovableNode::onTick(uint32_t milliseconds)
{
	SpiralLifeLeft -= static_cast<int32_t>(milliseconds);
	// Ends before any motion, so the node is not touched after it is detached.
	if (SpiralLifeLeft <= 0) {
		detachSelf(*this);
		return false;
	}
	fadeInLastSecond(*this, SpiralLifeLeft);
	const float t = static_cast<float>(milliseconds) * 0.001f;
	// A negative rate can take the radius below 0: from 10 at -20 per second it is -10 after one
	// second, on the opposite side of the centre.
	Radius += RadiusVelocity * t;
	OrbitAngle += OrbitVelocity * t;
	placeOnOrbit();
	irr::core::vector3df rotation = getRotation();
	// Adds to z alone, so the starting rotation is kept as the base of the spin.
	rotation.Z += RotationVelocity * t;
	setRotation(rotation);
	return true;
}

void GSpiralMovableNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const auto* other = nodeCast<GSpiralMovableNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	// Centre, radius and angle are not copied; the copy draws its own in start().
	RRange = other->RRange;
	RVelocityRange = other->RVelocityRange;
	RotVelocityRange = other->RotVelocityRange;
	AngleRange = other->AngleRange;
	AngleVelocityRange = other->AngleVelocityRange;
	LifeTime = other->LifeTime;
}

} // namespace quellbay
