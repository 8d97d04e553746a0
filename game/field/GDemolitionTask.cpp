/*
 * Carries a demolition from the bus drive to the finish events, one step per update. advanceBus
 * moves VisitState up to arrival; update then turns arrival into working, shows the destroy look,
 * counts Remaining down and posts the results to the level. Both the normal end and an abort set
 * VisitState to EVS_FINISHED, and from then on update returns false without touching the place.
 */
#include "game/field/GDemolitionTask.h"

#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/field/GTaskSound.h"
#include "game/level/GGameEvents.h"

#include <string>

namespace quellbay {

using namespace korvix;

GDemolitionTask::GDemolitionTask(GGameLevelScene* level, GBuildingNode* place, BaseNode* cargoLayer,
	TemplateCollectionNode* templates, GLevelPath* carPath)
	: GBusVisitTask(level, place, cargoLayer, carPath)
{
	listenToCargoLayer();
	listenToPlace();
	Configuration = place ? place->getConfiguration() : nullptr;
	const GLevelConfiguration* levelConfiguration = level ? level->getLevelConfiguration() : nullptr;
	if (!levelConfiguration && place)
		levelConfiguration = place->getLevelConfiguration();
	Workers = Configuration ? Configuration->getDestroyWorkersCost(levelConfiguration) : 0;
	Remaining = Configuration ? Configuration->getDestroyTime() : 0.f;
	if (!startBus(templates, 140.f, true))
		StartSound = playTaskCue("Destroying");
	showProgressBar(templates);
	setPlaceChildrenState("Done");
}

GDemolitionTask::~GDemolitionTask() { stopStartSound(); }

float GDemolitionTask::getProgress() const
{
	const float total = Configuration ? Configuration->getDestroyTime() : 0.f;
	// A total of 0 counts as done instead of being divided by. With a total of 4000 and 1000
	// remaining the result is 0.75.
	return total > 0.f ? (total - Remaining) / total : 1.f;
}

std::string GDemolitionTask::settingSuffix() const
{
	const GLevelConfiguration* configuration = getLevel() ? getLevel()->getLevelConfiguration() : nullptr;
	if (!configuration && getPlace())
		configuration = getPlace()->getLevelConfiguration();
	return std::to_string(configuration ? configuration->getSettingIndex() : 1);
}

void GDemolitionTask::stopStartSound()
{
	// The member is cleared before the cue is stopped, so a second call finds null and does
	// nothing; the local pointer keeps the cue alive for the stop.
	CSmartPointer<CSoundCue> sound(StartSound);
	StartSound = nullptr;
	if (sound)
		sound->stop(1000);
}

bool GDemolitionTask::update(uint32_t elapsedMs)
{
	if (VisitState == EVS_FINISHED)
		return false;
	// Holds a reference to this task, so a handler reached from here cannot destroy it before
	// update returns.
	CSmartPointer<IEventListener> self(this);
	advanceBus(elapsedMs);
	// Moving straight on to EVS_WORKING makes this block run once. The same call then goes on to
	// the countdown below.
	if (VisitState == EVS_ARRIVED) {
		VisitState = EVS_WORKING;
		if (CSmartPointer<GBuildingNode> place{getPlace()}) {
			place->setTemplateNameId(NameId("BuildingPlace"));
			setPlaceChildrenState("DestroySetting" + settingSuffix());
			setPlaceChildrenState("Destroy");
			place->setWorkersText(Workers);
			if (place->isFocused())
				place->playActivitySound();
		}
	} else {
		stepAfterWorkStarted();
	}
	if (VisitState > EVS_DRIVING && VisitState < EVS_FINISHED) {
		Remaining -= static_cast<float>(elapsedMs) * getBuildTimeMultiplier();
		// Reaching exactly 0 does not end the job: with 50 left, a step of 50 shows a full bar and
		// the next step finishes.
		if (Remaining < 0.f) {
			Remaining = 0.f;
			VisitState = EVS_FINISHED;
			removeProgressBar();
			stopStartSound();
			CSmartPointer<GBuildingNode> place(getPlace());
			if (place)
				place->stopActivitySound();
			setPlaceChildrenState("DoneSetting" + settingSuffix());
			setPlaceChildrenState("Done");
			postToLevel(new GDemolitionFinishedEvent(place.get()));
			postToLevel(new GResourcesReturnedEvent(place.get(), 0.f, Workers));
			if (place)
				place->setWorkersText(0);
		} else {
			setProgressBarValue(getProgress());
		}
	}
	return VisitState != EVS_FINISHED;
}

void GDemolitionTask::abort()
{
	CSmartPointer<GBuildingNode> place(getPlace());
	CSmartPointer<GBuildingConfiguration> previous(place ? place->getPreviousConfiguration() : nullptr);
	if (!previous || VisitState == EVS_FINISHED)
		return;
	CSmartPointer<IEventListener> self(this);
	removeBus();
	// Set before the place is switched back, so an update or a second abort reached from those
	// calls returns at once.
	VisitState = EVS_FINISHED;
	place->setConfiguration(previous.get(), true);
	place->setTemplateNameId(previous->getName());
	place->setWorkersText(0);
	place->setState(GBuildingNode::ES_IDLE, nullptr);
	place->stopActivitySound();
	stopStartSound();
	// The workers go back as at a normal end, but no GDemolitionFinishedEvent is posted, so the
	// level records no demolition.
	postToLevel(new GResourcesReturnedEvent(place.get(), 0.f, Workers));
}

} // namespace quellbay
