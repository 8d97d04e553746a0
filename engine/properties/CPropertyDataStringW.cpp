/*
 * Holds a wide string as a property value. The narrow text methods convert through UTF-8, while
 * the wide ones in the header use Value directly.
 */
#include "engine/properties/CPropertyDataStringW.h"

#include "engine/core/TextConversion.h"

namespace korvix {

const std::wstring& CPropertyDataStringW::getKeyword() const
{
	static const std::wstring keyword(L"stringw");
	return keyword;
}

const std::wstring& CPropertyDataStringW::getClassName() const
{
	static const std::wstring name(L"CPropertyDataStringW");
	return name;
}

std::string CPropertyDataStringW::toString() const { return toUtf8(Value); }

void CPropertyDataStringW::fromString(const std::string& text) { Value = fromUtf8(text); }

bool CPropertyDataStringW::equals(const IPropertyData* other) const
{
	const auto* value = dynamic_cast<const CPropertyDataStringW*>(other);
	return value && value->Value == Value;
}

bool CPropertyDataStringW::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	const auto* to = dynamic_cast<const CPropertyDataStringW*>(target);
	auto* out = dynamic_cast<CPropertyDataStringW*>(output);
	// Below t 1, or for NaN, output keeps its text and false is returned; from 1 on the result is
	// true even if the text was already the same.
	if (!to || !out || !(t >= 1.f))
		return false;
	out->Value = to->Value;
	return true;
}

} // namespace korvix
