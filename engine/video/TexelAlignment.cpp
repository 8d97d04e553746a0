#include "engine/video/TexelAlignment.h"

#include <cmath>

namespace korvix::video {

namespace {

constexpr float Tolerance = 1.0f / 4096.0f;

// false for NaN and the infinities
bool isNear(float a, float b) { return std::fabs(a - b) <= Tolerance; }
bool isWhole(float value) { return isNear(value, std::nearbyint(value)); }

struct SSide
{
	float X, Y;
	// 0 along x, 1 along y, -1 along neither
	int axis() const
	{
		const bool alongX = isNear(Y, 0.0f) && !isNear(X, 0.0f);
		const bool alongY = isNear(X, 0.0f) && !isNear(Y, 0.0f);
		return alongX ? 0 : (alongY ? 1 : -1);
	}
	float length() const { return std::fabs(X) + std::fabs(Y); }
};

} // namespace

bool isTexelAligned(const SQuadVertex vertices[4], const irr::core::dimension2d<irr::u32>& textureSize)
{
	if (textureSize.Width == 0 || textureSize.Height == 0)
		return false;
	const float width = static_cast<float>(textureSize.Width);
	const float height = static_cast<float>(textureSize.Height);
	float x[4], y[4], s[4], t[4];
	for (int i = 0; i < 4; ++i) {
		x[i] = vertices[i].Pos.X;
		y[i] = vertices[i].Pos.Y;
		s[i] = vertices[i].TCoords.X * width;
		t[i] = vertices[i].TCoords.Y * height;
		if (!isWhole(x[i]) || !isWhole(y[i]) || !isWhole(s[i]) || !isWhole(t[i]))
			return false;
	}
	// both triangles on one map: the bottom-right corner closes the parallelogram
	// of the other three, on the screen and in the texture
	if (!isNear(x[2], x[1] + x[3] - x[0]) || !isNear(y[2], y[1] + y[3] - y[0]) ||
		!isNear(s[2], s[1] + s[3] - s[0]) || !isNear(t[2], t[1] + t[3] - t[0]))
		return false;
	// the sides from the top-left corner, on the screen and in the texture
	const SSide top{x[1] - x[0], y[1] - y[0]}, left{x[3] - x[0], y[3] - y[0]};
	const SSide topTexels{s[1] - s[0], t[1] - t[0]}, leftTexels{s[3] - s[0], t[3] - t[0]};
	const int topAxis = top.axis(), leftAxis = left.axis();
	const int topTexelAxis = topTexels.axis(), leftTexelAxis = leftTexels.axis();
	if (topAxis < 0 || leftAxis < 0 || topTexelAxis < 0 || leftTexelAxis < 0 || topAxis == leftAxis ||
		topTexelAxis == leftTexelAxis)
		return false;
	return isNear(top.length(), topTexels.length()) && isNear(left.length(), leftTexels.length());
}

} // namespace korvix::video
