#pragma once

#include <cstdint>

namespace korvix::platform {

// Sleeps the calling thread for at least the given time.
void sleepMs(uint32_t milliseconds);

} // namespace korvix::platform
