#pragma once

#include <cstdint>
#include <vector2d.h>

namespace korvix {

// One character's picture on a font texture, in pixels of the texture's image.
struct Glyph
{
	// into the font's textures
	int32_t TextureIndex = 0;
	float Left = 0.f;
	float Top = 0.f;
	float Right = 0.f;
	float Bottom = 0.f;
	// where the picture sits from the pen position and the line top
	irr::core::vector2df Offset{0.f, 0.f};
	// x: room after the picture; y: room below it
	irr::core::vector2df After{0.f, 0.f};
	float Width = 0.f;
	float Height = 0.f;
};

} // namespace korvix
