#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/scene/BaseNode.h"
#include "game/actors/ITrafficController.h"
#include "game/app/GameTypeIds.h"

#include <vector2d.h>
#include <vector>

namespace quellbay {

// Travels a polyline at a constant speed when its owner advances it, keeping z
// equal to y (lower figures in front) and showing its heading through the
// children's direction states: "Start" and the first direction on start, a
// direction for each segment entered, "Stop" at the end, where the parent is
// sent one state-done event with the finish name. A looping route heads from
// its last point straight back to its first and never ends.
class GPathMovableNode : public korvix::BaseNode
{
	KORVIX_NODE_TYPE(GPathMovableNode, EGT_PATH_MOVABLE_NODE, BaseNode)
public:
	explicit GPathMovableNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GPathMovableNode() override;

	// From the first point to the last (the last to the first when reversed).
	// Refuses, with a log line, fewer than two points and a looping route of
	// no length (it would go round without moving for ever).
	bool start(const std::vector<irr::core::vector2df>& points, korvix::NameId finishName, bool reverse, bool loop);
	// On by elapsed x velocity / 1000 pixels; what is left over after a point
	// carries into the next segments of the same call.
	void advance(uint32_t elapsedMs);
	// Abandons a route under way: children in "Stop", no event.
	void stop();
	// Two points or more left: the node is under way.
	bool isMoving() const { return Route.size() >= 2; }
	// The route points still ahead, the one just left included (2: on the last segment).
	size_t getPointsLeft() const { return Route.size(); }
	// The direction name for the heading into the children (none: unchanged).
	virtual void setDirection(const irr::core::vector2df& heading);
	korvix::NameId getDirection() const { return Direction; }

	// Leaves the controller it had and joins this one (null: none).
	void setTrafficController(ITrafficController* controller, bool priority);
	ITrafficController* getTrafficController() const { return TrafficController.get(); }

	// pixels per second; owners may change it under way
	float getVelocity() const { return Velocity; }
	void setVelocity(float velocity) { Velocity = velocity; }
	korvix::NameId getFinishName() const { return FinishName; }
	bool isLooping() const { return Looping; }
	float getSegmentProgress() const { return SegmentProgress; }
	// The points still ahead, last-first: back() is the point left, the one
	// before it the target.
	const std::vector<irr::core::vector2df>& getRoute() const { return Route; }

private:
	void placeAt(const irr::core::vector2df& point);
	irr::core::vector2df currentSegment() const { return Route[Route.size() - 2] - Route.back(); }

	korvix::CSmartPointer<ITrafficController> TrafficController;
	float Velocity = 100.f;
	korvix::NameId FinishName;
	std::vector<irr::core::vector2df> Route;
	std::vector<irr::core::vector2df> PathPoints;
	bool Looping = false;
	float SegmentProgress = 0.f;
	korvix::NameId Direction;
};

} // namespace quellbay
