#pragma once

#include <SMaterial.h>

namespace korvix {

// The material of sprites and nine-grids: texture alpha times vertex alpha
// (type 24), one layer clamped, bilinear only, no lighting, shading or depth.
irr::video::SMaterial makeSpriteMaterial();
// The material of texts: as a sprite's, the layer clamped to its border, with
// trilinear and full anisotropic filtering.
irr::video::SMaterial makeTextMaterial();
// The material of particle systems: as a sprite's, the layer repeated, with
// trilinear filtering.
irr::video::SMaterial makeParticleMaterial();

} // namespace korvix
