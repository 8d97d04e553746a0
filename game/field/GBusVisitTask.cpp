/*
 * Brings a bus along the car path and records the visit in VisitState. startBus clones and starts
 * it, advanceBus moves it, and the end of "MovingTo" marks the arrival. Moving on from arrived to
 * working is left to the derived class, after which repeated calls of stepAfterWorkStarted send
 * the bus off and take it away.
 */
#include "game/field/GBusVisitTask.h"

#include "engine/scene/TemplateCollectionNode.h"
#include "game/actors/GPathMovableNode.h"
#include "game/field/GCarTrafficController.h"
#include "game/field/GGameLevelScene.h"
#include "game/field/GTaskSound.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

GBusVisitTask::GBusVisitTask(GGameLevelScene* level, GBuildingNode* place, BaseNode* cargoLayer, GLevelPath* carPath)
	: GBuildingTask(place, level, cargoLayer), CarPath(carPath)
{
}

std::vector<irr::core::vector2df> GBusVisitTask::pathPoints() const
{
	std::vector<irr::core::vector2df> points;
	if (CarPath)
		for (const GLevelPathPoint& point : CarPath->getPoints())
			points.emplace_back(point.X, point.Y);
	return points;
}

bool GBusVisitTask::startBus(TemplateCollectionNode* templates, float velocity, bool asPriorityTraffic)
{
	// Set before the checks, so each early return leaves the visit at its arrival and the work
	// need not wait for a bus.
	VisitState = EVS_ARRIVED;
	const std::vector<irr::core::vector2df> points = pathPoints();
	BaseNode* cargoLayer = getCargoLayer();
	if (points.size() < 2 || !templates || !cargoLayer)
		return false;
	// The template's kind is checked before cloning, so a wrong one puts nothing on the cargo
	// layer.
	if (!nodeCast<GPathMovableNode>(templates->getTemplate(NameId("Bus"))))
		return false;
	BaseNode* clone = templates->getTemplate(NameId("Bus"))->clone(cargoLayer, nullptr);
	Bus = nodeCast<GPathMovableNode>(clone);
	if (!Bus) {
		removeFromParent(clone);
		return false;
	}
	keepClone(Bus.get());
	Bus->setVisible(true);
	if (asPriorityTraffic && getLevel())
		Bus->setTrafficController(getLevel()->getTraffic(), true);
	Bus->setVelocity(velocity);
	if (!Bus->start(points, NameId("MovingTo"), false, false)) {
		removeBus();
		return false;
	}
	if (asPriorityTraffic)
		playTaskCue("Bus");
	VisitState = EVS_DRIVING;
	return true;
}

void GBusVisitTask::advanceBus(uint32_t elapsedMs)
{
	// an arrival handled inside may take the bus away
	CSmartPointer<GPathMovableNode> bus(Bus);
	if (bus)
		bus->advance(elapsedMs);
}

// Takes one step per call. With a bus, 5 holds until "MovingFrom" ends and sets 6; without one the
// calls go 3, 4, 6.
void GBusVisitTask::stepAfterWorkStarted()
{
	switch (VisitState) {
	case EVS_WORKING:
		VisitState = EVS_WORKED;
		break;
	case EVS_WORKED:
		if (Bus) {
			// Set before the state starts: if that ends at once the handler sets EVS_GONE, which a
			// later assignment would overwrite.
			VisitState = EVS_LEAVING;
			CSmartPointer<GPathMovableNode> bus(Bus);
			bus->setState(NameId("MovingFrom"), nullptr, NameId());
		} else {
			VisitState = EVS_GONE;
		}
		break;
	case EVS_GONE:
		removeBus();
		break;
	default:
		break;
	}
}

// Reuses the same points with the reverse flag set and leaves VisitState to the caller.
bool GBusVisitTask::driveBusBack()
{
	if (!Bus)
		return false;
	return Bus->start(pathPoints(), NameId("MovingFrom"), true, false);
}

void GBusVisitTask::removeBus()
{
	CSmartPointer<GPathMovableNode> bus(Bus);
	Bus = nullptr;
	if (!bus)
		return;
	// The traffic controller keeps plain pointers to its cars, so the bus signs off before it can
	// be freed.
	bus->setTrafficController(nullptr, false);
	removeClone(bus.get());
}

// An arrival counts only while driving, so a late one cannot pull the visit back; a finished visit
// is not reopened by a departure.
void GBusVisitTask::onNodeStateDone(BaseNode* node, NameId state)
{
	if (!node || node != Bus.get())
		return;
	if (state == NameId("MovingTo") && VisitState == EVS_DRIVING)
		VisitState = EVS_ARRIVED;
	else if (state == NameId("MovingFrom") && VisitState < EVS_FINISHED)
		VisitState = EVS_GONE;
}

} // namespace quellbay
