#include "game/level/GRandomEvent.h"

#include "engine/core/CTimerManager.h"

namespace quellbay {

void GRandomEvent::start(korvix::IEventListener* listener, korvix::CTimerManager* timers)
{
	Listener = listener;
	if (getTimerManager() != timers)
		setTimerManager(timers);
}

void GRandomEvent::stop()
{
	Listener = nullptr;
	setTimerManager(nullptr);
}

} // namespace quellbay
