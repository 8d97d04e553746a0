/*
 * Flies a single rocket through launch, flight and burst. The first render pass calls launch,
 * which draws the random start values; onTick then moves the node until MoveLeft runs out and
 * sends the children into "Boost"; their end event makes onChildrenStateDone detach the node.
 * Launched and MoveLeft carry this progress, while the four ranges are only read.
 */
#include "game/actors/GFireworkNode.h"

#include "engine/core/CRandom.h"
#include "engine/nodes/NodePropertyValues.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/SceneEvents.h"
#include "game/actors/ActorLifetime.h"

namespace quellbay {

using namespace korvix;

namespace {

GFireworkNode& asFirework(BaseNode& node) { return static_cast<GFireworkNode&>(node); }
const GFireworkNode& asFirework(const BaseNode& node) { return static_cast<const GFireworkNode&>(node); }

NameId upStateName()
{
	static const NameId name("Up");
	return name;
}

NameId boostStateName()
{
	static const NameId name("Boost");
	return name;
}

// Matches the zero pairs the header gives all four fields, so the file rows compare against the
// true default.
const irr::core::vector2df NoRange(0.f, 0.f);

} // namespace

#define QUELLBAY_FIREWORK_RANGE_ROW(Name, Getter, Setter)                                                  \
	table.push_back({Name,                                                                                 \
		[](BaseNode& node, const IPropertyData* value) { asFirework(node).Setter(propertyToVector2d(value)); }, \
		[](const BaseNode& node) { return makePropertyData(asFirework(node).Getter()); }});
#define QUELLBAY_FIREWORK_RANGE_FILE_ROW(Name, Getter, Setter)                                             \
	table.push_back({Name, [](const BaseNode& node) { return unlessSame(asFirework(node).Getter(), NoRange); }, \
		[](BaseNode& node, const IPropertyData* value) { asFirework(node).Setter(propertyToVector2d(value)); }});

KORVIX_PROPERTY_TABLE(GFireworkNode, BaseNode,
	QUELLBAY_FIREWORK_RANGE_ROW("VelocityXRange", getVelocityXRange, setVelocityXRange)
	QUELLBAY_FIREWORK_RANGE_ROW("VelocityYRange", getVelocityYRange, setVelocityYRange)
	QUELLBAY_FIREWORK_RANGE_ROW("Acceleration", getAcceleration, setAcceleration)
	QUELLBAY_FIREWORK_RANGE_ROW("MoveTimeRange", getMoveTimeRange, setMoveTimeRange))

KORVIX_PROPERTY_FILE_TABLE(GFireworkNode, BaseNode,
	QUELLBAY_FIREWORK_RANGE_FILE_ROW("VelocityXRange", getVelocityXRange, setVelocityXRange)
	QUELLBAY_FIREWORK_RANGE_FILE_ROW("VelocityYRange", getVelocityYRange, setVelocityYRange)
	QUELLBAY_FIREWORK_RANGE_FILE_ROW("Acceleration", getAcceleration, setAcceleration)
	QUELLBAY_FIREWORK_RANGE_FILE_ROW("MoveTimeRange", getMoveTimeRange, setMoveTimeRange))

GFireworkNode::GFireworkNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : BaseNode(id, nullptr, owner)
{
	setInterval(TickIntervalMs);
	// Joined last, when the interval is set and the node is complete.
	if (parent)
		parent->addChild(this);
}

void GFireworkNode::collectRenderables(RenderList& list)
{
	BaseNode::collectRenderables(list);
	// one launch: a burst rocket (its timer gone) never starts again
	if (Launched)
		return;
	registerOnFirstPass(*this, *this, [this] { launch(); });
}

void GFireworkNode::launch()
{
	// Holds a reference for the whole call, because changing the children's state may run code
	// that lets go of this node while members are still to be written.
	const CSmartPointer<BaseNode> self(this);
	// Set first, so anything the calls below trigger already sees the rocket as launched.
	Launched = true;
	CRandom* random = getRandom();
	irr::core::vector3df position = getPosition();
	// The nudge is centred on the placed position: a draw of 0.25 moves x by -5, and the same draw
	// would move y by -2.5.
	position.X += 20.f * random->nextFloat() - 10.f;
	position.Y += 10.f * random->nextFloat() - 5.f;
	position.Z += LaunchDepth;
	setPosition(position);
	setChildrenState(upStateName(), nullptr);
	FireworkVelocity.X = random->rangeFloat(VelocityXRange.X, VelocityXRange.Y);
	FireworkVelocity.Y = random->rangeFloat(VelocityYRange.X, VelocityYRange.Y);
	MoveLeft = truncateToInt32(random->rangeFloat(MoveTimeRange.X, MoveTimeRange.Y));
}

bool GFireworkNode::onTick(uint32_t milliseconds)
{
	const CSmartPointer<BaseNode> self(this);
	// Signed, since the countdown has to pass below zero. From 100 with ticks of 30 it goes 70,
	// 40, 10, -20: three moves, then the burst. Exactly 0 still flies.
	MoveLeft -= static_cast<int32_t>(milliseconds);
	if (MoveLeft < 0) {
		setChildrenState(boostStateName(), nullptr);
		return false;
	}
	const float t = static_cast<float>(milliseconds) * 0.001f;
	// Speed changes before the position, so a tick moves at its new speed. With 30 ms, a speed of
	// -200 and an acceleration of 100, the speed becomes -197 and the step -5.91.
	FireworkVelocity.X += Acceleration.X * t;
	FireworkVelocity.Y += Acceleration.Y * t;
	setPosition(getPosition() + FireworkVelocity * t);
	return true;
}

bool GFireworkNode::onChildrenStateDone(CEventSceneChildrenStateEnded* event)
{
	// The end of "Up" or another state must not remove a rocket that is still flying.
	if (!event || event->getStateName() != boostStateName())
		return false;
	// Detaching may drop the last reference to the node, so no member is touched afterwards.
	detachSelf(*this);
	return true;
}

void GFireworkNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const auto* other = nodeCast<GFireworkNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	// Only the settings are taken. Launched, MoveLeft and the velocity stay the target's own, so a
	// fresh copy of a flown rocket still makes its own launch.
	VelocityXRange = other->VelocityXRange;
	VelocityYRange = other->VelocityYRange;
	Acceleration = other->Acceleration;
	MoveTimeRange = other->MoveTimeRange;
}

} // namespace quellbay
