/*
 * Supplies the dirty-building request for the base action's update; the name lists arrive by
 * value, so moving them leaves the action's own intact.
 */
#include "game/play/GGenerateDirtyBuildingRequestAction.h"

#include "game/level/GGameEvents.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GGenerateDirtyBuildingRequestAction, GGenerateRequestAction, (void)map)

CEvent* GGenerateDirtyBuildingRequestAction::createRequest(std::vector<NameId> buildingTypes, std::vector<NameId> placeNames) const
{
	return new GDirtyBuildingRequestEvent(std::move(buildingTypes), std::move(placeNames));
}

} // namespace quellbay
