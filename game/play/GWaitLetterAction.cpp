/*
 * Completes on the first letter request and stays completed; returning true would eat the request.
 */
#include "game/play/GWaitLetterAction.h"

#include "game/level/GGameEvents.h"

namespace quellbay {

KORVIX_EVENT_MAP(GWaitLetterAction, GTutorialAction, map.on(GLetterRequestEvent::TypeId, &GWaitLetterAction::onLetterRequest))

bool GWaitLetterAction::onLetterRequest(GGameEvent*)
{
	Completed = true;
	return false;
}

} // namespace quellbay
