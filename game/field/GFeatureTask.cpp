/*
 * Keeps a place busy while one of its features is active. The constructor activates the feature on
 * the place, which then owns the timing; update polls its state and, once it is no longer active,
 * frees the place and posts the stop event.
 */
#include "game/field/GFeatureTask.h"

#include "game/field/GBuildingNode.h"
#include "game/field/GFeatureState.h"
#include "game/level/GGameEvents.h"

namespace quellbay {

using namespace korvix;

GFeatureTask::GFeatureTask(GGameLevelScene* level, GBuildingNode* place, BaseNode* cargoLayer,
	TemplateCollectionNode* templates, int32_t index)
	: GBuildingTask(place, level, cargoLayer), Index(index)
{
	listenToPlace();
	listenToCargoLayer();
	Configuration = place ? place->getConfiguration() : nullptr;
	showProgressBar(templates);
	if (place)
		place->activateFeature(index);
}

float GFeatureTask::getProgress() const
{
	return getPlace() ? 1.f - getPlace()->getFeatureProgress(Index) : 0.f;
}

bool GFeatureTask::update(uint32_t)
{
	if (Finished)
		return false;
	GBuildingNode* place = getPlace();
	if (place && place->getFeatureState(Index) == GFeatureState::ES_ACTIVE) {
		setProgressBarValue(getProgress());
		return true;
	}
	CSmartPointer<IEventListener> self(this);
	// Set before the calls below, so an update reached from them ends at the first test.
	Finished = true;
	removeProgressBar();
	CSmartPointer<GBuildingNode> held(place);
	if (held)
		held->setState(GBuildingNode::ES_IDLE, nullptr);
	postToLevel(new GFeatureStoppedEvent(held.get(), Index));
	return false;
}

} // namespace quellbay
