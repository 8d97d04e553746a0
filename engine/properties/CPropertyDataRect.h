#pragma once

#include "engine/properties/IPropertyData.h"

#include <rect.h>

namespace korvix {

// Four floats: upper-left x and y, lower-right x and y.
// Written as the components with six decimals each, joined by ";".
class CPropertyDataRect : public IPropertyData
{
public:
	explicit CPropertyDataRect(const irr::core::rectf& value = irr::core::rectf(0.f, 0.f, 0.f, 0.f)) : Value(value) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_RECT; }
	IPropertyData* clone() const override { return new CPropertyDataRect(Value); }
	std::string toString() const override;
	void fromString(const std::string& text) override;
	void fromStringW(const std::wstring& text) override;
	bool equals(const IPropertyData* other) const override;
	// Per component.
	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const override;

	const irr::core::rectf& getValue() const { return Value; }
	void setValue(const irr::core::rectf& value) { Value = value; }

private:
	irr::core::rectf Value;
};

} // namespace korvix
