#pragma once

#include "engine/video/SQuadVertex.h"

#include <rect.h>

namespace korvix {

// Cuts an axis-aligned quad (top-left, top-right, bottom-right, bottom-left)
// to the rectangle, moving its texture coordinates with its edges, so the
// part that stays shows the same pixels at the same place. False when nothing
// of the quad is inside.
bool clipQuad(video::SQuad& quad, const irr::core::rectf& clip);

} // namespace korvix
