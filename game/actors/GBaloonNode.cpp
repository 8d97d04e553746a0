/*
 * Moves a balloon by timer ticks from values drawn once out of its ranges. The first render pass
 * in a scene with a timer manager calls start, which draws speeds, swing and life and notes the
 * start position; each tick then spends life, moves the node and sets its depth. Ranges and
 * position therefore have to be set before that pass: later changes to the ranges don't touch a
 * running flight.
 */
#include "game/actors/GBaloonNode.h"

#include "engine/core/CRandom.h"
#include "game/actors/ActorLifetime.h"
#include "game/actors/EffectFade.h"
#include "game/actors/EffectRows.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

GBaloonNode& asBaloon(BaseNode& node) { return static_cast<GBaloonNode&>(node); }
const GBaloonNode& asBaloon(const BaseNode& node) { return static_cast<const GBaloonNode&>(node); }

} // namespace

KORVIX_PROPERTY_TABLE(GBaloonNode, BaseNode,
	QUELLBAY_EFFECT_RANGE_ROW(asBaloon, "WidthRange", getWidthRange, setWidthRange)
	QUELLBAY_EFFECT_RANGE_ROW(asBaloon, "XVelocityRange", getXVelocityRange, setXVelocityRange)
	QUELLBAY_EFFECT_RANGE_ROW(asBaloon, "YVelocityRange", getYVelocityRange, setYVelocityRange)
	QUELLBAY_EFFECT_RANGE_ROW(asBaloon, "YAccelRange", getYAccelRange, setYAccelRange)
	QUELLBAY_EFFECT_RANGE_ROW(asBaloon, "YAccelTimeRange", getYAccelTimeRange, setYAccelTimeRange)
	QUELLBAY_EFFECT_INT_ROW(asBaloon, "LifeTime", getLifeTime, setLifeTime))

KORVIX_PROPERTY_FILE_TABLE(GBaloonNode, BaseNode,
	QUELLBAY_EFFECT_RANGE_FILE_ROW(asBaloon, "WidthRange", getWidthRange, setWidthRange)
	QUELLBAY_EFFECT_RANGE_FILE_ROW(asBaloon, "XVelocityRange", getXVelocityRange, setXVelocityRange)
	QUELLBAY_EFFECT_RANGE_FILE_ROW(asBaloon, "YVelocityRange", getYVelocityRange, setYVelocityRange)
	QUELLBAY_EFFECT_RANGE_FILE_ROW(asBaloon, "YAccelRange", getYAccelRange, setYAccelRange)
	QUELLBAY_EFFECT_RANGE_FILE_ROW(asBaloon, "YAccelTimeRange", getYAccelTimeRange, setYAccelTimeRange)
	QUELLBAY_EFFECT_INT_FILE_ROW(asBaloon, "LifeTime", getLifeTime, setLifeTime, 0))

GBaloonNode::GBaloonNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : BaseNode(id, nullptr, owner)
{
	setInterval(TickIntervalMs);
	// The base gets no parent, and the node joins it here, once it is a GBaloonNode to any virtual
	// call that addChild makes.
	if (parent)
		parent->addChild(this);
}

void GBaloonNode::collectRenderables(RenderList& list)
{
	BaseNode::collectRenderables(list);
	registerOnFirstPass(*this, *this, [this] { start(); });
}

void GBaloonNode::start()
{
	CRandom* random = getRandom();
	XVelocity = random->rangeFloat(XVelocityRange.X, XVelocityRange.Y);
	YVelocity = random->rangeFloat(YVelocityRange.X, YVelocityRange.Y);
	YAccel = random->rangeFloat(YAccelRange.X, YAccelRange.Y);
	HalfWidth = random->rangeFloat(WidthRange.X, WidthRange.Y);
	LifeLeft = LifeTime;
	// Stored as life left, not as time passed: a life of 3000 ms and a draw of 500 give 2500, so
	// the acceleration acts for about the first 500 ms.
	AccelEndLife = LifeLeft - random->range(truncateToInt32(YAccelTimeRange.X), truncateToInt32(YAccelTimeRange.Y));
	BasePosition = getPosition();
	// One random bit decides whether the swing begins to the left or to the right.
	if ((random->next() & 1u) == 0)
		XVelocity = -XVelocity;
}

bool GBaloonNode::onTick(uint32_t milliseconds)
{
	// Life is spent first; at its end the node has already left its parent, so it isn't moved any
	// more.
	if (!spendEffectLife(*this, LifeLeft, milliseconds))
		return false;
	const float t = static_cast<float>(milliseconds) * 0.001f;
	irr::core::vector3df position = getPosition();
	// tested before the move, so a swing overshoots its limit by at most one tick
	if (std::fabs(position.X - BasePosition.X) >= HalfWidth)
		XVelocity = -XVelocity;
	if (LifeLeft > AccelEndLife)
		YVelocity += YAccel * t;
	position.X += XVelocity * t;
	position.Y += YVelocity * t;
	// Depth mixes place, life and speed: at (200, 300) with 2000 ms left and a Y speed of -50 it
	// is 0.05 + 20 - 5 = 15.05.
	position.Z = (position.X + position.Y) * 0.0001f + static_cast<float>(LifeLeft) * 0.01f + YVelocity * 0.1f;
	setPosition(position);
	return true;
}

void GBaloonNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const auto* other = nodeCast<GBaloonNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	// Only the settings are copied. Speeds, life left and base position are drawn by start on the
	// copy's own first pass.
	WidthRange = other->WidthRange;
	XVelocityRange = other->XVelocityRange;
	YVelocityRange = other->YVelocityRange;
	YAccelRange = other->YAccelRange;
	YAccelTimeRange = other->YAccelTimeRange;
	LifeTime = other->LifeTime;
}

} // namespace quellbay
