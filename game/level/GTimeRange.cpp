/*
 * Passes both ends to the shared generator without sorting them.
 */
#include "game/level/GTimeRange.h"

#include "engine/core/CRandom.h"

namespace quellbay {

int32_t GTimeRange::draw() const { return korvix::getRandom()->range(Minimum, Maximum); }

} // namespace quellbay
