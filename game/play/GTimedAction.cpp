/*
 * Counts the time read from "Time" down with each update and is complete at zero or below.
 */
#include "game/play/GTimedAction.h"

#include "engine/io/IXMLReader.h"

namespace quellbay {

KORVIX_EVENT_MAP(GTimedAction, GTutorialAction, (void)map)

void GTimedAction::update(int32_t elapsedMs)
{
	// Stops once the value is not positive: from 100 with updates of 40 it goes 60, 20, -20 and
	// stays there.
	if (RemainingMs > 0)
		RemainingMs -= elapsedMs;
}

void GTimedAction::read(korvix::io::IXMLReader* reader) { RemainingMs = reader->getAttributeValueAsInt(L"Time", 0); }

} // namespace quellbay
