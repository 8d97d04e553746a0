/*
 * Supplies the broken-building request that the base action posts, moving the two name lists it
 * receives by value into the new event.
 */
#include "game/play/GGenerateBrokenBuildingRequestAction.h"

#include "game/level/GGameEvents.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GGenerateBrokenBuildingRequestAction, GGenerateRequestAction, (void)map)

CEvent* GGenerateBrokenBuildingRequestAction::createRequest(std::vector<NameId> buildingTypes, std::vector<NameId> placeNames) const
{
	return new GBrokenBuildingRequestEvent(std::move(buildingTypes), std::move(placeNames));
}

} // namespace quellbay
