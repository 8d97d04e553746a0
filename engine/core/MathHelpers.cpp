/*
 * Small colour, matrix and angle helpers. The matrix and the sine table are built on first use and
 * then shared, and the rotation takes both its sine and its cosine from that one table.
 */
#include "engine/core/MathHelpers.h"

#include <array>
#include <cmath>

namespace korvix {

irr::video::SColor modulateColor(irr::video::SColor a, irr::video::SColor b)
{
	// A channel of 255 leaves the other colour's unchanged; 128 with 128 gives 16384 / 255 = 64,
	// cut down.
	return irr::video::SColor(a.getAlpha() * b.getAlpha() / 255, a.getRed() * b.getRed() / 255,
		a.getGreen() * b.getGreen() / 255, a.getBlue() * b.getBlue() / 255);
}

const irr::core::matrix4& identityMatrix()
{
	static const irr::core::matrix4 identity(irr::core::matrix4::EM4CONST_IDENTITY);
	return identity;
}

namespace {

const std::array<float, 360>& sineTable()
{
	static const std::array<float, 360> table = [] {
		std::array<float, 360> values{};
		const double degree = std::acos(-1.0) / 180.0;
		for (int i = 0; i < 360; ++i)
			values[i] = static_cast<float>(std::sin(i * degree));
		return values;
	}();
	return table;
}

// reduced first: adding 90 to the raw angle could overflow
int32_t wrapDegrees(int32_t degrees)
{
	const int32_t angle = degrees % 360;
	// The remainder keeps the sign of the input: -450 gives -90, then 270.
	return angle < 0 ? angle + 360 : angle;
}

} // namespace

float sinDegrees(int32_t degrees) { return sineTable()[wrapDegrees(degrees)]; }

void rotateVector2dDegrees(irr::core::vector2df& vector, int32_t degrees)
{
	const int32_t angle = wrapDegrees(degrees);
	const float s = sinDegrees(angle);
	// The cosine is the sine 90 degrees further on; 300 + 90 = 390 wraps to 30 inside sinDegrees.
	const float c = sinDegrees(angle + 90);
	const float x = vector.X;
	const float y = vector.Y;
	vector.X = x * c - y * s;
	vector.Y = x * s + y * c;
}

} // namespace korvix
