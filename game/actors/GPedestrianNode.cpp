/*
 * Gives each walker a random level path on its first render pass, then alternates walking and
 * standing on timer ticks. Both modes share ModeCountdown, redrawn at each switch, while
 * LookCountdown matters only when standing. Progress along the route comes from advance(), called
 * only while walking, so a standing walker resumes where it stopped. Without a usable path Mode
 * stays EM_IDLE and ticks move nothing.
 */
#include "game/actors/GPedestrianNode.h"

#include "engine/core/CRandom.h"
#include "engine/nodes/NodePropertyValues.h"
#include "game/actors/ActorLifetime.h"
#include "game/actors/GDirectionNames.h"
#include "game/actors/GPathPointOffset.h"
#include "game/actors/ILevelPathsHost.h"
#include "game/level/GLevelPaths.h"

namespace quellbay {

using namespace korvix;

namespace {

NameId bodyName()
{
	static const NameId name("Body");
	return name;
}

int32_t drawIn(const irr::core::vector2df& range) { return truncateToInt32(getRandom()->rangeFloat(range.X, range.Y)); }

GLevelPaths* levelPathsAbove(const BaseNode& node)
{
	// This is already one step up and the loop adds two, so the node tested is the third ancestor;
	// a shorter chain ends in null.
	const BaseNode* level = node.getParent();
	for (int up = 0; up < 2 && level; ++up)
		level = level->getParent();
	if (!level || !level->isKindOf(EGT_GAME_LEVEL_SCENE))
		return nullptr;
	const auto* host = dynamic_cast<const ILevelPathsHost*>(level);
	return host ? host->getLevelPaths() : nullptr;
}

} // namespace

GPedestrianNode::GPedestrianNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GPathMovableNode(id, nullptr, owner)
{
	setInterval(TickIntervalMs);
	if (parent)
		parent->addChild(this);
}

GPedestrianNode::~GPedestrianNode() { Body = nullptr; }

void GPedestrianNode::collectRenderables(RenderList& list)
{
	BaseNode::collectRenderables(list);
	registerOnFirstPass(*this, *this, [this] { startWalk(); });
}

void GPedestrianNode::startWalk()
{
	GLevelPaths* paths = levelPathsAbove(*this);
	GLevelPath* path = paths ? paths->getRandomPedestrianPath() : nullptr;
	if (!path || path->getPoints().size() < 2)
		return;
	CRandom* random = getRandom();
	setVelocity(random->rangeFloat(10.f, 20.f));
	const std::vector<GLevelPathPoint>& points = path->getPoints();
	// The coin is tossed only for a path open both ways. Four points are then read as 3, 2, 1, 0,
	// each still shifted by its index in the path's own order.
	const bool backwards = path->isBothWays() && (random->next() & 1) == 0;
	std::vector<irr::core::vector2df> route;
	route.reserve(points.size());
	for (size_t i = 0; i < points.size(); ++i)
		route.push_back(getPathPointWithOffset(points, backwards ? points.size() - 1 - i : i));
	if (!start(route, NameId(), false, false))
		return;
	Mode = EM_WALKING;
	ModeCountdown = drawIn(WalkTimeRange);
}

void GPedestrianNode::onLoaded()
{
	GPathMovableNode::onLoaded();
	Body = findChild(bodyName(), 1);
}

void GPedestrianNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	GPathMovableNode::copyFrom(source, owner);
	const auto* other = nodeCast<GPedestrianNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	WalkTimeRange = other->WalkTimeRange;
	StandTimeRange = other->StandTimeRange;
	LookTimeRange = other->LookTimeRange;
}

bool GPedestrianNode::onTick(uint32_t milliseconds)
{
	// Holds a reference over the tick, because detachSelf() in tickWalking() may drop the parent's
	// one while members are still in use.
	const CSmartPointer<BaseNode> self(this);
	ModeCountdown -= static_cast<int32_t>(milliseconds);
	if (Mode == EM_WALKING)
		tickWalking(milliseconds);
	else if (Mode == EM_STANDING)
		tickStanding(milliseconds);
	return true;
}

void GPedestrianNode::tickWalking(uint32_t milliseconds)
{
	if (ModeCountdown <= 0) {
		Mode = EM_STANDING;
		ModeCountdown = drawIn(StandTimeRange);
		// Zero makes the first standing tick turn the body at once: 0 - 30 is below 0.
		LookCountdown = 0;
		return;
	}
	advance(milliseconds);
	if (isMoving())
		return;
	if (Body)
		Body->stopAllStates(false);
	detachSelf(*this);
}

void GPedestrianNode::tickStanding(uint32_t milliseconds)
{
	if (ModeCountdown <= 0) {
		Mode = EM_WALKING;
		ModeCountdown = drawIn(WalkTimeRange);
		// Looking around has changed the body's state, so the heading is set again, from the
		// route's last element to the one before it. Fewer than two points would wrap the unsigned
		// index.
		if (isMoving())
			setDirection(getRoute()[getRoute().size() - 2] - getRoute().back());
		return;
	}
	LookCountdown -= static_cast<int32_t>(milliseconds);
	if (LookCountdown >= 0)
		return;
	LookCountdown = drawIn(LookTimeRange);
	if (!Body)
		return;
	static NameId (*const looks[])() = {directionNameRight, directionNameRightUp, directionNameUp, directionNameLeftUp,
		directionNameLeft, directionNameLeftDown, directionNameDown, directionNameRightDown};
	// The local reference keeps the child alive through both calls, even if the first leads to
	// Body being reset.
	const CSmartPointer<BaseNode> body = Body;
	body->setState(looks[getRandom()->next() & 7](), nullptr, NameId());
	body->stopAllStates(false);
}

} // namespace quellbay
