#pragma once

#include "engine/properties/IPropertyData.h"

#include <SColor.h>

namespace korvix {

// A 32-bit colour (alpha in the top byte), written as eight lower-case
// hexadecimal digits.
class CPropertyDataColor : public IPropertyData
{
public:
	// Opaque white: a colour that was never read tints nothing and hides nothing.
	static constexpr irr::u32 DefaultColor = 0xffffffff;

	explicit CPropertyDataColor(irr::video::SColor value = irr::video::SColor(DefaultColor)) : Value(value) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_COLOR; }
	IPropertyData* clone() const override { return new CPropertyDataColor(Value); }
	bool assign(const IPropertyData* source) override { return assignMember(this, source, &CPropertyDataColor::Value); }
	std::string toString() const override;
	void fromString(const std::string& text) override;
	// Text that does not begin with a hexadecimal number leaves the value as it was.
	void fromStringW(const std::wstring& text) override;
	bool equals(const IPropertyData* other) const override;
	// Per channel, truncated.
	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const override;

	irr::video::SColor getValue() const { return Value; }
	void setValue(irr::video::SColor value) { Value = value; }

private:
	irr::video::SColor Value;
};

} // namespace korvix
