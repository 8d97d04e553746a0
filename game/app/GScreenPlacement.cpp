/*
 * Fits a user interface of a given size to a window, either by stretching it a little or by
 * scaling it evenly and centring it between two bars.
 */
#include "game/app/GScreenPlacement.h"

#include <cmath>

namespace quellbay {

GScreenPlacement computeScreenPlacement(float uiWidth, float uiHeight, int width, int height)
{
	GScreenPlacement placement;
	const float w = static_cast<float>(width), h = static_cast<float>(height);
	placement.UiRatio = uiWidth / uiHeight;
	placement.ScreenRatio = w / h;
	// the ratio is single precision, its products are taken wider: 1024 / ratio is 767
	const double ratio = placement.UiRatio;
	const int heightAtFullWidth = static_cast<int>(width / ratio);
	const int widthAtFullHeight = static_cast<int>(height * ratio);
	// The difference is relative to the interface's ratio: 1024 x 768 on 1280 x 1024 compares 1.25
	// with 1.333, gives about 0.06 and is stretched.
	placement.Diff = std::fabs(placement.ScreenRatio - placement.UiRatio) / placement.UiRatio;
	if (placement.Diff < 0.1f) {
		placement.Stretched = true;
		placement.ScaleX = w / uiWidth;
		placement.ScaleY = h / uiHeight;
		placement.BarA = irr::core::recti(0, 0, 0, height);
		placement.BarB = irr::core::recti(width, 0, width, height);
	} else if (widthAtFullHeight > width) {
		// relatively taller: bars above and below
		placement.ScaleX = placement.ScaleY = w / uiWidth;
		// For 1024 x 768 on 768 x 1024 the height is 575 and the offset 449 / 2 = 224; the lower
		// bar starts at 799 and takes the odd row.
		const int offsetY = (height - heightAtFullWidth) / 2;
		placement.PositionY = static_cast<float>(offsetY);
		placement.BarA = irr::core::recti(0, 0, width, offsetY);
		placement.BarB = irr::core::recti(0, offsetY + heightAtFullWidth, width, height);
	} else {
		placement.ScaleX = placement.ScaleY = h / uiHeight;
		// For 1024 x 768 on 1280 x 720 the width is 960, which leaves 160 on each side.
		const int offsetX = (width - widthAtFullHeight) / 2;
		placement.PositionX = static_cast<float>(offsetX);
		placement.BarA = irr::core::recti(0, 0, offsetX, height);
		placement.BarB = irr::core::recti(offsetX + widthAtFullHeight, 0, width, height);
	}
	return placement;
}

} // namespace quellbay
