#pragma once

#include "engine/properties/IPropertyData.h"

namespace korvix {

// A wide string, written as it is.
class CPropertyDataStringW : public IPropertyData
{
public:
	explicit CPropertyDataStringW(std::wstring value = std::wstring()) : Value(std::move(value)) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_STRINGW; }
	IPropertyData* clone() const override { return new CPropertyDataStringW(Value); }
	std::string toString() const override;
	std::wstring toStringW() const override { return Value; }
	void fromString(const std::string& text) override;
	void fromStringW(const std::wstring& text) override { Value = text; }
	bool equals(const IPropertyData* other) const override;
	// Takes the target's text once t reaches 1; before that the output is left alone.
	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const override;

	const std::wstring& getValue() const { return Value; }
	void setValue(const std::wstring& value) { Value = value; }

private:
	std::wstring Value;
};

} // namespace korvix
