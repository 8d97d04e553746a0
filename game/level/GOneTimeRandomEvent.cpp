/*
 * Counts a drawn delay down by the elapsed time and posts one request; onTick gives false once the
 * delay is over.
 */
#include "game/level/GOneTimeRandomEvent.h"

#include "game/level/GRandomEventAttributes.h"

namespace quellbay {

bool GOneTimeRandomEvent::onTick(uint32_t milliseconds)
{
	if (isPaused())
		return true;
	Countdown = countDown(Countdown, milliseconds);
	if (Countdown > 0)
		return true;
	if (getListener())
		postRequest();
	return false;
}

void GOneTimeRandomEvent::start(korvix::IEventListener* listener, korvix::CTimerManager* timers)
{
	// Drawn anew at every start, before the timer manager is joined.
	Countdown = TimeRange.draw();
	GRandomEvent::start(listener, timers);
}

void GOneTimeRandomEvent::read(korvix::io::IXMLReader* reader)
{
	TimeRange = readTimeRange(reader, L"TimeRange");
	readRequest(reader);
}

} // namespace quellbay
