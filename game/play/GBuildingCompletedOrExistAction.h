#pragma once

#include "engine/core/CSmartPointer.h"
#include "game/play/GTutorialAction.h"

namespace quellbay {

class GConstructionFinishedEvent;

// As the completed-building wait, over "BuildingTypes", and also done as soon
// as the player owns such a building: each update asks the target.
class GBuildingCompletedOrExistAction : public GTutorialAction
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	void activate(korvix::IEventListener* target) override;
	void update(int32_t elapsedMs) override;
	bool isCompleted() const override { return Completed; }
	void read(korvix::io::IXMLReader* reader) override;

private:
	bool onConstructionFinished(GConstructionFinishedEvent* event);

	std::vector<korvix::NameId> BuildingTypes;
	korvix::CSmartPointer<korvix::IEventListener> Target;
	bool Completed = false;
};

} // namespace quellbay
