#pragma once

#include "engine/properties/IPropertyData.h"

namespace korvix {

// A bool, written "true" or "false"; only exactly "true" reads as true.
class CPropertyDataBool : public IPropertyData
{
public:
	explicit CPropertyDataBool(bool value = false) : Value(value) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_BOOL; }
	IPropertyData* clone() const override { return new CPropertyDataBool(Value); }
	bool assign(const IPropertyData* source) override { return assignMember(this, source, &CPropertyDataBool::Value); }
	std::string toString() const override { return Value ? "true" : "false"; }
	void fromString(const std::string& text) override { Value = text == "true"; }
	void fromStringW(const std::wstring& text) override { Value = text == L"true"; }
	bool equals(const IPropertyData* other) const override;
	// The target only at exactly t = 1; answers whether the output changed.
	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const override;

	bool getValue() const { return Value; }
	void setValue(bool value) { Value = value; }

private:
	bool Value;
};

} // namespace korvix
