/*
 * Runs the restoring of a place: a bus drives up, the crew works, and the build time counts down
 * to a finish event. Time is kept as work left, lowered by the elapsed ms times the current build
 * multiplier, so a changed speed counts from the next step. The place's "Restoring" animations are
 * retimed to match. An abort gives back materials and workers, a finished job the workers alone.
 */
#include "game/field/GRestoringTask.h"

#include "engine/scene/ControlNode.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/State.h"
#include "game/field/GBuildingNode.h"
#include "game/level/GGameEvents.h"

#include <cmath>

namespace quellbay {

using namespace korvix;

namespace {

void retimeStateOf(BaseNode* node, uint32_t lengthMs)
{
	State* restoring = node ? node->getState(NameId("Restoring")) : nullptr;
	if (!restoring)
		return;
	for (const CSmartPointer<Base>& animator : restoring->getAnimators()) {
		KeyFrame* frames = castIfKind<KeyFrame>(animator.get());
		// Only the second key moves; an animator with fewer than two is left alone.
		if (frames && frames->getFrames().size() > 1)
			frames->getFrames()[1].T = lengthMs;
	}
}

void retimeChildrenOf(BaseNode* node, uint32_t lengthMs)
{
	if (!node)
		return;
	for (uint32_t i = 0; i < node->getChildCount(); ++i)
		retimeStateOf(node->getChild(i), lengthMs);
}

} // namespace

GRestoringTask::GRestoringTask(GGameLevelScene* level, GBuildingNode* place, BaseNode* cargoLayer,
	TemplateCollectionNode* templates, GLevelPath* carPath, float materials, int32_t workers)
	: GBusVisitTask(level, place, cargoLayer, carPath), Materials(materials), Workers(workers)
{
	listenToCargoLayer();
	listenToPlace();
	Configuration = place ? place->getConfiguration() : nullptr;
	if (!startBus(templates, 140.f, true) && place)
		place->playActivitySound();
	showProgressBar(templates);
	Remaining = Configuration ? Configuration->getBuildTime() : 0.f;
	Speed = getBuildTimeMultiplier();
	retimeAnimation();
}

float GRestoringTask::getProgress() const
{
	const float total = Configuration ? Configuration->getBuildTime() : 0.f;
	// With a build time of 20000 and 5000 left this is 0.75; a build time of 0 counts as done.
	return total > 0.f ? (total - Remaining) / total : 1.f;
}

void GRestoringTask::retimeAnimation()
{
	GBuildingNode* place = getPlace();
	if (!place || !(Speed > 0.f))
		return;
	// 9000 of work at speed 1.5 gives 6000 ms; adding 0.5 before floor rounds to the nearest ms.
	const double length = std::floor(static_cast<double>(Remaining) / Speed + 0.5);
	// The negated test also catches NaN; a value beyond 32 bits must not reach the cast.
	if (!(length >= 0.0) || length > 4294967295.0)
		return;
	const auto lengthMs = static_cast<uint32_t>(length);
	retimeChildrenOf(place, lengthMs);
	retimeChildrenOf(place->getTemplateRoot(), lengthMs);
}

bool GRestoringTask::update(uint32_t elapsedMs)
{
	if (VisitState == EVS_FINISHED)
		return false;
	CSmartPointer<IEventListener> self(this);
	advanceBus(elapsedMs);
	if (VisitState == EVS_ARRIVED) {
		VisitState = EVS_WORKING;
		setPlaceChildrenState("Restoring");
		if (GBuildingNode* place = getPlace()) {
			place->setWorkersText(Workers);
			if (place->isFocused())
				place->playActivitySound();
		}
	} else {
		stepAfterWorkStarted();
	}
	// Relies on the order of the EVS values; the step that sees the arrival already counts as
	// work.
	if (VisitState > EVS_DRIVING && VisitState < EVS_FINISHED) {
		const float speed = getBuildTimeMultiplier();
		if (speed != Speed) {
			Speed = speed;
			retimeAnimation();
		}
		Remaining -= Speed * static_cast<float>(elapsedMs);
		// Exactly 0 left is not yet the end: a later step finishes.
		if (Remaining < 0.f) {
			Remaining = 0.f;
			VisitState = EVS_FINISHED;
			removeProgressBar();
			CSmartPointer<GBuildingNode> place(getPlace());
			postToLevel(new GRepairFinishedEvent(place.get()));
			postToLevel(new GResourcesReturnedEvent(place.get(), 0.f, Workers));
			if (place) {
				place->setWorkersText(0);
				place->stopActivitySound();
			}
		} else {
			setProgressBarValue(getProgress());
		}
	}
	return VisitState != EVS_FINISHED;
}

void GRestoringTask::abort()
{
	if (VisitState == EVS_FINISHED)
		return;
	CSmartPointer<IEventListener> self(this);
	// Set first, so a nested abort returns at once.
	VisitState = EVS_FINISHED;
	CSmartPointer<GBuildingNode> place(getPlace());
	if (place) {
		place->setState(GBuildingNode::ES_IDLE, nullptr);
		place->setProblem(GBuildingNode::EP_NEEDS_RESTORING);
		place->setChildrenState(NameId("CancelRestoring"), nullptr);
		place->setWorkersText(0);
	}
	postToLevel(new GResourcesReturnedEvent(place.get(), Materials, Workers));
}

} // namespace quellbay
