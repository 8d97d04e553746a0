/*
 * Fits a float rectangle to the shared float-list base, which reads, writes, compares and blends
 * it as four numbers.
 */
#pragma once

#include "engine/properties/CPropertyDataFloatList.h"

#include <rect.h>

namespace korvix {

// Four floats: upper-left x, y, lower-right x, y.
class CPropertyDataRect : public CPropertyDataFloatList<CPropertyDataRect, irr::core::rectf, 4>
{
public:
	// Zero makes the base compare with ==, with no margin.
	static constexpr float Tolerance = 0.f;

	explicit CPropertyDataRect(const irr::core::rectf& value = irr::core::rectf(0.f, 0.f, 0.f, 0.f)) : CPropertyDataFloatList(value) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_RECT; }

	// Corners, not a size: a 20 by 10 rectangle at 5, 5 is 5, 5, 25, 15. fromComponents() relies
	// on this order.
	static Components components(const irr::core::rectf& v) { return {v.UpperLeftCorner.X, v.UpperLeftCorner.Y, v.LowerRightCorner.X, v.LowerRightCorner.Y}; }
	static irr::core::rectf fromComponents(const Components& a) { return irr::core::rectf(a[0], a[1], a[2], a[3]); }
};

} // namespace korvix
