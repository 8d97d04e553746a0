#include "engine/platform/Sleep.h"

#include <cerrno>
#include <ctime>

namespace korvix::platform {

void sleepMs(uint32_t milliseconds)
{
	timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
	// a signal cuts the sleep short: sleep the rest
	while (nanosleep(&left, &left) != 0 && errno == EINTR) {
	}
}

} // namespace korvix::platform
