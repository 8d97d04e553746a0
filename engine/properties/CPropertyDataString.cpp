/*
 * Names, compares and blends a narrow string value; text cannot be mixed, so a blend is a single
 * switch at the end.
 */
#include "engine/properties/CPropertyDataString.h"

namespace korvix {

const std::wstring& CPropertyDataString::getKeyword() const
{
	static const std::wstring keyword(L"string");
	return keyword;
}

const std::wstring& CPropertyDataString::getClassName() const
{
	static const std::wstring name(L"CPropertyDataString");
	return name;
}

bool CPropertyDataString::equals(const IPropertyData* other) const
{
	const auto* value = dynamic_cast<const CPropertyDataString*>(other);
	return value && value->Value == Value;
}

bool CPropertyDataString::interpolate(const IPropertyData* target, IPropertyData* output, float t, int) const
{
	const auto* to = dynamic_cast<const CPropertyDataString*>(target);
	auto* out = dynamic_cast<CPropertyDataString*>(output);
	// Written as !(t >= 1) so that a NaN t also counts as not finished.
	if (!to || !out || !(t >= 1.f))
		return false;
	out->Value = to->Value;
	return true;
}

} // namespace korvix
