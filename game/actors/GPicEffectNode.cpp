/*
 * Integrates a vertical motion and lays a circle over it. The first render pass draws the random
 * values once; each tick then spends life, moves AnimBase and derives the shown position from it.
 * The sideways swing never feeds back into AnimBase, so the axis does not drift.
 */
#include "game/actors/GPicEffectNode.h"

#include "engine/core/CRandom.h"
#include "engine/core/MathHelpers.h"
#include "game/actors/ActorLifetime.h"
#include "game/actors/EffectFade.h"
#include "game/actors/EffectRows.h"

namespace quellbay {

using namespace korvix;

namespace {

// The cast is unchecked: a row may be handed only a GPicEffectNode or a node derived from it.
GPicEffectNode& asPicEffect(BaseNode& node) { return static_cast<GPicEffectNode&>(node); }
const GPicEffectNode& asPicEffect(const BaseNode& node) { return static_cast<const GPicEffectNode&>(node); }

} // namespace

KORVIX_PROPERTY_TABLE(GPicEffectNode, BaseNode,
	QUELLBAY_EFFECT_INT_ROW(asPicEffect, "AnimTime", getAnimTime, setAnimTime)
	QUELLBAY_EFFECT_RANGE_ROW(asPicEffect, "WidthRange", getWidthRange, setWidthRange)
	QUELLBAY_EFFECT_RANGE_ROW(asPicEffect, "YVelocityRange", getYVelocityRange, setYVelocityRange)
	QUELLBAY_EFFECT_RANGE_ROW(asPicEffect, "YAccelRange", getYAccelRange, setYAccelRange)
	QUELLBAY_EFFECT_RANGE_ROW(asPicEffect, "YAccelTimeRange", getYAccelTimeRange, setYAccelTimeRange)
	QUELLBAY_EFFECT_INT_ROW(asPicEffect, "LifeTime", getLifeTime, setLifeTime))

KORVIX_PROPERTY_FILE_TABLE(GPicEffectNode, BaseNode,
	QUELLBAY_EFFECT_INT_FILE_ROW(asPicEffect, "AnimTime", getAnimTime, setAnimTime, GPicEffectNode::DefaultAnimTime)
	QUELLBAY_EFFECT_RANGE_FILE_ROW(asPicEffect, "WidthRange", getWidthRange, setWidthRange)
	QUELLBAY_EFFECT_RANGE_FILE_ROW(asPicEffect, "YVelocityRange", getYVelocityRange, setYVelocityRange)
	QUELLBAY_EFFECT_RANGE_FILE_ROW(asPicEffect, "YAccelRange", getYAccelRange, setYAccelRange)
	QUELLBAY_EFFECT_RANGE_FILE_ROW(asPicEffect, "YAccelTimeRange", getYAccelTimeRange, setYAccelTimeRange)
	QUELLBAY_EFFECT_INT_FILE_ROW(asPicEffect, "LifeTime", getLifeTime, setLifeTime, 0))

GPicEffectNode::GPicEffectNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner)
{
	setInterval(TickIntervalMs);
	if (parent)
		parent->addChild(this);
}

void GPicEffectNode::collectRenderables(RenderList& list)
{
	BaseNode::collectRenderables(list);
	// start() takes the current position as the axis, so the node must be placed before its first
	// pass.
	registerOnFirstPass(*this, *this, [this] { start(); });
}

void GPicEffectNode::start()
{
	CRandom* random = getRandom();
	HalfWidth = random->rangeFloat(WidthRange.X, WidthRange.Y);
	AnimClock = 0;
	YVelocity = random->rangeFloat(YVelocityRange.X, YVelocityRange.Y);
	YAccel = random->rangeFloat(YAccelRange.X, YAccelRange.Y);
	LifeLeft = LifeTime;
	// Life counts down, so the end of acceleration is kept as a remaining life: with LifeTime 3000
	// and a drawn 1000 it is 2000, and the velocity changes only while more than 2000 ms are left.
	AccelEndLife = LifeLeft - random->range(truncateToInt32(YAccelTimeRange.X), truncateToInt32(YAccelTimeRange.Y));
	BasePosition = getPosition();
	AnimBase = BasePosition;
}

bool GPicEffectNode::onTick(uint32_t milliseconds)
{
	if (!spendEffectLife(*this, LifeLeft, milliseconds))
		return false;
	// Velocities are per second: a 30 ms tick gives 0.03.
	const float t = static_cast<float>(milliseconds) * 0.001f;
	if (LifeLeft > AccelEndLife)
		YVelocity += YAccel * t;
	AnimBase.Y += t * YVelocity;
	float x = AnimBase.X;
	float z = AnimBase.Z;
	if (AnimTime > 0) {
		AnimClock += static_cast<int32_t>(milliseconds);
		// The excess is dropped, so a circle of 1000 ms at 30 ms ticks restarts on the 34th tick,
		// at 1020.
		if (AnimClock >= AnimTime)
			AnimClock = 0;
		// Multiplied in 64 bits, since a clock above 5965232 ms times 360 would overflow 32. The
		// result stays within 0 to 359.
		const int32_t angle = static_cast<int32_t>(static_cast<int64_t>(AnimClock) * 360 / AnimTime);
		x = AnimBase.X - sinDegrees(angle) * HalfWidth;
		// Depth follows height very slightly, 0.003 at a Y of 300, so the 0.1 step of the back
		// half outweighs it at ordinary heights.
		z = 0.00001f * AnimBase.Y;
		// the back half of the circle
		if (angle >= 91 && angle <= 269)
			z -= 0.1f;
	}
	setPosition(irr::core::vector3df(x, AnimBase.Y, z));
	return true;
}

void GPicEffectNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const auto* other = nodeCast<GPicEffectNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	// Only settings are copied; velocity, clocks and remaining life are left for start() to set.
	AnimTime = other->AnimTime;
	WidthRange = other->WidthRange;
	YVelocityRange = other->YVelocityRange;
	YAccelRange = other->YAccelRange;
	YAccelTimeRange = other->YAccelTimeRange;
	LifeTime = other->LifeTime;
}

} // namespace quellbay
