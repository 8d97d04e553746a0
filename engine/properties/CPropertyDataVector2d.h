/*
 * Defines the two-float value by giving its base the type id, the tolerance and the conversions
 * between a vector and its components.
 */
#pragma once

#include "engine/properties/CPropertyDataFloatList.h"

#include <vector2d.h>

namespace korvix {

// Two floats x, y.
class CPropertyDataVector2d : public CPropertyDataFloatList<CPropertyDataVector2d, irr::core::vector2df, 2>
{
public:
	// Zero here, where CPropertyDataVector3d has 0.000001.
	static constexpr float Tolerance = 0.f;

	explicit CPropertyDataVector2d(const irr::core::vector2df& value = irr::core::vector2df(0.f, 0.f)) : CPropertyDataFloatList(value) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_VECTOR2D; }

	// Keeps x before y, the order in which fromComponents takes them back.
	static Components components(const irr::core::vector2df& v) { return {v.X, v.Y}; }
	static irr::core::vector2df fromComponents(const Components& a) { return irr::core::vector2df(a[0], a[1]); }
};

} // namespace korvix
