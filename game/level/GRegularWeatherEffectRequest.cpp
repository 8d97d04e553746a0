/*
 * Adds the weather part to the repeating event: it reads the duration range and puts both ends
 * into the request without drawing a duration here.
 */
#include "game/level/GRegularWeatherEffectRequest.h"

#include "game/level/GGameEvents.h"
#include "game/level/GRandomEventAttributes.h"

namespace quellbay {

void GRegularWeatherEffectRequest::readRequest(korvix::io::IXMLReader* reader)
{
	DurationTimeRange = readTimeRange(reader, L"DurationTimeRange");
}

korvix::CEvent* GRegularWeatherEffectRequest::createRequest() const
{
	return new GWeatherRequestEvent(DurationTimeRange.Minimum, DurationTimeRange.Maximum);
}

} // namespace quellbay
