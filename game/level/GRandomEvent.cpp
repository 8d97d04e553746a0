/*
 * Ties an event to its listener and timer manager, and posts the requests its subclasses create.
 */
#include "game/level/GRandomEvent.h"

#include "engine/core/CSmartPointer.h"
#include "engine/core/CTimerManager.h"
#include "game/level/GGameEventPosting.h"

#include <climits>

namespace quellbay {

void GRandomEvent::start(korvix::IEventListener* listener, korvix::CTimerManager* timers)
{
	Listener = listener;
	// A restart with the same manager keeps the registration.
	if (getTimerManager() != timers)
		setTimerManager(timers);
}

void GRandomEvent::stop()
{
	Listener = nullptr;
	setTimerManager(nullptr);
}

void GRandomEvent::postRequest()
{
	// the level's handler may stop and release its events
	korvix::CSmartPointer<GRandomEvent> hold(this);
	sendGameEvent(Listener, createRequest());
}

int32_t GRandomEvent::countDown(int32_t value, uint32_t elapsed)
{
	// In 64 bits -2,147,483,000 less 1,000 is exact; being below INT32_MIN, it is raised to
	// -2,147,483,648.
	const int64_t left = static_cast<int64_t>(value) - static_cast<int64_t>(elapsed);
	return left < INT32_MIN ? INT32_MIN : static_cast<int32_t>(left);
}

} // namespace quellbay
