/*
 * Fits a float colour to the shared float-list base, which calls components() to take the value
 * apart and fromComponents() to rebuild it.
 */
#pragma once

#include "engine/properties/CPropertyDataFloatList.h"

#include <SColor.h>

namespace korvix {

// Four floats: red, green, blue, alpha.
class CPropertyDataColorf : public CPropertyDataFloatList<CPropertyDataColorf, irr::video::SColorf, 4>
{
public:
	static constexpr float Tolerance = 0.f;

	// All zero, alpha included, whereas CPropertyDataColor starts opaque white.
	explicit CPropertyDataColorf(const irr::video::SColorf& value = irr::video::SColorf(0.f, 0.f, 0.f, 0.f)) : CPropertyDataFloatList(value) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_COLORF; }

	// Must keep the same order as fromComponents(), or text and blends would swap channels.
	static Components components(const irr::video::SColorf& v) { return {v.r, v.g, v.b, v.a}; }
	static irr::video::SColorf fromComponents(const Components& a) { return irr::video::SColorf(a[0], a[1], a[2], a[3]); }
};

} // namespace korvix
