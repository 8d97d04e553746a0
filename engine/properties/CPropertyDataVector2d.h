#pragma once

#include "engine/properties/IPropertyData.h"

#include <vector2d.h>

namespace korvix {

// Two floats x, y.
// Written as the components with six decimals each, joined by ";".
class CPropertyDataVector2d : public IPropertyData
{
public:
	explicit CPropertyDataVector2d(const irr::core::vector2df& value = irr::core::vector2df(0.f, 0.f)) : Value(value) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_VECTOR2D; }
	IPropertyData* clone() const override { return new CPropertyDataVector2d(Value); }
	std::string toString() const override;
	void fromString(const std::string& text) override;
	void fromStringW(const std::wstring& text) override;
	bool equals(const IPropertyData* other) const override;
	// Per component.
	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const override;

	const irr::core::vector2df& getValue() const { return Value; }
	void setValue(const irr::core::vector2df& value) { Value = value; }

private:
	irr::core::vector2df Value;
};

} // namespace korvix
