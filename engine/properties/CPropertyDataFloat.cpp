/*
 * Holds one float as a property value, with text conversion, exact comparison and linear blending.
 */
#include "engine/properties/CPropertyDataFloat.h"

#include "engine/core/NumberText.h"
#include "engine/core/TextConversion.h"
#include "engine/properties/PropertyText.h"

namespace korvix {

const std::wstring& CPropertyDataFloat::getKeyword() const
{
	static const std::wstring keyword(L"float");
	return keyword;
}

const std::wstring& CPropertyDataFloat::getClassName() const
{
	static const std::wstring name(L"CPropertyDataFloat");
	return name;
}

std::string CPropertyDataFloat::toString() const { return formatFloat(Value); }

void CPropertyDataFloat::fromString(const std::string& text) { fromStringW(fromUtf8(text)); }

// Assigns whatever the parser returns, so the old number is never kept, unlike in
// CPropertyDataColor.
void CPropertyDataFloat::fromStringW(const std::wstring& text) { Value = parsePropertyFloat(text); }

bool CPropertyDataFloat::equals(const IPropertyData* other) const
{
	const auto* value = dynamic_cast<const CPropertyDataFloat*>(other);
	// By float rules 0 equals -0, while NaN does not equal even itself.
	return value && value->Value == Value;
}

bool CPropertyDataFloat::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	const auto* to = dynamic_cast<const CPropertyDataFloat*>(target);
	auto* out = dynamic_cast<CPropertyDataFloat*>(output);
	if (!to || !out)
		return false;
	// t is not limited: 2 to 6 gives 3 at 0.25 and 8 at 1.5.
	out->Value = Value + (to->Value - Value) * t;
	return true;
}

} // namespace korvix
