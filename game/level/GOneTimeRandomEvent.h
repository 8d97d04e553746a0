#pragma once

#include "game/level/GRandomEvent.h"
#include "game/level/GTimeRange.h"

namespace quellbay {

// Posts its request once, when a delay drawn from TimeRange has run out (at
// 0 or less); a new start arms it again.
class GOneTimeRandomEvent : public GRandomEvent
{
public:
	bool onTick(uint32_t milliseconds) override;
	void start(korvix::IEventListener* listener, korvix::CTimerManager* timers) override;
	// "TimeRange", then the request's attributes.
	void read(korvix::io::IXMLReader* reader) override;

	const GTimeRange& getTimeRange() const { return TimeRange; }
	int32_t getCountdown() const { return Countdown; }

private:
	int32_t Countdown = 0;
	GTimeRange TimeRange;
};

} // namespace quellbay
