#pragma once

#include "engine/properties/IPropertyData.h"

#include <vector3d.h>

namespace korvix {

// Three floats x, y, z; the only kind that compares with a tolerance (0.000001).
// Written as the components with six decimals each, joined by ";".
class CPropertyDataVector3d : public IPropertyData
{
public:
	explicit CPropertyDataVector3d(const irr::core::vector3df& value = irr::core::vector3df(0.f, 0.f, 0.f)) : Value(value) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_VECTOR3D; }
	IPropertyData* clone() const override { return new CPropertyDataVector3d(Value); }
	std::string toString() const override;
	void fromString(const std::string& text) override;
	void fromStringW(const std::wstring& text) override;
	bool equals(const IPropertyData* other) const override;
	// Per component.
	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const override;

	const irr::core::vector3df& getValue() const { return Value; }
	void setValue(const irr::core::vector3df& value) { Value = value; }

private:
	irr::core::vector3df Value;
};

} // namespace korvix
