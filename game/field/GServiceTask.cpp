/*
 * Counts a trip time down in update, moves the bar along with it and posts GFeatureReadyEvent once
 * the time has run below 0.
 */
#include "game/field/GServiceTask.h"

#include "game/field/GBuildingNode.h"
#include "game/level/GGameEvents.h"

namespace quellbay {

using namespace korvix;

GServiceTask::GServiceTask(GGameLevelScene* level, GBuildingNode* place, TemplateCollectionNode* templates)
	: GBuildingTask(place, level)
{
	Configuration = place ? place->getConfiguration() : nullptr;
	showProgressBar(templates);
	Remaining = Configuration ? Configuration->getServiceTripTime() : 0.f;
}

float GServiceTask::getProgress() const
{
	const float trip = Configuration ? Configuration->getServiceTripTime() : 0.f;
	return trip > 0.f ? (trip - Remaining) / trip : 1.f;
}

bool GServiceTask::update(uint32_t elapsedMs)
{
	if (Finished)
		return false;
	Remaining -= static_cast<float>(elapsedMs);
	if (Remaining >= 0.f) {
		setProgressBarValue(getProgress());
		return true;
	}
	// Keeps the task alive through the event, whose handlers may let go of it.
	CSmartPointer<IEventListener> self(this);
	Remaining = 0.f;
	// Set before the event goes out, so a nested or later update returns false and posts nothing
	// twice.
	Finished = true;
	removeProgressBar();
	// the flag tells the level that this ends the trip, not a recharge
	postToLevel(new GFeatureReadyEvent(getPlace(), true));
	return false;
}

} // namespace quellbay
