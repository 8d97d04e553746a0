#pragma once

#include "game/play/GTutorialAction.h"

namespace korvix {
class CEventControlActivated;
}

namespace quellbay {

class GConstructionFinishedEvent;

// Waits for a construction or upgrade of one of "Buildings" to finish; only the
// abort button is refused meanwhile, so the player cannot cancel the work.
class GBuildingCompletedAction : public GTutorialAction
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	bool isCompleted() const override { return Completed; }
	void read(korvix::io::IXMLReader* reader) override;

private:
	bool onConstructionFinished(GConstructionFinishedEvent* event);
	bool onControlActivated(korvix::CEventControlActivated* event);

	std::vector<korvix::NameId> Buildings;
	bool Completed = false;
};

// The Name of the current configuration of the place a construction finished
// on; empty without a place or configuration.
korvix::NameId finishedBuildingName(const GConstructionFinishedEvent* event);

} // namespace quellbay
