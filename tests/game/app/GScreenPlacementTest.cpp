/*
 * Checks where a 1024 x 768 layout lands on screens of other shapes: its position, its scales and
 * the two bars beside it. One table drives the main test, a row for each screen, and a second test
 * pins the ratio and the relative difference computed on the way.
 */
#include "game/app/GScreenPlacement.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

// The layout on screens of every shape: a stretch within a tenth of 4:3, else
// a uniform scale with the scene centred between two bars.
TEST(GScreenPlacementTest, PlacesTheLayoutForEachScreenShape)
{
	struct SCase
	{
		const char* Name;
		int Width, Height;
		bool Stretched;
		float X, Y, ScaleX, ScaleY;
		irr::core::recti BarA, BarB;
	};
	// On 1280 x 720 the smaller of 1280 / 1024 = 1.25 and 720 / 768 = 0.9375 is the scale. The
	// scene is then 960 wide, and the 320 left over make two bars of 160, the second from 1120.
	const SCase cases[] = {
		{"the layout's own size", 1024, 768, true, 0, 0, 1, 1, {0, 0, 0, 768}, {1024, 0, 1024, 768}},
		{"any 4:3 size", 800, 600, true, 0, 0, 800.f / 1024, 600.f / 768, {0, 0, 0, 600}, {800, 0, 800, 600}},
		{"5:4 is close enough", 1280, 1024, true, 0, 0, 1.25f, 1024.f / 768, {0, 0, 0, 1024}, {1280, 0, 1280, 1024}},
		{"wide: bars left and right", 1280, 720, false, 160, 0, 0.9375f, 0.9375f, {0, 0, 160, 720},
			{1120, 0, 1280, 720}},
		// 1024 / (1024 / 768 in single precision) is just below 768
		{"square: bars above and below", 1024, 1024, false, 0, 128, 1, 1, {0, 0, 1024, 128}, {0, 895, 1024, 1024}},
		{"a tall phone shape", 600, 1000, false, 0, 275, 600.f / 1024, 600.f / 1024, {0, 0, 600, 275},
			{0, 724, 600, 1000}},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Name);
		const GScreenPlacement placement = computeScreenPlacement(1024, 768, c.Width, c.Height);
		EXPECT_EQ(placement.Stretched, c.Stretched);
		EXPECT_FLOAT_EQ(placement.PositionX, c.X);
		EXPECT_FLOAT_EQ(placement.PositionY, c.Y);
		EXPECT_FLOAT_EQ(placement.ScaleX, c.ScaleX);
		EXPECT_FLOAT_EQ(placement.ScaleY, c.ScaleY);
		// Bars are whole pixels and must match exactly, while the floats above may differ by
		// rounding.
		EXPECT_EQ(placement.BarA, c.BarA);
		EXPECT_EQ(placement.BarB, c.BarB);
	}
}

TEST(GScreenPlacementTest, TheShapesDifferenceIsRelativeToTheLayout)
{
	const GScreenPlacement placement = computeScreenPlacement(1024, 768, 1280, 1024);
	EXPECT_FLOAT_EQ(placement.ScreenRatio, 1.25f);
	// (4/3 - 1.25) / (4/3) = 0.0625; the plain difference would be about 0.083.
	EXPECT_FLOAT_EQ(placement.Diff, 0.0625f);
}

} // namespace
} // namespace quellbay
