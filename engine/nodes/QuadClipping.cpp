/*
 * Clips each axis on its own, interpolating texture coordinates linearly along it, and writes the
 * vertices back only after both axes succeed, so a rejected quad stays unchanged.
 */
#include "engine/nodes/QuadClipping.h"

#include <algorithm>

namespace korvix {

namespace {

// One axis: the edges from low to high with their texture coordinates; false
// when nothing is left between the limits.
bool clipAxis(float& low, float& high, float& lowUV, float& highUV, float minimum, float maximum)
{
	const float size = high - low;
	// Written as a negation so that a NaN size is refused too, along with empty and mirrored
	// edges.
	if (!(size > 0.f))
		return false;
	const float cutLow = std::max(low, minimum);
	const float cutHigh = std::min(high, maximum);
	if (!(cutHigh > cutLow))
		return false;
	const float uvSize = highUV - lowUV;
	// Both coordinates are computed before lowUV is overwritten. An edge from 0 to 100 with
	// coordinates 0 to 1, cut at 25, starts at 25 with 0.25.
	const float newLowUV = lowUV + uvSize * ((cutLow - low) / size);
	const float newHighUV = lowUV + uvSize * ((cutHigh - low) / size);
	low = cutLow;
	high = cutHigh;
	lowUV = newLowUV;
	highUV = newHighUV;
	return true;
}

} // namespace

bool clipQuad(video::SQuad& quad, const irr::core::rectf& clip)
{
	video::SQuadVertex* v = quad.Vertices;
	float left = v[0].Pos.X, right = v[2].Pos.X, top = v[0].Pos.Y, bottom = v[2].Pos.Y;
	float uL = v[0].TCoords.X, uR = v[2].TCoords.X, vT = v[0].TCoords.Y, vB = v[2].TCoords.Y;
	if (!clipAxis(left, right, uL, uR, clip.UpperLeftCorner.X, clip.LowerRightCorner.X) ||
		!clipAxis(top, bottom, vT, vB, clip.UpperLeftCorner.Y, clip.LowerRightCorner.Y))
		return false;
	v[0].Pos.X = v[3].Pos.X = left;
	v[1].Pos.X = v[2].Pos.X = right;
	v[0].Pos.Y = v[1].Pos.Y = top;
	v[2].Pos.Y = v[3].Pos.Y = bottom;
	v[0].TCoords.set(uL, vT);
	v[1].TCoords.set(uR, vT);
	v[2].TCoords.set(uR, vB);
	v[3].TCoords.set(uL, vB);
	return true;
}

} // namespace korvix
