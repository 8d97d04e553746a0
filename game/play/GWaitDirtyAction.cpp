/*
 * Completes on the first dirty-building request and stays completed; returning true would eat the
 * request.
 */
#include "game/play/GWaitDirtyAction.h"

#include "game/level/GGameEvents.h"

namespace quellbay {

KORVIX_EVENT_MAP(GWaitDirtyAction, GTutorialAction, map.on(GDirtyBuildingRequestEvent::TypeId, &GWaitDirtyAction::onDirtyRequest))

bool GWaitDirtyAction::onDirtyRequest(GGameEvent*)
{
	Completed = true;
	return false;
}

} // namespace quellbay
