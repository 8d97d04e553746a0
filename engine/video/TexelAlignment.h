#pragma once

#include "engine/video/SQuadVertex.h"

#include <dimension2d.h>

namespace korvix::video {

// True when the quad (screen pixels, corners in the batch's order) shows its
// texture one texel per pixel with every pixel's centre on a texel's centre:
// corners on whole pixels and whole texels, each side as many texels long as
// it is pixels, mirrored or turned by right angles only. Nearest filtering
// then gives the pixels that bilinear filtering gives. Coordinates within a
// 4096th of a whole one count as whole (a turn by a right angle leaves such
// errors): all of them together move a sample less than a 1024th of a texel
// from its centre, less than a third of a colour step.
bool isTexelAligned(const SQuadVertex vertices[4], const irr::core::dimension2d<irr::u32>& textureSize);

} // namespace korvix::video
