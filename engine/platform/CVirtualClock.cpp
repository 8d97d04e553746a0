/*
 * Derives a settable, stoppable time from a real-time source by keeping an offset to it. Reads
 * between two ticks give the same value, because only tick and setTime refresh StaticRealTime
 * after construction.
 */
#include "engine/platform/CVirtualClock.h"

namespace korvix {

CVirtualClock::CVirtualClock(platform::ISystemClock* source) : Source(source)
{
	StaticRealTime = Source->getRealTime();
	Offset = StaticRealTime;
}

void CVirtualClock::tick() { StaticRealTime = Source->getRealTime(); }

uint32_t CVirtualClock::getRealTime() const { return Source->getRealTime(); }

uint32_t CVirtualClock::getTime() const { return Stopped ? TimeWhenStopped : StaticRealTime - Offset; }

void CVirtualClock::setTime(uint32_t time)
{
	StaticRealTime = Source->getRealTime();
	Offset = StaticRealTime - time;
	TimeWhenStopped = time;
}

void CVirtualClock::start()
{
	if (!Stopped)
		return;
	Stopped = false;
	// Moves Offset past the pause: stopped at 500 and started at real time 4000, Offset becomes
	// 3500 and the time goes on from 500.
	setTime(TimeWhenStopped);
}

void CVirtualClock::stop()
{
	if (Stopped)
		return;
	// Must come before Stopped is set, since getTime would then answer the old TimeWhenStopped.
	TimeWhenStopped = getTime();
	Stopped = true;
}

} // namespace korvix
