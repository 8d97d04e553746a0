#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"

#include <cstdint>

namespace quellbay {

class GBuildingNode;

// A timed job on a building place. The level holds it in its task list and
// updates it on every simulation tick until update answers false.
class GBuildingTask : public korvix::IEventListener
{
public:
	// place: the place the job runs on, held until the task leaves it.
	explicit GBuildingTask(GBuildingNode* place = nullptr);
	~GBuildingTask() override;

	// How far the job is, 0 to 1.
	virtual float getProgress() const = 0;
	// Advances the job; false when it is finished.
	virtual bool update(uint32_t elapsedMs) = 0;
	// Ends the job early; the cleanup happens on the next update.
	virtual void abort() {}

	// Done with the place: it leaves the place's post-listeners and the
	// place forgets it. Also run by the destructor; idempotent.
	void leave();
	GBuildingNode* getPlace() const { return Place.get(); }

private:
	korvix::CSmartPointer<GBuildingNode> Place;
};

} // namespace quellbay
