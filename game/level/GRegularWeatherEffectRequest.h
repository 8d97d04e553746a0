#pragma once

#include "game/level/GRegularRandomEvent.h"
#include "game/level/GTimeRange.h"

namespace quellbay {

// Asks the level again and again for a weather effect lasting a time drawn
// from DurationTimeRange.
class GRegularWeatherEffectRequest : public GRegularRandomEvent
{
public:
	const GTimeRange& getDurationTimeRange() const { return DurationTimeRange; }

protected:
	void readRequest(korvix::io::IXMLReader* reader) override;
	korvix::CEvent* createRequest() const override;

private:
	GTimeRange DurationTimeRange;
};

} // namespace quellbay
