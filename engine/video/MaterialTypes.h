#pragma once

#include <EMaterialTypes.h>

namespace korvix::video {

// The two material types the engine adds after Irrlicht's built-in ones. They
// are the engine's numbers: the video device maps them to what the driver in
// use can draw, so a material carrying them is never handed to a driver as is.
// Texture alpha times vertex alpha, blended over what is beneath:
constexpr irr::video::E_MATERIAL_TYPE EMT_TRANS_ALPHACH_VERTEXALPHA = static_cast<irr::video::E_MATERIAL_TYPE>(24);
// the same, added to what is beneath:
constexpr irr::video::E_MATERIAL_TYPE EMT_TRANS_ALPHACH_VERTEXALPHA_ADD =
	static_cast<irr::video::E_MATERIAL_TYPE>(25);

static_assert(irr::video::EMT_ONETEXTURE_BLEND + 1 == 24, "the engine's types follow onetexture_blend");

} // namespace korvix::video
