#pragma once

#include <rect.h>

namespace quellbay {

// Where the 1024 x 768 layout goes on a screen: a stretch when the shapes are
// within a tenth of each other, else a uniform scale with black bars.
struct GScreenPlacement
{
	float PositionX = 0;
	float PositionY = 0;
	float ScaleX = 1;
	float ScaleY = 1;
	irr::core::recti BarA;
	irr::core::recti BarB;
	bool Stretched = false;
	float ScreenRatio = 0;
	float UiRatio = 0;
	float Diff = 0;
};

// The placement for a screen of width x height pixels, both above 0; all in
// single precision (its products in double).
GScreenPlacement computeScreenPlacement(float uiWidth, float uiHeight, int width, int height);

} // namespace quellbay
