#pragma once

#include "game/level/GRandomEvent.h"
#include "game/level/GTimeRange.h"

namespace quellbay {

// Posts its request each time a delay runs below 0: the first drawn from
// FirstTimeRange (PeriodRange when that is not set), the next ones from
// PeriodRange. A lifetime drawn from LastTimeRange ends it; without one it
// runs until stopped.
class GRegularRandomEvent : public GRandomEvent
{
public:
	bool onTick(uint32_t milliseconds) override;
	void start(korvix::IEventListener* listener, korvix::CTimerManager* timers) override;
	// "FirstTimeRange", "LastTimeRange", "PeriodRange", then the request's
	// attributes. Without a PeriodRange the event fires on every tick, which
	// is logged.
	void read(korvix::io::IXMLReader* reader) override;

	const GTimeRange& getFirstTimeRange() const { return FirstTimeRange; }
	const GTimeRange& getLastTimeRange() const { return LastTimeRange; }
	const GTimeRange& getPeriodRange() const { return PeriodRange; }
	int32_t getCountdown() const { return Countdown; }
	// ms left; 0 or less: unlimited.
	int32_t getLifetime() const { return Lifetime; }

private:
	int32_t Countdown = 0;
	int32_t Lifetime = 0;
	GTimeRange FirstTimeRange;
	GTimeRange LastTimeRange;
	GTimeRange PeriodRange;
};

} // namespace quellbay
