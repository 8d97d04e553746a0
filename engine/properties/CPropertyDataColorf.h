#pragma once

#include "engine/properties/IPropertyData.h"

#include <SColor.h>

namespace korvix {

// Four floats: red, green, blue, alpha; all 0 by default (alpha too).
// Written as the components with six decimals each, joined by ";".
class CPropertyDataColorf : public IPropertyData
{
public:
	explicit CPropertyDataColorf(const irr::video::SColorf& value = irr::video::SColorf(0.f, 0.f, 0.f, 0.f)) : Value(value) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_COLORF; }
	IPropertyData* clone() const override { return new CPropertyDataColorf(Value); }
	std::string toString() const override;
	void fromString(const std::string& text) override;
	void fromStringW(const std::wstring& text) override;
	bool equals(const IPropertyData* other) const override;
	// Per component.
	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const override;

	const irr::video::SColorf& getValue() const { return Value; }
	void setValue(const irr::video::SColorf& value) { Value = value; }

private:
	irr::video::SColorf Value;
};

} // namespace korvix
