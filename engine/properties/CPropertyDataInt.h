/*
 * Declares the integer property value, a single int32_t behind the IPropertyData interface, with
 * zero as its default.
 */
#pragma once

#include "engine/properties/IPropertyData.h"

#include <cstdint>

namespace korvix {

// A 32-bit signed integer, written in decimal.
class CPropertyDataInt : public IPropertyData
{
public:
	explicit CPropertyDataInt(int32_t value = 0) : Value(value) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_INT; }
	IPropertyData* clone() const override { return new CPropertyDataInt(Value); }
	// The member pointer tells the shared helper which field to copy from a source of this class.
	bool assign(const IPropertyData* source) override { return assignMember(this, source, &CPropertyDataInt::Value); }
	std::string toString() const override;
	void fromString(const std::string& text) override;
	// Replaces Value with the parser's result whatever the text; there is no path that keeps the
	// old number.
	void fromStringW(const std::wstring& text) override;
	bool equals(const IPropertyData* other) const override;
	// The step toward the target, truncated toward zero.
	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const override;

	int32_t getValue() const { return Value; }
	void setValue(int32_t value) { Value = value; }

private:
	int32_t Value;
};

} // namespace korvix
