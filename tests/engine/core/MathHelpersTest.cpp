/*
 * Checks the math helpers against worked values: turning a vector in place by whole degrees,
 * multiplying two colours channel by channel, and handing out one shared identity matrix.
 */
#include "engine/core/MathHelpers.h"

#include <climits>
#include <gtest/gtest.h>

namespace korvix {
namespace {

TEST(MathHelpersTest, RotateVector2dDegrees)
{
	// Positive degrees turn x towards y: (1, 0) by 90 gives (0, 1), and 450 wraps to the same. The
	// new x is x cos - y sin and the new y is x sin + y cos.
	const struct
	{
		float X, Y;
		int32_t Degrees;
		float ExpectedX, ExpectedY;
	} cases[] = {
		{1, 0, 0, 1, 0},
		{1, 0, 90, 0, 1},
		{1, 0, -90, 0, -1},
		{1, 0, 450, 0, 1},
		{1, 0, 180, -1, 0},
		{1, 0, -270, 0, 1},
		{1, 0, 360, 1, 0},
		{1, 0, -720, 1, 0},
		{0, 2, 90, -2, 0},
		{3, 4, 30, 3 * 0.8660254f - 4 * 0.5f, 3 * 0.5f + 4 * 0.8660254f},
		// both results come from the old coordinates
		{1, 1, 45, 0, 1.4142135f},
		// extreme angles wrap without overflowing: 127 and 232 modulo 360
		{1, 0, INT32_MAX, -0.6018150f, 0.7986355f},
		{1, 0, INT32_MIN, -0.6156615f, -0.7880108f},
	};
	for (const auto& entry : cases) {
		irr::core::vector2df vector(entry.X, entry.Y);
		rotateVector2dDegrees(vector, entry.Degrees);
		// Float sine and cosine leave tiny remainders where 0 is expected, hence the tolerance.
		EXPECT_NEAR(vector.X, entry.ExpectedX, 1e-5f) << entry.Degrees;
		EXPECT_NEAR(vector.Y, entry.ExpectedY, 1e-5f) << entry.Degrees;
	}
}

TEST(MathHelpersTest, ModulateColor)
{
	const irr::video::SColor white(255, 255, 255, 255);
	const irr::video::SColor other(12, 34, 56, 78);
	// White is neutral on either side, since a x 255 / 255 = a.
	EXPECT_EQ(modulateColor(white, other), other);
	EXPECT_EQ(modulateColor(other, white), other);
	// (a x b) / 255 per channel, truncated: 255 x 1, 17 x 15, 128 x 128, 0 x 200
	EXPECT_EQ(modulateColor(irr::video::SColor(255, 17, 128, 0), irr::video::SColor(1, 15, 128, 200)),
		irr::video::SColor(1, 1, 64, 0));
}

TEST(MathHelpersTest, IdentityMatrixIsSharedIdentity)
{
	const irr::core::matrix4& identity = identityMatrix();
	// Equal addresses show that no fresh copy is made for each call.
	EXPECT_EQ(&identity, &identityMatrix());
	EXPECT_TRUE(identity.isIdentity());
	for (int row = 0; row < 4; ++row) {
		for (int column = 0; column < 4; ++column)
			EXPECT_EQ(identity(row, column), row == column ? 1.0f : 0.0f);
	}
}

} // namespace
} // namespace korvix
