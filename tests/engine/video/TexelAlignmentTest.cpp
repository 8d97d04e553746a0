/*
 * Runs isTexelAligned() over a table of quads and compares the answer with the one each row gives.
 * A row holds the four screen corners in pixels, the matching corners in texels and the texture's
 * size; the test turns the texels into texture coordinates before the call. The rows cover
 * mirroring, right-angle turns, scaling, offsets, shearing and values that can't be used.
 */
#include "engine/video/TexelAlignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvix::video {
namespace {

// Corners[i] and Texels[i] describe the same vertex. Mirroring or turning the picture is therefore
// written by changing one list while the other keeps its order.
struct SCase
{
	const char* Name;
	// screen corners and texel corners, top-left, top-right, bottom-right, bottom-left
	float Corners[4][2];
	// In texels, not fractions: 64 on a texture 256 wide becomes 0.25 in the test.
	float Texels[4][2];
	irr::u32 TextureWidth, TextureHeight;
	bool Aligned;
};

// Each ordered comparison with NaN is false, so a check of the form "difference > tolerance" would
// let such a corner through; one row uses it for that.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// A 32 x 16 picture at (10, 20) from texels (64, 32) of a 256 x 128 texture,
// and its variations.
const SCase Cases[] = {
	{"one texel per pixel", {{10, 20}, {42, 20}, {42, 36}, {10, 36}}, {{64, 32}, {96, 32}, {96, 48}, {64, 48}}, 256, 128,
		true},
	{"odd sizes on a texture not a power of two", {{3, 5}, {33, 5}, {33, 22}, {3, 22}},
		{{33, 7}, {63, 7}, {63, 24}, {33, 24}}, 100, 30, true},
	{"mirrored across", {{10, 20}, {42, 20}, {42, 36}, {10, 36}}, {{96, 32}, {64, 32}, {64, 48}, {96, 48}}, 256, 128,
		true},
	{"mirrored both ways", {{10, 20}, {42, 20}, {42, 36}, {10, 36}}, {{96, 48}, {64, 48}, {64, 32}, {96, 32}}, 256,
		128, true},
	// turned a quarter: the top side runs down the screen
	{"turned by a right angle", {{26, 20}, {26, 52}, {10, 52}, {10, 20}}, {{64, 32}, {96, 32}, {96, 48}, {64, 48}}, 256,
		128, true},
	{"turned with the float errors of a rotation", {{26.0000011f, 20}, {26, 52.0000014f}, {10, 52}, {9.9999993f, 20}},
		{{64, 32}, {96, 32}, {96, 48}, {64, 48}}, 256, 128, true},
	{"half a pixel off", {{10.5f, 20}, {42.5f, 20}, {42.5f, 36}, {10.5f, 36}}, {{64, 32}, {96, 32}, {96, 48}, {64, 48}},
		256, 128, false},
	{"a 1000th of a pixel off", {{10.001f, 20}, {42.001f, 20}, {42.001f, 36}, {10.001f, 36}},
		{{64, 32}, {96, 32}, {96, 48}, {64, 48}}, 256, 128, false},
	{"half a texel off", {{10, 20}, {42, 20}, {42, 36}, {10, 36}}, {{64.5f, 32}, {96.5f, 32}, {96.5f, 48}, {64.5f, 48}},
		256, 128, false},
	{"twice the size", {{10, 20}, {74, 20}, {74, 52}, {10, 52}}, {{64, 32}, {96, 32}, {96, 48}, {64, 48}}, 256, 128,
		false},
	{"half the size", {{10, 20}, {26, 20}, {26, 28}, {10, 28}}, {{64, 32}, {96, 32}, {96, 48}, {64, 48}}, 256, 128,
		false},
	{"stretched one way", {{10, 20}, {42, 20}, {42, 52}, {10, 52}}, {{64, 32}, {96, 32}, {96, 48}, {64, 48}}, 256, 128,
		false},
	// picture and quad of a size, but the texels run along the other axis
	{"texels turned against the screen", {{10, 20}, {26, 20}, {26, 36}, {10, 36}},
		{{64, 32}, {64, 48}, {80, 48}, {80, 32}}, 256, 128, true},
	{"screen sheared", {{10, 20}, {42, 21}, {42, 37}, {10, 36}}, {{64, 32}, {96, 32}, {96, 48}, {64, 48}}, 256, 128,
		false},
	{"turned by 45 degrees", {{10, 20}, {26, 36}, {10, 52}, {-6, 36}}, {{64, 32}, {80, 32}, {80, 48}, {64, 48}}, 256, 128,
		false},
	{"not a parallelogram", {{10, 20}, {42, 20}, {43, 36}, {10, 36}}, {{64, 32}, {96, 32}, {96, 48}, {64, 48}}, 256, 128,
		false},
	{"texels not a parallelogram", {{10, 20}, {42, 20}, {42, 36}, {10, 36}}, {{64, 32}, {96, 32}, {97, 48}, {64, 48}},
		256, 128, false},
	{"no width", {{10, 20}, {10, 20}, {10, 36}, {10, 36}}, {{64, 32}, {64, 32}, {64, 48}, {64, 48}}, 256, 128, false},
	{"not a number", {{NaN, 20}, {42, 20}, {42, 36}, {10, 36}}, {{64, 32}, {96, 32}, {96, 48}, {64, 48}}, 256, 128,
		false},
	{"no texture size", {{10, 20}, {42, 20}, {42, 36}, {10, 36}}, {{64, 32}, {96, 32}, {96, 48}, {64, 48}}, 0, 0, false},
};

// In the first row 32 pixels (10 to 42) show 32 texels (64 to 96), which is aligned; "half the
// size" has 16 pixels for the same 32 texels and is not. The tolerance is bounded from both sides:
// float errors of some millionths must pass, while 0.001 of a pixel must not.
TEST(TexelAlignment, HoldsForOneTexelPerPixelOnWholePixelsOnly)
{
	for (const SCase& entry : Cases) {
		SCOPED_TRACE(entry.Name);
		SQuadVertex vertices[4];
		// A size of 0 is replaced by 1 for the division only. The call below still gets 0 x 0, so
		// that row tests the size itself with finite coordinates.
		const float width = static_cast<float>(entry.TextureWidth ? entry.TextureWidth : 1);
		const float height = static_cast<float>(entry.TextureHeight ? entry.TextureHeight : 1);
		for (int i = 0; i < 4; ++i) {
			// All four corners share one depth.
			vertices[i].Pos.set(entry.Corners[i][0], entry.Corners[i][1], 3.0f);
			// as an atlas makes them: fractions of the texture
			vertices[i].TCoords.set(entry.Texels[i][0] / width, entry.Texels[i][1] / height);
		}
		EXPECT_EQ(isTexelAligned(vertices, {entry.TextureWidth, entry.TextureHeight}), entry.Aligned);
	}
}

} // namespace
} // namespace korvix::video
