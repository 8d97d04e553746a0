#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "engine/scene/SceneEvents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvix {
class BaseNode;
class BaseProgressBarNode;
class CEvent;
class TemplateCollectionNode;
} // namespace korvix

namespace quellbay {

class GBuildingNode;
class GGameLevelScene;

// A timed job on a building place. The level holds it in its task list and
// updates it on every simulation tick until update answers false.
class GBuildingTask : public korvix::IEventListener
{
	KORVIX_DECLARE_EVENT_MAP();

public:
	// place: the place the job runs on, held until the task leaves it. The
	// level is borrowed: it owns its tasks and lets them go first.
	explicit GBuildingTask(GBuildingNode* place = nullptr, GGameLevelScene* level = nullptr,
		korvix::BaseNode* cargoLayer = nullptr);
	~GBuildingTask() override;

	// How far the job is, 0 to 1.
	virtual float getProgress() const = 0;
	// Advances the job; false when it is finished.
	virtual bool update(uint32_t elapsedMs) = 0;
	// Ends the job early; the cleanup happens on the next update.
	virtual void abort() {}
	// Run first when the task leaves: a class lets go of what it holds beyond the base's.
	virtual void onLeave() {}

	// Done with the place: it leaves the post-listeners of the place and the
	// cargo layer, takes its bar and the figures it made off their parents and
	// the place forgets it. Also run by the destructor; idempotent.
	void leave();
	GBuildingNode* getPlace() const { return Place.get(); }
	korvix::BaseNode* getCargoLayer() const { return CargoLayer.get(); }
	korvix::BaseProgressBarNode* getProgressBar() const { return ProgressBar.get(); }

protected:
	// After their own handlers, the place's and the cargo layer's events
	// reach the task (either may be left out).
	void listenToPlace();
	void listenToCargoLayer();
	// The end of a state or a route on a node the task listens to.
	virtual void onNodeStateDone(korvix::BaseNode* node, korvix::NameId state);

	// Handed to the level's own handlers, then on upward; the reference is taken over.
	void postToLevel(korvix::CEvent* event);
	// The place's children enter the state; nothing without a place. The place
	// is held across the call: a state that ends at once may let it go.
	void setPlaceChildrenState(const std::string& name);
	GGameLevelScene* getLevel() const { return Level; }
	// The level configuration's BuildTimeM, read anew on every call (1 without one).
	float getBuildTimeMultiplier() const;

	// "ProgressBarOverBuilding" over the place, shown at 0 of 0..1; nothing without the template.
	void showProgressBar(korvix::TemplateCollectionNode* templates);
	void setProgressBarValue(float value);
	void removeProgressBar();

	// A figure the task made: taken off its parent when the task leaves.
	void keepClone(korvix::BaseNode* clone);
	void removeClone(korvix::BaseNode* clone);

private:
	bool onStateDone(korvix::CEventNodeStateDone* event);

	korvix::CSmartPointer<GBuildingNode> Place;
	korvix::CSmartPointer<korvix::BaseNode> CargoLayer;
	GGameLevelScene* Level = nullptr;
	korvix::CSmartPointer<korvix::BaseProgressBarNode> ProgressBar;
	std::vector<korvix::CSmartPointer<korvix::BaseNode>> Clones;
	bool ListensToPlace = false;
	bool ListensToCargoLayer = false;
};

// Takes a node off its parent, if it has one.
void removeFromParent(korvix::BaseNode* node);

} // namespace quellbay
