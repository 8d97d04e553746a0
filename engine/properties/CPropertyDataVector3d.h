#pragma once

#include "engine/properties/CPropertyDataFloatList.h"

#include <vector3d.h>

namespace korvix {

// Three floats x, y, z; equal within 0.000001 per component (only this kind
// has a tolerance).
class CPropertyDataVector3d : public CPropertyDataFloatList<CPropertyDataVector3d, irr::core::vector3df, 3>
{
public:
	static constexpr float Tolerance = 0.000001f;

	explicit CPropertyDataVector3d(const irr::core::vector3df& value = irr::core::vector3df(0.f, 0.f, 0.f)) : CPropertyDataFloatList(value) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_VECTOR3D; }

	static Components components(const irr::core::vector3df& v) { return {v.X, v.Y, v.Z}; }
	static irr::core::vector3df fromComponents(const Components& a) { return irr::core::vector3df(a[0], a[1], a[2]); }
};

} // namespace korvix
