/*
 * Supplies the sell-building request that the base action posts on update, handing both by-value
 * name lists on to the event without a second copy.
 */
#include "game/play/GGenerateSellBuildingRequestAction.h"

#include "game/level/GGameEvents.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GGenerateSellBuildingRequestAction, GGenerateRequestAction, (void)map)

CEvent* GGenerateSellBuildingRequestAction::createRequest(std::vector<NameId> buildingTypes, std::vector<NameId> placeNames) const
{
	return new GSellBuildingRequestEvent(std::move(buildingTypes), std::move(placeNames));
}

} // namespace quellbay
