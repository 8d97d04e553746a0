#include "game/app/GSteppedClock.h"

#include <algorithm>
#include <thread>

namespace quellbay {

void GSteppedClock::sleep(uint32_t milliseconds)
{
	if (milliseconds == 0)
		return;
	Now += static_cast<uint32_t>(Speed) * 10u;
	std::this_thread::yield();
}

void GSteppedClock::setSpeed(int speed) { Speed = std::clamp(speed, 1, MaximumSpeed); }

} // namespace quellbay
