#pragma once

#include "game/level/GLevelPathPoint.h"

#include <vector2d.h>
#include <vector>

namespace quellbay {

// Point index of a level path, shifted at random across the path (to the
// right of the way of travel for positive amounts) within [-D1, D2). A point
// without a spread, and the one point of a one-point path, is answered as it
// is; an index outside the path answers (0, 0).
irr::core::vector2df getPathPointWithOffset(const std::vector<GLevelPathPoint>& points, size_t index);

} // namespace quellbay
