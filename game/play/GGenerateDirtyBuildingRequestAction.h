#pragma once

#include "game/play/GGenerateRequestAction.h"

namespace quellbay {

// Asks the level for a dirty building among the matching places.
class GGenerateDirtyBuildingRequestAction : public GGenerateRequestAction
{
	KORVIX_DECLARE_EVENT_MAP()
protected:
	korvix::CEvent* createRequest(
		std::vector<korvix::NameId> buildingTypes, std::vector<korvix::NameId> placeNames) const override;
};

} // namespace quellbay
