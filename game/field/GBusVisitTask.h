#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/actors/GPathMovableNode.h"
#include "game/field/GBuildingTask.h"
#include "game/level/GLevelPath.h"

#include <vector2d.h>
#include <vector>

namespace quellbay {



// A job a crew comes to by bus: the bus drives the car path to the place, the
// work starts when it arrives (at once without a bus), and it drives off again
// while the work goes on.
class GBusVisitTask : public GBuildingTask
{
public:
	enum EVisitState
	{
		EVS_DRIVING = 1,
		EVS_ARRIVED = 2,
		EVS_WORKING = 3,
		EVS_WORKED = 4,
		EVS_LEAVING = 5,
		EVS_GONE = 6,
		EVS_FINISHED = 7
	};

	int32_t getVisitState() const { return VisitState; }
	GPathMovableNode* getBus() const { return Bus.get(); }

protected:
	GBusVisitTask(GGameLevelScene* level, GBuildingNode* place, korvix::BaseNode* cargoLayer, GLevelPath* carPath);

	// A "Bus" clone on the car path (two points or more) towards the place:
	// true when it drives; otherwise the visit is at its arrival already.
	bool startBus(korvix::TemplateCollectionNode* templates, float velocity, bool asPriorityTraffic);
	void advanceBus(uint32_t elapsedMs);
	// The steps after the work started: 3 to 4, 4 to the bus leaving (5) or
	// gone (6), at 6 the bus taken away.
	void stepAfterWorkStarted();
	// The bus back the way it came, to "MovingFrom"; false without a bus.
	bool driveBusBack();
	void removeBus();
	void onNodeStateDone(korvix::BaseNode* node, korvix::NameId state) override;

	int32_t VisitState = 0;

private:
	std::vector<irr::core::vector2df> pathPoints() const;

	korvix::CSmartPointer<GLevelPath> CarPath;
	korvix::CSmartPointer<GPathMovableNode> Bus;
};

} // namespace quellbay
