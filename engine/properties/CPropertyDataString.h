#pragma once

#include "engine/properties/IPropertyData.h"

namespace korvix {

// A narrow (UTF-8) string, written as it is.
class CPropertyDataString : public IPropertyData
{
public:
	explicit CPropertyDataString(std::string value = std::string()) : Value(std::move(value)) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_STRING; }
	IPropertyData* clone() const override { return new CPropertyDataString(Value); }
	std::string toString() const override { return Value; }
	void fromString(const std::string& text) override { Value = text; }
	bool equals(const IPropertyData* other) const override;
	// Takes the target's text once t reaches 1; before that the output is left alone.
	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const override;

	const std::string& getValue() const { return Value; }
	void setValue(const std::string& value) { Value = value; }

private:
	std::string Value;
};

} // namespace korvix
