#pragma once

#include "engine/properties/IPropertyData.h"

#include <vector>

namespace korvix {

// A list of wide strings. It has no text form; in XML it is a "stringwArray"
// element with one "stringw" child per string.
class CPropertyDataStringWArray : public IPropertyData
{
public:
	explicit CPropertyDataStringWArray(std::vector<std::wstring> value = {}) : Value(std::move(value)) {}

	const std::wstring& getKeyword() const override;
	const std::wstring& getClassName() const override;
	int getTypeId() const override { return EPT_STRINGW_ARRAY; }
	IPropertyData* clone() const override { return new CPropertyDataStringWArray(Value); }
	std::string toString() const override { return std::string(); }
	std::wstring toStringW() const override { return std::wstring(); }
	void fromString(const std::string&) override {}
	void fromStringW(const std::wstring&) override {}
	bool equals(const IPropertyData* other) const override;
	// Takes the target's strings once t reaches 1; before that the output is left alone.
	bool interpolate(const IPropertyData* target, IPropertyData* output, float t, int extra = 0) const override;
	// Reads the strings up to the element end "stringwArray".
	void readXml(io::IXMLReader* reader) override;
	void writeXml(io::IXMLWriter* writer, const std::string& name) const override;

	const std::vector<std::wstring>& getValue() const { return Value; }
	void setValue(const std::vector<std::wstring>& value) { Value = value; }

private:
	std::vector<std::wstring> Value;
};

} // namespace korvix
