/*
 * Drives a repeating event with two countdowns, one to the next request and one to the end of the
 * event. Reading fills the ranges, starting draws the times from them, and each tick counts both
 * down.
 */
#include "game/level/GRegularRandomEvent.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "game/level/GRandomEventAttributes.h"

#include <string>

namespace quellbay {

bool GRegularRandomEvent::onTick(uint32_t milliseconds)
{
	// Neither countdown moves during a pause, so the event's end is put off as well.
	if (isPaused())
		return true;
	// Checked before the request: a tick that uses up the lifetime posts nothing, even if a
	// request was due.
	if (Lifetime > 0) {
		Lifetime = countDown(Lifetime, milliseconds);
		if (Lifetime <= 0)
			return false;
	}
	Countdown = countDown(Countdown, milliseconds);
	// A countdown of exactly 0 still waits for the next tick.
	if (Countdown >= 0)
		return true;
	if (getListener())
		postRequest();
	// Drawn even without a listener; time overshot by the last tick is not carried over.
	Countdown = PeriodRange.draw();
	return true;
}

void GRegularRandomEvent::start(korvix::IEventListener* listener, korvix::CTimerManager* timers)
{
	Countdown = (FirstTimeRange.isSet() ? FirstTimeRange : PeriodRange).draw();
	if (LastTimeRange.isSet())
		Lifetime = LastTimeRange.draw();
	GRandomEvent::start(listener, timers);
}

void GRegularRandomEvent::read(korvix::io::IXMLReader* reader)
{
	FirstTimeRange = readTimeRange(reader, L"FirstTimeRange");
	LastTimeRange = readTimeRange(reader, L"LastTimeRange");
	PeriodRange = readTimeRange(reader, L"PeriodRange");
	if (!PeriodRange.isSet()) {
		const std::string line = "Random events: " + korvix::toUtf8(reader->getAttributeValue(L"Type")) +
			" has no PeriodRange and fires on every tick";
		korvix::getLogger()->log(line.c_str(), korvix::ELL_WARNING);
	}
	readRequest(reader);
}

} // namespace quellbay
