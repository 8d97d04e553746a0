/*
 * Runs one bus visit as a state machine that handles a single state per update. Arrival starts the
 * countdown, its end posts GServiceFinishedEvent, and later updates send the bus back and remove
 * it. Remaining is loaded from the repair time, while the bar is measured against the serve time.
 */
#include "game/field/GServiceRepairTask.h"

#include "game/field/GBuildingNode.h"
#include "game/level/GGameEvents.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

GServiceRepairTask::GServiceRepairTask(GGameLevelScene* level, GBuildingNode* place, BaseNode* cargoLayer,
	TemplateCollectionNode* templates, GLevelPath* carPath)
	: GBusVisitTask(level, place, cargoLayer, carPath)
{
	listenToCargoLayer();
	listenToPlace();
	Configuration = place ? place->getConfiguration() : nullptr;
	startBus(templates, 180.f, false);
	showProgressBar(templates);
	Remaining = Configuration ? Configuration->getRepairTime() : 0.f;
}

float GServiceRepairTask::getProgress() const
{
	const float serve = Configuration ? Configuration->getServeTime() : 0.f;
	if (serve <= 0.f)
		return 1.f;
	// The two times can differ, hence the clamp: with a serve time of 10000, 12500 left gives
	// -0.25 and shows 0, while 4000 left gives 0.6.
	return std::min(1.f, std::max(0.f, (serve - Remaining) / serve));
}

bool GServiceRepairTask::update(uint32_t elapsedMs)
{
	if (VisitState == EVS_FINISHED)
		return false;
	CSmartPointer<IEventListener> self(this);
	advanceBus(elapsedMs);
	switch (VisitState) {
	case EVS_ARRIVED:
		VisitState = EVS_WORKING;
		break;
	case EVS_WORKING:
		Remaining -= static_cast<float>(elapsedMs);
		// Exactly 0 left still counts as work; the next update with time in it ends the visit.
		if (Remaining < 0.f) {
			Remaining = 0.f;
			VisitState = EVS_WORKED;
			removeProgressBar();
			postToLevel(new GServiceFinishedEvent(getPlace()));
		} else {
			setProgressBarValue(getProgress());
		}
		break;
	case EVS_WORKED:
		// moved first: a bus that cannot start again reports nothing
		VisitState = EVS_LEAVING;
		if (!driveBusBack())
			VisitState = EVS_GONE;
		break;
	case EVS_GONE:
		VisitState = EVS_FINISHED;
		removeBus();
		break;
	default:
		break;
	}
	return VisitState != EVS_FINISHED;
}

} // namespace quellbay
