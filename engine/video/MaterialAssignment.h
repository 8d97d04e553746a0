#pragma once

#include <SMaterial.h>

namespace korvix::video {

// Every field of from into to, as SMaterial's own assignment copies them, but
// each layer's texture matrix is written into the one the target layer holds
// (the identity where from has none). A target whose layers all hold their
// matrices keeps them: nothing is freed or allocated. Irrlicht's assignment
// frees a matrix that the source lacks and allocates one that it has, and the
// OpenGL driver asks its copy for every layer's matrix, making one where it
// lacks it: a draw that changes material would allocate each time.
void assignMaterial(irr::video::SMaterial& to, const irr::video::SMaterial& from);

// Gives every layer of the material a texture matrix of its own (the
// identity where it has none).
void holdTextureMatrices(irr::video::SMaterial& material);

} // namespace korvix::video
