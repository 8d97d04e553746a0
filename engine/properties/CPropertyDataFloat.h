/*
 * Declares the float property value, a plain number behind the IPropertyData interface. Its type
 * id and keyword name the kind, while the text and blend methods work directly on Value.
 */
#pragma once

#include "engine/properties/IPropertyData.h"

namespace korvix {

// A single-precision float, written with six decimals ("%f").
class CPropertyDataFloat : public IPropertyData
{
public:
	explicit CPropertyDataFloat(float value = 0.f) : Value(value) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_FLOAT; }
	// A new, independent object that the caller receives.
	IPropertyData* clone() const override { return new CPropertyDataFloat(Value); }
	bool assign(const IPropertyData* source) override { return assignMember(this, source, &CPropertyDataFloat::Value); }
	std::string toString() const override;
	void fromString(const std::string& text) override;
	void fromStringW(const std::wstring& text) override;
	// Exactly equal.
	bool equals(const IPropertyData* other) const override;
	// Returns false, leaving output alone, unless both pointers are float values; extra is not
	// used.
	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const override;

	float getValue() const { return Value; }
	void setValue(float value) { Value = value; }

private:
	float Value;
};

} // namespace korvix
