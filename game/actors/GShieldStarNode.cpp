/*
 * Gives a sparkle its random flight and runs it to its end. The property tables expose the ranges
 * and the life time, start() turns the ranges into fixed values for a single flight, and onTick()
 * moves and spins the node from those values. The acceleration phases are kept as amounts of life
 * left rather than as times gone, so one countdown, LifeLeft, drives both phases and the end.
 * Changing a range after start() has no effect on the running flight.
 */
#include "game/actors/GShieldStarNode.h"

#include "engine/core/CRandom.h"
#include "game/actors/ActorLifetime.h"
#include "game/actors/EffectFade.h"
#include "game/actors/EffectRows.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

GShieldStarNode& asStar(BaseNode& node) { return static_cast<GShieldStarNode&>(node); }
const GShieldStarNode& asStar(const BaseNode& node) { return static_cast<const GShieldStarNode&>(node); }

// Carries the range as a template argument, so the row lambdas need no capture and each reaches
// its own range.
template <GShieldStarNode::ERange Which>
struct SStarRange
{
	static const irr::core::vector2df& get(const GShieldStarNode& star) { return star.getRange(Which); }
	static void set(GShieldStarNode& star, const irr::core::vector2df& range) { star.setRange(Which, range); }
};

} // namespace

#define QUELLBAY_STAR_ROW(Name, Which)                                                                           \
	table.push_back({Name,                                                                                       \
		[](BaseNode& node, const IPropertyData* value) { SStarRange<GShieldStarNode::Which>::set(asStar(node), propertyToVector2d(value)); }, \
		[](const BaseNode& node) { return makePropertyData(SStarRange<GShieldStarNode::Which>::get(asStar(node))); }});
// Compares with (0, 0), the value the constructor gives the ranges; the two must stay equal, or
// the row would measure against a wrong default.
#define QUELLBAY_STAR_FILE_ROW(Name, Which)                                                                      \
	table.push_back({Name,                                                                                       \
		[](const BaseNode& node) {                                                                               \
			return unlessSame(SStarRange<GShieldStarNode::Which>::get(asStar(node)), irr::core::vector2df(0.f, 0.f)); \
		},                                                                                                       \
		[](BaseNode& node, const IPropertyData* value) { SStarRange<GShieldStarNode::Which>::set(asStar(node), propertyToVector2d(value)); }});

// Takes the row macro as its argument, so the table and the file table share one list of names and
// order.
#define QUELLBAY_STAR_TIME_ROWS(ROW)                          \
	ROW("Accel1StartTimeRange", Accel1StartTimeRange)         \
	ROW("Accel1EndTimeRange", Accel1EndTimeRange)             \
	ROW("Accel2StartTimeRange", Accel2StartTimeRange)         \
	ROW("Accel2EndTimeRange", Accel2EndTimeRange)
#define QUELLBAY_STAR_MOTION_ROWS(ROW)                        \
	ROW("Accel1Range", Accel1Range)                           \
	ROW("Accel2Range", Accel2Range)                           \
	ROW("AngleRange", AngleRange)                             \
	ROW("AngularVelocityRange", AngularVelocityRange)

KORVIX_PROPERTY_TABLE(GShieldStarNode, BaseNode,
	QUELLBAY_STAR_TIME_ROWS(QUELLBAY_STAR_ROW)
	QUELLBAY_STAR_ROW("VelocityAngleRange", VelocityAngleRange)
	QUELLBAY_STAR_ROW("VelocityRange", VelocityRange)
	QUELLBAY_STAR_MOTION_ROWS(QUELLBAY_STAR_ROW)
	QUELLBAY_EFFECT_INT_ROW(asStar, "LifeTime", getLifeTime, setLifeTime))

// files have the speed before the direction
KORVIX_PROPERTY_FILE_TABLE(GShieldStarNode, BaseNode,
	QUELLBAY_STAR_TIME_ROWS(QUELLBAY_STAR_FILE_ROW)
	QUELLBAY_STAR_FILE_ROW("VelocityRange", VelocityRange)
	QUELLBAY_STAR_FILE_ROW("VelocityAngleRange", VelocityAngleRange)
	QUELLBAY_STAR_MOTION_ROWS(QUELLBAY_STAR_FILE_ROW)
	QUELLBAY_EFFECT_INT_FILE_ROW(asStar, "LifeTime", getLifeTime, setLifeTime, 0))

GShieldStarNode::GShieldStarNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner)
{
	setInterval(TickIntervalMs);
	for (irr::core::vector2df& range : Ranges)
		range.set(0.f, 0.f);
	// The base gets no parent; the node joins it here, after its interval and ranges are set.
	if (parent)
		parent->addChild(this);
}

void GShieldStarNode::collectRenderables(RenderList& list)
{
	BaseNode::collectRenderables(list);
	registerOnFirstPass(*this, *this, [this] { start(); });
}

// Turns a time after the start into a mark on the life countdown. With LifeLeft 2000 and a drawn
// time of 500 the mark is 1500, reached once 500 ms are spent.
int32_t GShieldStarNode::lifeAtTime(ERange timeRange) const
{
	const irr::core::vector2df& range = Ranges[timeRange];
	return LifeLeft - getRandom()->range(truncateToInt32(range.X), truncateToInt32(range.Y));
}

void GShieldStarNode::start()
{
	CRandom* random = getRandom();
	auto draw = [&](ERange which) { return random->rangeFloat(Ranges[which].X, Ranges[which].Y); };
	// cos and sin take radians; a drawn 90 degrees gives the direction (0, 1).
	const float heading = draw(VelocityAngleRange) * (3.14159265f / 180.f);
	FlightDirection.set(std::cos(heading), std::sin(heading), 0.f);
	Speed = draw(VelocityRange);
	Accel1 = draw(Accel1Range);
	Accel2 = draw(Accel2Range);
	SpinAngle = draw(AngleRange);
	SpinVelocity = draw(AngularVelocityRange);
	// Must come before the marks: lifeAtTime() subtracts from LifeLeft.
	LifeLeft = LifeTime;
	Accel1StartLife = lifeAtTime(Accel1StartTimeRange);
	Accel1EndLife = lifeAtTime(Accel1EndTimeRange);
	Accel2StartLife = lifeAtTime(Accel2StartTimeRange);
	Accel2EndLife = lifeAtTime(Accel2EndTimeRange);
}

bool GShieldStarNode::onTick(uint32_t milliseconds)
{
	if (!spendEffectLife(*this, LifeLeft, milliseconds))
		return false;
	const float t = static_cast<float>(milliseconds) * 0.001f;
	// a phase runs strictly between its two moments
	if (Accel1EndLife < LifeLeft && LifeLeft < Accel1StartLife)
		Speed += Accel1 * t;
	if (Accel2EndLife < LifeLeft && LifeLeft < Accel2StartLife)
		Speed += Accel2 * t;
	// The speed change above already counts: at speed 100 a tick of 30 ms moves the node 3 units.
	setPosition(getPosition() + FlightDirection * (Speed * t));
	SpinAngle += SpinVelocity * t;
	// Replaces the whole rotation, so a tilt around x or y is lost.
	setRotation(irr::core::vector3df(0.f, 0.f, SpinAngle));
	return true;
}

// Copies only the inputs of start(); the flight values and LifeLeft stay those of the target until
// its own start().
void GShieldStarNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const auto* other = nodeCast<GShieldStarNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	for (int i = 0; i < RangeCount; ++i)
		Ranges[i] = other->Ranges[i];
	LifeTime = other->LifeTime;
}

} // namespace quellbay
