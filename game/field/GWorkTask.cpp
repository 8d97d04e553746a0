/*
 * Adds scaled time to Elapsed while the bus visit is past driving, until Total is reached. Derived
 * classes can extend the start, finish and abort hooks, which here only deal with the activity
 * sound. Both endings set EVS_FINISHED before they call out and hand back the workers, but only
 * abort returns the materials too.
 */
#include "game/field/GWorkTask.h"

#include "game/field/GBuildingNode.h"
#include "game/level/GGameEvents.h"

namespace quellbay {

using namespace korvix;

GWorkTask::GWorkTask(GGameLevelScene* level, GBuildingNode* place, BaseNode* cargoLayer,
	TemplateCollectionNode* templates, GLevelPath* carPath, float materials, int32_t workers)
	: GBusVisitTask(level, place, cargoLayer, carPath), Materials(materials), Workers(workers)
{
	listenToCargoLayer();
	listenToPlace();
	Configuration = place ? place->getConfiguration() : nullptr;
	// When startBus fails, the sound of a focused place starts here; otherwise onWorkStarted plays
	// it on arrival.
	if (!startBus(templates, 140.f, true) && place && place->isFocused())
		place->playActivitySound();
	showProgressBar(templates);
	Total = Configuration ? Configuration->getRepairTime() : 0.f;
}

float GWorkTask::getProgress() const { return Total > 0.f ? Elapsed / Total : 1.f; }

bool GWorkTask::update(uint32_t elapsedMs)
{
	if (VisitState == EVS_FINISHED)
		return false;
	CSmartPointer<IEventListener> self(this);
	advanceBus(elapsedMs);
	GBuildingNode* place = getPlace();
	if (VisitState == EVS_ARRIVED) {
		// moved first: what the start sets off may wait on it
		VisitState = EVS_WORKING;
		if (place)
			place->setWorkersText(Workers);
		onWorkStarted();
	} else {
		stepAfterWorkStarted();
	}
	// Relies on the order of the states; the update that finds the bus arrived is counted as well.
	if (VisitState > EVS_DRIVING && VisitState < EVS_FINISHED) {
		// With a multiplier of 0.5, an update of 16 ms adds 8.
		Elapsed += static_cast<float>(elapsedMs) * getBuildTimeMultiplier();
		if (Total <= Elapsed) {
			Elapsed = 0.f;
			VisitState = EVS_FINISHED;
			removeProgressBar();
			onWorkFinished();
			postToLevel(new GResourcesReturnedEvent(place, 0.f, Workers));
			if (getPlace())
				getPlace()->setWorkersText(0);
		} else {
			setProgressBarValue(getProgress());
		}
	}
	return VisitState != EVS_FINISHED;
}

void GWorkTask::abort()
{
	if (VisitState == EVS_FINISHED)
		return;
	CSmartPointer<IEventListener> self(this);
	VisitState = EVS_FINISHED;
	// Holds the place while its state changes and the hook and the event use it.
	CSmartPointer<GBuildingNode> place(getPlace());
	if (place) {
		place->setState(0, nullptr);
		place->setWorkersText(0);
	}
	onWorkAborted();
	postToLevel(new GResourcesReturnedEvent(place.get(), Materials, Workers));
}

void GWorkTask::onWorkStarted()
{
	if (getPlace() && getPlace()->isFocused())
		getPlace()->playActivitySound();
}

void GWorkTask::onWorkFinished()
{
	if (getPlace())
		getPlace()->stopActivitySound();
}

void GWorkTask::onWorkAborted()
{
	if (getPlace())
		getPlace()->stopActivitySound();
}

} // namespace quellbay
