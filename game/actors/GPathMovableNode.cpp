/*
 * Moves a node along a list of points and switches its children's states to match. start fills
 * Route, and advance eats it from the back, where the last element is the point just left and the
 * one before it the target. PathPoints keeps the whole route so that a loop can refill it. State
 * changes and events can run handlers that stop the route or release the node, so the methods hold
 * a reference to it or test Route again after such calls.
 */
#include "game/actors/GPathMovableNode.h"

#include "engine/core/CLogger.h"
#include "engine/scene/SceneEvents.h"
#include "game/actors/GDirectionNames.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

namespace {

NameId startStateName()
{
	static const NameId name("Start");
	return name;
}

NameId stopStateName()
{
	static const NameId name("Stop");
	return name;
}

} // namespace

GPathMovableNode::GPathMovableNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: BaseNode(id, nullptr, owner)
{
	// joined only now, so that the parent sees a whole path mover
	if (parent)
		parent->addChild(this);
}

GPathMovableNode::~GPathMovableNode() { setTrafficController(nullptr, false); }

bool GPathMovableNode::start(const std::vector<irr::core::vector2df>& points, NameId finishName, bool reverse, bool loop)
{
	if (points.size() < 2) {
		getLogger()->log(("Path mover \"" + getName().toString() + "\" not started: a route needs two points, it has " +
							 std::to_string(points.size()))
							 .c_str(),
			ELL_WARNING);
		return false;
	}
	// With every segment of length zero the loop in advance would never end. A refused start
	// leaves a route already under way as it was.
	if (loop && std::all_of(points.begin(), points.end(), [&](const irr::core::vector2df& p) { return p == points[0]; })) {
		getLogger()->log(("Path mover \"" + getName().toString() + "\" not started: its looping route has no length").c_str(),
			ELL_WARNING);
		return false;
	}
	const CSmartPointer<BaseNode> self(this);
	FinishName = finishName;
	PathPoints = points;
	Looping = loop;
	// stored last-first: the point to visit first is the last element
	if (!reverse)
		std::reverse(PathPoints.begin(), PathPoints.end());
	SegmentProgress = 0.f;
	// Points A, B, C are held as C, B, A; a reversed start keeps A, B, C and so sets out from C.
	Route = PathPoints;
	placeAt(Route.back());
	updateAbsoluteTransform();
	// Read before the "Start" state is set: a handler may stop the route, and currentSegment needs
	// two points.
	const irr::core::vector2df heading = currentSegment();
	setChildrenState(startStateName(), nullptr);
	setDirection(heading);
	return true;
}

void GPathMovableNode::advance(uint32_t elapsedMs)
{
	if (Route.size() < 2)
		return;
	// a handler of the end event may release the node
	const CSmartPointer<BaseNode> self(this);
	SegmentProgress += static_cast<float>(elapsedMs) * 0.001f * Velocity;
	irr::core::vector2df segment = currentSegment();
	float length = segment.getLength();
	// One call may pass several points: 25 pixels over segments of 10 and 40 end 15 into the
	// second. The >= also steps past a repeated point, whose segment has no length.
	while (SegmentProgress >= length) {
		SegmentProgress -= length;
		Route.pop_back();
		if (Looping && Route.size() <= 1) {
			// The node stands on the last point, C. Refilling gives C, B, A and the added C at the
			// back, so the next segment runs from C to A.
			Route = PathPoints;
			Route.push_back(PathPoints.front());
		}
		if (Route.size() <= 1) {
			// Only one point is left, so isMoving is already false when the handlers run, and one
			// of them may start a new route; nothing here may touch Route after the event.
			placeAt(Route.back());
			setChildrenState(stopStateName(), nullptr);
			sendToParent<CEventNodeStateDone>(this, FinishName);
			return;
		}
		segment = currentSegment();
		length = segment.getLength();
		setDirection(segment);
		// a direction state's handler may have stopped the route
		if (Route.size() < 2)
			return;
	}
	segment.normalize();
	placeAt(Route.back() + segment * SegmentProgress);
}

void GPathMovableNode::stop()
{
	if (Route.size() < 2)
		return;
	// Emptied before the state changes, so that handlers find the node no longer moving.
	std::vector<irr::core::vector2df>().swap(Route);
	setChildrenState(stopStateName(), nullptr);
}

void GPathMovableNode::setDirection(const irr::core::vector2df& heading)
{
	Direction = directionNameForHeading(heading);
	if (!Direction.isEmpty())
		setChildrenState(Direction, nullptr);
}

void GPathMovableNode::setTrafficController(ITrafficController* controller, bool priority)
{
	// the new one is held before the old one goes
	const CSmartPointer<ITrafficController> next(controller);
	if (TrafficController) {
		const CSmartPointer<ITrafficController> previous = TrafficController;
		// Cleared before unregisterCar, so that a call back into this node finds no controller.
		// Passing the same controller again leaves and rejoins it, with the new priority.
		TrafficController = nullptr;
		previous->unregisterCar(this);
	}
	TrafficController = next;
	if (TrafficController)
		TrafficController->registerCar(this, priority);
}

void GPathMovableNode::placeAt(const irr::core::vector2df& point)
{
	setPosition(irr::core::vector3df(point.X, point.Y, point.Y));
}

} // namespace quellbay
