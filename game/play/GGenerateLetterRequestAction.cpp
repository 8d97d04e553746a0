/*
 * Supplies the letter request for the base action, adding a money range of 1.5 to 2.0 and a wait
 * range whose two ends are equal, so the wait does not vary.
 */
#include "game/play/GGenerateLetterRequestAction.h"

#include "game/level/GGameEvents.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GGenerateLetterRequestAction, GGenerateRequestAction, (void)map)

CEvent* GGenerateLetterRequestAction::createRequest(std::vector<NameId> buildingTypes, std::vector<NameId> placeNames) const
{
	return new GLetterRequestEvent(std::move(buildingTypes), std::move(placeNames),
		irr::core::vector2df(MoneyMinimum, MoneyMaximum), irr::core::vector2df(WaitMs, WaitMs));
}

} // namespace quellbay
